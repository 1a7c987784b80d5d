// Keys typed faster than the handlers take them reach the boxes in the order typed, whatever a
// handler lets run (DoEvents) while it handles one of them; what that DoEvents still does; a
// click typed meanwhile; a modal opened from a key's handler.
#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

#include "tests/platform/forms/fixture.h"
#include "tests/support/CodaInput.h"

namespace {

using q4::prova::AccodaClic;
using q4::prova::AccodaTesto;
using q4::prova::LasciaArrivare;
using q4::prova::PostaTesto;

// Where the window's handlers let pending events run, as the program's do.
enum class Dove {
  KeyDownFinestra,  // the window's own key-down, key preview on (the editors' Form_KeyDown)
  KeyDownCasella,   // the box's key-down, key preview off
  KeyPressCasella,  // the box's key-press (Enter in a measure box)
};

class FormTasti : public ui::Form {
 public:
  ui::TextBox* Text1;
  ui::PictureBox* PictOK;
  // What a handler does where the program lets events run; DoEvents unless a test says else.
  std::function<void()> inMezzo = [] { ui::DoEvents(); };
  QStringList registro;  // the box's text at each change, and "clic" for each click

  explicit FormTasti(Dove d) : dove_(d) {
    setObjectName("FormTasti");
    Text1 = new ui::TextBox(this, "Text1");
    Text1->Move(10, 10, 200, 22);
    PictOK = new ui::PictureBox(this, "PictOK");
    PictOK->Move(10, 50, 90, 30);
    PictOK->setFocusPolicy(Qt::NoFocus);  // the keys after a click still go to the box
    PictOK->Click = [this] { registro << QStringLiteral("clic"); };
    Text1->Change = [this] { registro << Text1->Text(); };
    if (d == Dove::KeyDownCasella) Text1->KeyDown = [this](int&, int) { inMezzo(); };
    if (d == Dove::KeyPressCasella) Text1->KeyPress = [this](int&) { inMezzo(); };
    SetKeyPreview(d == Dove::KeyDownFinestra);
    SetWidth(300);
    SetHeight(100);
  }
  void Form_KeyDown(int&, int) override {
    if (dove_ == Dove::KeyDownFinestra) inMezzo();
  }

 private:
  Dove dove_;
};

class FormsKeyOrder : public FormsTest {
 protected:
  // The window shown and active, its box with the focus.
  void Mostra(FormTasti& f) {
    f.Show();
    f.Text1->setFocus();
    ui::DoEvents();
    ASSERT_TRUE(f.Text1->hasFocus());
  }
};

// "123" typed faster than the handlers run: in the window system's queue (the keyboard), posted
// behind each other, or typed while the first key's handler still runs (as a test's hook or a
// filter that sends keys on would); every place a handler lets events run.
TEST_F(FormsKeyOrder, KeysQueuedBehindTheOneHandledReachTheBoxInTheirOrder) {
  const struct {
    const char* nome;
    Dove dove;
  } dove[] = {{"Form_KeyDown", Dove::KeyDownFinestra},
              {"KeyDown della casella", Dove::KeyDownCasella},
              {"KeyPress della casella", Dove::KeyPressCasella}};
  enum class Modo { Coda, Postati, DuranteIlPrimo };
  const struct {
    const char* nome;
    Modo modo;
  } modi[] = {{"coda del sistema", Modo::Coda},
              {"eventi postati", Modo::Postati},
              {"battuti durante il primo", Modo::DuranteIlPrimo}};
  for (const auto& d : dove)
    for (const auto& m : modi) {
      SCOPED_TRACE(std::string(d.nome) + ", " + m.nome);
      FormTasti f(d.dove);
      ASSERT_NO_FATAL_FAILURE(Mostra(f));
      switch (m.modo) {
        case Modo::Coda:
          AccodaTesto(f.Text1, QStringLiteral("123"));
          break;
        case Modo::Postati:
          PostaTesto(f.Text1, QStringLiteral("123"));
          break;
        case Modo::DuranteIlPrimo: {
          bool primo = true;
          f.inMezzo = [&] {
            if (!std::exchange(primo, false)) return;
            QTest::keyClicks(f.Text1, QStringLiteral("23"));
            ui::DoEvents();
          };
          QTest::keyClick(f.Text1, Qt::Key_1, Qt::NoModifier);
          break;
        }
      }
      LasciaArrivare();
      EXPECT_EQ(f.Text1->Text().toStdString(), "123");
      EXPECT_EQ(f.registro.join(' ').toStdString(), "1 12 123");
    }
}

// A widget that counts its paints.
class Tela : public QWidget {
 public:
  using QWidget::QWidget;
  int dipinti = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    ++dipinti;
    QPainter(this).fillRect(rect(), Qt::white);
  }
};

