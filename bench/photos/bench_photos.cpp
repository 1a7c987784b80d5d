// Photo layers at their worst: 8 photos of 24 MP (6000 x 4000 JPEGs made here, beyond what the
// intake keeps) placed on a page from the photo strip and dressed each with a mask, an overlay
// frame and a shadow (history off), then the 8 layers refreshed from their slots as page
// building does.
//
// The reference is the same work done bare: libjpeg-turbo decodes each file, read whole, at the
// DCT scale the page decodes it at for its 700-pixel preview, the picture is brought to the
// preview's size and encoded as the page encodes it, and the preview is written. The page's
// previews must come out byte for byte as the reference's. The old figure, against Qt decoding
// the same files at full size, is printed beside the fair one.
//
// Each measure runs in a process of its own (this program started again with "--fase"), so its
// peak memory is its own: the peak is the high-water mark of the resident memory less what the
// process held before the work. Targets: placing and dressing at most 1.5 times the reference,
// the refresh at most 0.3 times, the page work's peak at most twice the reference's. Exits
// non-zero when a check fails or a target is missed.
//
// The cover cases, in the same run: 20 photos of 24 MP placed on the cover from its strip (the
// cover's view: record 1, its own square rule, its history off) against the bare work on the 20
// files; the cover built again from its record against the bare decode of its 20 previews; the
// peak of the placing against the bare work's. Then one photo: a crop's preview made again from a
// 24 MP processed copy, and a restore from a 24 MP source, each against the bare decode, scale to
// 700 pixels and encode of the same file. Targets: placing at most 1.3 times, the build at most
// 1.5 times, the peak at most twice the bare work's that keeps its 20 previews (a cover shows
// them all, so holds them all), the crop and the restore at most 1.3 times each.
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
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "album/AnteprimeFoto.h"
#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "bench/comune/Memoria.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/AggiornaLivello.h"
#include "editing/photos/ComandiFoto.h"
#include "editing/photos/FinestraFoto.h"
#include "editing/photos/InserisciFoto.h"
#include "editing/photos/StatoFoto.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ThumbStrip.h"

