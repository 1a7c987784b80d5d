/*
 * Builds three modal steps that fill in a new album's settings by writing straight into the shared
 * album(), progetto(), foto() and fondazione() state. In each dialog the constructor creates the
 * picture buttons and wires their handlers, Form_Load lays out the frame, and pulsanti_mod_Norm
 * puts back the normal pictures that hovering replaced. A choice stores its values, sends one text
 * line to the choice list and to its own slot of RigheInfoAlbum (1 format, 2 printer, 3
 * composition), then unloads. The format comes before the printer type, because the printer step
 * reads FormatoAlbum. The dialogs set DialogoAnnullato at different moments, so check Form_Load
 * and the click handlers together.
 */
#include "intake/FormSceltaNuovoAlbum.h"
#include "editing/photos/StatoFoto.h"

#include "foundation/ArchiviPulsanti.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/keys.h"
#include "project/Apertura.h"
#include "project/StatoProgetto.h"

namespace q4 {

namespace {

// Pict_Laser and Pict_fotografica take both their normal and their hover pictures from
// ImmaginePulsantiBis, so they go through here while the other buttons use MostraImmagine.
void MostraBis(ui::PictureBox* p, const QString& nome) { p->SetPicture(ImmaginePulsantiBis(nome)); }

// Esc closes through `chiudi`; no key reaches a control.
void TastiScelta(int& KeyCode, const std::function<void()>& chiudi) {
  // KeyCode is a reference and zeroing it is what drops the key, so the value is copied first;
  // testing KeyCode after the reset would never find Escape.
  const int k = KeyCode;
  KeyCode = 0;
  if (k == ui::vk::Escape) chiudi();
}

}  // namespace

// Stores the same TipoStampante as the laser choice of FormTipoStampante, but adds no line to the
// choice list and leaves RigheInfoAlbum[2] alone. The literal "quad" is the format
// Pict_Q_off_Click has just stored.
void ImpostaStampanteQuadrato() {
  album().TipoStampante = Vero;
  ImpostaModelloStampa(true, QStringLiteral("quad"));
}

// ---- FormFormatoPagina ----------------------------------------------------------------------

FormFormatoPagina::FormFormatoPagina() : FinestraDialogo(QStringLiteral("FormFormatoPagina")) {
  // One name serves three purposes: "Pict_O_off" is the control's name, its normal picture and,
  // with "_giallo" added, its hover picture "Pict_O_off_giallo". A new button made here needs both
  // pictures under those names.
  const auto scelta = [this](const char* nome, int top) {
    auto* p = CreaPulsante(QString::fromLatin1(nome), QString::fromLatin1(nome), 300, 52);
    p->Move(40, top);
    p->SetToolTipText(QStringLiteral("formato del libro"));
    const QString giallo = QString::fromLatin1(nome) + QStringLiteral("_giallo");
    // The handler outlives this constructor, so it holds its own copies of p and giallo. The reset
    // must come first: it clears a neighbour still highlighted, and run afterwards it would wipe
    // out the picture just shown.
    p->MouseMove = [this, p, giallo](int, int, double, double) {
      pulsanti_mod_Norm();
      MostraImmagine(p, giallo);
    };
    return p;
  };
  Pict_O_off = scelta("Pict_O_off", 50);
  Pict_V_off = scelta("Pict_V_off", 108);
  Pict_Q_off = scelta("Pict_Q_off", 166);
  // Made outside the helper because its normal picture, "Pict_Provini_off", is not named like the
  // control; it gets no hover handler either.
  Pict_Provini =
      CreaPulsante(QStringLiteral("Pict_Provini"), QStringLiteral("Pict_Provini_off"), 300, 52);
  Pict_Provini->Move(40, 224);
  Pict_Provini->SetToolTipText(QStringLiteral("formato del libro"));
  Pict_O_off->Click = [this] { Pict_O_off_Click(); };
  Pict_V_off->Click = [this] { Pict_V_off_Click(); };
  Pict_Q_off->Click = [this] { Pict_Q_off_Click(); };
  Pict_Provini->Click = [this] { Pict_Provini_Click(); };
  PictChiudi = CreaPulsante(QStringLiteral("PictChiudi"), QStringLiteral("PictEsci_press"), 24, 22);
  PictChiudi->SetToolTipText(QStringLiteral("chiude la videata"));
  PictChiudi->Click = [this] { PictChiudi_Click(); };
  // The close button has no hover picture, so moving onto it only clears the highlight of the
  // others.
  PictChiudi->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
}

void FormFormatoPagina::Form_Load() {
  fondazione().FormAttivo = QStringLiteral("FormFormatoPagina");
  // At 15 twips to the pixel, 5685 x 4005 is 379 x 267 pixels; the corner at (371, 259) therefore
  // lies 8 pixels in from the right and bottom edges. Change the size and these three positions
  // must change with it.
  ImpostaCornice(5685, 4005);
  PictAngolo->Move(371, 259);
  PictFineDX->Move(371, 0);
  PictFineBasso->Move(0, 259);
  PosizionaPulsanteChiudi(*this, *PictChiudi, 1);
  Pict_Provini->SetVisible(false);
}

// Gives the keyboard focus to the window itself, so that Esc arrives at Form_KeyDown.
void FormFormatoPagina::Form_Activate() { setFocus(Qt::ActiveWindowFocusReason); }

void FormFormatoPagina::Form_KeyDown(int& KeyCode, int) {
  TastiScelta(KeyCode, [this] { PictChiudi_Click(); });
}

// Runs when the pointer is over the bare ground of the window, which is how a highlight goes out
// after the pointer leaves a button.
void FormFormatoPagina::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

// Must name every button that has a hover picture: one left out would stay yellow after the
// pointer has gone.
void FormFormatoPagina::pulsanti_mod_Norm() {
  MostraImmagine(PictChiudi, QStringLiteral("PictEsci_press"));
  MostraImmagine(Pict_O_off, QStringLiteral("Pict_O_off"));
  MostraImmagine(Pict_V_off, QStringLiteral("Pict_V_off"));
  MostraImmagine(Pict_Q_off, QStringLiteral("Pict_Q_off"));
  MostraImmagine(Pict_Provini, QStringLiteral("Pict_Provini_off"));
}

// Records the choice but does not close, so that a caller can still adjust values before its
// Unload. It clears DialogoAnnullato itself, since this dialog's Form_Load does not touch that
// flag.
void FormFormatoPagina::Scegli(const QString& formato, const QString& riga) {
  fondazione().DialogoAnnullato = Falso;
  album().FormatoAlbum = formato;
  AggiungiRigaScelte(riga);
  progetto().RigheInfoAlbum[1] = riga;
}

void FormFormatoPagina::Pict_O_off_Click() {
  Scegli(QStringLiteral("orizz"), QStringLiteral("formato: orizzontale"));
  Unload();
}
void FormFormatoPagina::Pict_V_off_Click() {
  Scegli(QStringLiteral("vert"), QStringLiteral("formato: verticale"));
  Unload();
}
void FormFormatoPagina::Pict_Q_off_Click() {
  Scegli(QStringLiteral("quad"), QStringLiteral("formato: quadrato"));
  // The printer dialog is not shown for a square album: its printer type is fixed here.
  ImpostaStampanteQuadrato();
  Unload();
}
// Contact sheets are stored as a horizontal album plus the AlbumProvini flag. Scegli has to run
// first: it writes "formato: Provini" to slot 1, which the next line replaces with the bracketed
// text, while the choice list keeps the plain one.
void FormFormatoPagina::Pict_Provini_Click() {
  Scegli(QStringLiteral("orizz"), QStringLiteral("formato: Provini"));
  progetto().RigheInfoAlbum[1] = QStringLiteral("formato: (Provini)");
  progetto().AlbumProvini = Vero;
  Unload();
}
// Leaves FormatoAlbum and the choice lines as they were; DialogoAnnullato is the only sign that no
// format was chosen.
void FormFormatoPagina::PictChiudi_Click() {
  fondazione().DialogoAnnullato = Vero;
  Unload();
}

// ---- FormTipoStampante ----------------------------------------------------------------------

FormTipoStampante::FormTipoStampante() : FinestraDialogo(QStringLiteral("FormTipoStampante")) {
  Pict_Laser = new ui::PictureBox(this, QStringLiteral("Pict_Laser"));
  Pict_Laser->Move(40, 60);
  Pict_Laser->SetAutoSize(true);  // the box is its picture, with no band of its own ground
  MostraBis(Pict_Laser, QStringLiteral("Pict_Laser_press"));
  Pict_Laser->SetToolTipText(QStringLiteral(
      "formato cm. 21x29.7  (con possibilità di stampare multipli e sottomultipli)"));
  Pict_fotografica = new ui::PictureBox(this, QStringLiteral("Pict_fotografica"));
  Pict_fotografica->Move(40, 160);
  Pict_fotografica->SetAutoSize(true);  // the box is its picture, with no band of its own ground
  MostraBis(Pict_fotografica, QStringLiteral("Pict_fotografica_press"));
  Pict_fotografica->SetToolTipText(QStringLiteral(
      "formato cm. 20.3x30.5  (con possibilità di stampare multipli e sottomultipli)"));
  Pict_Laser->Click = [this] { Pict_Laser_Click(); };
  Pict_fotografica->Click = [this] { Pict_fotografica_Click(); };
  Pict_Laser->MouseMove = [this](int, int, double, double) {
    pulsanti_mod_Norm();
    MostraBis(Pict_Laser, QStringLiteral("Pict_Laser_giallo"));
  };
  Pict_fotografica->MouseMove = [this](int, int, double, double) {
    pulsanti_mod_Norm();
    MostraBis(Pict_fotografica, QStringLiteral("Pict_fotografica_giallo"));
  };
  PictEsci = CreaPulsante(QStringLiteral("PictEsci"), QStringLiteral("PictEsci_press"), 24, 22);
  PictEsci->SetToolTipText(QStringLiteral("chiude la videata"));
  PictEsci->Click = [this] { PictEsci_Click(); };
  PictEsci->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
}

void FormTipoStampante::Form_Load() {
  // 5835 x 4230 twips is 389 x 282 pixels, so the corner at (381, 274) again keeps 8 pixels from
  // both edges.
  ImpostaCornice(5835, 4230);
  PictAngolo->Move(381, 274);
  PictFineDX->Move(381, 0);
  PictFineBasso->Move(0, 274);
  PosizionaPulsanteChiudi(*this, *PictEsci, 1);
  // The dialog starts as not cancelled, and Scegli relies on it: it never writes the flag. Only
  // PictEsci_Click turns it to Vero.
  fondazione().DialogoAnnullato = Falso;
}

void FormTipoStampante::Form_KeyDown(int& KeyCode, int) {
  TastiScelta(KeyCode, [this] { PictEsci_Click(); });
}

void FormTipoStampante::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

void FormTipoStampante::pulsanti_mod_Norm() {
  MostraBis(Pict_Laser, QStringLiteral("Pict_Laser_press"));
  MostraBis(Pict_fotografica, QStringLiteral("Pict_fotografica_press"));
  MostraImmagine(PictEsci, QStringLiteral("PictEsci_press"));
}

// Shared end of both choices, and unlike the format dialog's Scegli it also closes the window.
// FormatoAlbum must already hold the chosen format, because ImpostaModelloStampa receives it
// together with the printer type.
void FormTipoStampante::Scegli(bool laser, const QString& riga) {
  album().TipoStampante = laser ? Vero : Falso;
  // A photographic square album does not exist: the square choice never reaches here.
  ImpostaModelloStampa(laser, album().FormatoAlbum);
  AggiungiRigaScelte(riga);
  progetto().RigheInfoAlbum[2] = riga;
  Unload();
}

void FormTipoStampante::Pict_Laser_Click() { Scegli(true, QStringLiteral("stampa: laser")); }
void FormTipoStampante::Pict_fotografica_Click() {
  Scegli(false, QStringLiteral("stampa: fotografica"));
}
void FormTipoStampante::PictEsci_Click() {
  fondazione().DialogoAnnullato = Vero;
  Unload();
}

// ---- FormTipoComposizione -------------------------------------------------------------------

FormTipoComposizione::FormTipoComposizione()
    : FinestraDialogo(QStringLiteral("FormTipoComposizione")) {
  PictAutocomp =
      CreaPulsante(QStringLiteral("PictAutocomp"), QStringLiteral("PictAutocomp_Press"), 310, 80);
  PictAutocomp->Move(40, 60);
  PictAutocomp->SetToolTipText(
      QStringLiteral("videata per effettuare la composizione automatica del fotolibro"));
  PictCompLibera = CreaPulsante(QStringLiteral("PictCompLibera"),
                                QStringLiteral("PictCompLibera_Press"), 310, 80);
  PictCompLibera->Move(40, 160);
  PictCompLibera->SetToolTipText(QStringLiteral("effettua la composizione manuale del fotolibro"));
  PictAnnulla =
      CreaPulsante(QStringLiteral("PictAnnulla"), QStringLiteral("PictAnnulla_Press"), 92, 31);
  PictAnnulla->SetToolTipText(QStringLiteral("chiude la videata e annulla tutte le scelte"));
  PictEsci = CreaPulsante(QStringLiteral("PictEsci"), QStringLiteral("PictEsci_press"), 24, 22);
  PictEsci->SetToolTipText(QStringLiteral("chiude la videata"));
  PictAutocomp->Click = [this] { PictAutocomp_Click(); };
  PictCompLibera->Click = [this] { PictCompLibera_Click(); };
  // Cancel and close run the same handler, so both leave the dialog in the same state.
  PictAnnulla->Click = [this] { PictEsci_Click(); };
  PictEsci->Click = [this] { PictEsci_Click(); };
  for (auto [p, giallo] : {std::pair{PictAutocomp, "PictAutocomp_Giallo"},
                           std::pair{PictCompLibera, "PictCompLibera_Giallo"},
                           std::pair{PictAnnulla, "PictAnnulla_Giallo"}}) {
    // p is a structured binding, which a lambda cannot capture before C++20, hence the plain local
    // copy; g likewise turns the literal into a QString the handler owns.
    ui::PictureBox* b = p;
    const QString g = QString::fromLatin1(giallo);
    b->MouseMove = [this, b, g](int, int, double, double) {
      pulsanti_mod_Norm();
      MostraImmagine(b, g);
    };
  }
  PictEsci->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
}

void FormTipoComposizione::Form_Load() {
  fondazione().FormAttivo = QStringLiteral("FormTipoComposizione");
  ImpostaCornice(5835, 4230);
  PictAngolo->Move(381, 274);
  PictFineDX->Move(381, 0);
  PictFineBasso->Move(0, 274);
  PosizionaPulsanteChiudi(*this, *PictEsci, 1);
  PictAnnulla->Move(150, TopPulsantiBasso(*this, *PictAnnulla) + 1);
  PictAnnulla->SetVisible(false);
  // Here the dialog starts as cancelled, the reverse of FormTipoStampante: closing by any way
  // other than the two choices counts as no choice. ComposizioneAutomatica is reset as well, so a
  // value from an earlier run cannot survive.
  fondazione().DialogoAnnullato = Vero;
  foto().ComposizioneAutomatica = Falso;
}

void FormTipoComposizione::Form_KeyDown(int& KeyCode, int) {
  TastiScelta(KeyCode, [this] { PictEsci_Click(); });
}

void FormTipoComposizione::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

void FormTipoComposizione::pulsanti_mod_Norm() {
  MostraImmagine(PictEsci, QStringLiteral("PictEsci_press"));
  MostraImmagine(PictAutocomp, QStringLiteral("PictAutocomp_Press"));
  MostraImmagine(PictCompLibera, QStringLiteral("PictCompLibera_Press"));
  MostraImmagine(PictAnnulla, QStringLiteral("PictAnnulla_Press"));
}

void FormTipoComposizione::PictAutocomp_Click() {
  fondazione().DialogoAnnullato = Falso;
  foto().ComposizioneAutomatica = Vero;
  AggiungiRigaScelte(QStringLiteral("Composizione: automatica"));
  progetto().RigheInfoAlbum[3] = QStringLiteral("Composizione: automatica");
  Unload();
}

// ComposizioneAutomatica needs no write here, because Form_Load has already set it to Falso.
void FormTipoComposizione::PictCompLibera_Click() {
  AggiungiRigaScelte(QStringLiteral("Composizione: libera"));
  progetto().RigheInfoAlbum[3] = QStringLiteral("Composizione: libera");
  fondazione().DialogoAnnullato = Falso;
  Unload();
}

// DialogoAnnullato is still Vero from Form_Load, so closing has only to make sure that automatic
// composition is off.
void FormTipoComposizione::PictEsci_Click() {
  foto().ComposizioneAutomatica = Falso;
  Unload();
}

}  // namespace q4
