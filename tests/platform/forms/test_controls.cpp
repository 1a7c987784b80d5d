// The controls: picture box mouse codes, list box, tick box, scroll bar, timer, pop-up menus,
// list view, folder tree and picture stores.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QMenu>
#include <QScreen>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>

#include "tests/platform/forms/fixture.h"

namespace {

using FormsControls = FormsTest;

// The handlers append to one log, so the order of events is checked along with their codes.
// Buttons arrive as left 1, right 2, middle 4; the second number adds up Shift 1, Ctrl 2 and Alt
// 4, so Shift with Alt gives 5.
TEST_F(FormsControls, PictureBoxMouseEventsCarryTheSystemCodes) {
  ui::Form f;
  f.SetWidth(200);
  f.SetHeight(100);
  auto* p = new ui::PictureBox(&f, "PictOK");
  p->Move(20, 10, 92, 31);
  QStringList log;
  p->MouseDown = [&](int b, int s, double x, double y) {
    log << QStringLiteral("down %1 %2 %3,%4").arg(b).arg(s).arg(x).arg(y);
  };
  p->MouseUp = [&](int b, int s, double x, double y) {
    log << QStringLiteral("up %1 %2 %3,%4").arg(b).arg(s).arg(x).arg(y);
  };
  p->MouseMove = [&](int b, int, double x, double y) {
    log << QStringLiteral("move %1 %2,%3").arg(b).arg(x).arg(y);
  };
  p->Click = [&] { log << "click"; };
  p->DblClick = [&] { log << "dblclick"; };
  f.Show();
  QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(5, 6));
  QTest::mouseClick(p, Qt::RightButton, Qt::ControlModifier, QPoint(7, 8));
  QTest::mouseClick(p, Qt::MiddleButton, Qt::ShiftModifier | Qt::AltModifier, QPoint(1, 2));
  QTest::mouseMove(p, QPoint(30, 12));
  // Click follows MouseUp, and only for the left button: the right and middle clicks leave just
  // their down and up. A move with nothing pressed reports button 0.
  EXPECT_EQ(log, (QStringList{"down 1 0 5,6", "up 1 0 5,6", "click", "down 2 2 7,8", "up 2 2 7,8",
                              "down 4 5 1,2", "up 4 5 1,2", "move 0 30,12"}));
  log.clear();
  // A double click as the window system sends it: press, release, double click, release.
  // The double click takes the place of the second press, and raises no second Click.
  QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseDClick(p, Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseRelease(p, Qt::LeftButton, {}, QPoint(3, 3));
  // One release belongs to the first click and one to the release after the double click. That
  // second release must not raise Click, so click is counted once although up is counted twice.
  EXPECT_EQ(log.count("up 1 0 3,3"), 2) << log.join(", ").toStdString();
  EXPECT_EQ(log.count("click"), 1) << log.join(", ").toStdString();
  EXPECT_EQ(log.count("dblclick"), 1);
  EXPECT_LT(log.indexOf("click"), log.indexOf("dblclick"));
  log.clear();
  // Skipping the Click after a double click must be a one-time matter. If that state stayed set,
  // this ordinary click would be lost.
  QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(3, 3));  // the next click counts again
  EXPECT_EQ(log.count("click"), 1);
  // A disabled control raises nothing.
  p->SetEnabled(false);
  log.clear();
  QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
}

// Qt passes a mouse event that a widget ignores on to its parent, so a control has to keep its
// clicks even when it has no handler, as the label here. Otherwise one click on a label would also
// run the window's own handlers.
TEST_F(FormsControls, AClickOnAControlIsNotAClickOnTheWindow) {
  struct W : ui::Form {
    int downs = 0, clicks = 0;
    void Form_MouseDown(int, int, double, double) override { ++downs; }
    void Form_Click() override { ++clicks; }
  } f;
  f.SetWidth(200);
  f.SetHeight(100);
  auto* p = new ui::PictureBox(&f, "Pict");
  p->Move(0, 0, 50, 50);
  auto* l = new ui::Label(&f, "Label1");
  l->Move(60, 0, 50, 20);
  int pictClicks = 0;
  p->Click = [&] { ++pictClicks; };
  f.Show();
  QTest::mouseClick(p, Qt::LeftButton);
  QTest::mouseClick(l, Qt::LeftButton);
  EXPECT_EQ(pictClicks, 1);
  EXPECT_EQ(f.downs, 0);
  EXPECT_EQ(f.clicks, 0);
  // The point (150, 80) lies outside the picture box, which ends at 50,50, and outside the label,
  // which ends at 110,20, so this click belongs to the window itself.
  QTest::mouseClick(&f, Qt::LeftButton, {}, QPoint(150, 80));
  EXPECT_EQ(f.downs, 1);
  EXPECT_EQ(f.clicks, 1);
}

