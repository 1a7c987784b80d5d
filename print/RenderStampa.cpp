// The print job's run: its folders and pictures set up, the parts of its pictures drawn, the
// pictures put together and written, the sheets written once their pages exist, the written
// files read back, on its workers and a reading thread beside them, while the calling thread
// fills the album's PDF and runs the window; then the PDF closed and the set put in place.
#include "print/RenderStampa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/imaging/ImageOps.h"
#include "platform/threads/Threads.h"
#include "print/LavoroStampaInterno.h"

namespace q4::stampa {

namespace {

// The workers of a job, on threads of their own or, when there is one for half the cores or
// more, on threads of Qt's shared pool. Qt's own picture routines (format conversions, smooth
// scaling) split a large picture into parts for that pool and wait for them, unless they
// already run on one of its threads. With that many workers the split only queues each
// worker's parts behind the others' and leaves the worker waiting (and the pool's threads
// waking and sleeping cost kernel time); run on the pool, each worker converts its own
// pictures in place of waiting. Fewer workers keep Qt's help.
// `accanto` runs beside them the same way (a picture it reads waits on no worker's pool thread).
// A worker the system gives no thread for is not started: the job goes on those that began,
// and with none the caller does the work. On the pool they go only to threads the pool holds
// (it makes no new one once kept), and never beside workers of their own: a worker there would
// wait for its pictures' parts behind the pool's workers, which may be waiting for it.
class Lavoratori {
 public:
  // The workers are placed, and begin once Via() tells them how many they are.
  Lavoratori(int n, const std::function<void(int)>& lavoro, const std::function<void()>& accanto) {
    const auto compito = [this](std::function<void()> f) {
      return [this, f = std::move(f)] {
        {
          std::unique_lock<std::mutex> g(m_);
          cv_.wait(g, [&] { return via_; });
        }
        f();
        std::lock_guard<std::mutex> g(m_);
        if (++finiti_ == avviati_) cv_.notify_all();
      };
    };
    if (n > 1 && 2 * n >= QThread::idealThreadCount() && threads::SharedPoolKept() > 0) {
      std::lock_guard<std::mutex> g(m_);
      while (lavoratori_ < n &&
             threads::StartOnSharedPool(compito([lavoro, i = lavoratori_] { lavoro(i); })))
        ++lavoratori_;
      if (lavoratori_ > 0) {
        avviati_ = lavoratori_ + (threads::StartOnSharedPool(compito(accanto)) ? 1 : 0);
        return;
      }
    }
    thread_.reserve(size_t(n) + 1);
    std::lock_guard<std::mutex> g(m_);
    for (std::thread t; lavoratori_ < n; ++lavoratori_) {
      if (!threads::Start(t, compito([lavoro, i = lavoratori_] { lavoro(i); }))) break;
      thread_.push_back(std::move(t));
    }
    std::thread t;
    if (lavoratori_ > 0 && threads::Start(t, compito(accanto))) thread_.push_back(std::move(t));
    avviati_ = int(thread_.size());
  }
  // The workers that began.
  int Numero() const { return lavoratori_; }
  void Via() {
    {
      std::lock_guard<std::mutex> g(m_);
      via_ = true;
    }
    cv_.notify_all();
  }
  // Returns once every worker has ended.
  void Attendi() {
    Via();
    {
      std::unique_lock<std::mutex> g(m_);
      cv_.wait(g, [&] { return finiti_ == avviati_; });
    }
    for (std::thread& t : thread_) t.join();
    thread_.clear();
  }
  ~Lavoratori() { Attendi(); }

