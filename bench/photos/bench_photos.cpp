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
// process held before the work. After one untimed turn of every measure, the bare side and the
// program's side of each comparison take turns, five each (fifteen for the short measures), and
// their medians are compared; each prints its processor time beside its wall time. Targets: placing
// and dressing at most 1.5 times the reference, the refresh at most 0.3 times, the page work's peak
// at most twice the reference's. Exits non-zero when a check fails or a target is missed.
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
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "album/AnteprimeFoto.h"
#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "bench/comune/Figlio.h"
#include "bench/comune/Memoria.h"
#include "bench/comune/Turni.h"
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
#include "platform/imaging/ImageCanvasPictures.h"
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
  const turni::Tempo t = turni::Misura([&] {
    for (int i = 0; i < kFoto; ++i) {
      QImage im = QImageReader(File(cartella, i)).read();
      if (im.isNull()) std::fprintf(stderr, "foto %d illeggibile\n", i);
    }
  });
  figlio::Stampa(t.parete, t.processore, Memoria("VmHWM:") - base);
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
  const turni::Tempo t = turni::Misura([&] {
    for (int i = 0; i < quante; ++i) RiferimentoFoto(cartella, i, tieni ? &anteprime : nullptr);
  });
  figlio::Stampa(t.parete, t.processore, Memoria("VmHWM:") - base);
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
  const turni::Tempo posa = turni::Misura([&] {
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
  });
  const turni::Tempo rinfresco = turni::Misura([&] {
    statoPagine().RicostruisciDaRecord = Vero;
    for (int k = 1; k < x1.LayersCount(); ++k) {
      a.FotoCorrente = static_cast<std::uint8_t>(k);
      aggiornaLivello(pagina);
    }
    statoPagine().RicostruisciDaRecord = Falso;
  });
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
  figlio::Stampa(posa.parete, posa.processore, rinfresco.parete, rinfresco.processore, picco,
                 fuori);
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
  const turni::Tempo posa = turni::Misura([&] {
    for (int i = 0; i < kFotoCopertina; ++i) ImageEnMultiX1_ThumbClick(c.ff, 0);
  });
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
  figlio::Stampa(posa.parete, posa.processore, picco, fuori);
}

// The cover built from its record, in a process of its own (no picture of the placing in
// memory): the record as the placing leaves it, its 20 previews on disk. A build takes a few
// tens of milliseconds, so a turn builds it kVolte times on fresh canvases, the pictures a
// canvas keeps from its last reads forgotten before each build, as none is kept before the
// first: each build reads and decodes every preview again. Prints the time of one.
constexpr int kVolte = 5;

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
  turni::Tempo costruzione;
  int fuori = 0;
  for (int v = 0; v < kVolte; ++v) {
    imaging::ForgetRecentPictures();
    Copertina ricostruita;
    costruzione += turni::Misura(
        [&] { CostruisceDalRecord(ricostruita.pagina, record, 1, QString(), QSize(668, 225)); });
    if (ricostruita.x1.LayersCount() != kFotoCopertina + 1) {
      std::fprintf(stderr, "copertina ricostruita: %d livelli\n", ricostruita.x1.LayersCount());
      ++fuori;
    }
    for (int k = 1; k < ricostruita.x1.LayersCount(); ++k)
      if (ricostruita.x1.LayerAt(k).image.isNull() || ricostruita.x1.LayersGetWidth(k) != 180) {
        std::fprintf(stderr, "livello %d della copertina ricostruita diverso\n", k);
        ++fuori;
      }
  }
  figlio::Stampa(costruzione.parete / kVolte, costruzione.processore / kVolte, fuori);
}

