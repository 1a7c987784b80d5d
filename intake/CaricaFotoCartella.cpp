/*
 * Refills a thumbnail strip from a folder's admitted photos, moving the progress bar and the
 * counter after each one.
 */
#include "intake/CaricaFotoCartella.h"

#include <QFileInfo>
#include <QWidget>

#include "foundation/CorniceDialogo.h"
#include "intake/AmmissioneFoto.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/pointer.h"
#include "platform/imaging/ThumbStrip.h"

namespace q4 {

void CaricaFotoCartella(QWidget& Finestra, imaging::ThumbStripModel& Striscia,
                        const QString& Cartella, ui::Label* Contatore, const QString& Scopo) {
  (void)Scopo;
  ui::MouseBusy clessidra;
  const float inizio = -float(AzzeraBarraProgresso(Finestra));
  ui::DoEvents();
  Striscia.ThumbClear();
  // Every EXIF orientation is shown upright, the same reading the copies are turned by.
  Striscia.ThumbAutoOrientation(true);

  const QStringList foto = ElencaFotoCartella(Cartella, FotoConMarcatori());
  // Needs the same list, in the same order, as the loop below inserts.
  Striscia.ThumbReadAhead(foto);  // decoded on every core while they are inserted in order
  const float passo = PassoBarraProgresso(Finestra, std::int32_t(foto.size()));
  if (Contatore) Contatore->SetVisible(true);
  nuovoAlbum().FotoCaricate = 0;
  auto* barra = Finestra.findChild<ui::PictureBox*>(QStringLiteral("PictBarrettaInterna"));
  int k = 0;
  for (const QString& p : foto) {
    ++k;
    // Worked out from the start each time, so truncation to whole pixels does not add up: with
    // inizio -200 and passo 2.5, photo 1 gives -197 and photo 80 gives 0.
    if (barra) barra->SetLeft(int(inizio + passo * float(k)));
    // The count before the insertion is the new thumbnail's index, and n + 1 the total shown.
    const int n = Striscia.ThumbCount();
    Striscia.ThumbInsertFile(n, p);
    Striscia.ThumbSetText(n, 2, QFileInfo(p).fileName());
    if (Contatore) Contatore->SetCaption(QStringLiteral("tot. foto ") + QString::number(n + 1));
    // Lets the bar and counter repaint; pending events run here, so the window, strip and label
    // must stay alive throughout.
    ui::DoEvents();
  }
  if (auto* ordina = Finestra.findChild<QWidget*>(QStringLiteral("Pict_ordina")))
    ordina->setVisible(true);
  ui::DoEvents();
}

}  // namespace q4