 private:
  int lavoratori_ = 0;
  int avviati_ = 0;  // the workers and `accanto`, when it began
  bool via_ = false;
  std::vector<std::thread> thread_;
  std::mutex m_;
  std::condition_variable cv_;
  int finiti_ = 0;
};

// Where a picture stands once a part of it ends (under the lock): still waiting for a part,
// ready to be put together, or failed with the reason its own worker would have met first (the
// background, then the layers file, then the first photo in slot order that cannot be made).
enum class Punto { kInAttesa, kPronto, kFallito };
Punto PuntoDel(const Disegno& k, const SfondoComune& s, QString& errore) {
  if (s.stato != StatoParte::kFatta) return Punto::kInAttesa;
  if (!s.riuscito) {
    errore = k.nome + QStringLiteral(": sfondo di stampa ") + s.file + QStringLiteral(" (") +
             s.errore + u')';
    return Punto::kFallito;
  }
  for (const FotoParte& f : k.foto) {
    if (f.stato != StatoParte::kFatta) return Punto::kInAttesa;
    if (f.riuscita) continue;
    errore = !k.erroreFile.isEmpty() ? k.erroreFile
             : !f.errore.isEmpty()   ? f.errore
                                     : k.nome + QStringLiteral(": foto non fatta");
    return Punto::kFallito;
  }
  return Punto::kPronto;
}

// A task's outcome: the file it wrote and what failed.
struct Risultato {
  QString errore;
  QString nome;
};

// Written files outside the album's PDF waiting to be read back, by a thread of their own
// beside the workers (it takes little memory and no page to draw) and by workers with nothing
// left to draw.
struct DaRileggere {
  QString percorso;
  QSize misura;
  imaging::WrittenBytes scritti;
  bool copertina = false;
  Risultato* risultato = nullptr;
  QString prefisso;  // of its error
};

// What a worker takes next: a part, a picture to put together, a sheet, a written file to read
// back, or the stripes of a file being coded to help with.
struct Unita {
  enum Tipo { kSfondo, kFoto, kComponi, kFoglio } tipo = kSfondo;
  int indice = -1, foto = -1;
  // A picture to put together: its background (the last picture to need it takes it as it
  // is; the others draw on a copy, but for a page of a sheet kept in parts, which only reads it)
  // and its photos, in slot order, taken with the picture itself, so no background is let go
  // between the two.
  QImage fondo{};
  bool comune = false;
  std::vector<FotoPronta> fotoPronte{};
  std::optional<DaRileggere> rilettura{};
  std::shared_ptr<imaging::SharedJobs> aiuto{};
};

// One job as it runs: what its steps share, and the steps.
struct Esecuzione {
  Esecuzione(const LavoroStampa& lavoro, ProgressoStampa& progresso)
      : L(lavoro),
        pr(progresso),
        c{L,  MisurePaginaStampa(L.formato, L.laser, L.invertito && L.formato != u"quad"),
          {}, {},
          {}, &pr,
          {}, {}} {}

  const LavoroStampa& L;
  ProgressoStampa& pr;
  EsitoStampa esito;
  Contesto c;
  QString id;  // of the job's hidden folders

  // ---- the tasks: pages (in record order), the cover; sheets once their pages exist ----------
  std::vector<int> pagine;
  std::vector<std::pair<int, int>> coppie;
  int nPagine = 0;
  int nCompiti = 0;
  std::vector<Risultato> risultatiPagine;
  std::vector<Risultato> risultatiFogli;
  Risultato risultatoCopertina;
  // The pictures by task (the pages, then the cover) and the backgrounds they take.
  std::vector<std::unique_ptr<Disegno>> disegni;
  std::vector<SfondoComune> sfondi;
  QStringList effetti;

  PdfInCorso pdf;
  size_t nPdf = 0;
  QString nomePdf;

  std::mutex mu;
  std::condition_variable cv;
  // The stripes of files being coded, for idle workers to help with.
  std::vector<std::shared_ptr<imaging::SharedJobs>> strisce;
  // Finished pages kept until their sheet is written (their pictures, or their parts); a sheet
  // index ready to join.
  std::map<int, PaginaPronta> pronte;  // by album page
  std::vector<int> fogliPronti;
  std::vector<int> paginaDelFoglio;
  bool fallito = false;
  int attivi = 0;  // parts, pictures and sheets being made
  MemoriaStampa memoria;
  int n = 1;
  // The pictures open for their parts, in the order they were opened: the cover, the largest
  // picture, first (opened last it would finish alone), then the pages in order, so a sheet's
  // pages finish close together.
  std::vector<int> aperti;
  int prossimo = 0;  // the next picture to open, in that order
  int composti = 0;  // pictures put together
  std::deque<DaRileggere> daRileggere;
  int inRilettura = 0;
  bool lavoratoriFiniti = false;
  // The parts (background and photos) of the pictures from the k-th to open to the last.
  std::vector<int> partiDa;

  void Pulisci() { QDir(c.cartellaLavoro).removeRecursively(); }

  // A file's error names it where the user finds it: in the output folder, not in the hidden
  // folder it was written into.
  QString Visibile(QString e) const { return e.replace(c.cartellaLavoro, L.cartellaStampe); }

  // ---- the steps -----------------------------------------------------------------------------

  bool ApriCartelle() {
    QString e;
    if (PreparaCartelle(L, id, c.cartellaLavoro, c.cartellaPrecedente, e)) return true;
    esito.errori << e;
    return false;
  }

  void PreparaCompiti() {
    pagine = RecordDaDisegnare(L);
    coppie = FogliDelLavoro(L);
    nPagine = int(pagine.size());
    nCompiti = nPagine + (L.copertina ? 1 : 0);
    risultatiPagine.resize(static_cast<size_t>(nPagine));
    risultatiFogli.resize(coppie.size());
    pr.totale = nCompiti + int(coppie.size());
    pr.fatti = 0;
    int foto = L.copertina ? FotoDelRecordDaDisegnare(L, 1) : 0;
    for (const int r : pagine) foto += FotoDelRecordDaDisegnare(L, r);
    pr.fotoTotale = foto;
    pr.fotoFatte = 0;
    PreparaDisegni(L, c.misure, pagine, disegni, sfondi);
    effetti = EffettiDelLavoro(L, disegni);
  }

