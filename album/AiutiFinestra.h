#pragma once
// Small steps on the page editor's controls that every page routine takes: each is skipped when
// the control is missing, as a failing statement is.
#include <QString>

class QWidget;

namespace ui {
class Label;
}

namespace q4 {

namespace imaging {
class ImageCanvas;
}

void Mostra(QWidget* controllo, bool visibile);
void Abilita(QWidget* controllo, bool abilitato);
void ScriviEtichetta(ui::Label* etichetta, const QString& testo);
QString LeggiEtichetta(const ui::Label* etichetta);
// The canvas shown or hidden, and given the focus, when it is a control of a window.
void MostraCanvas(imaging::ImageCanvas* canvas, bool visibile);
bool CanvasVisibile(const imaging::ImageCanvas* canvas);
void FuocoCanvas(imaging::ImageCanvas* canvas);
// Lets pending window events run.
void LasciaScorrereEventi();

}  // namespace q4
