// What the page canvas and the thumbnail strip show on screen when they are disabled, and while a
// step holds their painting: the screen is read back from the window (what was painted), and
// compared with the widget drawn afresh.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScreen>
#include <QWidget>
#include <functional>

#include "platform/forms/painthold.h"
#include "platform/imaging/ImageCanvasWidget.h"
#include "platform/imaging/ThumbStrip.h"

namespace {

using namespace q4::imaging;

QImage Plain(QColor c) {
  QImage img(160, 120, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

// The paint events a widget receives.
class Counter : public QObject {
 public:
  explicit Counter(QWidget* w) { w->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

struct Window {
  QWidget top;
  ImageCanvasWidget* canvas = new ImageCanvasWidget(&top);
  ThumbStrip* strip = new ThumbStrip(&top);

  Window() {
    top.resize(420, 220);
    canvas->setGeometry(10, 10, 200, 150);
    // One ground for every state, as the editor gives its page canvases.
    QPalette p = canvas->palette();
    p.setColor(QPalette::Window, QColor(90, 90, 90));
    canvas->setPalette(p);
    canvas->SetCurrentImage(Plain(QColor(200, 30, 30)));
    strip->setGeometry(230, 10, 180, 200);
    strip->ThumbWidth(70);
    strip->ThumbHeight(60);
    strip->SetStripColor(QStringLiteral("255,255,255"));
    strip->ThumbSetPicture(0, Plain(QColor(30, 160, 40)));
    strip->ThumbSetPicture(1, Plain(QColor(30, 40, 160)));
    top.show();
    // The first pass shows the window; the canvas sized by it asks for its paint in the next.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  // What the screen shows where `w` lies.
  QImage Shown(const QWidget* w) const {
    return top.screen()
        ->grabWindow(top.winId(), w->x(), w->y(), w->width(), w->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  static QImage Afresh(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
};

TEST(PaintHeld, ADisabledPageOrStripIsNotPaintedAgainAndShowsWhatItDrawsDisabled) {
  Window w;
  Counter pagina(w.canvas), striscia(w.strip->viewport());
  w.canvas->setEnabled(false);
  w.strip->setEnabled(false);
  QCoreApplication::processEvents();
  EXPECT_EQ(pagina.paints, 0);
  EXPECT_EQ(striscia.paints, 0);
  EXPECT_TRUE(w.Shown(w.canvas) == Window::Afresh(w.canvas));
  EXPECT_TRUE(w.Shown(w.strip) == Window::Afresh(w.strip));
  // Still drawn for what changes on them.
  w.canvas->SetCurrentImage(Plain(QColor(240, 200, 20)));
  w.strip->ThumbSetPicture(0, Plain(QColor(240, 200, 20)));
  QCoreApplication::processEvents();
  EXPECT_GT(pagina.paints, 0);
  EXPECT_GT(striscia.paints, 0);
  EXPECT_TRUE(w.Shown(w.canvas) == Window::Afresh(w.canvas));
  EXPECT_TRUE(w.Shown(w.strip) == Window::Afresh(w.strip));
}

TEST(PaintHeld, AHeldPageAndStripKeepTheirLastPictureUntilTheHoldEndsThenShowTheNewOne) {
  Window w;
  const QImage paginaPrima = w.Shown(w.canvas), strisciaPrima = w.Shown(w.strip);
  {
    const ui::PaintHeld fermi{w.canvas, w.strip, nullptr};
    {
      // A hold inside another leaves the widgets held when it ends.
      const ui::PaintHeld dentro{w.canvas};
    }
    EXPECT_FALSE(w.canvas->updatesEnabled());
    // The states a step passes through: an empty page, then the new one; a strip refilled.
    w.canvas->SetCurrentImage(Plain(QColor(255, 255, 255)));
    QCoreApplication::processEvents();
    w.canvas->SetCurrentImage(Plain(QColor(20, 20, 200)));
    w.strip->ThumbSetPicture(1, Plain(QColor(200, 200, 20)));
    // The window around them repainted all the same.
    w.top.update();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.Shown(w.canvas) == paginaPrima);
    EXPECT_TRUE(w.Shown(w.strip) == strisciaPrima);
  }
  EXPECT_TRUE(w.canvas->updatesEnabled());
  EXPECT_TRUE(w.strip->updatesEnabled());
  QCoreApplication::processEvents();
  const QImage pagina = w.Shown(w.canvas);
  EXPECT_TRUE(pagina == Window::Afresh(w.canvas));
  EXPECT_EQ(QColor(pagina.pixel(80, 60)), QColor(20, 20, 200));
  EXPECT_TRUE(w.Shown(w.strip) == Window::Afresh(w.strip));
  EXPECT_FALSE(w.Shown(w.strip) == strisciaPrima);
}

}  // namespace
