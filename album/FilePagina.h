#pragma once
// The page files of the album pages in the working folder: the layers file "pagina P.lyr", the
// objects file "pagina P.iev" and the navigator thumbnail "Nav_pagina P.jpg" of record P; the
// cover's backup "pagina cop.lyr" / "pagina cop.iev". One place builds each name.
//
// The routines write the page files of the shown record (PaginaCorrente) from the page canvas,
// and compare or repair the tie between a record and its layers file.
#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

namespace q4 {

namespace imaging {
class ImageCanvas;
struct FileLimits;
}  // namespace imaging
struct FinestraPagina;
struct DatiPagina;

// Working folder + "/pagina " + p (no extension), and the three page files of record p.
QString BaseFilePagina(int record);
QString FileLivelliPagina(int record);
QString FileOggettiPagina(int record);
QString MiniaturaPagina(int record);
// The cover backup kept while the cover editor is open.
QString FileLivelliCopertinaTemp();
QString FileOggettiCopertinaTemp();
// True for the file name (no folder) of a cover backup file, in any case of letters: those
// files belong to an open cover editor, never to an album, and an album's open leaves them out.
bool FileCopiaCopertina(const QString& nome);

// What the page files of a page or of the cover hold at most, as the editors let a page hold
// it: the background and a layer a photo slot, an object a text slot, texts of twice what the
// text dialogs' boxes take (older albums' texts were typed without a bound). Every canvas that
// reads or writes a page's files (the editors', the thumbnails', the print's) does so within them,
// so a file beyond them (a hand-made or damaged one) is refused with its reason rather than opened,
// its page built from its record, and never written.
imaging::FileLimits LimitiFilePagina();

// True for a layers or objects file (by its extension, in any case) larger than a page's canvas
// reads (LimitiFilePagina): damaged input, never read, whose page is built from its record. No
// such file is copied into the working folder, into the cover's backup or into an album.
bool FilePaginaTroppoGrande(const QString& percorso);
// Why a file of an album (in its folder or in the working folder) is larger than any part of the
// program reads: a layers or objects file beyond a page's canvas (FilePaginaTroppoGrande), any
// other (a thumbnail, a photo's preview, a source photo, a processed copy) beyond the largest
// picture file; "il file è troppo grande (N byte, al massimo M)", empty when it is not (or is no
// file). Such a file is damaged input, copied neither into the working folder nor into an album.
QString MotivoFileTroppoGrande(const QString& percorso);

// A page file that exists but cannot be read, set aside beside it under a name of its own
// ("pagina 1 illeggibile.iev", then "pagina 1 illeggibile 2.iev" and on), a name no page's
// writing takes, which the save carries into the album (unless it is larger than a page file can
// be: FilePaginaTroppoGrande): a new file written under the old name never takes the place of
// the only copy of what it held. A file of the very bytes of one set aside before is that one,
// and goes. Gives the name it is kept under, empty when it could not be set aside (the file then
// stays where it is).
QString MettiDaParte(const QString& file);
// A reader's or writer's reason as the user reads it: the files of the working folder named by
// their names alone.
QString MotivoNelLavoro(QString motivo);

// The preview of a placed photo (AnteprimaFoto): the file `nomeFotoLocale` ("\name") names
// directly in the working folder. Empty without a working folder, or for a name that is not one
// plain file name (a separator, "..", a control character): a damaged or foreign project file
// must not lead a read or a write out of the working folder.
QString AnteprimaFoto(const QString& nomeFotoLocale);

// The thumbnail's size for a page of w x h canvas pixels: Int(w + 10) wide, the height of the
// page's own picture (its whole pixels) scaled to that width.
QSize MisuraMiniatura(float paginaLarghezza, float paginaAltezza);

// A saved page thumbnail decoded by the imaging layer; a null picture when it cannot be read.
// The picture last decoded from each thumbnail (or drawn into it, when this program wrote it)
// is handed out again while the file is the one it was decoded from or written with (a
// thumbnail is always written anew, never over itself), and a thumbnail of the very bytes of
// another is that one's picture, so a page strip filled again decodes only the pages that
// changed, and pages alike once; the pictures are those the strip holds anyway, and those of
// files gone are let go at the next fill.
QImage MiniaturaSalvata(const QString& percorso);
// Lets go the pictures of thumbnails not asked for since the last call.
void DimenticaMiniatureNonUsate();

// The text objects of `pagina` made on `tela` from its text slots, as the objects file holds
// them: one object per slot that holds a text, in slot order,
// with the slot's text, kind, angle, colour, size, font, box, position, bold, italic and
// alignment. The canvas's objects are replaced; its layers stay. Returns the index of the last
// object made, -1 when the page has no text.
int OggettiDaiTesti(imaging::ImageCanvas& tela, const DatiPagina& pagina);

// The texts of record `record` put on `tela`: its objects file when that reads, otherwise (no
// file, or one that cannot be read) objects made from the record's text slots, so a page built
// without its objects file still shows and keeps its texts. True when the objects file was read.
bool CaricaTestiPagina(imaging::ImageCanvas& tela, int record);
// The same from the objects file `file` and the record `pagina` (no text slots when null), for
// whoever holds them apart from the album in memory (the print job).
bool CaricaTestiPagina(imaging::ImageCanvas& tela, const QString& file, const DatiPagina* pagina);

// Writes the layers file and the objects file of record PaginaCorrente from the canvas, at
// 300 dpi; nothing outside the album pages (records 3 to NumeroPagine - 2).
void SalvaLivelliPagina_lyr(imaging::ImageCanvas& ImageEnX1);
// The two page files of record `record` (the cover's too) written from the canvas at 300 dpi,
// the objects file only once the layers file is written; true when both were written whole. An
// album page is marked as not written when they fail, its mark gone when they are written. The
// layers file of an album page is written even where its objects file is refused for what it
// holds (a text longer than it takes), and the page's message says so; the cover's two files
// are then both left as they were.
bool SalvaLivelliPagina_lyr(imaging::ImageCanvas& ImageEnX1, int record);

// Stores the selected photo layer's box in its slot, writes the page files (not while an album
// is being opened: MsgConElenco), renders the thumbnail on the scratch canvas from the page
// files, writes it and puts it into the page strip, for a page that the caller has just built
// on the canvas: its files and thumbnail are written from what the canvas holds.
void SalvaPaginaCostruita(FinestraPagina& finestra);

// The save of a page about to be built again from its record and saved (a layout applied): the
// selected photo's box in its slot and the objects file, which the build reads, as
// SalvaPaginaCostruita writes them; the layers file and the thumbnail are left to that build's
// save, which writes them over. False, with nothing done, for a page without a layers file yet
// (its build takes another way) or outside the album pages: the caller then saves it whole.
bool SalvaPaginaDaRicostruire(FinestraPagina& finestra);

// While one lives, the thumbnail a page save would draw is owed instead of drawn: a step that
// saves the page, then builds it again and saves it (a layout applied) draws its thumbnail once.
// Riprendi ends the wait, so the next save draws as ever; a thumbnail still owed at the end (the
// step stopped before it saved the page again) is drawn then, from the page files as they are.
class MiniatureRimandate {
 public:
  explicit MiniatureRimandate(FinestraPagina& finestra);
  ~MiniatureRimandate();
  MiniatureRimandate(const MiniatureRimandate&) = delete;
  MiniatureRimandate& operator=(const MiniatureRimandate&) = delete;
  void Riprendi();

