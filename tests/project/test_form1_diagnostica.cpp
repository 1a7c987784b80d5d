// The layer diagnostic window: the stored and the live values of a layer side by side, the
// background layer, stepping through the layers, the refresh, the titles, the picture of the
// layer, the smallest size, and its opening from the two editors.
#include <QDir>
#include <QFileInfo>

#include "album/StringaDatiLivello.h"
#include "foundation/CartellaProgramma.h"
#include "platform/imaging/ImageCanvas.h"
#include "project/Form1Diagnostica.h"
#include "tests/foundation/dialoghi.h"
#include "tests/project/Supporto.h"

namespace q4::prova {
namespace {

using diagnostica::Form1;

class Form1Test : public ConDialoghi {
 protected:
  void SetUp() override {
    ConDialoghi::SetUp();
    resetProgetto();
    StatoFondazione& f = fondazione();
    f.PercorsoDati = casa->documenti() + QStringLiteral("/QUARNELO4");
    f.PercorsoLavoro = f.PercorsoDati + QStringLiteral("/progetti/Temp");
    f.PercorsoModelliPagina = QStringLiteral("/Modello_O/Modelli Pagina/");
    f.PercorsoSfondiPersNav = f.PercorsoLavoro + QStringLiteral("/SfondiPersonali/orizzontali/nav");
    f.EditorAttivo = QStringLiteral("Singola");
    ASSERT_TRUE(QDir().mkpath(f.PercorsoSfondiPersNav));

    StatoAlbum& a = album();
    a.NumeroPagine = 10;
    InizializzaReraRidad();
    a.PaginaCorrente = 7;  // album page 5
    DatiPagina& r = a.Pagine[7];
    r.Sfondo = QStringLiteral("Pittorico\\ | 200 | True | False");
    r.NumeroModello = 3;
    r.Foto[0].NomeFotoLocale = QStringLiteral("\\sfondo_locale.jpg");
    DatiFoto& s = r.Foto[1];
    s.NomeFotoOrigine = QStringLiteral("\\mare.jpg");
    s.NomeFotoLocale = QStringLiteral("\\mare_7_1.jpg");
    s.PosX = 10;
    s.PosY = -4;
    s.Altezza = 100.5f;
    s.Larghezza = 150;
    s.RapportoDim = 1.5f;
    s.Orientamento = QStringLiteral("O");
    s.Rotazione = -12.5f;
    s.Riflette = QStringLiteral("1;0");
    s.VariazioneColori = QStringLiteral("1;1;1");
    s.LumContrSatur = QStringLiteral("0;0;0");
    s.Grigio = Vero;
    s.Ombra = 1;
    s.Maschera = QStringLiteral("ovali\\02");
    s.Cornice = QString();
    s.ParamRitaglio = QStringLiteral("ritaglio|0,75");
    s.Bloccata = Falso;
    s.Trasparenza = 200;
    a.FotoCorrente = 1;
    ASSERT_TRUE(ScriviJpeg(f.PercorsoLavoro + QStringLiteral("/mare_7_1.jpg"), 30, 20, Qt::red));

    // The canvas: the background, the photo (its live values differ here and there), a second
    // photo layer.
    pagina.LayersSetName(0, StringaDatiLivelloSfondo(r.Sfondo, r.NumeroModello));
    pagina.LayersAdd();
    CampiLivello c = CampiDaStringa(StringaDatiLivelloDaSlot(s));
    c[CampoRotazione] = QStringLiteral("12.5");
    c[CampoTrasparenza] = QStringLiteral("180");
    c[CampoRapportoDim] = QStringLiteral(" 1,25 ");
    pagina.LayersSetName(1, UnisciCampiLivello(c));
    pagina.LayersSetPosX(1, 12);
    pagina.LayersSetPosY(1, -4);
    pagina.LayersSetWidth(1, 151);
    pagina.LayersSetHeight(1, 100);
    pagina.LayersAdd();
    pagina.LayersSetName(2, QStringLiteral("\\altra.jpg [ \\altra_7_2.jpg [ 0;0"));
    pagina.LayersCurrent(1);
    diagnostica::sorgentiDiagnostica().CanvasPagina = [this] { return &pagina; };
    diagnostica::sorgentiDiagnostica().CanvasCopertina = [this] { return &copertina; };
  }
  void TearDown() override {
    resetForms();
    diagnostica::sorgentiDiagnostica() = {};
    resetProgetto();
    ConDialoghi::TearDown();
  }

  // The window opened from the page editor, beside it.
  Form1& Apri() {
    diagnostica::ApriDiagnosticaPagina();
    return forms().Form1();
  }