TEST_F(FormsControls, FocusMovesBetweenControlsWithGotAndLostFocus) {
  ui::Form f;
  f.SetWidth(300);
  f.SetHeight(100);
  auto* ini = new ui::PictureBox(&f, "Pict_pagina_Ini");
  ini->Move(0, 0, 34, 31);
  auto* text = new ui::TextBox(&f, "Text1");
  text->Move(50, 0, 100, 22);
  QStringList log;
  ini->GotFocus = [&] { log << "pict got"; };
  ini->LostFocus = [&] { log << "pict lost"; };
  text->GotFocus = [&] { log << "text got"; };
  text->LostFocus = [&] { log << "text lost"; };
  f.Show();
  // Qt gives keyboard focus only within the active window, so the window is activated and events
  // run before focus is moved. The handlers are already attached by then, and the expected log
  // shows that coming up raises no focus event on either control.
  f.activateWindow();
  ui::DoEvents();
  text->SetFocus();
  QTest::mouseClick(ini, Qt::LeftButton);
  QTest::mouseClick(text, Qt::LeftButton);
  // Three moves give five entries: the first has no earlier owner among the two controls, and each
  // later one reports the loss before the gain.
  EXPECT_EQ(log, (QStringList{"text got", "text lost", "pict got", "pict lost", "text got"}));
}

TEST_F(FormsControls, PictureBoxTakesItsPictureSizeAndDrawsItClipped) {
  ui::Form f;
  auto* title = new ui::PictureBox(&f, "PictTitoloFinestra");
  // With AutoSize on, setting a picture resizes the box to it, even to 3000 pixels, far beyond the
  // window. The small box below has AutoSize left alone and keeps its 20 by 10 around a 10 by 5
  // picture.
  title->SetAutoSize(true);
  QPixmap bar(3000, 41);
  bar.fill(QColor(10, 20, 30));
  title->SetPicture(bar);
  EXPECT_EQ(title->size(), QSize(3000, 41));
  auto* small = new ui::PictureBox(&f, "Pict");
  small->Move(0, 50, 20, 10);
  small->SetBackColor(QColor(255, 255, 255));
  small->SetPicture(Tile(10, 5, QColor(200, 0, 0)));
  const QImage img = small->grab().toImage();
  // The tile has a one-pixel darker edge, so (4, 2) is sampled inside it to read the plain fill.
  // The point (15, 8) is past the tile's 10 by 5 but still inside the box.
  EXPECT_EQ(img.pixelColor(4, 2), QColor(200, 0, 0));
  EXPECT_EQ(img.pixelColor(15, 8), QColor(255, 255, 255));  // beyond the picture: BackColor
  small->SetVisible(false);
  EXPECT_FALSE(small->Visible());
  EXPECT_TRUE(title->Visible());  // own flag, though the window was never shown
  small->SetVisible(true);
  // Qt paints siblings in the order of the parent's child list, the last one on top. ZOrder(1)
  // therefore puts the box before the title in that list, and ZOrder(0) puts it after.
  small->ZOrder(1);
  EXPECT_EQ(f.children().indexOf(small), f.children().indexOf(title) - 1);
  small->ZOrder(0);
  EXPECT_GT(f.children().indexOf(small), f.children().indexOf(title));
  small->SetToolTipText("chiude la videata");
  EXPECT_EQ(small->toolTip(), "chiude la videata");
}

// Disabling a window (every long step does) repaints only the controls that look different
// disabled: the screen then shows the window as it draws disabled, and enabled again as before.
TEST_F(FormsControls, ADisabledWindowRepaintsOnlyTheControlsThatLookDifferentDisabled) {
  ui::Form f;
  f.SetBackColor(QColor(236, 232, 220));
  f.Move(0, 0, 300, 110);
  auto* pulsante = new ui::PictureBox(&f, "PictOK");
  pulsante->Move(10, 10, 40, 20);
  pulsante->SetPicture(Tile(40, 20, QColor(90, 120, 180), "OK"));
  auto* titolo = new ui::Label(&f, "LabTitolo");
  titolo->Move(60, 10, 120, 20);
  titolo->SetCaption("titolo");
  titolo->SetForeColor(QColor(38, 70, 130));
  titolo->SetBackColor(QColor(255, 255, 255));
  // A label of the style's colours, whose text greys when disabled.
  auto* grigia = new ui::Label(&f, "Label1");
  grigia->Move(60, 40, 120, 20);
  grigia->SetCaption("pagine");
  grigia->SetBackColor(QColor(255, 255, 255));
  // Only the disabled text colour differs from the other two groups, so this label is the one
  // control whose look changes when the window is disabled. Active and Inactive are both set to
  // black so that gaining or losing activation changes nothing.
  QPalette p = grigia->palette();
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 150, 150));
  p.setColor(QPalette::Active, QPalette::WindowText, QColor(0, 0, 0));
  p.setColor(QPalette::Inactive, QPalette::WindowText, QColor(0, 0, 0));
  grigia->setPalette(p);
  f.Show();
  QCoreApplication::processEvents();
  // Counts paint events and returns false, so each event still reaches its widget and the drawing
  // goes on as usual.
  struct Counter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      paints += e->type() == QEvent::Paint;
      return false;
    }
  } finestra, pulsanti, titoli, grigie;
  // The filters go on after the window's first paint has been processed, so the counts start from
  // zero for the disabling alone.
  f.installEventFilter(&finestra);
  pulsante->installEventFilter(&pulsanti);
  titolo->installEventFilter(&titoli);
  grigia->installEventFilter(&grigie);
  // Reads the pixels now on the screen without asking the window to draw, so a control that needed
  // a repaint and did not get one shows up as a difference. One common pixel format is needed
  // because QImage treats images of different formats as unequal.
  const auto mostrata = [&] {
    return f.screen()->grabWindow(f.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  };
  // Draws the whole window afresh off screen, which gives the picture the screen should match.
  // This sends paint events to the widgets and so raises the counters; they have to be checked
  // before it is called.
  const auto disegnata = [&] { return f.grab().toImage().convertToFormat(QImage::Format_RGB32); };
  const QImage abilitata = mostrata();
  f.setEnabled(false);
  QCoreApplication::processEvents();
  EXPECT_EQ(finestra.paints, 0);
  EXPECT_EQ(pulsanti.paints, 0);
  EXPECT_EQ(titoli.paints, 0);
  EXPECT_GT(grigie.paints, 0);
  // The first comparison catches too few repaints. The second makes sure disabling changed
  // something visible, without which the first would prove little.
  EXPECT_TRUE(mostrata() == disegnata());
  EXPECT_FALSE(mostrata() == abilitata);
  f.setEnabled(true);
  QCoreApplication::processEvents();
  EXPECT_TRUE(mostrata() == disegnata());
  EXPECT_TRUE(mostrata() == abilitata);
  f.removeEventFilter(&finestra);
  pulsante->removeEventFilter(&pulsanti);
  titolo->removeEventFilter(&titoli);
  grigia->removeEventFilter(&grigie);
}

