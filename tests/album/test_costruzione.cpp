// Building the current page from its record and from its page files, fitting a photo into a
// layout cell, and the last record of the page loops.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "album/FilePagina.h"
#include "album/LivelliCanvas.h"
#include "editing/pages/AggiornaDati.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/PagineNascoste.h"
#include "editing/pages/StatoPagine.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"
#include "tests/album/AmbientePagine.h"
#include "tests/support/FileLivelliFatti.h"

using namespace q4;
using q4::prova::AmbientePagine;
using q4::prova::BlackRows;
using q4::prova::CraftedLayersFile;

namespace {

// A comparable snapshot of one canvas layer. The defaulted equality goes member by member, so
// comparing two vectors of these checks the number of layers, their order and each listed field in
// one assertion. Pixels are not part of it: a test that cares about the picture has to sample it
// separately.
struct LivelloVisto {
  int x, y, w, h, opacita;
  bool bloccato;
  QString nome;
  bool operator==(const LivelloVisto&) const = default;
};

// Walks the layers by index, so element 0 is the page background and the photos follow in canvas
// order. The result is a copy and stays valid after the canvas is emptied and built again.
std::vector<LivelloVisto> Livelli(const imaging::ImageCanvas& c) {
  std::vector<LivelloVisto> v;
  for (int i = 0; i < c.LayersCount(); ++i)
    v.push_back({c.LayersGetPosX(i), c.LayersGetPosY(i), c.LayersGetWidth(i), c.LayersGetHeight(i),
                 c.LayersGetTransparency(i), c.LayersGetLocked(i), c.LayersGetName(i)});
  return v;
}

// Copies the property list of each object as name and value pairs. The comparison therefore
// depends on the order of the properties too, not just on their values.
std::vector<std::vector<std::pair<QString, QString>>> Testi(const imaging::ImageCanvas& c) {
  std::vector<std::vector<std::pair<QString, QString>>> v;
  for (int i = 0; i < c.ObjectsCount(); ++i) v.push_back(c.ObjectAt(i).props);
  return v;
}

const QColor Rosso(220, 20, 30);
const QColor Blu(30, 40, 210);

class Costruzione : public AmbientePagine {
 protected:
  // The index is the record number, not the printed page number: record 3 is the first album page,
  // after the two cover records. It returns a reference, so a test that writes through it changes
  // the album the builder will read.
  DatiPagina& Pagina(int p) { return album().Pagine[static_cast<std::size_t>(p)]; }

