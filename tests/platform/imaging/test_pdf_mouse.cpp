// The PDF of pictures (checked with poppler's pdfinfo and pdfimages), the mouse work of the
// canvas, and the drawing of both kinds of text object.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageCanvasWidget.h"
#include "platform/imaging/ImagePdf.h"
#include "platform/imaging/ThumbStrip.h"
#include "tests/platform/imaging/Fixtures.h"
#include "tests/support/LimiteFile.h"

namespace q4::imaging {
namespace {

using test::At;
using test::FileBytes;
using test::Near;
using test::Quadrants;
using test::TempFolder;

QString IntTextOf(double v) { return QString::number(std::lrint(v)); }

QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ImagePdf, OnePagePerPictureAtTheGivenSizeWithTheJpegBytesAsTheyAre) {
  const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
  const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
  if (pdfinfo.isEmpty() || pdfimages.isEmpty()) GTEST_SKIP() << "poppler-utils is not installed";
  TempFolder dir;
  const QString p1 = dir.Path(QStringLiteral("pagina_01.jpg")),
                p2 = dir.Path(QStringLiteral("pagina_02.jpg"));
  ASSERT_TRUE(test::SaveJpeg(Quadrants(351, 248), p1, 90));
  ASSERT_TRUE(test::SaveJpeg(Quadrants(200, 300), p2, 80));
  const QString pdf = dir.Path(QStringLiteral("Il mio album.pdf"));
  ImageCanvas c;
  c.SetIOProperty(QStringLiteral("PDF_Compression"), QStringLiteral("4"));
  c.SetIOProperty(QStringLiteral("PDF_PAPERHEIGHT"), QStringLiteral("595"));
  c.SetIOProperty(QStringLiteral("PDF_PAPERWIDTH"), QStringLiteral("841"));
  c.SetIOProperty(QStringLiteral("PDF_CREATOR"), QStringLiteral("quarnelo"));
  c.SetIOProperty(QStringLiteral("PDF_PRODUCER"), QStringLiteral("WWW.ESEMPIO.IT"));
  ASSERT_TRUE(c.PdfOpenFile(pdf));
  ASSERT_TRUE(c.LoadFromFile(p1));
  ASSERT_TRUE(c.PdfAddImage());
  ASSERT_TRUE(c.LoadFromFile(p2));
  c.SetIOProperty(QStringLiteral("PDF_PAPERWIDTH"), QStringLiteral("575.5"));
  c.SetIOProperty(QStringLiteral("PDF_PAPERHEIGHT"), QStringLiteral("865"));
  ASSERT_TRUE(c.PdfAddImage());
  ASSERT_TRUE(c.PdfCloseFile()) << c.LastError().toStdString();

  const QString info = RunTool(pdfinfo, {QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("2"), pdf});
  EXPECT_TRUE(info.contains(QStringLiteral("Pages:           2"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +1 size: +841 x 595 pts"))))
      << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +2 size: +575.5 x 865 pts"))))
      << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("Creator:         quarnelo")));
  EXPECT_TRUE(info.contains(QStringLiteral("Producer:        WWW.ESEMPIO.IT")));
  // pdfimages -j writes DCT streams out unchanged: they must be the files' own bytes.
  RunTool(pdfimages, {QStringLiteral("-j"), pdf, dir.Path(QStringLiteral("estratta"))});
  EXPECT_EQ(FileBytes(dir.Path(QStringLiteral("estratta-000.jpg"))), FileBytes(p1));
  EXPECT_EQ(FileBytes(dir.Path(QStringLiteral("estratta-001.jpg"))), FileBytes(p2));
}

TEST(ImagePdf, AnEditedPictureIsEncodedAndANumberNeverTakesTheLocaleComma) {
  const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
  if (pdfinfo.isEmpty()) GTEST_SKIP() << "poppler-utils is not installed";
  QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  TempFolder dir;
  const QString pdf = dir.Path(QStringLiteral("c.pdf"));
  ImagePdf w;
  QString error;
  ASSERT_TRUE(w.Open(pdf, error));
  w.SetPaperSize(1694.25, 595);
  ASSERT_TRUE(w.AddImage(Quadrants(40, 20), 90, error));
  ASSERT_TRUE(w.Close(error));
  QLocale::setDefault(QLocale::c());
  const QString info = RunTool(pdfinfo, {pdf});
  EXPECT_TRUE(info.contains(QStringLiteral("1694.25 x 595 pts"))) << info.toStdString();
  EXPECT_FALSE(FileBytes(pdf).contains("1694,25"));
}

// A JPEG handed in pieces is the same page as its whole bytes, over a document many times the
// writer's buffer: the two files are equal to the byte, and every picture comes out as it went in.
// A document that outgrows the room left for the file leaves no file and says so.
TEST(ImagePdf, PiecesMakeTheDocumentTheirWholeBytesMakeAndAFullDiskLeavesNoFile) {
  const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
  if (pdfimages.isEmpty()) GTEST_SKIP() << "poppler-utils is not installed";
  TempFolder dir;
  // Noise codes to some 2 MB a picture at quality 100: three of them pass the 4 MB buffer.
  std::vector<QByteArray> jpeg;
  for (int i = 0; i < 3; ++i) {
    QImage im(1200 + i, 900, QImage::Format_RGB32);
    quint32 x = 12345u + quint32(i);
    for (int y = 0; y < im.height(); ++y) {
      QRgb* r = reinterpret_cast<QRgb*>(im.scanLine(y));
      for (int k = 0; k < im.width(); ++k) r[k] = (x = x * 1664525u + 1013904223u) | 0xff000000u;
    }
    const QString f = dir.Path(QStringLiteral("p%1.jpg").arg(i));
    ASSERT_TRUE(test::SaveJpeg(im, f, 100));
    jpeg.push_back(FileBytes(f));
  }
  const auto write = [&](const QString& path, bool pieces, QString& error) {
    ImagePdf w;
    if (!w.Open(path, error)) return false;
    for (const QByteArray& b : jpeg) {
      w.SetPaperSize(300, 200);
      BytePieces p;
      // Cut at odd places, the first piece holding the headers.
      for (qsizetype at = 0, n = 4099; at < b.size(); at += n, n = n * 3 + 1)
        p.pieces.push_back({b, at, std::min<qsizetype>(n, b.size() - at)});
      if (!(pieces ? w.AddJpeg(p, error) : w.AddJpeg(b, error))) return false;
    }
    return w.Close(error);
  };
  QString error;
  const QString whole = dir.Path(QStringLiteral("intero.pdf")),
                inPieces = dir.Path(QStringLiteral("pezzi.pdf"));
  ASSERT_TRUE(write(whole, false, error)) << error.toStdString();
  ASSERT_TRUE(write(inPieces, true, error)) << error.toStdString();
  const QByteArray a = FileBytes(whole);
  EXPECT_GT(a.size(), 5 << 20);
  EXPECT_EQ(FileBytes(inPieces), a);
  EXPECT_TRUE(a.endsWith("%%EOF\n"));
  RunTool(pdfimages, {QStringLiteral("-j"), inPieces, dir.Path(QStringLiteral("estratta"))});
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(FileBytes(dir.Path(QStringLiteral("estratta-00%1.jpg").arg(i))), jpeg[size_t(i)])
        << i;

  const QString full = dir.Path(QStringLiteral("pieno.pdf"));
  {
    prova::LimiteFile limite(3 << 20);
    if (!limite.attivo()) GTEST_SKIP() << "no file size limit";
    error.clear();
    EXPECT_FALSE(write(full, true, error));
  }
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(full));
  EXPECT_TRUE(QDir(dir.Path(QString()))
                  .entryList({QStringLiteral("*pieno*")}, QDir::Files | QDir::Hidden)
                  .isEmpty());
}

// A document left unclosed leaves no file, and the next one opened on the same object is whole;
// each is on its way to the disk while its pages are added.
TEST(ImagePdf, ADocumentLeftUnclosedLeavesNoFileAndTheNextIsWhole) {
  const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
  if (pdfinfo.isEmpty()) GTEST_SKIP() << "poppler-utils is not installed";
  TempFolder dir;
  const QString lasciato = dir.Path(QStringLiteral("lasciato.pdf")),
                intero = dir.Path(QStringLiteral("intero.pdf"));
  QString error;
  {
    ImagePdf w;
    ASSERT_TRUE(w.Open(lasciato, error));
    ASSERT_TRUE(w.AddImage(Quadrants(300, 200), 90, error));
    ASSERT_TRUE(w.Open(intero, error));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.AddImage(Quadrants(300 + i, 200), 90, error));
    ASSERT_TRUE(w.Close(error)) << error.toStdString();
    ImagePdf mai;
    ASSERT_TRUE(mai.Open(dir.Path(QStringLiteral("mai.pdf")), error));
    ASSERT_TRUE(mai.AddImage(Quadrants(30, 20), 90, error));
  }
  EXPECT_EQ(QDir(dir.Path(QString())).entryList(QDir::Files), QStringList{"intero.pdf"});
  const QString info = RunTool(pdfinfo, {intero});
  EXPECT_TRUE(info.contains(QStringLiteral("Pages:           3"))) << info.toStdString();
}

