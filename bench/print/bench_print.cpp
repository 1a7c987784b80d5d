// The lab render of the reference job beside the bare libjpeg-turbo work it cannot avoid.
//
// Reference job: a horizontal laser album of 24 pages, 4 photos of 12 MP on each (frames, masks,
// a shadow and a turn among them, a text), quality "alta", bleed 3 mm, crop marks, paired sheets,
// the cover and the PDF. Bare side, in the same run and on as many cores: the decode of every
// JPEG the job reads (each photo at the DCT scale its print box needs, each background once for
// the pictures that share it, the effects once) and the encode of every JPEG it writes. The job
// reads each written file back against the bytes it wrote, with no decode, so the bare side decodes
// none of them. The two sides take turns on every core, five times each, and their medians give
// the ratio (target: within 1.5); one run of each on one worker gives the one-worker ratio.
// Prints those and the peak memory (target: under 2 GB), after checking the output of every run
// (qpdf --check, page sizes, pixel probes).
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
#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"
#include "foundation/TabellaFont.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageOps.h"
#include "print/LogicaStampa.h"
#include "print/RenderStampa.h"

using namespace q4;

namespace {

constexpr int kPagine = 24;
constexpr int kFotoPerPagina = 4;
constexpr int kFotoDiverse = 8;
constexpr int kGiri = 5;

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

// A 12 MP photo with detail everywhere, so its JPEG is as heavy as a camera's.
void Foto(const QString& percorso, int seme) {
  QImage im(4000, 3000, QImage::Format_RGB32);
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
  QString radice, lavoro, album, stampe, copie;
  LavoroStampa L;
};

Ambiente Prepara(const QString& radice) {
  Ambiente a;
  a.radice = radice;
  QDir(radice).removeRecursively();
  a.lavoro = radice + QStringLiteral("/lavoro");
  a.album = radice + QStringLiteral("/album");
  a.copie = a.album + QStringLiteral("/FotoStampa");
  a.stampe = radice + QStringLiteral("/desktop/album di QUARNELO4/JPG/riferimento");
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
  int n = 0;
  for (int r = 1; r <= L.numeroPagine - 2; ++r) {
    if (r == 2) continue;
    DatiPagina& p = L.pagine[size_t(r)];
    p.Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
    p.NumeroModello = 1 + r % 8;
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
      if (i == 2) s.Cornice = QStringLiteral("legno\\1");
      if (i == 3) s.Maschera = QStringLiteral("classiche\\1");
      if (i == 4) {
        s.Ombra = 1;
        s.Rotazione = 8;
      }
      QFile::copy(cache + QStringLiteral("/foto%1.jpg").arg(n % kFotoDiverse),
                  a.copie + u'/' + NomeCopiaStampa(s));
      ++n;
      const int k = c.LayersAdd();
      c.SetCurrentImage(QImage(40, 30, QImage::Format_RGB32));
      const int w = r == 1 ? 260 : 300, h = w * 3 / 4;
      c.LayersSetPosX(k, 20 + ((i - 1) % 2) * 330);
      c.LayersSetPosY(k, 10 + ((i - 1) / 2) * 235);
      c.LayersSetWidth(k, w);
      c.LayersSetHeight(k, h);
      c.LayersSetName(k, StringaDatiLivelloDaSlot(s));
    }
    c.LayersSaveToFile(a.lavoro + QStringLiteral("/pagina %1.lyr").arg(r));
    imaging::ImageCanvas t;
    const int o = t.AddObject();
    t.SetObjectProperty(o, QStringLiteral("KIND"), QStringLiteral("11"));
    t.SetObjectProperty(o, QStringLiteral("TEXT"), QStringLiteral("Estate al mare"));
    t.SetObjectProperty(o, QStringLiteral("FONTNAME"), QStringLiteral("Arial"));
    t.SetObjectProperty(o, QStringLiteral("FONTHEIGHT"), QStringLiteral("22"));
    t.SetObjectProperty(o, QStringLiteral("LEFT"), QStringLiteral("200"));
    t.SetObjectProperty(o, QStringLiteral("TOP"), QStringLiteral("440"));
    t.SetObjectProperty(o, QStringLiteral("WIDTH"), QStringLiteral("260"));
    t.SetObjectProperty(o, QStringLiteral("HEIGHT"), QStringLiteral("28"));
    t.SaveToFileIEV((r == 1 ? a.album : a.lavoro) + QStringLiteral("/pagina %1.iev").arg(r));
  }
  return a;
}

