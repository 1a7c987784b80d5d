// The online services' procedures of the page editor: the affiliation dialog, the site and the
// update check. The work is the online services'; the window lends itself as their view.
#include "editor/FineProgramma.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/CorniceDialogo.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "online/AggiornamentoSoftware.h"
#include "online/FormAperturaAffilia.h"
#include "platform/forms/pointer.h"

namespace q4 {

void FormAlbum_libero::ApreAffiliazione() { forms().FormAperturaAffilia().ShowModal(this); }

void FormAlbum_libero::ApreSitoWeb() { q4::ApreSitoWeb(); }

void FormAlbum_libero::ControlloAggSoftware(bool MostraMessaggi) {
  FinestraAggiornamento finestra;
  finestra.Occupata = [this](bool occupata) {
    if (occupata) {
      Show();
      Label3->SetCaption(QString());
    }
    SetMousePointer(occupata ? ui::MousePointer::Hourglass : ui::MousePointer::Default);
    setEnabled(!occupata);
  };
  finestra.Esci = [this] {
    PictEsci_Click();
    return ProgrammaTerminato();
  };
  finestra.PrimaDellaChiusura = [this] {
    fondazione().StatoFinestre[0] = 0;
    editor().InizioBarraProgresso = -AzzeraBarraProgresso(*this);
  };
  q4::ControlloAggSoftware(MostraMessaggi, finestra);
}

}  // namespace q4
