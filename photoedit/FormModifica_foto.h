#pragma once
// FormModifica_foto: the colour and tone of one placed photo (brightness, contrast, saturation,
// red, green and blue, grey, sepia, mirrors) with a live preview on a reduced copy, or of the
// image of a new personal background (ModificaSfondo "Sfondi").
//
// Hand-over: PaginaCorrente and FotoCorrente point at the slot, FotoInLavoro names the image the
// reduced copy is made from; for a background FotoInLavoro is the image being made. The caller
// opens it with Apri, giving the canvas whose layer string OK writes (the page editor's, or the
// cover editor's while PaginaCorrente is 1; none for a background):
//   if (forms().FormModifica_foto().Apri(ImageEnX1)) { rebuild the layer, record the step }
// Apri returns true when OK stored the settings (DialogoAnnullato 0). For a photo OK writes the
// slot's Riflette, VariazioneColori, LumContrSatur, Grigio and fields 2 to 5 of the layer
// string, never a photo file; for a background it writes the edited full image to its scratch
// file (FileFotoTemp) and nothing else.
#include <QImage>
#include <array>
#include <memory>

#include "foundation/CorniceDialogo.h"
#include "photoedit/ModificaFotoLogica.h"
#include "photoedit/PulsantiFoto.h"

namespace q4 {

namespace imaging {
class ImageCanvas;
class ImageCanvasWidget;
}  // namespace imaging

class FormModifica_foto : public FinestraDialogo {
 public:
  FormModifica_foto();
  ~FormModifica_foto() override;

  // Binds the dialog to `canvas`, shows it modally and tells whether OK stored the result.
  bool Apri(imaging::ImageCanvas* canvas);

  ui::PictureBox* PictEsci;
  imaging::ImageCanvasWidget* ImageEnX1;  // the preview, 752 x 652
  ui::PictureBox* Pict_seppia;
  ui::PictureBox* Pict_grigio;
  ui::PictureBox* PictRifletti_Orizz;
  ui::PictureBox* PictRifletti_Vert;
  ui::PictureBox* Pict_ripristina;
  ui::PictureBox* PictAnteprima;
  ui::Label* Label2;
  ui::PictureBox* PictAnnulla;
  ui::PictureBox* PictOk;
  ui::Timer* TimerRipetizione;  // the repeat of a held minus or plus button

  // One adjustment row: its scale, mark, minus and plus buttons and entry box.
  struct RigaRegolazione {
    ui::PictureBox* scala = nullptr;
    ui::PictureBox* tacca = nullptr;
    ui::PictureBox* meno = nullptr;
    ui::PictureBox* piu = nullptr;
    ui::TextBox* casella = nullptr;
  };
  std::array<RigaRegolazione, NumeroRighe> Righe;
  RigaRegolazione& RigaDi(Riga r) { return Righe[size_t(r)]; }

  // ---- state ----
  ValoriFoto Valori;
  bool AnteprimaAttiva = true;
  bool ModificheFatte = true;
  QString EstensioneFoto;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  // ---- procedures ----
  void RiduciFoto();
  void azzeraVariabili();
  void coloraFoto();
  void centraBarrette();

  // ---- handlers ----
  void Pict_grigio_Click();
  void Pict_seppia_Click();
  void PictRifletti_Orizz_Click();
  void PictRifletti_Vert_Click();
  void PictAnteprima_Click();
  void Pict_ripristina_Click();
  void PictOK_Click();
  void PictAnnulla_Click();
  void PictEsci_Click();
  void Scala_MouseDown(Riga r, double X);
  void Pulsante_MouseDown(Riga r, int passo);
  void Pulsante_MouseUp();
  void TimerRipetizione_Timer();
  void Casella_KeyPress(Riga r, int& KeyAscii);
  void Casella_LostFocus(Riga r);

  // The reduced copy as loaded (the preview's snapshot) and the full image of a background.
  const QImage& CopiaRidotta() const { return ridotta_; }

 private:
  void Apertura();
  void AccendiERidisegna();  // the preview switched on, then redrawn
  void MostraValoriNelleCaselle();
  void TacchePerValori();
  void ApplicaCasellaRiga(Riga r, bool invio);
  void PassoRipetuto();
  void FermaRipetizione();
  void Chiudi();
  const DatiFoto& SlotDiBase() const;

  imaging::ImageCanvas* canvas_ = nullptr;
  bool aperto_ = false;
  QImage ridotta_;
  DatiFoto neutro_;
  Riga rigaPremuta_ = Riga::Luminosita;
  int passoPremuto_ = 0;
  PulsantiFoto pulsanti_;
};

}  // namespace q4
