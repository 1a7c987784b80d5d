// The cover editor's photo and history handlers: each reads its controls, runs the shared photo
// routines on the cover's views and writes the result back.
#include <QGuiApplication>

#include "album/DatiAlbum.h"
#include "cover/EffettiCopertina.h"
#include "cover/FormCopertina.h"
#include "cover/StatoCopertina.h"
#include "editing/canvas/BarreOpacita.h"
#include "editing/canvas/PannelloStoria.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/photos/AggiornaLivello.h"
#include "editing/photos/ComandiFoto.h"
#include "editing/photos/InserisciFoto.h"
#include "editing/photos/StatoFoto.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/FormCartelle.h"
#include "photoedit/FormModifica_OcchiRossi.h"
#include "photoedit/FormModifica_foto.h"
#include "photoedit/FormRitaglio.h"
#include "platform/forms/keys.h"
#include "platform/imaging/NumberText.h"

namespace q4 {

// ---- the cover history ------------------------------------------------------------------------

void FormCopertina::SalvaPassiStoria(const QString& azione) {
  StatoCopertina& c = statoCopertina();
  if (statoCanvas().StoriaAttiva == Falso) return;
  q4::SalvaPassiStoria(finestraPagina_, azione);
  // A recording after an older entry drops the entries after it: an older entry chosen among
  // those is no more.
  if (c.UltimoPassoScelto >= List2->ListIndex()) c.UltimoPassoScelto = -1;
}

void FormCopertina::List2_Click() {
  StatoCopertina& c = statoCopertina();
  StatoCanvas& sc = statoCanvas();
  if (sc.SalvataggioPasso != Falso) return;
  const int scelto = List2->ListIndex();
  if (scelto < 0) return;
  if (scelto < List2->ListCount() - 1) c.UltimoPassoScelto = scelto;
  SetEnabled(false);
  SetMousePointer(ui::MousePointer::Hourglass);
  const EsitoRipristino esito = RipristinaPasso(finestraPagina_, ImageEnMultiX1, scelto + 1, 1);
  if (esito.caricato) {
    AggiornaDati();
    SalvaOggettiCopertina();  // the texts brought back are what a photo refresh reads
    // The cover comes back with no photo chosen: nothing of the one chosen before stays on view.
    Pic_contenitore_puls_foto->SetVisible(false);
    Pict_rotazione->SetVisible(false);
    if (MisureXY_legge) MisureXY_legge();
    if (MisureWH_legge) MisureWH_legge();
    DidascaliaSfondoCopertina(finestraPagina_);
    pulsanti_mod_foto_Norm();
    album().AlbumModificato = Vero;
    c.VoceStoriaMostrata = scelto;
  } else if (c.VoceStoriaMostrata >= 0 && c.VoceStoriaMostrata < List2->ListCount()) {
    // Nothing was restored: the cover and the list stay where they stood, and the next step
    // follows that entry.
    sc.SalvataggioPasso = Vero;
    List2->SetListIndex(c.VoceStoriaMostrata);
    sc.SalvataggioPasso = Falso;
  }
  SetEnabled(true);
  // The keys let go while the restore ran (the releases of Ctrl+Z, Alt+Z) may not reach the
  // window (a disabled window drops them): their key-up runs now, or the Ctrl or Alt mode would
  // outlast its key and the next press on the cover would keep the old photo or leave the photos
  // unmovable.
  if (ModoSenzaTasto(ui::ShiftState(QGuiApplication::queryKeyboardModifiers()))) {
    int tasto = 0;
    Form_KeyUp(tasto, 0);
  }
  SetMousePointer(ui::MousePointer::Default);
  const MessaggioRipristino m =
      MessaggioRipristinoNonRiuscito(finestraPagina_, esito, scelto + 1, List2->List(scelto));
  if (!m.riga1.isEmpty()) MostraDueRighe(m.riga1, m.riga2, false, this);
}

void FormCopertina::Pict_p_storia_Click() {
  if (statoCanvas().StoriaAttiva == Falso) return;
  Pict_Storia->SetVisible(!Pict_Storia->Visible());
  if (Pict_Storia->Visible()) Pict_Storia->raise();
  pulsanti_mod_foto_Norm();
}

void FormCopertina::Pict_chiudiStoria_Click() {
  Pict_Storia->SetVisible(false);
  pulsanti_mod_foto_Norm();
}

void FormCopertina::Picture11_MouseDown(int, int, double X, double Y) {
  StatoCanvas& c = statoCanvas();
  c.PannelloX = int(imaging::RoundEven(X));
  c.PannelloY = int(imaging::RoundEven(Y));
}

void FormCopertina::Picture11_MouseMove(int Button, int, double X, double Y) {
  pulsanti_mod_foto_Norm();
  if (Button == ui::LeftButton) SpostaFinestraStoria(X, Y);
}

void FormCopertina::SpostaFinestraStoria(double X, double Y) {
  const StatoCanvas& c = statoCanvas();
  const PosizionePannello p = PosizionePannelloStoria(
      X, Y, c.PannelloX, c.PannelloY, Pict_Storia->Left(), Pict_Storia->Top(), Pict_Storia->Width(),
      ScaleWidth(), ScaleHeight());
  Pict_Storia->SetLeft(p.sinistra);
  Pict_Storia->SetTop(p.alto);
  Pict_Storia->raise();
  ui::DoEvents();
}

// ---- wiring -------------------------------------------------------------------------------------

void FormCopertina::CollegaFoto() {
  FinestraPagina& p = finestraPagina_;
  // A layer rebuilt disables the canvas meanwhile: a click then reaches nothing.
  p.PictPagina = ImageEnX1;
  p.HScroll1 = HScroll1;
  p.LabPerCento = LabPerCento;

  FinestraFoto& f = finestraFoto_;
  f.Pict_allineaSU = Pict_allineaSU;
  f.Pict_allineaGiu = Pict_allineaGiu;
  f.Pict_allineaSX = Pict_allineaSX;
  f.Pict_allineaDX = Pict_allineaDX;
  f.Pict_occhiRossi = Pict_occhiRossi;
  f.Pict_modificaFoto = Pict_modificaFoto;
  f.Pict_cancellaFoto = Pict_cancellaFoto;
  f.Pict_ombra_OFF = Pict_ombra_OFF;
  f.Pict_ruota = Pict_ruota;
  f.Pict_ruota_off = Pict_ruota_off;
  f.Pict_ritaglio = Pict_ritaglio;
  f.Pict_trasparenza = Pict_trasparenza;
  f.ImageEnMultiX5 = ImageEnMultiX5;
  f.ImageEnMultiX6 = ImageEnMultiX6;
  // The photo dialogs work on the cover canvas, whose layer strings they write.
  f.FormModifica_foto = [this] {
    if (SostitutoModificaFoto)
      SostitutoModificaFoto();
    else
      forms().FormModifica_foto().Apri(ImageEnX1);
  };
  f.FormModifica_OcchiRossi = [this] {
    if (SostitutoOcchiRossi)
      SostitutoOcchiRossi();
    else
      forms().FormModifica_OcchiRossi().Apri(ImageEnX1);
  };
  f.FormRitaglio = [this] {
    if (SostitutoRitaglio)
      SostitutoRitaglio();
    else
      forms().FormRitaglio().Apri(ImageEnX1);
  };

  // The window's hooks that the canvas code calls.
  aggiornaLivello = [this] { q4::aggiornaLivello(finestraPagina_); };
  IlluminaLIvelli = [this] { q4::IlluminaLIvelli(*ImageEnX1); };

  ImageEnMultiX1->ThumbClick = [this](int i) { ImageEnMultiX1_ThumbClick(i); };
  PictCaricaFoto->Click = [this] { PictCaricaFoto_Click(); };
  HScroll1->Change = [this] { HScroll1_Change(); };
  HScroll1->Scroll = [this] { HScroll1_Scroll(); };
  Pict_BloccaFoto->Click = [this] { Pict_BloccaFoto_Click(); };
  Pict_PortaSu->Click = [this] { Pict_PortaSu_Click(); };
  Pict_PortaGiu->Click = [this] { Pict_PortaGiu_Click(); };
  Pict_ombra->Click = [this] { Pict_ombra_Click(); };
  Pict_ombra_OFF->Click = [this] { Pict_ombra_OFF_Click(); };
  Pict_ripristina->Click = [this] { Pict_ripristina_Click(); };
  Pict_ritaglio->Click = [this] { Pict_ritaglio_Click(); };
  Pict_modificaFoto->Click = [this] { Pict_modificaFoto_Click(); };
  Pict_occhiRossi->Click = [this] { Pict_occhiRossi_Click(); };
  Pict_ruota->Click = [this] { Pict_ruota_Click(); };
  Pict_ruota_off->Click = [this] { Pict_ruota_off_Click(); };
  Pict_p_storia->Click = [this] { Pict_p_storia_Click(); };
  Mnu_storia->Click = [this] { Pict_p_storia_Click(); };
  Pict_chiudiStoria->Click = [this] { Pict_chiudiStoria_Click(); };
  Pict_p_storia->MouseMove = [this](int, int, double, double) {
    pulsanti_mod_foto_Norm();
    MostraPulsante(Pict_p_storia, QStringLiteral("Pict_storia_giallo"));
  };
  Pict_chiudiStoria->MouseMove = [this](int, int, double, double) {
    pulsanti_mod_foto_Norm();
    MostraPulsante(Pict_chiudiStoria, QStringLiteral("PictEsci_Storia_giallo"));
  };
  Picture11->MouseDown = [this](int b, int s, double x, double y) {
    Picture11_MouseDown(b, s, x, y);
  };
  Picture11->MouseMove = [this](int b, int s, double x, double y) {
    Picture11_MouseMove(b, s, x, y);
  };
  Mn_opzione_PortaPrimo->Click = [this] { Mn_opzione_PortaPrimo_Click(); };
  Mn_opzione_PortaFondo->Click = [this] { Mn_opzione_PortaFondo_Click(); };
}

// ---- the photo strip, loading photos, the opacity bar ------------------------------------------

void FormCopertina::ImageEnMultiX1_ThumbClick(int indice) {
  const EsitoClicFoto esito = q4::ImageEnMultiX1_ThumbClick(finestraFoto_, indice);
  if (esito.rimozione || !esito.posata) return;
  ImageEnX1->UpdateView();
}

void FormCopertina::PictCaricaFoto_Click() {
  StatoFondazione& f = fondazione();
  f.RisultatoDialogo = 0;
  forms().FormCartelle().ShowModal();
  Picture5->SetVisible(false);
  ui::DoEvents();
  if (f.RisultatoDialogo != -1) return;
  foto().ComposizioneAutomatica = Falso;
  album().AlbumModificato = Vero;
  // The photos tab's own click: its tab pressed and the strip with the new photos in view.
  PictPannellino_MouseDown(2, ui::LeftButton, 0, 0, 0);
}

void FormCopertina::HScroll1_Change() { ApplicaOpacitaFoto(finestraPagina_, true); }
void FormCopertina::HScroll1_Scroll() { ApplicaOpacitaFoto(finestraPagina_, false); }

// ---- lock, order, shadow
// -------------------------------------------------------------------------

void FormCopertina::Pict_BloccaFoto_Click() {
  q4::Pict_BloccaFoto_Click(finestraFoto_);
  pulsanti_mod_foto_Norm();
}

void FormCopertina::Pict_PortaSu_Click() { q4::Pict_PortaSu_Click(finestraFoto_); }
void FormCopertina::Pict_PortaGiu_Click() { q4::Pict_PortaGiu_Click(finestraFoto_); }
void FormCopertina::Mn_opzione_PortaPrimo_Click() {
  LivelliFotoPrimoPiano(finestraFoto_, ImageEnX1->LayersCurrent());
}
void FormCopertina::Mn_opzione_PortaFondo_Click() {
  LivelliFotoInFonfo(finestraFoto_, ImageEnX1->LayersCurrent());
}

void FormCopertina::Pict_ombra_Click() { q4::Pict_ombra_Click(finestraFoto_); }
void FormCopertina::Pict_ombra_OFF_Click() { q4::Pict_ombra_OFF_Click(finestraFoto_); }

// ---- restore, crop, edit, red eye, rotation ---------------------------------------------------

void FormCopertina::Pict_ripristina_Click() {
  q4::Pict_ripristina_Click(finestraFoto_);
  pulsanti_mod_foto_Norm();
}

void FormCopertina::Pict_ritaglio_Click() {
  q4::Pict_ritaglio_Click(finestraFoto_);
  pulsanti_mod_foto_Norm();
}

void FormCopertina::Pict_modificaFoto_Click() { q4::Pict_modificaFoto_Click(finestraFoto_); }
void FormCopertina::Pict_occhiRossi_Click() {
  q4::Pict_occhiRossi_Click(finestraFoto_);
  pulsanti_mod_foto_Norm();
}

void FormCopertina::Pict_ruota_Click() { q4::Pict_ruota_Click(finestraFoto_); }
void FormCopertina::Pict_ruota_off_Click() { q4::Pict_ruota_off_Click(finestraFoto_); }

}  // namespace q4
