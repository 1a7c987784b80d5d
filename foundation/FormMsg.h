#pragma once
// FormMsg, the program's one modal message and question window, and the two shared routines
// that wrap it.
//
// Protocol (the values live in fondazione()): set MsgRiga1, MsgRiga2 and MsgConAnnulla; for a
// picture or a list set one of MsgMostraFoto (with MsgFotoMostrata, the preview
// file of the photo shown), MsgMostraFile (with MsgFile) or MsgConElenco (with MsgElenco); show
//   forms().FormMsg().ShowModal();
// then read RisultatoDialogo: -1 for OK (button or Enter), 0 for Annulla, the close button or
// Esc. Then set the mode back to False: the window resets none of its inputs.
//
// While ModoNuovoAlbum is "NuovoAlbum" the window offers the tick box "non visualizzare più per
// questa sessione di lavoro"; once ticked (NonMostrareSessione), every later message of that
// flow is answered -1 at once, without being shown.
#include <QString>
#include <functional>

#include "foundation/CorniceDialogo.h"

namespace q4 {

namespace imaging {
class ImageCanvasWidget;
}

class FormMsg : public FinestraDialogo {
 public:
  FormMsg();

  ui::PictureBox* PictChiudi;
  ui::Label* Label1;
  ui::Label* Label2;
  ui::CheckBox* Check1;
  ui::ListBox* List1;
  imaging::ImageCanvasWidget* ImageEnX1;  // the picture of the picture modes, 86 x 74
  ui::PictureBox* PictOK;
  ui::PictureBox* PictAnnulla;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_MouseMove(int Button, int Shift, double X, double Y) override;
  void pulsanti_mod_Norm() override;

  void PictOK_Click();
  void PictAnnulla_Click();
  void PictChiudi_Click();
  void Check1_Click();
  void PictOK_MouseMove(int Button, int Shift, double X, double Y);
  void PictAnnulla_MouseMove(int Button, int Shift, double X, double Y);
  void PictChiudi_MouseMove(int Button, int Shift, double X, double Y);
  void Label1_MouseMove(int Button, int Shift, double X, double Y);
  void Label2_MouseMove(int Button, int Shift, double X, double Y);

 private:
  // A text that needs more lines than its place gives pushes what lies below it down, and the
  // window grows by as much (within the screen); texts that fit leave the layout as it is.
  void AdattaAlTesto();
};

// The message window with its two lines, OK alone or OK and Annulla (for this message only),
// over `proprietario` (the active window when none); true when it was left with OK.
bool MostraDueRighe(const QString& riga1, const QString& riga2, bool conAnnulla = false,
                    ui::Form* proprietario = nullptr);

// The notice that an operation was stopped by an error: "errore " and the error's text, then
// "operazione annullata", OK alone. The result is not read.
void MostraErroreAnnullato(const QString& descrizioneErrore);

// The notice of a command stopped because the memory ran out (the windows' net for handlers,
// ui::SetOutOfMemoryNotice): what happened and what to do, OK alone. Over a message window
// already open (the memory ran out while it showed) nothing more is shown.
void AvvisoMemoriaInsufficiente();

// Before a file is overwritten: when a file exists at `percorso`, asks "L'album esiste già!
// Vuoi sovrascriverlo?" with Annulla offered and returns true for OK; true at once when there
// is no file there.
bool ChiediSovrascrivi(const QString& percorso);

// The repaint the editor window open under the messages wants when one comes up over it: the
// cover editor sets it while it is loaded and clears it when it unloads.
void ImpostaRidisegnoDietroMessaggio(std::function<void()> ridisegna);

// A caption as a label shows it: the carriage returns the callers put between lines become
// line breaks.
QString TestoEtichetta(const QString& testo);

}  // namespace q4
