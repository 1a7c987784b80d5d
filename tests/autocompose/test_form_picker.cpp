// The photo picker driven as the user would: folders chosen in the tree, photos moved between
// the strips by clicks, double clicks and the select-all boxes, the date order, a quarter turn,
// the page count from its menu and arrows with the limits it gives, the name box, every way
// out, and OK through to the copies in the project and the editor's strip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QTest>

#include "album/DatiAlbum.h"
#include "autocompose/FormNuovoAutoComponi.h"
#include "autocompose/StatoComposizione.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/StatoFoto.h"
#include "editor/StatoEditor.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/FormMsg.h"
#include "foundation/FormMsgFotoMin.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/forms/controls.h"
#include "platform/forms/foldertree.h"
#include "platform/forms/popupmenu.h"
#include "platform/forms/testhook.h"
#include "platform/imaging/ThumbStrip.h"
#include "project/StatoProgetto.h"
#include "tests/support/AlbumDiProva.h"
#include "tests/support/TempHome.h"

namespace q4::prova {
namespace {

using Picker_t = FormNuovoAutoComponi;

// The point (5, 5) lies near the top left corner and not in the middle, so the same click works
// for small boxes and wide captions, as long as the widget is more than 5 pixels wide and high.
void Clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }

QPoint Centro(const imaging::ThumbStrip& s, int i) { return s.ThumbRect(i).center(); }

// The event goes to the viewport and not to the strip itself, because a Qt scroll area takes its
// mouse input there. Pass Qt::ControlModifier to add a thumbnail to the selection instead of
// replacing it.
void ClicMiniatura(imaging::ThumbStrip& s, int i, Qt::KeyboardModifiers m = {}) {
  QTest::mouseClick(s.viewport(), Qt::LeftButton, m, Centro(s, i));
}

void DoppioClic(imaging::ThumbStrip& s, int i) {
  QTest::mouseDClick(s.viewport(), Qt::LeftButton, {}, Centro(s, i));
}

// Text 2 is the file name under the picture. The list follows the strip's own order, so comparing
// it checks both what is there and how it is sorted.
QStringList Didascalie(const imaging::ThumbStrip& s) {
  QStringList l;
  for (int i = 0; i < s.ThumbCount(); ++i) l << s.ThumbGetText(i, 2);
  return l;
}

// Compares cache keys, not pixels: the box must hold the very pixmap the button archive gives for
// `nome`, so this relies on repeated lookups of a name sharing one pixmap. The null test comes
// first because two null pixmaps have equal keys, and a misspelt name would otherwise match an
// empty box. `bis` looks the name up in the second set of button pictures.
bool Mostra(const ui::PictureBox* p, const QString& nome, bool bis = false) {
  const QPixmap atteso = bis ? ImmaginePulsantiBis(nome) : ImmaginePulsanti(nome);
  return !atteso.isNull() && p->Picture().cacheKey() == atteso.cacheKey();
}

// Fixture that starts each test from reset program state and a temporary home. Tests set the
// global state first, then call Apri, because the picker takes its pages, limits and name from
// that state when it opens. What the picker leaves behind is checked after Apri returns.
class Picker : public ConTempHome {
 protected:
  void SetUp() override {
    ConTempHome::SetUp();
    // The reset must come before the assignments below, or it would wipe them. The base SetUp must
    // come before both, since it provides `casa`.
    Azzera();
    ASSERT_FALSE(PreparaCartelleLavoro(*casa).isEmpty());
    StatoFondazione& f = fondazione();
    // The 40 x 30 photos made by Cartella fall under this minimum and bring up the low quality
    // message on OK. The 300 x 200 photos that Foto makes by default do not.
    f.MinimoFoto = {100, 70};
    // The album count is four more than the pages the picker offers, so 20 here shows as 16. Tests
    // that want another count add the same four.
    album().NumeroPagine = 20;  // 16 album pages
    album().NomeAlbum = "gita";
    navigatori().CategoriaLayout = QStringLiteral("fantasia\\");
  }
  // The hooks are dropped first, since they hold references to locals of the test that has just
  // ended. ParamAbb.dat is removed so that a page limit written by PagineMassime does not reach
  // the next test; when no test wrote it, the removal simply fails without harm.
  void TearDown() override {
    ui::testing::SetModalHook({});
    ui::testing::SetPopupHook({});
    Azzera();
    QFile::remove(PercorsoProgrammaScrittura(u"ParamAbb.dat"));
    ConTempHome::TearDown();
  }
  // Runs both before and after a test, so neither leftovers from an earlier test nor those of this
  // one can change the next result.
  static void Azzera() {
    resetForms();
    resetFondazione();
    resetAlbum();
    resetEditor();
    resetStatoPagine();
    resetFoto();
    resetNuovoAlbum();
    resetProgetto();
    resetComposizione();
  }