// The bare decode of the 20 previews the cover wrote, each read from its file, kVolte times as
// the build; the time of one.
void FaseDecodificaAnteprime(const QString& cartella) {
  const turni::Tempo t = turni::Misura([&] {
    for (int v = 0; v < kVolte; ++v)
      for (int i = 0; i < kFotoCopertina; ++i) {
        const QByteArray b = Leggi(AnteprimaCopertina(cartella, i));
        QImage im;
        if (!im.loadFromData(b, "JPEG")) std::fprintf(stderr, "anteprima %d illeggibile\n", i);
      }
  });
  figlio::Stampa(t.parete / kVolte, t.processore / kVolte);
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
  bool scritta = false;
  const turni::Tempo ritaglio =
      turni::Misura([&] { scritta = CreaAnteprimaFoto(c.x2, *slot) == EsitoAnteprima::Scritta; });
  const bool daCopia = Leggi(AnteprimaCopertina(cartella, 0)) ==
                       Leggi(cartella + QStringLiteral("/riferimento/foto1.jpg"));
  bool ripristinata = false;
  const turni::Tempo ripristino = turni::Misura([&] { ripristinata = RipristinaLaFoto(c.ff); });
  const bool daSorgente = Leggi(AnteprimaCopertina(cartella, 0)) ==
                          Leggi(cartella + QStringLiteral("/riferimento/foto0.jpg"));
  const int fuori = !scritta + !daCopia + !ripristinata + !daSorgente;
  if (fuori) std::fprintf(stderr, "ritaglio o ripristino: anteprima non come il riferimento\n");
  figlio::Stampa(ritaglio.parete, ritaglio.processore, ripristino.parete, ripristino.processore,
                 fuori);
}

