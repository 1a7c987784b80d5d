// The effects dialog as the user drives it: its opening ticks and strip, the ticks that
// exclude one another, Enter that confirms nothing, Esc and Annulla that cancel, OK; the
// pictures the buttons and tabs show under the pointer and after it left, the window dragged by
// its title bar, the category menus hanging from their tabs, a personal background's number.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include "album/DatiAlbum.h"
#include "autocompose/FormEffetti.h"
#include "autocompose/StatoComposizione.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/StatoPagine.h"
#include "editor/StatoEditor.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/controls.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ThumbStrip.h"
#include "tests/support/TempHome.h"

namespace q4::prova {
namespace {

// Drives the effects dialog with mouse and key events and checks its ticks, pictures, previews and
// menus, then the values it leaves behind. Mostra opens the dialog modally and runs the test's
// lambda from the modal hook, so the lambda works on a live window and has to close it before
// ShowModal can return. Choices end up in the global album, navigator and composition states,
// which are therefore reset around each test, while DialogoAnnullato tells OK from a cancel. Tests
// that open the dialog repeatedly delete the closed one between rounds.
class DialogoEffetti : public ConTempHome {
 protected:
  void SetUp() override {
    ConTempHome::SetUp();
    Azzera();
    album().FormatoAlbum = QStringLiteral("vert");
    // The format and this folder must agree: the first gives the preview its shape, the second is
    // where the backgrounds are read from.
    fondazione().SottocartellaModello = QStringLiteral("/Modello_V");
    // Categories are held with a trailing backslash and shown without it: this one appears on its
    // label as (filetti).
    navigatori().CategoriaCornici = QStringLiteral("filetti\\");
    navigatori().CategoriaMaschere = QStringLiteral("classiche\\");
  }
  void TearDown() override {
    // The hook left by Mostra refers to local variables of a call that has already returned, so it
    // must be removed before another modal form can open.
    ui::testing::SetModalHook({});
    Azzera();
    ConTempHome::TearDown();
  }
  static void Azzera() {
    resetForms();
    resetFondazione();
    resetAlbum();
    resetEditor();
    resetStatoPagine();
    resetNavigatori();
    resetComposizione();
  }
  // The tick is read from a dynamic property of the control; a control on which it was never set
  // reads as not ticked.
  static bool Spuntata(const ui::PictureBox* p) { return p->property("spuntata").toBool(); }
  // The name of the store's picture the button shows, among the names given; empty for none.
  static QString Immagine(const ui::PictureBox* p, const QStringList& nomi, bool bis = false) {
    // Compares pixmap identity, not pixels: copies of one pixmap share the cache key, a picture
    // drawn again would not match. Null pictures are skipped because they all have key 0, so a
    // missing picture would otherwise match an empty button.
    for (const QString& n : nomi) {
      const QPixmap atteso = bis ? ImmaginePulsantiBis(n) : ImmaginePulsanti(n);
      if (!atteso.isNull() && p->Picture().cacheKey() == atteso.cacheKey()) return n;
    }
    return {};
  }
  // The pictures of the four tabs, "off", "norm" or "press" each.
  static QStringList Linguette(const FormEffetti& f) {
    QStringList stati;
    for (int i = 0; i < 4; ++i) {
      // The question mark stays when a tab shows none of the three pictures, so the comparison
      // fails and names the tab's position.
      QString stato = QStringLiteral("?");
      for (const char* s : {"off", "norm", "press"})
        if (!Immagine(f.PictEffetti[size_t(i)], {FormEffetti::ImmagineLinguetta(s, i)}).isEmpty())
          stato = QString::fromLatin1(s);
      stati.append(stato);
    }
    return stati;
  }
  // The pointer over the control at (x, y), the buttons given held.
  static void Muovi(QWidget* w, Qt::MouseButtons tenuti = Qt::NoButton, QPoint dove = {-1, -1}) {
    // A negative x stands for the centre of the control; other points are in the control's own
    // coordinates.
    const QPointF p = dove.x() < 0 ? QPointF(w->width() / 2.0, w->height() / 2.0) : QPointF(dove);
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, tenuti, Qt::NoModifier);
    // Sent straight to the control and handled before the call returns, so the result does not
    // depend on where the real pointer is. No leave event goes with it.
    QCoreApplication::sendEvent(w, &e);
  }
  // Shows the dialog and lets `azione` drive it.
  void Mostra(const std::function<void(FormEffetti&)>& azione) {
    // Set only when the hook met the right form. An ASSERT inside the lambda leaves just the
    // lambda, so this flag is what makes the test fail if the dialog never appeared.
    bool visto = false;
    ui::testing::SetModalHook([&](ui::Form& form) {
      QApplication::processEvents();
      auto* f = dynamic_cast<FormEffetti*>(&form);
      ASSERT_NE(f, nullptr);
      visto = true;
      azione(*f);
    });
    // Returns only once the lambda has closed the dialog; checks on the final state belong after
    // this point.
    forms().FormEffetti().ShowModal();
    EXPECT_TRUE(visto);
  }
};

TEST_F(DialogoEffetti, OpensOnTheBackgroundAndTicksExcludeOneAnother) {
  Mostra([&](FormEffetti& f) {
    EXPECT_TRUE(Spuntata(f.PictSfondo));
    EXPECT_FALSE(Spuntata(f.PictMaschera));
    EXPECT_FALSE(Spuntata(f.PictCornice));
    EXPECT_FALSE(Spuntata(f.PictTuttaPagina));
    EXPECT_GT(f.ImageEnMultiX3->ThumbCount(), 0);
    EXPECT_EQ(f.ImageEnMultiX3->ThumbGetText(0, 2), QStringLiteral("01"));
    // a vertical album's background preview is narrower than high
    EXPECT_LT(f.Image2->width(), f.Image2->height());
    EXPECT_FALSE(f.Image2->isHidden());
    QTest::mouseClick(f.PictMaschera, Qt::LeftButton);
    EXPECT_TRUE(Spuntata(f.PictMaschera));
    // A click on the label counts as one on its box, and turning the frame on takes the mask off.
    QTest::mouseClick(f.LabelCornice, Qt::LeftButton);
    EXPECT_TRUE(Spuntata(f.PictCornice));
    EXPECT_FALSE(Spuntata(f.PictMaschera));
    EXPECT_TRUE(f.Image3->isHidden());
    QTest::mouseClick(f.PictTuttaPagina, Qt::LeftButton);
    EXPECT_FALSE(Spuntata(f.PictCornice));
    // Full page does more than untick the frame: the box is disabled as well, until full page is
    // turned off through its label below.
    EXPECT_FALSE(f.PictCornice->isEnabled());
    QTest::mouseClick(f.Label7, Qt::LeftButton);
    EXPECT_TRUE(f.PictCornice->isEnabled());
    EXPECT_TRUE(Spuntata(f.PictSfondo));
    // a picked background thumbnail
    f.ImageEnMultiX3_ThumbClick(1);
    // Thumbnails are indexed from 0 and these backgrounds numbered from 1, so index 1 stores
    // number 2.
    EXPECT_EQ(composizione().NumeroSfondoAuto, 2);
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_FALSE(f.isHidden());  // Enter confirms nothing
    QTest::mouseClick(f.PictOK, Qt::LeftButton);
  });
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
  EXPECT_EQ(composizione().SfondoAuto, Vero);
  EXPECT_EQ(composizione().CorniceAuto, Falso);
}

TEST_F(DialogoEffetti, EscAnnullaAndTheCloseButtonCancel) {
  // Three ways out that must end alike. A tick is changed before each, so the dialog is cancelled
  // with a choice pending.
  const std::vector<std::function<void(FormEffetti&)>> modi = {
      [](FormEffetti& f) { QTest::keyClick(&f, Qt::Key_Escape); },
      [](FormEffetti& f) { QTest::mouseClick(f.PictAnnulla, Qt::LeftButton); },
      [](FormEffetti& f) { QTest::mouseClick(f.PictEsci, Qt::LeftButton); },
  };
  for (const auto& modo : modi) {
    Mostra([&](FormEffetti& f) {
      QTest::mouseClick(f.PictOmbra, Qt::LeftButton);
      modo(f);
    });
    EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
    // Deleted only here, after ShowModal has returned, because the lambda and the hook use the
    // dialog until then.
    ui::DeleteUnloadedForms();
  }
}

TEST_F(DialogoEffetti, ButtonPicturesUnderThePointerAndAfterItLeft) {
  Mostra([&](FormEffetti& f) {
    // The pictures whose names end in press are the ones shown at rest, the giallo ones appear
    // under the pointer. The names are looked up with the mixed capitals they have here.
    const QStringList ok = {"PictOK_press", "PictOK_giallo"};
    const QStringList annulla = {"PictAnnulla_Press", "PictAnnulla_Giallo"};
    const QStringList esci = {"PictEsci_press", "PictEsci_Giallo"};
    // These come from the second picture store, hence the true passed to Immagine. There is a pair
    // for each list that offers a random choice.
    const QStringList casuale = {"PictSfondoCasuale_press",   "PictSfondoCasuale_giallo",
                                 "PictMascheraCasuale_press", "PictMascheraCasuale_giallo",
                                 "PictCorniceCasuale_press",  "PictCorniceCasuale_giallo"};
    // Opening: everything at rest, the tabs of the layouts and of the background on.
    EXPECT_EQ(Immagine(f.PictOK, ok), QStringLiteral("PictOK_press"));
    EXPECT_EQ(Immagine(f.PictCasuale, casuale, true), QStringLiteral("PictSfondoCasuale_press"));
    // The order of the tabs is layouts, frames, masks, backgrounds. A tab whose option is not
    // ticked shows off, so here only frames and masks do.
    EXPECT_EQ(Linguette(f), (QStringList{"norm", "off", "off", "norm"}));
    EXPECT_TRUE(ImmaginiMancanti().isEmpty()) << ImmaginiMancanti().join(' ').toStdString();

    // Each hover, then the pointer over a resting place: the window, the options panel, the
    // title bar.
    const struct {
      ui::PictureBox* pulsante;
      const QStringList* nomi;
      bool bis;
      const char* sotto;
      QWidget* poi;
      const char* dopo;
    } casi[] = {
        {f.PictOK, &ok, false, "PictOK_giallo", &f, "PictOK_press"},
        {f.PictAnnulla, &annulla, false, "PictAnnulla_Giallo", f.Picture3, "PictAnnulla_Press"},
        {f.PictEsci, &esci, false, "PictEsci_press", f.PictTitoloFinestra, "PictEsci_press"},
        {f.PictCasuale, &casuale, true, "PictSfondoCasuale_giallo", f.PictTitoloFinestra,
         "PictSfondoCasuale_press"},
    };
    // Each button is put back by the move over the next control, since Muovi sends no leave event.
    // Three different resting places are used, so the window, the panel and the title bar must
    // each restore the pictures.
    for (const auto& c : casi) {
      Muovi(c.pulsante);
      EXPECT_EQ(Immagine(c.pulsante, *c.nomi, c.bis), QString::fromLatin1(c.sotto))
          << c.pulsante->objectName().toStdString();
      Muovi(c.poi);
      EXPECT_EQ(Immagine(c.pulsante, *c.nomi, c.bis), QString::fromLatin1(c.dopo))
          << c.pulsante->objectName().toStdString();
    }

    // The random button follows the list shown, the tabs the options on.
    QTest::mouseClick(f.PictMaschera, Qt::LeftButton);
    EXPECT_EQ(Immagine(f.PictCasuale, casuale, true), QStringLiteral("PictMascheraCasuale_press"));
    // The mask is ticked and its tab, the third, comes on; the background tab stays on because the
    // two options go together.
    EXPECT_EQ(Linguette(f), (QStringList{"norm", "off", "norm", "norm"}));
    Muovi(f.PictCasuale);
    EXPECT_EQ(Immagine(f.PictCasuale, casuale, true), QStringLiteral("PictMascheraCasuale_giallo"));
    QTest::mouseClick(f.PictCornice, Qt::LeftButton);
    EXPECT_EQ(Immagine(f.PictCasuale, casuale, true), QStringLiteral("PictCorniceCasuale_press"));
    EXPECT_EQ(Linguette(f), (QStringList{"norm", "norm", "off", "norm"}));
    Muovi(f.PictCasuale);
    EXPECT_EQ(Immagine(f.PictCasuale, casuale, true), QStringLiteral("PictCorniceCasuale_giallo"));
    // Brings the random button back to rest first, so that the check after the layouts list opens
    // can tell an unchanged picture from a hover.
    Muovi(&f);

    // The layouts list has no random choice: the button keeps the picture it had.
    ui::testing::ScopedPopupHook menu([&](ui::PopupMenu&, QMenu& q) {
      EXPECT_TRUE(ui::testing::ChooseMenuItem(q, {QStringLiteral("fantasia")}));
    });
    // The menu opens on the press, not on the click, and the popup hook chooses its item before
    // this call returns. Choosing a layout category makes layout the active list.
    QTest::mousePress(f.PictEffetti[0], Qt::LeftButton);
    ASSERT_EQ(f.opzioni.v.ElencoAttivo, QStringLiteral("layout"));
    Muovi(f.PictCasuale);
    EXPECT_EQ(Immagine(f.PictCasuale, casuale, true), QStringLiteral("PictCorniceCasuale_press"));
    QTest::mouseClick(f.PictAnnulla, Qt::LeftButton);
  });
}

TEST_F(DialogoEffetti, TheBackgroundPreviewTakesTheAlbumsShape) {
  // The preview is 53 pixels high in all three formats and only the width follows the album: 74,
  // 35 and 53.
  const struct {
    const char *formato, *modello;
    QSize anteprima;
  } casi[] = {{"orizz", "/Modello_O", {74, 53}},
              {"vert", "/Modello_V", {35, 53}},
              {"quad", "/Modello_Q", {53, 53}}};
  for (const auto& c : casi) {
    // Both values are set before the dialog opens, since the preview and the strip are checked as
    // they stand at opening.
    album().FormatoAlbum = QString::fromLatin1(c.formato);
    fondazione().SottocartellaModello = QString::fromLatin1(c.modello);
    Mostra([&](FormEffetti& f) {
      EXPECT_EQ(f.Image2->size(), c.anteprima) << c.formato;
      EXPECT_FALSE(f.Image2->Picture().isNull()) << c.formato;
      EXPECT_TRUE(f.ImageEnMultiX3->ThumbFileName(0).contains(QString::fromLatin1(c.modello)))
          << c.formato;
      QTest::keyClick(&f, Qt::Key_Escape);
    });
    ui::DeleteUnloadedForms();
  }
}

TEST_F(DialogoEffetti, TheTitleBarDragsTheWindow) {
  Mostra([&](FormEffetti& f) {
    const QPoint prima = f.pos();
    // The point pressed is the grab point: a move to (140, 50) shifts the window by (140 - 100, 50
    // - 20) = (40, 30). The positions are relative to the title bar, which travels with the
    // window.
    QTest::mousePress(f.PictTitoloFinestra, Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
    Muovi(f.PictTitoloFinestra, Qt::LeftButton, QPoint(140, 50));
    EXPECT_EQ(f.pos(), prima + QPoint(40, 30));
    // without the left button held the window stays
    Muovi(f.PictTitoloFinestra, Qt::NoButton, QPoint(200, 30));
    Muovi(f.PictTitoloFinestra, Qt::RightButton, QPoint(220, 30));
    // Taken as drags from the grab point, the last two moves would have shifted the window by a
    // further (100, 10) and (120, 10).
    EXPECT_EQ(f.pos(), prima + QPoint(40, 30));
    QTest::mouseRelease(f.PictTitoloFinestra, Qt::LeftButton, Qt::NoModifier, QPoint(140, 50));
    QTest::keyClick(&f, Qt::Key_Escape);
  });
}

TEST_F(DialogoEffetti, EachTabsMenuHangsFromItsBottomLeftCorner) {
  Mostra([&](FormEffetti& f) {
    // What is noted of a menu while it is open: its name, its screen position, its items and those
    // disabled.
    struct Visto {
      QString menu;
      QPoint dove;
      QStringList voci;
      QStringList spente;
    };
    std::vector<Visto> visti;
    // Read by the hook when a menu opens, so it is set before each press; empty means the menu is
    // dismissed without a choice.
    QStringList scelta;
    ui::testing::ScopedPopupHook menu([&](ui::PopupMenu& m, QMenu& q) {
      Visto v{m.Name(), q.pos(), {}, {}};
      for (QAction* a : q.actions()) {
        v.voci.append(a->text());
        if (!a->isEnabled()) v.spente.append(a->text());
      }
      // The menu is recorded before the choice or the dismissal, which closes it.
      visti.push_back(v);
      if (scelta.isEmpty())
        ui::testing::DismissMenu(q);
      else
        EXPECT_TRUE(ui::testing::ChooseMenuItem(q, scelta));
    });
    // The tab's bottom left corner in screen coordinates, the same ones a menu's position uses.
    const auto angolo = [](ui::PictureBox* t) { return t->mapToGlobal(QPoint(0, t->height())); };

    // Backgrounds: their categories, the cover one listed but not to be chosen.
    scelta = {QStringLiteral("Onde")};
    QTest::mousePress(f.PictEffetti[3], Qt::LeftButton);
    ASSERT_EQ(visti.size(), 1u);
    EXPECT_EQ(visti[0].menu, QStringLiteral("menu_sfondi"));
    EXPECT_EQ(visti[0].dove, angolo(f.PictEffetti[3]));
    EXPECT_EQ(visti[0].voci,
              (QStringList{"Pittorico", "Classico", "Onde", "copertina", "personalizzati"}));
    EXPECT_EQ(visti[0].spente, QStringList{"copertina"});
    EXPECT_EQ(album().CategoriaSfondi, QStringLiteral("Onde\\"));
    EXPECT_EQ(f.LabCartellaSfondo->Caption(), QStringLiteral("(Onde)"));
    EXPECT_TRUE(f.ImageEnMultiX3->ThumbFileName(0).contains(QStringLiteral("/Onde/nav/")));
    // the waves show their seventh item, the chosen number stays
    EXPECT_FALSE(f.Image2->isHidden());
    EXPECT_TRUE(f.opzioni.v.AnteprimaSfondo.endsWith(QStringLiteral("/Onde/nav/07.jpg")))
        << f.opzioni.v.AnteprimaSfondo.toStdString();
    // Changing the category moves the preview to item 07 but leaves the stored number at 1: only a
    // click on a thumbnail picks another background.
    EXPECT_EQ(composizione().NumeroSfondoAuto, 1);
    EXPECT_EQ(Linguette(f), (QStringList{"press", "off", "off", "press"}));

    // Masks: the tab opens once the option is on; the right button opens the menu too.
    QTest::mouseClick(f.PictMaschera, Qt::LeftButton);
    scelta = {QStringLiteral("fantasia")};
    QTest::mousePress(f.PictEffetti[2], Qt::RightButton);
    ASSERT_EQ(visti.size(), 2u);
    EXPECT_EQ(visti[1].menu, QStringLiteral("Menu_maschere"));
    EXPECT_EQ(visti[1].dove, angolo(f.PictEffetti[2]));
    EXPECT_EQ(visti[1].voci, (QStringList{"classiche", "fantasia"}));
    EXPECT_EQ(navigatori().CategoriaMaschere, QStringLiteral("fantasia\\"));
    // The category is kept by name and also by position counted from 1: fantasia is the second
    // item, so 2. Slot 1 belongs to the masks.
    EXPECT_EQ(composizione().IndiceCategoriaAuto[1], 2);
    EXPECT_EQ(f.LabCartellaMaschera->Caption(), QStringLiteral("(fantasia)"));

    // Layouts, dismissed: nothing chosen, the list stays; the label names the category.
    scelta.clear();
    QTest::mousePress(f.PictEffetti[0], Qt::LeftButton);
    EXPECT_EQ(f.LabCartellaLayout->Caption(), QStringLiteral("(classico)"));
    ASSERT_EQ(visti.size(), 3u);
    EXPECT_EQ(visti[2].menu, QStringLiteral("Menu_Layout"));
    EXPECT_EQ(visti[2].dove, angolo(f.PictEffetti[0]));
    EXPECT_EQ(visti[2].voci, (QStringList{"classico", "fantasia"}));
    // The masks were the last category chosen, and a dismissed menu does not change the active
    // list.
    EXPECT_EQ(f.opzioni.v.ElencoAttivo, QStringLiteral("maschera"));

    // The middle button opens no menu, the tab still takes its pressed picture.
    QTest::mousePress(f.PictEffetti[2], Qt::MiddleButton);
    EXPECT_EQ(visti.size(), 3u);
    EXPECT_EQ(Linguette(f), (QStringList{"press", "off", "press", "norm"}));
    Muovi(f.Picture3);
    // Moving over the panel releases both pressed tabs together, while the frames tab stays off
    // because its option is not ticked.
    EXPECT_EQ(Linguette(f), (QStringList{"norm", "off", "norm", "norm"}));
    QTest::keyClick(&f, Qt::Key_Escape);
  });
  // The dialog ends as cancelled although the categories chosen were already written to the global
  // states while it was open, as the checks above read them there.
  EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
}

TEST_F(DialogoEffetti, FrameOffBringsBackTheBackgroundsAndFullPageKeepsTheBackground) {
  Mostra([&](FormEffetti& f) {
    QTest::mouseClick(f.PictCornice, Qt::LeftButton);
    // Ticking the frame switches the strip to the frames, which is what the second click has to
    // undo.
    EXPECT_TRUE(f.ImageEnMultiX3->ThumbFileName(0).contains(QStringLiteral("cornici")));
    EXPECT_EQ(f.LabCartellaCornice->Caption(), QStringLiteral("(filetti)"));
    QTest::mouseClick(f.LabelCornice, Qt::LeftButton);
    EXPECT_FALSE(Spuntata(f.PictCornice));
    EXPECT_FALSE(f.PictEffetti[1]->isEnabled());
    EXPECT_TRUE(f.Image4->isHidden());
    EXPECT_TRUE(f.PictCasuale->isHidden());
    // With the option off the label keeps its brackets around a blank instead of a category name.
    EXPECT_EQ(f.LabCartellaCornice->Caption(), QStringLiteral("( )"));
    // the strip lists the backgrounds again
    EXPECT_FALSE(f.ImageEnMultiX3->isHidden());
    EXPECT_TRUE(f.ImageEnMultiX3->ThumbFileName(0).contains(QStringLiteral("/Pittorico/nav/")));

    // The shadow is ticked first so that full page has something to clear.
    QTest::mouseClick(f.PictOmbra, Qt::LeftButton);
    QTest::mouseClick(f.PictTuttaPagina, Qt::LeftButton);
    EXPECT_FALSE(Spuntata(f.PictOmbra));
    for (QWidget* w : std::initializer_list<QWidget*>{f.PictCornice, f.LabelCornice, f.PictMaschera,
                                                      f.LabelMaschera, f.PictOmbra, f.LabelOmbra})
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Turning full page off enables the options again but does not bring back the ticks it
    // cleared; the background stays ticked throughout.
    QTest::mouseClick(f.PictTuttaPagina, Qt::LeftButton);
    for (QWidget* w : std::initializer_list<QWidget*>{f.PictCornice, f.PictMaschera, f.PictOmbra})
      EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(Spuntata(f.PictCornice) || Spuntata(f.PictMaschera) || Spuntata(f.PictOmbra));
    EXPECT_TRUE(Spuntata(f.PictSfondo));
    EXPECT_FALSE(f.Image2->isHidden());
    QTest::mouseClick(f.PictOK, Qt::LeftButton);
  });
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
  EXPECT_EQ(composizione().SfondoAuto, Vero);
  // No thumbnail was clicked, so the number is still the initial 1.
  EXPECT_EQ(composizione().NumeroSfondoAuto, 1);
  EXPECT_EQ(composizione().TuttaPagina, Falso);
}

TEST_F(DialogoEffetti, APersonalBackgroundKeepsItsLongNumber) {
  // A background the user made, named by its seconds since 2008.
  QImage fondo(60, 80, QImage::Format_RGB32);
  fondo.fill(Qt::darkCyan);
  // The file has to exist before the category is chosen, because the strip is filled from this
  // folder at that moment. Its name without the extension becomes the background's number.
  const QString file =
      PercorsoProgrammaScrittura(u"/Modello_V/Modelli Pagina/personalizzati/nav/583920114.jpg");
  ASSERT_FALSE(file.isEmpty());
  ASSERT_TRUE(fondo.save(file, "JPEG"));
  Mostra([&](FormEffetti& f) {
    ui::testing::ScopedPopupHook menu([&](ui::PopupMenu&, QMenu& q) {
      EXPECT_TRUE(ui::testing::ChooseMenuItem(q, {QStringLiteral("personalizzati")}));
    });
    QTest::mousePress(f.PictEffetti[3], Qt::LeftButton);
    EXPECT_TRUE(f.PictCasuale->isHidden());  // no random choice among one's own
    ASSERT_EQ(f.ImageEnMultiX3->ThumbCount(), 1);
    EXPECT_EQ(f.ImageEnMultiX3->ThumbGetText(0, 2), QStringLiteral("583920114"));
    // Here index 0 must store 583920114 and not 1: the number comes from the file's name, not from
    // the position in the strip.
    f.ImageEnMultiX3_ThumbClick(0);
    EXPECT_FALSE(f.Image2->isHidden());
    QTest::mouseClick(f.PictOK, Qt::LeftButton);
  });
  EXPECT_EQ(album().CategoriaSfondi, QStringLiteral("personalizzati\\"));
  // Nine digits are beyond the whole numbers a float holds exactly, which end at 16777216, so a
  // rounded value would fail this comparison; a double keeps them all.
  EXPECT_EQ(composizione().NumeroSfondoAuto, 583920114.0);
}

}  // namespace
}  // namespace q4::prova