// While a key's handler lets events run, the window still repaints, timers still fire and work
// posted to the event loop still runs; only the input typed after the key waits.
TEST_F(FormsKeyOrder, AKeysDoEventsStillPaintsAndRunsTimersWhileTheKeysBehindWait) {
  FormTasti f(Dove::KeyDownFinestra);
  auto* tela = new Tela(&f);
  tela->setGeometry(220, 10, 60, 60);
  ASSERT_NO_FATAL_FAILURE(Mostra(f));
  QTimer timer;
  timer.setSingleShot(true);
  timer.setInterval(0);
  bool scattato = false, postato = false, dipinto = false, primo = true;
  QString nellaCasella = QStringLiteral("?");
  QObject::connect(&timer, &QTimer::timeout, [&] { scattato = true; });
  f.inMezzo = [&] {
    if (!std::exchange(primo, false)) return;
    timer.start();
    QMetaObject::invokeMethod(
        qApp, [&] { postato = true; }, Qt::QueuedConnection);
    const int prima = tela->dipinti;
    tela->update();
    for (int i = 0; i < 5 && !(scattato && postato && tela->dipinti > prima); ++i) ui::DoEvents();
    dipinto = tela->dipinti > prima;
    nellaCasella = f.Text1->Text();
  };
  AccodaTesto(f.Text1, QStringLiteral("123"));
  LasciaArrivare();
  EXPECT_TRUE(scattato);
  EXPECT_TRUE(postato);
  EXPECT_TRUE(dipinto);
  EXPECT_EQ(nellaCasella.toStdString(), "") << "no key behind the first reached the box inside it";
  EXPECT_EQ(f.Text1->Text().toStdString(), "123");
}

// A click typed between two keys, while the first key's handler still runs, waits too, and comes
// between the two keys.
TEST_F(FormsKeyOrder, AClickTypedBetweenKeysComesBetweenThem) {
  const struct {
    Dove dove;
    QPoint punto;  // a place of its own, so that no click makes a double click with the one before
  } casi[] = {{Dove::KeyDownFinestra, {20, 10}}, {Dove::KeyPressCasella, {70, 20}}};
  for (const auto& c : casi) {
    SCOPED_TRACE(static_cast<int>(c.dove));
    FormTasti f(c.dove);
    ASSERT_NO_FATAL_FAILURE(Mostra(f));
    AccodaTesto(f.Text1, QStringLiteral("1"));
    AccodaClic(f.PictOK, c.punto);
    AccodaTesto(f.Text1, QStringLiteral("2"));
    LasciaArrivare();
    EXPECT_EQ(f.registro.join(' ').toStdString(), "1 clic 12");
  }
}

// A dialog opened from a key's handler takes the keys typed into it, sent or from the keyboard's
// queue, at once and in order: only the loop of the handled key keeps its input waiting.
TEST_F(FormsKeyOrder, AModalOpenedFromAKeysHandlerTakesItsKeys) {
  FormTasti f(Dove::KeyDownFinestra);
  ASSERT_NO_FATAL_FAILURE(Mostra(f));
  FormTasti dialogo(Dove::KeyPressCasella);
  dialogo.SetStartUpPosition(ui::StartUpPosition::Manual);
  dialogo.Move(400, 0);
  QString nelDialogo;
  ui::testing::ScopedModalHook hook([&](ui::Form&) {
    dialogo.Text1->setFocus();
    QTest::keyClicks(dialogo.Text1, QStringLiteral("ab"));
    AccodaTesto(dialogo.Text1, QStringLiteral("cd"));
    LasciaArrivare();
    nelDialogo = dialogo.Text1->Text();
    dialogo.Hide();
  });
  bool primo = true;
  f.inMezzo = [&] {
    if (!std::exchange(primo, false)) return;
    dialogo.ShowModal(&f);
    ui::DoEvents();
  };
  QTest::keyClick(f.Text1, Qt::Key_1, Qt::NoModifier);
  LasciaArrivare();
  EXPECT_EQ(nelDialogo.toStdString(), "abcd");
  EXPECT_EQ(f.Text1->Text().toStdString(), "1");
}

}  // namespace
