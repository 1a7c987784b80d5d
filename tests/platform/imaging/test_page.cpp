// A page put together the way the renderer does it: background, a masked photo with a drop
// shadow, a framed photo merged from two layers, a text, flattened and saved.

#include <gtest/gtest.h>

#include <QDir>

#include "platform/imaging/ImageCanvas.h"
#include "tests/platform/imaging/Fixtures.h"

namespace q4::imaging {
namespace {

using test::Near;
using test::TempFolder;

// Builds a small page through the public canvas calls, saves it as a JPEG and checks pixels of the
// file read back. Work on a layer runs in a fixed order: load, mask, resize, shadow, place, since
// each step uses the picture the one before it left. Layers and text stay separate until the final
// merge draws them into one picture. Tolerances are wide because JPEG shifts colours even at full
// quality.
QImage Solid(int w, int h, QRgb c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

TEST(Page, MaskShadowFrameAndTextLandWhereTheyBelong) {
  TempFolder dir;
  const QString photo = dir.Path(QStringLiteral("foto.jpg")),
                mask = dir.Path(QStringLiteral("03.jpg"));
  ASSERT_TRUE(test::SaveJpeg(Solid(400, 300, qRgb(30, 120, 200)), photo));
  QImage m(200, 150, QImage::Format_RGB32);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) {
      // An ellipse about the centre with half-axes 95 and 70, which leaves a black rim of 5 pixels
      // on each side of the 200 x 150 mask.
      const double dx = (x - 100) / 95.0, dy = (y - 75) / 70.0;
      m.setPixel(x, y, dx * dx + dy * dy < 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
  ASSERT_TRUE(test::SaveJpeg(m, mask));

  ImageCanvas page;
  page.SetCurrentImage(Solid(600, 400, qRgb(250, 250, 240)));
  // Photo 1: masked to an ellipse, then shadowed, at (40, 40) 240 wide.
  page.LayersAdd();
  ASSERT_TRUE(page.LoadFromFile(photo));
  {
    ImageCanvas scratch;
    // Bound before the mask is loaded, and released before the scratch goes out of scope.
    scratch.SetExternalBitmapAlpha(&page);
    ASSERT_TRUE(scratch.LoadFromFile(mask));
    scratch.Resample(page.ImageWidth(), page.ImageHeight(), 1);
    scratch.BitmapPixelFormat(3);
    scratch.SetExternalBitmapAlpha(nullptr);
  }
  page.LayersSetResampleFilter(1, 11);
  page.Resample(240, -1);
  // Comes after the mask, so the shadow follows the ellipse, and after the resize, so blur and
  // offset count in page pixels.
  page.LayersAddShadow(1.5, 2, 2, true, QStringLiteral("50,50,50"));
  // Takes off the shadow's margin of 5, so the photo itself starts at (40, 40).
  page.LayersSetPosX(1, 40 - 5);
  page.LayersSetPosY(1, 40 - 5);
  // Photo 2: a frame layer merged around it.
  page.LayersAdd();
  page.SetCurrentImage(Solid(100, 80, qRgb(200, 30, 30)));
  page.LayersSetPosX(2, 400);
  page.LayersSetPosY(2, 250);
  page.LayersAdd();
  QImage frame(120, 100, QImage::Format_ARGB32_Premultiplied);
  frame.fill(qRgb(20, 20, 20));
  for (int y = 8; y < 92; ++y)
    for (int x = 8; x < 112; ++x) frame.setPixel(x, y, 0);  // a transparent window
  page.SetCurrentImage(frame);
  // The window starts 8 pixels in, at (398, 248), 2 pixels outside the photo's corner at (400,
  // 250), so the frame hides none of the photo.
  page.LayersSetPosX(3, 390);
  page.LayersSetPosY(3, 240);
  page.LayersMergePair(2, 3);
  EXPECT_EQ(page.LayersCurrent(), 2);
  const int t = page.AddObject();
  page.SetObjectProperty(t, QStringLiteral("KIND"), QStringLiteral("6"));
  page.SetObjectProperty(t, QStringLiteral("TEXT"), QStringLiteral("Vacanze"));
  page.SetObjectProperty(t, QStringLiteral("FONTHEIGHT"), QStringLiteral("40"));
  page.SetObjectProperty(t, QStringLiteral("LEFT"), QStringLiteral("330"));
  page.SetObjectProperty(t, QStringLiteral("TOP"), QStringLiteral("40"));
  page.SetObjectProperty(t, QStringLiteral("WIDTH"), QStringLiteral("240"));
  page.SetObjectProperty(t, QStringLiteral("HEIGHT"), QStringLiteral("60"));
  page.MergeAllLayers();
  const QString out = dir.Path(QStringLiteral("pagina_01.jpg"));
  page.SetIOProperty(QStringLiteral("JPEG_QUALITY"), QStringLiteral("100"));
  ASSERT_TRUE(page.SaveToFile(out));
  QImage img(out);
  ASSERT_EQ(img.size(), QSize(600, 400));
  auto px = [&](int x, int y) { return img.pixel(x, y); };
  // The photo is 240 x 180 at (40, 40), so its centre is (160, 130).
  EXPECT_TRUE(Near(px(160, 130), qRgb(30, 120, 200), 8)) << "the middle of the masked photo";
  EXPECT_TRUE(Near(px(43, 43), qRgb(250, 250, 240), 8)) << "a corner cut away by the mask";
  // The ellipse ends at y = 40 + 180 x 145 / 150 = 214; its shadow lies 2 pixels lower.
  EXPECT_LT(qGray(px(160, 216)), 200) << "the shadow just below the ellipse";
  EXPECT_GT(qGray(px(160, 222)), 235) << "and fades out below it";
  EXPECT_TRUE(Near(px(20, 380), qRgb(250, 250, 240), 4)) << "the page elsewhere";
  EXPECT_TRUE(Near(px(450, 290), qRgb(200, 30, 30), 8)) << "the framed photo in the window";
  EXPECT_TRUE(Near(px(393, 243), qRgb(20, 20, 20), 8)) << "the frame";
  // Neither the photos nor the shadow reach this box, and the page is nearly white, so dark pixels
  // here must come from the text. Counting them avoids depending on the font's exact shapes.
  int dark = 0;
  for (int y = 40; y < 100; ++y)
    for (int x = 330; x < 570; ++x) dark += qGray(px(x, y)) < 80;
  EXPECT_GT(dark, 100) << "the text is in the page";
}

}  // namespace
}  // namespace q4::imaging