// The bare decode at the DCT scale, scale to 700 pixels and encode of one file, as the reference
// does it, once, as the crop and the restore each work on one file.
void FaseRiferimentoUna(const QString& cartella) {
  const turni::Tempo t = turni::Misura([&] { RiferimentoFoto(cartella, 0); });
  figlio::Stampa(t.parete, t.processore);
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
  const QString dir = cartella.path();

  // Every phase once, untimed, in the order their files need: the file cache warmed, the
  // references and the previews the later phases read written.
  const QStringList tutte = {QStringLiteral("decodifica"),
                             QStringLiteral("riferimento"),
                             QStringLiteral("pagina"),
                             QStringLiteral("riferimento20"),
                             QStringLiteral("riferimento20tenuto"),
                             QStringLiteral("copertina"),
                             QStringLiteral("costruzione"),
                             QStringLiteral("anteprime"),
                             QStringLiteral("una"),
                             QStringLiteral("ritaglio")};
  for (const QString& fase : tutte) figlio::Esegui(fase, dir);

  // Then by turns, each phase in a process of its own, the bare side and the program's side of
  // each comparison one after the other, their order changed from turn to turn; each figure is
  // the median of its turns. The short phases (a cover built from its previews, one photo's
  // crop and restore) take three times as many turns. Q4_BENCH_GIRI: more turns.
  const int lunghi = std::max(5, qEnvironmentVariableIntValue("Q4_BENCH_GIRI"));
  const int corti = 3 * lunghi;
  std::map<QString, std::vector<QList<double>>> valori;
  const auto giri = [&](QStringList fasi, int quanti) {
    for (int g = 0; g < quanti; ++g) {
      for (const QString& fase : fasi) valori[fase].push_back(figlio::Esegui(fase, dir));
      std::reverse(fasi.begin(), fasi.end());
    }
  };
  giri({QStringLiteral("riferimento"), QStringLiteral("pagina"), QStringLiteral("riferimento20"),
        QStringLiteral("copertina"), QStringLiteral("riferimento20tenuto"),
        QStringLiteral("decodifica")},
       lunghi);
  giri({QStringLiteral("anteprime"), QStringLiteral("costruzione"), QStringLiteral("una"),
        QStringLiteral("ritaglio")},
       corti);
  // Every turn of a phase printed its figures, none of them missing; `campi` a turn.
  bool completo = true;
  const auto controlla = [&](const char* fase, int campi) {
    for (const QList<double>& v : valori[QString::fromLatin1(fase)])
      if (v.size() != campi) completo = false;
  };
  controlla("decodifica", 3);
  controlla("riferimento", 3);
  controlla("pagina", 6);
  controlla("riferimento20", 3);
  controlla("riferimento20tenuto", 3);
  controlla("copertina", 4);
  controlla("costruzione", 3);
  controlla("anteprime", 2);
  controlla("una", 2);
  controlla("ritaglio", 5);
  if (!completo) {
    std::fprintf(stderr, "misure mancanti\n");
    return 1;
  }
  // The median of field `i` of a phase's turns; the faults of every turn summed.
  const auto m = [&](const char* fase, int i) {
    std::vector<double> v;
    for (const QList<double>& t : valori[QString::fromLatin1(fase)]) v.push_back(t[i]);
    return turni::Mediana(v);
  };
  const auto guasti = [&](const char* fase, int i) {
    double n = 0;
    for (const QList<double>& t : valori[QString::fromLatin1(fase)]) n += t[i];
    return n;
  };
  const turni::Tempo d{m("decodifica", 0), m("decodifica", 1)},
      r{m("riferimento", 0), m("riferimento", 1)}, posa{m("pagina", 0), m("pagina", 1)},
      rinfresco{m("pagina", 2), m("pagina", 3)};
  if (d.parete <= 0 || r.parete <= 0 || r.processore <= 0) {
    std::fprintf(stderr, "misure mancanti\n");
    return 1;
  }
  bool ok = guasti("pagina", 5) == 0;
  for (int i = 0; i < kFoto; ++i) {
    const QByteArray a = Leggi(AnteprimaPagina(dir, i));
    if (a.isEmpty() || a != Leggi(Riferimento(dir, i))) {
      std::fprintf(stderr, "l'anteprima della foto %d non è quella del riferimento\n", i);
      ok = false;
    }
  }
  std::printf(
      "decodifica intera di %d foto %dx%d (Qt): %.0f ms (processore %.0f ms), picco %.0f MB\n",
      kFoto, kW, kH, d.parete, d.processore, m("decodifica", 2) / 1024);
  std::printf(
      "riferimento (decodifica alla scala della pagina, anteprime scritte): %.0f ms (processore "
      "%.0f ms), picco %.1f MB\n",
      r.parete, r.processore, m("riferimento", 2) / 1024.0);
  const double rPosa = posa.parete / r.parete, rRinfresco = rinfresco.parete / r.parete;
  const double rMemoria = m("pagina", 4) / m("riferimento", 2);
  std::printf(
      "posa e vestizione: %.0f ms (processore %.0f ms) = %.2f x il riferimento (obiettivo <= 1,5) "
      "%s; processore %.2f x; %.2f x la decodifica intera\n",
      posa.parete, posa.processore, rPosa, rPosa <= 1.5 ? "OK" : "FUORI",
      posa.processore / r.processore, posa.parete / d.parete);
  std::printf(
      "rinfresco dagli slot: %.1f ms (processore %.1f ms) = %.2f x il riferimento (obiettivo <= "
      "0,3) %s; processore %.2f x; %.2f x la decodifica intera\n",
      rinfresco.parete, rinfresco.processore, rRinfresco, rRinfresco <= 0.3 ? "OK" : "FUORI",
      rinfresco.processore / r.processore, rinfresco.parete / d.parete);
  std::printf(
      "picco della pagina: %.1f MB = %.2f x il riferimento (obiettivo <= 2) %s; "
      "%.2f x la decodifica intera\n",
      m("pagina", 4) / 1024.0, rMemoria, rMemoria <= 2 ? "OK" : "FUORI",
      m("pagina", 4) / m("decodifica", 2));

  // The cover.
  const turni::Tempo r20{m("riferimento20", 0), m("riferimento20", 1)},
      cop{m("copertina", 0), m("copertina", 1)}, costr{m("costruzione", 0), m("costruzione", 1)},
      ant{m("anteprime", 0), m("anteprime", 1)}, una{m("una", 0), m("una", 1)},
      rit{m("ritaglio", 0), m("ritaglio", 1)}, rip{m("ritaglio", 2), m("ritaglio", 3)};
  if (r20.parete <= 0 || ant.parete <= 0 || una.parete <= 0 || m("riferimento20tenuto", 2) <= 0) {
    std::fprintf(stderr, "misure della copertina mancanti\n");
    return 1;
  }
  ok = ok && guasti("copertina", 3) == 0 && guasti("costruzione", 2) == 0 &&
       guasti("ritaglio", 4) == 0;
  for (int i = 0; i < kFotoCopertina; ++i)
    if (Leggi(AnteprimaCopertina(dir, i)) != Leggi(Riferimento(dir, i))) {
      std::fprintf(stderr,
                   "l'anteprima della foto %d della copertina non è quella del riferimento\n", i);
      ok = false;
    }
  const double cPosa = cop.parete / r20.parete, cCostr = costr.parete / ant.parete;
  // The canvas keeps the 20 previews it shows: against the bare work that keeps its 20 previews
  // too; the bare work that lets each go is printed beside.
  const double cMemoria = m("copertina", 2) / m("riferimento20tenuto", 2);
  const double cRitaglio = rit.parete / una.parete, cRipristino = rip.parete / una.parete;
  std::printf(
      "copertina, %d foto posate dalla striscia: %.0f ms (processore %.0f ms) = %.2f x il "
      "riferimento di %.0f ms (processore %.0f ms) (obiettivo <= 1,3) %s; processore %.2f x\n",
      kFotoCopertina, cop.parete, cop.processore, cPosa, r20.parete, r20.processore,
      cPosa <= 1.3 ? "OK" : "FUORI", cop.processore / r20.processore);
  std::printf(
      "copertina costruita dal record: %.1f ms (processore %.1f ms) = %.2f x la decodifica nuda "
      "delle %d anteprime di %.1f ms (processore %.1f ms) (obiettivo <= 1,5) %s; processore "
      "%.2f x\n",
      costr.parete, costr.processore, cCostr, kFotoCopertina, ant.parete, ant.processore,
      cCostr <= 1.5 ? "OK" : "FUORI", costr.processore / ant.processore);
  std::printf(
      "picco della posa: %.1f MB = %.2f x il riferimento che tiene le sue 20 anteprime, "
      "%.1f MB (obiettivo <= 2) %s; %.2f x quello che non le tiene, %.1f MB\n",
      m("copertina", 2) / 1024.0, cMemoria, m("riferimento20tenuto", 2) / 1024.0,
      cMemoria <= 2 ? "OK" : "FUORI", m("copertina", 2) / m("riferimento20", 2),
      m("riferimento20", 2) / 1024.0);
  std::printf(
      "anteprima del ritaglio da una copia di 24 MP: %.1f ms (processore %.1f ms) = %.2f x il "
      "riferimento di %.1f ms (processore %.1f ms) (obiettivo <= 1,3) %s; processore %.2f x\n",
      rit.parete, rit.processore, cRitaglio, una.parete, una.processore,
      cRitaglio <= 1.3 ? "OK" : "FUORI", rit.processore / una.processore);
  std::printf(
      "ripristino da una sorgente di 24 MP: %.1f ms (processore %.1f ms) = %.2f x il riferimento "
      "(obiettivo <= 1,3) %s; processore %.2f x\n",
      rip.parete, rip.processore, cRipristino, cRipristino <= 1.3 ? "OK" : "FUORI",
      rip.processore / una.processore);
  std::printf("mediane di %d turni alterni (%d per la costruzione, il ritaglio e il ripristino)\n",
              lunghi, corti);
  if (!ok) return 1;
  const bool copertinaOk =
      cPosa <= 1.3 && cCostr <= 1.5 && cMemoria <= 2 && cRitaglio <= 1.3 && cRipristino <= 1.3;
  return rPosa <= 1.5 && rRinfresco <= 0.3 && rMemoria <= 2 && copertinaOk ? 0 : 2;
}
