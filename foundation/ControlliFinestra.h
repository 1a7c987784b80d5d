#pragma once
// The pieces the two editor windows are built of: panels, groups, labels and text boxes placed
// in pixels as the window's design gives them, and the colours those windows are painted in.
#include <QColor>
#include <QString>

class QWidget;

namespace ui {
class Label;
class PictureBox;
class TextBox;
}  // namespace ui

namespace q4 {

inline const QColor Trasparente(0, 0, 0, 0);
inline const QColor SfondoFinestra(74, 85, 104);
inline const QColor TestoTitolo(240, 244, 250);

ui::PictureBox* Pannello(QWidget* contenitore, const char* nome, int x, int y, int l, int a);
// A panel that only groups controls: the picture under it shows through.
ui::PictureBox* Gruppo(QWidget* contenitore, const char* nome, int x, int y, int l, int a);
ui::Label* Etichetta(QWidget* contenitore, const char* nome, int x, int y, int l, int a,
                     const QString& testo = {});
// A label in 8-point Arial, as the designs of the cover window and of the text dialog have
// every label.
ui::Label* EtichettaArial8(QWidget* contenitore, const char* nome, int x, int y, int l, int a,
                           const QString& testo = {});
ui::TextBox* Casella(QWidget* contenitore, const char* nome, int x, int y, int l, int a);

}  // namespace q4
