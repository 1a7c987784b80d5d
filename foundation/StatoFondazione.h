#pragma once
// The shared module state of the foundation: the page and cover geometry of the album format,
// the built-in font table, the shared folders and the values of the common dialogs. Every
// window reads and writes these through fondazione(); the tests start each case from
// resetFondazione().
//
// One struct holds all of it (geometry included), grouped by the routines that write it, so a
// reset gives every value its start value at once; each further group of shared values of the
// foundation goes here too, under a heading of its own. The album format and printer type that the
// geometry is computed from belong to the album (album().FormatoAlbum, album().TipoStampante).
//
// Paths are native ("/" separators). The relative model folders keep their leading separator
// ("/Modello_O/Modelli Pagina/"), so that the program folder followed by one of them is a path.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/Flag.h"
#include "foundation/cHtmlHelp.h"
#include "platform/fs/FileSystem.h"

namespace q4 {

// Columns of a row of TabellaFont.
constexpr int ColonneFont = 8;
using RigaTabellaFont = std::array<QString, ColonneFont>;

struct StatoFondazione {
  // ---- shared folders and the file-system object (set by the page editor's start-up) -----
  fs::FileSystem FileSystem;
  QString PercorsoDati;         // documents folder + "/QUARNELO4"
  QString PercorsoLavoro;       // PercorsoDati + "/progetti/Temp": the working folder
  QString PercorsoFotoOrigine;  // PercorsoLavoro + "/FotoOrigine"

  // ---- page geometry, written by ImpostaFormatoPagina -------------------------------------
  // Pixels of the main window at zoom 1. The start values are those the page editor shows
  // before the first album sets the geometry of its format.
  float LarghezzaFinestra = 0;       // inner width of the main window at the last call
  std::uint8_t PaginePerFoglio = 2;  // album pages on one printed sheet: 2 laser, 1 photographic
  float PaginaSinistra = 66;         // page canvas ImageEnX1 inside the page frame PictPagina
  float PaginaAlto = 15;
  float PaginaLarghezza = 692;
  float PaginaAltezza = 490;
  float CornicePaginaSinistra = 10;  // page frame PictPagina in the window
  float CornicePaginaAlto = 131;
  float CornicePaginaLarghezza = 780;
  float CornicePaginaAltezza = 515;
  float FondinoSinistra = 1;  // fixed page image ImageEnXPagina inside PictPagina
  float FondinoAlto = 1;
  float FondinoLarghezza = 821;
  float FondinoAltezza = 543;
  double ScalaStampa = 0;                    // print pixels (300 dpi) per canvas pixel
  float MmPerPixel = 0;                      // millimetres per canvas pixel, for the position boxes
  float LarghezzaCanvas = 0;                 // twips: 15 x the width the canvas reports once placed
  float ScalaTesto = 0;                      // screen factor of font sizes: 1 once a format is set
  float FattoreTestoStampa = 0;              // 1.7, 1.9 or 2.2 by format
  double FattoreStampaFormato = 0;           // 5.5058, 6.8 or 7.0 by format
  std::array<std::int16_t, 2> MinimoFoto{};  // page canvas width and height, whole pixels
  QString SottocartellaModello;      // "/Modello_O", "/Modello_V", "/Modello_Q"; empty at start
  QString PercorsoModello;           // program folder + SottocartellaModello
  QString PercorsoModelliPagina;     // SottocartellaModello + "/Modelli Pagina/"
  QString PercorsoModelliStampa;     // SottocartellaModello + "/modelli stampa/"
  QString PercorsoFondini;           // SottocartellaModello + "/Fondini/"
  QString PercorsoSfondiPersNav;     // working folder's personal backgrounds of the format:
  QString PercorsoSfondiPersPagina;  //   ".../SfondiPersonali/orizzontali/nav", "/pagina",
  QString PercorsoSfondiPersStampa;  //   "/stampa" ("verticali", "quadrati"); no final "/"

  // ---- cover geometry, written by ImpostaFormatoCopertina ---------------------------------
  // Pixels of the cover window at zoom 1; every width is without the spine.
  float CopertinaLarghezza = 0;  // cover canvas: back and front cover side by side
  float CopertinaAltezza = 0;
  float CopertinaSinistra = 0;  // cover template control in the cover window
  float CopertinaAlto = 0;
  float CopertinaTelaioLarghezza = 0;  // size of the cover template control
  float CopertinaTelaioAltezza = 0;
  double ScalaStampaCopertina = 0;  // print pixels per screen pixel of the cover
  float RapportoCopertina = 0;      // screen pixels per print pixel of the cover
  float MmPerPixelCopertina = 0;    // millimetres per screen pixel of the cover