  bool ApriPdf() {
    nPdf = PagineDelPdf(L);
    nomePdf = L.nomeAlbum + QStringLiteral(".pdf");
    if (nPdf == 0) return true;
    QString e;
    if (pdf.Apri(c.cartellaLavoro + u'/' + nomePdf,
                 L.accoppiate ? L.creatorePdf : CreatorePdfSenzaEdizione(L.creatorePdf), L, nPdf,
                 e))
      return true;
    esito.errori << nomePdf + QStringLiteral(": ") + e;
    Pulisci();
    return false;
  }

  // The workers' share of the job: the stripes of the files written, the sheets of the pages, the
  // memory and the order the pictures open in.
  void PreparaLavoratori() {
    c.strisce = [this](size_t n, const std::function<void(size_t)>& job) {
      auto s = std::make_shared<imaging::SharedJobs>(n, job);
      {
        std::lock_guard<std::mutex> g(mu);
        strisce.push_back(s);
      }
      cv.notify_all();
      s->Run();
      std::lock_guard<std::mutex> g(mu);
      std::erase(strisce, s);
    };
    const int P = NumeroPagineAlbum(L.numeroPagine);
    paginaDelFoglio.assign(size_t(P + 2), -1);
    for (size_t f = 0; f < coppie.size(); ++f) {
      paginaDelFoglio[size_t(coppie[f].first)] = int(f);
      if (coppie[f].second >= 0) paginaDelFoglio[size_t(coppie[f].second)] = int(f);
    }
    memoria = PianoMemoria(L, nCompiti + int(coppie.size()));
    n = memoria.lavoratori;
    partiDa.assign(size_t(nCompiti) + 1, 0);
    for (int k = nCompiti - 1; k >= 0; --k)
      partiDa[size_t(k)] =
          partiDa[size_t(k) + 1] + 1 + int(disegni[size_t(DisegnoNumero(k))]->foto.size());
  }

  // The pictures drawn and written on the workers, the files read back beside them; false when
  // the job was cancelled or failed (its hidden folder then gone).
  bool Disegna(const std::function<void()>& attesa) {
    // Pages are handed out in order, so a sheet's pages finish close together. A worker draws the
    // next page while the memory counted on holds it beside the pages drawn and waiting, and
    // joins a ready sheet otherwise: the last pages start as early as they can, and the sheets
    // fill the workers that have no page left.
    Lavoratori lavoratori(
        n, [this](int indice) { Lavoratore(indice); }, [this] { LeggiEffetti(); });
    // With no worker to be had the calling thread draws, between its turns with the window.
    const bool daSolo = lavoratori.Numero() == 0;
    {
      std::lock_guard<std::mutex> g(mu);
      n = daSolo ? 1 : lavoratori.Numero();
    }
    esito.threadUsati = n;
    // Without its thread the workers read the files back.
    std::thread rilettura;
    threads::Start(rilettura, [this] { Rilettore(n); });
    lavoratori.Via();
    const int lavoratorePrima = Cronologia::lavoratore;
    if (daSolo) Cronologia::lavoratore = 0;
    // The calling thread runs the window: its bars and Cancel.
    {
      std::unique_lock<std::mutex> g(mu);
      for (;;) {
        const bool finito = fallito || pr.annulla ||
                            (prossimo >= nCompiti && attivi == 0 && fogliPronti.empty() &&
                             daRileggere.empty() && inRilettura == 0);
        if (finito) break;
        g.unlock();
        const bool fatto = daSolo && UnPasso();
        const bool scritta = nPdf > 0 && pdf.ScriviLaProssima(c.cronologia);
        if (attesa) attesa();
        g.lock();
        if (!fatto && !scritta && !(nPdf > 0 && pdf.Pronta()))
          cv.wait_for(g, std::chrono::milliseconds(40));
      }
    }
    Cronologia::lavoratore = lavoratorePrima;
    lavoratori.Attendi();
    {
      std::lock_guard<std::mutex> g(mu);
      lavoratoriFiniti = true;
    }
    cv.notify_all();
    if (rilettura.joinable()) rilettura.join();

    for (const Risultato& r : risultatiPagine)
      if (!r.errore.isEmpty()) esito.errori << Visibile(r.errore);
    for (const Risultato& r : risultatiFogli)
      if (!r.errore.isEmpty()) esito.errori << Visibile(r.errore);
    if (!risultatoCopertina.errore.isEmpty()) esito.errori << Visibile(risultatoCopertina.errore);
    if (pr.annulla) {
      Pulisci();
      esito.annullato = true;
      return false;
    }
    if (!esito.errori.isEmpty()) {
      Pulisci();
      return false;
    }
    return true;
  }