// Covers three ways of sizing: a fixed box with wrapped text, a box fitted to a single line, and a
// box of fixed width whose height follows the wrapped text.
TEST_F(FormsControls, LabelSizesItselfOnlyWhenAsked) {
  ui::Form f;
  auto* l = new ui::Label(&f, "Label1");
  l->Move(10, 10, 100, 20);
  l->SetCaption("un testo che va a capo dentro il suo riquadro");
  EXPECT_EQ(l->size(), QSize(100, 20));
  EXPECT_TRUE(l->wordWrap());
  l->SetAutoSize(true);
  EXPECT_GT(l->Width(), 100);  // one line, as wide as the text
  EXPECT_LT(l->Height(), 30);
  l->SetWordWrap(true);
  l->SetWidth(80);
  l->SetCaption("uno due tre quattro cinque sei");
  EXPECT_EQ(l->Width(), 80);
  // The height must be at least twice the line height, which shows that the caption wrapped within
  // 80 pixels instead of widening the label.
  EXPECT_GT(l->Height(), 2 * l->fontMetrics().height() - 1);
  EXPECT_FALSE(l->autoFillBackground());  // transparent by default
  // Setting a back colour also turns the background fill on; until then what lies behind the label
  // shows through.
  l->SetBackColor(QColor(255, 255, 255));
  EXPECT_TRUE(l->autoFillBackground());
  l->SetFontName("Arial");
  l->SetFontBold(true);
  l->SetFontSize(11);
  EXPECT_TRUE(l->FontBold());
  EXPECT_DOUBLE_EQ(l->FontSize(), 11);
}

TEST_F(FormsControls, ListBoxSortedAndUnsorted) {
  ui::Form f;
  auto* sorted = new ui::ListBox(&f, "List1");
  sorted->SetSorted(true);
  for (const char* s : {"pera", "Mela", "arancia", "banana", "mela"}) sorted->AddItem(s);
  QStringList got;
  for (int i = 0; i < sorted->ListCount(); ++i) got << sorted->List(i);
  // The order ignores case: by character code alone, Mela would come before arancia. Entries that
  // differ only in case are both kept.
  EXPECT_EQ(got, (QStringList{"arancia", "banana", "Mela", "mela", "pera"}));

  auto* plain = new ui::ListBox(&f, "List2");
  for (const char* s : {"apri", "sposta FOTO", "ruota TESTO"}) plain->AddItem(s);
  // Inserting at 0 pushes the later entries down by one, so "ruota TESTO" moves from index 2 to 3.
  // Adding entries selects none, and ListIndex stays at -1.
  plain->AddItem("primo", 0);
  EXPECT_EQ(plain->List(0), "primo");
  EXPECT_EQ(plain->List(3), "ruota TESTO");
  EXPECT_EQ(plain->ListIndex(), -1);

  // Setting ListIndex selects and raises Click, as a user's choice does.
  QList<int> clicks;
  plain->Click = [&] { clicks << plain->ListIndex(); };
  plain->SetListIndex(3);
  EXPECT_EQ(clicks, QList<int>{3});
  EXPECT_EQ(plain->Text(), "ruota TESTO");
  plain->SetListIndex(3);  // no change, no Click
  EXPECT_EQ(clicks.size(), 1);
  f.Show();
  plain->Move(0, 0, 150, 100);
  // The item's rectangle is in viewport coordinates, and it is taken after Show and Move so that
  // the list has its final layout. The clicks below go to the viewport for the same reason, since
  // that is the widget that receives them in a Qt item view.
  const QRect r = plain->visualItemRect(plain->item(1));
  QTest::mouseClick(plain->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(clicks.last(), 1);
  int dbl = 0;
  plain->DblClick = [&] { ++dbl; };
  QTest::mouseDClick(plain->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(dbl, 1);

  plain->RemoveItem(0);
  EXPECT_EQ(plain->ListCount(), 3);
  EXPECT_EQ(plain->List(0), "apri");
  plain->RemoveItem(7);  // out of range: nothing
  plain->Clear();
  EXPECT_EQ(plain->ListCount(), 0);
  // Reading an index that does not exist gives an empty string, so callers may ask an empty list
  // for its first entry.
  EXPECT_EQ(plain->List(0), "");
}

TEST_F(FormsControls, CheckBoxValueAndClick) {
  ui::Form f;
  auto* c = new ui::CheckBox(&f, "Check1");
  c->SetCaption(QString::fromUtf8("non visualizzare più per questa sessione di lavoro"));
  c->Move(13, 220, 401, 19);
  QList<int> values;
  c->Click = [&] { values << c->Value(); };
  f.Show();
  QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, 9));
  QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, 9));
  c->SetValue(1);
  // The two clicks tick and untick the box, and SetValue(1) ticks it again. Setting the value from
  // code raises Click just as a mouse click does, so a handler that sets the value must expect to
  // be called again.
  EXPECT_EQ(values, (QList<int>{1, 0, 1}));
}

