// The page and cover geometry of every format and printer type, against the figures of the
// page editor's and cover editor's fixed layout.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <optional>

#include "album/DatiAlbum.h"
#include "album/GeometriaFormato.h"
#include "foundation/StatoFondazione.h"

namespace q4 {
namespace {

// The navigator panel of the horizontal layout is a 3000 x 153 picture; the vertical layout
// (portrait albums) is 209 x 1500.
constexpr float NavigatoreOrizzontale = 153;
// More than the 736 that the landscape height is counted down from, so a landscape page laid out
// with this panel gets a negative height.
constexpr float NavigatoreVerticale = 1500;

// Records the last placement. The -1 start values match no placed page, so a canvas that was never
// placed fails the comparisons instead of passing by chance.
struct Tela {
  float alto = -1, sinistra = -1, larghezza = -1, altezza = -1;
  float riportata = -1;  // the width the canvas reports once placed
};

// A page editor window with a canvas that takes whole pixels, as a widget does.
FinestraFormatoPagina Finestra(float navigatore, Tela* tela, float larghezzaInterna = 1280) {
  // One navigator height fills both the inner and the outer field, so these tests do not tell the
  // two apart. The lambda keeps the bare pointer, so the Tela must outlive every use of the
  // window.
  FinestraFormatoPagina f;
  f.LarghezzaInterna = larghezzaInterna;
  f.AltezzaInternaNavigatore = navigatore;
  f.AltezzaNavigatore = navigatore;
  // With a null canvas PosizionaTela stays unset, and the geometry has to work without placing
  // anything.
  if (tela != nullptr) {
    // The reported width is the rounded one, as with a real widget: 668.95715 is asked for and 669
    // comes back. This lets a test see whether the code keeps the reported width or the requested
    // one.
    f.PosizionaTela = [tela](float alto, float sinistra, float larghezza, float altezza) {
      *tela = {alto, sinistra, larghezza, altezza, std::round(larghezza)};
      return tela->riportata;
    };
  }
  return f;
}

// googletest builds a new fixture for each test, so every test has its own temporary folder. The
// foundation and album state and the environment variable belong to the whole process, and are
// therefore reset or put back by hand.
class Geometria : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    // Read before it is overwritten below, so that TearDown can put the value back for later
    // tests.
    programmaPrima = qgetenv("QUARNELO4_PROGRAMMA");
    programma = tmp.filePath("programma");
    qputenv("QUARNELO4_PROGRAMMA", programma.toUtf8());
    // Only the parent of the working folder is made. Temp itself must be missing, because some
    // tests check whether the geometry call creates it.
    ASSERT_TRUE(QDir().mkpath(tmp.filePath("QUARNELO4/progetti")));
    NuovoAvvio();
  }
  // The state after the start-up: start values, the folders fixed, no working folder yet.
  void NuovoAvvio() {
    // The resets come first: they bring back the start values, and the paths assigned below have
    // to survive them.
    resetFondazione();
    resetAlbum();
    // An earlier geometry call may have created the working folder, so a loop that starts over has
    // to remove it to begin from the same disk state.
    QDir(tmp.filePath("QUARNELO4/progetti/Temp")).removeRecursively();
    fondazione().PercorsoDati = tmp.filePath("QUARNELO4");
    fondazione().PercorsoLavoro = tmp.filePath("QUARNELO4/progetti/Temp");
    fondazione().PercorsoFotoOrigine = tmp.filePath("QUARNELO4/progetti/Temp/FotoOrigine");
  }
  void TearDown() override {
    qputenv("QUARNELO4_PROGRAMMA", programmaPrima);
    resetFondazione();
    resetAlbum();
  }
  // Sets the two album values that choose a case. It computes nothing, so the geometry function
  // has to be called afterwards.
  void Album(const char* formato, bool laser) {
    album().FormatoAlbum = QString::fromLatin1(formato);
    album().TipoStampante = ComeFlag(laser);
  }
  QTemporaryDir tmp;
  QByteArray programmaPrima;
  QString programma;
};