  // ---- the PDF files ------------------------------------------------------------------------
  bool ChiudiPdf() {
    pr.fase = 2;
    if (nPdf > 0) {
      QString e;
      const qint64 inizio = c.cronologia.Ora();
      const bool chiuso = pdf.Chiudi(c.cronologia, e);
      c.cronologia.Segna(nomePdf, inizio);
      if (!chiuso)
        esito.errori << nomePdf + QStringLiteral(": ") + Visibile(e);
      else
        esito.pdf << L.cartellaStampe + u'/' + nomePdf;
    }
    if (L.pdf && L.copertina) esito.pdf << L.cartellaStampe + QStringLiteral("/copertina.pdf");
    if (pr.annulla || !esito.errori.isEmpty()) {
      esito.annullato = pr.annulla;
      esito.pdf.clear();
      Pulisci();
      return false;
    }
    return true;
  }

  // ---- the set in place -----------------------------------------------------------------------
  void MettiLaSerieAPosto() {
    pr.fase = 3;
    const qint64 inizio = c.cronologia.Ora();
    // The job's scratch files go, and the inside front cover's page after the cover.
    const QStringList tolti = FileToltiDalLavoro(L);
    for (const QString& f : QDir(c.cartellaLavoro).entryList(QDir::Files | QDir::Hidden)) {
      if (f.startsWith(u'.') || tolti.contains(f)) QFile::remove(c.cartellaLavoro + u'/' + f);
    }
    esito.file = QDir(c.cartellaLavoro).entryList(QDir::Files, QDir::Name);
    PassaDalPunto("serie scritta");
    QString e;
    const bool aPosto =
        MettiAPosto(c.cartellaLavoro, c.cartellaPrecedente, L.cartellaStampe, esito.file, tolti, e);
    c.cronologia.Segna(QStringLiteral("la serie al suo posto"), inizio);
    esito.tempi = c.cronologia.Prendi();
    if (!aPosto) {
      esito.errori << e;
      esito.pdf.clear();
      esito.file.clear();
      Pulisci();
      return;
    }
    esito.riuscito = true;
  }

  // ---- what the job holds and may open (under lock) -------------------------------------------

  // Both halves of sheet f there or never to come.
  bool Completo(int f) const {
    const auto [s, d] = coppie[size_t(f)];
    const auto presente = [&](int pg) {
      if (pg < 0) return true;
      if (pg + 2 < L.record.primo || pg + 2 > L.record.ultimo) return true;
      if (L.opzioneAccoppiamento == 2 && pg == 0) return true;
      return pronte.count(pg) > 0;
    };
    return presente(s) && presente(d);
  }
  int DisegnoNumero(int k) const { return !L.copertina ? k : k == 0 ? nPagine : k - 1; }
  static qint64 ByteSfondo(const SfondoComune& s) {
    return qint64(s.misura.width()) * s.misura.height() * 4;
  }
  // What the job holds: each open picture its background and its photos (about two pictures of
  // its size), each background made and still to be taken (beyond the room the budget leaves for
  // them), each page waiting for its sheet, and beside them what each worker makes a part in (a
  // page at the most).
  qint64 CostoDisegno(int t) const {
    return 2 * ByteSfondo(sfondi[size_t(disegni[size_t(t)]->sfondo)]);
  }
  qint64 Tenuti() const {
    qint64 b = qint64(n) * memoria.pagina + qint64(pronte.size()) * memoria.pagina;
    for (const int t : aperti) b += CostoDisegno(t);
    qint64 sfondiTenuti = 0;
    for (const SfondoComune& s : sfondi)
      if (!s.immagine.isNull()) sfondiTenuti += ByteSfondo(s);
    return b + std::max<qint64>(0, sfondiTenuti - memoria.PerGliSfondi());
  }
  // Whether the k-th picture to open fits in the memory counted on beside what is held.
  bool Entra(int k) const {
    return Tenuti() + CostoDisegno(DisegnoNumero(k)) <= memoria.PerLePagine();
  }
  // The backgrounds made and held for pictures none of which is open yet let go.
  void LasciaSfondi() {
    for (size_t g = 0; g < sfondi.size(); ++g) {
      SfondoComune& s = sfondi[g];
      if (s.immagine.isNull() || std::any_of(aperti.begin(), aperti.end(), [&](int t) {
            return disegni[size_t(t)]->sfondo == int(g);
          }))
        continue;
      s.immagine = QImage();
      s.stato = StatoParte::kLibera;
      s.riuscito = false;
    }
  }
  // The file of the set a picture goes into: its page, the sheet it is half of, the cover.
  QString FileDelDisegno(const Disegno& k) const {
    if (k.copertina) return QStringLiteral("copertina.jpg");
    const int pagina = k.record - 2;
    if (L.accoppiate && pagina >= 0 && pagina < int(paginaDelFoglio.size()) &&
        paginaDelFoglio[size_t(pagina)] >= 0) {
      const int sinistra = coppie[size_t(paginaDelFoglio[size_t(pagina)])].first;
      return NomeFileFoglio(sinistra, sinistra + 1);
    }
    return NomeFilePagina(pagina);
  }
  // Where a page's background cut is read back from, a file of the job's own.
  QString FileDelTaglio(int sfondo) const {
    return c.cartellaLavoro + QStringLiteral("/.sfondo_%1.jpg").arg(sfondo);
  }

