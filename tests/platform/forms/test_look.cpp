// What a dialog built on the layer looks like: frame pictures, picture buttons in their
// states, labels over the background picture, a text box, a list. The picture is checked at
// probe points; with Q4_FORMS_SCREENSHOT set it is also written there for a person to see.
#include <QLinearGradient>
#include <QTest>

#include "tests/platform/forms/fixture.h"

namespace {

// The pictures are painted in these colours and the test probes for them again, so a colour
// changed here changes both sides together.
const QColor Sfondo(236, 232, 220);
const QColor Titolo(38, 70, 130);
const QColor Norm(196, 206, 226), Giallo(246, 226, 120), Press(90, 120, 180);

// A vertical gradient from Sfondo at row 0 to a darker shade at row h. With h at 600, row 57 is
// less than a tenth of the way down and still nearly Sfondo, which the label probe in the test
// relies on.
QPixmap Background(int w, int h) {
  QPixmap p(w, h);
  QPainter g(&p);
  QLinearGradient grad(0, 0, 0, h);
  grad.setColorAt(0, Sfondo);
  grad.setColorAt(1, Sfondo.darker(112));
  g.fillRect(p.rect(), grad);
  return p;
}

// The constructor makes the controls and their pictures, and Form_Load sizes the window and places
// everything. Positions are worked out from the window's size and from the boxes' own sizes, so
// both must be settled before the moves.
class FormDemo : public ui::Form {
 public:
  ui::PictureBox* PictTitoloFinestra;
  ui::PictureBox* PictChiudi;
  ui::Label* Label1;
  ui::Label* Label2;
  ui::TextBox* TextNome;
  ui::ListBox* List1;
  ui::CheckBox* Check1;
  ui::PictureBox* PictOK;
  ui::PictureBox* PictAnnulla;
  ui::PictureBox* PictFineDX;
  ui::PictureBox* PictFineBasso;
  ui::PictureBox* PictAngolo;
  ui::PictureStore pulsanti{"FormPulsanti"};

  FormDemo() {
    setObjectName("FormDemo");
    // The store is filled before the first call of picture(), which looks the names up in it.
    pulsanti.Add("PictOK_norm", Tile(92, 31, Norm, "OK"));
    pulsanti.Add("PictOK_giallo", Tile(92, 31, Giallo, "OK"));
    pulsanti.Add("PictAnnulla_norm", Tile(92, 31, Norm, "Annulla"));
    pulsanti.Add("PictAnnulla_Giallo", Tile(92, 31, Giallo, "Annulla"));
    pulsanti.Add("PictEsci_press", Tile(24, 22, QColor(220, 110, 40), QString::fromUtf8("×")));

    PictTitoloFinestra = new ui::PictureBox(this, "PictTitoloFinestra");
    PictTitoloFinestra->SetAutoSize(true);
    // Far wider than the window, so the bar reaches the right edge without being resized in
    // Form_Load.
    PictTitoloFinestra->SetPicture(Tile(3000, 41, Titolo));
    auto* caption = new ui::Label(PictTitoloFinestra, "LabTitolo");
    caption->SetCaption("QUARNELO4 - prova della finestra");
    caption->SetForeColor(Qt::white);
    caption->SetFontBold(true);
    caption->SetAutoSize(true);
    caption->Move(12, 11);
    PictChiudi = picture("PictChiudi", "PictEsci_press");
    PictChiudi->SetToolTipText("chiude la videata");
    Label1 = new ui::Label(this, "Label1");
    Label2 = new ui::Label(this, "Label2");
    for (ui::Label* l : {Label1, Label2}) {
      l->SetAlignment(ui::Alignment::Center);
      l->SetFontName("Liberation Sans");
      l->SetFontBold(true);
      l->SetFontSize(11);
    }
    TextNome = new ui::TextBox(this, "TextNome");
    List1 = new ui::ListBox(this, "List1");
    List1->SetSorted(true);
    Check1 = new ui::CheckBox(this, "Check1");
    Check1->SetCaption(QString::fromUtf8("non visualizzare più per questa sessione di lavoro"));
    Check1->SetFontItalic(true);
    PictOK = picture("PictOK", "PictOK_norm");
    PictAnnulla = picture("PictAnnulla", "PictAnnulla_norm");
    // Both buttons go back to rest before OK is lit. In the other order the reset would put out
    // the light just set.
    PictOK->MouseMove = [this](int, int, double, double) {
      pulsanti_mod_Norm();
      PictOK->SetPicture(pulsanti.Picture("PictOK_giallo"));
    };
    PictFineDX = new ui::PictureBox(this, "PictFineDX");
    PictFineBasso = new ui::PictureBox(this, "PictFineBasso");
    PictAngolo = new ui::PictureBox(this, "PictAngolo");
    for (ui::PictureBox* p : {PictFineDX, PictFineBasso, PictAngolo}) p->SetBackColor(Titolo);
    SetPicture(Background(800, 600));
    SetKeyPreview(true);
  }

  void pulsanti_mod_Norm() {
    PictOK->SetPicture(pulsanti.Picture("PictOK_norm"));
    PictAnnulla->SetPicture(pulsanti.Picture("PictAnnulla_norm"));
  }

