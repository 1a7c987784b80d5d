/*
 * Wrappers for page controls that may be absent: with a null pointer the setters do nothing and
 * the label reader gives an empty string. A canvas reaches its widget side through dynamic_cast,
 * so one that is not also a QWidget is treated as absent.
 */
#include "album/AiutiFinestra.h"

#include <QCoreApplication>
#include <QWidget>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/imaging/ImageCanvas.h"

namespace q4 {

void Mostra(QWidget* controllo, bool visibile) {
  if (controllo) controllo->setVisible(visibile);
}

void Abilita(QWidget* controllo, bool abilitato) {
  if (controllo) controllo->setEnabled(abilitato);
}

void ScriviEtichetta(ui::Label* etichetta, const QString& testo) {
  if (etichetta) etichetta->SetCaption(testo);
}

QString LeggiEtichetta(const ui::Label* etichetta) {
  return etichetta ? etichetta->Caption() : QString();
}

void MostraCanvas(imaging::ImageCanvas* canvas, bool visibile) {
  Mostra(dynamic_cast<QWidget*>(canvas), visibile);
}

bool CanvasVisibile(const imaging::ImageCanvas* canvas) {
  const auto* w = dynamic_cast<const QWidget*>(canvas);
  // isHidden tells the canvas's own state, so one shown inside a hidden parent still counts as
  // visible.
  return w ? !w->isHidden() : true;
}

void FuocoCanvas(imaging::ImageCanvas* canvas) {
  if (auto* w = dynamic_cast<QWidget*>(canvas)) w->setFocus(Qt::OtherFocusReason);
}

void LasciaScorrereEventi() {
  if (QCoreApplication::instance() != nullptr) ui::DoEvents();
}

}  // namespace q4