  // The failure of a picture, as soon as its parts tell it. A work file of the job is named as
  // the file of the set the picture goes into, the one the user looks for.
  void Guarda(int t) {
    Disegno& k = *disegni[size_t(t)];
    QString e;
    if (k.preso || PuntoDel(k, sfondi[size_t(k.sfondo)], e) != Punto::kFallito) return;
    e.replace(FileDelTaglio(k.sfondo), c.cartellaLavoro + u'/' + FileDelDisegno(k));
    Risultato& r = t < nPagine ? risultatiPagine[size_t(t)] : risultatoCopertina;
    if (r.errore.isEmpty()) r.errore = e;
    fallito = true;
  }

  // ---- the files written and read back --------------------------------------------------------

  // A file of the album's PDF, at place `posto` of it: its bytes go into the PDF as soon as they
  // are coded, while its worker writes the file and reads it back at once (a read and a sum, no
  // decode), so the last sheet's way to the disk and into the PDF run side by side. A file that
  // fails its check fails the job, PDF and all. The size is read when the bytes come: a sheet's
  // is known only once its writing starts.
  Codificato AlPdf(int posto, const QSize& misura) {
    return [this, posto, &misura](const imaging::BytePieces& byte) {
      pdf.Lascia(size_t(posto), byte, misura);
      // Under the lock, so that the job's thread, which looks for it there before it waits,
      // either sees it or is waiting already.
      { std::lock_guard<std::mutex> g(mu); }
      cv.notify_all();
    };
  }
  // One written file read back (counted in inRilettura by whoever took it); the cover's PDF is
  // made of it; or the job fails with its error.
  void RileggiUno(DaRileggere v) {
    const qint64 inizio = c.cronologia.Ora();
    QString e;
    QByteArray byte;
    const bool pdfCopertina = v.copertina && L.pdf;
    bool riletto = Rileggi(c, v.percorso, v.misura, v.scritti, pdfCopertina ? &byte : nullptr, e);
    if (!riletto) {
      e = v.prefisso + e;
    } else if (pdfCopertina) {
      // The cover's own PDF, of its one picture.
      riletto = ScriviPdf(c.cartellaLavoro + QStringLiteral("/copertina.pdf"), {{byte, v.misura}},
                          L, CreatorePdfSenzaEdizione(L.creatorePdf), e);
      if (!riletto) e = QStringLiteral("copertina.pdf: ") + e;
    }
    c.cronologia.Segna(QStringLiteral("rilettura ") + QFileInfo(v.percorso).fileName(), inizio);
    {
      std::lock_guard<std::mutex> g(mu);
      if (!riletto) {
        v.risultato->errore = e;
        fallito = true;
      }
      --inRilettura;
    }
    cv.notify_all();
  }

  // ---- the workers ----------------------------------------------------------------------------

