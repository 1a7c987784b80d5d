// The print parameters dialog: what it shows for each "ParamAbb.dat", what OK writes byte for
// byte, and what the page-count menus read from it.
#include "filecmds/FormParametri.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/ParametriStampa.h"
#include "foundation/RoutineFile.h"
#include "tests/filecmds/Ambiente.h"

using namespace q4;
using namespace q4::prova;

namespace {

class Parametri : public AmbienteFile {
 protected:
  QString File() const { return CartellaSovrapposta() + QStringLiteral("/ParamAbb.dat"); }
  // Reads the tick from what is shown: the box counts as ticked when its picture equals the
  // store's pressed check mark, pixel for pixel.
  bool Spuntata(ui::PictureBox* p) const {
    return p->Picture().toImage() ==
           FormPulsanti().Picture(QStringLiteral("PictCheck_press")).toImage();
  }
};

TEST(ParametriStampa, PagineEPosizioniDelMenu) {
  struct Caso {
    const char* riga;
    int pagine;
  };
  // Below 10, or with no number, the count falls back to 60. A point is a decimal and rounds
  // ("90.6" gives 91), while a comma ends the number ("90,6" gives 90).
  for (const Caso& c : {Caso{"", 60}, Caso{"0", 60}, Caso{"9", 60}, Caso{"10", 10}, Caso{"90", 90},
                        Caso{"90,6", 90}, Caso{"90.6", 91}, Caso{"abc", 60}, Caso{"500", 500}})
    EXPECT_EQ(PagineDaParametro(QString::fromLatin1(c.riga)), c.pagine) << c.riga;
  EXPECT_EQ(PosizioneMenuPagine(60), 0);
  // Menu entries start at 60 and go up by two pages: (90 - 60) / 2 = 15. A count with no entry,
  // such as 130, gives -1.
  EXPECT_EQ(PosizioneMenuPagine(90), 15);
  EXPECT_EQ(PosizioneMenuPagine(120), 30);
  EXPECT_EQ(PosizioneMenuPagine(130), -1);
  EXPECT_EQ(FiltroDiQualita(u"standard"_qs), 0);
  EXPECT_EQ(FiltroDiQualita(u"alta"_qs), 11);
}

TEST_F(Parametri, SenzaFileSiApreVuotoEOkScriveIValoriDiPartenza) {
  // Dentro is given the script first, because ShowModal returns only after the dialog closes; the
  // checks on the file come after that.
  Dentro<FormParametri>([&](FormParametri& w) {
    EXPECT_FALSE(w.SceltaAbbondanzaDigitale);
    EXPECT_FALSE(w.Pict_StampaCrocini->Enabled());
    EXPECT_EQ(w.Lab_pagine->Caption(), u"60");
    EXPECT_TRUE(w.Mn_pagine[0]->Checked());
    EXPECT_EQ(w.Text2->Text(), u"");
    EXPECT_TRUE(Spuntata(w.Pict_Qualita_standard));
    QTest::mouseClick(w.PictOK, Qt::LeftButton);
  });
  forms().FormParametri().ShowModal();
  // Six lines, each ended by CR LF. The empty bleed still takes up line five, so the quality stays
  // on line six.
  EXPECT_EQ(LeggiFile(File()), "NO\r\nNO\r\nNO\r\n60\r\n\r\nstandard\r\n");
}

TEST_F(Parametri, IlFileLettoESpuntatoComeDice) {
  // Line one is the digital bleed, line three the crop marks, line four the pages, line five the
  // bleed and line six the quality.
  ScriviFile(File(), "SI\r\nNO\r\nSI\r\n90\r\n3\r\nalta\r\n");
  Dentro<FormParametri>([&](FormParametri& w) {
    EXPECT_TRUE(w.SceltaAbbondanzaDigitale);
    EXPECT_TRUE(w.SceltaCrocini);
    EXPECT_TRUE(w.Pict_StampaCrocini->Enabled());
    EXPECT_EQ(w.Lab_pagine->Caption(), u"90");
    EXPECT_TRUE(w.Mn_pagine[15]->Checked());
    EXPECT_EQ(w.Text2->Text(), u"3");
    EXPECT_TRUE(Spuntata(w.Pict_Qualita_alta));
    // Both bleeds off: the crop marks go off and stay off.
    QTest::mouseClick(w.Pict_Digitale, Qt::LeftButton);
    // Line two of the file is already NO, so this one click leaves no bleed on, and the crop marks
    // lose both their choice and their button.
    EXPECT_FALSE(w.Pict_StampaCrocini->Enabled());
    EXPECT_FALSE(w.SceltaCrocini);
    // Page counts by the arrows, kept between 60 and 500.
    for (int i = 0; i < 300; ++i) QTest::mouseClick(w.PictAvanti, Qt::LeftButton);
    EXPECT_EQ(w.Lab_pagine->Caption(), u"500");
    // 500 has no entry in the menu, so no entry may keep a tick from an earlier count.
    for (const auto* m : w.Mn_pagine) EXPECT_FALSE(m->Checked());
    for (int i = 0; i < 300; ++i) QTest::mouseClick(w.PictIndietro, Qt::LeftButton);
    // From 500 to 60 is 440 pages, so 300 clicks get there only because a click moves more than
    // one page; the clicks left over show that the count stops at the limit.
    EXPECT_EQ(w.Lab_pagine->Caption(), u"60");
    // Calls the menu handler directly by index: entry 2 is 60 + 2 * 2 = 64 pages.
    w.Mn_pagine_Click(2);
    EXPECT_EQ(w.PagineScelte, 64);
    // Only digits reach the bleed box.
    w.Text2->SetText(QString());
    w.Text2->setFocus();
    QTest::keyClicks(w.Text2, QStringLiteral("2a,5"));
    EXPECT_EQ(w.Text2->Text(), u"25");
    QTest::mouseClick(w.PictOK, Qt::LeftButton);
  });
  forms().FormParametri().ShowModal();
  EXPECT_EQ(LeggiFile(File()), "NO\r\nNO\r\nNO\r\n64\r\n25\r\nalta\r\n");
}

TEST_F(Parametri, AnnullaNonScriveMaLaQualitaCambiaSubito) {
  ScriviFile(File(), "NO\r\nSI\r\nNO\r\n60\r\n\r\nstandard\r\n");
  Dentro<FormParametri>([&](FormParametri& w) {
    QTest::mouseClick(w.Pict_Qualita_alta, Qt::LeftButton);
    QTest::mouseClick(w.PictAnnulla, Qt::LeftButton);
  });
  forms().FormParametri().ShowModal();
  EXPECT_EQ(LeggiFile(File()), "NO\r\nSI\r\nNO\r\n60\r\n\r\nstandard\r\n");
  // The quality is stored in the shared state at the click, not at OK, so cancelling leaves the
  // file alone but does not bring the old quality back.
  EXPECT_EQ(fondazione().QualitaStampa, u"alta");
}

TEST_F(Parametri, OkImpostaIlModelloDiStampaDellAlbum) {
  struct Caso {
    bool laser;
    const char* formato;
    const char* suffisso;
    int modello;
  };
  // Only a non-laser album in "orizz" or "vert" gets "_Lab" and 30. The square case comes after
  // two of those, so its empty suffix and 0 show that OK clears the earlier values.
  for (const Caso& c : {Caso{true, "orizz", "", 0}, Caso{false, "orizz", "_Lab", 30},
                        Caso{false, "vert", "_Lab", 30}, Caso{false, "quad", "", 0}}) {
    album().TipoStampante = ComeFlag(c.laser);
    album().FormatoAlbum = QString::fromLatin1(c.formato);
    Dentro<FormParametri>([](FormParametri& w) { QTest::mouseClick(w.PictOK, Qt::LeftButton); });
    forms().FormParametri().ShowModal();
    EXPECT_EQ(progetto().SuffissoLayout, QString::fromLatin1(c.suffisso)) << c.formato;
    EXPECT_EQ(progetto().NumeroModelloStampa, c.modello) << c.formato;
  }
}

TEST_F(Parametri, UnaScritturaFallitaEDetta) {
  // A folder where the file should go cannot be replaced by a file.
  QDir().mkpath(File());
  Dentro<FormParametri>([](FormParametri& w) { QTest::mouseClick(w.PictOK, Qt::LeftButton); });
  forms().FormParametri().ShowModal();
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(messaggi[0].riga1, u"ATTENZIONE: i parametri non sono stati salvati!");
  EXPECT_TRUE(messaggi[0].riga2.contains(u"ParamAbb.dat"_qs));
}

TEST_F(Parametri, UnFileTroppoGrandeEDettoDanneggiatoEOkLoSostituisce) {
  // The first six lines are valid and differ from the defaults, so a reader that used just the
  // start of the file would be caught. The whole is 25 + 1048576 = 1048601 bytes.
  QByteArray grande("SI\r\nSI\r\nSI\r\n90\r\n3\r\nalta\r\n");
  grande.append(QByteArray(1 << 20, 'x'));
  ScriviFile(File(), grande);
  Dentro<FormParametri>([&](FormParametri& w) {
    // The defaults, not a line of the damaged file.
    EXPECT_FALSE(w.SceltaAbbondanzaDigitale);
    EXPECT_EQ(w.Lab_pagine->Caption(), u"60");
    EXPECT_TRUE(Spuntata(w.Pict_Qualita_standard));
    QTest::mouseClick(w.PictOK, Qt::LeftButton);
  });
  forms().FormParametri().ShowModal();
  // One message for the whole visit: the damage is told, and the OK that replaces the file adds
  // nothing.
  ASSERT_EQ(messaggi.size(), 1u);
  EXPECT_EQ(messaggi[0].riga1,
            u"ATTENZIONE: il file ''ParamAbb.dat'' dei parametri è danneggiato!");
  EXPECT_EQ(LeggiFile(File()), "NO\r\nNO\r\nNO\r\n60\r\n\r\nstandard\r\n");
}

// A bleed wider than the print makes is refused at OK, saying the widest, and the dialog stays on
// the box with its text selected; the file keeps the bleed it had. The widest is taken.
TEST_F(Parametri, UnAbbondaggioOltreIlMassimoERifiutatoConIlMassimo) {
  const QByteArray prima("SI\r\nNO\r\nSI\r\n90\r\n3\r\nalta\r\n");
  ScriviFile(File(), prima);
  Dentro<FormParametri>([&](FormParametri& w) {
    // "100" typed after the "3" the box held.
    w.Text2->setFocus();
    // Puts the caret after the "3", so the typed digits are added to it and make "3100".
    w.Text2->SetSelStart(1);
    QTest::keyClicks(w.Text2, QStringLiteral("100"));
    ASSERT_EQ(w.Text2->Text(), u"3100"_qs);
    // 3100 is far too wide and 101 is the first value refused; with the 100 accepted below, the
    // limit is pinned from both sides.
    for (const char* troppo : {"3100", "101"}) {
      SCOPED_TRACE(troppo);
      w.Text2->SetText(QString::fromLatin1(troppo));
      // Cleared before the click, so the single message counted next belongs to this attempt.
      messaggi.clear();
      QTest::mouseClick(w.PictOK, Qt::LeftButton);
      ASSERT_EQ(messaggi.size(), 1u);
      EXPECT_EQ(messaggi[0].riga1, QStringLiteral("ATTENZIONE: un abbondaggio di ") +
                                       QString::fromLatin1(troppo) +
                                       QStringLiteral(" millimetri non si può stampare!"));
      EXPECT_TRUE(messaggi[0].riga2.contains(u"al massimo 100 millimetri"_qs))
          << messaggi[0].riga2.toStdString();
      EXPECT_TRUE(w.isVisible());
      EXPECT_EQ(w.focusWidget(), w.Text2);
      EXPECT_EQ(w.Text2->SelText(), QString::fromLatin1(troppo));
      EXPECT_EQ(LeggiFile(File()), prima);
    }
    // The refused "101" is still selected, so typing replaces it; without the selection the box
    // would not end up at "100".
    QTest::keyClicks(w.Text2, QStringLiteral("100"));
    EXPECT_EQ(w.Text2->Text(), u"100"_qs);
    messaggi.clear();
    QTest::mouseClick(w.PictOK, Qt::LeftButton);
    EXPECT_TRUE(messaggi.empty());
  });
  forms().FormParametri().ShowModal();
  // Only line five differs from the file as it was before the dialog opened.
  EXPECT_EQ(LeggiFile(File()), "SI\r\nNO\r\nSI\r\n90\r\n100\r\nalta\r\n");
}

TEST_F(Parametri, IMenuDellePagineLeggonoLaRigaQuattro) {
  ScriviFile(File(), "NO\r\nNO\r\nNO\r\n90\r\n\r\nstandard\r\n");
  MenuPagine menu;
  CaricaMenuPagine(menu);
  EXPECT_EQ(fondazione().PagineMassime, 90);
}

}  // namespace
