// Background models on one page or on every album page, grey and sepia toning, and the page
// display step with its fixed page images.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "album/FilePagina.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/GruppoPagine.h"
#include "editing/pages/ModelliSfondo.h"
#include "editing/pages/StatoPagine.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/controls.h"
#include "platform/imaging/ImageCanvasWidget.h"
#include "tests/album/AmbientePagine.h"

using namespace q4;
using q4::prova::AmbientePagine;

namespace {

// A background model is chosen through the album's scope, category and model number, and
// AggiornaModello carries it into the page records, the canvas and the page files. The tests
// compare pixels read from those places with the model picture toned by the test helpers. Album
// scope rewrites every album page and returns to the page shown before, while page scope works on
// the shown page alone. The second fixture gives the window real widgets and checks what
// AggiornaGruppoPagine shows, hides and records for each kind of record.
QByteArray Contenuto(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Positions in pixels of the background layer, spread out so that a shifted or wrongly scaled
// picture is noticed.
const QPoint Sonde[] = {{12, 9}, {333, 236}, {600, 400}, {90, 420}};

class Sfondi : public AmbientePagine {
 protected:
  // This gives a reference into the record array and does not change the current page, so any page
  // can be prepared while another one is shown.
  DatiPagina& Pagina(int p) { return album().Pagine[static_cast<std::size_t>(p)]; }
};

TEST_F(Sfondi, AlbumWideBackgroundWithGreyAndSepiaReachesEveryAlbumPage) {
  struct Tono {
    bool grigio, seppia;
  };
  // One entry for each of the records 3 to 8, found by p - 3; the third has both tones on.
  const Tono toni[] = {{true, false},  {false, true}, {true, true},
                       {false, false}, {true, false}, {false, true}};
  for (int p = 3; p <= 8; ++p) {
    const Tono& t = toni[p - 3];
    // Each page gets its own level, 203 to 208, so values carried from one page to another would
    // show. The sepia flag is written "true" in lower case and must be read all the same.
    Pagina(p).Sfondo = QStringLiteral("Pittorico\\ | %1 | %2 | %3")
                           .arg(200 + p)
                           .arg(t.grigio ? "True" : "False")
                           .arg(t.seppia ? "true" : "False");
    MettiFoto(p, 1, QColor(20, 20, 200), 30, 40);
  }
  // The cover keeps its own files; the last composition left two pages for a text.
  Pagina(1).Sfondo = QStringLiteral("copertina\\ | 255 | False | False");
  // Saving an empty canvas gives the cover a file whose bytes are compared after the change.
  imaging::ImageCanvas copertina;
  ASSERT_TRUE(copertina.LayersSaveToFile(FileLivelliPagina(1), 1));
  const QByteArray fileCopertina = Contenuto(FileLivelliPagina(1));
  album().TestoInizio = 1;
  album().TestoFine = 1;
  {
    imaging::ImageCanvas testi;
    testi.SetObjectProperty(testi.AddObject(), QStringLiteral("TEXT"), QStringLiteral("Fine"));
    ASSERT_TRUE(testi.SaveToFileIEV(FileOggettiPagina(8)));
  }
  std::vector<DatiPagina> copertine;
  for (int p : {1, 2, 9, 10}) copertine.push_back(Pagina(p));

  // A page in the middle of the album, neither the first nor the last visited, so finding it
  // current afterwards means that it was put back.
  album().PaginaCorrente = 4;
  album().AmbitoFoto = QStringLiteral("album");
  album().CategoriaSfondi = QStringLiteral("Classico\\");
  album().ModelloCorrente = 4;
  int mostrata = 0;
  // The callback shows the page again as the navigation buttons would. It is counted because it
  // must run once for the whole change, not once per page.
  finestra.PulsantiNavigPagine = [&] {
    ++mostrata;
    AggiornaGruppoPagine(finestra);
  };
  AggiornaModello(finestra);

  EXPECT_NE(album().AlbumModificato, Falso);
  EXPECT_EQ(album().PaginaCorrente, 4);
  EXPECT_EQ(mostrata, 1);
  for (int p = 3; p <= 8; ++p) {
    SCOPED_TRACE(p);
    const Tono& t = toni[p - 3];
    EXPECT_EQ(Pagina(p).NumeroModello, 4);
    const DescrittoreSfondo d = LeggiDescrittoreSfondo(Pagina(p).Sfondo);
    EXPECT_EQ(d.Categoria, QStringLiteral("Classico\\"));
    // Only the category is replaced; level and tones remain those the page had before.
    EXPECT_EQ(d.Livello, 200 + p);
    EXPECT_EQ(d.Grigio, t.grigio);
    EXPECT_EQ(d.Seppia, t.seppia);
    for (const QPoint& s : Sonde) {
      // The stored pixels are compared with the toned model at full strength, so the level of the
      // page must not be mixed into them.
      const QColor atteso = prova::Tonato(PixelModello(QStringLiteral("Classico"), 4, s.x(), s.y()),
                                          t.grigio, t.seppia);
      const QColor visto = PixelDelFile(FileLivelliPagina(p), 0, s.x(), s.y());
      EXPECT_TRUE(prova::Simile(visto, atteso, 1))
          << "at " << s.x() << "," << s.y() << ": " << visto.name().toStdString() << " instead of "
          << atteso.name().toStdString();
    }
    imaging::ImageCanvas letto;
    ASSERT_TRUE(letto.LayersLoadFromFile(FileLivelliPagina(p)));
    // The background was exchanged and the photo layer is still there.
    EXPECT_EQ(letto.LayersCount(), 2);
    EXPECT_TRUE(QFile::exists(MiniaturaPagina(p)));
  }
  imaging::ImageCanvas testi;
  ASSERT_TRUE(testi.LoadFromFileIEV(FileOggettiPagina(8)));
  EXPECT_EQ(testi.ObjectsCount(), 1);  // the last page kept its text

  int i = 0;
  for (int p : {1, 2, 9, 10}) EXPECT_EQ(Pagina(p), copertine[static_cast<std::size_t>(i++)]) << p;
  EXPECT_EQ(Contenuto(FileLivelliPagina(1)), fileCopertina);
  for (int p : {2, 9, 10}) EXPECT_FALSE(QFile::exists(FileLivelliPagina(p))) << p;
}

// The scopes "pagina" and "foto" must have the same effect on the background, so both run through
// the same checks.
TEST_F(Sfondi, PageScopeAppliesTheBackgroundToTheShownPageOnly) {
  for (const char* ambito : {"pagina", "foto"}) {
    SCOPED_TRACE(ambito);
    // The first pass left the flag set, and the second has to prove the change by itself.
    album().AlbumModificato = Falso;
    ui::ListBox storia(nullptr);
    finestra.List2 = &storia;
    statoCanvas().StoriaAttiva = Vero;
    Pagina(4).Sfondo = QStringLiteral("Pittorico\\ | 180 | True | False");
    const DatiPagina altra = Pagina(5);
    album().PaginaCorrente = 4;
    // The page has to be on the canvas first, because this scope changes the background of the
    // page being shown.
    CostruisceLaPagina(finestra);
    album().AmbitoFoto = QString::fromLatin1(ambito);
    album().CategoriaSfondi = QStringLiteral("Classico\\");
    album().ModelloCorrente = 6;
    AggiornaModello(finestra);

    // The new category stands directly before the separator, without the space of the old text;
    // 180 and the two flags are carried over.
    EXPECT_EQ(Pagina(4).Sfondo, QStringLiteral("Classico\\| 180 | True | False"));
    EXPECT_EQ(Pagina(4).NumeroModello, 6);
    EXPECT_EQ(Pagina(5), altra);
    EXPECT_NE(album().AlbumModificato, Falso);
    EXPECT_NE(statoPagine().SfondoGrigio, Falso);
    EXPECT_TRUE(prova::Simile(x1.LayerAt(0).image.pixelColor(333, 236),
                              prova::Grigio(PixelModello(QStringLiteral("Classico"), 6, 333, 236)),
                              1));
    EXPECT_EQ(CampiDaStringa(x1.LayersGetName(0))[CampoDescrittoreSfondo], Pagina(4).Sfondo);
    // A single entry shows that building the page recorded nothing and that the change was
    // recorded once.
    ASSERT_EQ(storia.ListCount(), 1);
    EXPECT_EQ(storia.List(0), QStringLiteral("modifica sfondo"));
  }
}

TEST_F(Sfondi, CoverRecordsAndAnUnknownScope) {
  album().AmbitoFoto = QStringLiteral("pagina");
  album().CategoriaSfondi = QStringLiteral("Classico\\");
  album().ModelloCorrente = 2;
  // The first two records are the cover and its inner side: the command must leave them as they
  // are and not mark the album as modified.
  for (int p : {1, 2}) {
    album().PaginaCorrente = static_cast<std::int16_t>(p);
    const DatiPagina prima = Pagina(p);
    AggiornaModello(finestra);
    EXPECT_EQ(Pagina(p), prima);
    EXPECT_EQ(album().AlbumModificato, Falso);
  }
  // No scope chosen yet: only the category of the descriptor changes.
  album().PaginaCorrente = 3;
  album().AmbitoFoto.clear();
  AggiornaModello(finestra);
  EXPECT_EQ(Pagina(3).Sfondo, QStringLiteral("Classico\\| 255 | False | False"));
  // Model 2 was selected, but without a scope it does not reach the record, although the album
  // counts as modified.
  EXPECT_EQ(Pagina(3).NumeroModello, 1);
  EXPECT_NE(album().AlbumModificato, Falso);
}

TEST_F(Sfondi, GreyAndSepiaButtonsReloadTheUntouchedPicture) {
  ui::ListBox storia(nullptr);
  finestra.List2 = &storia;
  statoCanvas().StoriaAttiva = Vero;
  CostruisceLaPagina(finestra);
  const QPoint s(333, 236);
  // Taken from the model picture itself and not from the canvas, so it does not depend on any
  // toning done before.
  const QColor originale = PixelModello(QStringLiteral("Pittorico"), 1, s.x(), s.y());

  struct Caso {
    const char* descrittore;
    QColor atteso;
    const char* passo;
  };
  // The order matters: plain follows grey, and colours can only return if the picture is loaded
  // again. With both flags on, sepia wins in the picture and in the name of the step.
  const Caso casi[] = {
      {"Pittorico\\ | 255 | True | False", prova::Grigio(originale), "aggiorna sfondo < grigio >"},
      {"Pittorico\\ | 255 | False | False", originale, "aggiorna sfondo"},
      {"Pittorico\\ | 255 | false | True", prova::Seppia(originale), "aggiorna sfondo < seppia >"},
      {"Pittorico\\ | 255 | True | True", prova::Seppia(originale), "aggiorna sfondo < seppia >"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.descrittore);
    Pagina(3).Sfondo = QString::fromLatin1(c.descrittore);
    album().FotoCorrente = 0;
    AggiornaModelloGrigioSeppia(finestra);
    EXPECT_TRUE(prova::Simile(x1.LayerAt(0).image.pixelColor(s), c.atteso, 1));
    // The list grows with every case, so only its last entry belongs to this one.
    EXPECT_EQ(storia.List(storia.ListCount() - 1), QString::fromUtf8(c.passo));
    EXPECT_EQ(x1.LayersCurrent(), 0);
  }
  // The last case had both flags on. Both stay set, although only sepia shows.
  EXPECT_NE(statoPagine().SfondoGrigio, Falso);
  EXPECT_NE(statoPagine().SfondoSeppia, Falso);
}

// The two ends of the album have pictures of their own. Between them the even records take one
// page picture and the odd ones the other, inner cover sides included.
TEST(ImmaginiFisse, NameByRecord) {
  EXPECT_EQ(NomeImmagineFissa(1, 24), QStringLiteral("COPERTINA"));
  EXPECT_EQ(NomeImmagineFissa(24, 24), QStringLiteral("RETRO"));
  EXPECT_EQ(NomeImmagineFissa(2, 24), QStringLiteral("PRIMA"));
  EXPECT_EQ(NomeImmagineFissa(3, 24), QStringLiteral("ULTIMA"));
  EXPECT_EQ(NomeImmagineFissa(22, 24), QStringLiteral("PRIMA"));
  EXPECT_EQ(NomeImmagineFissa(23, 24), QStringLiteral("ULTIMA"));
}

// The window gets the addresses of widgets owned by the fixture, and each test reads the outcome
// from the widgets themselves.
class Visualizzazione : public AmbientePagine {
 protected:
  void SetUp() override {
    AmbientePagine::SetUp();
    finestra.ImageEnX1 = &tela;
    finestra.TextPagina = &numero;
    finestra.List2 = &storia;
    finestra.PictCancellaEffetto = &cancella;
    finestra.PictCopertina = &copertina;
    finestra.Pict_p_storia = &pStoria;
    finestra.Pict_GestionePagine = &gestione;
    finestra.PictCaricaFoto = &carica;
    finestra.adattaPagina = [this] { ++adattamenti; };
    // A Qt widget without a parent stays hidden until it is shown. Showing them all first makes a
    // hidden one the work of the code under test.
    for (QWidget* w : {static_cast<QWidget*>(&tela), static_cast<QWidget*>(&cancella),
                       static_cast<QWidget*>(&copertina), static_cast<QWidget*>(&pStoria),
                       static_cast<QWidget*>(&gestione), static_cast<QWidget*>(&carica)})
      w->show();
  }

  // True only when all four tools are visible. The history panel is left out because it also
  // depends on whether the history is on.
  bool Strumenti() const {
    return !cancella.isHidden() && !copertina.isHidden() && !gestione.isHidden() &&
           !carica.isHidden();
  }

  imaging::ImageCanvasWidget tela;
  ui::TextBox numero{nullptr};
  ui::ListBox storia{nullptr};
  ui::PictureBox cancella{nullptr}, copertina{nullptr}, pStoria{nullptr}, gestione{nullptr},
      carica{nullptr};
  int adattamenti = 0;
};

TEST_F(Visualizzazione, EachRecordShowsItsFramePictureAndItsTools) {
  statoCanvas().StoriaAttiva = Vero;
  struct Caso {
    int record;
    bool laser;
    const char* numero;
    QSize cornice;
    bool pagina;
  };
  // The number is the record less 2, so record 9 gives "7"; the two outer covers have none. The
  // frame size follows the printer type, 714 by 490 for laser and 716 by 464 otherwise.
  const Caso casi[] = {
      {3, true, "1", {714, 490}, true},  {4, false, "2", {716, 464}, true},
      {2, true, "0", {714, 490}, false}, {9, true, "7", {714, 490}, false},
      {1, false, "", {716, 464}, false}, {10, true, "", {714, 490}, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.record);
    album().TipoStampante = c.laser ? Vero : Falso;
    album().PaginaCorrente = static_cast<std::int16_t>(c.record);
    // The frame is removed first, so the size measured below comes from this pass.
    xPagina.Clear();
    AggiornaGruppoPagine(finestra);
    EXPECT_EQ(numero.Text(), QString::fromLatin1(c.numero));
    EXPECT_EQ(xPagina.LayersGetWidth(0), c.cornice.width());
    EXPECT_EQ(xPagina.LayersGetHeight(0), c.cornice.height());
    EXPECT_EQ(Strumenti(), c.pagina);
    EXPECT_EQ(!pStoria.isHidden(), c.pagina);
    EXPECT_EQ(!tela.isHidden(), c.pagina);
    // Showing an album page also builds its file, while showing a cover record must not create
    // one.
    EXPECT_EQ(QFile::exists(FileLivelliPagina(c.record)), c.pagina);
    EXPECT_EQ(statoCanvas().TestoCorrente, -1);
    // The list holds one entry on every pass, so the history starts again with each page shown.
    ASSERT_EQ(storia.ListCount(), 1);
    EXPECT_EQ(storia.List(0), QStringLiteral("apri"));
  }
  // The view is fitted once for each of the six records.
  EXPECT_EQ(adattamenti, 6);
}

TEST_F(Visualizzazione, PhotographicPrinterFramesAndTheHistoryWhileOpening) {
  album().TipoStampante = Falso;
  album().PaginaCorrente = 4;
  AggiornaGruppoPagine(finestra);
  // The expected picture is read from the program's own folder, so the variable has to be set; the
  // check below stops the test if the picture cannot be loaded.
  const QImage prima(qEnvironmentVariable("QUARNELO4_PROGRAMMA") +
                     QStringLiteral("/Modello_O/Fondini/PRIMA 20x30.jpg"));
  ASSERT_FALSE(prima.isNull());
  // Record 4 is even and therefore takes the PRIMA picture, here in its version for the
  // photographic printer.
  EXPECT_TRUE(
      prova::Simile(xPagina.LayerAt(0).image.pixelColor(2, 200), prima.pixelColor(2, 200), 1));
  EXPECT_TRUE(pStoria.isHidden());   // the history is off
  EXPECT_EQ(storia.ListCount(), 0);  // nothing recorded while it is off

  statoCanvas().StoriaAttiva = Vero;
  // The same page is shown again, now with the history on, which gives the single entry that the
  // next step must leave alone.
  AggiornaGruppoPagine(finestra);
  ASSERT_EQ(storia.ListCount(), 1);
  fondazione().MsgConElenco = Vero;  // an album is being opened: the history stays
  album().PaginaCorrente = 5;
  AggiornaGruppoPagine(finestra);
  EXPECT_EQ(storia.ListCount(), 1);
  EXPECT_EQ(finestra.TipoOggetto, QStringLiteral("foto"));
}

}  // namespace
