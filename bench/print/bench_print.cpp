// The lab render of the reference job beside the bare libjpeg-turbo work it cannot avoid and
// beside the same work done plainly.
//
// Reference job: a horizontal laser album of 24 pages, 4 photos of 12 MP on each (frames, masks,
// fillets on landscape and portrait photos, shadows and a turn among them, a text), quality
// "alta", bleed 3 mm, crop marks, paired sheets, the cover and the PDF. Three sides take turns, in
// the same run and on as many cores:
// - the job;
// - the codecs alone, the floor no render can pass: the decode of every JPEG the job reads (each
//   photo at the DCT scale its print box needs, each background once for the pictures that share
//   it, the effects once) and the encode of every JPEG it writes. The job reads each written
//   file back against the bytes it wrote, with no decode, so this side decodes none of them;
// - the same work done plainly (bench/print/StampaNuda.h): those decodes at those scales, and the
//   reductions into the boxes, the backgrounds' enlargement and copy into each page, the masks,
//   frames, fillets, shadows and turn, the merges, the crop marks and texts, the encodes, the files
//   written and read back and both PDFs, with libjpeg-turbo, libswscale, QImage and QPainter, its
//   pictures of a few megabytes and more kept from one to the next within a run as the job's are.
// On every core each turn of a side is three runs in a row (a run is under a second on a quiet
// machine), a round one turn of each side, in an order that changes from round to round, over
// nine rounds; on one worker a turn is one run, over three rounds. Each ratio is the median of
// the rounds' ratios (bench/comune/Turni.h): the job within 1.5 of the codecs on every core,
// within 1.0 of the plain render on every core and on one worker. Each turn's processor time is
// printed beside its wall time: a turn that lost its cores to other work shows a wall time well
// above its processor time over the workers.
// Prints those and the job's peak memory (target: under 2 GB). The job's first output is checked
// whole (qpdf --check, page sizes, crop marks), the plain render's first against it (the same
// files and sizes, the pixels at probe points and the crop marks within a bound, valid PDFs of the
// same pages), and every later run of either must write the very same files. Ends 1 when an
// output is wrong, 2 when a target is missed.
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <tuple>

#include "album/StringaDatiLivello.h"
#include "bench/comune/JpegNudo.h"
#include "bench/comune/Mediana.h"
#include "bench/comune/RenderNudo.h"
#include "bench/comune/Turni.h"
#include "bench/print/StampaNuda.h"
#include "editing/photos/Filetto.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"
#include "foundation/TabellaFont.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageOps.h"
#include "platform/threads/Threads.h"
#include "print/LogicaStampa.h"
#include "print/RenderStampa.h"

using namespace q4;

namespace {

constexpr int kPagine = 24;
constexpr int kFotoPerPagina = 4;
constexpr int kFotoDiverse = 8, kFotoVerticali = 2;
// Every core: rounds, and runs of a side in one of its turns. One worker: rounds of one run.
constexpr int kGiri = 9, kCorse = 3, kGiriUno = 3;

long PiccoKiB() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

void AzzeraPicco() {
  std::ofstream f("/proc/self/clear_refs");
  f << "5";
}

// The process's CPU time and minor page faults so far, to tell between locked runs where a
// change moved the work (the kernel's share grows with fresh memory faulted in).
struct Risorse {
  double utente = 0, sistema = 0;
  long fault = 0;
  static Risorse Ora() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return {u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6,
            u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6, u.ru_minflt};
  }
};

// The processor time the host took from this machine so far, every CPU summed (the "steal"
// of /proc/stat), in seconds: a figure measured while the host took much is not the code's.
double Sottratto() {
  std::ifstream f("/proc/stat");
  std::string cpu;
  long long v[8] = {};
  f >> cpu;
  for (long long& x : v) f >> x;
  return v[7] / double(sysconf(_SC_CLK_TCK));
}

