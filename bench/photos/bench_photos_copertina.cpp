// The cover's photo layers dressed: the cover's 20 photo layers (700-pixel previews, as the
// intake keeps them) refreshed from their slots with a mask, an overlay frame or a thin-line
// border each, as the cover build and the strips' clicks do it (history off).
//
// The reference is the same pictures made bare in the same run: Qt decodes the 20 previews, and
// the same masks and frames are composed with plain QImage and QPainter calls (the grey mask
// stretched to the photo and made its alpha, the overlay frame drawn over the photo's box, the
// photo on a white border then scaled back to its width), each brought to the slot's box. A
// second reference is the bare decode alone.
//
// Each measure runs in a process of its own (this program started again with "--fase"), so its
// peak memory is its own: the high-water mark of the resident memory less what the process held
// before the work. The three take eleven turns each, by turns, and their medians are compared,
// processor time beside wall time. Target: the cover's refresh at most 1.5 times the composed
// reference. Exits non-zero when a check fails or the target is missed.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "album/LivelliCanvas.h"
#include "bench/comune/Figlio.h"
#include "bench/comune/Memoria.h"
#include "bench/comune/Turni.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/AggiornaLivello.h"
#include "editing/photos/StatoFoto.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"

namespace {

using memoria::AzzeraPicco;
using memoria::Memoria;

constexpr int kFoto = 20;
constexpr int kW = 700, kH = 467;
constexpr int kLato = 180;  // the photo's width on the cover

const char* const kCornici[] = {"", "legno\\01", "filetti\\03"};
const char* const kMaschera = "classiche\\1";

QString Anteprima(const QString& cartella, int i) {
  return cartella + QStringLiteral("/anteprima%1.jpg").arg(i);
}

// Photo-like previews: shading with fine detail.
void CreaAnteprime(const QString& cartella) {
  for (int i = 0; i < kFoto; ++i) {
    QImage im(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y) {
      QRgb* riga = reinterpret_cast<QRgb*>(im.scanLine(y));
      for (int x = 0; x < kW; ++x) {
        const unsigned n = (unsigned(x) * 2654435761u) ^ (unsigned(y + i) * 40503u);
        riga[x] = qRgb((x / 6 + int(n % 23)) & 255, (y / 4 + int((n >> 8) % 23)) & 255,
                       (x + y) / 10 & 255);
      }
    }
    im.save(Anteprima(cartella, i), "JPEG", 100);
  }
}

// What each photo wears: a mask, an overlay frame, a thin-line border, in turn.
int Tipo(int i) { return i % 3; }

// ---- the bare reference ---------------------------------------------------------------------

QImage Mascherata(const QImage& foto, const QImage& maschera) {
  QImage im = foto.convertToFormat(QImage::Format_ARGB32);
  const QImage m = maschera.scaled(im.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_Grayscale8);
  for (int y = 0; y < im.height(); ++y) {
    QRgb* r = reinterpret_cast<QRgb*>(im.scanLine(y));
    const uchar* a = m.constScanLine(y);
    for (int x = 0; x < im.width(); ++x) r[x] = (r[x] & 0x00ffffffu) | (QRgb(a[x]) << 24);
  }
  return im.scaledToWidth(kLato, Qt::SmoothTransformation);
}

QImage Incorniciata(const QImage& foto, const QImage& cornice) {
  QImage im = foto.scaledToWidth(kLato, Qt::SmoothTransformation);
  QPainter p(&im);
  p.drawImage(im.rect(), cornice);
  return im;
}

QImage ConFiletto(const QImage& foto) {
  const QImage piccola = foto.scaledToWidth(kLato, Qt::SmoothTransformation);
  const double t = 3.5;
  QImage fondo(int(std::lround(piccola.width() + 4 * t)),
               int(std::lround(piccola.height() + 4 * t)), QImage::Format_RGB32);
  fondo.fill(Qt::white);
  QPainter(&fondo).drawImage(int(2 * t - 1), int(2 * t - 1), piccola);
  return fondo.scaledToWidth(kLato, Qt::SmoothTransformation);
}

void FaseNuda(const QString& cartella, bool componi) {
  const QImage maschera(
      QStringLiteral(Q4_PROGRAM_DIR "/Effetti/maschere/pagine/Orizzontali/classiche/01.jpg"));
  const QImage cornice(QStringLiteral(Q4_PROGRAM_DIR "/Effetti/cornici/Orizzontali/legno/01.png"));
  if (componi && (maschera.isNull() || cornice.isNull())) {
    std::fprintf(stderr, "maschera o cornice illeggibile\n");
    figlio::Stampa(0, 0, 0, 1);
    return;
  }
  AzzeraPicco();
  const long base = Memoria("VmRSS:");
  std::vector<QImage> fatte;
  const turni::Tempo t = turni::Misura([&] {
    for (int i = 0; i < kFoto; ++i) {
      const QImage foto = QImageReader(Anteprima(cartella, i)).read();
      if (!componi) {
        fatte.push_back(foto);
        continue;
      }
      switch (Tipo(i)) {
        case 0:
          fatte.push_back(Mascherata(foto, maschera));
          break;
        case 1:
          fatte.push_back(Incorniciata(foto, cornice));
          break;
        default:
          fatte.push_back(ConFiletto(foto));
      }
    }
  });
  int fuori = 0;
  for (const QImage& im : fatte)
    if (im.isNull()) ++fuori;
  figlio::Stampa(t.parete, t.processore, Memoria("VmHWM:") - base, fuori);
}

// ---- the cover --------------------------------------------------------------------------------

void FaseCopertina(const QString& cartella) {
  using namespace q4;
  StatoFondazione& f = fondazione();
  f.PercorsoLavoro = cartella;
  f.PercorsoFotoOrigine = cartella;
  foto().PercorsoCornici = QStringLiteral(Q4_PROGRAM_DIR "/Effetti/cornici/");
  foto().PercorsoMaschere = QStringLiteral(Q4_PROGRAM_DIR "/Effetti/maschere/");
  statoCanvas().StoriaAttiva = Falso;
  StatoAlbum& a = album();
  a.NumeroPagine = 12;
  InizializzaReraRidad();
  a.PaginaCorrente = 1;
  a.AmbitoFoto = QStringLiteral("foto");

  imaging::ImageCanvas x1, x2;
  QImage fondo(1320, 456, QImage::Format_RGB32);
  fondo.fill(Qt::white);
  x1.SetCurrentImage(fondo);
  FinestraPagina pagina;
  pagina.ImageEnX1 = &x1;
  pagina.ImageEnX2 = &x2;
  DatiPagina& r = *RecordCorrente();
  for (int i = 0; i < kFoto; ++i) {
    DatiFoto& s = r.Foto[std::size_t(i + 1)];
    s.NomeFotoOrigine = QStringLiteral("\\anteprima%1.jpg").arg(i);
    s.NomeFotoLocale = s.NomeFotoOrigine;
    s.Orientamento = QStringLiteral("O");
    s.RapportoDim = float(kW) / float(kH);
    s.Larghezza = kLato;
    s.Altezza = kLato / s.RapportoDim;
    s.PosX = static_cast<std::int16_t>(10 + 60 * (i % 20));
    s.PosY = static_cast<std::int16_t>(10 + 12 * i);
    s.Trasparenza = 255;
    if (Tipo(i) == 0)
      s.Maschera = QString::fromLatin1(kMaschera);
    else
      s.Cornice = QString::fromLatin1(kCornici[Tipo(i)]);
    const int L = x1.LayersAdd();
    azzeraEffettiLayer(x1);
    aggiornaLayerStringa(x1, 0, s.NomeFotoOrigine);
    aggiornaLayerStringa(x1, 1, s.NomeFotoLocale);
    (void)L;
  }
  AzzeraPicco();
  const long base = Memoria("VmRSS:");
  const turni::Tempo tempo = turni::Misura([&] {
    statoPagine().RicostruisciDaRecord = Vero;
    for (int k = 1; k < x1.LayersCount(); ++k) {
      a.FotoCorrente = static_cast<std::uint8_t>(k);
      x1.LayersCurrent(k);
      aggiornaLivello(pagina);
    }
    statoPagine().RicostruisciDaRecord = Falso;
  });
  const long picco = Memoria("VmHWM:") - base;
  // Every layer dressed: a mask leaves a transparent corner, a frame or a border an opaque one
  // that is not the photo's.
  int fuori = x1.LayersCount() == kFoto + 1 ? 0 : 1;
  for (int k = 1; k < x1.LayersCount(); ++k) {
    const QImage& im = x1.LayerAt(k).image;
    if (im.isNull() || std::abs(im.width() - kLato) > 1) {
      std::fprintf(stderr, "livello %d: %dx%d\n", k, im.width(), im.height());
      ++fuori;
      continue;
    }
    const QColor angolo = QColor::fromRgba(im.pixel(1, 1));
    const bool maschera = Tipo(k - 1) == 0;
    if (maschera ? angolo.alpha() > 40 : angolo.alpha() < 200) {
      std::fprintf(stderr, "livello %d non vestito\n", k);
      ++fuori;
    }
  }
  figlio::Stampa(tempo.parete, tempo.processore, picco, fuori);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList arg = app.arguments();
  if (arg.size() == 4 && arg[1] == u"--fase") {
    if (arg[2] == u"decodifica") FaseNuda(arg[3], false);
    if (arg[2] == u"composta") FaseNuda(arg[3], true);
    if (arg[2] == u"copertina") FaseCopertina(arg[3]);
    return 0;
  }
  QTemporaryDir cartella;
  CreaAnteprime(cartella.path());
  // Each side once untimed, warming the file cache; then by turns, each in a process of its own,
  // the order of the three changed from turn to turn, and each figure the median of its turns.
  // Q4_BENCH_GIRI: more turns.
  QStringList fasi = {QStringLiteral("decodifica"), QStringLiteral("composta"),
                      QStringLiteral("copertina")};
  for (const QString& fase : fasi) figlio::Esegui(fase, cartella.path());
  const int giri = std::max(11, qEnvironmentVariableIntValue("Q4_BENCH_GIRI"));
  std::map<QString, std::vector<QList<double>>> valori;
  for (int g = 0; g < giri; ++g) {
    for (const QString& fase : fasi) valori[fase].push_back(figlio::Esegui(fase, cartella.path()));
    std::reverse(fasi.begin(), fasi.end());
  }
  bool ok = true;
  for (const auto& [fase, turni] : valori)
    for (const QList<double>& v : turni)
      if (v.size() != 4 || v[3] != 0) ok = false;
  if (!ok) {
    std::fprintf(stderr, "misure mancanti o livelli non vestiti\n");
    return 1;
  }
  const auto m = [&](const char* fase, int i) {
    std::vector<double> v;
    for (const QList<double>& t : valori[QString::fromLatin1(fase)]) v.push_back(t[i]);
    return turni::Mediana(v);
  };
  const turni::Tempo d{m("decodifica", 0), m("decodifica", 1)},
      n{m("composta", 0), m("composta", 1)}, c{m("copertina", 0), m("copertina", 1)};
  if (n.parete <= 0 || d.parete <= 0) {
    std::fprintf(stderr, "misure mancanti\n");
    return 1;
  }
  std::printf(
      "decodifica nuda di %d anteprime %dx%d: %.1f ms (processore %.1f ms), picco %.1f MB\n", kFoto,
      kW, kH, d.parete, d.processore, m("decodifica", 2) / 1024.0);
  std::printf(
      "maschere e cornici composte con QImage/QPainter: %.1f ms (processore %.1f ms), picco "
      "%.1f MB\n",
      n.parete, n.processore, m("composta", 2) / 1024.0);
  const double rapporto = c.parete / n.parete;
  std::printf(
      "copertina, %d livelli rinfrescati con maschera, cornice o filetto: %.1f ms (processore "
      "%.1f ms) = %.2f x il composto (obiettivo <= 1,5) %s; processore %.2f x; %.2f x la "
      "decodifica nuda; picco %.1f MB; mediane di %d turni alterni\n",
      kFoto, c.parete, c.processore, rapporto, rapporto <= 1.5 ? "OK" : "FUORI",
      c.processore / n.processore, c.parete / d.parete, m("copertina", 2) / 1024.0, giri);
  return rapporto <= 1.5 ? 0 : 2;
}
