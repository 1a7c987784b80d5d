// The effects dialog's rules without its window: the opening state, the exclusions between
// frame, mask, shadow and full-page photos, the background kept through the full page, the
// random choice and a picked thumbnail, the menus copied from the page editor's by caption.
#include <gtest/gtest.h>

#include "album/DatiAlbum.h"
#include "autocompose/OpzioniEffetti.h"
#include "autocompose/StatoComposizione.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/StatoPagine.h"
#include "editor/StatoEditor.h"
#include "foundation/StatoFondazione.h"
#include "tests/support/TempHome.h"

namespace q4::prova {
namespace {

class Effetti : public ::testing::Test {
 protected:
  void SetUp() override {
    Azzera();
    fondazione().SottocartellaModello = QStringLiteral("/Modello_O");
    navigatori().CategoriaMaschere = QStringLiteral("fantasia\\");
    navigatori().CategoriaCornici = QStringLiteral("filetti\\");
    album().TestoInizio = 1;  // left over from an earlier album
    statoPagine().PaginaFinale = Vero;
    o.Carica(CaricaMenuCorniciSfondi());
  }
  void TearDown() override { Azzera(); }
  static void Azzera() {
    resetFondazione();
    resetAlbum();
    resetEditor();
    resetStatoPagine();
    resetNavigatori();
    resetComposizione();
  }
  OpzioniEffetti o;
};

TEST_F(Effetti, OpensWithTheFirstBackgroundOnAndEverythingElseOff) {
  const StatoComposizione& s = composizione();
  EXPECT_EQ(s.SfondoAuto, Vero);
  EXPECT_TRUE(o.v.Sfondo);
  EXPECT_EQ(s.NumeroSfondoAuto, 1);
  EXPECT_EQ(album().CategoriaSfondi, QStringLiteral("Pittorico\\"));
  EXPECT_TRUE(o.v.AnteprimaSfondo.endsWith(QStringLiteral("Pittorico/nav/01.jpg")))
      << o.v.AnteprimaSfondo.toStdString();
  EXPECT_EQ(o.v.ElencoAttivo, QStringLiteral("sfondo"));
  EXPECT_TRUE(
      o.CartellaElenco().endsWith(QStringLiteral("Modello_O/Modelli Pagina/Pittorico/nav")));
  EXPECT_EQ(s.MascheraAuto, Falso);
  EXPECT_EQ(s.CorniceAuto, Falso);
  EXPECT_EQ(s.OmbraAuto, Falso);
  EXPECT_EQ(s.TuttaPagina, Falso);
  EXPECT_EQ(s.NumeroMascheraAuto, 1);
  EXPECT_EQ(s.NumeroCorniceAuto, 1);
  EXPECT_EQ(album().TestoInizio, 0);
  EXPECT_EQ(album().TestoFine, 0);
  EXPECT_EQ(statoPagine().PaginaFinale, Falso);
  EXPECT_EQ(navigatori().CategoriaLayout, QStringLiteral("classico\\"));
  EXPECT_EQ(fondazione().DialogoAnnullato, Vero);
  EXPECT_EQ(fondazione().FormAttivo, QStringLiteral("FormEffetti"));
  // the masks and frames the editor holds, by their menu lines: "fantasia" is the masks' 2nd
  EXPECT_EQ(s.IndiceCategoriaAuto, (std::array<int, 3>{1, 2, 1}));
}

TEST_F(Effetti, FrameMaskAndShadowExcludeOneAnother) {
  const StatoComposizione& s = composizione();
  o.Click_maschere();
  EXPECT_EQ(s.MascheraAuto, Vero);
  EXPECT_FALSE(o.v.AnteprimaMaschera.isEmpty());
  o.Click_cornici();
  EXPECT_EQ(s.CorniceAuto, Vero);
  EXPECT_EQ(s.MascheraAuto, Falso);
  EXPECT_FALSE(o.v.Maschera);
  EXPECT_FALSE(o.v.TabMaschere);
  EXPECT_TRUE(o.v.AnteprimaMaschera.isEmpty());
  EXPECT_EQ(o.v.ElencoAttivo, QStringLiteral("cornice"));
  EXPECT_TRUE(o.CartellaElenco().endsWith(QStringLiteral("Effetti/cornici/navigatore/filetti")));
  o.Click_ombra();
  EXPECT_EQ(s.OmbraAuto, Vero);
  EXPECT_EQ(s.CorniceAuto, Falso);
  EXPECT_EQ(s.MascheraAuto, Falso);
  o.Click_ombra();
  EXPECT_EQ(s.OmbraAuto, Falso);
  o.Click_cornici();
  o.Click_cornici();  // off again through its own tick: back to the backgrounds
  EXPECT_EQ(s.CorniceAuto, Falso);
  EXPECT_TRUE(o.v.Striscia);
  EXPECT_EQ(o.v.ElencoAttivo, QStringLiteral("sfondo"));
  EXPECT_EQ(o.v.CartellaCornice, QStringLiteral("( )"));
  EXPECT_FALSE(o.v.Casuale);
  EXPECT_EQ(s.SfondoAuto, Vero);
}

TEST_F(Effetti, FullPageLocksTheEffectsAndOffAgainKeepsTheBackground) {
  StatoComposizione& s = composizione();
  o.Click_maschere();
  o.Click_tuttaPagina();
  EXPECT_EQ(s.TuttaPagina, Vero);
  EXPECT_EQ(s.MascheraAuto, Falso);
  EXPECT_FALSE(o.v.EffettiAbilitati);
  o.Click_cornici();  // a disabled tick does nothing
  EXPECT_EQ(s.CorniceAuto, Falso);
  o.Click_tuttaPagina();
  EXPECT_EQ(s.TuttaPagina, Falso);
  EXPECT_TRUE(o.v.EffettiAbilitati);
  EXPECT_EQ(s.MascheraAuto, Falso);
  EXPECT_EQ(s.CorniceAuto, Falso);
  EXPECT_EQ(s.OmbraAuto, Falso);
  // the background tick is still ticked, and the composition puts the background
  EXPECT_TRUE(o.v.Sfondo);
  EXPECT_EQ(s.SfondoAuto, Vero);
}

TEST_F(Effetti, RandomThenPickedThumbnailAndOk) {
  StatoComposizione& s = composizione();
  o.Casuale();
  EXPECT_EQ(s.NumeroSfondoAuto, 0);
  EXPECT_TRUE(o.v.SfondoCasuale);
  EXPECT_TRUE(o.v.AnteprimaSfondo.isEmpty());
  EXPECT_FALSE(o.v.Striscia);
  o.OK();
  EXPECT_EQ(s.NumeroSfondoAuto, 0);  // the option is on: the random choice stays
  EXPECT_EQ(fondazione().DialogoAnnullato, Falso);
  o.Miniatura(QStringLiteral("07"));
  EXPECT_EQ(s.NumeroSfondoAuto, 7);
  EXPECT_FALSE(o.v.SfondoCasuale);
  EXPECT_TRUE(o.v.AnteprimaSfondo.endsWith(QStringLiteral("/07.jpg")));
  o.Miniatura(QStringLiteral("nota"));
  EXPECT_EQ(s.NumeroSfondoAuto, 7);
  o.Mnu_Layout_Click(1);
  o.Miniatura(QStringLiteral("03"));  // the layouts list only shows
  EXPECT_EQ(s.NumeroSfondoAuto, 7);
  EXPECT_EQ(navigatori().CategoriaLayout, QStringLiteral("fantasia\\"));
  o.Click_testoInizio();
  o.Click_testoFine();
  o.Click_testoFine();
  EXPECT_EQ(album().TestoInizio, 1);
  EXPECT_EQ(album().TestoFine, 0);
}

TEST_F(Effetti, MenusByCaptionAndTheChosenCategoryBoundsTheRandomPick) {
  // "gestione sfondi personalizzati" opens a dialog and is no category
  // Pittorico, Classico, Onde, copertina, then the personal category (line 6 of the file).
  ASSERT_EQ(o.menu.sfondi.size(), 5u);
  EXPECT_EQ(o.menu.sfondi[4].didascalia, QStringLiteral("personalizzati"));
  EXPECT_EQ(o.menu.sfondi[4].posizione, 6);
  o.Mnu_sfondi_Click(4);
  EXPECT_EQ(album().CategoriaSfondi, QStringLiteral("personalizzati\\"));
  EXPECT_FALSE(o.v.Casuale);
  EXPECT_EQ(composizione().IndiceCategoriaAuto[0], 6);
  o.Mnu_sfondi_Click(1);
  EXPECT_EQ(composizione().IndiceCategoriaAuto[0], 2);
  EXPECT_TRUE(o.v.Casuale);
  o.Mnu_Cornice_Click(3);
  EXPECT_EQ(navigatori().CategoriaCornici, QStringLiteral("passepartout\\"));
  EXPECT_EQ(composizione().IndiceCategoriaAuto[2], 4);

  MenuEffetti m;
  m.sfondi = {{"Pittorico", true, 1}, {"copertina", false, 2}, {"Onde", true, 3}};
  EXPECT_EQ(PosizioneCategoria(m.sfondi, QStringLiteral("onde\\")), 3);
  EXPECT_EQ(PosizioneCategoria(m.sfondi, QStringLiteral("Mare\\")), 0);
  o.Carica(m);
  o.Mnu_sfondi_Click(1);  // the cover category is listed, not chosen
  EXPECT_EQ(album().CategoriaSfondi, QStringLiteral("Pittorico\\"));
  EXPECT_EQ(DidascaliaMiniatura(QStringLiteral("/a/b/07.jpg")), QStringLiteral("07"));
}

}  // namespace
}  // namespace q4::prova