namespace {

using memoria::AzzeraPicco;
using memoria::Memoria;

constexpr int kFoto = 8;
constexpr int kFotoCopertina = 20;
constexpr int kW = 6000, kH = 4000;

QString File(const QString& cartella, int i) {
  return cartella + QStringLiteral("/FotoOrigine/foto%1.jpg").arg(i);
}

// Photo-like pictures: shading with fine detail, so each JPEG is of a real photo's size.
void CreaFoto(const QString& cartella) {
  QDir().mkpath(cartella + QStringLiteral("/FotoOrigine"));
  for (int i = 0; i < kFotoCopertina; ++i) {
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
  AzzeraPicco();
  const long base = Memoria("VmRSS:");
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < kFoto; ++i) {
    QImage im = QImageReader(File(cartella, i)).read();
    if (im.isNull()) std::fprintf(stderr, "foto %d illeggibile\n", i);
  }
  std::printf("%lld %ld\n", t.elapsed(), Memoria("VmHWM:") - base);
}

// The preview of photo i as the reference writes it.
QString Riferimento(const QString& cartella, int i) {
  return cartella + QStringLiteral("/riferimento/foto%1.jpg").arg(i);
}
// The preview the page wrote for photo i, placed as layer i + 1 of record 5.
QString AnteprimaPagina(const QString& cartella, int i) {
  return cartella + QStringLiteral("/foto%1_5_%2.jpg").arg(i).arg(i + 1);
}

// libjpeg-turbo alone on photo i: the file read whole and decoded at the smallest DCT scale that
// still covers 700 pixels across, brought to 700 pixels across by the nearest pixel, encoded at
// quality 100 with its 300 dpi and written as the reference's preview.
// The preview stays in `tieni` when given, as a canvas that shows the photo keeps it.
void RiferimentoFoto(const QString& cartella, int i, std::vector<QImage>* tieni = nullptr) {
  QFile f(File(cartella, i));
  if (!f.open(QIODevice::ReadOnly)) std::abort();
  const QByteArray b = f.readAll();
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(b.constData()),
               static_cast<unsigned long>(b.size()));
  jpeg_read_header(&d, TRUE);
  int m = 1;
  while (m < 8 && (int(d.image_width) * m + 7) / 8 < 700) ++m;
  d.scale_num = unsigned(m);
  d.scale_denom = 8;
  d.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&d);
  QImage im(int(d.output_width), int(d.output_height), QImage::Format_RGB32);
  while (d.output_scanline < d.output_height) {
    JSAMPROW riga = im.scanLine(int(d.output_scanline));
    jpeg_read_scanlines(&d, &riga, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  const QImage anteprima = im.scaled(700, int(std::lround(700.0 * kH / kW)), Qt::IgnoreAspectRatio,
                                     Qt::FastTransformation);
  jpeg_compress_struct c;
  jpeg_error_mgr cerr;
  c.err = jpeg_std_error(&cerr);
  jpeg_create_compress(&c);
  unsigned char* dati = nullptr;
  unsigned long lunghezza = 0;
  jpeg_mem_dest(&c, &dati, &lunghezza);
  c.image_width = JDIMENSION(anteprima.width());
  c.image_height = JDIMENSION(anteprima.height());
  c.input_components = 4;
  c.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  c.density_unit = 1;
  c.X_density = c.Y_density = 300;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW riga = const_cast<uchar*>(anteprima.constScanLine(int(c.next_scanline)));
    jpeg_write_scanlines(&c, &riga, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  QFile out(Riferimento(cartella, i));
  if (!out.open(QIODevice::WriteOnly) ||
      out.write(reinterpret_cast<const char*>(dati), qint64(lunghezza)) != qint64(lunghezza))
    std::abort();
  std::free(dati);
  if (tieni) tieni->push_back(anteprima);
}

void FaseRiferimento(const QString& cartella, int quante = kFoto, bool tieni = false) {
  QDir().mkpath(cartella + QStringLiteral("/riferimento"));
  std::vector<QImage> anteprime;
  AzzeraPicco();
  const long base = Memoria("VmRSS:");
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < quante; ++i) RiferimentoFoto(cartella, i, tieni ? &anteprime : nullptr);
  std::printf("%lld %ld\n", t.elapsed(), Memoria("VmHWM:") - base);
}

QByteArray Leggi(const QString& p) {
  QFile f(p);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void FasePagina(const QString& cartella) {
  using namespace q4;
  StatoFondazione& f = fondazione();
  f.PercorsoLavoro = cartella;
  f.PercorsoFotoOrigine = cartella + QStringLiteral("/FotoOrigine");
  f.PaginaLarghezza = 669;
  f.PaginaAltezza = 473;
  foto().PercorsoCornici = QStringLiteral(Q4_PROGRAM_DIR "/Effetti/cornici/");
  foto().PercorsoMaschere = QStringLiteral(Q4_PROGRAM_DIR "/Effetti/maschere/");
  statoCanvas().StoriaAttiva = Falso;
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
  // The strip's own thumbnails are decoded (on its workers) long before a photo is dragged from
  // it: they are not the page's work, and the high-water mark starts again after them.
  for (int i = 0; i < kFoto; ++i) striscia.ThumbPicture(i);
  AzzeraPicco();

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
  statoPagine().RicostruisciDaRecord = Vero;
  for (int k = 1; k < x1.LayersCount(); ++k) {
    a.FotoCorrente = static_cast<std::uint8_t>(k);
    aggiornaLivello(pagina);
  }
  statoPagine().RicostruisciDaRecord = Falso;
  const qint64 rinfresco = t.elapsed();
  const long picco = Memoria("VmHWM:") - base;
  // Every photo on its layer, dressed, from the preview the reference wrote too.
  int fuori = 0;
  if (x1.LayersCount() != kFoto + 1) {
    std::fprintf(stderr, "%d livelli invece di %d\n", x1.LayersCount(), kFoto + 1);
    ++fuori;
  }
  for (int k = 1; k < x1.LayersCount(); ++k) {
    const DatiFoto* slot = SlotFoto(*RecordCorrente(), k);
    if (x1.LayerAt(k).image.isNull() || !slot || slot->Ombra != 1 || slot->Maschera.isEmpty() ||
        !x1.LayersGetShadow(k)) {
      std::fprintf(stderr, "livello %d senza foto o senza vestizione\n", k);
      ++fuori;
    }
  }
  std::printf("%lld %lld %ld %d\n", posa, rinfresco, picco, fuori);
}

// ---- the cover ----------------------------------------------------------------------------------

// The cover's view of its canvas, as the cover window fills it: record 1, a photo square only
// when its sides are equal, a locked photo kept in view.
struct Copertina {
  q4::imaging::ImageCanvas x1, x2;
  q4::imaging::ThumbStripModel striscia;
  q4::FinestraPagina pagina;
  q4::FinestraFoto ff;
  Copertina() {
    using namespace q4;
    pagina.ImageEnX1 = &x1;
    pagina.ImageEnX2 = &x2;
    pagina.NomeStoria = QStringLiteral("StoriaCopertina");
    pagina.TolleranzaQuadrata = 0;
    pagina.MostraBloccataDopoRebuild = true;
    pagina.RecordAccantonato = 2;
    ff.pagina = &pagina;
    ff.ImageEnMultiX1 = &striscia;
    QImage fondo(668, 225, QImage::Format_RGB32);
    fondo.fill(Qt::white);
    x1.SetCurrentImage(fondo);
  }
};

void PreparaCopertina(const QString& cartella) {
  using namespace q4;
  StatoFondazione& f = fondazione();
  f.PercorsoLavoro = cartella;
  f.PercorsoFotoOrigine = cartella + QStringLiteral("/FotoOrigine");
  f.CopertinaLarghezza = 640;
  f.CopertinaAltezza = 225;
  statoCanvas().StoriaAttiva = Falso;
  StatoAlbum& a = album();
  a.NumeroPagine = 10;
  InizializzaReraRidad();
  a.PaginaCorrente = 1;
  a.AmbitoFoto = QStringLiteral("foto");
}

// The preview the cover wrote for photo i, placed as layer i + 1 of record 1.
QString AnteprimaCopertina(const QString& cartella, int i) {
  return cartella + QStringLiteral("/foto%1_1_%2.jpg").arg(i).arg(i + 1);
}

// 20 photos placed from the cover's strip (the cascade of its clicks), then the cover built again
// from its record on a fresh canvas. Prints the two times, the placing's peak and the faults.
void FaseCopertina(const QString& cartella) {
  using namespace q4;
  PreparaCopertina(cartella);
  Copertina c;
  for (int i = 0; i < kFotoCopertina; ++i) c.striscia.ThumbInsertFile(i, File(cartella, i));
  for (int i = 0; i < kFotoCopertina; ++i) c.striscia.ThumbPicture(i);
  AzzeraPicco();
  const long base = Memoria("VmRSS:");
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < kFotoCopertina; ++i) ImageEnMultiX1_ThumbClick(c.ff, 0);
  const qint64 posa = t.elapsed();
  const long picco = Memoria("VmHWM:") - base;
  int fuori = 0;
  if (c.x1.LayersCount() != kFotoCopertina + 1) {
    std::fprintf(stderr, "copertina: %d livelli invece di %d\n", c.x1.LayersCount(),
                 kFotoCopertina + 1);
    ++fuori;
  }
  for (int k = 1; k < c.x1.LayersCount(); ++k)
    if (c.x1.LayersGetWidth(k) != 180 || c.x1.LayersGetHeight(k) != 120) {
      std::fprintf(stderr, "livello %d della copertina non 180 x 120\n", k);
      ++fuori;
    }
  std::printf("%lld %ld %d\n", posa, picco, fuori);
}

// The cover built from its record, in a process of its own (no picture of the placing in
// memory): the record as the placing leaves it, its 20 previews on disk.
void FaseCostruzione(const QString& cartella) {
  using namespace q4;
  PreparaCopertina(cartella);
  DatiPagina& record = album().Pagine[1];
  record.Sfondo = QStringLiteral("copertina\\ | 255 | False | False");
  for (int i = 0; i < kFotoCopertina; ++i) {
    DatiFoto& d = record.Foto[size_t(i + 1)];
    d.NomeFotoOrigine = QStringLiteral("\\foto%1.jpg").arg(i);
    d.NomeFotoLocale = QStringLiteral("\\foto%1_1_%2.jpg").arg(i).arg(i + 1);
    d.Orientamento = QStringLiteral("O");
    d.RapportoDim = 1.5f;
    d.Larghezza = 180;
    d.Altezza = 120;
    d.PosX = d.PosY = static_cast<std::int16_t>(10 + 10 * i);
  }
  Copertina ricostruita;
  QElapsedTimer t;
  t.start();
  CostruisceDalRecord(ricostruita.pagina, record, 1, QString(), QSize(668, 225));
  const qint64 costruzione = t.elapsed();
  int fuori = 0;
  if (ricostruita.x1.LayersCount() != kFotoCopertina + 1) {
    std::fprintf(stderr, "copertina ricostruita: %d livelli\n", ricostruita.x1.LayersCount());
    ++fuori;
  }
  for (int k = 1; k < ricostruita.x1.LayersCount(); ++k)
    if (ricostruita.x1.LayerAt(k).image.isNull() || ricostruita.x1.LayersGetWidth(k) != 180) {
      std::fprintf(stderr, "livello %d della copertina ricostruita diverso\n", k);
      ++fuori;
    }
  std::printf("%lld %d\n", costruzione, fuori);
}

// The bare decode of the 20 previews the cover wrote.
void FaseDecodificaAnteprime(const QString& cartella) {
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < kFotoCopertina; ++i) {
    const QByteArray b = Leggi(AnteprimaCopertina(cartella, i));
    QImage im;
    if (!im.loadFromData(b, "JPEG")) std::fprintf(stderr, "anteprima %d illeggibile\n", i);
  }
  std::printf("%lld\n", t.elapsed());
}