// One expected row. The rows are filled by position, so the order of the members has to stay in
// step with the table.
struct AttesaPagina {
  const char* formato;
  bool laser;
  int paginePerFoglio;
  float paginaSinistra, paginaAlto, paginaLarghezza, paginaAltezza;
  float corniceSinistra, corniceAlto, corniceLarghezza, corniceAltezza;
  // Kept apart from the frame because the two can differ: 461.46887 x 612 against 460.71481 x 611
  // for the portrait laser page, and 538 against 536 wide for the square one.
  float fondinoLarghezza, fondinoAltezza;
  // Page width times this scale is a whole number up to rounding: 668.95715 x 5.243983 gives 3508,
  // and 421.41415 x 5.884947 gives 2480.
  double scalaStampa;
  float mmPerPixel, fattoreTestoStampa;
  double fattoreStampaFormato;
  // The page size rounded to whole numbers, so 396.68198 becomes 397.
  int minimoLarghezza, minimoAltezza;
  const char* sottocartella;
  const char* sfondi;
};

// The horizontal navigator in place (N = M = 153).
const AttesaPagina Pagine[] = {
    {"orizz", true,  2,          36,  4,          668.95715f,   473,
     10,      74.5f, 713.78302f, 490, 713.78302f, 490,          5.243983,
     0.445f,  1.7f,  5.5058,     669, 473,        "/Modello_O", "orizzontali"},
    {"orizz", false, 1,          35,  4,          673.10345f,   448,
     10,      74.5f, 716.49023f, 464, 716.49023f, 464,          5.351332,
     0.454f,  1.7f,  5.5058,     673, 448,        "/Modello_O", "orizzontali"},
    {"vert",     true, 2,        32,     4,    421.41415f, 596, 0,   89.5f,        460.71481f, 611,
     461.46887f, 612,  5.884947, 0.499f, 1.9f, 6.8,        421, 596, "/Modello_V", "verticali"},
    {"vert",     false, 1,        32,     4,    396.68198f, 596, 10,  89.5f,        439.52887f, 612,
     439.52887f, 612,   6.050187, 0.508f, 1.9f, 6.8,        397, 596, "/Modello_V", "verticali"},
    {"quad", true, 2,        37,   4,    493, 493, 0,   64.5f,        536,       508,
     538,    508,  7.115619, 0.6f, 2.2f, 7.0, 493, 493, "/Modello_Q", "quadrati"},
    {"quad", false, 1,        37,   4,    493, 493, 0,   64.5f,        536,       508,
     538,    508,   7.115619, 0.6f, 2.2f, 7.0, 493, 493, "/Modello_Q", "quadrati"},
};