  // The picker shown, `agisci` run in it; the message dialogs answered with OK.
  void Apri(const std::function<void(Picker_t&)>& agisci) {
    // The hook runs for every modal form, also for a message opened while `agisci` is still
    // running inside the picker. It is therefore entered again from within itself, and the form's
    // type decides whether to answer a message or to run the test.
    ui::testing::SetModalHook([&](ui::Form& form) {
      QApplication::processEvents();
      if (auto* m = dynamic_cast<FormMsg*>(&form)) {
        // The text is recorded before the click, while the message is still the current one.
        messaggi << fondazione().MsgRiga1;
        QTest::mouseClick(m->PictOK, Qt::LeftButton);
        return;
      }
      if (auto* m = dynamic_cast<FormMsgFotoMin*>(&form)) {
        messaggi << fondazione().MsgRiga1;
        QTest::mouseClick(m->PictOK, Qt::LeftButton);
        return;
      }
      auto* p = dynamic_cast<Picker_t*>(&form);
      ASSERT_NE(p, nullptr);
      // Must be set before `agisci` runs, because OK fills the strip returned here. It is a member
      // of the fixture, so it outlives the picker and can be inspected after the form has gone.
      p->StrisciaEditor = [this] { return &editorStriscia; };
      agisci(*p);
      // If `agisci` left the picker open, Esc closes it so that ShowModal can return. The form is
      // asked for through forms() and not through `p`, because a test that already went out by OK
      // or cancel has unloaded it.
      if (forms().FormNuovoAutoComponi.loaded()) QTest::keyClick(p, Qt::Key_Escape);
    });
    // Returns only once the picker is closed, so the expectations inside `agisci` have run by the
    // next line. The hook is then removed, as it refers to `agisci`, which belongs to the caller.
    forms().FormNuovoAutoComponi().ShowModal();
    ui::testing::SetModalHook({});
  }

  // A photo of the test home with the given file date; left half red, right half blue.
  QString Foto(QStringView rel, QSize d = {300, 200},
               const QDateTime& quando = QDateTime(QDate(2021, 6, 1), QTime(9, 0))) {
    const QString p = casa->percorso(rel);
    // QImage::save does not create folders, so the path has to exist first.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QImage im(d, QImage::Format_RGB32);
    im.fill(Qt::blue);
    for (int y = 0; y < d.height(); ++y)
      for (int x = 0; x < d.width() / 2; ++x) im.setPixel(x, y, qRgb(255, 0, 0));
    EXPECT_TRUE(im.save(p, "JPEG", 95));
    // The date is set last, since writing the picture would change it again. setFileTime needs an
    // open file, and ReadWrite opens it without emptying it. A JPEG saved by QImage has no
    // shooting date of its own, so this file time is what the date order has to go by.
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    EXPECT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
    return p;
  }
  // Makes a folder under Pictures with `foto` small photos, f000.jpg, f001.jpg and so on. The
  // three digits make name order equal number order, even for the 181 photos of one test. They
  // share one file date.
  QString Cartella(QStringView nome, int foto) {
    const QString c = casa->percorso(QStringLiteral("Pictures/") + nome.toString());
    QDir().mkpath(c);
    for (int i = 0; i < foto; ++i)
      Foto(QStringLiteral("Pictures/%1/f%2.jpg").arg(nome).arg(i, 3, 10, QChar('0')), {40, 30});
    return c;
  }
  // Selects the folder in the tree and lets pending events run, so that the folder strip is filled
  // before the test reads or clicks it.
  static void Vai(Picker_t& p, const QString& cartella) {
    p.CnTreeView1->SetCurrentFolder(cartella);
    QApplication::processEvents();
  }
  // Writes a settings file whose fourth line is the largest page count, which ends the page menu
  // and caps the photo limit. Call it before Apri, since the picker has its menu ready when it
  // opens. The ASSERT leaves only this function: the calling test goes on.
  static void PagineMassime(int n) {
    const QString f = PercorsoProgrammaScrittura(u"ParamAbb.dat");
    QDir().mkpath(QFileInfo(f).absolutePath());
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("SI\r\nNO\r\nSI\r\n" + QByteArray::number(n) + "\r\n3\r\nstandard\r\n");
  }
  // Names of the photos copied into the project, sorted by name. The list is also empty when the
  // folder does not exist, so an empty result means that nothing was copied.
  QStringList FileOrigine() const {
    return QDir(fondazione().PercorsoFotoOrigine).entryList(QDir::Files, QDir::Name);
  }