// ---- mouse work --------------------------------------------------------------------------------

QImage Solid(int w, int h, QRgb c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

// A page with a background and one photo at (50, 40), 100 x 80.
void PhotoPage(ImageCanvas& c) {
  c.SetCurrentImage(Solid(400, 300, 0xFFFFFFFF));
  c.LayersAdd();
  c.SetCurrentImage(Solid(100, 80, 0xFFFF0000));
  c.LayersSetPosX(1, 50);
  c.LayersSetPosY(1, 40);
}

TEST(CanvasMouse, HitTestsFindTheFrontLayerAndTheObject) {
  ImageCanvas c;
  PhotoPage(c);
  EXPECT_EQ(c.LayersAtPos(60, 50), 1);
  EXPECT_EQ(c.LayersAtPos(10, 10), 0);
  EXPECT_EQ(c.LayersAtPos(500, 10), -1);
  const int o = c.AddObject();
  c.SetObjectProperty(o, QStringLiteral("LEFT"), QStringLiteral("200"));
  c.SetObjectProperty(o, QStringLiteral("TOP"), QStringLiteral("200"));
  c.SetObjectProperty(o, QStringLiteral("WIDTH"), QStringLiteral("50"));
  c.SetObjectProperty(o, QStringLiteral("HEIGHT"), QStringLiteral("20"));
  EXPECT_EQ(c.ObjectAtPos(210, 210), 0);
  EXPECT_EQ(c.ObjectAtPos(190, 210), -1);
  c.Zoom(200);  // view pixels are canvas pixels x 2
  EXPECT_EQ(c.LayersAtPos(120, 100), 1);
  EXPECT_EQ(c.ObjectAtPos(420, 420), 0);
}

TEST(CanvasMouse, APressRaisesTheHandlerFirstThenMovesWhatTheHandlerAllowed) {
  ImageCanvas c;
  PhotoPage(c);
  std::vector<std::string> log;
  c.CanvasMouseDown = [&](int button, int, int x, int y) {
    log.push_back("down " + std::to_string(button));
    const int hit = c.LayersAtPos(x, y);
    c.LayersCurrent(hit);
    c.SetInteractionOption(QStringLiteral("MOVELAYERS"),
                           hit > 0 ? QStringLiteral("1") : QStringLiteral("0"));
  };
  int widthSeen = -1;
  c.CanvasMouseMove = [&](int, int, int) { widthSeen = c.LayersGetPosX(1); };
  c.CanvasMouseUp = [&](int, int, int, int) {
    log.push_back("up at " + std::to_string(c.LayersGetPosX(1)));
  };
  c.MouseDown(0, 0, 60, 50);
  c.MouseMove(0, 63, 55);
  EXPECT_EQ(widthSeen, 53) << "the handler of a move sees the moved layer";
  c.MouseMove(0, 90, 70);
  c.MouseUp(0, 0, 90, 70);
  EXPECT_EQ(c.LayersGetPosX(1), 80);
  EXPECT_EQ(c.LayersGetPosY(1), 60);
  // A locked layer does not move.
  c.LayersSetLocked(1, true);
  c.MouseDown(0, 0, 85, 65);
  c.MouseMove(0, 10, 10);
  c.MouseUp(0, 0, 10, 10);
  EXPECT_EQ(c.LayersGetPosX(1), 80);
  // The background does not move either: the handler switched moving off for it.
  c.MouseDown(0, 0, 300, 250);
  c.MouseMove(0, 350, 280);
  c.MouseUp(0, 0, 350, 280);
  EXPECT_EQ(c.LayersGetPosX(0), 0);
  EXPECT_EQ(log.front(), "down 0");
  EXPECT_EQ(log[1], "up at 80");
}

TEST(CanvasMouse, GripsResizeWithTheAspectAndRotationTurnsTheLayer) {
  ImageCanvas c;
  PhotoPage(c);
  c.LayersCurrent(1);
  c.SetInteractionOption(QStringLiteral("RESIZELAYERS"), QStringLiteral("1"));
  c.SetInteractionOption(QStringLiteral("MOVELAYERS"), QStringLiteral("1"));
  c.MouseDown(0, 0, 150, 120);  // the bottom-right grip
  c.MouseMove(0, 200, 120);
  c.MouseUp(0, 0, 200, 120);
  EXPECT_EQ(c.LayersGetWidth(1), 150);
  EXPECT_EQ(c.LayersGetHeight(1), 120) << "a corner keeps the ratio";
  EXPECT_EQ(c.LayersGetPosX(1), 50);
  c.SetInteractionOption(QStringLiteral("ROTATELAYERS"), QStringLiteral("1"));
  // Centre (125, 100); from straight right of it to straight above it is +90.
  c.MouseDown(0, 0, 165, 100);
  c.MouseMove(0, 125, 60);
  c.MouseUp(0, 0, 125, 60);
  EXPECT_NEAR(c.LayersGetRotation(1), 90.0, 1e-6);
}

TEST(CanvasMouse, ObjectsAreSelectedAndDraggedAndTheEventsFollow) {
  ImageCanvas c;
  PhotoPage(c);
  int created = -1, changed = 0, selection = 0;
  c.CanvasObjectCreated = [&](int i) { created = i; };
  c.CanvasObjectsChanged = [&] { ++changed; };
  c.CanvasSelectionChanged = [&] { ++selection; };
  const int o = c.AddObject();
  EXPECT_EQ(created, 0);
  EXPECT_TRUE(c.ObjectIsSelected(0)) << "a new object is the selected one";
  c.DeselectObjects();
  c.SetObjectProperty(o, QStringLiteral("LEFT"), QStringLiteral("200"));
  c.SetObjectProperty(o, QStringLiteral("TOP"), QStringLiteral("200"));
  c.SetObjectProperty(o, QStringLiteral("WIDTH"), QStringLiteral("60"));
  c.SetObjectProperty(o, QStringLiteral("HEIGHT"), QStringLiteral("30"));
  c.SetInteractionOption(QStringLiteral("OBJECTSELECT"), QStringLiteral("1"));
  changed = 0;
  c.MouseDown(0, 0, 220, 210);
  EXPECT_TRUE(c.ObjectIsSelected(0));
  EXPECT_EQ(selection, 1);
  c.MouseMove(0, 230, 215);
  c.MouseUp(0, 0, 230, 215);
  EXPECT_EQ(c.GetObjectProperty(0, QStringLiteral("LEFT")), QStringLiteral("210"));
  EXPECT_EQ(c.GetObjectProperty(0, QStringLiteral("TOP")), QStringLiteral("205"));
  EXPECT_EQ(changed, 1);
  // Without an index the default properties act on the selected object.
  c.SetDefaultObjectProperty(QStringLiteral("FONTBOLD"), QStringLiteral("1"));
  EXPECT_EQ(c.GetObjectProperty(0, QStringLiteral("FONTBOLD")), QStringLiteral("1"));
  c.MouseDown(0, 0, 5, 5);  // on nothing: deselects
  c.MouseUp(0, 0, 5, 5);
  EXPECT_FALSE(c.ObjectIsSelected(0));
  c.SetDefaultObjectProperty(QStringLiteral("PENCOLOR"), QStringLiteral("255,255,255"));
  const int n = c.AddObject();
  EXPECT_EQ(c.GetObjectProperty(n, QStringLiteral("PENCOLOR")), QStringLiteral("255,255,255"));
  EXPECT_EQ(c.GetObjectProperty(0, QStringLiteral("PENCOLOR")), QStringLiteral("0,0,0"));
  int keySeen = 0;
  c.CanvasKeyDown = [&](int& key, int) { keySeen = key; };
  c.KeyDown(46, 0);
  EXPECT_EQ(keySeen, 46);
}

TEST(CanvasMouse, ADoubleClickOnATextSelectsItForTheTextDialog) {
  // The page editor saves and reloads the objects file on every release, which clears the
  // selection; the double click's handler then writes bold "without an index".
  TempFolder dir;
  ImageCanvas c;
  PhotoPage(c);
  for (int left : {20, 200}) {
    const int o = c.AddObject();
    c.SetObjectProperty(o, QStringLiteral("LEFT"), QString::number(left));
    c.SetObjectProperty(o, QStringLiteral("TOP"), QStringLiteral("200"));
    c.SetObjectProperty(o, QStringLiteral("WIDTH"), QStringLiteral("60"));
    c.SetObjectProperty(o, QStringLiteral("HEIGHT"), QStringLiteral("30"));
  }
  c.SetInteractionOption(QStringLiteral("OBJECTSELECT"), QStringLiteral("1"));
  const QString iev = dir.Path(QStringLiteral("pagina 3.iev"));
  c.CanvasMouseUp = [&](int, int, int, int) {
    c.SaveToFileIEV(iev);
    c.LoadFromFileIEV(iev);
  };
  int opened = -1;
  c.CanvasDblClick = [&] {
    opened = c.ObjectAtPos(220, 210);
    c.SetDefaultObjectProperty(QStringLiteral("FONTBOLD"), QStringLiteral("1"));
  };
  c.MouseDown(0, 0, 220, 210);
  c.MouseUp(0, 0, 220, 210);
  EXPECT_FALSE(c.ObjectIsSelected(1)) << "the reload cleared the selection";
  c.DoubleClick(220, 210);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(c.ObjectIsSelected(1));
  EXPECT_FALSE(c.ObjectIsSelected(0));
  EXPECT_EQ(c.GetObjectProperty(1, QStringLiteral("FONTBOLD")), QStringLiteral("1"));
  EXPECT_EQ(c.GetObjectProperty(0, QStringLiteral("FONTBOLD")), QStringLiteral("0"));
  EXPECT_EQ(c.GetDefaultObjectProperty(QStringLiteral("FONTBOLD")), QStringLiteral("1"));
  c.DeselectObjects();
  EXPECT_EQ(c.GetDefaultObjectProperty(QStringLiteral("FONTBOLD")), QStringLiteral("0"))
      << "new texts do not turn bold";
  // Where objects are not selectable, a double click selects nothing.
  c.SetInteractionOption(QStringLiteral("OBJECTSELECT"), QStringLiteral("0"));
  c.CanvasDblClick = nullptr;
  c.DoubleClick(40, 210);
  EXPECT_FALSE(c.ObjectIsSelected(0));
}

TEST(CanvasMouse, RectangleAndCircleSelectionsAreDrawnMovedAndReadInPicturePixels) {
  ImageCanvas c;
  c.SetCurrentImage(Solid(200, 100, 0xFF808080));
  c.SetInteractionOption(QStringLiteral("SELECTRECT"), QStringLiteral("1"));
  c.MouseDown(0, 0, 20, 10);
  c.MouseMove(0, 80, 60);
  c.MouseUp(0, 0, 80, 60);
  ASSERT_TRUE(c.HasSelection());
  EXPECT_EQ(c.SelectionLeft(), 20);
  EXPECT_EQ(c.SelectionTop(), 10);
  EXPECT_EQ(c.SelectionRight(), 80);
  EXPECT_EQ(c.SelectionBottom(), 60);
  EXPECT_TRUE(c.HitTestSelection(50, 30));
  c.MouseDown(0, 0, 50, 30);  // inside: moves it
  c.MouseMove(0, 60, 35);
  c.MouseUp(0, 0, 60, 35);
  EXPECT_EQ(c.SelectionLeft(), 30);
  EXPECT_EQ(c.SelectionBottom(), 65);
  c.SetInteractionOption(QStringLiteral("SELECTCIRCLE"), QStringLiteral("1"));
  EXPECT_FALSE(c.InteractionOption(QStringLiteral("SELECTRECT")));
  c.MouseDown(0, 0, 120, 10);
  c.MouseMove(0, 160, 50);
  c.MouseUp(0, 0, 160, 50);
  EXPECT_TRUE(c.SelectionIsCircle());
  EXPECT_TRUE(c.HitTestSelection(140, 30));
  EXPECT_FALSE(c.HitTestSelection(121, 11)) << "a corner of the box is outside the circle";
  c.SetInteractionOption(QStringLiteral("SCROLL"), QStringLiteral("1"));
  c.MouseDown(0, 0, 100, 50);
  c.MouseMove(0, 90, 45);
  c.MouseUp(0, 0, 90, 45);
  EXPECT_EQ(c.ViewX(), 10);
  EXPECT_EQ(c.ViewY(), 5);
}

// ---- the two kinds of text, drawn --------------------------------------------------------------

TEST(TextObjects, ARotatedSingleLineAndAMultiLineBoxAreDrawn) {
  ImageCanvasWidget w;
  w.resize(420, 300);
  w.SetCurrentImage(Solid(400, 280, 0xFFFFFFFF));
  w.LayersAdd();
  w.SetCurrentImage(Quadrants(120, 80));
  w.LayersSetPosX(1, 260);
  w.LayersSetPosY(1, 180);
  const int a = w.AddObject();
  w.SetObjectProperty(a, QStringLiteral("KIND"), QStringLiteral("6"));
  w.SetObjectProperty(a, QStringLiteral("TEXT"), QStringLiteral("Estate al mare 2023"));
  w.SetObjectProperty(a, QStringLiteral("FONTNAME"), QStringLiteral("Liberation Sans"));
  w.SetObjectProperty(a, QStringLiteral("FONTHEIGHT"), QStringLiteral("26"));
  w.SetObjectProperty(a, QStringLiteral("FONTBOLD"), QStringLiteral("1"));
  w.SetObjectProperty(a, QStringLiteral("FONTANGLE"), QStringLiteral("20"));
  w.SetObjectProperty(a, QStringLiteral("PENCOLOR"), QStringLiteral("200,0,0"));
  w.SetObjectProperty(a, QStringLiteral("TEXTALIGN"), QStringLiteral("2"));
  w.SetObjectProperty(a, QStringLiteral("LEFT"), QStringLiteral("20"));
  w.SetObjectProperty(a, QStringLiteral("TOP"), QStringLiteral("40"));
  w.SetObjectProperty(a, QStringLiteral("WIDTH"), QStringLiteral("300"));
  w.SetObjectProperty(a, QStringLiteral("HEIGHT"), QStringLiteral("40"));
  w.SetObjectProperty(a, QStringLiteral("SOFTSHADOW"), QStringLiteral("1"));
  const int b = w.AddObject();
  w.SetObjectProperty(b, QStringLiteral("PUTMEMO"), QStringLiteral("1"));
  w.SetObjectProperty(b, QStringLiteral("KIND"), QStringLiteral("11"));
  w.SetObjectProperty(
      b, QStringLiteral("TEXT"),
      QStringLiteral("Una casella di testo su più righe che va a capo da sola\r\nseconda riga"));
  w.SetObjectProperty(b, QStringLiteral("FONTNAME"), QStringLiteral("DejaVu Serif"));
  w.SetObjectProperty(b, QStringLiteral("FONTHEIGHT"), QStringLiteral("16"));
  w.SetObjectProperty(b, QStringLiteral("FONTITALIC"), QStringLiteral("1"));
  w.SetObjectProperty(b, QStringLiteral("PENCOLOR"), QStringLiteral("0,0,160"));
  w.SetObjectProperty(b, QStringLiteral("TEXTALIGN"), QStringLiteral("1"));
  w.SetObjectProperty(b, QStringLiteral("MEMOLINESPACE"), QStringLiteral("4"));
  w.SetObjectProperty(b, QStringLiteral("MEMOBORDERSTYLE"), QStringLiteral("0"));
  w.SetObjectProperty(b, QStringLiteral("LEFT"), QStringLiteral("20"));
  w.SetObjectProperty(b, QStringLiteral("TOP"), QStringLiteral("150"));
  w.SetObjectProperty(b, QStringLiteral("WIDTH"), QStringLiteral("220"));
  w.SetObjectProperty(b, QStringLiteral("HEIGHT"), QStringLiteral("110"));
  w.SelectObject(b);
  const QImage shot = w.grab().toImage();
  // Red letters lie inside the turned box and nowhere below it; blue ones inside the memo box.
  int redIn = 0, blueIn = 0, blueOut = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QRgb p = shot.pixel(x, y);
      if (qRed(p) > 150 && qGreen(p) < 80 && qBlue(p) < 80 && y < 140 && x < 330) ++redIn;
      if (qBlue(p) > 120 && qRed(p) < 80 && qGreen(p) < 80 &&
          x < 255) {  // the photo is further right
        const bool in = x >= 20 && x <= 241 && y >= 150 && y <= 261;
        (in ? blueIn : blueOut)++;
      }
    }
  EXPECT_GT(redIn, 150);
  EXPECT_GT(blueIn, 150);
  EXPECT_EQ(blueOut, 0) << "the memo wraps inside its box";
  // The turned line climbs to the right: its letters on the left stand lower than on the right.
  auto meanRedY = [&](int x0, int x1) {
    long sum = 0, n = 0;
    for (int y = 0; y < 140; ++y)
      for (int x = x0; x < x1; ++x) {
        const QRgb p = shot.pixel(x, y);
        if (qRed(p) > 150 && qGreen(p) < 80 && qBlue(p) < 80) sum += y, ++n;
      }
    return n ? double(sum) / n : 0.0;
  };
  EXPECT_GT(meanRedY(40, 120), meanRedY(220, 300) + 15);
  // Right alignment: the short second line ends at the box's right edge.
  int rightmost = 0;
  for (int y = 215; y < 262; ++y)
    for (int x = 20; x < 242; ++x) {
      const QRgb p = shot.pixel(x, y);
      if (qBlue(p) > 120 && qRed(p) < 80 && qGreen(p) < 80) rightmost = std::max(rightmost, x);
    }
  EXPECT_GT(rightmost, 225);
}

