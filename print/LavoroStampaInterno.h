#pragma once
// What the sources of the print job share, for them alone (the rest of the program takes
// print/RenderStampa.h): the job's context (its effect pictures, its timeline, its hidden
// folder), the pictures it draws and their parts, and the steps each source makes of them:
//   LavoroStampaPreparazione.cpp  what the job draws, its memory and its folders;
//   LavoroStampaParti.cpp         the parts of a picture: its background, one photo at print size;
//   LavoroStampaComponi.cpp       a page or the cover put together from its parts;
//   LavoroStampaFogli.cpp         the files written and read back, the sheets and the PDF;
//   LavoroStampaAPosto.cpp        the files of the set and their way into the output folder;
//   RenderStampa.cpp              the job's run: its workers and the order of its steps.
#include <QElapsedTimer>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "album/DatiAlbum.h"
#include "platform/imaging/FreeThreads.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ImagePdf.h"
#include "print/LogicaStampa.h"
#include "print/RenderStampa.h"

namespace q4::stampa {

inline int Pixel(double v) { return int(std::nearbyint(v)); }

// ---- the job's context ---------------------------------------------------------------------

// The effect pictures of the installation (print frames, masks, crop marks), each decoded once a
// job and shared by the workers. Different pictures decode at the same time (a worker after a
// crop mark does not wait for another's print frame); a PSD is read by one worker at a time.
// A frame or mask brought to a photo's size is kept too: the photos of a job mostly come in a
// few sizes, and the same effect resampled to the same size is the same picture.
class PictureEffetti {
 public:
  // The picture, or a null one when the file is missing or unreadable (`errore` then says why).
  QImage Prendi(const QString& percorso, QString& errore);
  // Whether the picture of the file is being read by some thread: Prendi would wait for it.
  bool InLettura(const QString& percorso);
  // The picture resampled to `misura` by `filtro`, as imaging::Resampled makes it.
  QImage AllaMisura(const QString& percorso, QSize misura, int filtro, QString& errore);
  // The grey of the picture stretched bilinearly to `misura`: the alpha it gives, as a mask, to a
  // photo of that size (imaging::MaskGrey).
  QImage AlfaAllaMisura(const QString& percorso, QSize misura, QString& errore);

 private:
  static constexpr int kAlfa = -2;
  // Resampled pictures kept at most, in bytes; the oldest go first.
  static constexpr qint64 kTenuteAlPiu = qint64(64) << 20;
  struct Voce {
    std::once_flag fatta;
    QImage immagine;
    QString errore;
    std::atomic<bool> letta{false};
  };
  using Chiave = std::tuple<QString, int, int, int>;  // file, size, filter (-1: as stored)
  static Chiave ChiaveDi(const QString& percorso, QSize misura, int filtro) {
    return {percorso, misura.width(), misura.height(), filtro};
  }

  std::shared_ptr<Voce> VoceDi(const QString& percorso, QSize misura, int filtro);

  std::mutex m_, psd_;
  std::map<Chiave, std::shared_ptr<Voce>> cache_;
  std::deque<std::pair<Chiave, qint64>> ordine_;
  qint64 tenute_ = 0;
};

// The timeline of a job: each task and step as it ran, on which worker.
class Cronologia {
 public:
  Cronologia() { orologio_.start(); }
  qint64 Ora() const { return orologio_.nsecsElapsed() / 1000; }
  void Segna(QString compito, qint64 inizio) {
    const qint64 fine = Ora();
    std::lock_guard<std::mutex> g(m_);
    tempi_.push_back({std::move(compito), lavoratore, inizio, fine});
  }
  std::vector<TempoCompito> Prendi() {
    std::lock_guard<std::mutex> g(m_);
    return std::move(tempi_);
  }
  // The worker of the calling thread; -1 the job's own.
  static inline thread_local int lavoratore = -1;