// One photo: the crop's preview made again from a 24 MP processed copy (photo 0's copy), then a
// restore of the same slot from its 24 MP source.
void FaseRitaglioRipristino(const QString& cartella) {
  using namespace q4;
  PreparaCopertina(cartella);
  Copertina c;
  QDir().mkpath(cartella + QStringLiteral("/CopiaFoto"));
  QFile::remove(cartella + QStringLiteral("/CopiaFoto/foto0.jpg"));
  QFile::copy(File(cartella, 1), cartella + QStringLiteral("/CopiaFoto/foto0.jpg"));
  c.striscia.ThumbInsertFile(0, File(cartella, 0));
  ImageEnMultiX1_ThumbClick(c.ff, 0);
  DatiFoto* slot = SlotFotoCorrente();
  if (!slot) std::abort();
  slot->ParamRitaglio = QStringLiteral("ritaglio|");
  QElapsedTimer t;
  t.start();
  const bool scritta = CreaAnteprimaFoto(c.x2, *slot) == EsitoAnteprima::Scritta;
  const qint64 ritaglio = t.elapsed();
  const bool daCopia = Leggi(AnteprimaCopertina(cartella, 0)) ==
                       Leggi(cartella + QStringLiteral("/riferimento/foto1.jpg"));
  t.restart();
  const bool ripristinata = RipristinaLaFoto(c.ff);
  const qint64 ripristino = t.elapsed();
  const bool daSorgente = Leggi(AnteprimaCopertina(cartella, 0)) ==
                          Leggi(cartella + QStringLiteral("/riferimento/foto0.jpg"));
  const int fuori = !scritta + !daCopia + !ripristinata + !daSorgente;
  if (fuori) std::fprintf(stderr, "ritaglio o ripristino: anteprima non come il riferimento\n");
  std::printf("%lld %lld %d\n", ritaglio, ripristino, fuori);
}