TEST(TextObjects, AMemoIsLaidOutAsFarAsItsBoxAndNoFurther) {
  // One text of 100 000 characters in a small box: the box shows its first lines, nothing
  // spills below it, and the drawing does not go through the rest of the text.
  for (const bool unaRiga : {false, true}) {
    SCOPED_TRACE(unaRiga ? "one paragraph" : "many paragraphs");
    ImageCanvas c;
    c.SetCurrentImage(Solid(400, 400, 0xFFFFFFFF));
    const int o = c.AddObject();
    QString testo;
    while (testo.size() < 100000)
      testo += unaRiga ? QStringLiteral("parola ") : QStringLiteral("riga\n");
    c.SetObjectProperty(o, QStringLiteral("KIND"), QStringLiteral("11"));
    c.SetObjectProperty(o, QStringLiteral("TEXT"), testo);
    c.SetObjectProperty(o, QStringLiteral("FONTNAME"), QStringLiteral("Liberation Sans"));
    c.SetObjectProperty(o, QStringLiteral("FONTHEIGHT"), QStringLiteral("16"));
    c.SetObjectProperty(o, QStringLiteral("PENCOLOR"), QStringLiteral("0,0,160"));
    c.SetObjectProperty(o, QStringLiteral("LEFT"), QStringLiteral("20"));
    c.SetObjectProperty(o, QStringLiteral("TOP"), QStringLiteral("20"));
    c.SetObjectProperty(o, QStringLiteral("WIDTH"), QStringLiteral("200"));
    c.SetObjectProperty(o, QStringLiteral("HEIGHT"), QStringLiteral("100"));
    c.MergeAllLayers();
    const QImage page = c.CurrentImage();
    int dentro = 0, sotto = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const QRgb p = page.pixel(x, y);
        if (qBlue(p) > 120 && qRed(p) < 80 && qGreen(p) < 80) (y <= 140 ? dentro : sotto)++;
      }
    EXPECT_GT(dentro, 200);
    EXPECT_EQ(sotto, 0) << "the lines below the box are not drawn";
  }
}