// Scroll runs while the thumb is dragged, Change for every other move and once at the end
// of a drag.
TEST_F(FormsControls, ScrollBarChangeAndScroll) {
  ui::Form f;
  f.SetWidth(300);
  f.SetHeight(50);
  auto* bar = new ui::HScrollBar(&f, "HScroll1");
  bar->Move(0, 0, 200, 17);
  bar->SetMin(0);
  bar->SetMax(100);
  bar->SetSmallChange(1);
  bar->SetLargeChange(10);
  QStringList log;
  bar->Change = [&] { log << QStringLiteral("change %1").arg(bar->Value()); };
  bar->Scroll = [&] { log << QStringLiteral("scroll %1").arg(bar->Value()); };
  f.Show();

  bar->SetValue(40);
  EXPECT_EQ(log, QStringList{"change 40"});
  log.clear();

  // A scroll bar's own style option is not open to callers, so it is rebuilt here from the bar's
  // values to find where the arrow and the thumb are drawn. It must be filled after the value is
  // set to 40, because the thumb's rectangle depends on the position.
  QStyleOptionSlider opt;
  opt.initFrom(bar);
  opt.orientation = Qt::Horizontal;
  opt.minimum = bar->Min();
  opt.maximum = bar->Max();
  opt.sliderPosition = opt.sliderValue = bar->Value();
  opt.singleStep = bar->SmallChange();
  opt.pageStep = bar->LargeChange();
  opt.upsideDown = false;
  const QRect add =
      bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarAddLine, bar);
  const QRect thumb =
      bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
  QTest::mouseClick(bar, Qt::LeftButton, {}, add.center());
  EXPECT_EQ(log, QStringList{"change 41"});
  log.clear();

  // Besides checking the key, this brings the value back from 41 to 40, the value for which the
  // thumb's rectangle was computed, so the drag below starts on the thumb.
  QTest::keyClick(bar, Qt::Key_Left);
  EXPECT_EQ(log, QStringList{"change 40"});
  log.clear();

  // Drag the thumb to the right.
  const QPoint start = thumb.center();
  QTest::mousePress(bar, Qt::LeftButton, {}, start);
  QTest::mouseMove(bar, start + QPoint(20, 0));
  QTest::mouseMove(bar, start + QPoint(40, 0));
  QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(40, 0));
  // The drag must give at least one Scroll and the closing Change. The loop then checks that
  // everything before the last entry is a Scroll, so no Change slips in while the thumb is held.
  ASSERT_GE(log.size(), 2) << log.join(", ").toStdString();
  for (int i = 0; i + 1 < log.size(); ++i)
    EXPECT_TRUE(log[i].startsWith("scroll")) << log[i].toStdString();
  EXPECT_EQ(log.last(), QStringLiteral("change %1").arg(bar->Value()));
  EXPECT_GT(bar->Value(), 40);
  // The final value is reported by a single Change, not once for the last move and again for the
  // release.
  EXPECT_EQ(log.count(QStringLiteral("change %1").arg(bar->Value())), 1);
}

// Ticks come only from Fire here, which makes them independent of the clock. A tick needs both
// conditions, Enabled and an interval above 0; a new timer is enabled but has interval 0, so it
// does not run.
TEST_F(FormsControls, TimerTicksOnlyByHandUnderTestAndOnlyWhileRunning) {
  ui::Timer t(nullptr, "Timer1");
  int ticks = 0;
  t.Tick = [&] { ++ticks; };
  EXPECT_TRUE(t.Enabled());
  EXPECT_EQ(t.Interval(), 0);
  t.Fire();  // interval 0: stopped
  EXPECT_EQ(ticks, 0);
  t.SetInterval(1000);
  t.Fire();
  EXPECT_EQ(ticks, 1);
  t.SetEnabled(false);
  t.Fire();
  EXPECT_EQ(ticks, 1);
  t.SetEnabled(true);
  t.SetInterval(0);
  EXPECT_FALSE(t.Running());
}

