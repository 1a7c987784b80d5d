#pragma once
// The controls of the program's windows, named after the system's kinds. Each is a Qt widget
// with the system's properties (PascalCase) and events (std::function members, see
// control.h). Every constructor takes the container (a Form or a PictureBox) and the
// control's name, which becomes its objectName so a test can find it.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "platform/forms/control.h"

namespace ui {

// Picture box: a picture button, a panel or a container of other controls. It draws its
// picture unscaled from the top-left corner (clipped when the box is smaller) over its
// BackColor, on every paint: nothing is kept between paints. A container without border
// (the system's frame) is a PictureBox too. A click gives it the focus (GotFocus/LostFocus).
class PictureBox : public Control<QWidget> {
 public:
  explicit PictureBox(QWidget* parent, const QString& name = {});

  QPixmap Picture() const { return picture_; }
  // With AutoSize on, the box takes the picture's size.
  void SetPicture(const QPixmap& p);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);
  QColor BackColor() const { return backColor_; }
  void SetBackColor(const QColor& c);
  // 0 none, 1 a one-pixel line inside the edge (the picture then starts at (1, 1)).
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int s);
  int ScaleWidth() const { return Width() - 2 * borderStyle_; }
  int ScaleHeight() const { return Height() - 2 * borderStyle_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  // Its colour, picture and line are its own, whatever its state.
  bool SameLookDisabled() const override { return true; }

 private:
  QPixmap picture_;
  QColor backColor_;
  bool autoSize_ = false;
  int borderStyle_ = 0;
};

// Label. Without AutoSize the text wraps inside the box (and is clipped by it); with AutoSize
// the box fits its text: on one line, or at its width when WordWrap is on.
class Label : public Control<QLabel> {
 public:
  explicit Label(QWidget* parent, const QString& name = {});

  QString Caption() const { return text(); }
  void SetCaption(const QString& c);
  // Transparent (the default): the container's picture shows through. Opaque: BackColor.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on);
  ui::Alignment TextAlignment() const { return align_; }
  void SetAlignment(ui::Alignment a);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool on);
  QColor ForeColor() const;
  void SetForeColor(const QColor& c);
  QColor BackColor() const;
  void SetBackColor(const QColor& c);  // also makes the label opaque
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int s);  // 0 none, 1 single line

 protected:
  void fontChanged() override { fit(); }
  // A label given its colours (set for every state) reads the same disabled.
  bool SameLookDisabled() const override;

 private:
  void fit();
  void applyLook();
  bool transparent_ = true;
  bool autoSize_ = false;
  bool wordWrap_ = false;
  int borderStyle_ = 0;
  ui::Alignment align_ = ui::Alignment::Left;
};

// Text box (one line). Change runs on every change of Text, typed or set by code.
class TextBox : public Control<QLineEdit> {
 public:
  explicit TextBox(QWidget* parent, const QString& name = {});

  Handler Change;

  QString Text() const { return text(); }
  void SetText(const QString& t) { setText(t); }
  // Selection in characters from 0; setting SelStart clears the selection, as the system does.
  int SelStart() const;
  void SetSelStart(int s);
  int SelLength() const;
  void SetSelLength(int n);
  QString SelText() const { return selectedText(); }
  // 0: no limit of its own; the box then takes kLongestText characters, as a line box does.
  static constexpr int kLongestText = 32767;
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int n);
  // Locked: shown and selectable, not editable.
  bool Locked() const { return isReadOnly(); }
  void SetLocked(bool on) { setReadOnly(on); }
  void SetAlignment(ui::Alignment a);
  void SetForeColor(const QColor& c);
  void SetBackColor(const QColor& c);
  void SetBorderStyle(int s) { setFrame(s != 0); }

 private:
  int maxLength_ = 0;
};

// List box. Click runs whenever ListIndex changes, by a click, a key or by code (setting
// ListIndex selects and runs Click, as the history list relies on). Sorted lists keep their
// items in case-insensitive order and put an added item at its place.
class ListBox : public Control<QListWidget> {
 public:
  explicit ListBox(QWidget* parent, const QString& name = {});

