/*
 * Lets the user pick one colour from a palette image, a spectrum image or three typed parts. Each
 * way ends in ColoreCorrente, a single number packed as red + green * 256 + blue * 65536, and
 * calcolaColore then shows that number and writes it as PENCOLOR on the target text. Form_Load has
 * to run before any input counts, because it copies the target, keeps the starting colour and
 * fills the boxes. The outcome goes back to the caller through fondazione().DialogoAnnullato,
 * which stays Vero unless PictOK_Click clears it.
 */
#include "texts/FormSceltaColori.h"

#include <cmath>

#include "album/RoutineFoto.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/keys.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/text/Numeri.h"
#include "texts/ImmaginiColori.h"

namespace q4 {

namespace {

ui::Label* Etichetta(QWidget* c, const char* nome, int x, int y, int l, int a, const QString& t) {
  auto* e = new ui::Label(c, QString::fromLatin1(nome));
  e->Move(x, y, l, a);
  e->SetCaption(t);
  e->SetFontName(QStringLiteral("Arial"));
  e->SetFontSize(9);
  return e;
}

ui::PictureBox* Cornice(QWidget* c, const char* nome, int x, int y, int l, int a) {
  auto* p = new ui::PictureBox(c, QString::fromLatin1(nome));
  p->Move(x, y, l, a);
  p->SetBorderStyle(1);
  return p;
}

// A null picture leaves the button with the one it already shows.
void Pulsanti(ui::PictureBox* p, const QString& nome) {
  const QPixmap img = ImmaginePulsanti(nome);
  if (!img.isNull()) p->SetPicture(img);
}

// Rounds to the nearest whole number, halves to the even one (2.5 gives 2, 3.5 gives 4). The range
// is tested before the cast, since converting a double that does not fit 16 bits is undefined;
// such a value, 40000 say, counts as 0.
std::int16_t Parte(const QString& casella) {
  const double v = std::nearbyint(NumeroCasellaColore(casella));
  return v >= -32768 && v <= 32767 ? static_cast<std::int16_t>(v) : std::int16_t{0};
}

}  // namespace

// An infinite or undefined result is turned into 0, so the comparisons with 0 and 255 and the
// rounding in Parte work on finite numbers.
double NumeroCasellaColore(const QString& casella) {
  const double v = text::Val(casella);
  return std::isfinite(v) ? v : 0;
}

FormSceltaColori::FormSceltaColori() : FinestraDialogo(QStringLiteral("FormSceltaColori")) {
  SetKeyPreview(true);
  PictChiudi =
      CreaPulsante(QStringLiteral("PictChiudi"), QStringLiteral("PictEsci_Giallo"), 24, 22);
  PictChiudi->SetToolTipText(QStringLiteral("chiude la videata"));
  tavolozza_ = ImmagineTavolozza();
  iride_ = ImmagineIride();
  // Each frame starts 2 pixels left of and above its picture and is 4 larger, which leaves a 2
  // pixel rim. The frames are created before the pictures, so that the pictures lie on top of
  // them.
  Shape1 = Cornice(this, "Shape1", 18, 79, LarghezzaTavolozza + 4, AltezzaTavolozza + 4);
  Shape2 = Cornice(this, "Shape2", 251, 79, LarghezzaIride + 4, AltezzaIride + 4);
  Shape3 = Cornice(this, "Shape3", 30, 228, 200, 100);
  PictColori = new ui::PictureBox(this, QStringLiteral("PictColori"));
  PictColori->Move(20, 81, LarghezzaTavolozza, AltezzaTavolozza);
  PictColori->SetPicture(QPixmap::fromImage(tavolozza_));
  PictIride = new ui::PictureBox(this, QStringLiteral("PictIride"));
  PictIride->Move(253, 81, LarghezzaIride, AltezzaIride);
  PictIride->SetPicture(QPixmap::fromImage(iride_));
  PictColoreScelto = new ui::PictureBox(this, QStringLiteral("PictColoreScelto"));
  PictColoreScelto->Move(42, 240, 56, 56);
  LabNrColore = Etichetta(this, "LabNrColore", 34, 300, 120, 18, QStringLiteral("nr: "));
  Label1 = Etichetta(this, "Label1", 112, 237, 40, 18, QStringLiteral("Rosso "));
  Label2 = Etichetta(this, "Label2", 112, 261, 40, 18, QStringLiteral("Verde"));
  Label3 = Etichetta(this, "Label3", 112, 284, 40, 18, QStringLiteral("Blu"));
  const auto casella = [this](const char* nome, int y) {
    auto* t = new ui::TextBox(this, QString::fromLatin1(nome));
    t->Move(154, y, 40, 19);
    t->SetAlignment(ui::Alignment::Center);
    return t;
  };
  Text_col1 = casella("Text_col1", 235);
  Text_col2 = casella("Text_col2", 260);
  Text_col3 = casella("Text_col3", 282);
  LabCol1 = Etichetta(this, "LabCol1", 200, 237, 30, 18, QString());
  LabCol2 = Etichetta(this, "LabCol2", 200, 261, 30, 18, QString());
  LabCol3 = Etichetta(this, "LabCol3", 200, 284, 30, 18, QString());
  for (ui::Label* l : {LabCol1, LabCol2, LabCol3}) l->SetVisible(false);
  PictOK = CreaPulsante(QStringLiteral("PictOK"), QStringLiteral("PictOK_press"), 92, 31);
  PictAnnulla =
      CreaPulsante(QStringLiteral("PictAnnulla"), QStringLiteral("PictAnnulla_Press"), 92, 31);

  PictColori->MouseDown = [this](int b, int s, double x, double y) {
    PictColori_MouseDown(b, s, x, y);
  };
  PictIride->MouseDown = [this](int b, int s, double x, double y) {
    PictIride_MouseDown(b, s, x, y);
  };
  PictIride->MouseMove = [this](int b, int s, double x, double y) {
    PictIride_MouseMove(b, s, x, y);
  };
  PictIride->MouseUp = [this](int b, int s, double x, double y) { PictIride_MouseUp(b, s, x, y); };
  // The handlers below outlive this loop, so they capture the box pointer and its index by value.
  const std::array<ui::TextBox*, 3> caselle{Text_col1, Text_col2, Text_col3};
  for (int q = 0; q < 3; ++q) {
    ui::TextBox* t = caselle[static_cast<std::size_t>(q)];
    t->GotFocus = [t] { t->selectAll(); };
    t->KeyPress = [this, q](int& k) { Text_col_KeyPress(q, k); };
    // Leaving a box takes its value; not while the window closes (Annulla has put the first
    // colour back, and the boxes still show the one taken).
    t->LostFocus = [this] {
      if (!chiudendo_) calcolaColoreInverso();
    };
  }
  PictOK->Click = [this] { PictOK_Click(); };
  PictAnnulla->Click = [this] { PictAnnulla_Click(); };
  PictChiudi->Click = [this] { PictChiudi_Click(); };
  // The rest pictures come back first, so moving straight from one button to another leaves a
  // single one highlighted.
  PictOK->MouseMove = [this](int, int, double, double) {
    pulsanti_mod_Norm();
    Pulsanti(PictOK, QStringLiteral("PictOK_giallo"));
  };
  PictAnnulla->MouseMove = [this](int, int, double, double) {
    pulsanti_mod_Norm();
    Pulsanti(PictAnnulla, QStringLiteral("PictAnnulla_Giallo"));
  };
  PictChiudi->MouseMove = [this](int, int, double, double) {
    pulsanti_mod_Norm();
    Pulsanti(PictChiudi, QStringLiteral("PictEsci_press"));
  };
  PictColori->MouseMove = [this](int, int, double, double) { pulsanti_mod_Norm(); };
}

// A caller named FormSfondiPersonali counts as having no target even if a binding is set. Each use
// of bersaglio_.tela has to come after this test, because an empty binding has no canvas to write
// to.
bool FormSceltaColori::SenzaBersaglio() const {
  return bersaglio_.vuoto() || FormChiamante == u"FormSfondiPersonali";
}

void FormSceltaColori::Form_Load() {
  StatoFondazione& f = fondazione();
  // The caller's name is read before FormAttivo is overwritten with this window's own;
  // SenzaBersaglio depends on it.
  FormChiamante = f.FormAttivo;
  f.FormAttivo = QStringLiteral("FormSceltaColori");
  ImpostaCornice(6975, 5070);
  // Cancelled is the starting state, so a window closed by some way other than OK counts as
  // cancelled.
  f.DialogoAnnullato = Vero;
  PictOK->Move(248, TopPulsantiBasso(*this, *PictOK));
  PictAnnulla->Move(341, TopPulsantiBasso(*this, *PictAnnulla) + 1);
  PosizionaPulsanteChiudi(*this, *PictChiudi, 1);

  bersaglio_ = testi().BersaglioColori;
  if (SenzaBersaglio()) {
    // ColoreInStringa separates the parts with semicolons and PENCOLOR with commas; the
    // replacement brings both sources to the comma form split below.
    ColoreTestoIniziale = ColoreInStringa(testi().ColoreScelto).replace(u';', u',');
  } else {
    ColoreTestoIniziale =
        bersaglio_.tela->GetObjectProperty(bersaglio_.Indice(), QStringLiteral("PENCOLOR"));
  }
  // A missing part gives an empty box, which reads as 0.
  const QStringList parti = ColoreTestoIniziale.split(u',');
  Text_col1->SetText(parti.value(0));
  Text_col2->SetText(parti.value(1));
  Text_col3->SetText(parti.value(2));
  ColoreCorrente = static_cast<std::int32_t>(StringaInColore(
      Parte(Text_col1->Text()), Parte(Text_col2->Text()), Parte(Text_col3->Text())));
  // With a target this already writes the colour back on the text, rebuilt from the boxes.
  // ColoreTestoIniziale keeps the string exactly as it was read, for Annulla.
  calcolaColore();
}

// Unpacks the number, refreshes the window and then the target. For 33023 the red is 33023 & 255 =
// 255, the green 33023 / 256 = 128 and the blue 0. The boxes are rewritten too, so a typed
// fraction or an out-of-range part is replaced by the value really taken.
void FormSceltaColori::calcolaColore() {
  const int r = ColoreCorrente & 255, g = (ColoreCorrente / 256) & 255,
            b = (ColoreCorrente / 65536) & 255;
  PictColoreScelto->SetBackColor(QColor(r, g, b));
  LabNrColore->SetCaption(QStringLiteral("nr: ") + QString::number(ColoreCorrente));
  const QStringList parti = ColoreInStringa(ColoreCorrente).split(u';');
  const std::array<ui::TextBox*, 3> caselle{Text_col1, Text_col2, Text_col3};
  const std::array<ui::Label*, 3> etichette{LabCol1, LabCol2, LabCol3};
  for (std::size_t i = 0; i < 3; ++i) {
    etichette[i]->SetCaption(parti.value(static_cast<int>(i)));
    caselle[i]->SetText(parti.value(static_cast<int>(i)));
  }
  const QString testo = Text_col1->Text().trimmed() + u',' + Text_col2->Text().trimmed() + u',' +
                        Text_col3->Text().trimmed();
  if (SenzaBersaglio()) return;
  bersaglio_.tela->SetObjectProperty(bersaglio_.Indice(), QStringLiteral("PENCOLOR"), testo);
  if (bersaglio_.aggiorna) bersaglio_.aggiorna();
}

// Goes from the boxes to the number. The parts are brought into 0 to 255 before packing: 300
// becomes 255 and -5 becomes 0. Without that, a large part would spill into the next colour or be
// dropped to 0 by Parte.
void FormSceltaColori::calcolaColoreInverso() {
  const std::array<ui::TextBox*, 3> caselle{Text_col1, Text_col2, Text_col3};
  for (ui::TextBox* t : caselle)
    if (NumeroCasellaColore(t->Text()) > 255) t->SetText(QStringLiteral("255"));
  for (ui::TextBox* t : caselle)
    if (NumeroCasellaColore(t->Text()) < 0) t->SetText(QStringLiteral("0"));
  ColoreCorrente = static_cast<std::int32_t>(StringaInColore(
      Parte(Text_col1->Text()), Parte(Text_col2->Text()), Parte(Text_col3->Text())));
  calcolaColore();
}

void FormSceltaColori::PictColori_MouseDown(int, int, double X, double Y) {
  // Floor and not a plain cast: a position of -0.5 becomes -1 and is refused, where a cast would
  // give 0 and take the edge pixel.
  const int x = static_cast<int>(std::floor(X)), y = static_cast<int>(std::floor(Y));
  if (!tavolozza_.valid(x, y)) return;
  const QColor c = tavolozza_.pixelColor(x, y);
  ColoreCorrente = c.red() + c.green() * 256 + c.blue() * 65536;
  calcolaColore();
}

// Outside the picture the colour stays as it was, which matters while dragging. The right and
// bottom edges are accepted, so a position equal to the width is brought back to the last pixel by
// the clamp.
void FormSceltaColori::PrendiDaIride(double X, double Y) {
  if (X < 0 || X > PictIride->Width() || Y < 0 || Y > PictIride->Height()) return;
  const int x = std::clamp(static_cast<int>(std::floor(X)), 0, iride_.width() - 1);
  const int y = std::clamp(static_cast<int>(std::floor(Y)), 0, iride_.height() - 1);
  const QColor c = iride_.pixelColor(x, y);
  ColoreCorrente = c.red() + c.green() * 256 + c.blue() * 65536;
  calcolaColore();
}

void FormSceltaColori::PictIride_MouseDown(int, int, double X, double Y) {
  IridePremuta = true;
  PrendiDaIride(X, Y);
}

void FormSceltaColori::PictIride_MouseMove(int, int, double X, double Y) {
  pulsanti_mod_Norm();
  if (IridePremuta) PrendiDaIride(X, Y);
}

void FormSceltaColori::PictIride_MouseUp(int, int, double, double) { IridePremuta = false; }

// Enter takes the three boxes and moves to the next one, from the third back to the first: (2 + 1)
// % 3 = 0. Losing the focus takes the values a second time, harmlessly, since the boxes already
// hold the corrected ones.
void FormSceltaColori::Text_col_KeyPress(int quale, int& KeyAscii) {
  if (KeyAscii == 13) {
    KeyAscii = 0;
    calcolaColoreInverso();
    const std::array<ui::TextBox*, 3> caselle{Text_col1, Text_col2, Text_col3};
    caselle[static_cast<std::size_t>((quale + 1) % 3)]->SetFocus();
    return;
  }
  if (KeyAscii == 8) return;
  // Codes 44 to 57 are the comma, minus, point, slash and the digits; another key is swallowed by
  // setting it to 0.
  if (KeyAscii < 44 || KeyAscii > 57) KeyAscii = 0;
}

void FormSceltaColori::Form_KeyDown(int& KeyCode, int) {
  if (KeyCode == ui::vk::Escape) {
    KeyCode = 0;
    PictChiudi_Click();
  }
}

void FormSceltaColori::Form_MouseMove(int, int, double, double) { pulsanti_mod_Norm(); }

void FormSceltaColori::pulsanti_mod_Norm() {
  Pulsanti(PictOK, QStringLiteral("PictOK_press"));
  Pulsanti(PictAnnulla, QStringLiteral("PictAnnulla_Press"));
  Pulsanti(PictChiudi, QStringLiteral("PictEsci_Giallo"));
}

// With a target the colour is already on the text, so just the flag changes. Without one,
// ColoreScelto is written here and nowhere else, which leaves it untouched after Annulla.
void FormSceltaColori::PictOK_Click() {
  chiudendo_ = true;
  if (SenzaBersaglio()) testi().ColoreScelto = ColoreCorrente;
  fondazione().DialogoAnnullato = Falso;
  Unload();
}

void FormSceltaColori::PictAnnulla_Click() {
  // Raised before DoEvents, which can deliver a pending loss of focus while the window is still
  // open.
  chiudendo_ = true;
  if (!SenzaBersaglio()) {
    bersaglio_.tela->SetObjectProperty(bersaglio_.Indice(), QStringLiteral("PENCOLOR"),
                                       ColoreTestoIniziale);
    ui::DoEvents();
    if (bersaglio_.aggiorna) bersaglio_.aggiorna();
    ui::DoEvents();
  }
  fondazione().DialogoAnnullato = Vero;
  Unload();
}

void FormSceltaColori::PictChiudi_Click() { PictAnnulla_Click(); }

}  // namespace q4
