#pragma once
// The panels a text's work needs enabled again when the page canvas is pressed: the open-album
// command panel, the tool column and the navigator band of the page editor.
#include <QString>

class QWidget;

namespace q4 {

void PerTestoAttiva(QWidget* Pict_pann_aperto, QWidget* PictStrumenti,
                    QWidget* PictNavigatoreBasso);

// The text a new text object carries until the user writes his own.
QString TestoSegnaposto();

}  // namespace q4
