// Photo layers at their worst: 8 photos of 24 MP (6000 x 4000 JPEGs made here, beyond what the
// intake keeps) placed on a page from the photo strip and dressed each with a mask, an overlay
// frame and a shadow (history off), then the 8 layers refreshed from their slots as page
// building does. Both against the bare decode of the same 8 files.
//
// Each measure runs in a process of its own (this program started again with "--fase"), so its
// peak memory is its own: the peak is the high-water mark of the resident memory less what the
// process held before the work. Targets: placing and dressing at most 1.5 times the decode, the
// refresh at most 0.3 times, the page work's peak at most twice the decode's.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "editor/StatoEditor.h"
#include "editor/photos/AggiornaLivello.h"
#include "editor/photos/FinestraFoto.h"
#include "editor/photos/InserisciFoto.h"
#include "editor/photos/StatoFoto.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ThumbStrip.h"

namespace {

constexpr int kFoto = 8;
constexpr int kW = 6000, kH = 4000;

// The resident memory now and its high-water mark, in kB.
long Memoria(const char* voce) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& riga : f.readAll().split('\n'))
    if (riga.startsWith(voce)) return riga.mid(int(qstrlen(voce))).trimmed().split(' ')[0].toLong();
  return 0;
}

QString File(const QString& cartella, int i) {
  return cartella + QStringLiteral("/FotoOrigine/foto%1.jpg").arg(i);
}

// Photo-like pictures: shading with fine detail, so each JPEG is of a real photo's size.
void CreaFoto(const QString& cartella) {
  QDir().mkpath(cartella + QStringLiteral("/FotoOrigine"));
  for (int i = 0; i < kFoto; ++i) {
    QImage im(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y) {
      QRgb* riga = reinterpret_cast<QRgb*>(im.scanLine(y));
      for (int x = 0; x < kW; ++x) {
        const unsigned n = (unsigned(x) * 2654435761u) ^ (unsigned(y + i) * 40503u);
        riga[x] = qRgb((x / 24 + int(n % 23)) & 255, (y / 16 + int((n >> 8) % 23)) & 255,
                       (x + y) / 40 & 255);
      }
    }
    im.save(File(cartella, i), "JPEG", 90);
  }
}

void FaseDecodifica(const QString& cartella) {
  const long base = Memoria("VmRSS:");
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < kFoto; ++i) {
    QImage im = QImageReader(File(cartella, i)).read();
    if (im.isNull()) std::fprintf(stderr, "foto %d illeggibile\n", i);
  }
  std::printf("%lld %ld\n", t.elapsed(), Memoria("VmHWM:") - base);
}

void FasePagina(const QString& cartella) {
  using namespace q4;
  StatoFondazione& f = fondazione();
  f.PercorsoLavoro = cartella;
  f.PercorsoFotoOrigine = cartella + QStringLiteral("/FotoOrigine");
  f.PaginaLarghezza = 669;
  f.PaginaAltezza = 473;
  editor().PercorsoCornici = QStringLiteral(Q4_PROGRAM_DIR "/Effetti/cornici/");
  editor().PercorsoMaschere = QStringLiteral(Q4_PROGRAM_DIR "/Effetti/maschere/");
  editor().StoriaAttiva = Falso;
  StatoAlbum& a = album();
  a.NumeroPagine = 10;
  InizializzaReraRidad();
  a.PaginaCorrente = 5;
  a.AmbitoFoto = QStringLiteral("foto");

  imaging::ImageCanvas x1, x2;
  QImage fondo(669, 473, QImage::Format_RGB32);
  fondo.fill(Qt::white);
  x1.SetCurrentImage(fondo);
  imaging::ThumbStripModel striscia;
  FinestraPagina pagina;
  pagina.ImageEnX1 = &x1;
  pagina.ImageEnX2 = &x2;
  FinestraFoto ff;
  ff.pagina = &pagina;
  ff.ImageEnMultiX1 = &striscia;
  for (int i = 0; i < kFoto; ++i) striscia.ThumbInsertFile(i, File(cartella, i));

  const long base = Memoria("VmRSS:");
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < kFoto; ++i) {
    foto().IndiceFotoElenco = 0;
    foto().PuntoInserimentoX = foto().PuntoInserimentoY = static_cast<std::int16_t>(10 + 40 * i);
    if (!InserisciLaFoto(ff)) std::fprintf(stderr, "foto %d non posata\n", i);
    striscia.ThumbRemove(0);
    DatiFoto* s = SlotFotoCorrente();
    s->Maschera = QStringLiteral("classiche\\1");
    s->Cornice = QStringLiteral("legno\\01");
    s->Ombra = 1;
    aggiornaLivello(pagina);
  }
  const qint64 posa = t.elapsed();
  t.restart();
  editor().RicostruisciDaRecord = Vero;
  for (int k = 1; k < x1.LayersCount(); ++k) {
    a.FotoCorrente = static_cast<std::uint8_t>(k);
    aggiornaLivello(pagina);
  }
  editor().RicostruisciDaRecord = Falso;
  const qint64 rinfresco = t.elapsed();
  std::printf("%lld %lld %ld\n", posa, rinfresco, Memoria("VmHWM:") - base);
}

QList<long> Fase(const QString& fase, const QString& cartella) {
  QProcess p;
  p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--fase"), fase, cartella});
  p.waitForFinished(-1);
  QList<long> valori;
  for (const QByteArray& v : p.readAllStandardOutput().trimmed().split(' ')) valori << v.toLong();
  std::fputs(p.readAllStandardError().constData(), stderr);
  return valori;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList arg = app.arguments();
  if (arg.size() == 4 && arg[1] == u"--fase") {
    if (arg[2] == u"decodifica") FaseDecodifica(arg[3]);
    if (arg[2] == u"pagina") FasePagina(arg[3]);
    return 0;
  }
  QTemporaryDir cartella;
  CreaFoto(cartella.path());
  // The decode twice, the first run warming the file cache.
  Fase(QStringLiteral("decodifica"), cartella.path());
  const QList<long> d = Fase(QStringLiteral("decodifica"), cartella.path());
  const QList<long> p = Fase(QStringLiteral("pagina"), cartella.path());
  if (d.size() != 2 || p.size() != 3 || d[0] <= 0 || d[1] <= 0) {
    std::fprintf(stderr, "misure mancanti\n");
    return 1;
  }
  const double rPosa = double(p[0]) / d[0], rRinfresco = double(p[1]) / d[0];
  const double rMemoria = double(p[2]) / d[1];
  std::printf("decodifica di %d foto %dx%d: %ld ms, picco %ld MB\n", kFoto, kW, kH, d[0],
              d[1] / 1024);
  std::printf("posa e vestizione: %ld ms = %.2f x (obiettivo <= 1,5) %s\n", p[0], rPosa,
              rPosa <= 1.5 ? "OK" : "FUORI");
  std::printf("rinfresco dagli slot: %ld ms = %.2f x (obiettivo <= 0,3) %s\n", p[1], rRinfresco,
              rRinfresco <= 0.3 ? "OK" : "FUORI");
  std::printf("picco della pagina: %ld MB = %.2f x (obiettivo <= 2) %s\n", p[2] / 1024, rMemoria,
              rMemoria <= 2 ? "OK" : "FUORI");
  return 0;
}