 private:
  QElapsedTimer orologio_;
  std::mutex m_;
  std::vector<TempoCompito> tempi_;
};

struct Contesto {
  const LavoroStampa& L;
  MisurePagina misure;
  QString cartellaLavoro;      // the hidden folder the set is written into
  QString cartellaPrecedente;  // the one the files it replaces are set aside in
  PictureEffetti effetti;
  ProgressoStampa* progresso = nullptr;
  Cronologia cronologia;
  imaging::JobRunner strisce;  // codes the stripes of a file written (the job's idle workers help)
};

// ---- the parts of the job's pictures -------------------------------------------------------
//
// A picture of the job (an album page or the cover) is made of parts that need nothing of each
// other: its background and each of its photos. Any worker makes any part of a picture once the
// picture is open, and the picture is put together once its parts are there, so the parts of a
// few pictures spread over every worker (not one picture a worker) and the last picture of the
// job waits for one part, not for a whole page. Who made which part changes no pixel: the
// picture takes them in slot order.

// Where the layers file puts a filled slot's photo on the page canvas; `trovata` false when the
// file has no layer of that photo.
struct PostoFoto {
  int slot = 0;
  bool trovata = false;
  double x = 0, y = 0, w = 0, h = 0;
};

// A photo made at print size on a canvas of its own, as its page's layer takes it: the picture
// with its size, turn, frame and shadow baked in, and the layer's place, box, opacity and filter.
struct FotoPronta {
  QImage immagine;
  int x = 0, y = 0, w = 0, h = 0, opacita = 255, filtro = 0;
  double rotazione = 0;
};

enum class StatoParte { kLibera, kPresa, kFatta };

// A print background as a picture's first layer takes it: the file brought to the picture's size
// and toned. The pictures that draw the very same file with the same tone at the same size take
// the very same pixels, so it is made once for them all and held only while one of them has yet
// to take it.
struct SfondoComune {
  QString file;
  bool grigio = false, seppia = false;
  bool copertina = false;  // stretched over the cover inside the trim of its canvas of `misura`
  bool personale = false;  // a personal background, its part cut as TaglioSfondoStampa says
  QSize misura;
  int daPrendere = 0;  // pictures that have yet to take it
  StatoParte stato = StatoParte::kLibera;
  bool riuscito = false;
  QImage immagine;
  QString errore;
};

struct FotoParte {
  StatoParte stato = StatoParte::kLibera;
  bool lunga = false;   // with a shadow or a turn: some twice the work of a plain one
  QStringList effetti;  // the effect files it takes
  bool riuscita = false;
  FotoPronta pronta;
  QString errore;
};

// A picture of the job and where its parts stand (under the job's lock, but for what
// LeggiPosti fills once).
struct Disegno {
  int record = 0;
  bool copertina = false;
  const DatiPagina* pagina = nullptr;  // null: no photos of its own
  double S = 1;
  QString fileLivelli, nome;
  int sfondo = -1;  // in the job's backgrounds
  std::once_flag letto;
  QString erroreFile;
  std::vector<PostoFoto> posti;
  std::vector<FotoParte> foto;
  bool preso = false;  // taken to be put together
};

// ---- what the job draws, its memory and its folders (LavoroStampaPreparazione.cpp) ---------

// The last album page drawn on the plain model, without its photos.
bool PaginaFinaleSemplice(const LavoroStampa& L, int record);
// The photos the record puts on its print picture.
int FotoDelRecordDaDisegnare(const LavoroStampa& L, int record);
// The records a job draws, the sheets of a paired job that hold a page of its range, and the
// pictures of the album's PDF.
std::vector<int> RecordDaDisegnare(const LavoroStampa& L);
std::vector<std::pair<int, int>> FogliDelLavoro(const LavoroStampa& L);
size_t PagineDelPdf(const LavoroStampa& L);
QString FileLivelli(const LavoroStampa& L, int record);
// The scale of the cover's background, photos and texts, and the cover's canvas.
double ScalaCopertina(const LavoroStampa& L);
QSize AreaCopertina(const LavoroStampa& L);

// What a job's memory holds. A worker drawing a page holds its background, its photos at print
// size and the flattened page: about 3.1 pictures of the page's size at the most (measured on
// the reference job: the peak grows by that much with each worker). A drawn page waiting for
// its sheet holds about one: its picture, or its photos over a background it may share. Beside
// them stand the buffers kept in any case and a sheet's two pages. The render of a lab machine
// keeps under 2 GB, whatever memory it has.
struct MemoriaStampa {
  qint64 pagina = 0;         // one page picture, page plus bleed
  qint64 perLavoratore = 0;  // a worker drawing a page
  qint64 budget = 0;
  qint64 fisso = 0;  // the buffers kept in any case and a sheet's two pages
  int lavoratori = 1;
  // What the job counts on for pages drawn and pages waiting: the workers' share and the two
  // pages of a sheet.
  qint64 PerLePagine() const { return lavoratori * perLavoratore + 2 * pagina; }
  // What the budget leaves beyond that: backgrounds made and kept for later pictures may fill
  // it, so that a job on fewer workers than the budget has room for does not make the same
  // background again for each page that takes it.
  qint64 PerGliSfondi() const { return std::max<qint64>(0, budget - fisso - PerLePagine()); }
};
MemoriaStampa PianoMemoria(const LavoroStampa& L, int compiti);

// The output folder's parent, then the hidden folder `cartellaLavoro` the set is written into
// (named by the job's new `id`), once what a job killed before this one left for the output
// folder is gone; the name of the one the files it replaces go to in `cartellaPrecedente`.
// False with the reason when either cannot be made.
bool PreparaCartelle(const LavoroStampa& L, QString& id, QString& cartellaLavoro,
                     QString& cartellaPrecedente, QString& errore);
// The pictures by task (the pages `pagine`, then the cover) and the backgrounds they take, one
// for every picture drawing the same file with the same tone at the same size.
void PreparaDisegni(const LavoroStampa& L, const MisurePagina& misure,
                    const std::vector<int>& pagine, std::vector<std::unique_ptr<Disegno>>& disegni,
                    std::vector<SfondoComune>& sfondi);
// The effect files the photos of these pictures and the crop marks will take, each once, the
// PSDs first: they are the slowest to read, by one worker at a time.
QStringList EffettiDelLavoro(const LavoroStampa& L,
                             const std::vector<std::unique_ptr<Disegno>>& disegni);

// ---- the parts of a picture (LavoroStampaParti.cpp) ----------------------------------------

// The crop-mark strips, one per side.
inline constexpr const char* kSegniDiTaglio[] = {"Rif alto.jpg", "Rif SX.jpg", "Rif DX.jpg",
                                                 "Rif basso.jpg"};
QString FileSegnoDiTaglio(const char* nome);
// The effect files a photo takes: its mask, its frame's shape and its frame.
QStringList EffettiDellaFoto(const DatiFoto& slot);

// Photo i of the picture, made (any worker, the part taken): false with the reason.
bool FaiFoto(Contesto& c, Disegno& k, int i, FotoPronta& pronta, QString& errore);
// The background itself, made (any worker, the part taken).
QImage FaiSfondo(Contesto& c, const SfondoComune& s, const QString& scratch, QString& errore);

// ---- a picture put together (LavoroStampaComponi.cpp) --------------------------------------

// A picture of its own with the pixels of `im`, in a kept buffer where one can be had.
QImage CopiaGrande(const QImage& im);
// Record P at print size, W + 2b by H + 2b, put together from its background and its photos; a
// null picture and the reason when it cannot be made.
QImage ComponiPagina(Contesto& c, int P, QImage fondo, std::vector<FotoPronta> foto,
                     QString& errore);
// The cover at print size, the same.
QImage ComponiCopertina(Contesto& c, QImage fondo, std::vector<FotoPronta> foto, QString& errore);

// A crop mark of a picture: its strip and where the strip goes.
struct SegnoDiTaglio {
  QImage immagine;
  int x = 0, y = 0;
};

// An album page of a sheet kept as its parts until the sheet is coded: its background (shared
// with the other pages that draw the same one, never copied) under its photos, as the layers of
// a canvas that is never merged; its crop marks; and the page's finished pixels over the area its
// texts may touch, drawn once. The sheet's rows are put together from them band by band while it
// is coded, with the very pixels the page's picture would have, so that no picture of the page
// is ever made. Read by any number of threads at once once made.
struct PaginaInParti {
  imaging::ImageCanvas livelli;
  QSize area;  // W + 2b by H + 2b
  int abbondanza = 0;
  std::vector<SegnoDiTaglio> segni;  // none without crop marks
  QRect zonaTesti;                   // inside the area; empty without texts
  QImage testi;                      // the finished pixels there
};

// Rows [y0, y0 + righe.height()) of the page's columns [x0, x0 + w) into `righe`, from its
// column dx (the rest of `righe` untouched); white past the page. Without `conTesti` the rows
// are those before the texts.
void RighePagina(const PaginaInParti& pagina, QImage& righe, int dx, int x0, int w, int y0,
                 bool conTesti = true);

// A page of a sheet once put together: its picture, or its parts.
struct PaginaPronta {
  QImage immagine;
  std::shared_ptr<const PaginaInParti> parti;
  bool Fatta() const { return !immagine.isNull() || parti; }
};

// Record P, a page of a sheet, put together: as its parts where its layers merge by drawing its
// upright photos, each at its own size and inside the picture's left and top, onto an opaque
// background of the picture's size; else as ComponiPagina makes its picture, on a copy of
// `fondo` when `comune` (a background other pictures still take). Neither, and the reason, when
// it cannot be made.
PaginaPronta ComponiPaginaDelFoglio(Contesto& c, int P, QImage fondo, bool comune,
                                    std::vector<FotoPronta> foto, QString& errore);

// ---- the files written, the sheets and the PDF (LavoroStampaFogli.cpp) ---------------------

// What has a written file's bytes once they are coded, before they go to the file.
using Codificato = std::function<void(const imaging::BytePieces&)>;

// Reads back a written file, read once: its size, and the very bytes the encoder wrote, so a cut
// or damaged file fails; the same bytes for the cover's PDF in `byte`.
bool Rileggi(Contesto& c, const QString& percorso, QSize misura,
             const imaging::WrittenBytes& scritti, QByteArray* byte, QString& errore);
// Writes the picture as JPEG (300 dpi, quality 100), its bytes counted into `scritti`.
bool Scrivi(Contesto& c, const QImage& im, const QString& percorso, imaging::WrittenBytes& scritti,
            QString& errore, const Codificato& codificato = {});
// The sheet of two pages, written straight from their rows (no picture of the whole sheet is
// made), a page in parts put together band by band as it is coded: each page loses its inner
// bleed; a missing half stays white.
bool ScriviFoglio(Contesto& c, const PaginaPronta* sinistra, const PaginaPronta* destra,
                  const QString& percorso, QSize& misura, imaging::WrittenBytes& scritti,
                  QString& errore, const Codificato& codificato = {});
bool ScriviPdf(const QString& percorso, const std::vector<std::pair<QByteArray, QSize>>& pagine,
               const LavoroStampa& L, const QString& creatore, QString& errore);

// The album's PDF, written while the job runs: the workers leave each picture here once it is
// written, and the job's own thread puts them into the file in their order,
// between its looks at the window, so no worker waits on the PDF and it is not left for the end.
class PdfInCorso {
 public:
  bool Apri(const QString& percorso, const QString& creatore, const LavoroStampa& L, size_t pagine,
            QString& errore);
  // The picture at place i of the document (any worker).
  void Lascia(size_t i, imaging::BytePieces byte, QSize misura);
  // Whether the next picture is there to be put in.
  bool Pronta();
  // Puts the next picture into the file when it is there (the job's thread only); false when it
  // is not there yet or all are in.
  bool ScriviLaProssima(Cronologia& cronologia);
  // Every picture left: the rest go in and the file ends (the job's thread only).
  bool Chiudi(Cronologia& cronologia, QString& errore);