  // Picture t's first free photo (only a long one, with `lunga`; with `inAttesa` too one whose
  // effect file another thread is reading), taken into `u` (under lock).
  bool FotoLibera(int t, bool lunga, bool inAttesa, Unita& u) {
    std::vector<FotoParte>& f = disegni[size_t(t)]->foto;
    for (size_t i = 0; i < f.size(); ++i)
      if ((f[i].lunga || !lunga) && f[i].stato == StatoParte::kLibera &&
          (inAttesa || std::none_of(f[i].effetti.begin(), f[i].effetti.end(),
                                    [&](const QString& e) { return c.effetti.InLettura(e); }))) {
        f[i].stato = StatoParte::kPresa;
        u = {Unita::kFoto, t, int(i)};
        return true;
      }
    return false;
  }
  // The first free part of the open pictures, in the order they were opened: the background
  // (the largest part), then the photos in slot order (under lock).
  bool ParteLibera(Unita& u) {
    // A photo whose frame or mask another thread is reading would only wait for it: it
    // goes when no other part is free.
    for (const bool inAttesa : {false, true}) {
      // Once every picture is open, the long photos of any of them go first, so the job
      // does not end on one of them while the other workers stand idle.
      if (prossimo >= nCompiti)
        for (const int t : aperti) {
          if (sfondi[size_t(disegni[size_t(t)]->sfondo)].stato == StatoParte::kLibera) break;
          if (FotoLibera(t, true, inAttesa, u)) return true;
        }
      for (const int t : aperti) {
        Disegno& k = *disegni[size_t(t)];
        SfondoComune& s = sfondi[size_t(k.sfondo)];
        if (s.stato == StatoParte::kLibera) {
          s.stato = StatoParte::kPresa;
          u = {Unita::kSfondo, k.sfondo, -1};
          return true;
        }
        if (FotoLibera(t, false, inAttesa, u)) return true;
      }
    }
    return false;
  }
  // What a worker takes next, under `g`, waited on while there is nothing to take; false when the
  // worker ends: the job failed or was cancelled, or nothing is left to do.
  bool Prossima(std::unique_lock<std::mutex>& g, Unita& u) {
    // The stripes of a file being coded, to help with.
    const auto aiuto = [&] {
      const auto aperte = std::find_if(strisce.begin(), strisce.end(),
                                       [](const auto& s) { return !s->AllTaken(); });
      if (aperte == strisce.end()) return false;
      u.aiuto = *aperte;
      return true;
    };
    for (;;) {
      if (fallito || pr.annulla) return false;
      // The stripes of a file being coded go first: they are short, and its sheet waits for
      // them. Once every picture is open the parts still free go first: the job ends on the
      // last sheet, whose photos they are, while a sheet being coded goes on on its own worker.
      const bool tuttiAperti = prossimo >= nCompiti;
      if (!tuttiAperti && aiuto()) return true;
      // A picture whose parts are all there is put together first: it lets its photos go
      // and brings its sheet nearer.
      const auto pronto = std::find_if(aperti.begin(), aperti.end(), [&](int t) {
        QString e;
        return PuntoDel(*disegni[size_t(t)], sfondi[size_t(disegni[size_t(t)]->sfondo)], e) ==
               Punto::kPronto;
      });
      if (pronto != aperti.end()) {
        u = {Unita::kComponi, *pronto, -1};
        Disegno& k = *disegni[size_t(*pronto)];
        k.preso = true;
        aperti.erase(pronto);
        SfondoComune& s = sfondi[size_t(k.sfondo)];
        u.comune = --s.daPrendere > 0;
        u.fondo = u.comune ? s.immagine : std::exchange(s.immagine, QImage());
        for (FotoParte& f : k.foto) u.fotoPronte.push_back(std::exchange(f.pronta, FotoPronta()));
        return true;
      }
      // A ready sheet, the first in the PDF's order, so the PDF goes on filling; its pages
      // leave memory once it is written.
      if (!fogliPronti.empty()) {
        const auto primo = std::min_element(fogliPronti.begin(), fogliPronti.end());
        u = {Unita::kFoglio, *primo, -1};
        fogliPronti.erase(primo);
        return true;
      }
      // The last pictures open together once their parts are no more than the workers:
      // their long photos then start first, not each behind the short parts of the
      // picture before it, so the job does not end on one of them.
      if (prossimo < nCompiti && partiDa[size_t(prossimo)] <= n && Entra(prossimo)) {
        while (prossimo < nCompiti && Entra(prossimo)) aperti.push_back(DisegnoNumero(prossimo++));
        continue;  // one of them may be whole already
      }
      if (ParteLibera(u)) return true;
      if (tuttiAperti && aiuto()) return true;
      // No free part: the next picture opens, while the memory counted on holds it beside
      // what is made and waiting (or when nothing else is under way). Backgrounds held for
      // pictures not yet open go first when it would not: those pictures make them anew.
      if (prossimo < nCompiti) {
        if (!Entra(prossimo)) LasciaSfondi();
        if (Entra(prossimo) || attivi == 0) {
          aperti.push_back(DisegnoNumero(prossimo++));
          continue;
        }
      }
      if (!daRileggere.empty()) {
        u.rilettura = std::move(daRileggere.front());
        daRileggere.pop_front();
        ++inRilettura;
        return true;
      }
      if (attivi == 0) return false;
      cv.wait(g);
    }
  }