  // ---- font table, built once at start-up by CaricaTabellaFont and DivideTabellaFont ------
  std::uint8_t NumeroFont = 0;               // 207 once built
  std::vector<QString> RigheFont;            // 0..NumeroFont; 0 stays empty
  std::vector<RigaTabellaFont> TabellaFont;  // rows 0..NumeroFont - 1, cells trimmed
  std::int16_t RigaFontCorrente = 0;         // row of the current text's font (set by the texts)

  // ---- message dialog protocol (FormMsg) ---------------------------------------------------
  QString MsgRiga1;
  QString MsgRiga2;
  Flag MsgConAnnulla = Falso;  // True: OK and "Annulla"; False: OK alone
  Flag MsgMostraFoto = Falso;  // show the photo preview MsgFotoMostrata
  QString MsgFotoMostrata;     // the caller's preview file (the current photo slot's)
  Flag MsgMostraFile = Falso;  // show the picture MsgFile
  QString MsgFile;
  Flag MsgConElenco = Falso;          // show the lines of MsgElenco
  QStringList MsgElenco;              // entries 1 up to the last are shown, entry 0 never
  std::int16_t RisultatoDialogo = 0;  // -1 OK (button or Enter), 0 otherwise
  Flag NonMostrareSessione = Falso;   // the tick box of the new-album flow, for the whole run
  QString ModoNuovoAlbum;             // "NuovoAlbum" while a new-album photo dialog is open
  Flag AutoComponiAperto = Falso;     // True while the automatic-composition dialog is open
  Flag DialogoAnnullato = Falso;      // True when the last choice dialog was left unconfirmed
  QString FormAttivo;                 // name of the window that shows
  QString CartellaScelta;             // the folder or archive chosen in a folder-tree window

  // ---- dragging of borderless windows ------------------------------------------------------
  std::int16_t TrascinaX = 0;  // pointer position at the last press on a title bar
  std::int16_t TrascinaY = 0;

  // ---- file-name, folder and photo routines (RoutineFile.h, RoutineFoto.h) ----------------
  QString PercorsoAppData;  // the user's application-data folder (special folder 26)
  QString PercorsoDesktop;  // the user's desktop (special folder 0)
  // The page-count menu, written by CaricaMenuPagine.
  float PagineMenuPrimo = 0;       // first count offered: 16
  std::int16_t PagineMinime = 0;   // smallest page count: 16
  float PagineMassimeParam = 0;    // largest page count of "ParamAbb.dat"; 60 when none
  std::int16_t PagineMassime = 0;  // the same as a whole number
  std::uint8_t PassoPagine = 0;    // step between page counts: 2
  QString FotoInLavoro;            // full path of the photo being processed
  QString FotoLocaleInLavoro;      // full path of that photo's screen copy
  QString ModificaSfondo;          // empty for an album photo, "Sfondi" for a personal background
  // The resample filter of every layer resample: 0 (fast) until a print job sets it from the
  // print quality.
  std::uint8_t FiltroRicampionamento = 0;
  QString QualitaStampa;  // "standard" or "alta": line 6 of "ParamAbb.dat" as last read or chosen
  QString FileMiniatura;  // the strips' scratch: the thumbnail being added
  QString SottocartellaCornice;  // CartellaOrientamento, set by each effect before a path

  // ---- notices, photo lists and the help file (the common dialogs) ------------------------
  Flag AvvisoDaMenu = Falso;          // the key-combination notice shown from the info menu
  Flag NonMostrareRotazione = Falso;  // the rotate notice not again in this run
  std::array<Flag, 2> NonMostrareAvvisoTasti{};  // entry 0: the key-combination notice likewise
  QStringList FotoFuoriMisura;        // photos of the photo-list notice: entries 1 up, 0 unused
  std::array<Flag, 2> StatoIntake{};  // entry 1: the photo-list notice offers OK alone
  QString EditorAttivo;               // "Singola" or "Copertina": the editor active last
  cHtmlHelp GuidaHtml;                // bound to "guida.chm" by the page editor's start-up
  QString FileGuida;                  // the application's help file

  // ---- start-up (set by the page editor's start-up) ---------------------------------------
  // (0) "ProveN.txt" in the program folder: test mode; (1) "ClipArt.txt": the photo pickers
  // list PNG and PSD files too.
  std::array<Flag, 2> FlagProve{};
  // (0) True until the first activation of the main window has run; (2) cleared when the
  // history settings dialog unloads.
  std::array<Flag, 3> StatoFinestre{};
};

StatoFondazione& fondazione();
// Every value back to its start value (the font table empty again).
void resetFondazione();

}  // namespace q4