// What the job reads and writes, done bare on every core (or on one).
double Nudo(const Ambiente& a, const QStringList& scritti, int thread) {
  struct Lettura {
    QByteArray byte;
    int w = 0, h = 0;  // the box: 0 decodes whole
  };
  std::vector<Lettura> letture;
  const LavoroStampa& L = a.L;
  const double S = L.scalaStampa;
  // A background is decoded once for every picture drawing the same file in the same tone at
  // the same size, as the job makes it once for them all.
  std::set<std::tuple<QString, bool, bool, bool>> sfondi;
  for (int r = 1; r <= L.numeroPagine - 2; ++r) {
    if (r == 2) continue;
    const DatiPagina& p = L.pagine[size_t(r)];
    const QString sfondo = sceltaModello(p.NumeroModello, p, L.formato, 0, L.sfondiPersonali);
    const DescrittoreSfondo d = LeggiDescrittoreSfondo(p.Sfondo);
    if (sfondi.insert({sfondo, d.Grigio, d.Seppia, r == 1}).second)
      letture.push_back({Leggi(sfondo), 0, 0});
    const double s = r == 1 ? 7016.0 / 640 : S;
    for (int i = 1; i <= kFotoPerPagina; ++i) {
      const DatiFoto& f = p.Foto[size_t(i)];
      if (f.NomeFotoLocale.isEmpty()) continue;
      const int w = r == 1 ? 260 : 300;
      letture.push_back(
          {Leggi(a.copie + u'/' + NomeCopiaStampa(f)), int(w * s), int(w * 3 / 4 * s)});
    }
  }
  for (const char* e : {"Effetti/maschere/stampa/Orizzontali/classiche/01.jpg"})
    letture.push_back({Leggi(PercorsoProgrammaLettura(QString::fromLatin1(e))), 0, 0});
  std::vector<QImage> scritture;
  for (const QString& f : scritti) {
    if (!f.endsWith(u".jpg")) continue;
    // The very pixels the job wrote: a blank picture of the same size encodes in a third of
    // the time, and would make the bare side do less than the job.
    // The job checks a written file against the bytes its encoder sent out, without decoding
    // it: the bare side has nothing of it to do either.
    scritture.push_back(QImage(a.stampe + u'/' + f).convertToFormat(QImage::Format_RGB32));
  }
  QElapsedTimer t;
  t.start();
  std::atomic<size_t> prossimo{0};
  const size_t totale = letture.size() + scritture.size();
  const auto lavora = [&] {
    std::vector<unsigned char> buf;
    for (size_t i; (i = prossimo++) < totale;) {
      if (i < letture.size())
        jpegnudo::Decode(letture[i].byte, JCS_EXT_BGRX, 4, buf, letture[i].w, letture[i].h);
      else
        jpegnudo::Encode(scritture[i - letture.size()]);
    }
  };
  std::vector<std::thread> w;
  for (int i = 0; i < thread; ++i) w.emplace_back(lavora);
  for (auto& x : w) x.join();
  return t.elapsed() / 1000.0;
}

