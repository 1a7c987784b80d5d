/*
 * Runs a modal dialog in which the user circles red eyes on a photo and corrects them on the image
 * held by the view; a file is written on OK, through ConfermaRitocco. Form_Load marks the dialog
 * as cancelled, chooses the starting image and loads it. Corrections add up, because each works on
 * what the view already holds. FotoCaricata carries the outcome of the load to OK, and Apri reads
 * the shared DialogoAnnullato once the modal loop has ended.
 */
#include "photoedit/FormModifica_OcchiRossi.h"

#include "album/LivelliCanvas.h"
#include "foundation/StatoFondazione.h"
#include "photoedit/ModificaFotoLogica.h"
#include "photoedit/ServiziDialoghi.h"
#include "platform/imaging/ImageCanvasWidget.h"

namespace q4 {

FormModifica_OcchiRossi::FormModifica_OcchiRossi()
    : FinestraDialogo(QStringLiteral("FormModifica_OcchiRossi")) {
  ImageEnX1 = new imaging::ImageCanvasWidget(this);
  ImageEnX1->setObjectName(QStringLiteral("ImageEnX1"));
  ImageEnX1->setGeometry(257, 48, 753, 651);
  ImageEnX1->SetViewSize(753, 651);
  ImageEnX1->ViewFlagA(true);
  ImageEnX1->CanvasMouseMove = [this](int, int, int) { pulsanti_mod_Norm(); };
  ImageEnX1->CanvasKeyDown = [this](int& k, int s) { ImageEnX1_KeyDown(k, s); };
  ImageEnX1->CanvasKeyPress = [this](int& k) { ImageEnX1_KeyPress(k); };

  const auto pulsante = [this](const char* nome, const char* normale, const char* giallo, bool bis,
                               int l, int a) {
    return pulsanti_.Crea(*this, nome, normale, giallo, bis, l, a);
  };
  PictApplica = pulsante("PictApplica", "PictApplica_norm", "PictApplica_giallo", true, 92, 31);
  PictApplica->SetToolTipText(QStringLiteral("applica in anteprima gli occhi rossi"));
  Pict_ripristina = pulsante("Pict_ripristina", "PictRipristinaFoto_norm",
                             "PictRipristinaFoto_giallo", true, 114, 31);
  Pict_ripristina->SetToolTipText(QStringLiteral("ricarica nella finestra la foto originale"));
  PictOK = pulsante("PictOK", "PictOK_norm", "PictOK_giallo", false, 92, 31);
  PictAnnulla = pulsante("PictAnnulla", "PictAnnulla_norm", "PictAnnulla_Giallo", false, 92, 31);
  PictAnnulla->SetToolTipText(QStringLiteral("annula ed esce senza salvare"));
  PictEsci = pulsante("PictEsci", "PictEsci_press", "PictEsci_Giallo", false, 24, 22);
  PictEsci->SetToolTipText(QStringLiteral("chiude la videata"));
  PictApplica->Move(79, 299);
  Pict_ripristina->Move(67, 611);

  PictApplica->Click = [this] { PictApplica_Click(); };
  Pict_ripristina->Click = [this] { Pict_ripristina_Click(); };
  PictOK->Click = [this] { PictOK_Click(); };
  PictAnnulla->Click = [this] { PictAnnulla_Click(); };
  PictEsci->Click = [this] { PictAnnulla_Click(); };
}

// The canvas must be stored before ShowModal, since PictOK_Click runs inside that call and hands
// it on. It is not owned here, and a null one just leaves the layer string unwritten.
bool FormModifica_OcchiRossi::Apri(imaging::ImageCanvas* canvas) {
  canvas_ = canvas;
  ShowModal();
  return fondazione().DialogoAnnullato == Falso;
}

void FormModifica_OcchiRossi::Form_Load() {
  StatoFondazione& f = fondazione();
  f.FormAttivo = QStringLiteral("FormModifica_OcchiRossi");
  // Cancelled until proved otherwise: Escape, cancel and close only unload, so Apri returns false
  // for them without further work.
  f.DialogoAnnullato = Vero;
  ImpostaCornice(15360, 10740);
  SetStartUpPosition(ui::StartUpPosition::CenterOwner);
  ImageEnX1->SetInteractionOption(QStringLiteral("SELECTCIRCLE"), QStringLiteral("1"));
  // Whatever the caller put in FotoInLavoro, the correction starts from the image the slot
  // shows, so an earlier crop is never dropped.
  const DatiFoto* slot = SlotFotoCorrente();
  // With no slot the path is empty, the loader empties the view and FotoCaricata becomes false.
  FotoDaCorreggere = slot ? ImmagineDiPartenza(*slot) : QString();
  f.FotoInLavoro = FotoDaCorreggere;
  azzeraVariabili();
  ImageEnX1->ViewFlagA(false);
  PictOK->Move(35, TopPulsantiBasso(*this, *PictOK));
  PictAnnulla->Move(129, TopPulsantiBasso(*this, *PictAnnulla) + 1);
  PosizionaPulsanteChiudi(*this, *PictEsci, 1);
}

void FormModifica_OcchiRossi::Form_Activate() { ImageEnX1->UpdateView(); }

// Reloads the path fixed in Form_Load, so a restore drops every correction made since the dialog
// opened.
void FormModifica_OcchiRossi::azzeraVariabili() {
  ui::MouseBusy clessidra;
  ImageEnX1->ViewFlagA(true);
  FotoCaricata = CaricaImmagineSlot(*ImageEnX1, FotoDaCorreggere);
  ImageEnX1->ViewFlagA(false);
}

void FormModifica_OcchiRossi::Form_KeyDown(int& KeyCode, int) {
  if (KeyCode == ui::vk::Escape) {
    KeyCode = 0;
    Unload();
  } else if (KeyCode == ui::vk::Return) {
    KeyCode = 0;
    PictOK_Click();
  }
}

// Every key goes back to the round selection first. For Space the key press follows the key down,
// so SCROLL is set last and holds until another key comes down.
void FormModifica_OcchiRossi::ImageEnX1_KeyDown(int&, int) {
  ImageEnX1->SetInteractionOption(QStringLiteral("SELECTCIRCLE"), QStringLiteral("1"));
}

void FormModifica_OcchiRossi::ImageEnX1_KeyPress(int& KeyAscii) {
  if (KeyAscii == ' ')
    ImageEnX1->SetInteractionOption(QStringLiteral("SCROLL"), QStringLiteral("1"));
}

void FormModifica_OcchiRossi::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }
void FormModifica_OcchiRossi::pulsanti_mod_Norm() { pulsanti_.TuttiNormali(); }

void FormModifica_OcchiRossi::PictApplica_Click() {
  // Without a selection there is no area to correct, and the click does nothing.
  if (ImageEnX1->HasSelection()) ImageEnX1->CorrectRedEyes();
}

void FormModifica_OcchiRossi::Pict_ripristina_Click() { azzeraVariabili(); }

void FormModifica_OcchiRossi::PictOK_Click() {
  // FotoCaricata goes along so that the emptied view of a failed load is reported, not saved as
  // the slot's copy.
  ConfermaRitocco(*this, FotoCaricata, ImageEnX1->CurrentImage(), ParolaOcchiRossi, canvas_);
}

void FormModifica_OcchiRossi::PictAnnulla_Click() { Unload(); }

}  // namespace q4
