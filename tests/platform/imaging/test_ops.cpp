// The image operations of the canvas on tiny pictures, against pixels computed by hand.

#include <gtest/gtest.h>

#include <functional>

#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageOps.h"
#include "tests/platform/imaging/Fixtures.h"

namespace q4::imaging {
namespace {

using test::At;
using test::Near;
using test::Quadrants;

// Checks canvas operations against pixels worked out by hand, on small pictures of flat colours.
// Single operations sit in a table that feeds one parameterised test: it builds the input, makes
// it the current picture, applies the operation, then compares the size, the layer's box and
// sample pixels. Work that needs several layers, a bound mask or a second canvas has tests of its
// own. Order matters there: an added layer becomes current, so the picture set next goes into it.
// No canvas is shared between tests, so they can run in any order.
constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// RGB32 carries no alpha, so this suits opaque inputs; a transparent colour passed here would not
// give a transparent picture.
QImage Uniform(int w, int h, QRgb c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

// One pixel to sample after the operation. Values made with qRgb are fully opaque, while
// 0x00000000 stands for a pixel the operation left transparent, such as a corner of a turned
// picture. A tolerance above 0 leaves room for filtering or rounding.
struct Probe {
  int x, y;
  QRgb expected;  // straight ARGB
  int tolerance;
};

// One row of the table. The input is a function, so the picture is built when the case runs and
// not when the table is. The name also becomes the test's name, so two names must still differ
// once their punctuation and spaces are replaced by underscores.
struct OpCase {
  const char* name;
  std::function<QImage()> input;
  std::function<void(ImageCanvas&)> op;
  // Expected size of the picture and of layer 0's box alike; an operation that resizes one without
  // the other fails.
  QSize size;
  std::vector<Probe> probes;
};

// The quadrant picture 4 x 2 reads:  R R G G / B B W W.
const std::vector<OpCase>& Cases() {
  // Built on the first call and kept, so the returned reference stays valid for the tests and
  // their name generator. Some expected values traced: grey weighs 0.299, 0.587 and 0.114, so pure
  // red gives 76, green 150 and blue 29. Brightness 20 adds 20% of 255, 100 + 51 = 151. Contrast
  // turns about 127.5, by a factor of 2 for plus 50 and 0.5 for minus 50: 100 becomes 72.5,
  // rounded to 73, or 113.75, rounded to 114. Saturation -100 leaves the grey of (200, 100, 50),
  // 124.2. A 10 x 10 square turned by 45 spans 14.14 pixels, hence 15.
  static const std::vector<OpCase> cases = {
      {"grey",
       [] { return Quadrants(4, 2); },
       [](ImageCanvas& c) { c.ConvertToGray(); },
       {4, 2},
       {{0, 0, qRgb(76, 76, 76), 0},
        {3, 0, qRgb(150, 150, 150), 0},
        {0, 1, qRgb(29, 29, 29), 0},
        {3, 1, kWhite, 0}}},
      {"mirror left-right",
       [] { return Quadrants(4, 2); },
       [](ImageCanvas& c) { c.Flip(0); },
       {4, 2},
       {{0, 0, kGreen, 0}, {3, 0, kRed, 0}, {0, 1, kWhite, 0}}},
      {"mirror top-bottom",
       [] { return Quadrants(4, 2); },
       [](ImageCanvas& c) { c.Flip(1); },
       {4, 2},
       {{0, 0, kBlue, 0}, {3, 1, kGreen, 0}}},
      {"white balance (sepia coefficients)",
       [] { return Uniform(2, 2, qRgb(100, 100, 100)); },
       [](ImageCanvas& c) { c.WhiteBalance_coef(1.21, 1.112, 1.0); },
       {2, 2},
       {{1, 1, qRgb(121, 111, 100), 0}}},
      {"white balance held at 255",
       [] { return Uniform(2, 2, qRgb(250, 250, 250)); },
       [](ImageCanvas& c) { c.WhiteBalance_coef(1.21, 1.0, 0.5); },
       {2, 2},
       {{0, 0, qRgb(255, 250, 125), 0}}},
      {"brightness plus 20",
       [] { return Uniform(2, 2, qRgb(100, 100, 100)); },
       [](ImageCanvas& c) { c.AdjustBrightnessContrastSaturation(20, 0, 0); },
       {2, 2},
       {{0, 0, qRgb(151, 151, 151), 0}}},
      {"contrast plus 50",
       [] { return Uniform(2, 2, qRgb(200, 100, 50)); },
       [](ImageCanvas& c) { c.AdjustBrightnessContrastSaturation(0, 50, 0); },
       {2, 2},
       {{0, 0, qRgb(255, 73, 0), 0}}},
      {"contrast minus 50",
       [] { return Uniform(2, 2, qRgb(200, 100, 50)); },
       [](ImageCanvas& c) { c.AdjustBrightnessContrastSaturation(0, -50, 0); },
       {2, 2},
       {{0, 0, qRgb(164, 114, 89), 0}}},
      {"saturation -100",
       [] { return Uniform(2, 2, qRgb(200, 100, 50)); },
       [](ImageCanvas& c) { c.AdjustBrightnessContrastSaturation(0, 0, -100); },
       {2, 2},
       {{1, 0, qRgb(124, 124, 124), 0}}},
      {"resample nearest to 8 x 4",
       [] { return Quadrants(4, 2); },
       [](ImageCanvas& c) { c.Resample(8, 4, 0); },
       {8, 4},
       {{0, 0, kRed, 0}, {7, 0, kGreen, 0}, {0, 3, kBlue, 0}, {7, 3, kWhite, 0}}},
      {"resample by width, height by aspect",
       [] { return Quadrants(8, 4); },
       [](ImageCanvas& c) { c.Resample(4, -1, 0); },
       {4, 2},
       {{0, 0, kRed, 0}, {3, 1, kWhite, 0}}},
      {"resample by height, width by aspect",
       [] { return Quadrants(300, 200); },
       [](ImageCanvas& c) { c.Resample(-1, 100, 11); },
       {150, 100},
       {{10, 10, kRed, 2}, {140, 90, kWhite, 2}}},
      {"turn 90 anticlockwise",
       [] { return Quadrants(4, 2); },
       [](ImageCanvas& c) { c.ROTATE(90); },
       {2, 4},
       {{0, 0, kGreen, 0}, {0, 3, kRed, 0}, {1, 0, kWhite, 0}, {1, 3, kBlue, 0}}},
      {"turn minus 90 (clockwise)",
       [] { return Quadrants(4, 2); },
       [](ImageCanvas& c) { c.ROTATE(-90); },
       {2, 4},
       {{0, 0, kBlue, 0}, {1, 0, kRed, 0}, {1, 3, kGreen, 0}}},
      {"turn 45 grows the canvas",
       [] { return Uniform(10, 10, kRed); },
       [](ImageCanvas& c) { c.ROTATE(45); },
       {15, 15},
       {{7, 7, kRed, 0}, {0, 0, 0x00000000, 0}, {14, 14, 0x00000000, 0}, {7, 1, kRed, 40}}},
      {"crop to a rectangle",
       [] { return Quadrants(4, 2); },
       [](ImageCanvas& c) { c.CropToRect(1, 0, 3, 2); },
       {2, 2},
       {{0, 0, kRed, 0}, {1, 0, kGreen, 0}, {0, 1, kBlue, 0}, {1, 1, kWhite, 0}}},
      {"crop to a rectangle past every edge keeps the picture",
       [] { return Quadrants(4, 2); },
       [](ImageCanvas& c) { c.CropToRect(-2, -1, 6, 5); },
       {4, 2},
       {{0, 0, kRed, 0}, {3, 0, kGreen, 0}, {0, 1, kBlue, 0}, {3, 1, kWhite, 0}}},
      {"crop to a rectangle past the right and bottom edges only",
       [] { return Quadrants(4, 2); },
       [](ImageCanvas& c) { c.CropToRect(1, 0, 9, 9); },
       {3, 2},
       {{0, 0, kRed, 0}, {1, 0, kGreen, 0}, {0, 1, kBlue, 0}, {2, 1, kWhite, 0}}},
      {"crop to the selection",
       [] { return Quadrants(4, 2); },
       [](ImageCanvas& c) {
         // The right and bottom bounds are exclusive: from (2, 0) to (4, 1) is 2 x 1 pixels, the
         // green half of the top row.
         c.SetSelectionRect(2, 0, 4, 1);
         c.CropToSelection();
       },
       {2, 1},
       {{0, 0, kGreen, 0}, {1, 0, kGreen, 0}}},
      {"red eyes inside the selection only",
       [] { return Uniform(4, 4, qRgb(200, 40, 40)); },
       [](ImageCanvas& c) {
         // Covers columns 0 and 1. The probes at x = 1 and x = 3 stand on either side of the
         // border, so a correction that ignored the selection would be caught.
         c.SetSelectionRect(0, 0, 2, 4);
         c.CorrectRedEyes();
       },
       {4, 4},
       {{0, 0, qRgb(40, 40, 40), 0}, {1, 3, qRgb(40, 40, 40), 0}, {3, 0, qRgb(200, 40, 40), 0}}},
      {"snapshot restore undoes the edits",
       [] { return Quadrants(4, 2); },
       [](ImageCanvas& c) {
         // Must come before the edits. Grey throws the colours away, so flipping back could not
         // recover them; only the saved picture brings red back to (0, 0), where the edits alone
         // would leave the grey of green, 150.
         c.SnapshotSave();
         c.ConvertToGray();
         c.Flip(0);
         c.SnapshotRestore();
       },
       {4, 2},
       {{0, 0, kRed, 0}, {3, 1, kWhite, 0}}},
      {"8-bit grey pixel format",
       [] { return Quadrants(4, 2); },
       [](ImageCanvas& c) { c.BitmapPixelFormat(3); },
       {4, 2},
       {{0, 0, qRgb(76, 76, 76), 1}}},
  };
  return cases;
}

// The parameter is an index into Cases(), not the case itself, which keeps the test parameter a
// plain number.
class ImageOperation : public ::testing::TestWithParam<size_t> {};

// Runs one row on a fresh canvas. The size is asserted before the probes are read, because their
// coordinates mean nothing in a picture of another size.
TEST_P(ImageOperation, GivesTheHandComputedPixels) {
  const OpCase& c = Cases()[GetParam()];
  SCOPED_TRACE(c.name);
  ImageCanvas canvas;
  canvas.SetCurrentImage(c.input());
  c.op(canvas);
  const QImage out = canvas.CurrentImage();
  ASSERT_EQ(out.size(), c.size);
  EXPECT_EQ(canvas.LayersGetWidth(0), c.size.width()) << "the box follows the picture";
  EXPECT_EQ(canvas.LayersGetHeight(0), c.size.height());
  for (const Probe& p : c.probes)
    EXPECT_TRUE(Near(At(out, p.x, p.y), p.expected, p.tolerance)) << "at " << p.x << "," << p.y;
}

// The range follows the table's length, so a new row becomes a test without a change here. The
// explicit size_t gives both bounds the same type.
INSTANTIATE_TEST_SUITE_P(Table, ImageOperation, ::testing::Range<size_t>(0, Cases().size()),
                         [](const auto& info) {
                           // A copy, since the table's text is constant. Test names allow letters,
                           // digits and underscores, so "mirror left-right" becomes
                           // mirror_left_right. The cast to uchar keeps isalnum defined for
                           // negative char values.
                           std::string n = Cases()[info.param].name;
                           for (char& ch : n)
                             if (!isalnum(uchar(ch))) ch = '_';
                           return n;
                         });

// Setting the picture's width or height cuts or widens it with the background colour; the
// picture is never stretched.
TEST(PictureFrame, SettableWidthAndHeightCutOrWidenWithTheBackground) {
  ImageCanvas canvas;
  // Set before the picture is widened, since the new columns take this colour.
  canvas.BackgroundColor(QColor(kBlue));
  canvas.SetCurrentImage(Uniform(4, 3, kRed));
  // Widening from 4 to 8 keeps columns 0 to 3 and adds 4 to 7 on the right. The probes at x = 3
  // and x = 4 sit on either side of that seam; stretching would have carried red past it.
  canvas.ImageWidth(8);
  EXPECT_EQ(canvas.ImageWidth(), 8);
  EXPECT_EQ(canvas.ImageHeight(), 3);
  EXPECT_TRUE(Near(At(canvas.CurrentImage(), 3, 2), kRed, 0));
  EXPECT_TRUE(Near(At(canvas.CurrentImage(), 4, 0), kBlue, 0));
  // Cutting takes the bottom row away; rows 0 and 1 stay as they were.
  canvas.ImageHeight(2);
  EXPECT_EQ(canvas.CurrentImage().size(), QSize(8, 2));
  EXPECT_TRUE(Near(At(canvas.CurrentImage(), 0, 1), kRed, 0));
  canvas.ImageHeight(0);  // no picture of no size
  EXPECT_EQ(canvas.CurrentImage().size(), QSize(8, 2));
}

TEST(MaskAlpha, BoundScratchCanvasBecomesTheAlphaStretchedToThePicture) {
  ImageCanvas canvas, mask;
  canvas.SetCurrentImage(Uniform(8, 4, qRgb(200, 10, 10)));
  // Binds the scratch to the canvas: from here on, the scratch's picture drives the alpha of the
  // canvas's picture. The binding comes before the mask is set, so a 2 x 1 mask briefly meets an 8
  // x 4 picture.
  mask.SetExternalBitmapAlpha(&canvas);
  QImage m(2, 1, QImage::Format_RGB32);
  m.setPixel(0, 0, qRgb(0, 0, 0));
  m.setPixel(1, 0, qRgb(255, 255, 255));
  mask.SetCurrentImage(m);  // as a mask file loaded into the scratch
  // Brings the mask to the picture's own size, so that mask and picture pixels match one to one.
  // The black and white halves then blend where they meet, around columns 3 and 4.
  mask.Resample(canvas.ImageWidth(), canvas.ImageHeight(), 1);
  mask.BitmapPixelFormat(3);
  // Ends the binding. The canvas is read afterwards, which shows that the alpha stays in its
  // picture and does not depend on the scratch.
  mask.SetExternalBitmapAlpha(nullptr);
  const QImage out = canvas.CurrentImage();
  EXPECT_EQ(qAlpha(At(out, 0, 0)), 0) << "black is transparent";
  EXPECT_EQ(qAlpha(At(out, 7, 3)), 255) << "white is opaque";
  EXPECT_TRUE(Near(At(out, 7, 3), qRgba(200, 10, 10, 255), 0)) << "the colour is kept";
  EXPECT_GT(qAlpha(At(out, 4, 2)), 40);
  EXPECT_LT(qAlpha(At(out, 3, 2)), 215) << "grey in between";
}

// A fully transparent mask is the hard case. Were the alpha multiplied into the one copy of the
// colour, 200 x 0 would leave 0 and the white mask could not bring the red back. So each mask has
// to be applied to the colour as it was before the first.
TEST(MaskAlpha, EachNewMaskWhileBoundReplacesTheLastWithoutLosingColour) {
  ImageCanvas canvas, mask;
  canvas.SetCurrentImage(Uniform(4, 4, qRgb(200, 10, 10)));
  mask.SetExternalBitmapAlpha(&canvas);
  mask.SetCurrentImage(Uniform(1, 1, qRgb(0, 0, 0)));  // all transparent for a moment
  mask.SetCurrentImage(Uniform(4, 4, qRgb(255, 255, 255)));
  mask.SetExternalBitmapAlpha(nullptr);
  EXPECT_TRUE(Near(At(canvas.CurrentImage(), 0, 0), qRgba(200, 10, 10, 255), 0));
}

TEST(DropShadow, GrowsTheLayerAndDrawsTheGreyShadowDownRight) {
  ImageCanvas canvas;
  canvas.SetCurrentImage(Uniform(4, 4, kWhite));
  canvas.LayersSetPosX(0, 100);
  canvas.LayersSetPosY(0, 80);
  // Names no layer, so it works on the current one, here layer 0. The last argument holds the
  // shadow's red, green and blue as text.
  canvas.LayersAddShadow(1.5, 2, 2, true, QStringLiteral("50,50,50"));
  const QImage out = canvas.CurrentImage();
  // Margin round(3.4 x 1.5) = 5 on every side, plus the offset 2: 4 + 10 + 2.
  ASSERT_EQ(out.size(), QSize(16, 16));
  EXPECT_TRUE(canvas.LayersGetShadow(0));
  // The layer grows but its corner stays at 100, so the picture inside moves 5 to the right and
  // down on the page. A caller who wants it to stay put subtracts the margin from the position.
  EXPECT_EQ(canvas.LayersGetPosX(0), 100) << "the caller moves the layer, not the shadow";
  EXPECT_TRUE(Near(At(out, 5, 5), kWhite, 0)) << "the picture stands at the margin";
  EXPECT_TRUE(Near(At(out, 8, 8), kWhite, 0));
  // The picture covers 5 to 8 on both axes and the shadow, before softening, 7 to 10. So (10, 10)
  // is the shadow's own corner, clear of the picture, and (11, 11) lies just outside it.
  const QRgb shadow = At(out, 10, 10);  // below and right of the picture, inside the shadow
  EXPECT_GT(qAlpha(shadow), 100);
  // The alpha is forced to opaque so that the shadow's softness does not count and its colour
  // alone is compared.
  EXPECT_TRUE(Near(shadow | 0xFF000000u, qRgb(50, 50, 50), 3));
  EXPECT_EQ(qAlpha(At(out, 0, 0)), 0) << "nothing above left";
  EXPECT_EQ(qAlpha(At(out, 15, 15)), 0) << "the shadow fades before the edge";
  EXPECT_LT(qAlpha(At(out, 11, 11)), qAlpha(At(out, 9, 9))) << "soft towards the outside";
}

TEST(MergeAllLayers, LayersOutLeftAndAboveWidenThePictureRightAndBelowAreCut) {
  ImageCanvas canvas;
  canvas.SetCurrentImage(Uniform(10, 10, kWhite));
  canvas.LayersAdd();
  canvas.SetCurrentImage(Uniform(4, 4, kRed));
  // Places red over canvas columns -2 to 1 and rows -3 to 0, so the merged picture gains 2 columns
  // on the left and 3 rows on top: 12 x 13. Blue at (8, 8) reaches 11, past the page's last pixel
  // 9, and adds nothing.
  canvas.LayersSetPosX(1, -2);
  canvas.LayersSetPosY(1, -3);
  canvas.LayersAdd();
  canvas.SetCurrentImage(Uniform(4, 4, kBlue));
  canvas.LayersSetPosX(2, 8);
  canvas.LayersSetPosY(2, 8);
  canvas.AddObject();
  canvas.MergeAllLayers();
  EXPECT_EQ(canvas.LayersCount(), 1);
  EXPECT_EQ(canvas.ObjectsCount(), 0) << "the objects went into the picture";
  const QImage out = canvas.CurrentImage();
  ASSERT_EQ(out.size(), QSize(12, 13));
  // Merged coordinates are canvas coordinates plus (2, 3). Thus (3, 3) is the last red pixel and
  // (4, 4) the first one diagonally beyond it, where the page shows.
  EXPECT_TRUE(Near(At(out, 0, 0), kRed, 0));
  EXPECT_TRUE(Near(At(out, 3, 3), kRed, 0)) << "canvas (1, 0)";
  EXPECT_TRUE(Near(At(out, 4, 4), kWhite, 0)) << "canvas (2, 1)";
  EXPECT_TRUE(Near(At(out, 11, 12), kBlue, 0)) << "canvas (9, 9), the page's last pixel";
  EXPECT_TRUE(Near(At(out, 0, 12), kWhite, 0)) << "outside every layer: the background colour";
  // The page comes back as the rectangle at (|minX|, |minY|).
  canvas.CropToRect(2, 3, 12, 13);
  EXPECT_EQ(canvas.CurrentImage().size(), QSize(10, 10));
  EXPECT_TRUE(Near(At(canvas.CurrentImage(), 0, 0), kRed, 0));
  EXPECT_TRUE(Near(At(canvas.CurrentImage(), 2, 2), kWhite, 0));
}

// No background colour is set, so the default white shows through. Black at level 128 of 255
// leaves 255 x 127 / 255 = 127 of it; the tolerance of 2 allows for rounding.
TEST(MergeAllLayers, LayerOpacityAndBackgroundLevelBlendOverTheBackgroundColour) {
  ImageCanvas canvas;
  canvas.SetCurrentImage(Uniform(4, 4, qRgb(0, 0, 0)));
  canvas.LayersSetTransparency(0, 128);
  canvas.MergeAllLayers();
  EXPECT_TRUE(Near(At(canvas.CurrentImage(), 1, 1), qRgb(127, 127, 127), 2));
}

TEST(LayersMergePair, MergesIntoTheLowerIndexWhichBecomesCurrent) {
  ImageCanvas canvas;
  canvas.SetCurrentImage(Uniform(20, 20, kWhite));
  canvas.LayersAdd();
  canvas.SetCurrentImage(Uniform(4, 4, kRed));
  canvas.LayersSetPosX(1, 5);
  canvas.LayersSetPosY(1, 5);
  canvas.LayersSetName(1, QStringLiteral("foto"));
  canvas.LayersAdd();
  canvas.SetCurrentImage(Uniform(4, 4, kBlue));
  canvas.LayersSetPosX(2, 7);
  canvas.LayersSetPosY(2, 3);
  // Red covers x 5 to 8 and y 5 to 8, blue x 7 to 10 and y 3 to 6. Together they span x 5 to 10
  // and y 3 to 8, hence a 6 x 6 layer at (5, 3). The merged layer keeps the lower one's name, and
  // layer 2, current until now, no longer exists.
  canvas.LayersMergePair(1, 2);
  ASSERT_EQ(canvas.LayersCount(), 2);
  EXPECT_EQ(canvas.LayersCurrent(), 1);
  EXPECT_EQ(canvas.LayersGetName(1), QStringLiteral("foto"));
  EXPECT_EQ(canvas.LayersGetPosX(1), 5);
  EXPECT_EQ(canvas.LayersGetPosY(1), 3);
  EXPECT_EQ(canvas.LayersGetWidth(1), 6);
  EXPECT_EQ(canvas.LayersGetHeight(1), 6);
  const QImage out = canvas.CurrentImage();
  // Offset by (5, 3), this is canvas (5, 5), red alone. The next probe is canvas (8, 6), where
  // both layers overlap, and the one after it (5, 3), left of blue and above red.
  EXPECT_TRUE(Near(At(out, 0, 2), kRed, 0));
  EXPECT_TRUE(Near(At(out, 3, 3), kBlue, 0)) << "the higher layer lies in front";
  EXPECT_EQ(qAlpha(At(out, 0, 0)), 0) << "outside both stays transparent";
}

TEST(LayerBoxes, FixSizesBakesTheBoxAndFixRotationTurnsAboutTheCentre) {
  ImageCanvas canvas;
  canvas.SetCurrentImage(Uniform(50, 50, kWhite));
  canvas.LayersAdd();
  canvas.SetCurrentImage(Quadrants(20, 10));
  canvas.LayersSetPosX(1, 10);
  canvas.LayersSetPosY(1, 10);
  // Changes the box, not the pixels: the picture stays 20 x 10 until LayersFixSizes resamples it
  // to 40 x 20.
  canvas.LayersSetWidth(1, 40);
  canvas.LayersSetHeight(1, 20);
  EXPECT_EQ(canvas.ImageWidth(), 20) << "until fixed the picture is only stretched";
  canvas.LayersFixSizes();
  EXPECT_EQ(canvas.ImageWidth(), 40);
  EXPECT_EQ(canvas.ImageHeight(), 20);
  // The box covers (10, 10) to (50, 30), so its centre is (30, 20). A quarter turn swaps the sides
  // to 20 x 40, and keeping the centre puts the corner at 30 - 10 = 20 and 20 - 20 = 0.
  canvas.LayersSetRotation(1, 90);
  canvas.LayersFixRotation(1);
  EXPECT_EQ(canvas.LayersGetRotation(1), 0);
  EXPECT_EQ(canvas.LayersGetWidth(1), 20);
  EXPECT_EQ(canvas.LayersGetHeight(1), 40);
  EXPECT_EQ(canvas.LayersGetPosX(1), 20) << "centre (30, 20) kept";
  EXPECT_EQ(canvas.LayersGetPosY(1), 0);
  EXPECT_TRUE(Near(At(canvas.CurrentImage(), 0, 0), kGreen, 0)) << "turned anticlockwise";
}

TEST(LayerBoxes, RotationByAnyAngleGrowsTheBakedLayer) {
  ImageCanvas canvas;
  // A new canvas already has its background as layer 0, so the first layer added is layer 1.
  canvas.LayersAdd();
  canvas.SetCurrentImage(Uniform(30, 10, kRed));
  canvas.LayersSetRotation(1, 30);
  canvas.LayersFixRotation(1);
  // 30 cos 30 + 10 sin 30 = 30.98; 30 sin 30 + 10 cos 30 = 23.66.
  EXPECT_EQ(canvas.LayersGetWidth(1), 31);
  EXPECT_EQ(canvas.LayersGetHeight(1), 24);
  EXPECT_EQ(qAlpha(At(canvas.CurrentImage(), 0, 0)), 0);
  EXPECT_TRUE(Near(At(canvas.CurrentImage(), 15, 12), kRed, 0));
}

// Turned and brought to a box in one step: the layer placed, sized and coloured as the turn and
// the resize after it leave it, with each filter (the fast one turns and resizes apart).
TEST(LayerBoxes, FixRotationToSizeLeavesTheLayerAsTheTurnAndResizeAfterIt) {
  for (const int filter : {int(kFilterHigh), int(kFilterFast)}) {
    SCOPED_TRACE(filter);
    // Both canvases get the same layer, so a difference at the end can come only from how the turn
    // and the resize are done.
    ImageCanvas apart, together;
    for (ImageCanvas* c : {&apart, &together}) {
      c->LayersAdd();
      c->SetCurrentImage(Quadrants(60, 40));
      c->LayersSetResampleFilter(1, filter);
      c->LayersSetPosX(1, 7);
      c->LayersSetPosY(1, 5);
      c->LayersSetRotation(1, 12);
    }
    // The turn must be baked first. It grows the box about its centre to about 67 x 52 and so
    // moves the corner; the resize then shrinks from that corner. The single step has to arrive at
    // the same position, which differs from the starting (7, 5).
    apart.LayersFixRotation(1);
    apart.LayersSetWidth(1, 60);
    apart.LayersSetHeight(1, 40);
    apart.LayersFixSizes(1);
    together.LayersFixRotationToSize(1, 60, 40);
    EXPECT_EQ(together.LayersGetRotation(1), 0);
    EXPECT_EQ(together.LayersGetPosX(1), apart.LayersGetPosX(1));
    EXPECT_EQ(together.LayersGetPosY(1), apart.LayersGetPosY(1));
    EXPECT_EQ(together.LayersGetWidth(1), 60);
    EXPECT_EQ(together.LayersGetHeight(1), 40);
    const QImage a = apart.CurrentImage(), b = together.CurrentImage();
    ASSERT_EQ(b.size(), QSize(60, 40));
    // With the fast filter both ways do the same two steps, so the pictures must match exactly.
    // With the high one the pixels may differ slightly, and the probes allow 8.
    if (filter == kFilterFast) {
      EXPECT_EQ(a, b);
    }
    // Each quadrant's colour in its middle; the corners beyond the turned picture transparent.
    for (const QPoint q : {QPoint(18, 13), QPoint(42, 13), QPoint(18, 27), QPoint(42, 27)})
      EXPECT_TRUE(Near(At(b, q.x(), q.y()), At(a, q.x(), q.y()), 8)) << q.x() << "," << q.y();
    EXPECT_EQ(qAlpha(At(b, 0, 0)), 0);
    EXPECT_EQ(qAlpha(At(b, 59, 39)), 0);
  }
}

TEST(Layers, InsertRemoveMoveKeepEachLayersData) {
  ImageCanvas canvas;
  for (int i = 1; i <= 3; ++i) {
    canvas.LayersAdd();
    canvas.LayersSetName(i, QStringLiteral("L%1").arg(i));
    canvas.LayersSetPosX(i, i * 10);
  }
  // Moves, not swaps: L1, L2, L3 become L3, L1, L2. Removing index 2 then takes L1 out, and
  // inserting at 2 pushes L2 to 3.
  canvas.LayersMove(3, 1);
  EXPECT_EQ(canvas.LayersGetName(1), QStringLiteral("L3"));
  EXPECT_EQ(canvas.LayersGetPosX(1), 30);
  EXPECT_EQ(canvas.LayersGetName(3), QStringLiteral("L2"));
  canvas.LayersRemove(2);
  EXPECT_EQ(canvas.LayersCount(), 3);
  EXPECT_EQ(canvas.LayersGetName(2), QStringLiteral("L2"));
  EXPECT_EQ(canvas.LayersInsert(2), 2);
  EXPECT_EQ(canvas.LayersCurrent(), 2);
  EXPECT_EQ(canvas.LayersGetName(3), QStringLiteral("L2"));
  canvas.RemoveAllLayers();
  EXPECT_EQ(canvas.LayersCount(), 1) << "the background stays";
}

TEST(Clear, FillsWithTheBackgroundColourKeepingTheSize) {
  ImageCanvas canvas;
  canvas.SetCurrentImage(Quadrants(6, 4));
  canvas.BackgroundColor(QColor(10, 20, 30));
  canvas.Clear();
  EXPECT_EQ(canvas.CurrentImage().size(), QSize(6, 4));
  EXPECT_TRUE(Near(At(canvas.CurrentImage(), 5, 3), qRgb(10, 20, 30), 0));
}

TEST(AssignFrom, TheScratchPictureBecomesThePictureOfTheCanvassCurrentLayer) {
  // The photo restore: the scratch loads and edits the photo, then hands it to the page
  // canvas's current layer, which keeps its place but takes the picture's size.
  ImageCanvas page, scratch;
  page.SetCurrentImage(Uniform(200, 100, kWhite));
  page.LayersAdd();
  page.SetCurrentImage(Uniform(30, 20, kBlue));
  page.LayersSetPosX(1, 40);
  page.LayersSetPosY(1, 25);
  page.LayersSetWidth(1, 60);
  page.LayersSetRotation(1, 15);
  page.LayersSetName(1, QStringLiteral("dati del livello"));
  page.LayersAdd();  // a third layer, so the current one is chosen, not the last
  // With an argument this selects the layer; without one it reads the index.
  page.LayersCurrent(1);
  scratch.SetCurrentImage(Quadrants(8, 6));
  scratch.Flip(0);
  // The picture goes from the object called on to the argument, the reverse of what the name
  // suggests.
  scratch.AssignFrom(page);
  EXPECT_EQ(page.LayersCount(), 3);
  EXPECT_EQ(page.LayersGetPosX(1), 40);
  EXPECT_EQ(page.LayersGetPosY(1), 25);
  // The box of 60 and the turn of 15 belonged to the old picture and are reset: the layer takes
  // the new picture's 8 x 6 with no rotation. Position and name stay.
  EXPECT_EQ(page.LayersGetWidth(1), 8);
  EXPECT_EQ(page.LayersGetHeight(1), 6);
  EXPECT_EQ(page.LayersGetRotation(1), 0);
  EXPECT_EQ(page.LayersGetName(1), QStringLiteral("dati del livello"));
  EXPECT_TRUE(Near(At(page.LayerAt(1).image, 0, 0), kGreen, 0)) << "the edited picture";
  EXPECT_TRUE(Near(At(page.LayerAt(1).image, 7, 5), kBlue, 0));
  EXPECT_TRUE(Near(At(scratch.CurrentImage(), 0, 0), kGreen, 0)) << "the scratch keeps it";
  // An 8-bit grey scratch picture arrives as a colour picture of the same greys.
  scratch.BitmapPixelFormat(3);
  // Handed over a second time, now in grey: the flipped picture's green corner arrives as 150 in
  // all three channels.
  scratch.AssignFrom(page);
  EXPECT_EQ(page.LayerAt(1).image.format(), QImage::Format_RGB32);
  EXPECT_TRUE(Near(At(page.LayerAt(1).image, 0, 0), qRgb(150, 150, 150), 1));
}

}  // namespace
}  // namespace q4::imaging
