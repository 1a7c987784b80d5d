/*
 * Crops one photo in a modal dialog, and holds the loading and confirming routines that the
 * red-eye dialog also uses. The view is loaded from the slot's image with a starting selection;
 * the selection and the two millimetre boxes follow each other in both directions. A crop changes
 * only the image in the view and sets RitaglioApplicato, without which OK does nothing. Confirming
 * writes the processed copy first and then the note, and leaves the outcome in DialogoAnnullato
 * for Apri.
 */
#include "photoedit/FormRitaglio.h"

#include "album/LivelliCanvas.h"
#include "editing/canvas/Misure.h"
#include "editing/pages/StatoPagine.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "photoedit/ModificaFotoLogica.h"
#include "photoedit/ServiziDialoghi.h"
#include "platform/imaging/ImageCanvasWidget.h"
#include "platform/text/Numeri.h"

namespace q4 {

// The message of a processed copy that could not be written; shared with the red-eye dialog.
void AvvisaCopiaNonScritta(ui::Form* finestra, const QString& errore) {
  // FormMsg is given its texts through the shared state, so they must be set before it is shown.
  StatoFondazione& f = fondazione();
  f.MsgRiga1 = QStringLiteral("ATTENZIONE: non è stato possibile salvare la foto elaborata!");
  f.MsgRiga2 = QStringLiteral("La foto resta come prima. (") + errore + u')';
  f.MsgConAnnulla = Falso;
  forms().FormMsg().ShowModal(finestra);
}

// The order protects the slot: the note and the layer string change only after the copy has been
// written, so a failure leaves both as they were. Either outcome sets DialogoAnnullato before
// unloading, because the caller reads it as soon as the modal call returns.
void ConfermaRitocco(ui::Form& finestra, bool caricata, const QImage& immagine, const QString& tipo,
                     imaging::ImageCanvas* canvas) {
  DatiFoto* slot = SlotFotoCorrente();
  if (!slot) return;
  QString errore;
  // An image that was not loaded stops the test before any writing, so an empty view never becomes
  // the copy. The error text is still empty in that case, hence the fixed wording below.
  if (!caricata || !ScriviCopiaElaborata(*slot, immagine, errore)) {
    AvvisaCopiaNonScritta(&finestra, caricata ? errore : QStringLiteral("foto non letta"));
    fondazione().DialogoAnnullato = Vero;
    finestra.Unload();
    return;
  }
  // The new note is built from the old one and the kind of retouch, and the same string goes to
  // the slot and to field 12.
  const QString nota = NotaDopo(slot->ParamRitaglio, tipo);
  slot->ParamRitaglio = nota;
  if (canvas) aggiornaLayerStringa(*canvas, 12, nota);
  fondazione().DialogoAnnullato = Falso;
  finestra.Unload();
}

// Loads the slot's image into a view at 300 dpi; false, with the view emptied, when it cannot
// be read.
bool CaricaImmagineSlot(imaging::ImageCanvas& vista, const QString& percorso) {
  vista.SystemDPI(300);
  vista.SetDPI(300, 300);
  vista.SetIOProperty(QStringLiteral("JPEG_QUALITY"), QStringLiteral("100"));
  vista.LayersCurrent(0);
  // A selection left from the previous image would not fit the new one. The empty path is tested
  // before loading, so it takes the same way as an unreadable file.
  vista.ClearSelection();
  if (!percorso.isEmpty() && vista.LoadFromFile(percorso)) {
    vista.LayersSetResampleFilter(vista.LayersCurrent(), 0);
    return true;
  }
  vista.SetCurrentImage(QImage());
  return false;
}

FormRitaglio::FormRitaglio() : FinestraDialogo(QStringLiteral("FormRitaglio")) {
  ImageEnX1 = new imaging::ImageCanvasWidget(this);
  ImageEnX1->setObjectName(QStringLiteral("ImageEnX1"));
  ImageEnX1->setGeometry(138, 45, 768, 501);
  ImageEnX1->SetViewSize(768, 501);
  // A click on the photo leaves the keyboard where it was, for instance in a size box.
  ImageEnX1->setFocusPolicy(Qt::NoFocus);
  ImageEnX1->ViewFlagA(true);
  // Moves over the photo also refresh the size boxes, so they follow the selection while it is
  // being dragged.
  ImageEnX1->CanvasMouseMove = [this](int, int, int) {
    pulsanti_mod_Norm();
    MisureDallaSelezione();
  };

  const auto pulsante = [this](const char* nome, const char* normale, const char* giallo, bool bis,
                               int l, int a) {
    return pulsanti_.Crea(*this, nome, normale, giallo, bis, l, a);
  };
  PictApplica = pulsante("PictApplica", "PictApplica_norm", "PictApplica_giallo", true, 92, 31);
  PictApplica->SetToolTipText(QStringLiteral("applica in anteprima il ritaglio"));
  Pict_ripristina = pulsante("Pict_ripristina", "PictRipristinaFoto_norm",
                             "PictRipristinaFoto_giallo", true, 114, 31);
  Pict_ripristina->SetToolTipText(QStringLiteral("ricarica nella finestra la foto originale"));
  PictOK = pulsante("PictOK", "PictOK_press", "PictOK_giallo", false, 92, 31);
  PictAnnulla = pulsante("PictAnnulla", "PictAnnulla_Press", "PictAnnulla_Giallo", false, 92, 31);
  PictEsci = pulsante("PictEsci", "PictEsci_press", "PictEsci_Giallo", false, 24, 22);
  PictApplica->Move(23, 238);
  Pict_ripristina->Move(13, 305);
  PictOK->Move(25, 478);
  PictAnnulla->Move(24, 514);

  const auto etichetta = [this](const char* nome, const QString& testo, int x, int y) {
    auto* l = new ui::Label(this, QString::fromLatin1(nome));
    l->SetCaption(testo);
    l->SetFontName(QStringLiteral("Arial"));
    l->SetAutoSize(true);
    l->Move(x, y);
    return l;
  };
  Label2 = etichetta("Label2", QStringLiteral("larg."), 223, 561);
  Label3 = etichetta("Label3", QStringLiteral("alt."), 309, 561);
  const auto casella = [this](const char* nome, int x) {
    auto* t = new ui::TextBox(this, QString::fromLatin1(nome));
    t->setGeometry(x, 560, 40, 21);
    t->SetAlignment(ui::Alignment::Center);
    t->SetText(QStringLiteral("0"));
    t->GotFocus = [t] { t->selectAll(); };
    t->KeyPress = [this, t](int& k) { Tx_KeyPress(t, k); };
    CtrlASelezionaTutto(t);
    return t;
  };
  Tx_X = casella("Tx_X", 248);
  Tx_Y = casella("Tx_Y", 334);
  LabMessaggio = new ui::Label(this, QStringLiteral("LabMessaggio"));
  LabMessaggio->SetAlignment(ui::Alignment::Center);
  LabMessaggio->SetFontName(QStringLiteral("Arial"));
  LabMessaggio->Move(376, 555, 397, 36);

  PictApplica->Click = [this] { PictApplica_Click(); };
  Pict_ripristina->Click = [this] { Pict_ripristina_Click(); };
  PictOK->Click = [this] { PictOK_Click(); };
  PictAnnulla->Click = [this] { PictAnnulla_Click(); };
  PictEsci->Click = [this] { PictAnnulla_Click(); };
}

bool FormRitaglio::Apri(imaging::ImageCanvas* canvas) {
  canvas_ = canvas;
  ShowModal();
  return fondazione().DialogoAnnullato == Falso;
}

void FormRitaglio::Form_Load() {
  StatoFondazione& f = fondazione();
  f.FormAttivo = QStringLiteral("FormRitaglio");
  ImpostaCornice(923 * ui::TwipsPerPixel, 597 * ui::TwipsPerPixel);
  SetStartUpPosition(ui::StartUpPosition::CenterOwner);
  f.DialogoAnnullato = Vero;
  PosizionaPulsanteChiudi(*this, *PictEsci, 1);
  // With the cover open the page is set to 1, and this must come before azzeraVariabili, which
  // looks up the current slot.
  if (statoPagine().CopertinaAperta != Falso) album().PaginaCorrente = 1;
  azzeraVariabili();
  // Typed characters go to the size boxes first.
  SetKeyPreview(false);
  LabMessaggio->SetCaption(
      QStringLiteral("Per mantenere le proporzioni del ritaglio\ntenere premuto il tasto 'Alt'"));
  // The picture of OK follows RitaglioApplicato: this one while there is no crop to confirm,
  // "PictOK_press" once there is.
  MostraImmagineFoto(PictOK, QStringLiteral("PictOK_norm"), false);
  RitaglioApplicato = false;
}

// Reloads the slot's image and sets the selection up again, both at opening and on restore. The
// caller resets RitaglioApplicato.
void FormRitaglio::azzeraVariabili() {
  ui::MouseBusy clessidra;
  const DatiFoto* slot = SlotFotoCorrente();
  fondazione().FotoInLavoro = slot ? ImmagineDiPartenza(*slot) : QString();
  ImageEnX1->CanvasFlagA(false);
  ImageEnX1->CanvasFlagC(false);
  FotoCaricata = CaricaImmagineSlot(*ImageEnX1, fondazione().FotoInLavoro);
  ImageEnX1->SetInteractionOption(QStringLiteral("SELECTRECT"), QStringLiteral("1"));
  ImageEnX1->SelectionFlagA(true);
  ImageEnX1->SelectionFlagB(true);
  ImageEnX1->LayersSetLocked(0, false);
  ImageEnX1->SelectionFlagC(true);
  if (FotoCaricata) {
    const QRect s = SelezioneIniziale(QSize(ImageEnX1->ImageWidth(), ImageEnX1->ImageHeight()));
    // Right and bottom are left plus width and top plus height, not QRect's right() and bottom(),
    // which are one less: left 10 and width 100 give 110 here, where right() gives 109.
    // MisureDallaSelezione subtracts the edges in the same way, so the width comes back as 100.
    ImageEnX1->SetSelectionRect(s.left(), s.top(), s.left() + s.width(), s.top() + s.height());
  }
  MisureDallaSelezione();
}

void FormRitaglio::MisureDallaSelezione() {
  const QRect s(ImageEnX1->SelectionLeft(), ImageEnX1->SelectionTop(),
                ImageEnX1->SelectionRight() - ImageEnX1->SelectionLeft(),
                ImageEnX1->SelectionBottom() - ImageEnX1->SelectionTop());
  const QSize mm = MisureInMillimetri(s);
  Tx_X->SetText(text::CStrLong(mm.width()));
  Tx_Y->SetText(text::CStrLong(mm.height()));
}

void FormRitaglio::calcolaMisure() {
  if (!FotoCaricata) return;
  // Only the corner matters: the typed sizes replace the 1 by 1, so the selection keeps its top
  // left point.
  const QRect attuale(ImageEnX1->SelectionLeft(), ImageEnX1->SelectionTop(), 1, 1);
  const QRect s = SelezioneDigitata(attuale, ValoreNumero(Tx_X->Text()), ValoreNumero(Tx_Y->Text()),
                                    QSize(ImageEnX1->ImageWidth(), ImageEnX1->ImageHeight()));
  ImageEnX1->SetSelectionRect(s.left(), s.top(), s.left() + s.width(), s.top() + s.height());
}

void FormRitaglio::Tx_KeyPress(ui::TextBox* casella, int& KeyAscii) {
  // Enter applies both boxes together and moves to the other one, where GotFocus selects the text
  // so that typing replaces it.
  if (KeyAscii == 13) {
    KeyAscii = 0;
    calcolaMisure();
    (casella == Tx_X ? Tx_Y : Tx_X)->SetFocus();
    return;
  }
  if (!CarattereAmmesso(KeyAscii)) KeyAscii = 0;
}

// Enter confirms the dialog only when neither size box has the focus; there it belongs to
// Tx_KeyPress, which applies the typed size.
void FormRitaglio::Form_KeyDown(int& KeyCode, int) {
  if (KeyCode == ui::vk::Escape) {
    KeyCode = 0;
    Unload();
  } else if (KeyCode == ui::vk::Return && focusWidget() != Tx_X && focusWidget() != Tx_Y) {
    KeyCode = 0;
    PictOK_Click();
  }
}

void FormRitaglio::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }
void FormRitaglio::pulsanti_mod_Norm() { pulsanti_.TuttiNormali(); }

void FormRitaglio::PictApplica_Click() {
  // The selection is cleared after each crop, so a second click does nothing until a new area is
  // marked.
  if (!ImageEnX1->HasSelection()) return;
  ui::DoEvents();
  ImageEnX1->CropToSelection();
  ui::DoEvents();
  // The old selection was measured on the image before the crop and no longer matches it.
  ImageEnX1->ClearSelection();
  RitaglioApplicato = true;
  MostraImmagineFoto(PictOK, QStringLiteral("PictOK_press"), false);
}

void FormRitaglio::Pict_ripristina_Click() {
  // All crops made since the dialog opened are dropped, and OK is idle again.
  azzeraVariabili();
  RitaglioApplicato = false;
  MostraImmagineFoto(PictOK, QStringLiteral("PictOK_norm"), false);
}

void FormRitaglio::PictOK_Click() {
  // Without a crop the click is ignored and the dialog stays open, so no copy is written for an
  // unchanged photo.
  if (RitaglioApplicato)
    ConfermaRitocco(*this, FotoCaricata, ImageEnX1->CurrentImage(), ParolaRitaglio, canvas_);
}

void FormRitaglio::PictAnnulla_Click() { Unload(); }

}  // namespace q4
