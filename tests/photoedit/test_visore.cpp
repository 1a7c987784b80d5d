// The enlarged view: the photo of the selected slot at its own place in the strip, the source
// photo of a cropped one, the zoom bar, paging with the arrow keys up to the first and the last
// album page, and Esc.
#include <QTest>

#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "photoedit/FormIngrandisciFoto.h"
#include "photoedit/ModificaFotoLogica.h"
#include "platform/imaging/ImageCanvasWidget.h"
#include "platform/imaging/ThumbStrip.h"
#include "tests/foundation/dialoghi.h"
#include "tests/photoedit/Ambiente.h"

namespace q4::prova {
namespace {

QImage Tinta(QColor c, int w = 1200, int h = 900) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

class VisoreTest : public AmbienteFoto {
 protected:
  void SetUp() override {
    AmbienteFoto::SetUp();
    MettiFoto(5, 1, u"uno.jpg"_qs, Tinta(Qt::red));
    MettiFoto(5, 2, u"due.jpg"_qs, Tinta(Qt::green));
    MettiFoto(5, 5, u"cinque.jpg"_qs, Tinta(Qt::blue));
    MettiFoto(6, 1, u"sei.jpg"_qs, Tinta(Qt::yellow, 200, 300));
    MettiFoto(3, 1, u"tre.jpg"_qs, Tinta(Qt::cyan));
    MettiFoto(22, 1, u"ultima.jpg"_qs, Tinta(Qt::magenta));
  }
  static QRgb Centro(const FormIngrandisciFoto& v) {
    const QImage img = v.ImageEnX1->CurrentImage();
    return img.isNull() ? 0 : img.pixel(img.width() / 2, img.height() / 2);
  }
  static void Vicino(QRgb a, QColor b) {
    EXPECT_NEAR(qRed(a), b.red(), 6);
    EXPECT_NEAR(qGreen(a), b.green(), 6);
    EXPECT_NEAR(qBlue(a), b.blue(), 6);
  }
};

TEST_F(VisoreTest, ApreSullaFotoDelloSlotScelto) {
  album().FotoCorrente = 5;
  Con<FormIngrandisciFoto>([&](FormIngrandisciFoto& v) {
    ASSERT_EQ(v.ImageEnMultiX1->ThumbCount(), 3);
    EXPECT_EQ(v.ImageEnMultiX1->ThumbGetText(0, 2), u"1"_qs);
    EXPECT_EQ(v.ImageEnMultiX1->ThumbGetText(2, 2), u"3"_qs);
    EXPECT_EQ(v.ImageEnMultiX1->SelectedThumb(), 2);
    EXPECT_EQ(v.FotoMostrata, FotoOrigineDelloSlot(RecordPagina(5)->Foto[5]));
    Vicino(Centro(v), Qt::blue);
    // The zoom bar starts at its minimum, the zoom of the fitted photo less one.
    EXPECT_EQ(v.HScroll1->Max(), 200);
    EXPECT_EQ(v.HScroll1->Value(), v.HScroll1->Min());
    EXPECT_EQ(v.LabPerCento->Caption(), QString::number(v.HScroll1->Value()));
    EXPECT_FALSE(v.LabPerCento->Caption().contains(u'%'));
    v.HScroll1->SetValue(150);
    EXPECT_DOUBLE_EQ(v.ImageEnX1->Zoom(), 150);
    EXPECT_EQ(v.LabPerCento->Caption(), u"150"_qs);
    // A click on the first thumbnail shows its photo.
    v.ImageEnMultiX1->ThumbClick(0);
    Vicino(Centro(v), Qt::red);
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  forms().FormIngrandisciFoto().Apri();
  EXPECT_FALSE(forms().FormIngrandisciFoto.loaded() &&
               forms().FormIngrandisciFoto.peek()->isVisible());
}

// A photo whose crop or red-eye correction wrote a processed copy is shown whole, from its source
// photo, as the file stands: the view reads nothing of the slot but the file's name, so neither
// the copy nor the stored colour, grey or mirror edits reach it. Its thumbnail keeps the preview.
TEST_F(VisoreTest, UnaFotoElaborataMostraLaSuaOrigine) {
  // Left half red, right half blue: a mirror would swap the probes, grey would empty them.
  QImage origine = Tinta(Qt::red, 1200, 900);
  for (int y = 0; y < origine.height(); ++y)
    for (int x = origine.width() / 2; x < origine.width(); ++x)
      origine.setPixel(x, y, qRgb(0, 0, 255));
  const struct {
    const char* nome;
    const char* nota;
    bool ritocchi;  // grey, a mirror and colour edits stored too
  } casi[] = {
      {"ritaglio", "ritaglio|1,25", false},
      {"occhi rossi", "occhi rossi|", false},
      {"ritaglio e ritocchi", "ritaglio|", true},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.nome);
    DatiFoto& due = MettiFoto(5, 2, u"due.jpg"_qs, origine);
    due.ParamRitaglio = QString::fromLatin1(k.nota);
    if (k.ritocchi) {
      due.Grigio = Vero;
      due.Riflette = u"1;0"_qs;
      due.VariazioneColori = u"1,5;0,5;1"_qs;
    }
    // The processed copy: the red left half cropped and darkened, so it differs at every probe.
    ASSERT_TRUE(Tinta(Qt::black, 100, 80).save(CopiaElaborataDelloSlot(due), "JPG", 95));
    album().FotoCorrente = 2;
    Con<FormIngrandisciFoto>([&](FormIngrandisciFoto& v) {
      EXPECT_EQ(v.ImageEnMultiX1->SelectedThumb(), 1);
      EXPECT_EQ(v.FotoMostrata, FotoOrigineDelloSlot(due));
      const QImage img = v.ImageEnX1->CurrentImage();
      ASSERT_FALSE(img.isNull());
      EXPECT_EQ(img.width(), 1200);
      EXPECT_EQ(img.height(), 900);
      Vicino(img.pixel(150, 450), Qt::red);
      Vicino(img.pixel(1050, 450), Qt::blue);
      Vicino(img.pixel(300, 100), Qt::red);
      Clic(v.PictEsci);
    });
    forms().FormIngrandisciFoto().Apri();
    ui::DeleteUnloadedForms();
  }
}

TEST_F(VisoreTest, LeFrecceSiFermanoAllaPrimaEAllUltimaPagina) {
  album().FotoCorrente = 1;
  Con<FormIngrandisciFoto>([&](FormIngrandisciFoto& v) {
    EXPECT_EQ(v.PaginaVista, 5);
    QTest::keyClick(&v, Qt::Key_Right);
    EXPECT_EQ(v.PaginaVista, 6);
    EXPECT_EQ(v.ImageEnMultiX1->ThumbCount(), 1);
    Vicino(Centro(v), Qt::yellow);
    QTest::keyClick(&v, Qt::Key_Down);  // page 7 holds no photo: an empty strip and view
    EXPECT_EQ(v.PaginaVista, 7);
    EXPECT_EQ(v.ImageEnMultiX1->ThumbCount(), 0);
    EXPECT_TRUE(v.ImageEnX1->CurrentImage().isNull());
    for (int i = 0; i < 40; ++i) QTest::keyClick(&v, Qt::Key_Right);
    EXPECT_EQ(v.PaginaVista, 22);  // the last album page of 20
    Vicino(Centro(v), Qt::magenta);
    for (int i = 0; i < 40; ++i) QTest::keyClick(&v, Qt::Key_Left);
    EXPECT_EQ(v.PaginaVista, 3);
    EXPECT_EQ(v.LabPagina->Caption(), u"1"_qs);
    Vicino(Centro(v), Qt::cyan);
    QTest::keyClick(&v, Qt::Key_Up);
    EXPECT_EQ(v.PaginaVista, 3);
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  forms().FormIngrandisciFoto().Apri();
  // The viewer changes nothing of the album.
  EXPECT_EQ(album().PaginaCorrente, 5);
}

}  // namespace
}  // namespace q4::prova