// ---- pop-up menus ----

class FormsMenus : public FormsTest {
 protected:
  // Builds the page-count menu as the program does: entry 0 from the design, the rest made
  // at run time, one per count.
  void build(int massime) {
    while (menu.Count() > 1) menu.Remove(menu.Count() - 1);
    // The menu has just lost everything after entry 0, so the pointers to those items are dropped
    // too; kept, they would refer to removed items. Entry 0 was put there by SetUp and is never
    // removed.
    entries.resize(1);
    // Entry k stands for 16 + 2k pages: a limit of 20 gives 16, 18 and 20 at indexes 0 to 2. With
    // a limit below 16 the loop does not run and entry 0 keeps its old caption and handler.
    for (int k = 0, v = 16; v <= massime; ++k, v += 2) {
      if (k > 0) entries.push_back(menu.Add(QStringLiteral("Mn_pagine"), {}));
      entries[k]->SetCaption(QString::number(v));
      // k is captured by value, so each entry keeps its own index. The items made at run time
      // share one name, and this index is what tells the handler which was chosen.
      entries[k]->Click = [this, k] { Mn_pagine_Click(k); };
    }
  }
  void Mn_pagine_Click(int index) {
    // Every mark is cleared before the chosen one is set, so one item at most is ticked. The menu
    // does not do this by itself for the handler.
    for (ui::MenuItem* e : entries) e->SetChecked(false);
    entries[index]->SetChecked(true);
    chosen = entries[index]->Caption().toInt();
    log << QStringLiteral("handler %1").arg(chosen);
  }
  void SetUp() override {
    // The base set-up comes first: it installs the action that records a menu or modal nobody
    // answered.
    FormsTest::SetUp();
    entries.push_back(menu.Add("Mn_pagine", "1"));
  }

  ui::PopupMenu menu{"Menu_pagine"};
  // Runs parallel to the menu: entries[k] is the same item as menu.Item(k). Any change to the
  // menu's items must be made here as well, as build does.
  std::vector<ui::MenuItem*> entries;
  int chosen = 0;
  QStringList log;
};

TEST_F(FormsMenus, AnItemMadeAtRunTimeIsChosenAndItsHandlerRunsBeforePopupReturns) {
  build(60);
  // From 16 to 60 in steps of 2 there are (60 - 16) / 2 + 1 = 23 entries, the last at index 22.
  ASSERT_EQ(menu.Count(), 23);
  EXPECT_EQ(menu.Item(22)->Caption(), "60");
  // The hook plays the user while the menu is open, so the visible QMenu can be examined before an
  // item is picked.
  ui::testing::ScopedPopupHook hook([&](ui::PopupMenu& m, QMenu& q) {
    EXPECT_EQ(&m, &menu);
    EXPECT_TRUE(q.isVisible());
    EXPECT_EQ(q.actions().size(), 23);
    EXPECT_TRUE(ui::testing::ChooseMenuItem(q, {"24"}));
  });
  ui::MenuItem* got = menu.Popup();
  log << "after popup";
  // The caption 24 belongs to index (24 - 16) / 2 = 4. The log order shows that the handler has
  // finished when Popup returns, so a caller can use its result at once.
  EXPECT_EQ(got, entries[4]);
  EXPECT_EQ(log, (QStringList{"handler 24", "after popup"}));

  // Rebuilt shorter: no entry of the longer list is left.
  build(40);
  EXPECT_EQ(menu.Count(), 13);
  EXPECT_EQ(menu.Item(12)->Caption(), "40");
}

TEST_F(FormsMenus, CheckMarksShowOnlyOnTheTickedItem) {
  build(20);
  ui::testing::ScopedPopupHook choose(
      [](ui::PopupMenu&, QMenu& q) { ui::testing::ChooseMenuItem(q, {"18"}); });
  menu.Popup();
  // This hook takes over from the one above for the next Popup. It reads the ticks from the newly
  // opened menu, where the mark set by the handler has to appear.
  ui::testing::ScopedPopupHook look([&](ui::PopupMenu&, QMenu& q) {
    QStringList ticked;
    for (QAction* a : q.actions())
      if (a->isChecked()) ticked << a->text();
    EXPECT_EQ(ticked, QStringList{"18"});
    // An unticked item is not even checkable, so the menu shows no empty box beside it.
    EXPECT_FALSE(q.actions()[0]->isCheckable());
    ui::testing::DismissMenu(q);
  });
  EXPECT_EQ(menu.Popup(), nullptr);  // dismissed: nothing chosen, nothing ran
  EXPECT_EQ(log, QStringList{"handler 18"});
}

