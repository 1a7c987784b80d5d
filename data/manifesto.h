#pragma once
// The pictures the windows take by name: the button pictures of the two picture stores, the
// pictures some windows keep for themselves, the frame of the dialogs and the panels of the main
// window.
//
// Layout on disk, under the program folder:
//   pulsanti/<store>/<name>.png
// <store> is the window that holds the picture ("FormPulsanti", "FormPulsantiBis",
// "FormAlbum_libero", "FormModifica_foto", ...); the frame shared by every dialog (title bar,
// right and bottom edges, corner, background, progress bar) is the store "CorniceDialogo".
// A picture of a control array carries its index in the name, as the windows write it:
// "PictPannellino_norm(2).png". Names keep their letter case exactly ("PictRiduci_NORM" and
// "PictRiduci_Giallo" are two files).
#include <QString>
#include <vector>

namespace q4data {

// What kind of picture it is, which decides how it is drawn.
enum class Genere {
  Pulsante,            // button with a caption (and optionally a symbol before it)
  PulsanteVerticale,   // tall button with its caption written upwards
  Icona,               // button with a symbol
  IconaBarrata,        // the symbol struck through in red: the button undoes the plain one
  Titolo,              // title-bar button: orange square with a light sign
  Punto,               // scope and toning dot
  Linguetta,           // navigator tab
  LinguettaVerticale,  // navigator tab of the vertical layout
  Spunta,              // tick box
  Regolazione,         // small minus / plus button of the photo adjustments
  Etichetta,           // fixed picture with a text drawn in
  Avviso,              // warning banner
  Spia,                // coloured indicator light
  Cursore,             // mouse pointer picture, transparent around the shape
  BarraTitolo,         // title bar of a window, far wider than the window
  BordoDestro,         // right edge strip of a dialog
  BordoBasso,          // bottom edge strip of a dialog
  Angolo,              // bottom-right corner of a dialog
  SfondoDialogo,       // background every dialog shares
  BarraVuota,          // progress bar, empty
  BarraPiena,          // progress bar, full (slides inside the empty one)
  Pannello,            // background of a panel
  FinePannello,        // end piece that closes a panel
  Mascherina,          // grey cover over the navigator tabs
  Illustrazione,       // drawing a notice shows beside or instead of its text
};

// The look of one state of a button.
enum class Aspetto {
  Normale,  // light grey-blue face
  Giallo,   // yellow face: the pointer is over the button
  Premuto,  // deeper blue, inset face: pressed, on, or the usable rest look of a tool
  Spento,   // greyed: not available
  Fisso,    // pictures without states (panels, frames, labels)
};

enum class Simbolo {
  Nessuno,
  Chiudi,
  Riduci,
  Info,
  Finestre,
  Primo,
  Indietro,
  Avanti,
  Ultimo,
  PaginaSx,
  PaginaDx,
  Su,
  Giu,
  Testo,
  TestoRuotato,
  Ingrandisce,
  Rimpicciolisce,
  Matita,
  AllineaSu,
  AllineaGiu,
  AllineaSx,
  AllineaDx,
  Occhio,
  PortaSu,
  PortaGiu,
  Forbici,
  Lucchetto,
  Cestino,
  Ombra,
  Ruota,
  RuotaSx,
  Ripristina,
  RiflettiOrizz,
  RiflettiVert,
  TestoSx,
  TestoCentro,
  TestoDx,
  Tavolozza,
  Grassetto,
  Corsivo,
  MaiuscMinusc,
  MinuscMaiusc,
  Interlinea,
  OmbraTesto,
  Meno,
  Piu,
  Mano,
};

struct VocePulsante {
  const char* archivio;  // store: the window that holds the picture
  const char* nome;      // picture name, case-exact, with "(i)" for an element of an array
  int larghezza;         // pixels
  int altezza;
  Genere genere;
  Aspetto aspetto;
  const char*
      testo;  // Italian caption; for Regolazione and Spia the colour ("rosso", "ciano", ...)
  Simbolo simbolo;
};

// Every picture the generator writes under "pulsanti/".
const std::vector<VocePulsante>& ManifestoPulsanti();

// Where a picture lands: <cartella>/pulsanti/<store>/<name>.png
QString PercorsoImmagine(const QString& cartella, const VocePulsante& voce);
QString PercorsoImmagine(const QString& cartella, const QString& archivio, const QString& nome);

// The store folder of the frame that every dialog shares.
inline constexpr const char* kCorniceDialogo = "CorniceDialogo";

}  // namespace q4data