bool Controlla(const Ambiente& a, const EsitoStampa& e) {
  bool ok = e.riuscito;
  const QString pdf = a.stampe + QStringLiteral("/riferimento.pdf");
  QProcess q;
  q.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
  q.waitForFinished(-1);
  const QByteArray out = q.readAllStandardOutput() + q.readAllStandardError();
  if (q.exitCode() != 0 || out.contains("WARNING")) {
    std::printf("qpdf --check: %s\n", out.constData());
    ok = false;
  }
  QProcess i;
  i.start(QStringLiteral("pdfinfo"), {pdf});
  i.waitForFinished(-1);
  const QByteArray info = i.readAllStandardOutput();
  const QString testo = QString::fromUtf8(info);
  if (!testo.contains(QRegularExpression(QStringLiteral("Pages:\\s+12\\n"))) ||
      !testo.contains(QStringLiteral("1701.12 x 612.48 pts"))) {
    std::printf("pdfinfo: %s\n", info.constData());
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
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QUARNELO4_PROGRAMMA", Q4_PROGRAM_DIR);
  QGuiApplication app(argc, argv);
  CaricaTabellaFont();
  DivideTabellaFont();
  // Its sample album and what the job writes (some 440 MB) go whatever the outcome, so failed
  // runs never fill the disk that the next ones need.
  const QString radice = QDir::tempPath() + QStringLiteral("/bench_print_%1").arg(getpid());
  Ambiente a = Prepara(radice);
  const int core = int(std::thread::hardware_concurrency());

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
    QDir(radice).removeRecursively();
    return e.riuscito ? 0 : 1;
  }

  // Every core: the job and the bare work take turns, kGiri times each, the job's output checked
  // every time, and their medians are set side by side. On a shared machine one run of either
  // side can lose a tenth of its time to others' work; taking turns, both meet the same spells.
  std::vector<double> sStampa, sNudo;
  EsitoStampa tutti;
  QElapsedTimer t;
  // The peak is the first run's: after the bare side the process holds its freed inputs, and
  // every later peak would count them beside the job's.
  long picco = 0;
  AzzeraPicco();
  for (int giro = 1; giro <= kGiri; ++giro) {
    if (giro > 1) QDir(a.stampe).removeRecursively();
    double sottratto = Sottratto();
    t.restart();
    a.L.thread = 0;
    tutti = EseguiLavoroStampa(a.L);
    sStampa.push_back(t.elapsed() / 1000.0);
    const double rubatoStampa = Sottratto() - sottratto;
    if (giro == 1) picco = PiccoKiB();
    // The job's buffers go back to the system on a thread of their own: nothing of the job runs
    // beside the bare side.
    imaging::WaitForBuffersFreed();
    if (!Controlla(a, tutti)) {
      std::printf("uscita errata: %s\n", qPrintable(tutti.errori.join(u'\n')));
      QDir(radice).removeRecursively();
      return 1;
    }
    sottratto = Sottratto();
    sNudo.push_back(Nudo(a, tutti.file, core));
    const double rubatoNudo = Sottratto() - sottratto;
    std::printf(
        "giro %d: stampa %.2f s, nudo %.2f s (tempo sottratto dall'host, tutte le CPU: %.2f s "
        "alla stampa, %.2f s al nudo)\n",
        giro, sStampa.back(), sNudo.back(), rubatoStampa, rubatoNudo);
  }
  StampaCronologia("tutti i core, l'ultimo giro", tutti);
  const double sTutti = turni::Mediana(sStampa), nTutti = turni::Mediana(sNudo);

  QDir(a.stampe).removeRecursively();
  t.restart();
  a.L.thread = 1;
  const EsitoStampa uno = EseguiLavoroStampa(a.L);
  const double sUno = t.elapsed() / 1000.0;
  imaging::WaitForBuffersFreed();
  if (!Controlla(a, uno)) {
    std::printf("uscita errata: %s\n", qPrintable(uno.errori.join(u'\n')));
    QDir(radice).removeRecursively();
    return 1;
  }
  const double nUno = Nudo(a, uno.file, 1);
  StampaCronologia("un lavoratore", uno);

  std::printf("lavoro di riferimento: %d pagine, %d foto da 12 MP, %d file\n", kPagine,
              kPagine * kFotoPerPagina + 2, int(tutti.file.size()));
  std::printf(
      "tutti i core (%d lavoratori), mediane di %d giri: stampa %.2f s, nudo %.2f s, rapporto "
      "%.2f\n",
      tutti.threadUsati, kGiri, sTutti, nTutti, sTutti / nTutti);
  std::printf("un lavoratore: stampa %.2f s, nudo %.2f s, rapporto %.2f\n", sUno, nUno,
              sUno / nUno);
  std::printf("picco di memoria: %.0f MB\n", picco / 1024.0);
  QDir(radice).removeRecursively();
  const bool entro = sTutti / nTutti <= 1.5 && picco < 2L * 1024 * 1024;
  return entro ? 0 : 2;
}