  QString FaiLoSfondo(const Unita& u) {
    const SfondoComune& s = sfondi[size_t(u.indice)];
    QString nomeCompito = QStringLiteral("sfondo ") + QFileInfo(s.file).fileName();
    QString e;
    QImage im = FaiSfondo(c, s, FileDelTaglio(u.indice), e);
    std::lock_guard<std::mutex> g(mu);
    SfondoComune& f = sfondi[size_t(u.indice)];
    f.stato = StatoParte::kFatta;
    f.riuscito = !im.isNull();
    f.immagine = std::move(im);
    f.errore = e;
    for (const int t : aperti)
      if (disegni[size_t(t)]->sfondo == u.indice) Guarda(t);
    return nomeCompito;
  }
  QString FaiLaFoto(const Unita& u) {
    Disegno& k = *disegni[size_t(u.indice)];
    FotoPronta pronta;
    QString e;
    const bool riuscita = FaiFoto(c, k, u.foto, pronta, e);
    QString nomeCompito = QStringLiteral("foto ") + k.nome + u' ' + QString::number(u.foto + 1);
    std::lock_guard<std::mutex> g(mu);
    FotoParte& f = k.foto[size_t(u.foto)];
    f.stato = StatoParte::kFatta;
    f.riuscita = riuscita;
    f.pronta = std::move(pronta);
    f.errore = e;
    Guarda(u.indice);
    return nomeCompito;
  }
  QString FaiIlFoglio(const Unita& u) {
    const int foglio = u.indice;
    const auto [s, d] = coppie[size_t(foglio)];
    PaginaPronta sx, dx;
    {
      std::lock_guard<std::mutex> g(mu);
      if (pronte.count(s)) sx = pronte[s];
      if (d >= 0 && pronte.count(d)) dx = pronte[d];
    }
    Risultato& r = risultatiFogli[size_t(foglio)];
    r.nome = NomeFileFoglio(s, s + 1);
    QString nomeCompito = QStringLiteral("foglio ") + r.nome;
    QString e;
    QSize misura;
    imaging::WrittenBytes scritti;
    const QString percorso = c.cartellaLavoro + u'/' + r.nome;
    const bool scritto =
        ScriviFoglio(c, sx.Fatta() ? &sx : nullptr, dx.Fatta() ? &dx : nullptr, percorso, misura,
                     scritti, e, nPdf == 0 ? Codificato() : AlPdf(foglio, misura)) &&
        (nPdf == 0 || Rileggi(c, percorso, misura, scritti, nullptr, e));
    const QString prefisso = QStringLiteral("foglio ") + r.nome + QStringLiteral(": ");
    if (!scritto) r.errore = prefisso + e;
    std::lock_guard<std::mutex> g(mu);
    // The sheet is written: its pages may go.
    pronte.erase(s);
    if (d >= 0) pronte.erase(d);
    if (!r.errore.isEmpty())
      fallito = true;
    else if (nPdf == 0)
      daRileggere.push_back({percorso, misura, scritti, false, &r, prefisso});
    ++pr.fatti;
    return nomeCompito;
  }
  QString Componi(Unita& u) {
    const int compito = u.indice;
    Disegno& k = *disegni[size_t(compito)];
    Risultato& r = compito < nPagine ? risultatiPagine[size_t(compito)] : risultatoCopertina;
    const int paginaAlbum = k.copertina ? -1 : k.record - 2;
    const bool delFoglio = L.accoppiate && paginaAlbum >= 0;
    // A page of a sheet copies a background other pictures take only if its photos are
    // painted onto it; the others do here.
    if (u.comune && !delFoglio) {
      const qint64 copia = c.cronologia.Ora();
      u.fondo = CopiaGrande(u.fondo);
      c.cronologia.Segna(k.nome + QStringLiteral(": sfondo copiato"), copia);
    }
    QString nomeCompito;
    QString e;
    PaginaPronta pronta;
    if (!k.copertina) {
      r.nome = NomeFilePagina(paginaAlbum);
      nomeCompito = QStringLiteral("pagina ") + r.nome;
      if (delFoglio)
        pronta = ComponiPaginaDelFoglio(c, k.record, std::move(u.fondo), u.comune,
                                        std::move(u.fotoPronte), e);
      else
        pronta.immagine =
            ComponiPagina(c, k.record, std::move(u.fondo), std::move(u.fotoPronte), e);
    } else {
      r.nome = QStringLiteral("copertina.jpg");
      nomeCompito = QStringLiteral("copertina");
      pronta.immagine = ComponiCopertina(c, std::move(u.fondo), std::move(u.fotoPronte), e);
    }
    if (!pronta.Fatta()) {
      r.errore = e;
    } else if (!delFoglio) {
      // Single pages and the cover are files of the set; paired pages live on in their sheet.
      const QImage& im = pronta.immagine;
      const QString percorso = c.cartellaLavoro + u'/' + r.nome;
      imaging::WrittenBytes scritti;
      const bool inPdf = paginaAlbum >= 0 && nPdf > 0;
      const QSize misura = im.size();
      if (Scrivi(c, im, percorso, scritti, e, inPdf ? AlPdf(compito, misura) : Codificato()) &&
          (!inPdf || Rileggi(c, percorso, misura, scritti, nullptr, e))) {
        PassaDalPunto("file scritto");
        if (!inPdf) {
          std::lock_guard<std::mutex> g(mu);
          daRileggere.push_back(
              {percorso, im.size(), scritti, paginaAlbum < 0, &r, r.nome + QStringLiteral(": ")});
        }
      } else {
        r.errore = r.nome + QStringLiteral(": ") + e;
      }
    }
    std::lock_guard<std::mutex> g(mu);
    ++composti;
    ++pr.fatti;
    if (!r.errore.isEmpty()) {
      fallito = true;
    } else if (delFoglio) {
      pronte[paginaAlbum] = std::move(pronta);
      const int f =
          paginaAlbum < int(paginaDelFoglio.size()) ? paginaDelFoglio[size_t(paginaAlbum)] : -1;
      if (f >= 0 && Completo(f)) fogliPronti.push_back(f);
    }
    return nomeCompito;
  }