  void Form_Load() override {
    // 6090 and 6000 twips are 406 and 400 pixels at 15 twips each, the size the test asks of the
    // picture. The size comes first because the strips are placed from Width() and Height(): the
    // right one starts at 406 - 8 = 398.
    SetWidth(ui::TwipsToPixels(6090));
    SetHeight(ui::TwipsToPixels(6000));
    PictTitoloFinestra->Move(0, 0);
    PictFineDX->Move(Width() - 8, 0, 8, Height());
    PictFineBasso->Move(0, Height() - 8, Width(), 8);
    PictAngolo->Move(Width() - 8, Height() - 8, 8, 8);
    PictChiudi->Move(ScaleWidth() - PictChiudi->Width() - 5, 5);
    Label1->SetCaption("ATTENZIONE: scegli il nome del fotolibro");
    Label1->Move(10, 55, 376, 24);
    Label2->SetCaption("e la cartella delle foto da usare");
    Label2->Move(10, 80, 376, 24);
    TextNome->Move(50, 115, 306, 24);
    TextNome->SetText("Vacanze al mare");
    List1->Move(50, 150, 306, 120);
    for (const char* s : {"Modello_Q", "Effetti", "cornici", "Modello_O", "maschere", "Layout"})
      List1->AddItem(s);
    // The index counts in sorted order, letter case ignored: cornici, Effetti, Layout. So 2
    // selects "Layout", though "cornici" was the third one added.
    List1->SetListIndex(2);
    Check1->Move(13, 285, 381, 19);
    PictOK->Move(112, ScaleHeight() - PictOK->Height() - 15);
    PictAnnulla->Move(206, PictOK->Top() + 1);
    // The strips go to the front last, so that the wide title bar does not cover the top of the
    // right one.
    PictFineDX->ZOrder(0);
    PictFineBasso->ZOrder(0);
    PictAngolo->ZOrder(0);
  }

 private:
  // The box takes its size from the picture, so Form_Load can use its Width() and Height() without
  // setting them.
  ui::PictureBox* picture(const QString& name, const QString& pic) {
    auto* p = new ui::PictureBox(this, name);
    p->SetAutoSize(true);
    p->SetPicture(pulsanti.Picture(pic));
    return p;
  }
};

TEST(FormsLook, ADialogOnTheLayerShowsWhatItShould) {
  FormDemo f;
  f.Load();
  f.SetStartUpPosition(ui::StartUpPosition::Manual);
  f.Show();
  // The pointer over OK lights it; Annulla stays at rest.
  QTest::mouseMove(f.PictOK, QPoint(10, 10));
  // Lets the pointer's move be handled before the picture is taken.
  ui::DoEvents();
  const QImage img = f.grab().toImage();
  // Saved before the first check, so a failing run leaves its picture too.
  if (const QByteArray out = qgetenv("Q4_FORMS_SCREENSHOT"); !out.isEmpty())
    img.save(QString::fromLocal8Bit(out));

  // The probes below use fixed coordinates, which mean nothing in a picture of another size, so
  // the test stops here if the size is wrong.
  ASSERT_EQ(img.size(), QSize(406, 400));
  // Each channel may differ by at most 11, which leaves room for the gradient. Norm and Giallo are
  // 50 apart in red alone, so a button at rest cannot pass for a lit one.
  const auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
  };
  EXPECT_TRUE(near(img.pixelColor(200, 3), Titolo));  // title bar
  EXPECT_TRUE(near(img.pixelColor(f.PictOK->Left() + 4, f.PictOK->Top() + 4), Giallo));
  EXPECT_TRUE(near(img.pixelColor(f.PictAnnulla->Left() + 4, f.PictAnnulla->Top() + 4), Norm));
  // Column 403 falls in the right strip, 398 to 405, and row 396 below falls in the bottom one,
  // 392 to 399.
  EXPECT_TRUE(near(img.pixelColor(403, 200), Titolo));  // right edge strip
  EXPECT_TRUE(near(img.pixelColor(200, 396), Titolo));  // bottom edge strip
  EXPECT_TRUE(near(img.pixelColor(f.PictChiudi->Left() + 2, 8), QColor(220, 110, 40)));
  // The transparent label shows the background around its text, and its text is dark.
  EXPECT_TRUE(near(img.pixelColor(12, 57), Sfondo.darker(102)) ||
              near(img.pixelColor(12, 57), Sfondo));
  int dark = 0;
  // These bounds are Label1's rectangle: 10 + 376 = 386 and 55 + 24 = 79. The background is far
  // lighter than 80, so the dark pixels counted come from the text.
  for (int x = 10; x < 386; ++x)
    for (int y = 55; y < 79; ++y) dark += img.pixelColor(x, y).lightness() < 80;
  EXPECT_GT(dark, 100);
  // The sorted list shows its first item at the top.
  EXPECT_EQ(f.List1->List(0), "cornici");
  EXPECT_EQ(f.List1->Text(), "Layout");
  f.Unload();
}

}  // namespace
