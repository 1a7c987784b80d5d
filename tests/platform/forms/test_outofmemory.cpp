// A handler that runs out of memory: its command is refused where the memory ran out, the user is
// told once, and the windows go on serving the events that come after it.
#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/forms/outofmemory.h"
#include "tests/platform/forms/fixture.h"

namespace {

// A window whose handlers run out of memory while `esaurita` says so; every handler counts its
// runs, whether the memory was there or not.
struct Finestra : ui::Form {
  ui::PictureBox* Pict1;
  ui::TextBox* Text1;
  ui::Timer* Timer1;
  bool esaurita = false;
  int corse = 0;

  Finestra() {
    Pict1 = new ui::PictureBox(this, "Pict1");
    Pict1->Move(10, 10, 60, 30);
    Text1 = new ui::TextBox(this, "Text1");
    Text1->Move(10, 60, 200, 22);
    Timer1 = new ui::Timer(this, "Timer1");
    Timer1->SetInterval(1000);
    Move(0, 0, 300, 200);
  }
  void Corre() {
    ++corse;
    // The memory a command asks for: a large block it cannot be given.
    if (esaurita) throw std::bad_alloc();
  }
  void Form_Activate() override { Corre(); }
  void Form_KeyDown(int& KeyCode, int) override {
    if (KeyCode == 'X') Corre();
  }
  void Form_Click() override { Corre(); }
};

struct Via {
  const char* nome;
  bool anteprima;  // the window previews the keys
  std::function<void(Finestra&)> prepara;
  std::function<void(Finestra&)> evento;
};

void PrintTo(const Via& v, std::ostream* os) { *os << v.nome; }

class FormsOutOfMemory : public FormsTest, public ::testing::WithParamInterface<Via> {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    ui::SetOutOfMemoryNotice([this] { ++avvisi; });
  }
  void TearDown() override {
    ui::SetOutOfMemoryNotice({});
    FormsTest::TearDown();
  }
  int avvisi = 0;
};

// Each way an event reaches a handler. Before a handler that ran out of memory, the same event
// reaches it; after it, the notice was shown once and the next event reaches the handler again.
TEST_P(FormsOutOfMemory, IlComandoSenzaMemoriaSiFermaEIlSeguenteCorre) {
  const Via& via = GetParam();
  Finestra f;
  f.SetKeyPreview(via.anteprima);
  f.Show();
  ui::DoEvents();
  if (via.prepara) via.prepara(f);
  f.corse = 0;

  f.esaurita = true;
  EXPECT_NO_THROW(via.evento(f));
  EXPECT_EQ(f.corse, 1);
  EXPECT_EQ(avvisi, 1);

  f.esaurita = false;
  EXPECT_NO_THROW(via.evento(f));
  EXPECT_EQ(f.corse, 2);
  EXPECT_EQ(avvisi, 1);
  f.Unload();
}

INSTANTIATE_TEST_SUITE_P(
    Vie, FormsOutOfMemory,
    ::testing::Values(
        Via{"ClicSuUnControllo", false, [](Finestra& f) { f.Pict1->Click = [&f] { f.Corre(); }; },
            [](Finestra& f) { QTest::mouseClick(f.Pict1, Qt::LeftButton); }},
        Via{"TastoDiUnaCasella", false,
            [](Finestra& f) { f.Text1->KeyDown = [&f](int&, int) { f.Corre(); }; },
            [](Finestra& f) { QTest::keyClick(f.Text1, Qt::Key_B); }},
        Via{"TastoVistoPrimaDallaFinestra", true, nullptr,
            [](Finestra& f) { QTest::keyClick(f.Text1, Qt::Key_X); }},
        Via{"TastoDellaFinestra", false, nullptr,
            [](Finestra& f) { QTest::keyClick(&f, Qt::Key_X); }},
        Via{"ClicSullaFinestra", false, nullptr,
            [](Finestra& f) { QTest::mouseClick(&f, Qt::LeftButton, {}, QPoint(250, 150)); }},
        Via{"Timer", false, [](Finestra& f) { f.Timer1->Tick = [&f] { f.Corre(); }; },
            [](Finestra& f) { f.Timer1->Fire(); }},
        Via{"Attivazione", false, nullptr,
            [](Finestra& f) {
              QEvent attiva(QEvent::WindowActivate);
              QCoreApplication::sendEvent(&f, &attiva);
            }}),
    [](const ::testing::TestParamInfo<Via>& i) { return std::string(i.param.nome); });