  // Takes the place of the editor's photo strip; it stays empty unless the picker is left by OK.
  imaging::ThumbStripModel editorStriscia;
  // First lines of the messages that Apri's own hook answered, in order. Messages answered by a
  // hook that a test puts in its place are not recorded here.
  QStringList messaggi;
};

// ---- the page count and the limits ----------------------------------------------------------

TEST_F(Picker, TheLimitsFollowThePagesThePhotosAPageAndThePagesKeptForTexts) {
  // The minimum is one photo for each page left for photos, the maximum is six a page for
  // "fantasia", three for "classico" and one for full pages. A final page or a page kept for text
  // takes one page away: 19 x 6 = 114, 19 x 3 = 57, and with both ends kept 18 x 6 = 108.
  const struct {
    const char* caso;
    bool finale;
    const char* categoria;
    int inizio, fine;
    bool tuttaPagina;
    int minimo, massimo;
  } casi[] = {
      {"20 pages, fantasia", false, "fantasia\\", 0, 0, false, 20, 120},
      {"final page", true, "fantasia\\", 0, 0, false, 19, 114},
      {"classic", false, "classico\\", 0, 0, false, 20, 60},
      {"classic, final page", true, "classico\\", 0, 0, false, 19, 57},
      {"first page kept", false, "fantasia\\", 1, 0, false, 19, 114},
      {"both kept", false, "fantasia\\", 1, 1, false, 18, 108},
      {"full page", false, "fantasia\\", 0, 0, true, 20, 20},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    // Each row sets every value it depends on, because the rows share one fixture and nothing is
    // reset between them.
    album().NumeroPagine = 24;  // 20 album pages, offered by the menu
    statoPagine().PaginaFinale = c.finale ? Vero : Falso;
    navigatori().CategoriaLayout = QString::fromLatin1(c.categoria);
    album().TestoInizio = std::uint8_t(c.inizio);
    album().TestoFine = std::uint8_t(c.fine);
    composizione().TuttaPagina = c.tuttaPagina ? Vero : Falso;
    Apri([&](Picker_t& p) {
      EXPECT_EQ(p.LabPag->Caption(), "20");
      EXPECT_EQ(nuovoAlbum().PagineRichieste, 20);
      EXPECT_EQ(p.LabMin->Caption(), QString::number(c.minimo));
      EXPECT_EQ(p.LabMax->Caption(), QString::number(c.massimo));
      EXPECT_EQ(p.Label3->Caption(), "Min. foto");
      EXPECT_EQ(p.Label5->Caption(), "Max. foto");
      EXPECT_EQ(nuovoAlbum().PagineDialogo, c.finale ? 20 : 21);
      // No photo chosen: the count is out of range and OK is there only for full pages.
      EXPECT_EQ(p.PictOK->isVisibleTo(&p), c.tuttaPagina);
      EXPECT_FALSE(p.ImgAvviso->isVisibleTo(&p)) << "no banner before a photo is chosen";
    });
  }
}

TEST_F(Picker, ContactSheetsCountNinePhotosASheetAndTheMostIsCapped) {
  PagineMassime(16);
  progetto().AlbumProvini = Vero;
  album().NomeAlbum = "provino";
  // The choice grows from folder to folder, and a begun sheet counts as a whole one. 10 photos
  // need 2 sheets of nine, 10 + 9 = 19 need 3 since two hold only 18, and 19 + 181 = 200 need 23
  // since 22 hold only 198.
  const QString dieci = Cartella(u"dieci", 10), nove = Cartella(u"nove", 9),
                resto = Cartella(u"resto", 181);
  Apri([&](Picker_t& p) {
    EXPECT_EQ(nuovoAlbum().FotoPerPagina, 9);
    EXPECT_EQ(p.LabPag->Caption(), "0");
    EXPECT_FALSE(p.PictOK->isVisibleTo(&p)) << "no sheet, no OK";
    const struct {
      QString cartella;
      const char* pagine;
      int scelte;
    } passi[] = {{dieci, "2", 10}, {nove, "3", 19}, {resto, "23", 200}};
    for (const auto& passo : passi) {
      // Changing folder replaces the upper strip only; what was chosen before stays in the lower
      // one, which is why the totals add up.
      Vai(p, passo.cartella);
      Clic(p.Pict_tutte_giu);
      ASSERT_EQ(p.ImageEnMultiX2->ThumbCount(), passo.scelte);
      EXPECT_EQ(p.LabPag->Caption(), passo.pagine);
      EXPECT_EQ(nuovoAlbum().PagineRichieste, QString::fromLatin1(passo.pagine).toInt());
      EXPECT_TRUE(p.PictOK->isVisibleTo(&p)) << passo.pagine;
    }
    // 23 sheets pass the largest album: the most stays at ten a page of it, and says so.
    EXPECT_EQ(p.LabMax->Caption(), "160");
    // 200 chosen photos are more than the 160 allowed (16 pages x 10), so the banner for too many
    // appears and the total turns red.
    EXPECT_TRUE(p.ImgAvviso->isVisibleTo(&p));
    EXPECT_TRUE(Mostra(p.ImgAvviso, QStringLiteral("Pict_messaggio_troppe"), true));
    EXPECT_EQ(p.Label6->Caption(), "tot. foto 200");
    EXPECT_EQ(p.Label6->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    // All given back: no sheet again.
    Clic(p.Pict_tutte_su);
    EXPECT_EQ(p.ImageEnMultiX2->ThumbCount(), 0);
    EXPECT_EQ(p.LabPag->Caption(), "0");
    EXPECT_FALSE(p.PictOK->isVisibleTo(&p));
  });
}

TEST_F(Picker, ThePageMenuOffersEveryStepAndTheArrowsStopAtTheEnds) {
  PagineMassime(24);
  int menu = 0;
  // Installed before the picker opens, it picks 24 as soon as the page menu pops up. The counter
  // shows that one click on the page number opens the menu exactly once.
  ui::testing::SetPopupHook([&](ui::PopupMenu& m, QMenu& q) {
    ++menu;
    EXPECT_EQ(m.Name(), "pagine");
    EXPECT_TRUE(ui::testing::ChooseMenuItem(q, {QStringLiteral("24")}));
  });
  Apri([&](Picker_t& p) {
    QStringList voci;
    for (const ui::MenuItem* v : p.MenuNumeroPagine.Mn_pagine) voci << v->Caption();
    EXPECT_EQ(voci, (QStringList{"16", "18", "20", "22", "24"}));
    EXPECT_EQ(p.LabPag->Caption(), "16");
    EXPECT_EQ(p.LabPag->ToolTipText(), "elenco delle pagine");
    // For the arrows, the "norm" picture is the dull one shown when there is no further step, and
    // "press" is the one shown when the arrow can be used.
    EXPECT_TRUE(Mostra(p.PictIndietro, QStringLiteral("Pict_pagina_Giu_norm")));
    Clic(p.PictIndietro);  // at the least: stays
    EXPECT_EQ(p.LabPag->Caption(), "16");
    EXPECT_TRUE(Mostra(p.PictIndietro, QStringLiteral("Pict_pagina_Giu_norm")));
    // An arrow moves by one menu entry, not by one page: 16 becomes 18, and the maximum follows at
    // 18 x 6 = 108.
    Clic(p.PictAvanti);
    EXPECT_EQ(p.LabPag->Caption(), "18");
    EXPECT_EQ(p.LabMax->Caption(), "108");
    EXPECT_TRUE(Mostra(p.PictIndietro, QStringLiteral("Pict_pagina_Giu_press")));
    // The menu can jump over entries, here from 18 straight to 24, and it updates the limits and
    // the arrows just as a step does.
    QTest::mouseClick(p.LabPag, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(menu, 1);
    EXPECT_EQ(p.LabPag->Caption(), "24");
    EXPECT_EQ(nuovoAlbum().PagineRichieste, 24);
    EXPECT_EQ(p.LabMin->Caption(), "24");
    EXPECT_TRUE(Mostra(p.PictAvanti, QStringLiteral("Pict_pagina_Su_norm")));
    Clic(p.PictAvanti);  // at the most: stays
    EXPECT_EQ(p.LabPag->Caption(), "24");
    EXPECT_TRUE(Mostra(p.PictAvanti, QStringLiteral("Pict_pagina_Su_norm")));
  });
}

TEST_F(Picker, AnAlbumPageCountTheMenuDoesNotOfferGivesTheFirstEntry) {
  // 17 falls between two entries and 70 is not offered either, so both fall back to 16; 20 is an
  // entry and is kept.
  for (const int pagine : {17, 20, 70}) {
    SCOPED_TRACE(pagine);
    album().NumeroPagine = std::int16_t(pagine + 4);
    Apri([&](Picker_t& p) {
      EXPECT_EQ(p.LabPag->Caption(), pagine == 20 ? "20" : "16");
      EXPECT_EQ(nuovoAlbum().PagineRichieste, pagine == 20 ? 20 : 16);
    });
  }
}

// ---- moving photos --------------------------------------------------------------------------

TEST_F(Picker, PhotosMoveBetweenTheStripsAndGoBackWithTheirFullPath) {
  // Both folders contain an f000.jpg, so the file name alone cannot tell them apart; the checks on
  // the full path can.
  const QString uno = Cartella(u"uno", 1), gita = Cartella(u"gita", 3);
  const QString sola = uno + "/f000.jpg";
  Apri([&](Picker_t& p) {
    Vai(p, uno);
    ASSERT_EQ(p.ImageEnMultiX1->ThumbCount(), 1);
    EXPECT_EQ(p.Label12->Caption(), "tot. foto 1");
    Clic(p.Pict_tutte_giu);  // one photo: select-all does nothing
    EXPECT_EQ(p.ImageEnMultiX2->ThumbCount(), 0);
    EXPECT_TRUE(p.PictOrdina->isVisibleTo(&p));
    ClicMiniatura(*p.ImageEnMultiX1, 0);
    // A double click moves the photo instead of copying it: it leaves the folder strip as it
    // enters the choice.
    DoppioClic(*p.ImageEnMultiX1, 0);
    ASSERT_EQ(p.ImageEnMultiX2->ThumbCount(), 1);
    EXPECT_EQ(p.ImageEnMultiX1->ThumbCount(), 0);
    EXPECT_EQ(p.ImageEnMultiX2->ThumbGetText(0, 2), QFileInfo(sola).fileName());
    EXPECT_EQ(p.ImageEnMultiX2->ThumbFileName(0), sola);
    EXPECT_EQ(p.Label6->Caption(), "tot. foto 1");
    EXPECT_FALSE(p.PictOrdina->isVisibleTo(&p)) << "the date order waits for an empty choice";
    EXPECT_TRUE(p.ImgAvviso->isVisibleTo(&p));
    // One photo is below the 16 that 16 pages need, hence the banner for too few.
    EXPECT_TRUE(Mostra(p.ImgAvviso, QStringLiteral("Pict_messaggio_poche"), true));

    Vai(p, gita);
    // Selecting a folder reads it afresh, so a photo already chosen from it is listed again.
    Vai(p, uno);  // selected again: its photo shows again, the choice stays
    EXPECT_EQ(Didascalie(*p.ImageEnMultiX1), QStringList{"f000.jpg"});
    EXPECT_EQ(p.ImageEnMultiX2->ThumbCount(), 1);

    Vai(p, gita);
    ClicMiniatura(*p.ImageEnMultiX2, 0);
    Clic(p.Pict_su);  // given back to the folder shown, with its full path
    EXPECT_EQ(p.ImageEnMultiX2->ThumbCount(), 0);
    // A photo given back goes to the end of whatever folder is shown, here at index 3 after the
    // three of "gita". It is listed there although it lives in another folder.
    EXPECT_EQ(Didascalie(*p.ImageEnMultiX1),
              (QStringList{"f000.jpg", "f001.jpg", "f002.jpg", "f000.jpg"}));
    EXPECT_EQ(p.ImageEnMultiX1->ThumbFileName(3), sola);
    EXPECT_EQ(p.Label12->Caption(), "tot. foto 4");
    EXPECT_TRUE(p.PictOrdina->isVisibleTo(&p));
    // Switching the date order on sorts the thumbnails present, so the returned photo is kept.
    // Switching it off reads the folder from disk, and the photo drops out.
    Clic(p.Pict_ordina);  // on: sorted where they are
    EXPECT_EQ(p.ImageEnMultiX1->ThumbCount(), 4);
    Clic(p.Pict_ordina);  // off: the folder loaded again, without the photo of the other one
    EXPECT_EQ(Didascalie(*p.ImageEnMultiX1), (QStringList{"f000.jpg", "f001.jpg", "f002.jpg"}));

    Clic(p.Picture6_0);  // the caption adds all as the box does
    EXPECT_EQ(p.ImageEnMultiX2->ThumbCount(), 3);
    EXPECT_TRUE(Mostra(p.Pict_tutte_giu, QStringLiteral("PictCheck_norm")))
        << "ticked only while it runs";
    // Under each picture its file name; the full path stays with the thumbnail.
    EXPECT_EQ(Didascalie(*p.ImageEnMultiX2), (QStringList{"f000.jpg", "f001.jpg", "f002.jpg"}));
    EXPECT_EQ(p.ImageEnMultiX2->ThumbFileName(2), gita + "/f002.jpg");
  });
}

TEST_F(Picker, EqualDatesFallBackToPathOrder) {
  // By name the order would be 0, a, b, c, so the expected a, c, b, 0 can only come from the
  // dates. a.jpg and c.jpg share a date, and c is written first, so their order cannot come from
  // creation either.
  const QDateTime t(QDate(2020, 1, 1), QTime(10, 0));
  const QString c = casa->percorso(u"Pictures/date");
  Foto(u"Pictures/date/b.jpg", {300, 200}, t.addDays(1));
  Foto(u"Pictures/date/c.jpg", {300, 200}, t);
  Foto(u"Pictures/date/a.jpg", {300, 200}, t);
  Foto(u"Pictures/date/0.jpg", {300, 200}, t.addDays(2));
  Apri([&](Picker_t& p) {
    Vai(p, c);
    Clic(p.Pict_ordina);
    EXPECT_EQ(Didascalie(*p.ImageEnMultiX1), (QStringList{"a.jpg", "c.jpg", "b.jpg", "0.jpg"}));
    EXPECT_EQ(p.OrdinaPerData, Vero);
  });
}

// ---- turning --------------------------------------------------------------------------------

TEST_F(Picker, ATurnWritesAnUprightCopyAndLeavesTheUsersFileAsItWas) {
  const QString c = casa->percorso(u"Pictures/ruota");
  const QString a = Foto(u"Pictures/ruota/a.jpg", {60, 40});
  const QString b = Foto(u"Pictures/ruota/b.jpg", {60, 40});
  QFile fa(a);
  ASSERT_TRUE(fa.open(QIODevice::ReadOnly));
  // The file's bytes are kept to compare them after the turns. The file is closed here and opened
  // again at the end, so the second read starts from the beginning.
  const QByteArray prima = fa.readAll();
  fa.close();
  QStringList menu;
  ui::testing::SetPopupHook([&](ui::PopupMenu& m, QMenu& q) {
    menu << m.Name();
    EXPECT_TRUE(ui::testing::ChooseMenuItem(q, {QStringLiteral("ruota di 90° in senso orario")}));
  });
  Apri([&](Picker_t& p) {
    Vai(p, c);
    Clic(p.Pict_tutte_giu);
    ASSERT_EQ(p.ImageEnMultiX2->ThumbCount(), 2);
    // The turn buttons show only while exactly one chosen photo is selected: hidden here with
    // none, shown after the click, hidden again further down with two.
    EXPECT_FALSE(p.PictRuota->isVisibleTo(&p));
    ClicMiniatura(*p.ImageEnMultiX2, 0);
    ASSERT_TRUE(p.PictRuota->isVisibleTo(&p));
    EXPECT_TRUE(p.PictRuota_sx->isVisibleTo(&p));
    Clic(p.PictRuota);  // clockwise
    // The turn gives the thumbnail a new file. From here on the strip refers to the copy in the
    // working folder, and its caption shows the copy's name.
    const QString copia = p.ImageEnMultiX2->ThumbFileName(0);
    EXPECT_EQ(QFileInfo(copia).absolutePath(),
              QDir(fondazione().PercorsoLavoro).filePath("FotoTemp"));
    EXPECT_EQ(p.ImageEnMultiX2->ThumbGetText(0, 2), QFileInfo(copia).fileName());
    EXPECT_EQ(p.ImageEnMultiX2->ThumbFileName(0), copia);
    const QImage girata(copia);
    // A quarter turn swaps the sides: 60 x 40 becomes 40 x 60.
    ASSERT_EQ(girata.size(), QSize(40, 60));
    // The left half (red) went up.
    EXPECT_GT(qRed(girata.pixel(20, 10)), 200);
    // In a picture 60 high, row 10 lies in the upper half and row 50 in the lower. The limit is
    // 200 and not 255 because JPEG does not keep colours exactly.
    EXPECT_GT(qBlue(girata.pixel(20, 50)), 200);
    EXPECT_EQ(p.ImageEnMultiX2->ThumbFileName(1), b) << "the other stays where it was";

    // Two selected: the right button opens no menu; one: it does.
    p.ImageEnMultiX2->MultiSelectEnabled(true);
    ClicMiniatura(*p.ImageEnMultiX2, 0);
    ClicMiniatura(*p.ImageEnMultiX2, 1, Qt::ControlModifier);
    ASSERT_EQ(p.ImageEnMultiX2->SelectedCount(), 2);
    EXPECT_FALSE(p.PictRuota->isVisibleTo(&p));
    // A press alone is sent, without a release, because the menu opens on the press.
    QTest::mousePress(p.ImageEnMultiX2->viewport(), Qt::RightButton, {},
                      Centro(*p.ImageEnMultiX2, 1));
    EXPECT_TRUE(menu.isEmpty());
    // A plain click ends the multiple selection and leaves only this photo selected, which the
    // menu requires.
    ClicMiniatura(*p.ImageEnMultiX2, 1);
    ASSERT_EQ(p.ImageEnMultiX2->SelectedCount(), 1);
    QTest::mousePress(p.ImageEnMultiX2->viewport(), Qt::RightButton, {},
                      Centro(*p.ImageEnMultiX2, 1));
    EXPECT_EQ(menu, QStringList{"Mnu_ruota"});
    // The popup hook chose the clockwise entry, so the second photo is now turned as well, through
    // the menu instead of the button.
    EXPECT_EQ(QImage(p.ImageEnMultiX2->ThumbFileName(1)).size(), QSize(40, 60));
  });
  ASSERT_TRUE(fa.open(QIODevice::ReadOnly));
  EXPECT_EQ(fa.readAll(), prima) << "the user's photo is only read";
  // Turned copies stay in the working folder; nothing reaches the project's photos unless OK is
  // given.
  EXPECT_TRUE(FileOrigine().isEmpty());
}

// ---- the name and the ways out ----------------------------------------------------------------

TEST_F(Picker, TheNameBoxDropsForbiddenCharactersAndEnterDoesNothing) {
  Apri([&](Picker_t& p) {
    EXPECT_EQ(p.TexNomeAlbum->Text(), "gita");
    p.TexNomeAlbum->SetFocus();
    // Position 4 is the end of "gita", so the typed text is appended. The slash and the dot are
    // dropped and the other six characters stay.
    p.TexNomeAlbum->setCursorPosition(4);
    QTest::keyClicks(p.TexNomeAlbum, "/al.mare");
    EXPECT_EQ(p.TexNomeAlbum->Text(), "gitaalmare");
    QTest::keyClick(p.TexNomeAlbum, Qt::Key_Return);
    // Return is sent both to the box and to the window, since either could otherwise set off a
    // button. An open form and no message show that neither did.
    QTest::keyClick(&p, Qt::Key_Return);
    EXPECT_TRUE(forms().FormNuovoAutoComponi.loaded());
    EXPECT_TRUE(messaggi.isEmpty());
  });
  EXPECT_EQ(album().NomeAlbum, "gita") << "a cancelled picker hands nothing over";
}

TEST_F(Picker, EscCloseAndCancelLeaveNothingCopied) {
  const QString c = Cartella(u"via", 3);
  const struct {
    const char* via;
    std::function<void(Picker_t&)> esci;
  } vie[] = {
      {"Esc", [](Picker_t& p) { QTest::keyClick(&p, Qt::Key_Escape); }},
      {"Esc in the name box", [](Picker_t& p) { QTest::keyClick(p.TexNomeAlbum, Qt::Key_Escape); }},
      {"close", [](Picker_t& p) { Clic(p.PictEsci); }},
      {"cancel", [](Picker_t& p) { Clic(p.PictAnnulla); }},
  };
  // The four ways out run one after another on the same global state. The flags are therefore
  // checked as set while the picker is open and as cleared once it has closed.
  for (const auto& v : vie) {
    SCOPED_TRACE(v.via);
    Apri([&](Picker_t& p) {
      EXPECT_EQ(fondazione().AutoComponiAperto, Vero);
      EXPECT_EQ(foto().ComposizioneAutomatica, Vero);
      Vai(p, c);
      Clic(p.Pict_tutte_giu);
      ASSERT_EQ(p.ImageEnMultiX2->ThumbCount(), 3);
      v.esci(p);
      // The way out has already unloaded the picker, so the test asks forms() and does not touch
      // `p` again.
      EXPECT_FALSE(forms().FormNuovoAutoComponi.loaded());
    });
    EXPECT_EQ(foto().ComposizioneAutomatica, Falso);
    EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
    EXPECT_EQ(fondazione().AutoComponiAperto, Falso);
    EXPECT_TRUE(FileOrigine().isEmpty());
    EXPECT_EQ(editorStriscia.ThumbCount(), 0);
  }
}

TEST_F(Picker, TooltipsAndHoverPicturesAsTheUserSeesThem) {
  const QString c = Cartella(u"passa", 2);
  Apri([&](Picker_t& p) {
    const std::pair<QWidget*, const char*> suggerimenti[] = {
        {p.Pict_giu, "aggiunge una o più foto"},
        {p.Pict_su, "toglie una o più foto"},
        {p.Pict_tutte_giu, "seleziona tutte le foto"},
        {p.Pict_tutte_su, "seleziona tutte le foto"},
        {p.PictOrdina, "ordina le foto per data di scatto"},
        {p.LabPag, "elenco delle pagine"},
        {p.PictAvanti, "numero successivo"},
        {p.PictIndietro, "numero precedente"},
        {p.PictOK, "conferma le scelte fatte e inizia la composizione automatica"},
        {p.PictAnnulla, "chiude la videata e annulla tutte le scelte"},
        {p.PictEsci, "chiude la videata"},
    };
    for (const auto& [w, testo] : suggerimenti)
      EXPECT_EQ(w->toolTip(), QString::fromUtf8(testo)) << w->objectName().toStdString();
    EXPECT_EQ(p.Mnu_orario->Caption(), "ruota di 90° in senso orario");
    EXPECT_EQ(p.Mnu_antiorario->Caption(), "ruota di 90° in senso antiorario");

    // Besides moving the pointer, the move event is sent straight to the widget. sendEvent
    // delivers it before returning, so the hover picture can be checked at once, whether or not
    // the platform reports the pointer's move.
    const auto passa = [](QWidget* w) {
      QTest::mouseMove(w, QPoint(3, 3));
      QMouseEvent e(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                    Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(w, &e);
    };
    // Nothing in the folder strip: "aggiungi" stays dull under the pointer.
    passa(p.Pict_giu);
    EXPECT_TRUE(Mostra(p.Pict_giu, QStringLiteral("Pict_giu_norm")));
    Vai(p, c);
    // The add arrow has three looks: "norm" when there is nothing to add, "giallo" under the
    // pointer and "press" when usable but at rest. Moving on to another button must put it back to
    // "press".
    passa(p.Pict_giu);
    EXPECT_TRUE(Mostra(p.Pict_giu, QStringLiteral("Pict_giu_giallo")));
    passa(p.PictOK);
    EXPECT_TRUE(Mostra(p.PictOK, QStringLiteral("PictOK_giallo")));
    EXPECT_TRUE(Mostra(p.Pict_giu, QStringLiteral("Pict_giu_press"))) << "the others at rest";
    passa(p.PictAnnulla);
    EXPECT_TRUE(Mostra(p.PictAnnulla, QStringLiteral("PictAnnulla_Giallo")));
    passa(p.PictEsci);
    EXPECT_TRUE(Mostra(p.PictEsci, QStringLiteral("PictEsci_Giallo")));
    // The picker opens at 16, the first entry, so the forward arrow can light up and the back
    // arrow cannot.
    passa(p.PictAvanti);
    EXPECT_TRUE(Mostra(p.PictAvanti, QStringLiteral("Pict_pagina_Su_Giallo")));
    passa(p.PictIndietro);  // at the least: no hover look
    EXPECT_TRUE(Mostra(p.PictIndietro, QStringLiteral("Pict_pagina_Giu_norm")));

    // The title bar drags the window.
    const QPoint prima = p.pos();
    QTest::mousePress(p.PictTitoloFinestra, Qt::LeftButton, {}, QPoint(100, 10));
    // Built by hand so that the left button counts as held during the move. From (100, 10) to
    // (130, 30) is a drag of 30 across and 20 down, and the window must move by just that.
    QMouseEvent trascina(QEvent::MouseMove, QPointF(130, 30),
                         p.PictTitoloFinestra->mapToGlobal(QPointF(130, 30)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(p.PictTitoloFinestra, &trascina);
    QTest::mouseRelease(p.PictTitoloFinestra, Qt::LeftButton, {}, QPoint(130, 30));
    EXPECT_EQ(p.pos() - prima, QPoint(30, 20));
  });
}

TEST_F(Picker, TheCommandsWaitWhileOkAsksAndComeBackAfterAStop) {
  // 16 photos are the least that 16 pages accept, so OK is available.
  const QString c = Cartella(u"stop", 16);
  // Shows that the question really came up. The checks on the disabled controls sit in a hook, and
  // without this flag they would pass unnoticed if it never ran.
  bool visto = false;
  Apri([&](Picker_t& p) {
    Vai(p, c);
    Clic(p.Pict_tutte_giu);
    ASSERT_TRUE(p.PictOK->isVisibleTo(&p));
    // Takes over from Apri's hook, which would answer the orientation question with OK and let the
    // composition go ahead. The low quality message comes up because the photos are 40 x 30, and
    // it has to be accepted to reach the question.
    ui::testing::ScopedModalHook domanda([&](ui::Form& form) {
      if (auto* l = dynamic_cast<FormMsgFotoMin*>(&form)) {  // low quality: go on
        QTest::mouseClick(l->PictOK, Qt::LeftButton);
        return;
      }
      auto* m = dynamic_cast<FormMsg*>(&form);
      ASSERT_NE(m, nullptr);
      visto = true;
      for (QWidget* w : std::initializer_list<QWidget*>{
               p.Pict_giu, p.Pict_su, p.Pict_tutte_giu, p.Pict_tutte_su, p.Pict_ordina, p.PictOK,
               p.PictAnnulla, p.CnTreeView1, p.ImageEnMultiX1, p.ImageEnMultiX2, p.TexNomeAlbum,
               p.PictAvanti, p.PictIndietro})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
      QTest::keyClick(&p, Qt::Key_Escape);  // Esc waits too
      EXPECT_TRUE(forms().FormNuovoAutoComponi.loaded());
      QTest::mouseClick(m->PictAnnulla, Qt::LeftButton);  // the orientation question: Annulla
    });
    Clic(p.PictOK);
    EXPECT_TRUE(visto);
    EXPECT_TRUE(forms().FormNuovoAutoComponi.loaded());
    EXPECT_TRUE(p.PictOK->isEnabled());
    EXPECT_TRUE(p.CnTreeView1->isEnabled());
    EXPECT_TRUE(p.ImageEnMultiX2->isEnabled());
    EXPECT_FALSE(p.Picture2->isVisibleTo(&p));
    // Stopping at the question loses nothing: the choice is still complete and the user can try
    // again.
    EXPECT_EQ(p.ImageEnMultiX2->ThumbCount(), 16);
  });
  EXPECT_TRUE(FileOrigine().isEmpty());
}

// ---- OK -------------------------------------------------------------------------------------

TEST_F(Picker, PhotosPickedInDateOrderAndOneTurnedReachTheProjectAndTheEditorsStrip) {
  // 16 pages take 16 photos at least: 10 in "mare", 6 in "monti", one name in both.
  const QDateTime t0(QDate(2019, 7, 1), QTime(8, 0));
  // The photos of the two folders are interleaved in time: m0 at 8:00, k0 at 9:00, m1 at 10:00, k1
  // at 11:00, up to k4 at 17:00, after which m5 to m9 follow alone.
  for (int i = 0; i < 10; ++i)
    Foto(QStringLiteral("Pictures/mare/m%1.jpg").arg(i), {300, 200}, t0.addSecs(3600 * (2 * i)));
  for (int i = 0; i < 5; ++i)
    Foto(QStringLiteral("Pictures/monti/k%1.jpg").arg(i), {300, 200},
         t0.addSecs(3600 * (2 * i + 1)));
  // Same name as a photo in "mare" but three days later, so it must come last and cannot keep its
  // name in the project.
  Foto(u"Pictures/monti/m0.jpg", {300, 200}, t0.addDays(3));
  // A photo from the working folder of an earlier showing goes; the rest of the folder stays.
  const QString scarto = fondazione().PercorsoLavoro + "/FotoTemp/vecchia.jpg";
  QDir().mkpath(QFileInfo(scarto).absolutePath());
  // Opening a temporary QFile for writing creates an empty file, which is closed at the end of the
  // statement.
  QFile(scarto).open(QIODevice::WriteOnly);
  const QString lavoro = fondazione().PercorsoLavoro + "/pagina 3.lyr";
  QFile(lavoro).open(QIODevice::WriteOnly);

  QString girata;
  Apri([&](Picker_t& p) {
    EXPECT_EQ(p.CnTreeView1->RootFolder(), QDir::homePath());
    EXPECT_FALSE(QFileInfo::exists(scarto));
    EXPECT_TRUE(QFileInfo::exists(lavoro));
    // Has to come before any photo is chosen, since the date order button is hidden once the
    // choice is no longer empty.
    Clic(p.Pict_ordina);  // date order on before choosing
    Vai(p, casa->percorso(u"Pictures/mare"));
    Clic(p.Pict_tutte_giu);
    Vai(p, casa->percorso(u"Pictures/monti"));
    EXPECT_EQ(Didascalie(*p.ImageEnMultiX1).first(), "k0.jpg") << "shown in date order";
    Clic(p.Pict_tutte_giu);
    ASSERT_EQ(p.ImageEnMultiX2->ThumbCount(), 16);
    EXPECT_TRUE(p.PictOK->isVisibleTo(&p));
    EXPECT_FALSE(p.ImgAvviso->isVisibleTo(&p));
    EXPECT_EQ(p.PictCerchio->Picture().cacheKey(),
              Immagine(ArchivioFinestra("FormNuovoAutoComponi"), "PictVerde").cacheKey());
    EXPECT_EQ(p.Label6->Caption(), "tot. foto 16");
    // m3 (the fourth chosen) turned: it keeps its place in the date order.
    ClicMiniatura(*p.ImageEnMultiX2, 3);
    Clic(p.PictRuota_sx);
    girata = p.ImageEnMultiX2->ThumbFileName(3);
    ASSERT_TRUE(girata.contains("FotoTemp"));
    p.TexNomeAlbum->SetText("Estate 2019");
    Clic(p.PictOK);
    EXPECT_FALSE(forms().FormNuovoAutoComponi.loaded());
  });
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
  EXPECT_EQ(foto().ComposizioneAutomatica, Vero);
  // The 300 x 200 photos are above the minimum size, so no low quality message is added to the
  // question.
  EXPECT_EQ(messaggi.size(), 1) << "the orientation question alone";
  EXPECT_EQ(composizione().FotoSelezionate, 16);
  // 16 pages in the picker go back to the album as 16 + 4 = 20.
  EXPECT_EQ(album().NumeroPagine, 20);
  EXPECT_EQ(album().NomeAlbum, "Estate 2019");
  ASSERT_EQ(editorStriscia.ThumbCount(), 16);
  // Album order: by shooting time, m and k alternating, the second m0 last.
  QStringList ordine;
  for (int i = 0; i < editorStriscia.ThumbCount(); ++i)
    ordine << QFileInfo(editorStriscia.ThumbFileName(i)).fileName();
  // The turned photo is back under its own name and in its own place by time, although the strip
  // held a copy from the working folder. The second m0.jpg gets a suffix instead of overwriting
  // the first.
  EXPECT_EQ(ordine, (QStringList{"m0.jpg", "k0.jpg", "m1.jpg", "k1.jpg", "m2.jpg", "k2.jpg",
                                 "m3.jpg", "k3.jpg", "m4.jpg", "k4.jpg", "m5.jpg", "m6.jpg",
                                 "m7.jpg", "m8.jpg", "m9.jpg", "m0__copia_1.jpg"}));
  // The editor must refer to the project's copies, not to the user's folders or the working
  // folder.
  for (int i = 0; i < editorStriscia.ThumbCount(); ++i)
    EXPECT_EQ(QFileInfo(editorStriscia.ThumbFileName(i)).absolutePath(),
              QFileInfo(fondazione().PercorsoFotoOrigine).absoluteFilePath());
  EXPECT_EQ(FileOrigine().size(), 16);
  // The turned one is stored as turned (portrait), the others as shot, long side 1600.
  const QSize m3 = QImage(fondazione().PercorsoFotoOrigine + "/m3.jpg").size();
  const QSize m4 = QImage(fondazione().PercorsoFotoOrigine + "/m4.jpg").size();
  // Turned, m3 is 200 x 300; enlarged to a height of 1600 its width is 1600 x 200 / 300 = 1066.7.
  // The tolerance of one pixel allows for either rounding.
  EXPECT_EQ(m3.height(), 1600);
  EXPECT_NEAR(m3.width(), 1067, 1);
  EXPECT_EQ(m4.width(), 1600);
  EXPECT_NEAR(m4.height(), 1067, 1);
  // Clearing the turned photos must not touch the rest of the working folder, even after a
  // completed OK.
  EXPECT_TRUE(QFileInfo::exists(lavoro));
}

}  // namespace
}  // namespace q4::prova
