#pragma once
// The lab render as a batch job: the pages, the sheets of facing pages, the cover and the PDF
// files of a saved album at 300 dpi, drawn on canvases of its own (never a window's), on every
// core. A page's (and the cover's) background and each of its photos are parts any worker
// makes, the page put together once its parts are there; pages that draw the same background
// file with the same tone take one background made once. A sheet is written once its two pages
// exist. A thread of its own reads each written file back (the workers help once nothing is
// left to draw), and the calling thread puts the written pictures into the album's PDF in their
// order meanwhile; the PDF is put in place only once every file is read back whole. The files
// are the same, byte for byte, whatever the number of workers.
//
// The job writes into a hidden folder beside the output folder and puts its files in place only
// when every one was made and read back, each over its namesake; whatever else the output folder
// holds stays. A failure or Cancel removes that folder and leaves the output folder as it was.
// Its scratch pictures stay in memory or in that folder.
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

#include "album/DatiAlbum.h"
#include "album/RoutineFoto.h"
#include "print/LogicaStampa.h"

namespace q4 {

// Everything a job reads, taken from the album and the options before it starts.
struct LavoroStampa {
  // ---- the album ----
  std::vector<DatiPagina> pagine;  // records 0..numeroPagine
  int numeroPagine = 0;
  QString formato;  // "orizz", "vert", "quad"
  bool laser = true;
  bool albumPrima421 = false;
  bool paginaFinale = false;  // the last album page is the plain logo page
  bool albumProvini = false;  // contact sheets: the page number on every page
  int numeroModelloStampa = 0;
  TabellaSfondiPersonali sfondiPersonali;
  double scalaStampa = 0;  // print pixels per pixel of the page canvas
  double fattoreTestoStampa = 1, fattoreStampaFormato = 1;
  double spessoreCarta = 0.2;
  int paginePerFoglio = 2;
  QString nomeAlbum;
  // ---- folders (native) ----
  QString percorsoLavoro;      // the layers files of the pages and of the cover
  QString percorsoAlbum;       // the cover's objects file
  QString percorsoFotoStampa;  // the print copies
  QString cartellaStampe;      // the output folder; its parent is made when missing
  // ---- the job's options ----
  bool conPagine = true;  // false: the cover alone
  RecordLavoro record;
  bool accoppiate = false;
  int opzioneAccoppiamento = 0;
  bool copertina = false;
  bool pdf = false;
  bool invertito = false;
  int abbondanza = 0;  // b, print pixels
  bool crocini = false;
  int filtro = 0;  // resample filter of every layer resample
  int thread = 0;  // workers; 0: one per core (ThreadCopiaPredefiniti)
  qint64 memoria = 0;
  QString creatorePdf = QStringLiteral("quarnelo4");  // the sheets'; the others' lose the digit
  QString produttorePdf;  // the maker's site in capitals; empty writes none
};

// Where the job stands, read by the window thread for its bars; Cancel sets `annulla`.
struct ProgressoStampa {
  std::atomic<int> fatti{0};
  std::atomic<int> totale{0};
  std::atomic<bool> annulla{false};
  std::atomic<int> fase{0};  // 0 pages and cover, 1 sheets, 2 PDF, 3 putting the set in place
  // The photos drawn at print size so far, by every worker, and all those the job draws.
  std::atomic<int> fotoFatte{0};
  std::atomic<int> fotoTotale{0};
};

// One task of a job as it ran, for whoever measures the job: its worker (-1 the calling thread)
// and its start and end, in microseconds from the job's start.
struct TempoCompito {
  QString compito;
  int lavoratore = -1;
  qint64 inizio = 0, fine = 0;
};

struct EsitoStampa {
  bool riuscito = false;
  bool annullato = false;
  QStringList errori;  // what failed, one line each, in page order
  QStringList file;    // the names of the set put in place
  QStringList pdf;     // the PDF files written, the album's first, then the cover's
  int threadUsati = 0;
  std::vector<TempoCompito> tempi;  // in the order the tasks ended
};

// The job. `attesa` runs on the calling thread while the workers draw (the window moves its
// bars and lets events run there); empty, the calling thread only waits.
EsitoStampa EseguiLavoroStampa(const LavoroStampa& lavoro, ProgressoStampa* progresso = nullptr,
                               const std::function<void()>& attesa = {});

// The names the job writes, without folder.
QString NomeFilePagina(int paginaAlbum);
QString NomeFileFoglio(int sinistra, int destra);

// The names a job puts into its output folder (pages, sheets, cover, PDF files), and those it
// takes out of it (the inside front cover's page after the cover).
QStringList FileScrittiDalLavoro(const LavoroStampa& lavoro);
QStringList FileToltiDalLavoro(const LavoroStampa& lavoro);
// The files of the output folder the job replaces or takes out, by name.
QStringList FileSostituitiDalLavoro(const LavoroStampa& lavoro);

// What jobs killed on the way left for the output folders in `cartellaJpg` (of one album, or of
// all when `nomeAlbum` is empty), beside them or, for one that is a link or a disk of its own,
// where the job made its sets: a set being written goes; the files an unfinished job set aside go
// back in place of what it put there.
void RipulisciLavoriInterrotti(const QString& cartellaJpg, const QString& nomeAlbum = {});

// Tests: called at the named moments of a job ("file scritto" for each file written into the
// hidden folder, "serie scritta", "elenco scritto", "file messo" for each file put in place,
// "serie a posto"), where a test may stop the process; empty: none.
void ImpostaPuntoStampaPerProva(std::function<void(const QString& punto)> punto);

// The workers and the memory of the photo intake's copies, which the render shares.
int ThreadStampaPredefiniti();

// The workers a job of `compiti` tasks runs on: one a core (or `thread`), as many as its
// memory (`memoria`, or the intake's share up to 2 GB) holds, never more than its tasks.
int LavoratoriStampa(const LavoroStampa& lavoro, int compiti);

}  // namespace q4

namespace q4 {
namespace imaging {
class ImageCanvas;
}
// A shadow from the print shadow picture of the photo's orientation ("ombra.psd") merged under
// the photo layer `foto` of the canvas (Mette_Ombra); the renderer draws its shadows with the
// canvas's own shadow instead. False when the picture is missing.
bool Mette_Ombra(imaging::ImageCanvas& canvas, int foto, const DatiFoto& slot);
}  // namespace q4
