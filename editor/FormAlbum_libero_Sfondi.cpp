// The page editor's entries into the personal backgrounds: backup and restore of the
// collection.
#include "backgrounds/FormSalvaPersonal.h"
#include "backgrounds/FormSfondiPersonali.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "photoedit/FormModifica_foto.h"
#include "photoedit/ModificaFotoLogica.h"

namespace q4 {

void FormAlbum_libero::CollegaSfondiPersonali() {
  MostraFormSfondiPersonali = [this] { forms().FormSfondiPersonali().ShowModal(this); };
  // The collection window refills the editor's strip after each change, when the editor is up.
  entrateSfondiPersonali().ModificaColori = [](const QString& immagine) -> std::optional<QString> {
    StatoFondazione& f = fondazione();
    f.FotoInLavoro = immagine;
    f.FotoLocaleInLavoro = immagine;
    f.ModificaSfondo = QStringLiteral("Sfondi");
    const bool confermato = forms().FormModifica_foto().Apri(nullptr);
    f.ModificaSfondo.clear();
    if (!confermato) return std::nullopt;
    return FileFotoTemp(immagine);
  };
  entrateSfondiPersonali().RiempiElencoSfondi = [] {
    if (forms().FormAlbum_libero.loaded()) forms().FormAlbum_libero().RiempiElencoSfondi();
  };
}

void FormAlbum_libero::Mnu_salvaPersonal_Click() { forms().FormSalvaPersonal().ShowModal(); }

void FormAlbum_libero::Mnu_ripristinaPersonal_Click() {
  forms().FormSalvaPersonalRestore().ShowModal();
}

}  // namespace q4
