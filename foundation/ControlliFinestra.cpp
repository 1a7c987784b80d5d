/*
 * Small factories for window controls: each makes a control in the given container, names it,
 * places it and returns it for further setting. Gruppo and EtichettaArial8 build on Pannello and
 * Etichetta and change only the background or the font.
 */
#include "foundation/ControlliFinestra.h"

#include "platform/forms/controls.h"

namespace q4 {

// In all these functions x and y are relative to the container, l is the width and a the height.
ui::PictureBox* Pannello(QWidget* contenitore, const char* nome, int x, int y, int l, int a) {
  auto* p = new ui::PictureBox(contenitore, QString::fromLatin1(nome));
  p->Move(x, y, l, a);
  return p;
}

ui::PictureBox* Gruppo(QWidget* contenitore, const char* nome, int x, int y, int l, int a) {
  auto* p = Pannello(contenitore, nome, x, y, l, a);
  p->SetBackColor(Trasparente);
  return p;
}

ui::Label* Etichetta(QWidget* contenitore, const char* nome, int x, int y, int l, int a,
                     const QString& testo) {
  auto* e = new ui::Label(contenitore, QString::fromLatin1(nome));
  e->Move(x, y, l, a);
  e->SetCaption(testo);
  return e;
}

ui::Label* EtichettaArial8(QWidget* contenitore, const char* nome, int x, int y, int l, int a,
                           const QString& testo) {
  auto* e = Etichetta(contenitore, nome, x, y, l, a, testo);
  e->SetFontName(QStringLiteral("Arial"));
  e->SetFontSize(8);
  return e;
}

ui::TextBox* Casella(QWidget* contenitore, const char* nome, int x, int y, int l, int a) {
  auto* t = new ui::TextBox(contenitore, QString::fromLatin1(nome));
  t->Move(x, y, l, a);
  return t;
}

}  // namespace q4
