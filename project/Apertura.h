#pragma once
// Opening a saved album: the project file is read and checked whole before anything changes,
// the album folder is copied into a fresh working folder, the records are rebuilt, and albums
// of older versions are brought up to date.
//
// The steps that need the canvas or a window (building pages, the notices, the navigators) are
// services the page editor window gives; every one may be left empty, and is then skipped.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "album/DatiAlbum.h"
#include "platform/fs/Esito.h"
#include "project/Avanzamento.h"
#include "project/FileDatiAlbum.h"
#include "project/Messaggio.h"

namespace q4 {

namespace imaging {
class ImageCanvas;
}
struct FinestraPagina;
struct ControlloApertura;

struct ServiziApertura {
  // The notice about an album of another version (OK alone); true when closed with OK.
  std::function<bool(const Messaggio&)> ConfermaAvviso;
  // The check of ControllaAlbumDaAprire the caller made of this very album, its notice answered:
  // the open takes its reading in place of reading "dati.txt" again. Null: the open makes it.
  const ControlloApertura* ControlloFatto = nullptr;
  // The message dialog, for the list of missing fonts (MsgConElenco is still set then).
  std::function<void(const Messaggio&)> MostraMessaggio;
  // The error window over the open's failure list in ElencoErrori.
  std::function<void()> MostraElencoErrori;
  std::function<void()> ImpostaFormatoPagina;
  std::function<void()> SvuotaStrisce;  // ThumbClear of the photo and page strips
  // An album page shown on the canvas while reading (albums of 4.1.1 and later); true when it
  // was built from its record, the files copied for it not holding it.
  std::function<bool(int record)> CostruisceLaPagina;
  // NuovoNomePersonalizzate, RiempiArraySfondiPersonali, RiempiElencoSfondi.
  std::function<void()> PreparaSfondiPersonali;
  // An album page built again on the canvas as showing it builds it, out of list mode, and its
  // page files and thumbnail written from that build.
  std::function<void(int record)> CostruisceESalvaLaPagina;
  // The front cover built from its record and its page files written, as the cover editor
  // builds and saves a cover without its layers file.
  std::function<void()> CostruisceESalvaLaCopertina;
  std::function<void(int record)> CostruisceLaPaginaNascosta101;  // below 4.1.1
  std::function<void(int record)> RicostruisceDatiLayerFoto;      // below 4.2.2
  // riempiListaFoto, riempiNavigatore, Oggetti_Disattivi.
  std::function<void()> RiempiNavigatori;
  std::function<void()> RicostruiscePosFoto;
  // Canvas and page frame shown, controlloTipologia, PaginaCorrente from TextPagina,
  // DirezionePagina False, PulsantiNavigPagine.
  std::function<void()> MostraPagina;
  Avanzamento avanzamento;
  // True: the hourglass pointer and the window disabled while the open runs; false: the normal
  // pointer and the window enabled again, however the open ended.
  std::function<void(bool)> Occupato;
  // LabNomeFoto shown with the caption of the current record's background (after a successful
  // open).
  std::function<void(const QString&)> MostraNomeSfondo;
};

// What the open reads and asks before it changes anything: the chosen album's name, its
// "dati.txt" read whole (with the page counts of LimitiPagineApertura) and the notice about an
// album of another version. Nothing is written and no shared value is set, so the open command
// runs it before it closes the album on screen: a refusal leaves that album as it was.
struct ControlloApertura {
  bool accettata = false;
  LetturaDatiAlbum lettura;
  // Of an older version, its notice confirmed: the off-screen builder re-creates the texts.
  bool vecchioConfermato = false;
  // Why it was refused; empty when the user declined the version notice.
  Messaggio messaggio;
};
ControlloApertura ControllaAlbumDaAprire(const QString& nomeAlbum, const QString& percorsoDati,
                                         const std::function<bool(const Messaggio&)>& conferma);

struct EsitoApertura {
  bool riuscita = false;
  // Why the open was refused before it touched the working folder (a bad name, a damaged or
  // missing "dati.txt"), or stopped (a working folder that cannot be removed, a photo of an old
  // album that cannot be moved). Empty when riuscita, when the user refused the version notice,
  // and when the failure list was shown instead.
  Messaggio messaggio;
  // Page files the saved album lacks (a page's left in it as too large, missing or unreadable,
  // the cover's left as too large, a page's thumbnail left as too large) were written again from
  // the records, or files of the album were left in its folder as too large to read: the album on
  // screen is no longer the one saved.
  bool fileRifatti = false;
};

// ApreReraRidad: opens the album NomeAlbum from PercorsoDati + "/progetti". Leaves
// AperturaFallita set when it was refused or failed. After a successful open the window's values
// say so too: PagineRichieste = NumeroPagine - 4, RigheInfoAlbum(1) the format line, AlbumNuovo
// False.
EsitoApertura ApreReraRidad(const ServiziApertura& servizi = {});

// The texts of record `record` from its text slots onto the canvas, once the user has confirmed
// the notice about the older album; nothing before that.
void TestiVecchioAlbum(imaging::ImageCanvas& canvas, int record);

// The steps of the open that page building does on the window's canvases, filled in where
// `servizi` leaves them empty: the album pages built while reading and built again with their
// files written, the off-screen rebuild and the layer-data rebuild of an older album (a record
// without a layers file gets none), the background caption on LabNomeFoto, the busy pointer
// with the window disabled. `finestra` must outlive the services.
void CompletaServiziApertura(ServiziApertura& servizi, FinestraPagina& finestra);

// The album folder's files copied into the working folder, each phase with its own progress: the
// page object files, the layer files, the previews and thumbnails (top level only, extension in
// any letter case), "FotoOrigine", "CopiaFoto" and "SfondiPersonali". A file larger than any
// part of the program reads (MotivoFileTroppoGrande) stays in the album folder, named in the
// outcome with why. The first copy that fails stops it: the outcome names the file and why.
struct FileLasciato {
  QString nome;    // within the album folder: "pagina 4.lyr", "FotoOrigine/IMG_0003.jpg"
  QString motivo;  // "il file è troppo grande (…)"
};
struct EsitoCopiaLavoro {
  bool riuscita = true;
  fs::Esito esito;
  QString file;  // the name of the file that could not be copied
  std::vector<FileLasciato> lasciati;
};
EsitoCopiaLavoro CopiaAlbumInLavoro(const QString& percorsoAlbum, const QString& percorsoLavoro,
                                    const Avanzamento& avanzamento = {});
// What the open says when that copy failed: a full disk as such, otherwise the file and why.
Messaggio MessaggioCopiaInLavoroFallita(const EsitoCopiaLavoro& copia);

// The album's files the open could not take, told once at its end: each file and why, then what
// was made in their place. Records are those of the album (1 the cover).
struct FileNonPresi {
  QStringList motivi;            // one line a file: the file, then why
  std::vector<int> ricostruite;  // built again from their records, their files written
  std::vector<int> testi;        // loaded from their layers file, their texts from the record
  std::vector<int> miniature;    // as they were, their thumbnail made again
  bool lasciati = false;         // files left in the album folder as too large to read
  bool vuoto() const {
    return motivi.isEmpty() && ricostruite.empty() && testi.empty() && miniature.empty();
  }
};
Messaggio MessaggioFileNonPresi(const FileNonPresi& file);

// Albums before 4.3.0 hold the source and the processed copy of a photo each in the other's
// folder: every file of "CopiaFoto" changes place with its namesake in "FotoOrigine", through a
// scratch folder "CartellaTemp". Each move is checked; on a failure the photo's moves are undone
// and the swap stops with the message, so no photo is lost.
struct EsitoScambio {
  bool riuscito = true;
  fs::Esito esito;
  Messaggio messaggio;
};
EsitoScambio ScambiaFotoCopiate(const QString& percorsoLavoro, const QString& percorsoDati);

// What the open command shows for a refused open: the storage's message, then which album is
// open now: `albumAperto`, the one that stayed on screen, or none when it is empty.
Messaggio MessaggioAperturaRifiutata(const Messaggio& motivo, const QString& albumAperto = {});

// ElencoErrori filled with the nine lines of a failed open.
void ElencoErroriApertura(bool copiaFotoMancante);
// "formato album      : " and the format's name, or "provino".
QString RigaInfoFormato(const QString& formatoAlbum, bool provini);
// The message that lists the fonts the pages asked for and the machine lacks.
Messaggio MessaggioFontMancanti();
// "_Lab" and 30 for the photographic printer on an album that is not square, else "" and 0.
void ImpostaModelloStampa(bool laser, const QString& formatoAlbum);

}  // namespace q4