// Checks every row from a fresh start. An unknown format keeps the earlier geometry, so without
// the restart a value that was no longer assigned could pass with what the previous row left
// behind.
TEST_F(Geometria, PaginaDiOgniFormatoEStampante) {
  for (const AttesaPagina& a : Pagine) {
    SCOPED_TRACE(std::string(a.formato) + (a.laser ? " laser" : " fotografica"));
    NuovoAvvio();
    Album(a.formato, a.laser);
    Tela tela;
    ImpostaFormatoPagina(Finestra(NavigatoreOrizzontale, &tela));
    const StatoFondazione& f = fondazione();

    EXPECT_EQ(f.LarghezzaFinestra, 1280);
    EXPECT_EQ(f.PaginePerFoglio, a.paginePerFoglio);
    EXPECT_FLOAT_EQ(f.PaginaSinistra, a.paginaSinistra);
    EXPECT_FLOAT_EQ(f.PaginaAlto, a.paginaAlto);
    EXPECT_FLOAT_EQ(f.PaginaLarghezza, a.paginaLarghezza);
    EXPECT_FLOAT_EQ(f.PaginaAltezza, a.paginaAltezza);
    EXPECT_FLOAT_EQ(f.CornicePaginaSinistra, a.corniceSinistra);
    EXPECT_FLOAT_EQ(f.CornicePaginaAlto, a.corniceAlto);
    EXPECT_FLOAT_EQ(f.CornicePaginaLarghezza, a.corniceLarghezza);
    EXPECT_FLOAT_EQ(f.CornicePaginaAltezza, a.corniceAltezza);
    EXPECT_EQ(f.FondinoSinistra, 0);
    EXPECT_EQ(f.FondinoAlto, 0);
    EXPECT_FLOAT_EQ(f.FondinoLarghezza, a.fondinoLarghezza);
    EXPECT_FLOAT_EQ(f.FondinoAltezza, a.fondinoAltezza);
    // The table gives six decimals, so half a unit of the last one is the tolerance.
    EXPECT_NEAR(f.ScalaStampa, a.scalaStampa, 5e-7);
    EXPECT_FLOAT_EQ(f.MmPerPixel, a.mmPerPixel);
    EXPECT_EQ(f.ScalaTesto, 1);
    EXPECT_FLOAT_EQ(f.FattoreTestoStampa, a.fattoreTestoStampa);
    EXPECT_DOUBLE_EQ(f.FattoreStampaFormato, a.fattoreStampaFormato);
    EXPECT_EQ(f.MinimoFoto[0], a.minimoLarghezza);
    EXPECT_EQ(f.MinimoFoto[1], a.minimoAltezza);

    // The canvas is placed at the page values and its reported width, in twips, is kept.
    EXPECT_EQ(tela.alto, f.PaginaAlto);
    EXPECT_EQ(tela.sinistra, f.PaginaSinistra);
    EXPECT_EQ(tela.larghezza, f.PaginaLarghezza);
    EXPECT_EQ(tela.altezza, f.PaginaAltezza);
    // A twip is a fifteenth of a pixel here: the landscape laser page reports 669, which makes
    // 10035. The unrounded 668.95715 would fail.
    EXPECT_EQ(f.LarghezzaCanvas, 15 * tela.riportata);

    const QString sotto = QString::fromLatin1(a.sottocartella);
    EXPECT_EQ(f.SottocartellaModello, sotto);
    // This path starts at the program folder taken from the environment variable, while the three
    // below are only the parts that follow it.
    EXPECT_EQ(f.PercorsoModello, programma + sotto);
    EXPECT_EQ(f.PercorsoModelliPagina, sotto + "/Modelli Pagina/");
    EXPECT_EQ(f.PercorsoModelliStampa, sotto + "/modelli stampa/");
    EXPECT_EQ(f.PercorsoFondini, sotto + "/Fondini/");
    const QString sfondi = f.PercorsoLavoro + "/SfondiPersonali/" + a.sfondi;
    EXPECT_EQ(f.PercorsoSfondiPersNav, sfondi + "/nav");
    EXPECT_EQ(f.PercorsoSfondiPersPagina, sfondi + "/pagina");
    EXPECT_EQ(f.PercorsoSfondiPersStampa, sfondi + "/stampa");
  }
}