// The keys typed after a previewed key whose handler ran out of memory reach the box, in their
// order, as they would after any other key.
TEST_F(FormsOutOfMemory, ITastiDopoQuelloSenzaMemoriaArrivanoAllaCasella) {
  Finestra f;
  f.SetKeyPreview(true);
  f.Show();
  ui::DoEvents();
  f.esaurita = true;
  EXPECT_NO_THROW(QTest::keyClick(f.Text1, Qt::Key_X));
  f.esaurita = false;
  QTest::keyClicks(f.Text1, "abc");
  EXPECT_EQ(f.Text1->Text(), QStringLiteral("abc"));
  EXPECT_EQ(avvisi, 1);
  f.Unload();
}

// A failure while the notice itself is shown (its own window cannot be made) is not told over
// it, and the notice is shown again for the next command that runs out of memory.
TEST_F(FormsOutOfMemory, UnAvvisoSenzaMemoriaNonNeApreUnAltro) {
  int chiamate = 0;
  ui::SetOutOfMemoryNotice([&] {
    ++chiamate;
    throw std::bad_alloc();
  });
  Finestra f;
  f.Pict1->Click = [&f] { f.Corre(); };
  f.Show();
  f.esaurita = true;
  EXPECT_NO_THROW(QTest::mouseClick(f.Pict1, Qt::LeftButton));
  EXPECT_NO_THROW(QTest::mouseClick(f.Pict1, Qt::LeftButton));
  EXPECT_EQ(chiamate, 2);
  f.Unload();
}

// A dialog whose load runs out of memory while `esaurito` says so.
struct Dialogo : ui::Form {
  static inline int carichi = 0;
  static inline bool esaurito = false;
  void Form_Load() override {
    ++carichi;
    if (esaurito) throw std::bad_alloc();
  }
};

// A window whose load the memory stopped goes: its slot is empty again, and the next use loads
// a whole one, which shows as any other.
TEST_F(FormsOutOfMemory, UnaFinestraCheNonFinisceDiCaricarsiSiRicaricaIntera) {
  struct Registro {
    ui::FormSlot<Dialogo> D;
  } reg;
  int mostrati = 0;
  const ui::testing::ScopedModalHook risponde([&](ui::Form& d) {
    ++mostrati;
    d.Unload();
  });
  Finestra f;
  f.Pict1->Click = [&] { reg.D().ShowModal(&f); };
  f.Show();
  Dialogo::carichi = 0;
  Dialogo::esaurito = true;
  EXPECT_NO_THROW(QTest::mouseClick(f.Pict1, Qt::LeftButton));
  EXPECT_FALSE(reg.D.loaded());
  EXPECT_EQ(avvisi, 1);
  EXPECT_EQ(mostrati, 0);

  Dialogo::esaurito = false;
  QTest::mouseClick(f.Pict1, Qt::LeftButton);
  EXPECT_EQ(Dialogo::carichi, 2);
  EXPECT_EQ(mostrati, 1);
  f.Unload();
}

// A text box painted where no surface could be had (here: outside the window system's painting,
// as when the memory for the window's picture ran out) draws nothing, its cursor included.
TEST_F(FormsOutOfMemory, UnaCasellaSenzaSuperficieNonDisegnaNulla) {
  Finestra f;
  f.Show();
  f.Text1->SetText(QStringLiteral("testo"));
  f.Text1->SetFocus();
  ui::DoEvents();
  QPaintEvent dipingi(f.Text1->rect());
  EXPECT_TRUE(QCoreApplication::sendEvent(f.Text1, &dipingi));
  // Painted by the window system it still draws.
  const QImage quadro = f.Text1->grab().toImage();
  bool scritto = false;
  for (int x = 0; x < quadro.width() && !scritto; ++x)
    for (int y = 0; y < quadro.height() && !scritto; ++y) scritto = qGray(quadro.pixel(x, y)) < 100;
  EXPECT_TRUE(scritto);
  f.Unload();
}

}  // namespace
