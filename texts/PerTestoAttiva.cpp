/*
 * Re-enables the three panels passed in, through the shared Abilita helper, and supplies the fixed
 * placeholder wording as a QString.
 */
#include "texts/PerTestoAttiva.h"

#include "album/AiutiFinestra.h"

namespace q4 {

void PerTestoAttiva(QWidget* Pict_pann_aperto, QWidget* PictStrumenti,
                    QWidget* PictNavigatoreBasso) {
  Abilita(Pict_pann_aperto, true);
  Abilita(PictStrumenti, true);
  Abilita(PictNavigatoreBasso, true);
}

QString TestoSegnaposto() {
  return QStringLiteral("inserisci il testo e trascinalo per posizionarlo");
}

}  // namespace q4