TEST_F(FormsMenus, DisabledHiddenAndSeparatorItemsCannotBeChosen) {
  ui::PopupMenu m("MnuOpzioni");
  int ran = 0;
  auto* nuovo = m.Add("Mn_opzione_Nuovo", "Nuovo fotolibro");
  auto* sep = m.Add("Mn6", "-");
  auto* esporta = m.Add("Mn_opzione_Esporta", "Esporta quarnelo in corso");
  for (auto* i : {nuovo, esporta}) i->Click = [&] { ++ran; };
  nuovo->SetEnabled(false);
  esporta->SetVisible(false);
  sep->SetVisible(false);
  EXPECT_TRUE(sep->IsSeparator());
  EXPECT_FALSE(nuovo->Choosable());
  ui::testing::ScopedPopupHook hook([&](ui::PopupMenu&, QMenu& q) {
    // Hidden items stay in the QMenu as invisible actions, so all three are counted and keep their
    // indexes. A failed ASSERT here leaves only the lambda; the test goes on after Popup.
    ASSERT_EQ(q.actions().size(), 3);
    EXPECT_TRUE(q.actions()[1]->isSeparator());
    EXPECT_FALSE(q.actions()[1]->isVisible());
    EXPECT_FALSE(q.actions()[0]->isEnabled());
    EXPECT_FALSE(ui::testing::ChooseMenuItem(q, {"Nuovo fotolibro"}));
  });
  // The hook has neither chosen nor dismissed anything, and Popup still comes back with null
  // instead of waiting.
  EXPECT_EQ(m.Popup(), nullptr);
  ui::testing::ScopedPopupHook hidden([&](ui::PopupMenu&, QMenu& q) {
    EXPECT_FALSE(ui::testing::ChooseMenuItem(q, {"Esporta quarnelo in corso"}));
  });
  EXPECT_EQ(m.Popup(), nullptr);
  EXPECT_EQ(ran, 0);
}

TEST_F(FormsMenus, ItemsInSubmenus) {
  ui::PopupMenu layout("Menu_Layout");
  auto* m32 = layout.Add("M_10x15", "formato foto 3:2");
  auto* m43 = layout.Add("M_10x13", "formato foto 4:3");
  // The starting "x" differs from what either handler sets, so a handler that never ran can be
  // told from one that did.
  QString famiglia = "x";
  for (const char* style : {"classico", "moderno"}) {
    m32->Add("Mnu_Layout10x15", style)->Click = [&] { famiglia = "Layout10x15"; };
    m43->Add("Mnu_Layout", style)->Click = [&] { famiglia = ""; };
  }
  ui::testing::ScopedPopupHook hook([](ui::PopupMenu&, QMenu& q) {
    // The captions form a path, first the submenu and then the entry. This is needed because
    // "moderno" exists in both submenus.
    EXPECT_TRUE(ui::testing::ChooseMenuItem(q, {"formato foto 3:2", "moderno"}));
  });
  EXPECT_EQ(layout.Popup(ui::PopupMenu::Align::Center), m32->Item(1));
  EXPECT_EQ(famiglia, "Layout10x15");
  // Disabling the parent is enough to block its entries, though they are enabled themselves.
  m43->SetEnabled(false);
  ui::testing::ScopedPopupHook off([](ui::PopupMenu&, QMenu& q) {
    EXPECT_FALSE(ui::testing::ChooseMenuItem(q, {"formato foto 4:3", "classico"}));
  });
  EXPECT_EQ(layout.Popup(), nullptr);
  EXPECT_EQ(famiglia, "Layout10x15");
  // Both searches go down into submenus and return the first match: two items are named Mnu_Layout
  // and the first is given, and "moderno" is found under the submenu added first.
  EXPECT_EQ(layout.Find("Mnu_Layout"), m43->Item(0));
  EXPECT_EQ(layout.FindCaption("moderno"), m32->Item(1));
}

TEST_F(FormsMenus, AHandlerMayRebuildItsOwnMenu) {
  build(20);
  // The rebuild removes item 1 while that item's own Click is still running. Popup therefore has
  // to cope with the chosen item leaving the menu before the handler returns. Counts from 16 to 30
  // make 8 entries.
  entries[1]->Click = [this] { build(30); };
  ui::testing::ScopedPopupHook hook(
      [](ui::PopupMenu&, QMenu& q) { ui::testing::ChooseMenuItem(q, {"18"}); });
  menu.Popup();
  EXPECT_EQ(menu.Count(), 8);
}

TEST_F(FormsMenus, APopupWithoutHookFailsFast) {
  build(20);
  EXPECT_EQ(menu.Popup(), nullptr);
  ASSERT_EQ(unhandled.size(), 1);
  EXPECT_TRUE(unhandled[0].contains("Menu_pagine"));
  // The report is what this test expects, so it is removed here; anything left in the list would
  // fail the test in TearDown.
  unhandled.clear();
}

// ---- list view ----