TEST(TextObjects, ABoxNeverWrittenReadsAsTheBoxTheTextIsDrawnIn) {
  // The editor switches auto-size on for new objects and sets only "TOP" of a new memo; the
  // object-created handler and the text dialog then read "WIDTH" and "HEIGHT" back.
  ImageCanvas c;
  c.SetDefaultObjectProperty(QStringLiteral("TEXTAUTOSIZE"), QStringLiteral("1"));
  const int o = c.AddObject();
  c.SetObjectProperty(o, QStringLiteral("FONTNAME"), QStringLiteral("Liberation Sans"));
  c.SetObjectProperty(o, QStringLiteral("FONTHEIGHT"), QStringLiteral("20"));
  c.SetObjectProperty(o, QStringLiteral("TOP"), QStringLiteral("10"));
  c.SetObjectProperty(o, QStringLiteral("TEXT"),
                      QStringLiteral("inserisci il testo e trascinalo per posizionarlo"));
  const QRectF box = c.ObjectAt(o).Box();
  EXPECT_GT(box.width(), 300) << "the placeholder's own width";
  EXPECT_EQ(c.GetObjectProperty(o, QStringLiteral("WIDTH")), IntTextOf(box.width()));
  EXPECT_EQ(c.GetObjectProperty(o, QStringLiteral("HEIGHT")), IntTextOf(box.height()));
  EXPECT_EQ(c.GetDefaultObjectProperty(QStringLiteral("WIDTH")), IntTextOf(box.width()))
      << "the selected object's value";
  // The point under the middle of the drawn text hits the object.
  EXPECT_EQ(c.ObjectAtPos(int(box.center().x()), int(box.center().y())), o);
  c.SetObjectProperty(o, QStringLiteral("WIDTH"), QStringLiteral("120"));
  EXPECT_EQ(c.GetObjectProperty(o, QStringLiteral("WIDTH")), QStringLiteral("120"));
  EXPECT_EQ(c.ObjectAt(o).Box().width(), 120);
  // Without auto-size a box never written is the default one, and reads so.
  ImageCanvas plain;
  const int p = plain.AddObject();
  EXPECT_EQ(plain.GetObjectProperty(p, QStringLiteral("WIDTH")),
            IntTextOf(plain.ObjectAt(p).Box().width()));
}

}  // namespace
}  // namespace q4::imaging

