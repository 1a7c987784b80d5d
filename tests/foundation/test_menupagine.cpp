// The page-count menu built from the highest page count of "ParamAbb.dat".
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "foundation/CartellaProgramma.h"
#include "foundation/ParametriStampa.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/popupmenu.h"
#include "tests/foundation/FixtureRoutine.h"

namespace q4 {
namespace {

// Checks how the page-count menu is built from the fourth line of the settings file. The fixture
// makes a popup menu whose middle entry is element 0 of the window's array; the tests then write a
// settings file, call CaricaMenuPagine and compare the captions with the limits kept in
// fondazione(). Captions run from 16 in steps of 2 up to the accepted limit, which is 60 when the
// file gives no usable value. The file may sit in the installation folder or in an overlay folder
// that is looked at first.
class MenuPagineTest : public prova::ConCartelleRoutine {
 protected:
  void SetUp() override {
    prova::ConCartelleRoutine::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it is checked here
    // before going on.
    if (HasFatalFailure()) return;
    // The window's design: a title entry, then entry 0 of the array, then a closing entry.
    menu = std::make_unique<ui::PopupMenu>(QStringLiteral("MnuPagine"));
    menu->Add(QStringLiteral("Mn_titolo"), QStringLiteral("numero pagine"));
    finestra.contenitore = menu.get();
    finestra.Mn_pagine.push_back(menu->Add(QStringLiteral("Mn_pagine"), QStringLiteral("16")));
    menu->Add(QStringLiteral("Mn_chiudi"), QStringLiteral("chiudi"));
    finestra.Mn_pagine_Click = [this](int i) { cliccati.push_back(i); };
  }

  // The settings file as the print-settings dialog writes it, with `riga4` on line 4.
  void Parametri(const QString& cartella, const QByteArray& riga4) {
    // A failed assertion leaves only this helper; the calling test carries on.
    ASSERT_TRUE(prova::ScriviFile(cartella + u"/ParamAbb.dat"_qs,
                                  "SI\r\nNO\r\nSI\r\n" + riga4 + "\r\n3\r\nstandard\r\n"));
  }

  QStringList Didascalie() const {
    QStringList l;
    for (const ui::MenuItem* v : finestra.Mn_pagine) l << v->Caption();
    return l;
  }
  // Both ends are included when they differ by an even number: 16 to 45 ends at 44. An upper end
  // below the lower gives an empty list.
  static QStringList Conteggi(int da, int a) {
    QStringList l;
    for (int v = da; v <= a; v += 2) l << QString::number(v);
    return l;
  }