  imaging::ImageCanvas pagina, copertina;
};

std::vector<QStringList> Righe(const ui::ListView& l) {
  std::vector<QStringList> v;
  for (int r = 0; r < l.RowCount(); ++r)
    v.push_back({l.Cell(r, 0), l.Cell(r, 1), l.Cell(r, 2), l.Cell(r, 3)});
  return v;
}

QStringList R(const char* tipo, const QString& dati, const QString& vivo) {
  return {QString(), QString::fromUtf8(tipo), dati, vivo};
}

const char* const EtichetteFoto[] = {"foto origine",
                                     "foto anteprima",
                                     "posizione    X",
                                     "posizione    Y",
                                     "altezza      H",
                                     "larghezza    W",
                                     "rapporto dim.",
                                     "orientamento",
                                     "rotazione",
                                     "riflette",
                                     "colori",
                                     "lum. sat. contr.",
                                     "grigio",
                                     "ombra",
                                     "maschera",
                                     "cornice",
                                     "ritaglio | rapporto con rotazione",
                                     "foto bloccata",
                                     "trasparenza"};

TEST_F(Form1Test, UnLivelloFotoMostraIValoriRegistratiAccantoAQuelliDelCanvas) {
  Form1& f = Apri();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.ListView1->ColumnCount(), 4);
  EXPECT_EQ(f.ListView1->ColumnWidth(0), 0);
  EXPECT_EQ(f.ListView1->ColumnHeader(1), QStringLiteral("Tipo"));
  EXPECT_EQ(f.ListView1->ColumnHeader(2), QStringLiteral("File dati"));
  EXPECT_EQ(f.ListView1->ColumnHeader(3), QStringLiteral("ImagenEx"));
  const std::vector<QStringList> atteso = {
      R("foto origine", QStringLiteral("\\mare.jpg"), QStringLiteral("\\mare.jpg")),
      R("foto anteprima", QStringLiteral("\\mare_7_1.jpg"), QStringLiteral("\\mare_7_1.jpg")),
      R("posizione    X", QStringLiteral("10"), QStringLiteral("12")),
      R("posizione    Y", QStringLiteral("-4"), QStringLiteral("-4")),
      R("altezza      H", QStringLiteral("100,5"), QStringLiteral("100")),
      R("larghezza    W", QStringLiteral("150"), QStringLiteral("151")),
      R("rapporto dim.", QStringLiteral("1,5"), QStringLiteral("1,25")),
      R("orientamento", QStringLiteral("O"), QStringLiteral("O")),
      R("rotazione", QStringLiteral("-12,5"), QStringLiteral("12,5")),
      R("riflette", QStringLiteral("1;0"), QStringLiteral("1;0")),
      R("colori", QStringLiteral("1;1;1"), QStringLiteral("1;1;1")),
      R("lum. sat. contr.", QStringLiteral("0;0;0"), QStringLiteral("0;0;0")),
      R("grigio", QStringLiteral("Vero"), QStringLiteral("True")),
      R("ombra", QStringLiteral("1"), QStringLiteral("1")),
      R("maschera", QStringLiteral("ovali\\02"), QStringLiteral("ovali\\02")),
      R("cornice", QString(), QString()),
      R("ritaglio | rapporto con rotazione", QStringLiteral("ritaglio|0,75"),
        QStringLiteral("ritaglio|0,75")),
      R("foto bloccata", QStringLiteral("Falso"), QStringLiteral("False")),
      R("trasparenza", QStringLiteral("200"), QStringLiteral("180"))};
  EXPECT_EQ(Righe(*f.ListView1), atteso);
  EXPECT_EQ(f.Label1->Caption(), QStringLiteral("\\mare_7_1.jpg"));
  EXPECT_EQ(f.Label2->Caption(), QStringLiteral("foto del livello 1"));
  ASSERT_EQ(f.ImageEnMultiX1->ThumbCount(), 1);
  EXPECT_EQ(f.ImageEnMultiX1->ThumbFileName(0),
            fondazione().PercorsoLavoro + QStringLiteral("/mare_7_1.jpg"));
  EXPECT_EQ(f.ImageEnMultiX1->ThumbWidth(), 138);
  EXPECT_EQ(f.ImageEnMultiX1->ThumbHeight(), 138);
  // Shown for the first time, the window lays itself out and names the album page.
  EXPECT_EQ(f.Caption(),
            QStringLiteral("compara i parametri delle foto registrati nella pagina 5"));
  // Every refresh makes the background the current layer of the page editor's canvas.
  EXPECT_EQ(pagina.LayersCurrent(), 0);
}

TEST_F(Form1Test, LoSfondoMostraDescrittoreENumeroPoiSoloTrattini) {
  album().FotoCorrente = 0;
  Form1& f = Apri();
  const std::vector<QStringList> righe = Righe(*f.ListView1);
  ASSERT_EQ(righe.size(), 19u);
  EXPECT_EQ(righe[0], R("Sfondo | Trasparenza | Scala di grigio | Seppia",
                        QStringLiteral("Pittorico\\ | 200 | True | False"),
                        QStringLiteral("Pittorico\\ | 200 | True | False ")));
  EXPECT_EQ(righe[1], R("Nr sfondo", QStringLiteral("3"), QStringLiteral("3")));
  for (std::size_t i = 2; i < 19; ++i)
    EXPECT_EQ(righe[i], R(EtichetteFoto[i], QStringLiteral("-"), QStringLiteral("-")));
  EXPECT_EQ(f.Label2->Caption(), QStringLiteral("     sfondo"));
  EXPECT_EQ(f.Label1->Caption(), QStringLiteral("\\sfondo_locale.jpg"));
  ASSERT_EQ(f.ImageEnMultiX1->ThumbCount(), 1);
  EXPECT_EQ(f.ImageEnMultiX1->ThumbFileName(0),
            PercorsoProgrammaLettura(u"/Modello_O/Modelli Pagina/Pittorico/nav/03.jpg"));
}

TEST_F(Form1Test, LoSfondoPersonaleMostraLaSuaMiniaturaDallaCartellaDiLavoroODalProgramma) {
  album().FotoCorrente = 0;
  DatiPagina& r = album().Pagine[7];
  r.Sfondo = QStringLiteral("personalizzati\\ | 255 | False | False");
  r.NumeroModello = 7;
  const QString nav = fondazione().PercorsoSfondiPersNav + QStringLiteral("/07.jpg");
  ASSERT_TRUE(ScriviJpeg(nav, 30, 20, Qt::green));
  EXPECT_EQ(Apri().ImageEnMultiX1->ThumbFileName(0), nav);
  resetForms();
  ASSERT_TRUE(QFile::remove(nav));
  EXPECT_EQ(Apri().ImageEnMultiX1->ThumbFileName(0),
            PercorsoProgrammaLettura(u"/Modello_O/Modelli Pagina/personalizzati/nav/07.jpg"));
}

TEST_F(Form1Test, IPulsantiScorronoILivelliEGiranoAgliEstremi) {
  album().FotoCorrente = 0;
  Form1& f = Apri();
  QTest::mouseClick(f.Command1, Qt::LeftButton);
  EXPECT_EQ(f.LivelloMostrato, 2);
  EXPECT_EQ(f.Label2->Caption(), QStringLiteral("foto del livello 2"));
  EXPECT_EQ(f.ListView1->Cell(0, 3), QStringLiteral("\\altra.jpg"));
  // A string of three fields: the live cells of the fields it lacks stay empty.
  EXPECT_EQ(f.ListView1->Cell(9, 3), QStringLiteral("0;0"));
  EXPECT_EQ(f.ListView1->Cell(8, 3), QString());
  EXPECT_EQ(f.ListView1->Cell(18, 3), QString());
  QTest::mouseClick(f.Command2, Qt::LeftButton);
  EXPECT_EQ(f.LivelloMostrato, 0);
  QTest::mouseClick(f.Command2, Qt::LeftButton);
  EXPECT_EQ(f.LivelloMostrato, 1);
}

TEST_F(Form1Test, LaRotazioneDelCanvasSiLeggeColPuntoDecimale) {
  for (auto [testo, letto] : {std::pair{"12.5", "12,5"}, {"12,5", "12"}, {" -3.25 ", "-3,25"}}) {
    CampiLivello c = CampiDaStringa(pagina.LayersGetName(1));
    c[CampoRotazione] = QString::fromLatin1(testo);
    pagina.LayersSetName(1, UnisciCampiLivello(c));
    Form1& f = Apri();
    EXPECT_EQ(f.ListView1->Cell(8, 3), QString::fromLatin1(letto)) << testo;
    resetForms();
  }
}

TEST_F(Form1Test, IlDoppioClicAggiornaLaListaEIlTitoloConLaPagina) {
  Form1& f = Apri();
  album().Pagine[7].Foto[1].PosX = 99;
  pagina.LayersCurrent(2);
  // The window does not follow the editor until it is refreshed.
  EXPECT_EQ(f.ListView1->Cell(2, 2), QStringLiteral("10"));
  QTest::mouseDClick(f.ListView1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(f.ListView1->Cell(2, 2), QStringLiteral("99"));
  EXPECT_EQ(f.Caption(),
            QStringLiteral("compara i parametri delle foto registrati nella pagina 5"));
  EXPECT_EQ(pagina.LayersCurrent(), 0);

  // Ctrl+F12 again while it is open: the list for the selected slot, the title without the page,
  // the layer shown by the window kept.
  QTest::mouseClick(f.Command2, Qt::LeftButton);
  ASSERT_EQ(f.LivelloMostrato, 2);
  album().FotoCorrente = 1;
  Form1& g = Apri();
  EXPECT_EQ(&g, &f);
  EXPECT_EQ(g.LivelloMostrato, 2);
  EXPECT_EQ(g.ListView1->Cell(0, 3), QStringLiteral("\\mare.jpg"));
  EXPECT_EQ(g.Label2->Caption(), QStringLiteral("foto del livello 2"));
  EXPECT_EQ(g.Caption(), QStringLiteral("compara i parametri delle foto registrati nella pagina"));
}

TEST_F(Form1Test, UnLivelloOltreIlVentesimoNonHaValoriRegistrati) {
  while (pagina.LayersCount() < 23) pagina.LayersAdd();
  pagina.LayersSetName(22, QStringLiteral("\\oltre.jpg [ \\oltre_7_22.jpg"));
  album().FotoCorrente = 20;
  Form1& f = Apri();
  const QString etichetta = f.Label1->Caption();
  f.LivelloMostrato = 22;
  f.VediFoto();
  EXPECT_EQ(f.ListView1->Cell(0, 2), QString());
  EXPECT_EQ(f.ListView1->Cell(0, 3), QStringLiteral("\\oltre.jpg"));
  EXPECT_EQ(f.ImageEnMultiX1->ThumbCount(), 0);
  EXPECT_EQ(f.Label1->Caption(), etichetta);
  EXPECT_EQ(f.Label2->Caption(), QStringLiteral("foto del livello 22"));
}

TEST_F(Form1Test, LaFinestraNonScendeSottoLaMisuraMinima) {
  Form1& f = Apri();
  EXPECT_EQ(f.size(), QSize(1015, 440));
  f.resize(500, 300);
  EXPECT_EQ(f.size(), QSize(933, 433));
  f.resize(1200, 600);
  EXPECT_EQ(f.size(), QSize(1200, 600));
  EXPECT_EQ(f.ListView1->Width(), ui::TwipsToPixels(1200 * 15 - 2500));
  EXPECT_EQ(f.ImageEnMultiX1->size(), QSize(148, 148));
  EXPECT_EQ(f.ListView1->ColumnWidth(1), 300);
}

TEST_F(Form1Test, DallaCopertinaSiApreModaleSulCanvasDellaCopertina) {
  fondazione().EditorAttivo = QStringLiteral("Copertina");
  album().PaginaCorrente = 1;
  album().FotoCorrente = 1;
  DatiPagina& c = album().Pagine[1];
  c.Foto[1].NomeFotoOrigine = QStringLiteral("\\fronte.jpg");
  copertina.LayersAdd();
  copertina.LayersSetName(1, StringaDatiLivelloDaSlot(c.Foto[1]));
  pagina.LayersCurrent(2);
  bool mostrata = false;
  ui::testing::ScopedModalHook hook([&](ui::Form& f) {
    auto& w = dynamic_cast<Form1&>(f);
    mostrata = true;
    EXPECT_EQ(w.ListView1->Cell(0, 2), QStringLiteral("\\fronte.jpg"));
    EXPECT_EQ(w.ListView1->Cell(0, 3), QStringLiteral("\\fronte.jpg"));
    EXPECT_EQ(w.Caption(),
              QStringLiteral("compara i parametri delle foto registrati nella copertina"));
    w.resize(1100, 500);
    EXPECT_EQ(w.Caption(),
              QStringLiteral("compara i parametri delle foto registrati nella copertina"));
    w.close();
  });
  diagnostica::ApriDiagnosticaCopertina();
  EXPECT_TRUE(mostrata);
  // Even from the cover, the refresh leaves the page editor's canvas on its background.
  EXPECT_EQ(pagina.LayersCurrent(), 0);
}

TEST_F(Form1Test, SenzaAlbumLeCelleRegistrateRestanoVuote) {
  resetAlbum();
  album().FotoCorrente = 1;
  Form1& f = Apri();
  ASSERT_EQ(f.ListView1->RowCount(), 19);
  for (int r = 0; r < 19; ++r) EXPECT_EQ(f.ListView1->Cell(r, 2), QString()) << r;
  EXPECT_EQ(f.ListView1->Cell(0, 3), QStringLiteral("\\mare.jpg"));
  EXPECT_EQ(f.ImageEnMultiX1->ThumbCount(), 0);
  // The background's own two rows too.
  QTest::mouseClick(f.Command1, Qt::LeftButton);
  EXPECT_EQ(f.ListView1->Cell(0, 2), QString());
  EXPECT_EQ(f.ListView1->Cell(1, 2), QString());
  EXPECT_EQ(f.ImageEnMultiX1->ThumbCount(), 0);
}

}  // namespace
}  // namespace q4::prova