  // The objects file of a page with one text, as the text commands write it.
  void TestoNelFile(int p, const QString& testo) {
    // A canvas of its own keeps x1 untouched: the text can reach the page only through the objects
    // file. A failed ASSERT_TRUE in this helper leaves the helper, not the test that called it.
    imaging::ImageCanvas c;
    const int t = c.AddObject();
    c.SetObjectProperty(t, QStringLiteral("TEXT"), testo);
    c.SetObjectProperty(t, QStringLiteral("LEFT"), QStringLiteral("120"));
    c.SetObjectProperty(t, QStringLiteral("TOP"), QStringLiteral("380"));
    c.SetObjectProperty(t, QStringLiteral("FONTNAME"), QStringLiteral("Arial"));
    ASSERT_TRUE(c.SaveToFileIEV(FileOggettiPagina(p)));
  }
};

// Builds the same page twice, first from the record and then from the files the first build wrote,
// and expects equal layers and texts.
TEST_F(Costruzione, RecordAndPageFilesGiveTheSamePage) {
  MettiFoto(3, 1, Rosso, 40, 60, 150);
  DatiFoto& seconda = MettiFoto(3, 2, Blu, 300, 200, 90, 40, 60);
  // Opacity, lock and angle are moved off their usual values so that the later comparison would
  // notice if the layers file lost one of them.
  seconda.Trasparenza = 180;
  seconda.Bloccata = Vero;
  seconda.Rotazione = -12.5f;
  TestoNelFile(3, QStringLiteral("Vacanze al mare"));

  // Asks for the photos to come from the record. The text still comes from the objects file
  // written just above, as the record has none.
  statoPagine().RicostruisciDaRecord = Vero;
  CostruisceLaPagina(finestra);
  const auto dalRecord = Livelli(x1);
  const auto testiRecord = Testi(x1);
  // Three layers: the background plus the two photos.
  ASSERT_EQ(dalRecord.size(), 3u);
  ASSERT_EQ(testiRecord.size(), 1u);
  EXPECT_TRUE(QFile::exists(MiniaturaPagina(3)));
  EXPECT_EQ(Pagina(3).Foto[2].ParamRitaglio.left(1), QStringLiteral("|"));

  // The canvas is emptied first, so what the second build shows can only come from the files. The
  // slot position is zeroed and the thumbnail deleted as markers: the first must come back from
  // the layer, the second must stay missing.
  statoPagine().RicostruisciDaRecord = Falso;
  x1.RemoveAllLayers();
  x1.RemoveAllObjects();
  Pagina(3).Foto[1].PosX = 0;
  Pagina(3).Foto[1].PosY = 0;
  QFile::remove(MiniaturaPagina(3));
  CostruisceLaPagina(finestra);
  EXPECT_EQ(Livelli(x1), dalRecord);
  EXPECT_EQ(Testi(x1), testiRecord);
  EXPECT_EQ(Pagina(3).Foto[1].PosX, 40);  // the slots follow the layers
  EXPECT_EQ(Pagina(3).Foto[1].PosY, 60);
  EXPECT_FALSE(QFile::exists(MiniaturaPagina(3)));  // the file case writes nothing
}

TEST_F(Costruzione, RecordCaseDressesEachPhotoFromItsSlot) {
  MettiFoto(3, 1, Rosso, 40, 60, 150);  // landscape 60 x 40: 150 wide, 100 high
  // A 40 x 60 picture given no width. With the height of 120 set below, the width must come out as
  // 120 * 40 / 60 = 80, which is written back into the slot.
  DatiFoto& verticale = MettiFoto(3, 2, Blu, 300, 100, 0, 40, 60);
  verticale.Altezza = 120;  // portrait: sized by its height
  verticale.Ombra = 1;
  verticale.Trasparenza = 90;
  verticale.Bloccata = Vero;
  CostruisceLaPagina(finestra);
  ASSERT_EQ(x1.LayersCount(), 3);
  EXPECT_EQ(x1.LayersGetWidth(1), 150);
  EXPECT_EQ(x1.LayersGetHeight(1), 100);
  EXPECT_TRUE(prova::Simile(x1.LayerAt(1).image.pixelColor(75, 50), Rosso));
  EXPECT_EQ(x1.LayersGetPosX(1), 40);
  // The stored corner is the shadowed layer's: the layout fitting already took 5.1 pixels off.
  EXPECT_EQ(x1.LayersGetPosX(2), 300);
  EXPECT_EQ(x1.LayersGetPosY(2), 100);
  EXPECT_EQ(x1.LayersGetHeight(2), 120);  // the photo with its shadow keeps the slot's height
  EXPECT_EQ(x1.LayersGetTransparency(2), 90);
  EXPECT_TRUE(x1.LayersGetLocked(2));
  EXPECT_FALSE(x1.LayersGetLocked(1));
  EXPECT_EQ(Pagina(3).Foto[2].Larghezza, 80);
  // The layer name carries the slot's data as a string. Reading the page back relies on it, so
  // name and slot must agree once the build ends.
  EXPECT_EQ(x1.LayersGetName(2), StringaDatiLivelloDaSlot(Pagina(3).Foto[2]));
  // The build leaves the last filled slot as the current photo, while the canvas has no layer
  // selected (-1).
  EXPECT_EQ(album().FotoCorrente, 2);
  EXPECT_EQ(x1.LayersCurrent(), -1);
  // The key for a page with one landscape and one portrait photo.
  EXPECT_EQ(statoPagine().ChiaveOrientamentoPagina, QStringLiteral("O1V1"));
  EXPECT_EQ(statoPagine().OperazioneInCorso, Falso);
  // The background of model 1 of "Pittorico\", at the page size.
  EXPECT_EQ(x1.LayersGetWidth(0), 669);
  EXPECT_EQ(x1.LayersGetHeight(0), 473);
  EXPECT_TRUE(prova::Simile(x1.LayerAt(0).image.pixelColor(333, 222),
                            PixelModello(QStringLiteral("Pittorico"), 1, 333, 222)));
}

TEST_F(Costruzione, PagesRebuiltFromTheirRecordShowTheirToning) {
  struct Caso {
    const char* descrittore;
    bool grigio, seppia;
  };
  // The third field of the descriptor switches grey on and the fourth sepia. The mixed spellings
  // "false" and "TRUE" check that upper and lower case make no difference.
  const Caso casi[] = {
      {"Pittorico\\ | 255 | True | False", true, false},
      {"Pittorico\\ | 255 | false | TRUE", false, true},
      {"Pittorico\\ | 255 | True | True", true, true},
      {"Pittorico\\ | 255 | False | False", false, false},
  };
  const QPoint sonde[] = {{12, 9}, {333, 236}, {600, 400}};
  MettiFoto(3, 1, Rosso, 500, 380, 60);
  // A layout applied to the page rebuilds it too, and must not lose its toning either.
  const std::function<void()> costruttori[] = {[&] { CostruisceLaPagina(finestra); },
                                               [&] { CostruisceLaPaginaNascosta(finestra); }};
  for (const Caso& c : casi) {
    for (std::size_t quale = 0; quale < std::size(costruttori); ++quale) {
      SCOPED_TRACE(std::string(c.descrittore) + (quale == 0 ? " page" : " layout"));
      Pagina(3).Sfondo = QString::fromLatin1(c.descrittore);
      // Set again before each build: the preceding pass left page files with another toning, and
      // the record has to win over them.
      statoPagine().RicostruisciDaRecord = Vero;
      costruttori[quale]();
      for (const QPoint& s : sonde) {
        const QColor atteso = prova::Tonato(
            PixelModello(QStringLiteral("Pittorico"), 1, s.x(), s.y()), c.grigio, c.seppia);
        EXPECT_TRUE(prova::Simile(x1.LayerAt(0).image.pixelColor(s), atteso, 1));
        // The toned background must be in the layers file as well as on the canvas, or the page
        // would lose its toning when next shown from its files.
        EXPECT_TRUE(prova::Simile(PixelDelFile(FileLivelliPagina(3), 0, s.x(), s.y()), atteso, 1));
      }
      // Reading the page back (leaving it, a history step) keeps the same picture.
      const QColor prima = x1.LayerAt(0).image.pixelColor(sonde[1]);
      AggiornaDati(finestra);
      EXPECT_EQ(x1.LayerAt(0).image.pixelColor(sonde[1]), prima);
    }
  }
}

// With SalvaNavigSospeso set, the build fills the canvas but writes neither layers file nor
// thumbnail. In both kinds of build the offset for dropped photos goes back to 0, so the next
// photo dropped starts the cascade again.
TEST_F(Costruzione, BuildsOfASeriesAndTheCascadeOfDroppedPhotos) {
  MettiFoto(3, 1, Rosso, 40, 60);
  finestra.ScartoInserimento = 40;
  statoPagine().SalvaNavigSospeso = Vero;  // pages built in a row: the loop writes their files
  CostruisceLaPagina(finestra);
  EXPECT_EQ(x1.LayersCount(), 2);
  EXPECT_FALSE(QFile::exists(FileLivelliPagina(3)));
  EXPECT_FALSE(QFile::exists(MiniaturaPagina(3)));
  EXPECT_EQ(finestra.ScartoInserimento, 0);

  statoPagine().SalvaNavigSospeso = Falso;
  // The first build wrote nothing, so the layers file is saved here by hand; without it the second
  // build would take the record again.
  SalvaLivelliPagina_lyr(x1);
  finestra.ScartoInserimento = 30;
  CostruisceLaPagina(finestra);  // from its files this time
  EXPECT_EQ(x1.LayersCount(), 2);
  EXPECT_EQ(finestra.ScartoInserimento, 0);
}

// The counterpart of the build that ends on its last filled slot: with no photo to place,
// FotoCorrente keeps its 4. The page has its background layer and still gets its layers file.
TEST_F(Costruzione, PageWithoutPhotosKeepsTheCurrentSlot) {
  album().FotoCorrente = 4;
  CostruisceLaPagina(finestra);
  EXPECT_EQ(x1.LayersCount(), 1);
  EXPECT_EQ(album().FotoCorrente, 4);
  EXPECT_TRUE(QFile::exists(FileLivelliPagina(3)));
}

TEST_F(Costruzione, BackgroundStringIsAlwaysThePagesOwn) {
  // Page 4 is built first so that a different category and model are the last ones used. Page 8
  // must then show nothing of them.
  Pagina(4).Sfondo = QStringLiteral("Classico\\ | 200 | True | False");
  Pagina(4).NumeroModello = 5;
  MettiFoto(4, 1, Rosso, 10, 10);
  album().PaginaCorrente = 4;
  CostruisceLaPagina(finestra);
  // Then the logo page of an album with the logo option: its own picture, its own string.
  statoPagine().PaginaFinale = Vero;
  album().PaginaCorrente = 8;
  Pagina(8).NumeroModello = 3;
  CostruisceLaPagina(finestra);
  EXPECT_EQ(x1.LayersGetName(0), StringaDatiLivelloSfondo(Pagina(8).Sfondo, 3));
  // The picture is the logo model's, while the layer name checked above still holds page 8's own
  // string and model 3. Picture and descriptor differ on purpose on this page.
  const QImage logo(qEnvironmentVariable("QUARNELO4_PROGRAMMA") +
                    QStringLiteral("/Modello_O/modello pagina/Modello_pagina.jpg"));
  ASSERT_FALSE(logo.isNull());
  EXPECT_TRUE(prova::Simile(x1.LayerAt(0).image.pixelColor(334, 218), logo.pixelColor(334, 218)));
  // Leaving the page reads the same record back.
  AggiornaDati(finestra);
  EXPECT_EQ(Pagina(8).NumeroModello, 3);
  EXPECT_TRUE(Pagina(8).Sfondo.startsWith(QStringLiteral("Pittorico\\")));
}

// The layers file exists but does not read, and no rebuild is asked for: the builder has to fall
// back on the record by itself, not just when the file is missing.
TEST_F(Costruzione, DamagedLayersFileIsBuiltFromTheRecord) {
  MettiFoto(3, 1, Rosso, 40, 60);
  QFile danneggiato(FileLivelliPagina(3));
  ASSERT_TRUE(danneggiato.open(QIODevice::WriteOnly));
  danneggiato.write("non un file dei livelli");
  danneggiato.close();
  CostruisceLaPagina(finestra);
  ASSERT_EQ(x1.LayersCount(), 2);
  AggiornaDati(finestra);
  // The read back takes the slot from the layer, so the original photo's name survives only if the
  // fallback named the layer from the record.
  EXPECT_EQ(Pagina(3).Foto[1].NomeFotoOrigine, QStringLiteral("\\foto1.jpg"));
  imaging::ImageCanvas letto;
  EXPECT_TRUE(letto.LayersLoadFromFile(FileLivelliPagina(3)));  // written anew
}

// A page whose objects file is missing (an album written by another program) or cannot be read
// shows the texts of its record, with and without photos, and the page files keep them.
TEST_F(Costruzione, WithoutAReadableObjectsFileThePageShowsItsRecordsTexts) {
  for (const bool danneggiato : {false, true}) {
    for (const bool conFoto : {false, true}) {
      SCOPED_TRACE(std::string(danneggiato ? "damaged" : "missing") + (conFoto ? ", photo" : ""));
      // Record and both page files are cleared on each pass, because the pass before wrote files
      // that would otherwise read well and hide the case under test.
      Pagina(3) = DatiPagina{};
      QFile::remove(FileLivelliPagina(3));
      QFile::remove(FileOggettiPagina(3));
      if (danneggiato) {
        QFile f(FileOggettiPagina(3));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The header announces two objects and the file ends there, so reading it fails.
        f.write("Q4OGGETTI 1\noggetti 2\n");
      }
      if (conFoto) MettiFoto(3, 1, Rosso, 40, 60);
      // Slots 2 and 5 are filled, with empty ones around them. Empty slots are skipped, so these
      // become objects 0 and 1, in slot order.
      DatiTesto& t = Pagina(3).Testi[2];
      // The stored text has further fields after the bar; the TEXT property takes just what comes
      // before the first one, "Al mare".
      t.Testo = QStringLiteral("Al mare|11|0");
      t.Font = QStringLiteral("Arial");
      t.Dimensione = 24;
      t.PosX = 120;
      t.PosY = 380;
      t.Larghezza = 200;
      t.Altezza = 44;
      // The colour number has red in its lowest byte: 255 is 0x0000FF, which becomes "255,0,0" in
      // PENCOLOR.
      t.Colore = 255;
      t.Grassetto = Vero;
      Pagina(3).Testi[5].Testo = QStringLiteral("Secondo|11|0");
      CostruisceLaPagina(finestra);
      ASSERT_EQ(x1.ObjectsCount(), 2);
      EXPECT_EQ(x1.GetObjectProperty(0, QStringLiteral("TEXT")), QStringLiteral("Al mare"));
      EXPECT_EQ(x1.GetObjectProperty(0, QStringLiteral("LEFT")), QStringLiteral("120"));
      EXPECT_EQ(x1.GetObjectProperty(0, QStringLiteral("TOP")), QStringLiteral("380"));
      EXPECT_EQ(x1.GetObjectProperty(0, QStringLiteral("PENCOLOR")), QStringLiteral("255,0,0"));
      EXPECT_EQ(x1.GetObjectProperty(0, QStringLiteral("FONTBOLD")), QStringLiteral("1"));
      EXPECT_EQ(x1.GetObjectProperty(1, QStringLiteral("TEXT")), QStringLiteral("Secondo"));
      imaging::ImageCanvas letto;
      ASSERT_TRUE(letto.LoadFromFileIEV(FileOggettiPagina(3)));
      EXPECT_EQ(letto.ObjectsCount(), 2);
      // Shown again from the page files: the same texts.
      x1.RemoveAllObjects();
      CostruisceLaPagina(finestra);
      EXPECT_EQ(x1.ObjectsCount(), 2);
    }
  }
  // An objects file that reads decides, even when it holds fewer texts than the record.
  TestoNelFile(3, QStringLiteral("Dal file"));
  // The record still holds two texts and a rebuild from it is asked for, yet one text is expected:
  // the flag does not overrule an objects file that reads.
  statoPagine().RicostruisciDaRecord = Vero;
  CostruisceLaPagina(finestra);
  ASSERT_EQ(x1.ObjectsCount(), 1);
  EXPECT_EQ(x1.GetObjectProperty(0, QStringLiteral("TEXT")), QStringLiteral("Dal file"));
}

// A layers file from outside (an imported archive) with a layer where no canvas reaches: it is
// refused as damaged, and the page, its thumbnail and the layer check work from the record.
TEST_F(Costruzione, ALayersFileWithPositionsNoCanvasHoldsIsBuiltFromTheRecord) {
  // Both ends of int are tried. At the upper one, merely adding the layer's width of 20 to its
  // position would overflow.
  for (const int estremo : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    SCOPED_TRACE(estremo);
    Pagina(3) = DatiPagina{};
    MettiFoto(3, 1, Rosso, 40, 60);
    {
      // Made by hand: the canvas's writer refuses to write such a file.
      const auto [sfondo, crcSfondo] = BlackRows(40, 30);
      const auto [foto, crcFoto] = BlackRows(20, 20);
      // The enclosing block closes the file, and so flushes it, before the builder opens it.
      QFile ostile(FileLivelliPagina(3));
      ASSERT_TRUE(ostile.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ostile.write(CraftedLayersFile({{0, 0, 40, 30, 40, 30, &sfondo, crcSfondo},
                                      {estremo, estremo, 20, 20, 20, 20, &foto, crcFoto}}));
    }
    statoPagine().RicostruisciDaRecord = Falso;
    CostruisceLaPagina(finestra);
    ASSERT_EQ(x1.LayersCount(), 2);
    EXPECT_EQ(x1.LayersGetPosX(1), 40);
    EXPECT_EQ(Pagina(3).Foto[1].PosX, 40);
    EXPECT_TRUE(QFile::exists(MiniaturaPagina(3)));
    imaging::ImageCanvas letto;
    EXPECT_TRUE(letto.LayersLoadFromFile(FileLivelliPagina(3)));  // written anew from the record
    EXPECT_FALSE(ContrLivelliINdati(BaseFilePagina(3)));
  }
}

TEST_F(Costruzione, PersonalBackgroundComesFromTheTable) {
  const QString cartella = casa->percorso(u"personali/pagina/");
  ASSERT_TRUE(QDir().mkpath(cartella));
  QImage personale(669, 473, QImage::Format_RGB32);
  personale.fill(QColor(20, 160, 90));
  ASSERT_TRUE(personale.save(cartella + QStringLiteral("1702983456.jpg"), "JPEG", 100));
  // The row in use is 1. The background is found by file name: model number 1702983456 matches
  // "1702983456.jpg", and the picture is read from that row's page folder.
  TabellaSfondiPersonali tabella(3);
  tabella[1][ColCartellaNav] = casa->percorso(u"personali/nav/");
  tabella[1][ColNomeFile] = QStringLiteral("1702983456.jpg");
  tabella[1][ColCartellaPagina] = cartella;
  // The window receives the address of this local table, so the table has to outlive the build
  // below.
  finestra.SfondiPersonaliAlbum = &tabella;
  Pagina(3).Sfondo = QStringLiteral("personalizzati del 18-12\\ | 255 | False | False");
  Pagina(3).NumeroModello = 1702983456;
  CostruisceLaPagina(finestra);
  EXPECT_TRUE(prova::Simile(x1.LayerAt(0).image.pixelColor(100, 100), QColor(20, 160, 90)));
}

TEST_F(Costruzione, APreviewNameLeavingTheWorkingFolderIsNotRead) {
  // A real picture is saved outside the working folder, and the slot's name climbs towards it with
  // "..". The photo keeps its layer, so slots and layers still match, but the layer has no image.
  QImage fuori(60, 40, QImage::Format_RGB32);
  fuori.fill(Rosso);
  ASSERT_TRUE(fuori.save(casa->percorso(u"segreto.jpg"), "JPEG"));
  DatiFoto& f = MettiFoto(3, 1, Blu, 10, 10);
  f.NomeFotoLocale = QStringLiteral("\\..\\..\\..\\..\\segreto.jpg");
  CostruisceLaPagina(finestra);
  ASSERT_EQ(x1.LayersCount(), 2);
  EXPECT_TRUE(x1.LayerAt(1).image.isNull());
}

TEST_F(Costruzione, OutsideTheAlbumPagesNothingIsBuilt) {
  // Records 1 and 2 lie before the album pages and 9 and 10 after them; for these the build must
  // leave no layers file.
  for (int p : {1, 2, 9, 10}) {
    album().PaginaCorrente = static_cast<std::int16_t>(p);
    CostruisceLaPagina(finestra);
    EXPECT_FALSE(QFile::exists(FileLivelliPagina(p)));
  }
}

TEST_F(Costruzione, LastRecordOfThePageLoops) {
  // The expected values follow two sums. The composition ends at pages - 2, plus 1 with a final
  // page, minus 1 each for an opening and a closing text: 24 - 2 + 1 - 1 = 22 in the fifth case.
  // The album ends at pages - 2 whatever the options: 18 for 20 pages.
  struct Caso {
    int pagine;
    bool finale;
    int inizio, fine;
    int composizione, album;
  };
  const Caso casi[] = {
      {24, false, 0, 0, 22, 22}, {24, true, 0, 0, 23, 22}, {24, false, 1, 1, 20, 22},
      {24, false, 1, 0, 21, 22}, {24, true, 0, 1, 22, 22}, {20, false, 0, 1, 17, 18},
  };
  for (const Caso& c : casi) {
    album().NumeroPagine = static_cast<std::int16_t>(c.pagine);
    statoPagine().PaginaFinale = c.finale ? Vero : Falso;
    album().TestoInizio = static_cast<std::uint8_t>(c.inizio);
    album().TestoFine = static_cast<std::uint8_t>(c.fine);
    EXPECT_EQ(CalcolaPaginaFinale(), c.composizione);
    // Album-wide editing covers every album page, whatever the last composition left.
    EXPECT_EQ(UltimaPaginaAlbum(), c.album);
  }
}

TEST_F(Costruzione, PhotoFittedIntoALayoutCell) {
  // A reference to the slot, so the checks below see what the fitting writes there besides what it
  // does to the layer.
  DatiFoto& f = MettiFoto(3, 1, Rosso, 0, 0);
  f.RapportoDim = 1.5f;
  f.ParamRitaglio = QStringLiteral("ritaglio|1,2");
  CostruisceLaPagina(finestra);
  album().FotoCorrente = 1;
  x1.LayersCurrent(1);

  // The cell is text: left, top, width, height and angle.
  AdattaMisureLayout(x1, {"100", "50", "300", "200", "0"}, 1);
  EXPECT_EQ(x1.LayersGetPosX(1), 100);
  EXPECT_EQ(x1.LayersGetPosY(1), 50);
  EXPECT_EQ(x1.LayersGetWidth(1), 300);
  EXPECT_EQ(x1.LayersGetHeight(1), 200);
  EXPECT_EQ(f.PosX, 100);
  EXPECT_EQ(f.Larghezza, 300);
  EXPECT_EQ(f.Rotazione, 0);
  // Only the part after the bar is replaced: with angle 0 it becomes empty, and the crop part
  // before it stays. The copy in the layer name must change with it.
  EXPECT_EQ(f.ParamRitaglio, QStringLiteral("ritaglio|"));
  EXPECT_EQ(CampiDaStringa(x1.LayersGetName(1))[CampoParamRitaglio], QStringLiteral("ritaglio|"));

  f.Ombra = 1;
  AdattaMisureLayout(x1, {"100", "50", "300", "200", "12,5"}, 1);
  EXPECT_EQ(x1.LayersGetPosX(1), 95);  // CLng(94.9)
  // The shadow moves the corner by 5.1 pixels on both axes: 50 - 5.1 = 44.9, rounded to 45.
  EXPECT_EQ(x1.LayersGetPosY(1), 45);
  EXPECT_FLOAT_EQ(f.Rotazione, 12.5f);
  // With an angle the part after the bar is filled again, here with 1,5, equal to the ratio 1.5
  // set above and written with a decimal comma like the cell's angle.
  EXPECT_EQ(f.ParamRitaglio, QStringLiteral("ritaglio|1,5"));

  // An empty string must stay empty: the fitting does not add a bar to a photo that had no crop
  // data.
  f.ParamRitaglio.clear();
  AdattaMisureLayout(x1, {"10", "10", "90", "60", "0"}, 1);
  EXPECT_TRUE(f.ParamRitaglio.isEmpty());
  EXPECT_EQ(x1.LayersGetWidth(1), 90);

  // A layer the canvas does not have, or a short cell: nothing.
  AdattaMisureLayout(x1, {"1", "1", "1", "1", "0"}, 5);
  AdattaMisureLayout(x1, {"1", "1", "1"}, 1);
  // The 5 is left from the 90 x 60 fit, the shadow still being on: 10 - 5.1 = 4.9, rounded. Had
  // the short cell been applied, the position would have moved.
  EXPECT_EQ(x1.LayersGetPosX(1), 5);
}

}  // namespace
