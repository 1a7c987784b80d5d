/*
 * Builds the windows' controls on Qt widgets: setters keep a property in a field or in the palette
 * and then repaint, restyle or resize the widget. Mouse, key and focus handlers are reached
 * through the event routing of the Control base, while handlers that mean "the value changed" hang
 * on Qt signals connected in the constructors. Those signals bypass the routing, so their lambdas
 * check detail::Live themselves before running a handler. Kinds whose Click comes from such a
 * signal clear clickOnRelease_, otherwise one mouse click could run Click twice.
 */
#include "platform/forms/controls.h"

#include <QDir>
#include <QPainter>

#include "platform/forms/delivery_p.h"
#include "platform/forms/outofmemory.h"
#include "platform/forms/testhook.h"

namespace ui {

namespace {
// Setting a role without naming a colour group sets it for the active, inactive and disabled
// states alike, which is what lets a coloured label look the same when disabled.
void setColor(QWidget* w, QPalette::ColorRole role, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(role, c);
  w->setPalette(p);
}

Qt::Alignment horizontal(Alignment a) {
  switch (a) {
    case Alignment::Right:
      return Qt::AlignRight;
    case Alignment::Center:
      return Qt::AlignHCenter;
    case Alignment::Left:
      break;
  }
  return Qt::AlignLeft;
}
}  // namespace

// ---- PictureBox ----

PictureBox::PictureBox(QWidget* parent, const QString& name) : Control<QWidget>(parent) {
  setObjectName(name);
  // A click gives a picture box the focus, so the control left raises LostFocus; Tab skips it.
  setFocusPolicy(Qt::ClickFocus);
  // Copied once from the palette; a later palette change does not alter the box's ground.
  backColor_ = palette().color(QPalette::Window);
}

void PictureBox::SetPicture(const QPixmap& p) {
  picture_ = p;
  // The border takes one pixel on each side: a 100x40 picture with BorderStyle 1 makes the box
  // 102x42. A null picture leaves the size as it was.
  if (autoSize_ && !p.isNull()) resize(p.width() + 2 * borderStyle_, p.height() + 2 * borderStyle_);
  update();
}

void PictureBox::SetAutoSize(bool on) {
  autoSize_ = on;
  if (on) SetPicture(picture_);
}

void PictureBox::SetBackColor(const QColor& c) {
  backColor_ = c;
  update();
}

void PictureBox::SetBorderStyle(int s) {
  // Any non-zero style becomes 1, because the value also serves as the border's width in pixels in
  // the size and drawing sums.
  borderStyle_ = s ? 1 : 0;
  if (autoSize_) SetPicture(picture_);
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p;
  if (!p.begin(this)) return;
  p.fillRect(rect(), backColor_);
  if (!picture_.isNull()) p.drawPixmap(borderStyle_, borderStyle_, picture_);
  if (borderStyle_) {
    p.setPen(QColor(0, 0, 0));
    // A one-pixel pen draws the right and bottom lines one pixel past the rectangle's size, so it
    // is shrunk by one; otherwise those two lines would fall outside the box.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

// ---- Label ----

Label::Label(QWidget* parent, const QString& name) : Control<QLabel>(parent) {
  setObjectName(name);
  setTextFormat(Qt::PlainText);
  applyLook();
}

void Label::SetCaption(const QString& c) {
  setText(c);
  fit();
}

void Label::SetTransparent(bool on) {
  transparent_ = on;
  applyLook();
}

void Label::SetAlignment(Alignment a) {
  align_ = a;
  applyLook();
}

void Label::SetAutoSize(bool on) {
  autoSize_ = on;
  applyLook();
  fit();
}

void Label::SetWordWrap(bool on) {
  wordWrap_ = on;
  applyLook();
  fit();
}

QColor Label::ForeColor() const { return palette().color(QPalette::WindowText); }
void Label::SetForeColor(const QColor& c) { setColor(this, QPalette::WindowText, c); }
QColor Label::BackColor() const { return palette().color(QPalette::Window); }

void Label::SetBackColor(const QColor& c) {
  setColor(this, QPalette::Window, c);
  // Without this the new colour would stay unseen, as a transparent label does not fill its
  // background.
  SetTransparent(false);
}

void Label::SetBorderStyle(int s) {
  borderStyle_ = s ? 1 : 0;
  applyLook();
  fit();
}

bool Label::SameLookDisabled() const {
  // Its text, its ground and its plain line are drawn in these two.
  return SameWhenDisabled(this, {QPalette::WindowText, QPalette::Window});
}

// Derives the whole look from the fields each time, so the setters can be called in any order.
void Label::applyLook() {
  setAutoFillBackground(!transparent_);
  setAlignment(horizontal(align_) | Qt::AlignTop);
  // A fixed box wraps its text; a self-sizing one wraps only with WordWrap.
  setWordWrap(!autoSize_ || wordWrap_);
  setFrameShape(borderStyle_ ? QFrame::Box : QFrame::NoFrame);
  setLineWidth(1);
}

// Resizes only a self-sizing label. With WordWrap the width stays and the height follows: a
// bordered label 120 wide wraps its text at 118 and adds 2 to the text's height. Otherwise both
// sides follow the text.
void Label::fit() {
  if (!autoSize_) return;
  const int frame = 2 * frameWidth();
  if (wordWrap_) {
    const int w = Width() - frame;
    // The width is at least 1 so that a label with no width yet still gets measured; the large
    // height only leaves the text room to wrap.
    const QRect r = fontMetrics().boundingRect(QRect(0, 0, w > 0 ? w : 1, 100000),
                                               Qt::TextWordWrap | horizontal(align_), text());
    resize(Width(), r.height() + frame);
  } else {
    const QSize s = fontMetrics().size(0, text());
    resize(s.width() + frame, s.height() + frame);
  }
}

// ---- TextBox ----

TextBox::TextBox(QWidget* parent, const QString& name) : Control<QLineEdit>(parent) {
  setObjectName(name);
  QObject::connect(this, &QLineEdit::textChanged, this, [this] {
    if (Change && detail::Live(this)) Change();
  });
}

// Qt gives -1 as the selection start when nothing is selected, so the cursor position stands in.
int TextBox::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TextBox::SetSelStart(int s) {
  deselect();
  setCursorPosition(s < 0 ? 0 : s);
}

int TextBox::SelLength() const { return hasSelectedText() ? selectionLength() : 0; }

void TextBox::SetSelLength(int n) {
  // Read before deselecting, since the cursor may sit at the selection's far end: with characters
  // 2 to 5 selected, a length of 0 must leave the cursor at 2.
  const int start = SelStart();
  if (n <= 0) {
    deselect();
    setCursorPosition(start);
  } else {
    setSelection(start, n);
  }
}

void TextBox::SetMaxLength(int n) {
  maxLength_ = n < 0 ? 0 : n;
  // MaxLength() goes on answering 0 for "no limit", while Qt, which would take 0 literally and
  // accept no text, gets the longest length.
  setMaxLength(maxLength_ == 0 ? kLongestText : maxLength_);
}

void TextBox::SetAlignment(Alignment a) { setAlignment(horizontal(a) | Qt::AlignVCenter); }
void TextBox::SetForeColor(const QColor& c) { setColor(this, QPalette::Text, c); }
void TextBox::SetBackColor(const QColor& c) { setColor(this, QPalette::Base, c); }

// ---- ListBox ----

ListBox::ListBox(QWidget* parent, const QString& name) : Control<QListWidget>(parent) {
  setObjectName(name);
  clickOnRelease_ = false;
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  detail::RouteViewport(this, viewport(), *this, false);
  QObject::connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!detail::Live(this)) return;
    // Keep the selection on the current row, so a row set by code shows selected.
    if (row >= 0 && !item(row)->isSelected()) item(row)->setSelected(true);
    // Row -1 also reaches Click below, so a handler must be ready for a ListIndex of -1.
    if (row < 0) clearSelection();
    if (Click) Click();
  });
}

