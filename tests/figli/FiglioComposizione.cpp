// The child of the test of what automatic albums one after another leave behind: the application
// built without the sanitizers, whose allocator stands in for glibc's and keeps what it likes, so
// what the program's own allocator keeps shows.
//
// Each album is made as the new-album command makes it once its dialogs are answered: an empty
// album of horizontal laser pages, the picker's OK (ConfermaSceltaAuto: the checks, the copies of
// the photos on every core into "FotoOrigine", onto the page editor's photo strip), then the
// composition (AutoComponi) onto the page canvas. The photos are camera-like JPEGs larger than
// the copies keep, made once in the folder given as the only argument. It prints the process's
// resident size before the first album and after each one, in kB, once the memory the runs handed
// back is back:
//   prima <kB>
//   dopo <album> <kB>
// and "sbagliato <what>" when an album did not come out whole.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "album/DatiAlbum.h"
#include "autocompose/AutoComponi.h"
#include "autocompose/ConfermaSceltaAuto.h"
#include "autocompose/Distribuzione.h"
#include "foundation/FormMsg.h"
#include "foundation/FormMsgFotoMin.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/form.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ImageOps.h"
#include "platform/shell/Locale.h"
#include "tests/support/ComposizioneSenzaFinestra.h"

namespace {

using namespace q4;

constexpr int kAlbum = 3, kFoto = 24, kPerPagina = 4, kLavoratori = 6;
constexpr int kLungo = 4800, kCorto = 3200;  // 15 MP: each copy is reduced to its long side

// VmRSS of /proc/self/status, in kB.
long Residente() {
  std::ifstream f("/proc/self/status");
  std::string riga;
  while (std::getline(f, riga))
    if (riga.rfind("VmRSS:", 0) == 0) return std::stol(riga.substr(6));
  return -1;
}

// A camera-like photo: shading, edges and grain, so it decodes and encodes as a photo does;
// every third one portrait.
QImage Foto(int i) {
  const bool verticale = i % 3 == 0;
  const int w = verticale ? kCorto : kLungo, h = verticale ? kLungo : kCorto;
  QImage img(w, h, QImage::Format_RGB32);
  std::uint32_t seme = 2654435761u * std::uint32_t(i + 1);
  for (int y = 0; y < h; ++y) {
    QRgb* r = reinterpret_cast<QRgb*>(img.scanLine(y));
    const int gy = int(50 * std::cos(y * 0.0012 + i));
    for (int x = 0; x < w; ++x) {
      seme = seme * 1664525u + 1013904223u;
      const int grana = int((seme >> 24) & 31) - 16;
      const int bordo = ((x / 300 + y / 200 + i) & 1) ? 40 : 0;
      r[x] = qRgb(std::clamp(120 + int(60 * std::sin(x * 0.001 + i)) + grana, 0, 255),
                  std::clamp(110 + gy + grana, 0, 255), std::clamp(100 + bordo + grana, 0, 255));
    }
  }
  return img;
}

QStringList FaiLeFoto(const QString& cartella) {
  QDir().mkpath(cartella);
  QStringList foto;
  for (int i = 1; i <= kFoto; ++i)
    foto << cartella + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
  std::atomic<int> prossima{0};
  std::vector<std::thread> t;
  for (int k = 0; k < 4; ++k)
    t.emplace_back([&] {
      for (int i; (i = prossima++) < kFoto;)
        if (!QFile::exists(foto[i])) Foto(i + 1).save(foto[i], "JPEG", 90);
    });
  for (std::thread& x : t) x.join();
  return foto;
}

// One album from the photos, in the data folder; empty when it came out whole.
QString UnAlbum(const QStringList& scelte, const QString& dati) {
  StatoFondazione& f = fondazione();
  f.PercorsoDati = dati;
  f.PercorsoLavoro = dati + QStringLiteral("/progetti/Temp");
  f.PercorsoFotoOrigine = f.PercorsoLavoro + QStringLiteral("/FotoOrigine");
  QDir().mkpath(f.PercorsoFotoOrigine);
  QDir().mkpath(f.PercorsoLavoro + QStringLiteral("/CopiaFoto"));
  generatoreComposizione().Semina(2024);

  const int pagine = kFoto / kPerPagina;
  prova::AlbumAutomaticoVuoto(pagine, kPerPagina);
  prova::ComposizioneSenzaFinestra c;
  // The user answers OK to every question of the picker's OK.
  ui::testing::SetModalHook([](ui::Form& form) {
    if (auto* m = dynamic_cast<FormMsg*>(&form)) return m->PictOK_Click();
    if (auto* m = dynamic_cast<FormMsgFotoMin*>(&form)) return m->PictOK_Click();
    form.Unload();
  });
  SceltaAuto scelta;
  scelta.nomeAlbum = QStringLiteral("vacanze");
  scelta.scelte = scelte;
  scelta.perData = true;
  if (!ConfermaSceltaAuto(scelta, c.striscia)) return QStringLiteral("il picker non ha copiato");
  AutoComponi(c.fc);
  ui::testing::SetModalHook({});

  if (c.striscia.ThumbCount() != 0)
    return QStringLiteral("%1 foto rimaste nella striscia").arg(c.striscia.ThumbCount());
  int posate = 0;
  for (int k = 1; k <= pagine; ++k)
    for (int j = 1; j <= UltimoSlot; ++j)
      if (!album().Pagine[size_t(k + 2)].Foto[size_t(j)].NomeFotoOrigine.isEmpty()) ++posate;
  if (posate != kFoto) return QStringLiteral("%1 foto sulle pagine").arg(posate);
  return QString();
}

}  // namespace

int main(int argc, char** argv) {
  // The copies and the previews on a fixed number of workers, whatever the machine's cores.
  qputenv("QUARNELO4_THREAD_COPIA", QByteArray::number(kLavoratori));
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  const QString cartella = QString::fromLocal8Bit(argv[1]);
  shell::ImpostaSeparatoreDecimalePerProva(QStringLiteral(","));
  const QStringList foto = FaiLeFoto(cartella + QStringLiteral("/foto"));
  std::printf("prima %ld\n", Residente());
  for (int n = 1; n <= kAlbum; ++n) {
    // Every album in the same data folder, emptied first: the program's working folder is the
    // same for every album, and what it keeps by page file stays with those names.
    const QString dati = cartella + QStringLiteral("/QUARNELO4");
    QDir(dati).removeRecursively();
    const QString difetto = UnAlbum(foto, dati);
    if (!difetto.isEmpty()) std::printf("sbagliato %s\n", qPrintable(difetto));
    imaging::WaitForBuffersFreed();
    std::printf("dopo %d %ld\n", n, Residente());
    std::fflush(stdout);
  }
  QDir(cartella + QStringLiteral("/QUARNELO4")).removeRecursively();  // some 270 MB of copies
  return 0;
}