  bool Sorted() const { return sorted_; }
  void SetSorted(bool on);
  // Appends, or inserts before `index`; in a sorted list the item goes to its place.
  void AddItem(const QString& text, int index = -1);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const { return count(); }
  // -1: nothing selected.
  int ListIndex() const { return currentRow(); }
  void SetListIndex(int i);
  QString List(int i) const;
  void SetList(int i, const QString& text);
  // The selected item's text, "" when none.
  QString Text() const;
  void SetForeColor(const QColor& c);
  void SetBackColor(const QColor& c);

 protected:
  // Clicks on the items arrive through the viewport, not through event().
  bool viewportEvent(QEvent* e) override;

 private:
  int sortedPlace(const QString& text) const;
  bool sorted_ = false;
};

// File list box: the files of one folder that match a pattern ("*.zip"), sorted by name,
// hidden files left out. Setting Path or Pattern lists again.
class FileListBox : public ListBox {
 public:
  explicit FileListBox(QWidget* parent, const QString& name = {});
  QString Path() const { return path_; }
  void SetPath(const QString& folder);
  QString Pattern() const { return pattern_; }
  // One or more patterns separated by ";" ("*.jpg;*.png"); letter case does not matter.
  void SetPattern(const QString& pattern);
  // The selected file's name (no folder), "" when none.
  QString FileName() const { return Text(); }
  void Refresh();

 private:
  QString path_;
  QString pattern_ = QStringLiteral("*.*");
};

// Tick box. Click runs when Value changes, by the user or by code.
class CheckBox : public Control<QCheckBox> {
 public:
  explicit CheckBox(QWidget* parent, const QString& name = {});

  int Value() const { return isChecked() ? 1 : 0; }  // 0 clear, 1 ticked
  void SetValue(int v) { setChecked(v != 0); }
  QString Caption() const { return text(); }
  void SetCaption(const QString& c) { setText(c); }
  void SetForeColor(const QColor& c);
  void SetBackColor(const QColor& c);  // opaque; transparent by default
};

// Horizontal scroll bar. Scroll runs while the thumb is dragged; Change runs when the value
// changed otherwise (arrows, track clicks, keys, code) and once when a drag ends that moved it.
class HScrollBar : public Control<QScrollBar> {
 public:
  explicit HScrollBar(QWidget* parent, const QString& name = {});

  Handler Change, Scroll;

  int Min() const { return minimum(); }
  int Max() const { return maximum(); }
  int Value() const { return value(); }
  int SmallChange() const { return singleStep(); }
  int LargeChange() const { return pageStep(); }
  void SetMin(int v) { setMinimum(v); }
  void SetMax(int v) { setMaximum(v); }
  void SetValue(int v) { setValue(v); }
  void SetSmallChange(int v) { setSingleStep(v); }
  void SetLargeChange(int v) { setPageStep(v); }

 private:
  int pressValue_ = 0;
};

// Push button with a caption (the diagnostic window's step buttons). Click runs on a click
// or on Space while focused.
class CommandButton : public Control<QPushButton> {
 public:
  explicit CommandButton(QWidget* parent, const QString& name = {});
  QString Caption() const { return text(); }
  void SetCaption(const QString& c) { setText(c); }
};

// Timer: runs Tick every Interval milliseconds while Enabled and Interval > 0. Under test
// (Headless(), testhook.h) it never arms a real clock: a test calls Fire() to tick by hand.
class Timer : public QObject {
 public:
  explicit Timer(QObject* parent = nullptr, const QString& name = {});

  Handler Tick;  // the system's Timer event

  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // True while a tick is due: Enabled and Interval > 0.
  bool Running() const { return enabled_ && interval_ > 0; }
  // One tick now, as the clock would give it: runs Tick only while Running().
  void Fire();

 private:
  void arm();
  QTimer clock_;
  int interval_ = 0;
  bool enabled_ = true;
};

}  // namespace ui
