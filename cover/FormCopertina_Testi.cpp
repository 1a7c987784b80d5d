// The cover's texts: the two new-text buttons and their label, the dialog's scope carried out on
// a new multi-line text, the refresh the text dialog and the colour picker call, the hover
// pictures of the text panel and the hidden font-size menu.
//
// Every change of a cover text reaches the cover's objects file at once: a photo refresh reads
// the texts back from that file, and must find the latest.
#include <cmath>

#include "album/DatiAlbum.h"
#include "cover/FormCopertina.h"
#include "cover/StatoCopertina.h"
#include "cover/TestiCopertina.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/text/Numeri.h"
#include "texts/ApplicaTesto.h"
#include "texts/FormTesti.h"
#include "texts/StatoTesti.h"

namespace q4 {

namespace {

int Corrente() { return static_cast<int>(std::lround(testi().TestoCorrenteCopertina)); }

}  // namespace

void FormCopertina::CollegaTesti() {
  Pict_Testo->SetToolTipText(QStringLiteral("inserisce un testo multilinea"));
  Pict_TestoRuotato->SetToolTipText(QStringLiteral("inserisce un testo ruotato (singola linea)"));
  Pict_Testo->Click = [this] { Pict_Testo_Click(); };
  Pict_TestoRuotato->Click = [this] { Pict_TestoRuotato_Click(); };
  Label9->Click = [this] { Label9_Click(); };
  Pict_Testo->MouseMove = [this](int b, int s, double x, double y) {
    Pict_Testo_MouseMove(b, s, x, y);
  };
  Pict_TestoRuotato->MouseMove = [this](int b, int s, double x, double y) {
    Pict_TestoRuotato_MouseMove(b, s, x, y);
  };
  Label9->MouseMove = [this](int b, int s, double x, double y) { Label9_MouseMove(b, s, x, y); };
  Pict_pann_testo->MouseMove = [this](int b, int s, double x, double y) {
    Pict_pann_testo_MouseMove(b, s, x, y);
  };
  MnDimFont =
      std::make_unique<ui::PopupMenu>(QStringLiteral("MnDimFont"), QStringLiteral("dimFont"));
  MnDimFont->SetVisible(false);
  MnDm.push_back(MnDimFont->Add(QStringLiteral("MnDm"), QStringLiteral("1")));
  MnDm[0]->Click = [this] { MnDm_Click(0); };
}

void FormCopertina::MostraFormTestiCopertina() {
  if (SostitutoFormTesti)
    SostitutoFormTesti();
  else
    forms().FormTestiCopertina().ShowModal(this);
  // The window would give the focus back to the button that opened the dialog: the arrow keys
  // that move the text belong to the canvas.
  ImageEnX1->setFocus(Qt::OtherFocusReason);
}

// ---- the new texts ------------------------------------------------------------------------------

void FormCopertina::Pict_Testo_Click() {
  imaging::ImageCanvas& tela = *ImageEnX1;
  album().AlbumModificato = Vero;
  const DatiPagina* copertina = RecordPagina(1);
  if (!copertina) return;
  const int i =
      CreaTestoMultilineaCopertina(tela, *copertina, statoCopertina().DimensioneTestoIniziale);
  testi().TestoCorrenteCopertina = static_cast<float>(i);
  PictOpzioniiFine->SetVisible(false);
  PictNavigatoreBasso->ZOrder(0);
  testiScrittiNelDialogo_ = false;
  MostraFormTestiCopertina();
  tela.SetObjectProperty(i, QStringLiteral("MEMOBORDERSTYLE"), QStringLiteral("5"));
  // A text left as the placeholder goes; one the user wrote stays, even after Annulla.
  if (!TestoScrittoCopertina(tela, i)) {
    tela.RemoveObject(i);
    testi().TestoCorrenteCopertina -= 1;
    // The dialog's colour or shadow wrote the file with the new text in it: written again
    // without it, so no refresh brings it back.
    if (testiScrittiNelDialogo_) SalvaOggettiCopertina();
    return;
  }
  ApplicaParamTesto();
  SalvaOggettiCopertina();
  SalvaPassiStoria(QStringLiteral("testo multilinea"));
  TestoNuovoScelto();
}

void FormCopertina::Pict_TestoRuotato_Click() {
  imaging::ImageCanvas& tela = *ImageEnX1;
  StatoCopertina& c = statoCopertina();
  album().AlbumModificato = Vero;
  AngoloTestoRuotato = 0;
  c.DimensioneTestoIniziale = 21;
  const DatiPagina* copertina = RecordPagina(1);
  if (!copertina) return;
  const int i = CreaTestoRuotatoCopertina(tela, *copertina, AngoloTestoRuotato);
  testi().TestoCorrenteCopertina = static_cast<float>(i);
  PictOpzioniiFine->SetVisible(false);
  PictNavigatoreBasso->ZOrder(0);
  testiScrittiNelDialogo_ = false;
  MostraFormTestiCopertina();
  tela.SetObjectProperty(i, QStringLiteral("TEXT"),
                         tela.GetObjectProperty(i, QStringLiteral("TEXT")));
  tela.SetObjectProperty(i, QStringLiteral("MEMOBORDERSTYLE"), QStringLiteral("5"));
  if (!TestoScrittoCopertina(tela, i) || fondazione().DialogoAnnullato != Falso) {
    tela.RemoveObject(i);
    testi().TestoCorrenteCopertina -= 1;
    if (testiScrittiNelDialogo_) SalvaOggettiCopertina();
    return;
  }
  SalvaOggettiCopertina();
  SalvaPassiStoria(QStringLiteral("testo ruotato"));
  TestoNuovoScelto();
}

void FormCopertina::TestoNuovoScelto() {
  // The creation left the new object's index as the canvas's last report, which keeps the arrow
  // keys off every text; a kept text is the chosen one, as after a double click on it.
  ImageEnX1_CanvasSelectionChanged();
}

void FormCopertina::Label9_Click() { Pict_TestoRuotato_Click(); }

// ---- the scope and the refresh -----------------------------------------------------------------

void FormCopertina::ApplicaParamTesto() {
  const bool tutto = album().AmbitoTesto == u"album";
  // The album walk lets events run between pages: no command may start in its middle.
  if (tutto) SetEnabled(false);
  const EsitoTesti esito =
      q4::ApplicaParamTesto(*ImageEnX1, Corrente(),
                            tutto ? std::function<void()>(ui::DoEvents) : std::function<void()>());
  if (tutto) SetEnabled(true);
  SegnalaEsitoTesti(esito);
}

void FormCopertina::aggiornaTesto() {
  const int i = Corrente();
  q4::aggiornaTesto(*ImageEnX1, i);
  if (i < 0) return;
  SalvaOggettiCopertina();
  testiScrittiNelDialogo_ = true;
}

// ---- hover and the font-size menu --------------------------------------------------------------

// The text buttons light without the reset; their panel's move puts them back at rest.
void FormCopertina::Pict_Testo_MouseMove(int, int, double, double) {
  MostraPulsante(Pict_Testo, QStringLiteral("Pict_testo_giallo"));
}

void FormCopertina::Pict_TestoRuotato_MouseMove(int, int, double, double) {
  MostraPulsante(Pict_TestoRuotato, QStringLiteral("Pict_TestoRuotato_giallo"));
}

void FormCopertina::Label9_MouseMove(int, int, double, double) {
  MostraPulsante(Pict_TestoRuotato, QStringLiteral("Pict_TestoRuotato_giallo"));
}

void FormCopertina::Pict_pann_testo_MouseMove(int, int, double, double) {
  pulsanti_mod_foto_Norm();
}

void FormCopertina::MnDm_Click(int Index) {
  for (int i = 0; i <= 72 && i < static_cast<int>(MnDm.size()); ++i)
    MnDm[static_cast<std::size_t>(i)]->SetChecked(false);
  if (Index < 0 || Index >= static_cast<int>(MnDm.size())) return;
  MnDm[static_cast<std::size_t>(Index)]->SetChecked(true);
}

}  // namespace q4