// The formulas behind the figures, with another navigator height: the landscape and square
// pages shrink with the panel, the portrait page ignores it.
TEST_F(Geometria, AltezzaDelNavigatore) {
  Album("orizz", false);
  ImpostaFormatoPagina(Finestra(100, nullptr));
  // Gives 501. The last 25 is taken off for the photographic printer only: with the 153 panel the
  // laser page is 473 high and this one 448.
  EXPECT_FLOAT_EQ(fondazione().PaginaAltezza, 736 - 100 - 80 - 30 - 25);
  // The 526 is the page height of 501 with the 25 put back, so both printers share one frame top.
  // The panel height cancels out: 40 + 69 / 2 is 74.5, the same as with the 153 panel.
  EXPECT_FLOAT_EQ(fondazione().CornicePaginaAlto, 40 + (736 - 100 - 41 - 526) / 2.0f);

  Album("quad", true);
  ImpostaFormatoPagina(Finestra(100, nullptr));
  // The square page takes 90 off besides the panel: 736 - 100 - 90. Width and height stay equal.
  EXPECT_FLOAT_EQ(fondazione().PaginaAltezza, 546);
  EXPECT_FLOAT_EQ(fondazione().PaginaLarghezza, 546);
  EXPECT_FLOAT_EQ(fondazione().CornicePaginaAlto, 40 + (736 - 100 - 41 - 546) / 2.0f);

  Album("vert", true);
  ImpostaFormatoPagina(Finestra(NavigatoreVerticale, nullptr));
  EXPECT_FLOAT_EQ(fondazione().PaginaAltezza, 596);
  EXPECT_FLOAT_EQ(fondazione().PaginaLarghezza, 421.41415f);
  EXPECT_FLOAT_EQ(fondazione().CornicePaginaAlto, 89.5f);
}

// Opening a landscape album while the navigator still has the portrait layout: the second
// call, after the navigator is laid out again, gives the values that hold.
TEST_F(Geometria, SecondaChiamataDopoIlNavigatore) {
  Album("orizz", true);
  ImpostaFormatoPagina(Finestra(NavigatoreVerticale, nullptr));
  // 736 - 1500 - 80 - 30 is -874. The call has to get through this passing state without clamping
  // it.
  EXPECT_LT(fondazione().PaginaAltezza, 0);
  // Everything is computed again from the window, so nothing of the negative pass may remain, the
  // minimum photo size included.
  ImpostaFormatoPagina(Finestra(NavigatoreOrizzontale, nullptr));
  EXPECT_FLOAT_EQ(fondazione().PaginaAltezza, 473);
  EXPECT_FLOAT_EQ(fondazione().PaginaLarghezza, 668.95715f);
  EXPECT_FLOAT_EQ(fondazione().CornicePaginaAlto, 74.5f);
  EXPECT_NEAR(fondazione().ScalaStampa, 5.243983, 5e-7);
  EXPECT_EQ(fondazione().MinimoFoto[0], 669);
  EXPECT_EQ(fondazione().MinimoFoto[1], 473);
}

// A format the geometry does not know ("Provini" is no format: contact sheets are "orizz")
// keeps the geometry and the model folders of before; what does not depend on the format is
// still set.
TEST_F(Geometria, FormatoSconosciuto) {
  // Names are compared exactly: a different case or a longer word is as unknown as the empty
  // string.
  for (const char* formato : {"Provini", "", "ORIZZ", "quadrato"}) {
    SCOPED_TRACE(formato);
    NuovoAvvio();
    // Before any album: the start values of the page editor stay.
    Album(formato, false);
    ImpostaFormatoPagina(Finestra(NavigatoreOrizzontale, nullptr));
    // A reference to the shared state, so the checks after the later calls see the new values
    // through it.
    const StatoFondazione& f = fondazione();
    EXPECT_EQ(f.PaginaSinistra, 66);
    EXPECT_EQ(f.PaginaAlto, 15);
    EXPECT_EQ(f.PaginaLarghezza, 692);
    EXPECT_EQ(f.PaginaAltezza, 490);
    EXPECT_EQ(f.CornicePaginaSinistra, 10);
    EXPECT_EQ(f.CornicePaginaAlto, 131);
    EXPECT_EQ(f.CornicePaginaLarghezza, 780);
    EXPECT_EQ(f.CornicePaginaAltezza, 515);
    EXPECT_EQ(f.FondinoSinistra, 1);
    EXPECT_EQ(f.FondinoAlto, 1);
    EXPECT_EQ(f.FondinoLarghezza, 821);
    EXPECT_EQ(f.FondinoAltezza, 543);
    EXPECT_EQ(f.PaginePerFoglio, 1);
    EXPECT_EQ(f.ScalaTesto, 1);
    // The minimum photo size matches the page size that was kept, 692 x 490.
    EXPECT_EQ(f.MinimoFoto[0], 692);
    EXPECT_EQ(f.MinimoFoto[1], 490);
    EXPECT_TRUE(f.SottocartellaModello.isEmpty());
    EXPECT_TRUE(f.PercorsoSfondiPersNav.isEmpty());

    // After a square album: its geometry stays, only the printer follows.
    Album("quad", false);
    ImpostaFormatoPagina(Finestra(NavigatoreOrizzontale, nullptr));
    // The printer changes along with the format, which separates what follows the printer from
    // what is kept: pages per sheet go from 1 to 2 while the square sizes stay.
    Album(formato, true);
    ImpostaFormatoPagina(Finestra(NavigatoreOrizzontale, nullptr));
    EXPECT_FLOAT_EQ(f.PaginaLarghezza, 493);
    EXPECT_FLOAT_EQ(f.FondinoLarghezza, 538);
    EXPECT_NEAR(f.ScalaStampa, 7.115619, 5e-7);
    EXPECT_FLOAT_EQ(f.MmPerPixel, 0.6f);
    EXPECT_EQ(f.PaginePerFoglio, 2);
    EXPECT_EQ(f.SottocartellaModello, "/Modello_Q");
    EXPECT_EQ(f.PercorsoModelliPagina, "/Modello_Q/Modelli Pagina/");
  }
}