 private:
  FinestraPagina& finestra_;
};

// ---- page files that could not be written ---------------------------------------------------
// A page whose files could not be written (a full disk) is marked in album().PagineNonScritte
// until its files are written whole again: the files it has in the working folder are missing
// or older than the page, so it is built again from its record, which the editing keeps in step
// with the page, and no save may carry those files into the album. The user is told once, when
// the page's files first fail.

bool PaginaNonScritta(int record);
// The records marked so, in order.
std::vector<int> PagineNonScritteInOrdine();

// What the user reads of the pages `pagine` (records, the first to fail first) whose files could
// not be written: the page, or how many pages, and the first one's reason, which names its file.
QString DescrizionePagineNonScritte(const std::vector<int>& pagine);
// The cause the first one's reason tells, for what the user is told to do about it: fs::DiscoPieno
// for a full disk, fs::MemoriaInsufficiente where the memory lacked, 0 for any other (a picture
// the file cannot hold, a protected file), which the reason itself names.
int CausaPagineNonScritte(const std::vector<int>& pagine);

// While one lives, a page whose files cannot be written is not told at once: the outermost one
// tells, when it ends, every page that failed meanwhile and is still not written, in one message
// (the first failing file and how many pages), or tells nothing when made with `avvisa` false,
// its caller then telling the user itself. Outside one, a page is told as its files fail. Long
// builds of many pages live inside one, so a full disk gives one message, not one a page.
class AvvisoPagineNonScritte {
 public:
  explicit AvvisoPagineNonScritte(bool avvisa = true);
  ~AvvisoPagineNonScritte();
  AvvisoPagineNonScritte(const AvvisoPagineNonScritte&) = delete;
  AvvisoPagineNonScritte& operator=(const AvvisoPagineNonScritte&) = delete;
};

// Two pages that changed places with their page files take each other's mark.
void ScambiaPagineNonScritte(int c, int d);

// True when the layers file of `NomeLivello_Lyv` (a page's path without extension) is missing
// or its photo layers are not as many as the used photo slots of record PaginaCorrente.
bool ContrLivelliINdati(const QString& NomeLivello_Lyv);

// Loads the page files of record PaginaCorrente onto the canvas, writes every layer's data
// string anew from the record and saves the layers file again.
void RicostruisceDatiLayerFoto(imaging::ImageCanvas& ImageEnX1);

}  // namespace q4
