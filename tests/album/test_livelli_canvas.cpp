// The layer data string on the page canvas: a slot written into its layer's string and read back
// by AggiornaDati, the background layer read back into the record, the single-field rewrite on
// the canvas, and the layer check and rebuild of the page files.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "album/FilePagina.h"
#include "album/LivelliCanvas.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/pages/AggiornaDati.h"
#include "editing/pages/StatoPagine.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/controls.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/text/Numeri.h"
#include "tests/album/AmbientePagine.h"

using namespace q4;
using q4::prova::AmbientePagine;

namespace {

// The tests here pass one photo slot between the album record and the string kept as the name of
// its canvas layer. Most of them lay out a background and photo layers, have
// AggiornaDatiStringaLayer write the string, damage the record, and let AggiornaDati fill it again
// from the canvas. The page file tests put a save and a load between those two steps. The album,
// the canvas x1 and the window finestra are shared with the base fixture, so each test first puts
// the record and layers it needs in place. The photo number and the current layer have to name the
// same photo before a string is written.
class LivelliCanvas : public AmbientePagine {
 protected:
  // The record is fixed at 3, and the tests use it without choosing a page first, so they count on
  // the base fixture leaving page 3 current.
  DatiPagina& Pagina() { return album().Pagine[3]; }

  // A background layer carrying the record's string and photo layers with the given boxes.
  void TelaConLivelli(int foto) {
    // Tests call this again inside loops. Without emptying the canvas first, the layers of the
    // previous case would stay and the numbers below would no longer match the slots.
    x1.Clear();
    x1.RemoveAllLayers();
    QImage sfondo(669, 473, QImage::Format_RGB32);
    sfondo.fill(QColor(200, 120, 60));
    x1.SetCurrentImage(sfondo);
    // The string is taken from the record at this moment, so a test that wants another background
    // must change Sfondo before calling this method.
    x1.LayersSetName(0, StringaDatiLivelloSfondo(Pagina().Sfondo, Pagina().NumeroModello));
    for (int i = 1; i <= foto; ++i) {
      const int l = x1.LayersAdd();
      QImage im(40, 30, QImage::Format_RGB32);
      im.fill(Qt::blue);
      x1.SetCurrentImage(im);
      // Every box depends on the layer number, so a box tells which layer it came from: layer 3
      // stands at 30, 60 and measures 103 by 53.
      x1.LayersSetPosX(l, 10 * i);
      x1.LayersSetPosY(l, 20 * i);
      x1.LayersSetWidth(l, 100 + i);
      x1.LayersSetHeight(l, 50 + i);
    }
  }
};

DatiFoto SlotBase() {
  DatiFoto f;
  // Clearing first gives the fields not named below the values of a free slot, opacity 255 among
  // them, so each case differs from a known start.
  SvuotaSlotFoto(f);
  // The comma and the spaces belong to the name and must come through the layer string unchanged.
  f.NomeFotoOrigine = QStringLiteral("\\Lago di Garda, tramonto.jpg");
  f.NomeFotoLocale = QStringLiteral("\\Lago di Garda, tramonto_3_1.jpg");
  // A photo may start left of the page, so the sign has to survive as well.
  f.PosX = -35;
  f.PosY = 12;
  // Width and height are whole numbers because the tests cast them to int for the layer; a
  // fraction would be cut off and the slot read back would differ.
  f.Larghezza = 300;
  f.Altezza = 200;
  f.Orientamento = QStringLiteral("O");
  f.RapportoDim = 1.5f;
  return f;
}

// One departure from SlotBase: imposta changes the slot in place, and nome is what a failure
// message shows for the case.
struct CasoCampo {
  const char* nome;
  std::function<void(DatiFoto&)> imposta;
};

// The list is returned by value, so a test can add cases of its own without touching another test.
// Decimal parts are written with a comma and separated by semicolons, as in "1,1;0,95;1".
std::vector<CasoCampo> CasiCampo() {
  return {
      {"mirrors", [](DatiFoto& f) { f.Riflette = QStringLiteral("1;0"); }},
      {"colours", [](DatiFoto& f) { f.VariazioneColori = QStringLiteral("1,1;0,95;1"); }},
      {"brightness", [](DatiFoto& f) { f.LumContrSatur = QStringLiteral("-100;100;0"); }},
      {"grey", [](DatiFoto& f) { f.Grigio = Vero; }},
      {"lock", [](DatiFoto& f) { f.Bloccata = Vero; }},
      {"rotation", [](DatiFoto& f) { f.Rotazione = -12.5f; }},
      {"rotation2", [](DatiFoto& f) { f.Rotazione = 33.25f; }},
      {"shadow", [](DatiFoto& f) { f.Ombra = 1; }},
      {"mask", [](DatiFoto& f) { f.Maschera = QStringLiteral("Cuori\\3"); }},
      {"frame", [](DatiFoto& f) { f.Cornice = QStringLiteral("Classiche\\12"); }},
      {"orientation", [](DatiFoto& f) { f.Orientamento = QStringLiteral("V"); }},
      {"crop", [](DatiFoto& f) { f.ParamRitaglio = QStringLiteral("ritaglio|1,333333"); }},
      {"redeye", [](DatiFoto& f) { f.ParamRitaglio = QStringLiteral("occhi rossi|"); }},
      {"ratio", [](DatiFoto& f) { f.RapportoDim = 0.75f; }},
      {"opacity", [](DatiFoto& f) { f.Trasparenza = 128; }},
      {"invisible", [](DatiFoto& f) { f.Trasparenza = 0; }},
      {"everything",
       [](DatiFoto& f) {
         // All the fields are set together here, to show that none of them pushes another out of
         // its place in the string.
         f.Riflette = QStringLiteral("0;1");
         f.VariazioneColori = QStringLiteral("0,8;1,2;1");
         f.LumContrSatur = QStringLiteral("15;-30;40");
         f.Grigio = Vero;
         f.Bloccata = Vero;
         f.Rotazione = 7.75f;
         f.Ombra = 1;
         f.Maschera = QStringLiteral("Ovali\\2");
         f.Cornice = QStringLiteral("Legno\\5");
         f.Orientamento = QStringLiteral("Q");
         f.ParamRitaglio = QStringLiteral("ritaglio|0,998");
         f.RapportoDim = 1.02f;
         // One below the 255 of a free slot, so an opacity that got lost and fell back to the
         // default would be noticed.
         f.Trasparenza = 254;
       }},
  };
}

// Each case goes from slot to string, then from string to a wiped slot, and the whole slot is
// compared at the end. A field that only one of the two directions handles makes the comparison
// fail.
TEST_F(LivelliCanvas, EachFieldKindSurvivesTheLayerStringAndTheReadBack) {
  for (const CasoCampo& caso : CasiCampo()) {
    SCOPED_TRACE(caso.nome);
    DatiFoto atteso = SlotBase();
    caso.imposta(atteso);
    Pagina().Foto[1] = atteso;
    TelaConLivelli(1);
    // AggiornaDati takes place and size from the layer's box, not from the string. Left as
    // TelaConLivelli made it, the slot would come back with 10, 20, 101 and 51.
    x1.LayersSetPosX(1, atteso.PosX);
    x1.LayersSetPosY(1, atteso.PosY);
    x1.LayersSetWidth(1, static_cast<int>(atteso.Larghezza));
    x1.LayersSetHeight(1, static_cast<int>(atteso.Altezza));
    album().FotoCorrente = 1;
    x1.LayersCurrent(1);
    AggiornaDatiStringaLayer(x1);
    // The lock is checked in the string itself, because the comparison below cannot show it: the
    // wiped slot gets its lock by hand.
    EXPECT_EQ(CampiDaStringa(x1.LayersGetName(1))[CampoBloccata],
              atteso.Bloccata ? QStringLiteral("True") : QStringLiteral("False"));

    // The record forgets everything but the lock, which is never read back from the canvas.
    DatiFoto diverso;
    SvuotaSlotFoto(diverso);
    diverso.Bloccata = atteso.Bloccata;
    Pagina().Foto[1] = diverso;
    AggiornaDati(finestra);
    EXPECT_EQ(Pagina().Foto[1], atteso);
    EXPECT_FLOAT_EQ(Pagina().Foto[1].Rotazione, atteso.Rotazione);
  }
}

// The same round trip as the test above, with the layers saved to the page's file and loaded into
// an emptied canvas before the read-back.
TEST_F(LivelliCanvas, EachFieldKindSurvivesThePageFileToo) {
  // What the page files keep is what the page shows when the user comes back to it.
  std::vector<CasoCampo> casi = CasiCampo();
  // Accented letters, a degree sign and quotation marks have to survive the encoding of the file,
  // in the photo names and in the frame name alike.
  casi.push_back({"names", [](DatiFoto& f) {
                    f.NomeFotoOrigine =
                        QStringLiteral("\\Città vecchia, 2° giorno (è «bella»).jpg");
                    f.NomeFotoLocale =
                        QStringLiteral("\\Città vecchia, 2° giorno (è «bella»)_3_1.jpg");
                    f.Cornice = QStringLiteral("Già fatte\\7");
                  }});
  for (const CasoCampo& caso : casi) {
    SCOPED_TRACE(caso.nome);
    DatiFoto atteso = SlotBase();
    caso.imposta(atteso);
    Pagina().Foto[1] = atteso;
    TelaConLivelli(1);
    x1.LayersSetPosX(1, atteso.PosX);
    x1.LayersSetPosY(1, atteso.PosY);
    x1.LayersSetWidth(1, static_cast<int>(atteso.Larghezza));
    x1.LayersSetHeight(1, static_cast<int>(atteso.Altezza));
    album().FotoCorrente = 1;
    x1.LayersCurrent(1);
    AggiornaDatiStringaLayer(x1);
    // This writes the layers file of the current page, the one loaded again below as page 3.
    SalvaLivelliPagina_lyr(x1);

    // With the canvas emptied, whatever AggiornaDati finds later can only have come from the file.
    x1.Clear();
    x1.RemoveAllLayers();
    DatiFoto diverso;
    SvuotaSlotFoto(diverso);
    diverso.Bloccata = atteso.Bloccata;
    Pagina().Foto[1] = diverso;
    ASSERT_TRUE(x1.LayersLoadFromFile(FileLivelliPagina(3)));
    AggiornaDati(finestra);
    // No box is set after the load, so equality here also proves that the file keeps the position
    // and size of the layer.
    EXPECT_EQ(Pagina().Foto[1], atteso);
  }
}

// Slots are numbered by layer order. With layer 2 of 4 gone, layers 3 and 4 move down to 2 and 3,
// and slot 4 has no layer left.
TEST_F(LivelliCanvas, ReadBackFollowsTheLayersAndClearsTheRest) {
  for (int k = 1; k <= 4; ++k) {
    DatiFoto f = SlotBase();
    f.NomeFotoOrigine = QStringLiteral("\\f%1.jpg").arg(k);
    Pagina().Foto[static_cast<std::size_t>(k)] = f;
  }
  TelaConLivelli(4);
  for (int k = 1; k <= 4; ++k) {
    // Slot k and layer k are chosen together on each pass, so every layer gets the string of its
    // own photo.
    album().FotoCorrente = static_cast<std::uint8_t>(k);
    x1.LayersCurrent(k);
    AggiornaDatiStringaLayer(x1);
  }
  x1.LayersRemove(2);  // the user deleted the second photo
  AggiornaDati(finestra);
  EXPECT_EQ(Pagina().Foto[1].NomeFotoOrigine, QStringLiteral("\\f1.jpg"));
  EXPECT_EQ(Pagina().Foto[2].NomeFotoOrigine, QStringLiteral("\\f3.jpg"));
  EXPECT_EQ(Pagina().Foto[3].NomeFotoOrigine, QStringLiteral("\\f4.jpg"));
  // 30 is 10 * 3, the place given to the third layer. The record said -35, so the canvas wins over
  // what the slot held.
  EXPECT_EQ(Pagina().Foto[2].PosX, 30);  // the box of the layer that moved down
  // A slot beyond the last layer is cleared, which also puts its opacity back to 255.
  EXPECT_TRUE(Pagina().Foto[4].NomeFotoOrigine.isEmpty());
  EXPECT_EQ(Pagina().Foto[4].Trasparenza, 255);
  EXPECT_EQ(x1.LayersCurrent(), 0);
}

// The descriptor given here is a bare category. Reading it back completes it with level 255 and
// both tones off, and the completed form goes into the record and into the layer's string.
TEST_F(LivelliCanvas, BackgroundDescriptorAndModelNumberComeFromLayerZero) {
  TelaConLivelli(0);
  x1.LayersSetName(0, StringaDatiLivelloSfondo(QStringLiteral("Classico\\"), 7));
  AggiornaDati(finestra);
  EXPECT_EQ(Pagina().Sfondo, QStringLiteral("Classico\\ |255| False | False"));
  EXPECT_EQ(Pagina().NumeroModello, 7);
  // The layer's string names what the record holds, the model number included.
  const CampiLivello campi = CampiDaStringa(x1.LayersGetName(0));
  EXPECT_EQ(campi[CampoDescrittoreSfondo], Pagina().Sfondo);
  EXPECT_EQ(text::Val(campi[CampoNumeroModello]), 7);
  // A second read-back gives the same record.
  AggiornaDati(finestra);
  EXPECT_EQ(Pagina().NumeroModello, 7);
  EXPECT_EQ(Pagina().Sfondo, QStringLiteral("Classico\\ |255| False | False"));
}

TEST_F(LivelliCanvas, OpacityBarTakesTheLevelWithoutAHistoryStep) {
  ui::ListBox storia(nullptr);
  ui::HScrollBar barra(nullptr);
  // The bar needs the full opacity range before the read-back, since its value is compared with
  // the level 128 itself.
  barra.SetMin(0);
  barra.SetMax(255);
  ui::Label percento(nullptr);
  finestra.List2 = &storia;
  finestra.HScroll2 = &barra;
  finestra.LabPerCento_sfondo = &percento;
  // The history is switched on so that an empty list and a missing history file really mean that
  // no step was recorded.
  statoCanvas().StoriaAttiva = Vero;
  Pagina().Sfondo = QStringLiteral("Pittorico\\ | 128 | False | False");
  TelaConLivelli(0);
  AggiornaDati(finestra);
  EXPECT_EQ(barra.Value(), 128);
  EXPECT_EQ(x1.LayersGetTransparency(0), 128);
  // 128 of 255 is 50.2 per cent, shown without decimals.
  EXPECT_EQ(percento.Caption(), QStringLiteral("50%"));
  EXPECT_EQ(storia.ListCount(), 0);
  EXPECT_FALSE(QFile::exists(lavoro + QStringLiteral("/Storia/pagina 1.lyr")));
}

TEST_F(LivelliCanvas, GreyAndSepiaAreShownAgainAndSepiaDoesNotDrift) {
  const QColor base(200, 120, 60);
  // The parts after the category are the level, the grey flag and the sepia flag, in that order.
  Pagina().Sfondo = QStringLiteral("Pittorico\\ | 255 | True | False");
  TelaConLivelli(0);
  AggiornaDati(finestra);
  // The background is one solid colour, so a single pixel stands for the whole picture.
  EXPECT_EQ(x1.LayerAt(0).image.pixelColor(5, 5), prova::Grigio(base));
  EXPECT_NE(statoPagine().SfondoGrigio, Falso);
  EXPECT_EQ(statoPagine().SfondoSeppia, Falso);

  Pagina().Sfondo = QStringLiteral("Pittorico\\ | 255 | False | True");
  // The first half left the canvas grey, so the layers are built again to give sepia the plain
  // colour to start from.
  TelaConLivelli(0);
  AggiornaDati(finestra);
  const QColor seppia = x1.LayerAt(0).image.pixelColor(5, 5);
  EXPECT_EQ(seppia, prova::Seppia(base));
  // Every later read-back (a history step restored, a photo deleted) shows the same sepia.
  for (int volta = 0; volta < 3; ++volta) AggiornaDati(finestra);
  EXPECT_EQ(x1.LayerAt(0).image.pixelColor(5, 5), seppia);
  EXPECT_NE(statoPagine().SfondoSeppia, Falso);
}

// Only the shadow field is passed in, yet the names of the photo must also match the slot
// afterwards. Three targets are tried: a layer with a string, one without, and a number beyond the
// layers.
TEST_F(LivelliCanvas, SingleFieldRewriteOnTheCanvas) {
  Pagina().Foto[1] = SlotBase();
  TelaConLivelli(2);
  x1.LayersSetName(1, StringaDatiLivelloIniziale());
  album().FotoCorrente = 1;
  aggiornaLayerStringa(x1, CampoOmbra, QStringLiteral("1"));
  const CampiLivello campi = CampiDaStringa(x1.LayersGetName(1));
  EXPECT_EQ(campi[CampoNomeFotoOrigine], Pagina().Foto[1].NomeFotoOrigine);
  EXPECT_EQ(campi[CampoNomeFotoLocale], Pagina().Foto[1].NomeFotoLocale);
  EXPECT_EQ(campi[CampoOmbra], QStringLiteral("1"));

  album().FotoCorrente = 2;  // a layer without a string keeps none
  aggiornaLayerStringa(x1, CampoOmbra, QStringLiteral("1"));
  EXPECT_TRUE(x1.LayersGetName(2).isEmpty());

  album().FotoCorrente = 7;  // no such layer: nothing anywhere
  const QString prima = x1.LayersGetName(1);
  // The value differs from the "1" already stored, so a write that landed on layer 1 by mistake
  // would change its string.
  aggiornaLayerStringa(x1, CampoOmbra, QStringLiteral("0"));
  EXPECT_EQ(x1.LayersGetName(1), prima);
}

TEST_F(LivelliCanvas, KeptEditValuesComeBackIntoSlotAndString) {
  DatiFoto f = SlotBase();
  f.Riflette = QStringLiteral("1;1");
  f.Grigio = Vero;
  Pagina().Foto[1] = f;
  TelaConLivelli(1);
  album().FotoCorrente = 1;
  x1.LayersCurrent(1);
  salvaParametriFoto(finestra);
  // Both places lose the values, the slot here and the string through the rewrite below, so the
  // restore can only draw on what salvaParametriFoto kept.
  Pagina().Foto[1].Riflette.clear();
  Pagina().Foto[1].Grigio = Falso;
  AggiornaDatiStringaLayer(x1);
  ripristinaParametriFoto(finestra);
  EXPECT_EQ(Pagina().Foto[1].Riflette, QStringLiteral("1;1"));
  EXPECT_NE(Pagina().Foto[1].Grigio, Falso);
  const CampiLivello campi = CampiDaStringa(x1.LayersGetName(1));
  EXPECT_EQ(campi[CampoRiflette], QStringLiteral("1;1"));
  EXPECT_EQ(campi[CampoGrigio], QStringLiteral("True"));
}

TEST_F(LivelliCanvas, LayerCheckCountsThePhotosOfTheShownRecord) {
  const QString base = BaseFilePagina(3);
  // With no layers file and no photos the answer is true, and asking must not create the file.
  EXPECT_TRUE(ContrLivelliINdati(base));
  EXPECT_FALSE(QFile::exists(FileLivelliPagina(3)));

  TelaConLivelli(4);
  ASSERT_TRUE(x1.LayersSaveToFile(FileLivelliPagina(3), 1));
  // Four used slots against the four photo layers of the file give false; with slot 5 cleared,
  // three against four give true. So true stands for a page whose layers and record disagree.
  for (int k : {1, 2, 3, 5}) Pagina().Foto[static_cast<std::size_t>(k)] = SlotBase();
  EXPECT_FALSE(ContrLivelliINdati(base));  // a free slot between used ones counts nothing
  SvuotaSlotFoto(Pagina().Foto[5]);
  EXPECT_TRUE(ContrLivelliINdati(base));
  // Always the shown record, whatever page the path names.
  album().PaginaCorrente = 4;
  // Record 3 still has three used slots and would give true; false shows that the four of record 4
  // were counted, although the path names page 3.
  for (int k = 1; k <= 4; ++k) album().Pagine[4].Foto[static_cast<std::size_t>(k)] = SlotBase();
  EXPECT_FALSE(ContrLivelliINdati(base));
}

TEST_F(LivelliCanvas, RebuildOfTheLayerStringsOfAnOldPage) {
  for (int k = 1; k <= 2; ++k) {
    DatiFoto f = SlotBase();
    f.NomeFotoOrigine = QStringLiteral("\\vecchia%1.jpg").arg(k);
    f.Cornice = QStringLiteral("Legno\\%1").arg(k);
    Pagina().Foto[static_cast<std::size_t>(k)] = f;
  }
  TelaConLivelli(2);
  // Layers 0 and 1 get a worthless string and layer 2 stays without one, so the rebuild has to
  // deal with both.
  x1.LayersSetName(0, QStringLiteral("vecchio"));
  x1.LayersSetName(1, QStringLiteral("vecchio"));
  ASSERT_TRUE(x1.LayersSaveToFile(FileLivelliPagina(3), 1));
  // The rebuild has to take its layers from the file, as the canvas no longer holds them.
  x1.RemoveAllLayers();

  RicostruisceDatiLayerFoto(x1);
  // A separate canvas reads the result, so the checks see the file and not what the rebuild left
  // in x1.
  imaging::ImageCanvas letto;
  ASSERT_TRUE(letto.LayersLoadFromFile(FileLivelliPagina(3)));
  ASSERT_EQ(letto.LayersCount(), 3);
  for (int k = 1; k <= 2; ++k)
    EXPECT_EQ(letto.LayersGetName(k),
              StringaDatiLivelloDaSlot(Pagina().Foto[static_cast<std::size_t>(k)]));
  EXPECT_EQ(CampiDaStringa(letto.LayersGetName(0))[0], Pagina().Sfondo);
  // The rebuild goes through the photos in turn and leaves the last one current.
  EXPECT_EQ(album().FotoCorrente, 2);

  // A record without page files gains a layers file of its background alone.
  album().PaginaCorrente = 5;
  RicostruisceDatiLayerFoto(x1);
  ASSERT_TRUE(letto.LayersLoadFromFile(FileLivelliPagina(5)));
  EXPECT_EQ(letto.LayersCount(), 1);
  EXPECT_EQ(album().FotoCorrente, 0);
}

}  // namespace