  // Declared before finestra, and so destroyed after it, because finestra holds bare pointers to
  // this menu and its entries.
  std::unique_ptr<ui::PopupMenu> menu;
  MenuPagine finestra;
  std::vector<int> cliccati;
};

TEST_F(MenuPagineTest, SenzaFileIlMenuVaDa16A60) {
  CaricaMenuPagine(finestra);
  const StatoFondazione& f = fondazione();
  EXPECT_EQ(f.PagineMenuPrimo, 16);
  EXPECT_EQ(f.PagineMinime, 16);
  EXPECT_EQ(f.PagineMassimeParam, 60);
  EXPECT_EQ(f.PagineMassime, 60);
  EXPECT_EQ(f.PassoPagine, 2);
  EXPECT_EQ(Didascalie(), Conteggi(16, 60));
  // (60 - 16) / 2 + 1 = 23 counts; the title and closing entries make the 25 below.
  EXPECT_EQ(finestra.Mn_pagine.size(), 23u);
  // The entries stand together where entry 0 stood, between the window's other entries.
  ASSERT_EQ(menu->Count(), 25);
  EXPECT_EQ(menu->Item(0)->Name(), u"Mn_titolo"_qs);
  // The title takes position 0, so array entry k stands at menu position k + 1.
  for (int k = 0; k < 23; ++k) EXPECT_EQ(menu->Item(k + 1), finestra.Mn_pagine[std::size_t(k)]);
  EXPECT_EQ(menu->Item(24)->Name(), u"Mn_chiudi"_qs);
}

TEST_F(MenuPagineTest, UnaListaPiuCortaTogliePerDavveroLeVociInPiu) {
  Parametri(installazione(), "60");
  // Remembered before the first load, to show that growing and then shrinking the list leaves the
  // same object in front.
  ui::MenuItem* primo = finestra.Mn_pagine.front();
  CaricaMenuPagine(finestra);
  EXPECT_EQ(finestra.Mn_pagine.size(), 23u);
  Parametri(installazione(), "40");
  CaricaMenuPagine(finestra);
  EXPECT_EQ(fondazione().PagineMassime, 40);
  EXPECT_EQ(Didascalie(), Conteggi(16, 40));
  EXPECT_EQ(finestra.Mn_pagine.front(), primo);  // the design's entry is kept
  // (40 - 16) / 2 + 1 = 13 counts, plus the title and closing entries.
  EXPECT_EQ(menu->Count(), 13 + 2);
  // Searches the menu itself, since an entry could leave the array and still be shown.
  EXPECT_EQ(menu->FindCaption(u"42"_qs), nullptr);
  EXPECT_EQ(menu->FindCaption(u"60"_qs), nullptr);
}

TEST_F(MenuPagineTest, OgniVoceChiamaIlClicConIlSuoIndice) {
  CaricaMenuPagine(finestra);
  finestra.Mn_pagine[0]->Click();
  finestra.Mn_pagine[3]->Click();
  // Index 22 is the last entry, caption 60, added by the load; its click must be wired like that
  // of the design's entry.
  finestra.Mn_pagine[22]->Click();
  EXPECT_EQ(cliccati, (std::vector<int>{0, 3, 22}));
}

struct CasoParametro {
  const char* riga4;
  int massime;
  const char* descrizione;
};

TEST_F(MenuPagineTest, IlQuartoValoreDelFile) {
  const CasoParametro casi[] = {
      {"40", 40, "a count"},
      {"45", 45, "an odd count offers up to 44"},
      {"20,5", 20, "a decimal comma ends the number"},
      {"0", 60, "0 means the default"},
      {"", 60, "an empty line"},
      {"abc", 60, "no number"},
      {"-5", 60, "a negative count offers nothing"},
      {"10", 60, "a count below the smallest offers nothing"},
      {"1000", 1000, "as many pages as a project file holds"},
      {"1002", 1000, "more than a project file holds"},
      {"32767", 1000, "the largest 16-bit count"},
      {"99999", 60, "beyond a 16-bit count"},
      {"1e300", 60, "beyond any count"},
  };
  for (const CasoParametro& c : casi) {
    SCOPED_TRACE(c.descrizione);
    Parametri(installazione(), c.riga4);
    // Each case reloads the same menu, so the list also has to grow and shrink between cases: 1000
    // gives 493 entries, and 99999 brings it back to 23.
    CaricaMenuPagine(finestra);
    // The limit is kept as read, even when odd: 45 stays 45 while the last caption is 44.
    EXPECT_EQ(fondazione().PagineMassime, c.massime);
    EXPECT_EQ(Didascalie(), Conteggi(16, c.massime));
  }
}

TEST_F(MenuPagineTest, UnFileIlleggibileOCortoDaIlMenuPredefinito) {
  // Three lines only.
  ASSERT_TRUE(prova::ScriviFile(installazione() + u"/ParamAbb.dat"_qs, "SI\r\nNO\r\n40"));
  CaricaMenuPagine(finestra);
  EXPECT_EQ(fondazione().PagineMassime, 60);
  // A folder where the file should be cannot be read.
  QFile::remove(installazione() + u"/ParamAbb.dat"_qs);
  ASSERT_TRUE(QDir().mkpath(installazione() + u"/ParamAbb.dat"_qs));
  CaricaMenuPagine(finestra);
  EXPECT_EQ(fondazione().PagineMassime, 60);
  EXPECT_EQ(Didascalie(), Conteggi(16, 60));
  // Binary rubbish.
  ASSERT_TRUE(
      prova::ScriviFile(sovrapposta() + u"/ParamAbb.dat"_qs, QByteArray("\0\xff\xfe\x01", 4)));
  CaricaMenuPagine(finestra);
  EXPECT_EQ(fondazione().PagineMassime, 60);
}

TEST_F(MenuPagineTest, UnFileDiParametriTroppoGrandeEDanneggiato) {
  // Six short lines, then far more than a settings file holds: none of it is taken.
  QByteArray grande("SI\r\nSI\r\nSI\r\n40\r\n3\r\nalta\r\n");
  grande.append(QByteArray(DimensioneMassimaParamAbb, ' '));
  ASSERT_TRUE(prova::ScriviFile(sovrapposta() + u"/ParamAbb.dat"_qs, grande));
  const ParametriAbb p = LeggiParametriAbb();
  EXPECT_TRUE(p.danneggiato);
  EXPECT_FALSE(p.AbbondanzaLaser());
  EXPECT_EQ(p.Qualita(), u"standard");
  CaricaMenuPagine(finestra);
  EXPECT_EQ(fondazione().PagineMassime, 60);
  // A pipe in its place is damaged too, and never waited on.
  QFile::remove(sovrapposta() + u"/ParamAbb.dat"_qs);
  // Opening a pipe for reading normally blocks until a writer appears, so a plain open would hang
  // the test here.
  ASSERT_EQ(::mkfifo(QFile::encodeName(sovrapposta() + u"/ParamAbb.dat"_qs).constData(), 0600), 0);
  EXPECT_TRUE(LeggiParametriAbb().danneggiato);
  // Removed before the next write, which would otherwise open the pipe and wait for a reader.
  QFile::remove(sovrapposta() + u"/ParamAbb.dat"_qs);
  // Right up to the bound it is read.
  QByteArray giusto("SI\r\nNO\r\nNO\r\n40\r\n");
  giusto.append(QByteArray(DimensioneMassimaParamAbb - giusto.size(), ' '));
  ASSERT_TRUE(prova::ScriviFile(sovrapposta() + u"/ParamAbb.dat"_qs, giusto));
  EXPECT_FALSE(LeggiParametriAbb().danneggiato);
  EXPECT_TRUE(LeggiParametriAbb().AbbondanzaLaser());
  CaricaMenuPagine(finestra);
  EXPECT_EQ(fondazione().PagineMassime, 40);
}

TEST_F(MenuPagineTest, IlFileDellUtenteValePrimaDiQuelloDellInstallazione) {
  Parametri(installazione(), "40");
  Parametri(sovrapposta(), "30");
  CaricaMenuPagine(finestra);
  EXPECT_EQ(fondazione().PagineMassime, 30);
  // Written in another letter case by an older copy: still the same file.
  QFile::remove(sovrapposta() + u"/ParamAbb.dat"_qs);
  // The installation's file still says 40, so 24 shows that the overlay is matched without regard
  // to case before the installation folder is used. Four lines are enough for the count to be
  // read.
  ASSERT_TRUE(prova::ScriviFile(sovrapposta() + u"/PARAMABB.DAT"_qs, "SI\r\nNO\r\nSI\r\n24\r\n"));
  CaricaMenuPagine(finestra);
  EXPECT_EQ(fondazione().PagineMassime, 24);
}

}  // namespace
}  // namespace q4