TEST_F(FormsControls, ListViewColumnsAndRowsKeepTheirOrder) {
  ui::Form f;
  auto* lv = new ui::ListView(&f, "ListView1");
  lv->Move(5, 4, 900, 300);
  // A column of width 0 is hidden but keeps its index, so the visible columns start at 1.
  lv->AddColumn("", 0);
  lv->AddColumn("Tipo", 270, ui::Alignment::Right);
  lv->AddColumn("File dati", 300);
  lv->AddColumn("ImagenEx", 300);
  EXPECT_EQ(lv->ColumnCount(), 4);
  EXPECT_TRUE(lv->isColumnHidden(0));
  EXPECT_EQ(lv->ColumnWidth(1), 270);
  EXPECT_EQ(lv->ColumnHeader(2), "File dati");
  for (const char* label : {"foto origine", "foto anteprima", "posizione    X"})
    lv->AddRow("", {label, "a", "b"});
  // The row text fills column 0 and the sub-items follow from column 1. AddRow returns the new
  // row's index, 3 here, and cells that were never set read as empty.
  const int r = lv->AddRow("");
  lv->SetSubItem(r, 1, "rotazione");
  lv->SetSubItem(r, 3, "12,5");
  EXPECT_EQ(lv->RowCount(), 4);
  EXPECT_EQ(lv->Cell(0, 1), "foto origine");
  EXPECT_EQ(lv->Cell(2, 1), "posizione    X");
  EXPECT_EQ(lv->Cell(3, 2), "");
  EXPECT_EQ(lv->Cell(3, 3), "12,5");
  // The column's alignment reaches the cells of the rows as well, not only the header.
  EXPECT_EQ(lv->topLevelItem(0)->textAlignment(1) & Qt::AlignRight, Qt::AlignRight);
  EXPECT_FALSE(lv->Sorted());
  int dbl = 0;
  lv->DblClick = [&] { ++dbl; };
  f.Show();
  QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {},
                     lv->visualItemRect(lv->topLevelItem(1)).center());
  EXPECT_EQ(dbl, 1);
  lv->ClearRows();
  EXPECT_EQ(lv->RowCount(), 0);
  EXPECT_EQ(lv->ColumnCount(), 4);
}

// ---- folder tree ----

class FormsTree : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests never run on a
    // folder tree that is only half built.
    ASSERT_TRUE(tmp.isValid());
    QDir d(tmp.path());
    ASSERT_TRUE(d.mkpath("Foto/Estate 2023/Mare"));
    ASSERT_TRUE(d.mkpath("Foto/Inverno"));
    ASSERT_TRUE(d.mkpath(".nascosta"));
    QFile file(d.filePath("Foto/nota.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QString path(const QString& rel) const {
    // The tree reports paths with the platform's separators, so expected paths are converted the
    // same way before they are compared.
    return QDir::toNativeSeparators(QDir(tmp.path()).filePath(rel));
  }
  QTemporaryDir tmp;
};

TEST_F(FormsTree, StartsAtTheHomeFolder) {
  ui::Form f;
  auto* tree = new ui::CnTreeView(&f, "CnTreeView1");
  EXPECT_EQ(tree->RootFolder(), QDir::toNativeSeparators(QDir::homePath()));
  EXPECT_EQ(tree->CurrentFolder(), QDir::toNativeSeparators(QDir::homePath()));
}

TEST_F(FormsTree, SettingTheCurrentFolderReportsItsPathOnce) {
  ui::Form f;
  auto* tree = new ui::CnTreeView(&f, "CnTreeView1");
  // The root is set before the handler is attached, so the log holds only the reports that follow
  // from SetCurrentFolder.
  tree->SetRootFolder(tmp.path());
  QStringList sel;
  tree->SelChanged = [&](const QString& p) { sel << p; };
  tree->SetCurrentFolder(path("Foto/Estate 2023/Mare"));
  EXPECT_EQ(sel, QStringList{path("Foto/Estate 2023/Mare")});
  EXPECT_EQ(tree->CurrentFolder(), path("Foto/Estate 2023/Mare"));
  tree->SetCurrentFolder(path("Foto/Estate 2023/Mare/"));  // the same folder: no second report
  EXPECT_EQ(sel.size(), 1);
  // A path that is no folder under the root, as the system's "C:\", selects the root.
  tree->SetCurrentFolder(path("Foto/Inverno"));
  tree->SetCurrentFolder("C:\\");
  EXPECT_EQ(tree->CurrentFolder(), QDir::toNativeSeparators(QDir(tmp.path()).absolutePath()));
  tree->SetCurrentFolder(path("Foto/nota.txt"));  // a file is no folder
  EXPECT_EQ(tree->CurrentFolder(), QDir::toNativeSeparators(QDir(tmp.path()).absolutePath()));
  EXPECT_EQ(sel.first(), path("Foto/Estate 2023/Mare"));
  EXPECT_EQ(sel.at(1), path("Foto/Inverno"));
}

TEST_F(FormsTree, AClickOnAFolderReportsItsPath) {
  ui::Form f;
  f.SetWidth(300);
  f.SetHeight(400);
  auto* tree = new ui::CnTreeView(&f, "CnTreeView1");
  tree->Move(0, 0, 300, 400);
  tree->SetRootFolder(tmp.path());
  // Selecting a sibling opens the branch of Foto, so that "Estate 2023" has a visible row to
  // click. It is done before SelChanged is attached, which leaves the click's report as the only
  // one.
  tree->SetCurrentFolder(path("Foto/Inverno"));
  QStringList sel;
  tree->SelChanged = [&](const QString& p) { sel << p; };
  f.Show();
  ui::DoEvents();
  auto* model = tree->model();
  const QModelIndex target =
      static_cast<QFileSystemModel*>(model)->index(QDir(tmp.path()).filePath("Foto/Estate 2023"));
  ASSERT_TRUE(target.isValid());
  const QRect r = tree->visualRect(target);
  ASSERT_TRUE(r.isValid());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(sel, QStringList{path("Foto/Estate 2023")});
  EXPECT_EQ(tree->CurrentFolder(), path("Foto/Estate 2023"));
}