// Binary search for the place after the last item not greater than `text`; the list must already
// be in this order. Letter case only breaks ties: adding "banana" to "apple", "Banana", "cherry"
// first meets "Banana", equal but for case and lower by code, so lo becomes 2; "cherry" is
// greater, and the result is 2.
int ListBox::sortedPlace(const QString& text) const {
  int lo = 0, hi = count();
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    const QString other = item(mid)->text();
    int c = QString::compare(other, text, Qt::CaseInsensitive);
    if (c == 0) c = QString::compare(other, text, Qt::CaseSensitive);
    if (c <= 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

void ListBox::SetSorted(bool on) {
  sorted_ = on;
  if (!on) return;
  QStringList items;
  for (int i = 0; i < count(); ++i) items << item(i)->text();
  // Keeps the rebuild from running Click. Only the texts are carried over, so the selection is
  // lost.
  const QSignalBlocker block(this);
  clear();
  for (const QString& t : items) insertItem(sortedPlace(t), t);
}

void ListBox::AddItem(const QString& text, int index) {
  if (sorted_)
    insertItem(sortedPlace(text), text);
  else if (index < 0 || index >= count())
    addItem(text);
  else
    insertItem(index, text);
}

void ListBox::RemoveItem(int index) {
  if (index < 0 || index >= count()) return;
  // takeItem hands the item over to the caller, so it must be deleted here.
  delete takeItem(index);
}

void ListBox::Clear() { clear(); }

void ListBox::SetListIndex(int i) {
  if (i < -1 || i >= count()) return;
  // Setting the row that is already current emits no signal, so Click does not run again.
  setCurrentRow(i);
}

QString ListBox::List(int i) const {
  if (i < 0 || i >= count()) return {};
  return item(i)->text();
}

void ListBox::SetList(int i, const QString& text) {
  if (i >= 0 && i < count()) item(i)->setText(text);
}

QString ListBox::Text() const { return List(currentRow()); }
void ListBox::SetForeColor(const QColor& c) { setColor(this, QPalette::Text, c); }
void ListBox::SetBackColor(const QColor& c) { setColor(this, QPalette::Base, c); }

// ---- FileListBox ----

FileListBox::FileListBox(QWidget* parent, const QString& name) : ListBox(parent, name) {
  SetSorted(true);
}

void FileListBox::SetPath(const QString& folder) {
  path_ = folder;
  Refresh();
}

void FileListBox::SetPattern(const QString& pattern) {
  pattern_ = pattern;
  Refresh();
}

// Hides the repainting Refresh of the base, which is not virtual: a call through a base type
// repaints instead of listing again. Signals are blocked, so listing never runs Click, even when
// it drops the selection.
void FileListBox::Refresh() {
  const QSignalBlocker block(this);
  Clear();
  if (path_.isEmpty()) return;
  QDir dir(path_);
  QStringList patterns = pattern_.split(';', Qt::SkipEmptyParts);
  for (QString& p : patterns) {
    p = p.trimmed();
    // Qt's "*.*" demands a dot in the name; "*" also lets in files without an extension.
    if (p == QLatin1String("*.*")) p = QStringLiteral("*");
  }
  dir.setNameFilters(patterns);
  dir.setFilter(QDir::Files);
  for (const QString& f : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) AddItem(f);
}

// ---- CheckBox ----

CheckBox::CheckBox(QWidget* parent, const QString& name) : Control<QCheckBox>(parent) {
  setObjectName(name);
  clickOnRelease_ = false;
  QObject::connect(this, &QCheckBox::toggled, this, [this] {
    if (Click && detail::Live(this)) Click();
  });
}

void CheckBox::SetForeColor(const QColor& c) { setColor(this, QPalette::WindowText, c); }

void CheckBox::SetBackColor(const QColor& c) {
  setColor(this, QPalette::Window, c);
  setAutoFillBackground(true);
}

// ---- HScrollBar ----

HScrollBar::HScrollBar(QWidget* parent, const QString& name)
    : Control<QScrollBar>(Qt::Horizontal, parent) {
  setObjectName(name);
  setRange(0, 32767);
  setSingleStep(1);
  setPageStep(1);
  setTracking(true);
  setInvertedControls(false);  // the left arrow key lowers the value
  QObject::connect(this, &QScrollBar::valueChanged, this, [this] {
    if (!detail::Live(this)) return;
    // Dragging a thumb from 10 to 14 runs Scroll on the way and Change once on release; dragging
    // it back to 10 before letting go runs no Change.
    if (isSliderDown()) {
      if (Scroll) Scroll();
    } else if (Change) {
      Change();
    }
  });
  QObject::connect(this, &QScrollBar::sliderPressed, this, [this] { pressValue_ = value(); });
  QObject::connect(this, &QScrollBar::sliderReleased, this, [this] {
    if (value() != pressValue_ && Change && detail::Live(this)) Change();
  });
}

// ---- CommandButton ----

CommandButton::CommandButton(QWidget* parent, const QString& name) : Control<QPushButton>(parent) {
  setObjectName(name);
  clickOnRelease_ = false;
  QObject::connect(this, &QPushButton::clicked, this, [this] {
    if (Click && detail::Live(this)) Click();
  });
}

bool ListBox::viewportEvent(QEvent* e) {
  detail::DeliveryScope delivering;
  return Delivered([&] { return Control<QListWidget>::viewportEvent(e); }, true);
}

// ---- Timer ----

Timer::Timer(QObject* parent, const QString& name) : QObject(parent) {
  setObjectName(name);
  QObject::connect(&clock_, &QTimer::timeout, this, [this] { Fire(); });
}

void Timer::SetInterval(int ms) {
  interval_ = ms < 0 ? 0 : ms;
  arm();
}

void Timer::SetEnabled(bool on) {
  enabled_ = on;
  arm();
}

void Timer::arm() {
  // Setting either property restarts the count, as the system's timer does.
  clock_.stop();
  // An interval of 0 must not reach QTimer, which would then fire continuously.
  if (Running() && !Headless()) clock_.start(interval_);
}

void Timer::Fire() {
  // Checked again here because a test calls Fire directly, without the clock.
  if (!Running() || !Tick) return;
  detail::DeliveryScope delivering;
  Delivered([this] { Tick(); });
}

}  // namespace ui