// The bare decode at the DCT scale, scale to 700 pixels and encode of one file, as the reference
// does it, repeated `volte` times for a steadier figure; the time of one.
void FaseRiferimentoUna(const QString& cartella) {
  constexpr int volte = 3;
  QElapsedTimer t;
  t.start();
  for (int v = 0; v < volte; ++v) RiferimentoFoto(cartella, 0);
  std::printf("%lld\n", t.elapsed() / volte);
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
    if (arg[2] == u"riferimento") FaseRiferimento(arg[3]);
    if (arg[2] == u"pagina") FasePagina(arg[3]);
    if (arg[2] == u"riferimento20") FaseRiferimento(arg[3], kFotoCopertina);
    if (arg[2] == u"copertina") FaseCopertina(arg[3]);
    if (arg[2] == u"costruzione") FaseCostruzione(arg[3]);
    if (arg[2] == u"riferimento20tenuto") FaseRiferimento(arg[3], kFotoCopertina, true);
    if (arg[2] == u"anteprime") FaseDecodificaAnteprime(arg[3]);
    if (arg[2] == u"ritaglio") FaseRitaglioRipristino(arg[3]);
    if (arg[2] == u"una") FaseRiferimentoUna(arg[3]);
    return 0;
  }
  QTemporaryDir temporanea;
  // Q4_BENCH_CARTELLA: a folder of one's own, kept, for a profiler to run a phase on.
  struct {
    QString p;
    QString path() const { return p; }
  } cartella{qEnvironmentVariableIsSet("Q4_BENCH_CARTELLA")
                 ? qEnvironmentVariable("Q4_BENCH_CARTELLA")
                 : temporanea.path()};
  CreaFoto(cartella.path());
  // Each side twice, the first run warming the file cache.
  Fase(QStringLiteral("decodifica"), cartella.path());
  const QList<long> d = Fase(QStringLiteral("decodifica"), cartella.path());
  Fase(QStringLiteral("riferimento"), cartella.path());
  const QList<long> r = Fase(QStringLiteral("riferimento"), cartella.path());
  const QList<long> p = Fase(QStringLiteral("pagina"), cartella.path());
  if (d.size() != 2 || r.size() != 2 || p.size() != 4 || d[0] <= 0 || d[1] <= 0 || r[0] <= 0 ||
      r[1] <= 0) {
    std::fprintf(stderr, "misure mancanti\n");
    return 1;
  }
  bool ok = p[3] == 0;
  for (int i = 0; i < kFoto; ++i) {
    const QByteArray a = Leggi(AnteprimaPagina(cartella.path(), i));
    if (a.isEmpty() || a != Leggi(Riferimento(cartella.path(), i))) {
      std::fprintf(stderr, "l'anteprima della foto %d non è quella del riferimento\n", i);
      ok = false;
    }
  }
  std::printf("decodifica intera di %d foto %dx%d (Qt): %ld ms, picco %ld MB\n", kFoto, kW, kH,
              d[0], d[1] / 1024);
  std::printf(
      "riferimento (decodifica alla scala della pagina, anteprime scritte): %ld ms, "
      "picco %.1f MB\n",
      r[0], r[1] / 1024.0);
  const double rPosa = double(p[0]) / r[0], rRinfresco = double(p[1]) / r[0];
  const double rMemoria = double(p[2]) / r[1];
  std::printf(
      "posa e vestizione: %ld ms = %.2f x il riferimento (obiettivo <= 1,5) %s; "
      "%.2f x la decodifica intera\n",
      p[0], rPosa, rPosa <= 1.5 ? "OK" : "FUORI", double(p[0]) / d[0]);
  std::printf(
      "rinfresco dagli slot: %ld ms = %.2f x il riferimento (obiettivo <= 0,3) %s; "
      "%.2f x la decodifica intera\n",
      p[1], rRinfresco, rRinfresco <= 0.3 ? "OK" : "FUORI", double(p[1]) / d[0]);
  std::printf(
      "picco della pagina: %.1f MB = %.2f x il riferimento (obiettivo <= 2) %s; "
      "%.2f x la decodifica intera\n",
      p[2] / 1024.0, rMemoria, rMemoria <= 2 ? "OK" : "FUORI", double(p[2]) / d[1]);

  // The cover.
  Fase(QStringLiteral("riferimento20"), cartella.path());
  const QList<long> r20 = Fase(QStringLiteral("riferimento20"), cartella.path());
  const QList<long> r20t = Fase(QStringLiteral("riferimento20tenuto"), cartella.path());
  const QList<long> cop = Fase(QStringLiteral("copertina"), cartella.path());
  const QList<long> costr = Fase(QStringLiteral("costruzione"), cartella.path());
  Fase(QStringLiteral("anteprime"), cartella.path());
  const QList<long> ant = Fase(QStringLiteral("anteprime"), cartella.path());
  const QList<long> una = Fase(QStringLiteral("una"), cartella.path());
  const QList<long> rit = Fase(QStringLiteral("ritaglio"), cartella.path());
  if (r20.size() != 2 || r20t.size() != 2 || cop.size() != 3 || costr.size() != 2 ||
      ant.size() != 1 || una.size() != 1 || rit.size() != 3 || r20[0] <= 0 || r20t[1] <= 0 ||
      ant[0] <= 0 || una[0] <= 0) {
    std::fprintf(stderr, "misure della copertina mancanti\n");
    return 1;
  }
  ok = ok && cop[2] == 0 && costr[1] == 0 && rit[2] == 0;
  for (int i = 0; i < kFotoCopertina; ++i)
    if (Leggi(AnteprimaCopertina(cartella.path(), i)) != Leggi(Riferimento(cartella.path(), i))) {
      std::fprintf(stderr,
                   "l'anteprima della foto %d della copertina non è quella del riferimento\n", i);
      ok = false;
    }
  const double cPosa = double(cop[0]) / r20[0], cCostr = double(costr[0]) / ant[0];
  // The canvas keeps the 20 previews it shows: against the bare work that keeps its 20 previews
  // too; the bare work that lets each go is printed beside.
  const double cMemoria = double(cop[1]) / r20t[1];
  const double cRitaglio = double(rit[0]) / una[0], cRipristino = double(rit[1]) / una[0];
  std::printf(
      "copertina, %d foto posate dalla striscia: %ld ms = %.2f x il riferimento di %ld ms "
      "(obiettivo <= 1,3) %s\n",
      kFotoCopertina, cop[0], cPosa, r20[0], cPosa <= 1.3 ? "OK" : "FUORI");
  std::printf(
      "copertina costruita dal record: %ld ms = %.2f x la decodifica nuda delle %d anteprime di "
      "%ld ms (obiettivo <= 1,5) %s\n",
      costr[0], cCostr, kFotoCopertina, ant[0], cCostr <= 1.5 ? "OK" : "FUORI");
  std::printf(
      "picco della posa: %.1f MB = %.2f x il riferimento che tiene le sue 20 anteprime, "
      "%.1f MB (obiettivo <= 2) %s; %.2f x quello che non le tiene, %.1f MB\n",
      cop[1] / 1024.0, cMemoria, r20t[1] / 1024.0, cMemoria <= 2 ? "OK" : "FUORI",
      double(cop[1]) / r20[1], r20[1] / 1024.0);
  std::printf(
      "anteprima del ritaglio da una copia di 24 MP: %ld ms = %.2f x il riferimento di %ld ms "
      "(obiettivo <= 1,3) %s\n",
      rit[0], cRitaglio, una[0], cRitaglio <= 1.3 ? "OK" : "FUORI");
  std::printf(
      "ripristino da una sorgente di 24 MP: %ld ms = %.2f x il riferimento (obiettivo <= 1,3) "
      "%s\n",
      rit[1], cRipristino, cRipristino <= 1.3 ? "OK" : "FUORI");
  if (!ok) return 1;
  const bool copertinaOk =
      cPosa <= 1.3 && cCostr <= 1.5 && cMemoria <= 2 && cRitaglio <= 1.3 && cRipristino <= 1.3;
  return rPosa <= 1.5 && rRinfresco <= 0.3 && rMemoria <= 2 && copertinaOk ? 0 : 2;
}