  // One thing taken and done; false when the worker ends: the job failed or was cancelled, or
  // nothing is left to do.
  bool UnPasso() {
    Unita u;
    {
      std::unique_lock<std::mutex> g(mu);
      if (!Prossima(g, u)) return false;
      if (u.rilettura) {
        g.unlock();
        RileggiUno(std::move(*u.rilettura));
        return true;
      }
      if (u.aiuto) {
        g.unlock();
        // Logged as a task of its own: the timeline would show the worker idle otherwise.
        const qint64 inizio = c.cronologia.Ora();
        while (u.aiuto->TakeOne()) {
        }
        c.cronologia.Segna(QStringLiteral("strisce di un file"), inizio);
        return true;
      }
      ++attivi;
    }
    // A part taken may leave others for the workers waiting.
    cv.notify_all();
    const qint64 inizio = c.cronologia.Ora();
    QString nomeCompito;
    if (u.tipo == Unita::kSfondo)
      nomeCompito = FaiLoSfondo(u);
    else if (u.tipo == Unita::kFoto)
      nomeCompito = FaiLaFoto(u);
    else if (u.tipo == Unita::kFoglio)
      nomeCompito = FaiIlFoglio(u);
    else
      nomeCompito = Componi(u);
    c.cronologia.Segna(nomeCompito, inizio);
    {
      std::lock_guard<std::mutex> g(mu);
      --attivi;
    }
    cv.notify_all();
    return true;
  }

  void Lavoratore(int indice) {
    Cronologia::lavoratore = indice;
    while (UnPasso()) {
    }
  }

  // Nothing is written yet while the first pages are drawn: the effects they will take are read
  // beside them meanwhile, so that no worker waits on another's first read of a frame or mask
  // (the same pictures, read once a job as before).
  void LeggiEffetti() {
    Cronologia::lavoratore = n + 1;
    for (const QString& f : effetti) {
      {
        std::lock_guard<std::mutex> g(mu);
        if (fallito || pr.annulla || !daRileggere.empty()) break;
      }
      const qint64 inizio = c.cronologia.Ora();
      QString e;
      c.effetti.Prendi(f, e);
      c.cronologia.Segna(QFileInfo(f).fileName() + QStringLiteral(": effetto letto"), inizio);
    }
  }

  void Rilettore(int indice) {
    Cronologia::lavoratore = indice;
    for (;;) {
      DaRileggere v;
      {
        std::unique_lock<std::mutex> g(mu);
        cv.wait(g,
                [&] { return !daRileggere.empty() || lavoratoriFiniti || fallito || pr.annulla; });
        if (fallito || pr.annulla || daRileggere.empty()) return;
        v = std::move(daRileggere.front());
        daRileggere.pop_front();
        ++inRilettura;
      }
      RileggiUno(std::move(v));
    }
  }
};

}  // namespace

}  // namespace q4::stampa

namespace q4 {

EsitoStampa EseguiLavoroStampa(const LavoroStampa& L, ProgressoStampa* progresso,
                               const std::function<void()>& attesa) {
  const imaging::JobMemory memoria;
  ProgressoStampa locale;
  stampa::Esecuzione x(L, progresso ? *progresso : locale);
  if (!x.ApriCartelle()) return std::move(x.esito);
  x.PreparaCompiti();
  if (!x.ApriPdf()) return std::move(x.esito);
  x.PreparaLavoratori();
  if (x.Disegna(attesa) && x.ChiudiPdf()) x.MettiLaSerieAPosto();
  return std::move(x.esito);
}

}  // namespace q4