QByteArray Leggi(const QString& p) {
  QFile f(p);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A 12 MP photo with detail everywhere, so its JPEG is as heavy as a camera's: landscape, or
// portrait with `verticale`.
void Foto(const QString& percorso, int seme, bool verticale = false) {
  QImage im(verticale ? 3000 : 4000, verticale ? 4000 : 3000, QImage::Format_RGB32);
  QRandomGenerator g{quint32(seme)};
  for (int y = 0; y < im.height(); ++y) {
    QRgb* r = reinterpret_cast<QRgb*>(im.scanLine(y));
    for (int x = 0; x < im.width(); ++x)
      r[x] = qRgb((x / 7 + seme * 40) & 255, (y / 5 + x / 13) & 255,
                  int((g.generate() & 63) + ((x + y) / 31 & 127)));
  }
  im.save(percorso, "JPEG", 92);
}

struct Ambiente {
  QString radice, lavoro, album, stampe, copie, nudo;
  LavoroStampa L;
  stampanuda::Lavoro N;  // the same job for the plain render
  QStringList jpg, pdf;  // the files the job writes, by name
};

// An effect of the installation, by the letter of the slot's orientation folder.
QString Effetto(const QString& tipo, const QString& categoria, const char* estensione) {
  return PercorsoProgrammaLettura(QStringLiteral("Effetti/") + tipo +
                                  QStringLiteral("/stampa/Orizzontali/") + categoria +
                                  QStringLiteral("/01") + QString::fromLatin1(estensione));
}

Ambiente Prepara(const QString& radice) {
  Ambiente a;
  a.radice = radice;
  QDir(radice).removeRecursively();
  a.lavoro = radice + QStringLiteral("/lavoro");
  a.album = radice + QStringLiteral("/album");
  a.copie = a.album + QStringLiteral("/FotoStampa");
  a.stampe = radice + QStringLiteral("/desktop/album di QUARNELO4/JPG/riferimento");
  a.nudo = radice + QStringLiteral("/nudo");
  QDir().mkpath(a.lavoro);
  QDir().mkpath(a.copie);
  const QString cache = QStringLiteral(Q4_BENCH_CACHE);
  QDir().mkpath(cache);
  // The photos are made once, on every core, into the build's cache.
  {
    std::vector<std::thread> t;
    for (int i = 0; i < kFotoDiverse; ++i) {
      const QString f = cache + QStringLiteral("/foto%1.jpg").arg(i);
      if (!QFileInfo(f).isFile()) t.emplace_back([f, i] { Foto(f, i); });
    }
    for (int i = 0; i < kFotoVerticali; ++i) {
      const QString f = cache + QStringLiteral("/foto_v%1.jpg").arg(i);
      if (!QFileInfo(f).isFile()) t.emplace_back([f, i] { Foto(f, 20 + i, true); });
    }
    for (auto& x : t) x.join();
  }
  LavoroStampa& L = a.L;
  L.numeroPagine = kPagine + 4;
  L.pagine.resize(size_t(L.numeroPagine + 1));
  L.formato = QStringLiteral("orizz");
  L.laser = true;
  L.scalaStampa = 3508.0 / 669;
  L.nomeAlbum = QStringLiteral("riferimento");
  L.percorsoLavoro = a.lavoro;
  L.percorsoAlbum = a.album;
  L.percorsoFotoStampa = a.copie;
  L.cartellaStampe = a.stampe;
  L.record = RecordDelLavoro(L.numeroPagine, false, 0, 0);
  L.accoppiate = true;
  L.opzioneAccoppiamento = 2;
  L.copertina = true;
  L.pdf = true;
  L.abbondanza = 36;
  L.crocini = true;
  L.filtro = 11;
  L.sfondiPersonali = TabellaSfondiPersonali(3);
  L.produttorePdf = QStringLiteral("WWW.QUARNELO4.IT");

  // The plain render's view of the same job: sizes and places by the job's own rules.
  stampanuda::Lavoro& N = a.N;
  const MisurePagina misure = MisurePaginaStampa(L.formato, L.laser, false);
  N.b = L.abbondanza;
  N.larghezza = misure.larghezza;
  N.misuraFoglio = MisuraFoglio(misure, N.b);
  const QSize baseCopertina = MisuraCopertina(L.formato, L.laser, false);
  const double scalaCopertina =
      double(baseCopertina.width()) / LarghezzaSchermoCopertina(L.formato);
  const QSize areaCopertina(
      stampanuda::Pixel(baseCopertina.width() +
                        LarghezzaDorso(L.spessoreCarta, L.numeroPagine, L.paginePerFoglio) +
                        2 * N.b),
      baseCopertina.height() + 2 * N.b);
  for (const char* s : {"Rif alto.jpg", "Rif SX.jpg", "Rif DX.jpg", "Rif basso.jpg"})
    N.segni << PercorsoProgrammaLettura(QStringLiteral("effetti/") + QString::fromLatin1(s));
  N.nomePdf = L.nomeAlbum + QStringLiteral(".pdf");
  N.creatorePdf = L.creatorePdf;
  N.creatorePdfCopertina = CreatorePdfSenzaEdizione(L.creatorePdf);
  N.produttorePdf = L.produttorePdf;
  for (const auto& [s, d] : CoppieFogli(kPagine, L.opzioneAccoppiamento)) {
    N.fogli.emplace_back(s, d);
    N.nomiFogli << NomeFileFoglio(s, s + 1);
  }
  a.jpg = N.nomiFogli;
  a.jpg << QStringLiteral("copertina.jpg");
  a.pdf = QStringList{N.nomePdf, QStringLiteral("copertina.pdf")};
  N.pagine.resize(kPagine);

  int n = 0;
  for (int r = 1; r <= L.numeroPagine - 2; ++r) {
    if (r == 2) continue;
    DatiPagina& p = L.pagine[size_t(r)];
    p.Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
    p.NumeroModello = 1 + r % 8;
    stampanuda::Quadro& q = r == 1 ? N.copertina : N.pagine[size_t(r - 3)];
    q.copertina = r == 1;
    q.S = r == 1 ? scalaCopertina : L.scalaStampa;
    q.sfondo = sceltaModello(p.NumeroModello, p, L.formato, 0, L.sfondiPersonali);
    if (r == 1) {
      q.scalato = areaCopertina - QSize(2 * N.b, 2 * N.b);
      q.taglio = QRect(QPoint(-N.b, -N.b), areaCopertina);
    } else {
      const TaglioSfondo t =
          TaglioSfondoStampa(misure, N.b, rendernudo::MisuraJpeg(Leggi(q.sfondo)));
      q.scalato = t.scalato;
      q.taglio = t.taglio;
    }
    imaging::ImageCanvas c;
    c.SetCurrentImage(QImage(669, 473, QImage::Format_RGB32));
    const int quante = r == 1 ? 2 : kFotoPerPagina;
    for (int i = 1; i <= quante; ++i) {
      DatiFoto& s = p.Foto[size_t(i)];
      s.NomeFotoOrigine = QStringLiteral("\\f%1.jpg").arg(n);
      s.NomeFotoLocale = QStringLiteral("\\f%1_%2_%3.jpg").arg(n).arg(r).arg(i);
      s.Orientamento = QStringLiteral("O");
      s.RapportoDim = 4.0f / 3;
      s.Trasparenza = 255;
      stampanuda::Foto& f = q.foto.emplace_back();
      // The first photo of two pages in three has a fillet, on every third page a portrait
      // photo's, the fillets' four thicknesses in turn; one of them has a shadow.
      const bool filetto = r >= 3 && i == 1 && r % 3 != 2;
      f.verticale = filetto && r % 3 == 1;
      if (filetto) {
        const int numero = 1 + (r / 3) % 4 + (f.verticale ? 4 : 0);
        if (f.verticale) {
          s.Orientamento = QStringLiteral("V");
          s.RapportoDim = 3.0f / 4;
        }
        s.Cornice = QStringLiteral("%1\\%2").arg(QLatin1String(CategoriaFiletti)).arg(numero);
        f.filetto = FilettoDelNumero(numero, s.Orientamento);
        if (r == 6) {
          s.Ombra = 1;
          f.ombra = true;
        }
      }
      if (i == 2) {
        s.Cornice = QStringLiteral("legno\\1");
        f.cornice = Effetto(QStringLiteral("cornici"), QStringLiteral("legno"), ".png");
        // A frame with a shape of its own cuts the photo to it first.
        const QString forma = Effetto(QStringLiteral("cornici"), QStringLiteral("legno"), ".jpg");
        if (QFileInfo(forma).isFile()) f.maschera = forma;
      }
      if (i == 3) {
        s.Maschera = QStringLiteral("classiche\\1");
        f.maschera = Effetto(QStringLiteral("maschere"), QStringLiteral("classiche"), ".jpg");
      }
      if (i == 4) {
        s.Ombra = 1;
        s.Rotazione = 8;
        f.ombra = true;
        f.rotazione = 8;
      }
      f.copia = a.copie + u'/' + NomeCopiaStampa(s);
      QFile::copy(f.verticale ? cache + QStringLiteral("/foto_v%1.jpg").arg(r / 3 % kFotoVerticali)
                              : cache + QStringLiteral("/foto%1.jpg").arg(n % kFotoDiverse),
                  f.copia);
      ++n;
      const int k = c.LayersAdd();
      c.SetCurrentImage(QImage(40, 30, QImage::Format_RGB32));
      int w = r == 1 ? 260 : 300, h = w * 3 / 4;
      if (f.verticale) w = 169;
      f.x = 20 + ((i - 1) % 2) * 330;
      f.y = 10 + ((i - 1) / 2) * 235;
      f.w = w;
      f.h = h;
      c.LayersSetPosX(k, int(f.x));
      c.LayersSetPosY(k, int(f.y));
      c.LayersSetWidth(k, w);
      c.LayersSetHeight(k, h);
      c.LayersSetName(k, StringaDatiLivelloDaSlot(s));
    }
    c.LayersSaveToFile(a.lavoro + QStringLiteral("/pagina %1.lyr").arg(r));
    stampanuda::Testo testo;
    testo.x = 200;
    testo.y = 440;
    testo.w = 260;
    testo.h = 28;
    testo.altezzaFont = 22;
    testo.font = QStringLiteral("Arial");
    testo.testo = QStringLiteral("Estate al mare");
    q.testi.push_back(testo);
    imaging::ImageCanvas t;
    const int o = t.AddObject();
    t.SetObjectProperty(o, QStringLiteral("KIND"), QStringLiteral("11"));
    t.SetObjectProperty(o, QStringLiteral("TEXT"), testo.testo);
    t.SetObjectProperty(o, QStringLiteral("FONTNAME"), testo.font);
    t.SetObjectProperty(o, QStringLiteral("FONTHEIGHT"), QString::number(testo.altezzaFont));
    t.SetObjectProperty(o, QStringLiteral("LEFT"), QString::number(testo.x));
    t.SetObjectProperty(o, QStringLiteral("TOP"), QString::number(testo.y));
    t.SetObjectProperty(o, QStringLiteral("WIDTH"), QString::number(testo.w));
    t.SetObjectProperty(o, QStringLiteral("HEIGHT"), QString::number(testo.h));
    t.SaveToFileIEV((r == 1 ? a.album : a.lavoro) + QStringLiteral("/pagina %1.iev").arg(r));
  }
  return a;
}

// The codecs alone: every JPEG the job reads, with the size each is decoded for, read beforehand,
// and every JPEG it writes, whose pixels are decoded before each run (held all the while they
// would take some 940 MB).
struct Codec {
  struct Lettura {
    QByteArray byte;
    int w = 0, h = 0;  // the box: 0 decodes whole
  };
  std::vector<Lettura> letture;
  std::vector<QByteArray> scritti;
  std::vector<QImage> scritture;
  // The pixels of the written files, decoded on `thread` threads.
  void Decodifica(int thread) {
    scritture.assign(scritti.size(), QImage());
    stampanuda::PerOgni(int(scritti.size()), thread, [&](int i) {
      scritture[size_t(i)] = rendernudo::Decodifica(scritti[size_t(i)]);
    });
  }
};

Codec PreparaCodec(const Ambiente& a) {
  Codec c;
  const LavoroStampa& L = a.L;
  // A background is decoded once for every picture drawing the same file in the same tone at
  // the same size, as the job makes it once for them all.
  std::set<std::tuple<QString, bool, bool, bool>> sfondi;
  for (int r = 1; r <= L.numeroPagine - 2; ++r) {
    if (r == 2) continue;
    const DatiPagina& p = L.pagine[size_t(r)];
    const QString sfondo = sceltaModello(p.NumeroModello, p, L.formato, 0, L.sfondiPersonali);
    const DescrittoreSfondo d = LeggiDescrittoreSfondo(p.Sfondo);
    if (sfondi.insert({sfondo, d.Grigio, d.Seppia, r == 1}).second)
      c.letture.push_back({Leggi(sfondo), 0, 0});
    // Each photo for its print box.
    const stampanuda::Quadro& q = r == 1 ? a.N.copertina : a.N.pagine[size_t(r - 3)];
    for (const stampanuda::Foto& f : q.foto)
      c.letture.push_back(
          {Leggi(f.copia), stampanuda::Pixel(q.S * f.w), stampanuda::Pixel(q.S * f.h)});
  }
  for (const char* e : {"Effetti/maschere/stampa/Orizzontali/classiche/01.jpg"})
    c.letture.push_back({Leggi(PercorsoProgrammaLettura(QString::fromLatin1(e))), 0, 0});
  // The very pixels the job wrote: a blank picture of the same size encodes in a third of the
  // time, and would make this side do less than the job.
  for (const QString& f : a.jpg) c.scritti.push_back(Leggi(a.stampe + u'/' + f));
  return c;
}

void EseguiCodec(const Codec& c, int thread) {
  std::atomic<size_t> prossimo{0};
  const size_t totale = c.letture.size() + c.scritture.size();
  const auto lavora = [&] {
    std::vector<unsigned char> buf;
    for (size_t i; (i = prossimo++) < totale;) {
      if (i < c.letture.size())
        jpegnudo::Decode(c.letture[i].byte, JCS_EXT_BGRX, 4, buf, c.letture[i].w, c.letture[i].h);
      else
        jpegnudo::Encode(c.scritture[i - c.letture.size()]);
    }
  };
  std::vector<std::thread> w;
  for (int i = 0; i < thread; ++i) w.emplace_back(lavora);
  for (auto& x : w) x.join();
}

// A line of pdfinfo's output about the file ("Pages:", "Page size:"), empty when it has none.
QString InfoPdf(const QString& pdf, const QString& voce) {
  QProcess i;
  i.start(QStringLiteral("pdfinfo"), {pdf});
  i.waitForFinished(-1);
  for (const QString& riga : QString::fromUtf8(i.readAllStandardOutput()).split(u'\n'))
    if (riga.startsWith(voce)) return riga.simplified();
  return {};
}

bool QpdfValido(const QString& pdf) {
  QProcess q;
  q.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
  q.waitForFinished(-1);
  const QByteArray out = q.readAllStandardOutput() + q.readAllStandardError();
  if (q.exitCode() == 0 && !out.contains("WARNING")) return true;
  std::printf("qpdf --check %s: %s\n", qPrintable(pdf), out.constData());
  return false;
}

// The digest of each file, by name (empty for a file that cannot be read), read on `thread`
// threads.
using Impronte = std::map<QString, QByteArray>;
Impronte LeImpronte(const QString& cartella, const QStringList& nomi, int thread) {
  std::vector<QByteArray> d(size_t(nomi.size()));
  stampanuda::PerOgni(int(nomi.size()), thread, [&](int i) {
    QFile f(cartella + u'/' + nomi[i]);
    QCryptographicHash h(QCryptographicHash::Sha1);
    if (f.open(QIODevice::ReadOnly) && h.addData(&f)) d[size_t(i)] = h.result();
  });
  Impronte m;
  for (int i = 0; i < int(nomi.size()); ++i) m[nomi[i]] = d[size_t(i)];
  return m;
}

// Whether a run wrote the files of the first one, byte for byte; those it did not are printed.
bool Stesse(const Impronte& ora, const Impronte& prima, const char* chi) {
  bool uguali = true;
  for (const auto& [nome, impronta] : prima)
    if (impronta.isEmpty() || ora.at(nome) != impronta) {
      std::printf("%s: %s non è quello della prima corsa\n", chi, qPrintable(nome));
      uguali = false;
    }
  return uguali;
}

bool Controlla(const Ambiente& a, const EsitoStampa& e) {
  bool ok = e.riuscito;
  for (const QString& f : a.jpg + a.pdf)
    if (!QFileInfo(a.stampe + u'/' + f).isFile()) {
      std::printf("manca %s\n", qPrintable(f));
      ok = false;
    }
  const QString pdf = a.stampe + QStringLiteral("/riferimento.pdf");
  if (!QpdfValido(pdf)) ok = false;
  const QString pagine = InfoPdf(pdf, QStringLiteral("Pages:"));
  const QString misura = InfoPdf(pdf, QStringLiteral("Page size:"));
  if (pagine != u"Pages: 12" || !misura.contains(QStringLiteral("1701.12 x 612.48 pts"))) {
    std::printf("pdfinfo: %s, %s\n", qPrintable(pagine), qPrintable(misura));
    ok = false;
  }
  QImageReader r(a.stampe + QStringLiteral("/pagina_01 e 02.jpg"));
  const QImage f = r.read();
  if (f.size() != QSize(7088, 2552) || qGray(f.pixel(36, 4)) > 100 ||
      qGray(f.pixel(7016 + 36, 4)) > 100) {
    std::printf("foglio: misura o segni di taglio errati\n");
    ok = false;
  }
  QImageReader c(a.stampe + QStringLiteral("/copertina.jpg"));
  if (c.size().height() != 2552) {
    std::printf("copertina: misura errata\n");
    ok = false;
  }
  return ok;
}

// The bound of a probe (see rendernudo::ConfrontaSonde): the two renders sample with other
// kernels (the program's own resamplers against libswscale's area mean and Lanczos, its turn
// against QPainter's) and encode apart, which moves a flat area's 5 x 5 mean by a few levels and
// an edge by a pixel or two; a photo, mask, frame, shadow or turn missing or misplaced moves
// whole areas by tens of levels.
constexpr double kBaseSonda = 8, kScivoloSonda = 2.5;
constexpr int kPassoSonde = 12;

// The crop marks of sheet k that its pages leave in it: strips on the trim lines, in the bleed,
// 3 by 18 pixels across and down and 18 by 3 beside.
std::vector<QRect> SegniDelFoglio(const Ambiente& a, int k) {
  const int b = a.N.b, W = a.N.larghezza, Ww = W + 2 * b, Hh = a.N.misuraFoglio.height();
  const int m = stampanuda::Pixel(b / 2.0);
  const QRect segni[] = {{b, 0, 3, 18},           {0, b, 18, 3},          {Ww - b, 0, 3, 18},
                         {Ww - m, b, 18, 3},      {b, Hh - m, 3, 18},     {0, Hh - b, 18, 3},
                         {Ww - b, Hh - m, 3, 18}, {Ww - m, Hh - b, 18, 3}};
  std::vector<QRect> strisce;
  const auto [s, d] = a.N.fogli[size_t(k)];
  for (const QRect& x : segni) {
    // The left page keeps its columns up to its inner trim, the right one from there.
    if (s >= 1 && x.left() < W + b) strisce.push_back(x);
    if (d >= 1 && x.left() >= b) strisce.push_back(x.translated(W, 0));
  }
  return strisce;
}

// The plain render's files against the job's: the same files, each JPEG of the same size and
// close at every probe, each PDF valid with the same pages. The texts are left out: each text
// engine sets its glyphs its own way.
bool ConfrontaUscite(const Ambiente& a) {
  bool ok = true;
  const auto riquadro = [&](const stampanuda::Quadro& q, int dx) {
    std::vector<QRect> r;
    for (const stampanuda::Testo& t : q.testi)
      r.push_back(
          QRect(dx + a.N.b + int(t.x * q.S), a.N.b + int(t.y * q.S), int(t.w * q.S), int(t.h * q.S))
              .adjusted(-40, -40, 40, 40));
    return r;
  };
  for (int k = 0; k < int(a.jpg.size()); ++k) {
    const QString& nome = a.jpg[k];
    const QImage p(a.stampe + u'/' + nome), r(a.nudo + u'/' + nome);
    if (p.isNull() || r.isNull() || p.size() != r.size()) {
      std::printf("riferimento: %s di %d x %d, del lavoro %d x %d\n", qPrintable(nome), r.width(),
                  r.height(), p.width(), p.height());
      ok = false;
      continue;
    }
    std::vector<QRect> fuori;
    if (k < int(a.N.fogli.size())) {
      const auto [s, d] = a.N.fogli[size_t(k)];
      if (s >= 1) fuori = riquadro(a.N.pagine[size_t(s - 1)], 0);
      if (d >= 1)
        for (const QRect& x : riquadro(a.N.pagine[size_t(d - 1)], a.N.larghezza))
          fuori.push_back(x);
    } else {
      fuori = riquadro(a.N.copertina, 0);
    }
    const rendernudo::EsitoSonde e =
        rendernudo::ConfrontaSonde(p, r, kPassoSonde, kBaseSonda, kScivoloSonda, fuori);
    // The crop marks are lines a pixel wide, between the probes: each is looked at whole.
    if (k < int(a.N.fogli.size()))
      for (const QRect& x : SegniDelFoglio(a, k))
        for (int y = x.top(); y <= x.bottom(); ++y)
          for (int z = x.left(); z <= x.right(); ++z)
            if (std::abs(qGray(p.pixel(z, y)) - qGray(r.pixel(z, y))) > 60) {
              std::printf("riferimento: %s, segno di taglio a %d,%d di grigio %d, del lavoro %d\n",
                          qPrintable(nome), z, y, qGray(r.pixel(z, y)), qGray(p.pixel(z, y)));
              ok = false;
              y = x.bottom(), z = x.right();  // one line a mark
            }
    if (e.fuori > 0 || qEnvironmentVariableIsSet("Q4_SONDE")) {
      std::printf(
          "riferimento: %s, %d sonde su %d fuori dal limite, la peggiore %.0f livelli oltre"
          " a %d,%d\n",
          qPrintable(nome), e.fuori, e.sonde, e.peggiore, e.dove.x(), e.dove.y());
    }
    if (e.fuori > 0) ok = false;
  }
  for (const QString& nome : a.pdf) {
    const QString p = a.stampe + u'/' + nome, r = a.nudo + u'/' + nome;
    if (!QpdfValido(r)) ok = false;
    for (const QString& voce : {QStringLiteral("Pages:"), QStringLiteral("Page size:")})
      if (InfoPdf(p, voce) != InfoPdf(r, voce) || InfoPdf(r, voce).isEmpty()) {
        std::printf("riferimento: %s, %s del lavoro \"%s\"\n", qPrintable(nome),
                    qPrintable(InfoPdf(r, voce)), qPrintable(InfoPdf(p, voce)));
        ok = false;
      }
  }
  return ok;
}

// With Q4_CRONOLOGIA_STAMPA set: each task of the job by worker, start and end, then the time of
// each kind of step summed over the job and how long each worker stood idle. Set to 2, the
// steps inside each task are listed too, indented under it.
void StampaCronologia(const char* titolo, const EsitoStampa& e) {
  if (qEnvironmentVariableIsEmpty("Q4_CRONOLOGIA_STAMPA")) return;
  const bool passi = qEnvironmentVariableIntValue("Q4_CRONOLOGIA_STAMPA") == 2;
  std::vector<TempoCompito> t = e.tempi;
  std::sort(t.begin(), t.end(), [](const TempoCompito& a, const TempoCompito& b) {
    return std::tie(a.lavoratore, a.inizio) < std::tie(b.lavoratore, b.inizio);
  });
  qint64 fine = 0;
  for (const TempoCompito& x : t) fine = std::max(fine, x.fine);
  std::printf("---- cronologia, %s (ms) ----\n", titolo);
  std::map<int, qint64> occupato;
  std::map<QString, std::pair<qint64, int>> perTipo;
  for (const TempoCompito& x : t) {
    const bool passo = x.compito.contains(QStringLiteral(": "));
    if (!passo) {
      std::printf("%3d %8.1f %8.1f %7.1f  %s\n", x.lavoratore, x.inizio / 1e3, x.fine / 1e3,
                  (x.fine - x.inizio) / 1e3, qPrintable(x.compito));
      occupato[x.lavoratore] += x.fine - x.inizio;
    } else if (passi) {
      std::printf("%3d %8.1f %8.1f %7.1f      %s\n", x.lavoratore, x.inizio / 1e3, x.fine / 1e3,
                  (x.fine - x.inizio) / 1e3, qPrintable(x.compito));
    }
    const QString tipo = passo ? x.compito.mid(x.compito.lastIndexOf(QStringLiteral(": ")) + 2)
                               : x.compito.section(u' ', 0, 0);
    perTipo[tipo].first += x.fine - x.inizio;
    ++perTipo[tipo].second;
  }
  std::printf("per passo (somma su tutti i lavoratori):\n");
  for (const auto& [tipo, v] : perTipo)
    std::printf("  %-24s %8.1f ms in %d\n", qPrintable(tipo), v.first / 1e3, v.second);
  std::printf("fermi (fine del lavoro %.1f ms):", fine / 1e3);
  for (const auto& [l, o] : occupato)
    if (l >= 0) std::printf(" %d:%.0f", l, (fine - o) / 1e3);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  // Each line as it comes, for a run written to a file and looked at while it runs.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QUARNELO4_PROGRAMMA", Q4_PROGRAM_DIR);
  QGuiApplication app(argc, argv);
  // As the program does at its start: the job's workers go on the shared pool's kept threads.
  q4::threads::KeepSharedPool();
  CaricaTabellaFont();
  DivideTabellaFont();
  // Its sample album and what the job writes (some 440 MB) go whatever the outcome, so failed
  // runs never fill the disk that the next ones need. In memory where the system has such a
  // folder: the job writes its PDF past the cache and syncs it when it closes it (75 ms on a
  // quiet disk here, on one thread once every worker is done), and a disk shared with other
  // work would decide the figures otherwise.
  const QFileInfo shm(QStringLiteral("/dev/shm"));
  const QString radice = (shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath()) +
                         QStringLiteral("/bench_print_%1").arg(getpid());
  Ambiente a = Prepara(radice);
  const int core = int(std::thread::hardware_concurrency());
  const auto fine = [&](int esito) {
    QDir(radice).removeRecursively();
    return esito;
  };

  // Q4_STAMPA_SOLA=N: only the job, on N workers (0: every core), for a profiler to look at.
  if (!qEnvironmentVariableIsEmpty("Q4_STAMPA_SOLA")) {
    a.L.thread = qEnvironmentVariableIntValue("Q4_STAMPA_SOLA");
    AzzeraPicco();
    imaging::StartLargeBufferCounts();
    const Risorse prima = Risorse::Ora();
    QElapsedTimer t;
    t.start();
    const EsitoStampa e = EseguiLavoroStampa(a.L);
    const double s = t.elapsed() / 1000.0;
    const Risorse dopo = Risorse::Ora();
    std::printf(
        "lavoro solo, %d lavoratori: %.2f s, cpu utente %.2f s, sistema %.2f s, "
        "%ld fault, picco %.0f MB\n",
        e.threadUsati, s, dopo.utente - prima.utente, dopo.sistema - prima.sistema,
        dopo.fault - prima.fault, PiccoKiB() / 1024.0);
    const imaging::LargeBufferCounts b = imaging::LargeBufferCountsSoFar();
    std::printf("buffer grandi: %zu nuovi (%zu MB), %zu ripresi (%zu MB), al massimo %zu MB\n",
                b.fresh, b.freshBytes >> 20, b.reused, b.reusedBytes >> 20, b.heldAtMost >> 20);
    StampaCronologia("lavoro solo", e);
    // Each file's digest, to tell a change that moved pixels from one that did not.
    for (const QString& f : e.file)
      std::printf("%s  %s\n",
                  QCryptographicHash::hash(Leggi(a.stampe + u'/' + f), QCryptographicHash::Sha256)
                      .toHex()
                      .left(16)
                      .constData(),
                  qPrintable(f));
    return fine(e.riuscito ? 0 : 1);
  }
  // Q4_RIFERIMENTO_SOLO=N: only the plain render, on N threads (0: every core), the same way.
  if (!qEnvironmentVariableIsEmpty("Q4_RIFERIMENTO_SOLO")) {
    const int n = qEnvironmentVariableIntValue("Q4_RIFERIMENTO_SOLO");
    AzzeraPicco();
    const Risorse prima = Risorse::Ora();
    rendernudo::Riserva riserva;
    QElapsedTimer t;
    t.start();
    const bool ok = stampanuda::Esegui(a.N, a.nudo, n > 0 ? n : core);
    const double s = t.elapsed() / 1000.0;
    const Risorse dopo = Risorse::Ora();
    std::printf(
        "riferimento solo, %d thread: %.2f s, cpu utente %.2f s, sistema %.2f s, picco %.0f MB\n",
        n > 0 ? n : core, s, dopo.utente - prima.utente, dopo.sistema - prima.sistema,
        PiccoKiB() / 1024.0);
    return fine(ok ? 0 : 1);
  }

  // The three sides; a run of one on `thread` threads (the job on every core chooses its own
  // workers), timed by `t` without what it leaves to remove and check. The first run of the job
  // and of the plain render is checked whole (qpdf takes some 20 s on the album's PDF); every
  // later one must write the very same files, byte for byte, as the job does whatever the number
  // of its workers, and so does the plain render.
  enum Lato { kStampa, kCodec, kRiferimento };
  const char* const nomi[] = {"stampa", "solo codec", "riferimento nudo"};
  const QStringList tutti = a.jpg + a.pdf;
  Codec codec;
  EsitoStampa ultima;
  Impronte improntePrima, impronteNudo;
  const auto corsa = [&](int lato, int thread, turni::Cronometro& t) {
    if (lato == kCodec) {
      codec.Decodifica(core);
      t.Via();
      EseguiCodec(codec, thread);
      t.Alt();
      codec.scritture.clear();
      return true;
    }
    if (lato == kRiferimento) {
      QDir(a.nudo).removeRecursively();
      bool ok = false;
      {
        // Its large buffers kept from page to page as the job's are, and freed after its time
        // is taken, as the job's go on a thread of their own.
        rendernudo::Riserva riserva;
        t.Via();
        ok = stampanuda::Esegui(a.N, a.nudo, thread);
        t.Alt();
      }
      return ok && (impronteNudo.empty() ||
                    Stesse(LeImpronte(a.nudo, tutti, core), impronteNudo, "riferimento nudo"));
    }
    QDir(a.stampe).removeRecursively();
    a.L.thread = thread >= core ? 0 : thread;
    t.Via();
    ultima = EseguiLavoroStampa(a.L);
    t.Alt();
    // The job's buffers go back to the system on a thread of their own: nothing of the job runs
    // beside the next side.
    imaging::WaitForBuffersFreed();
    if (ultima.riuscito && (improntePrima.empty() ? Controlla(a, ultima)
                                                  : Stesse(LeImpronte(a.stampe, tutti, core),
                                                           improntePrima, "stampa")))
      return true;
    std::printf("uscita errata: %s\n", qPrintable(ultima.errori.join(u'\n')));
    return false;
  };

  // A first run of each side, untimed: the job's peak memory and its files, which the codecs'
  // encodes take and the plain render's are checked against, on caches as warm as later.
  turni::Cronometro prova;
  AzzeraPicco();
  if (!corsa(kStampa, core, prova)) return fine(1);
  const long picco = PiccoKiB();
  const int lavoratori = ultima.threadUsati;
  improntePrima = LeImpronte(a.stampe, tutti, core);
  codec = PreparaCodec(a);
  if (!corsa(kRiferimento, core, prova)) return fine(1);
  if (!ConfrontaUscite(a)) {
    std::printf("il riferimento nudo non fa le stesse immagini del lavoro\n");
    return fine(1);
  }
  impronteNudo = LeImpronte(a.nudo, tutti, core);
  corsa(kCodec, core, prova);

  // Rounds of turns, the sides in a changing order; a side's turn is `corse` runs in a row.
  const auto giri = [&](int thread, int quanti, int corse, turni::Serie serie[3]) {
    for (int giro = 0; giro < quanti; ++giro) {
      const double sottratto = Sottratto();
      for (int k = 0; k < 3; ++k) {
        const int lato = (giro + k) % 3;
        turni::Cronometro t;
        for (int c = 0; c < corse; ++c)
          if (!corsa(lato, thread, t)) return false;
        t.Chiudi(serie[lato]);
      }
      std::printf("giro %d:", giro + 1);
      for (int l = 0; l < 3; ++l)
        std::printf(" %s %.2f s (processore %.2f s);", nomi[l], serie[l].parete.back(),
                    serie[l].processore.back());
      std::printf(" tempo sottratto dall'host %.2f s\n", Sottratto() - sottratto);
    }
    return true;
  };
  turni::Serie ogniCore[3], uno[3];
  std::printf("tutti i core, %d giri di %d lavori per lato:\n", kGiri, kCorse);
  if (!giri(core, kGiri, kCorse, ogniCore)) return fine(1);
  StampaCronologia("tutti i core, l'ultimo lavoro", ultima);
  std::printf("un lavoratore, %d giri di un lavoro per lato:\n", kGiriUno);
  if (!giri(1, kGiriUno, 1, uno)) return fine(1);
  StampaCronologia("un lavoratore, l'ultimo lavoro", ultima);

  std::printf("lavoro di riferimento: %d pagine, %d foto da 12 MP, %d file\n", kPagine,
              kPagine * kFotoPerPagina + 2, int(a.jpg.size() + a.pdf.size()));
  bool entro = true;
  const auto rapporti = [&](const char* titolo, const turni::Serie serie[3], bool conCodec) {
    std::printf("%s (tempo di parete / processore per giro):\n", titolo);
    for (int l = 0; l < 3; ++l) serie[l].Stampa(nomi[l]);
    const double codec = turni::RapportoMediano(serie[kStampa], serie[kCodec]);
    const double nudo = turni::RapportoMediano(serie[kStampa], serie[kRiferimento]);
    std::printf("  stampa / solo codec, mediana dei giri: %.2f (processore %.2f)", codec,
                turni::RapportoMediano(serie[kStampa], serie[kCodec], true));
    if (conCodec) std::printf(", obiettivo <= 1.5 %s", codec <= 1.5 ? "OK" : "MANCATO");
    std::printf(
        "\n  stampa / riferimento nudo, mediana dei giri: %.2f (processore %.2f), obiettivo "
        "<= 1.0 %s\n",
        nudo, turni::RapportoMediano(serie[kStampa], serie[kRiferimento], true),
        nudo <= 1.0 ? "OK" : "MANCATO");
    entro = entro && nudo <= 1.0 && (!conCodec || codec <= 1.5);
  };
  char titolo[96];
  std::snprintf(titolo, sizeof titolo, "tutti i core (%d lavoratori), mediane di %d giri",
                lavoratori, kGiri);
  rapporti(titolo, ogniCore, true);
  std::snprintf(titolo, sizeof titolo, "un lavoratore, mediane di %d giri", kGiriUno);
  rapporti(titolo, uno, false);
  std::printf("picco di memoria della stampa: %.0f MB, obiettivo < 2048 MB %s\n", picco / 1024.0,
              picco < 2L * 1024 * 1024 ? "OK" : "MANCATO");
  entro = entro && picco < 2L * 1024 * 1024;
  return fine(entro ? 0 : 2);
}