TEST_F(Geometria, SenzaTelaLaLarghezzaDelCanvasResta) {
  // An arbitrary mark. With no canvas to report a width, the call must leave the stored one alone.
  fondazione().LarghezzaCanvas = 1234;
  Album("orizz", true);
  ImpostaFormatoPagina(Finestra(NavigatoreOrizzontale, nullptr));
  EXPECT_EQ(fondazione().LarghezzaCanvas, 1234);
}

TEST_F(Geometria, CartellaDiLavoroMancanteVieneCreata) {
  Album("vert", true);
  const QString lavoro = fondazione().PercorsoLavoro;
  // Makes sure the folder is really missing, or the check after the call would prove nothing.
  ASSERT_FALSE(QDir(lavoro).exists());
  ImpostaFormatoPagina(Finestra(NavigatoreOrizzontale, nullptr));
  EXPECT_TRUE(QDir(lavoro).exists());
  // The working folder holds its source-photo folder and nothing else.
  EXPECT_EQ(QDir(lavoro).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"FotoOrigine"});
  EXPECT_TRUE(QDir(lavoro + "/FotoOrigine").isEmpty());
}

TEST_F(Geometria, CartellaDiLavoroPresenteNonCambia) {
  Album("orizz", false);
  const QString lavoro = fondazione().PercorsoLavoro;
  ASSERT_TRUE(QDir().mkpath(lavoro));
  ImpostaFormatoPagina(Finestra(NavigatoreOrizzontale, nullptr));
  // The source-photo folder is created only together with a new working folder, so an existing one
  // stays empty.
  EXPECT_TRUE(QDir(lavoro).isEmpty());
}

// Before the start-up has fixed the folders nothing is created anywhere, and the personal
// background folders stay unknown instead of pointing at the root.
TEST_F(Geometria, CartellaDiLavoroSconosciuta) {
  fondazione().PercorsoLavoro.clear();
  fondazione().PercorsoFotoOrigine.clear();
  // Qt takes an empty path as the current directory, so a folder created by mistake would show up
  // there. Its listing is compared before and after the call.
  const QString corrente = QDir::currentPath();
  const QStringList prima = QDir(corrente).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  Album("orizz", true);
  ImpostaFormatoPagina(Finestra(NavigatoreOrizzontale, nullptr));
  EXPECT_EQ(QDir(corrente).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), prima);
  EXPECT_TRUE(fondazione().PercorsoSfondiPersNav.isEmpty());
  EXPECT_TRUE(fondazione().PercorsoSfondiPersStampa.isEmpty());
  // Unknown folders do not stop the geometry from being computed.
  EXPECT_FLOAT_EQ(fondazione().PaginaAltezza, 473);
}