 private:
  std::mutex m_;
  imaging::ImagePdf pdf_;
  std::vector<std::optional<std::pair<imaging::BytePieces, QSize>>> attese_;
  size_t prossima_ = 0;
  QString errore_;
};

// ---- the set in place (LavoroStampaAPosto.cpp) ---------------------------------------------

// Where the hidden folders of an output folder's jobs may go, in the order a new job tries to
// make them, so that each file of a set goes in place by a rename on the output folder's own
// disk: beside the folder (beside a link to it when the link's folder is on the disk it leads
// to, else beside the folder it leads to), then inside it; inside alone when it is a disk of its
// own, mounted there; beside a missing one, whose place the whole set takes.
struct PostoSerie {
  QString dove;         // the folder that holds them
  QString nome;         // the output folder's own name, which they take
  bool dentro = false;  // `dove` is the output folder itself
};
std::vector<PostoSerie> PostiDelleSerie(const QString& cartellaStampe);
// The hidden folder of `tipo` ("in_corso", "precedente") of the job `id` there, and a new job's
// id.
QString CartellaNascosta(const PostoSerie& posto, const char* tipo, const QString& id);
QString NuovoIdLavoro();
// The job passes the named moment, where a test may stop the process.
void PassaDalPunto(const char* nome);
// Puts the job's files `scritti` from `lavoro` into the output folder over their namesakes and
// takes `tolti` out of it; everything else there stays. All or nothing: on a failure the earlier
// files are back and the output folder is as it was.
bool MettiAPosto(const QString& lavoro, const QString& precedente, const QString& cartella,
                 const QStringList& scritti, const QStringList& tolti, QString& errore);

}  // namespace q4::stampa
