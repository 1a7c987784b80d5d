#pragma once
// FormAnteprimaVideo: the render window of a print job. Its activation prepares the job from the
// hand-over and the print parameters, has the cover's print copies made, runs the render on
// every core while it moves its two bars, and closes itself; "annulla" stops the job, which then
// leaves the output folder as it was. AvviaStampa shows it and tells the user how it ended.
#include <QString>

#include "foundation/CorniceDialogo.h"
#include "print/RenderStampa.h"

namespace q4 {

// The job of the album in memory with the hand-over's options and the print parameters.
LavoroStampa PreparaLavoroStampa();
// The folder of every album's prints: desktop, "album di QUARNELO4/JPG".
QString CartellaJpgStampe();
// The output folder of the album: that folder and the album's name.
QString CartellaStampeAlbum();
// What print jobs killed on the way left in that folder, of the album named or of every album,
// is swept (RipulisciLavoriInterrotti).
void RipulisciStampeInterrotte(const QString& nomeAlbum = {});

class FormAnteprimaVideo : public FinestraDialogo {
 public:
  FormAnteprimaVideo();

  ui::Label* PictMessaggio;
  ui::PictureBox* Picture1;
  ui::Label* LabUnita;
  ui::Label* LabCaricamentiInCorso;
  BarraProgresso Barra1;
  BarraProgresso Barra2;
  ui::PictureBox* PictEsci;  // "annulla la composizione delle pagine"

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;
  void PictEsci_Click();

  // The job's outcome, for AvviaStampa (also in stampa()).
  EsitoStampa Esito;

  // The bars and captions for where the job stands: the first bar over the pages, sheets and
  // cover, the second over the photos the workers have drawn.
  void MostraAvanzamento(const ProgressoStampa& p);

 private:
  void Esegui();
  void Aggiorna();
  bool avviato_ = false;
  bool inCorso_ = false;
  ProgressoStampa progresso_;
  std::unique_ptr<ui::MouseBusy> occupato_;
};

// Shows the render window modally over `finestra` and reports: the success message and the
// output folder opened (the PDF files too) when the whole set was made; else the list of what
// failed (or that it was cancelled), the output folder as it was. `tipo` "JPG" or "PDF".
void AvviaStampa(ui::Form* finestra, const QString& tipo);

}  // namespace q4
