#pragma once
// The canvas in a window: shows an ImageCanvas (layers, text objects, the rectangle or circle
// selection, the current layer's box and grips) and feeds it the mouse and the keys.
//
// The widget is the canvas: every operation of ImageCanvas is called on it directly
// (ImageEnX1->LayersCount()), and its events are the canvas's std::function members.

#include <QWidget>

#include "platform/imaging/ImageCanvas.h"

namespace q4::imaging {

// The Windows virtual-key code of a Qt key (13 Enter, 27 Esc, 33 PageUp, 37..40 arrows, 46
// Delete, 65..90 letters, 107 / 109 the keypad's + and -, …); 0 for a key without one.
int VirtualKey(int qtKey, Qt::KeyboardModifiers mods);
// 1 Shift, 2 Ctrl, 4 Alt, added.
int ShiftState(Qt::KeyboardModifiers mods);

class ImageCanvasWidget : public QWidget, public ImageCanvas {
 public:
  explicit ImageCanvasWidget(QWidget* parent = nullptr);

 protected:
  void ViewChanged() override;
  // Every event, through the net for a handler that runs out of memory.
  bool event(QEvent*) override;
  void paintEvent(QPaintEvent*) override;
  // The page draws the same in a disabled window, and draws no focus: it is not painted again
  // for either.
  void changeEvent(QEvent*) override;
  void focusInEvent(QFocusEvent*) override {}
  void focusOutEvent(QFocusEvent*) override {}
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void keyReleaseEvent(QKeyEvent*) override;
  void wheelEvent(QWheelEvent*) override;

 private:
  // The text objects over the page as the view shows them. Filling the letters' outlines takes
  // far longer than drawing the layers, and most repaints (a photo moved, a window over the page)
  // leave the texts as they were: they are drawn again only when they or the view change.
  void PaintObjects(QPainter& p);
  QImage objectsPainted_;
  size_t objectsKey_ = 0;
};

}  // namespace q4::imaging