// ---- picture stores ----

class FormsStore : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    ASSERT_TRUE(tmp.isValid());
    folder = ui::PictureStore::FolderFor(tmp.path(), "FormPulsanti");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(Tile(92, 31, QColor(200, 210, 230), "OK").save(folder + "/PictOK_norm.png"));
    ASSERT_TRUE(Tile(92, 31, QColor(240, 220, 120), "OK").save(folder + "/PictOK_giallo.png"));
    ASSERT_TRUE(Tile(92, 31, QColor(240, 220, 120)).save(folder + "/PictAnnulla_Giallo.png"));
    // A file with a picture's name but no picture data. It is closed when SetUp ends, so its
    // contents are on disk before a store loads the folder.
    QFile bad(folder + "/PictRotta_norm.png");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
  }
  QTemporaryDir tmp;
  QString folder;
};

TEST_F(FormsStore, NamesAreCaseExactAndAMissingNameIsAClearError) {
  ui::PictureStore store("FormPulsanti");
  QString err;
  ASSERT_TRUE(store.Load(tmp.path(), &err)) << err.toStdString();
  EXPECT_TRUE(folder.endsWith("pulsanti/FormPulsanti"));
  // The count includes the broken file: Load succeeds with it, and the error comes only when that
  // picture is asked for.
  EXPECT_EQ(store.Count(), 4);
  const QPixmap p = store.Picture("PictOK_giallo", &err);
  ASSERT_FALSE(p.isNull());
  EXPECT_EQ(p.size(), QSize(92, 31));
  EXPECT_EQ(p.toImage().pixelColor(5, 5), QColor(240, 220, 120));
  EXPECT_FALSE(store.Picture("PictAnnulla_Giallo").isNull());

  // The first two names differ from stored ones only in the case of one letter. They must fail
  // even where the file system ignores case, and the error quotes the name asked for and the
  // store.
  for (const char* missing : {"PictOK_Giallo", "PictAnnulla_giallo", "PictNonCe_norm", ""}) {
    err.clear();
    EXPECT_TRUE(store.Picture(missing, &err).isNull()) << missing;
    EXPECT_TRUE(err.contains(QStringLiteral("\"%1\"").arg(missing))) << err.toStdString();
    EXPECT_TRUE(err.contains("FormPulsanti")) << err.toStdString();
  }
  err.clear();
  EXPECT_TRUE(store.Picture("PictRotta_norm", &err).isNull());
  // A file that exists but cannot be read gets its own message, so it is not mistaken for a
  // missing name.
  EXPECT_TRUE(err.contains("illeggibile")) << err.toStdString();
  EXPECT_TRUE(store.Picture("PictNonCe_norm").isNull());  // no error pointer: still no crash

  store.Add("MANO_WEB", Tile(32, 32, Qt::white));
  EXPECT_TRUE(store.Contains("MANO_WEB"));
  // Four names from the folder and one added from memory. The failed lookups above have left no
  // entries behind.
  EXPECT_EQ(store.Names().size(), 5);
}

TEST_F(FormsStore, AMissingFolderLeavesAnEmptyStoreAndAnError) {
  ui::PictureStore store("FormPulsantiBis");
  QString err;
  // SetUp creates only the FormPulsanti folder. After the failed load the store can still be used:
  // it is empty, and asking it for a picture gives a null one.
  EXPECT_FALSE(store.Load(tmp.path(), &err));
  EXPECT_TRUE(err.contains("FormPulsantiBis")) << err.toStdString();
  EXPECT_EQ(store.Count(), 0);
  EXPECT_TRUE(store.Picture("PictOK_norm", &err).isNull());
}

}  // namespace

namespace {

TEST_F(FormsControls, FileListBoxListsTheMatchingFilesOfItsFolder) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  for (const char* n : {"viaggio.zip", "Album B.ZIP", "nota.txt", ".nascosto.zip"}) {
    QFile f(QDir(tmp.path()).filePath(n));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QDir(tmp.path()).mkdir("cartella.zip"));  // a folder is no file
  ui::Form f;
  auto* files = new ui::FileListBox(&f, "File1");
  files->SetPattern("*.zip");
  files->SetPath(tmp.path());
  // Of the five entries two remain: the pattern matches .ZIP as well as .zip, while the text file,
  // the dot file and the folder are left out.
  ASSERT_EQ(files->ListCount(), 2);
  EXPECT_EQ(files->List(0), "Album B.ZIP");
  EXPECT_EQ(files->List(1), "viaggio.zip");
  EXPECT_EQ(files->FileName(), "");
  files->SetListIndex(1);
  EXPECT_EQ(files->FileName(), "viaggio.zip");
  // Moving to a folder that does not exist empties the list, so no file of the previous folder can
  // still be chosen.
  files->SetPath(QDir(tmp.path()).filePath("manca"));
  EXPECT_EQ(files->ListCount(), 0);
}

}  // namespace