namespace q4::imaging {
namespace {

TEST(Widgets, TheCanvasWidgetFeedsTheModelWithButtonCodesAndVirtualKeys) {
  ImageCanvasWidget w;
  w.resize(200, 100);
  w.SetCurrentImage(Quadrants(200, 100));
  std::vector<int> buttons;
  w.CanvasMouseDown = [&](int b, int shift, int x, int y) {
    buttons.push_back(b);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    if (b == 1) {
      EXPECT_EQ(shift, 2);
    }
  };
  int key = 0, keyShift = -1;
  w.CanvasKeyDown = [&](int& k, int s) { key = k, keyShift = s; };
  QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
  QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
  QTest::mousePress(&w, Qt::RightButton, Qt::ControlModifier, QPoint(30, 40));
  QTest::keyClick(&w, Qt::Key_Delete, Qt::AltModifier);
  EXPECT_EQ(buttons, (std::vector<int>{0, 1}));
  EXPECT_EQ(key, 46);
  EXPECT_EQ(keyShift, 4);
}

// Turns of the wheel on the canvas widget, Shift for sideways, as the mouse gives them.
void Rotella(ImageCanvasWidget& w, int scatti, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  for (int i = 0; i < std::abs(scatti); ++i) {
    QWheelEvent e(QPointF(50, 50), w.mapToGlobal(QPointF(50, 50)), QPoint(),
                  QPoint(0, scatti < 0 ? -120 : 120), Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &e);
  }
}

TEST(Widgets, TheWheelKeepsThePictureInItsFrame) {
  ImageCanvasWidget w;
  w.resize(200, 100);
  w.SetCurrentImage(Quadrants(400, 100));
  w.show();
  // The picture's height fits the frame: down and up leave it where it is.
  Rotella(w, -10);
  EXPECT_EQ(w.ViewY(), 0);
  Rotella(w, 10);
  EXPECT_EQ(w.ViewY(), 0);
  // Sideways it stops at the picture's right edge: the frame's last column is still picture.
  Rotella(w, -20, Qt::ShiftModifier);
  EXPECT_EQ(w.ViewX(), 200);
  QImage visto = w.grab().toImage();
  EXPECT_TRUE(Near(At(visto, 199, 20), qRgb(0, 255, 0), 8));
  EXPECT_TRUE(Near(At(visto, 199, 80), qRgb(255, 255, 255), 8));
  Rotella(w, 20, Qt::ShiftModifier);
  EXPECT_EQ(w.ViewX(), 0);
  visto = w.grab().toImage();
  EXPECT_TRUE(Near(At(visto, 0, 20), qRgb(255, 0, 0), 8));

  // A picture that fits the frame whole: the wheel does nothing, whatever the view was set to.
  w.SetCurrentImage(Quadrants(100, 50));
  w.SetViewXY(-50, -25);
  Rotella(w, -5);
  Rotella(w, 5, Qt::ShiftModifier);
  EXPECT_EQ(w.ViewX(), -50);
  EXPECT_EQ(w.ViewY(), -25);
}

// The dashed frame and the grips mark the current layer alone, however many are selected.
TEST(Widgets, OnlyTheCurrentLayerIsFramed) {
  ImageCanvasWidget w;
  w.resize(300, 200);
  w.SetCurrentImage(Solid(300, 200, 0xFFFFFFFF));
  for (int x : {20, 170}) {
    w.LayersAdd();
    w.SetCurrentImage(Solid(100, 80, 0xFFFFFFFF));
    w.LayersSetPosX(w.LayersCurrent(), x);
    w.LayersSetPosY(w.LayersCurrent(), 60);
  }
  for (int i = 1; i < w.LayersCount(); ++i) w.LayersSetSelected(i, true);
  w.LayersCurrent(2);
  // Dark pixels along a layer's top edge, where its frame would run.
  const auto scuri = [](const QImage& im, int x0) {
    int n = 0;
    for (int x = x0 + 10; x < x0 + 90; ++x)
      if (qGray(im.pixel(x, 60)) < 100) ++n;
    return n;
  };
  const QImage visto = w.grab().toImage();
  EXPECT_EQ(scuri(visto, 20), 0) << "a layer selected but not current has no frame";
  EXPECT_GT(scuri(visto, 170), 20) << "the current layer is framed";
}

TEST(Widgets, TheStripWidgetTurnsAClickIntoThumbClick) {
  ThumbStrip s;
  s.resize(300, 80);
  s.ThumbWidth(60);
  s.ThumbHeight(60);
  s.ThumbGapX(10);
  s.StripSettingE(0);
  for (int i = 0; i < 3; ++i) s.ThumbSetPicture(i, Quadrants(20, 20));
  int clicked = -1;
  s.ThumbClick = [&](int i) { clicked = i; };
  QTest::mouseClick(s.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10 + 70 + 30, 30));
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(s.SelectedThumb(), 1);
}

TEST(CanvasMouse, SelectingALayerAndChangingItsBoxRaiseTheSelectionChange) {
  ImageCanvas c;
  PhotoPage(c);
  c.LayersCurrent(0);
  c.SetInteractionOption(QStringLiteral("MOVELAYERS"), QStringLiteral("1"));
  std::vector<QString> events;
  // The window's press picks the layer under the pointer, as the page editor does.
  c.CanvasMouseDown = [&](int, int, int x, int y) {
    events.push_back(QStringLiteral("down"));
    c.LayersCurrent(std::max(0, c.LayersAtPos(x, y)));
  };
  c.CanvasMouseUp = [&](int, int, int, int) { events.push_back(QStringLiteral("up")); };
  c.CanvasSelectionChanged = [&] {
    events.push_back(QStringLiteral("sel ") + QString::number(c.LayersGetPosX(1)));
  };
  c.MouseDown(0, 0, 60, 50);  // layer 1 becomes current
  c.MouseUp(0, 0, 60, 50);    // nothing moved
  EXPECT_EQ(events, (std::vector<QString>{"down", "sel 50", "up"}));
  events.clear();
  c.MouseDown(0, 0, 60, 50);  // the same layer again: no change
  c.MouseMove(0, 70, 50);
  c.MouseUp(0, 0, 70, 50);  // moved by 10: after the release's handler
  EXPECT_EQ(events, (std::vector<QString>{"down", "up", "sel 60"}));
  events.clear();
  c.MouseDown(0, 0, 300, 250);  // the background
  c.MouseUp(0, 0, 300, 250);
  EXPECT_EQ(events, (std::vector<QString>{"down", "sel 60", "up"}));
}

TEST(CanvasMouse, AReleaseDuringThePressHandlerEndsTheDragAfterIt) {
  // The press handler lets queued events run: a quick click's release arrives inside it.
  ImageCanvas c;
  PhotoPage(c);
  c.SetInteractionOption(QStringLiteral("MOVELAYERS"), QStringLiteral("1"));
  std::vector<QString> events;
  c.CanvasMouseDown = [&](int, int, int, int) {
    events.push_back(QStringLiteral("down"));
    c.MouseUp(0, 0, 60, 50);
    events.push_back(QStringLiteral("down ends"));
  };
  c.CanvasMouseUp = [&](int, int, int, int) { events.push_back(QStringLiteral("up")); };
  c.MouseDown(0, 0, 60, 50);
  EXPECT_EQ(events, (std::vector<QString>{"down", "down ends", "up"}));
  c.MouseMove(0, 160, 150);  // no button held any more: nothing is dragged
  EXPECT_EQ(c.LayersGetPosX(1), 50);
  EXPECT_EQ(c.LayersGetPosY(1), 40);
}

}  // namespace
}  // namespace q4::imaging
