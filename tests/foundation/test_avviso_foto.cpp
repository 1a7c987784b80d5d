// The photo-list notice: the photos the intake check did not like, as thumbnails captioned
// with their file names, with OK and Annulla or, for a refusal, OK alone.
#include <QDir>
#include <QFontMetrics>

#include "foundation/FormMsgFotoMin.h"
#include "platform/imaging/ThumbStrip.h"
#include "tests/foundation/dialoghi.h"

namespace q4::prova {
namespace {

// Fixture for tests that open the notice modally and check it from inside. SetUp fills the two
// texts, each test fills FotoFuoriMisura, and Mostra runs the test's callback while the form is
// open. ShowModal returns only once the form closes, so every callback ends with a click or key
// press that closes it. The answer is then read from RisultatoDialogo: -1 for OK, 0 for any other
// way out.
class AvvisoFotoTest : public ConDialoghi {
 protected:
  void SetUp() override {
    ConDialoghi::SetUp();
    // The '\r' inside the text is a line break for the notice: the caption is expected to hold
    // '\n' in its place.
    fondazione().MsgRiga1 = QStringLiteral(
        "Queste immagini sono di bassa qualità!\rIl risultato nella stampa può "
        "essere insoddisfacente");
    fondazione().MsgRiga2 = QStringLiteral("scegli OK se vuoi caricarle ugualmente.");
  }
  // Shows the notice and returns whether the hook met it. The ASSERT inside the lambda leaves only
  // the lambda, so with another form on screen mostrato stays false and the caller's EXPECT_TRUE
  // fails too.
  bool Mostra(const std::function<void(FormMsgFotoMin&)>& agisci) {
    bool mostrato = false;
    // The hook must exist before ShowModal, which blocks until the form is closed.
    ui::testing::ScopedModalHook hook([&](ui::Form& f) {
      auto* avviso = dynamic_cast<FormMsgFotoMin*>(&f);
      ASSERT_NE(avviso, nullptr) << f.objectName().toStdString();
      mostrato = true;
      agisci(*avviso);
    });
    forms().FormMsgFotoMin().ShowModal();
    return mostrato;
  }
  // Writes a 40 x 30 JPEG of one colour into the test's home folder and returns its full path. A
  // failed write is reported, but the path still comes back.
  QString Foto(const char* nome, QColor colore) {
    const QString p = QDir(casa->home()).filePath(QString::fromUtf8(nome));
    EXPECT_TRUE(ScriviJpeg(p, 40, 30, colore));
    return p;
  }
};

TEST_F(AvvisoFotoTest, ShowsEachPhotoCaptionedWithItsPathAndBothButtons) {
  const QString a = Foto("mare.jpg", QColor(20, 60, 200));
  const QString b = Foto("città di notte.jpg", QColor(200, 200, 20));
  StatoFondazione& s = fondazione();
  // Entry 0 of the list is never shown, photos count from 1: these three entries give two
  // thumbnails, with thumbnail 0 taken from entry 1.
  s.FotoFuoriMisura = {QStringLiteral("mai mostrata"), a, b};
  // A leftover value, so that the 0 read inside the callback proves that opening the notice clears
  // the previous answer.
  s.RisultatoDialogo = 99;
  s.MsgConAnnulla = Falso;  // not read by this notice
  EXPECT_TRUE(Mostra([&](FormMsgFotoMin& f) {
    EXPECT_EQ(s.FormAttivo, "FormMsgFotoMin");
    EXPECT_EQ(s.RisultatoDialogo, 0);
    // 406 x 400, taller by what the first text's third line needs.
    const int h = f.height();
    EXPECT_EQ(f.width(), 406);
    EXPECT_GT(h, 400);
    // The form grows by exactly what Label1 gains over 42 pixels. With a label 62 high, h is 420
    // and the OK button sits at y = 374, so the buttons move down with the bottom edge.
    EXPECT_EQ(h - 400, f.Label1->Height() - 42);
    EXPECT_EQ(f.PictAngolo->pos(), QPoint(398, h - 8));
    EXPECT_EQ(f.PictFineDX->pos(), QPoint(398, 0));
    EXPECT_EQ(f.PictFineBasso->pos(), QPoint(0, h - 8));
    EXPECT_EQ(f.PictChiudi->pos(), QPoint(360, 6));
    EXPECT_EQ(f.PictOK->geometry(), QRect(116, h - 46, 92, 31));
    EXPECT_TRUE(f.PictAnnulla->Visible());
    EXPECT_EQ(f.PictAnnulla->geometry(), QRect(209, h - 45, 92, 31));
    EXPECT_EQ(f.Label1->Caption(),
              "Queste immagini sono di bassa qualità!\nIl risultato nella stampa può essere "
              "insoddisfacente");
    EXPECT_EQ(f.Label2->Caption(), "scegli OK se vuoi caricarle ugualmente.");
    EXPECT_EQ(f.Label1->ForeColor(), QColor(255, 0, 0));
    EXPECT_EQ(f.Label1->FontSize(), 12);

    imaging::ThumbStrip& strip = *f.ImageEnMultiX1;
    EXPECT_TRUE(strip.isVisibleTo(&f));
    EXPECT_EQ(strip.ThumbWidth(), 90);
    EXPECT_EQ(strip.ThumbHeight(), 80);
    ASSERT_EQ(strip.ThumbCount(), 2);
    // Under each picture its file name, not a path clipped to its first folders.
    EXPECT_EQ(strip.ThumbGetText(0, 2), QStringLiteral("mare.jpg"));
    EXPECT_EQ(strip.ThumbGetText(1, 2), QStringLiteral("città di notte.jpg"));
    // The strip keeps the full path as the file name, although the caption shows only its last
    // part.
    EXPECT_EQ(strip.ThumbFileName(1), b);
    const QImage miniatura = strip.ThumbPicture(0);
    ASSERT_FALSE(miniatura.isNull());
    // The centre pixel shows that the right photo was loaded. JPEG is lossy, so the colour is
    // compared loosely: blue from 171 to 229 for the 200 written, red below 60 for the 20 written.
    const QColor c = miniatura.pixelColor(miniatura.width() / 2, miniatura.height() / 2);
    EXPECT_LT(std::abs(c.blue() - 200), 30);
    EXPECT_LT(c.red(), 60);
    // The point is relative to the button, about the middle of its 92 x 31 pixels.
    Clic(f.PictOK, {46, 15});
  }));
  EXPECT_EQ(s.RisultatoDialogo, -1);
  EXPECT_FALSE(forms().FormMsgFotoMin.loaded());
}

TEST_F(AvvisoFotoTest, TheListOfPhotosNotTakenReadsWhole) {
  const QString a = Foto("rovinata.jpg", QColor(20, 60, 200));
  StatoFondazione& s = fondazione();
  s.MsgRiga1 = QStringLiteral("Queste foto non sono state caricate:") + u'\r' +
               QStringLiteral("il file è illeggibile, danneggiato o non si può scrivere.");
  s.MsgRiga2 = QStringLiteral("Le altre foto sono state caricate nell'album.");
  s.FotoFuoriMisura = {QString(), a};
  s.StatoIntake[1] = Vero;
  EXPECT_TRUE(Mostra([&](FormMsgFotoMin& f) {
    // Each text's box holds all its lines, nothing lies over it, the buttons stay in the window.
    for (ui::Label* l : {f.Label1, f.Label2}) {
      // Measures the caption wrapped at the label's own width. The 10000 pixel height leaves the
      // text free to grow, so the result is the height it really needs.
      const QRect righe = QFontMetrics(l->font()).boundingRect(
          QRect(0, 0, l->Width(), 10000), Qt::TextWordWrap | Qt::AlignHCenter, l->Caption());
      EXPECT_LE(righe.height(), l->Height()) << l->Caption().toStdString();
    }
    EXPECT_LE(f.Label1->geometry().bottom(), f.ImageEnMultiX1->geometry().top());
    EXPECT_LE(f.ImageEnMultiX1->geometry().bottom(), f.Label2->geometry().top());
    // QRect::bottom() is the last row inside the rectangle, so the strict comparison means that
    // text and button share no row.
    EXPECT_LT(f.Label2->geometry().bottom(), f.PictOK->geometry().top());
    EXPECT_LE(f.PictOK->geometry().bottom(), f.height() - 8);
    EXPECT_EQ(f.PictAngolo->pos(), QPoint(398, f.height() - 8));
    EXPECT_EQ(f.ImageEnMultiX1->ThumbGetText(0, 2), QStringLiteral("rovinata.jpg"));
    Clic(f.PictOK, {46, 15});
  }));
  s.StatoIntake[1] = Falso;
}

TEST_F(AvvisoFotoTest, ARefusalOffersOkAloneAndEnterStillAnswersOk) {
  fondazione().FotoFuoriMisura = {QString(), Foto("grande.jpg", Qt::gray)};
  fondazione().StatoIntake[1] = Vero;
  EXPECT_TRUE(Mostra([&](FormMsgFotoMin& f) {
    EXPECT_FALSE(f.PictAnnulla->Visible());
    // Alone, the button is centred: (406 - 92) / 2 = 157, instead of the 116 it has beside
    // Annulla.
    EXPECT_EQ(f.PictOK->geometry(), QRect(157, f.height() - 46, 92, 31));
    // The key goes to the form, not to the button, so Enter must work without OK being clicked or
    // focused by the test.
    QTest::keyClick(&f, Qt::Key_Return);
  }));
  EXPECT_EQ(fondazione().RisultatoDialogo, -1);
}

TEST_F(AvvisoFotoTest, EveryWayButOkLeavesZeroSoThePhotosAreNotLoaded) {
  fondazione().FotoFuoriMisura = {QString(), Foto("piccola.jpg", Qt::gray)};
  const std::pair<const char*, std::function<void(FormMsgFotoMin&)>> gesti[] = {
      {"annulla",
       [](FormMsgFotoMin& f) {
         Clic(f.PictAnnulla, {46, 15});
       }},
      {"chiudi",
       [](FormMsgFotoMin& f) {
         Clic(f.PictChiudi, {12, 11});
       }},
      {"esc", [](FormMsgFotoMin& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
  };
  for (const auto& [nome, gesto] : gesti) {
    // Starts from the OK answer, so a notice that left the variable untouched would fail. The form
    // must also be unloaded after each gesture, which makes the next pass open a new one.
    fondazione().RisultatoDialogo = -1;
    EXPECT_TRUE(Mostra(gesto)) << nome;
    EXPECT_EQ(fondazione().RisultatoDialogo, 0) << nome;
    EXPECT_FALSE(forms().FormMsgFotoMin.loaded()) << nome;
  }
}

TEST_F(AvvisoFotoTest, AnEmptyListOrAnUnreadablePhotoStillShows) {
  EXPECT_TRUE(Mostra([](FormMsgFotoMin& f) {
    EXPECT_EQ(f.ImageEnMultiX1->ThumbCount(), 0);
    QTest::keyClick(&f, Qt::Key_Escape);
  }));
  // Only the path is built and no file is written. The photo must still get its entry, captioned
  // from the path alone.
  const QString sparita = QDir(casa->home()).filePath(QStringLiteral("sparita.jpg"));
  fondazione().FotoFuoriMisura = {QString(), sparita};
  EXPECT_TRUE(Mostra([&](FormMsgFotoMin& f) {
    ASSERT_EQ(f.ImageEnMultiX1->ThumbCount(), 1);
    EXPECT_EQ(f.ImageEnMultiX1->ThumbGetText(0, 2), QStringLiteral("sparita.jpg"));
    QTest::keyClick(&f, Qt::Key_Escape);
  }));
}

TEST_F(AvvisoFotoTest, OkLightsUpUnderThePointerAndRestsPressedElsewhere) {
  EXPECT_TRUE(Mostra([&](FormMsgFotoMin& f) {
    EXPECT_TRUE(StessaImmagine(f.PictOK->Picture(), ImmaginePulsanti("PictOK_press")));
    Muovi(f.PictOK, {10, 10}, Qt::NoButton);
    EXPECT_TRUE(StessaImmagine(f.PictOK->Picture(), ImmaginePulsanti("PictOK_giallo")));
    Muovi(f.PictTitoloFinestra, {200, 10}, Qt::NoButton);
    EXPECT_TRUE(StessaImmagine(f.PictOK->Picture(), ImmaginePulsanti("PictOK_press")));
    // OK is lit again first, otherwise the check after moving to PictChiudi would pass on a button
    // already at rest.
    Muovi(f.PictOK, {10, 10}, Qt::NoButton);
    Muovi(f.PictChiudi, {10, 10}, Qt::NoButton);
    EXPECT_TRUE(StessaImmagine(f.PictOK->Picture(), ImmaginePulsanti("PictOK_press")));
    EXPECT_TRUE(StessaImmagine(f.PictChiudi->Picture(), ImmaginePulsanti("PictEsci_press")));
    QTest::keyClick(&f, Qt::Key_Escape);
  }));
}

}  // namespace
}  // namespace q4::prova