// One expected cover row, filled by position like the page rows.
struct AttesaCopertina {
  const char* formato;
  bool laser;
  float larghezza, altezza, telaioLarghezza, telaioAltezza;
  double scalaStampa;
  float rapporto, mmPerPixel;
  const char* sottocartella;
};

// The scale is the inverse of the ratio: 7016 / 640 is 10.9625 and 4961 / 500 is 9.922. The frame
// is 28 wider than the cover in every row, but the extra height varies, so it cannot be derived
// the same way.
const AttesaCopertina Copertine[] = {
    {"orizz", true, 640, 225, 668, 279, 10.9625, 640.0f / 7016, 0.9282388f, "/Modello_O"},
    {"orizz", false, 640, 213, 668, 266, 11.2578125, 640.0f / 7205, 0.9532441f, "/Modello_O"},
    {"vert", true, 500, 354, 528, 426, 9.922, 500.0f / 4961, 0.8401355f, "/Modello_V"},
    {"vert", false, 500, 376, 528, 451, 9.592, 500.0f / 4796, 0.8121931f, "/Modello_V"},
    {"quad", true, 640, 320, 668, 368, 10.9625, 640.0f / 7016, 0.9282388f, "/Modello_Q"},
    {"quad", false, 640, 320, 668, 368, 10.9625, 640.0f / 7016, 0.9282388f, "/Modello_Q"},
};

TEST_F(Geometria, CopertinaDiOgniFormatoEStampante) {
  for (const AttesaCopertina& a : Copertine) {
    SCOPED_TRACE(std::string(a.formato) + (a.laser ? " laser" : " fotografica"));
    NuovoAvvio();
    Album(a.formato, a.laser);
    // Takes no window: the cover depends on the album's format and printer, not on the navigator.
    ImpostaFormatoCopertina();
    const StatoFondazione& f = fondazione();
    EXPECT_EQ(f.CopertinaLarghezza, a.larghezza);
    EXPECT_EQ(f.CopertinaAltezza, a.altezza);
    EXPECT_EQ(f.CopertinaSinistra, 100);
    EXPECT_EQ(f.CopertinaAlto, 100);
    EXPECT_EQ(f.CopertinaTelaioLarghezza, a.telaioLarghezza);
    EXPECT_EQ(f.CopertinaTelaioAltezza, a.telaioAltezza);
    EXPECT_DOUBLE_EQ(f.ScalaStampaCopertina, a.scalaStampa);
    EXPECT_FLOAT_EQ(f.RapportoCopertina, a.rapporto);
    EXPECT_FLOAT_EQ(f.MmPerPixelCopertina, a.mmPerPixel);
    EXPECT_EQ(f.SottocartellaModello, a.sottocartella);
  }
}

// The first call sets the portrait laser cover, and the loop does not start over, so its values
// must last through every unknown format. The printer changes too, yet the height stays 354 and
// does not become the photographic 376.
TEST_F(Geometria, CopertinaFormatoSconosciuto) {
  Album("vert", true);
  ImpostaFormatoCopertina();
  for (const char* formato : {"Provini", "", "Vert"}) {
    Album(formato, false);
    ImpostaFormatoCopertina();
    const StatoFondazione& f = fondazione();
    EXPECT_EQ(f.CopertinaLarghezza, 500);
    EXPECT_EQ(f.CopertinaAltezza, 354);
    EXPECT_DOUBLE_EQ(f.ScalaStampaCopertina, 9.922);
    EXPECT_FLOAT_EQ(f.MmPerPixelCopertina, 0.8401355f);
    EXPECT_EQ(f.SottocartellaModello, "/Modello_V");
  }
}

}  // namespace
}  // namespace q4
