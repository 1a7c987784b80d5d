// The cover's background and effects as the user meets them in the cover editor: the background
// model over both covers and the spine, grey, sepia and the opacity bar, the backgrounds strip
// and the category menus with only the cover's backgrounds offered, masks and frames from their
// strips on the selected photo (pixels at probe points), the tabs of the navigator panel and the
// effect removal.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <cmath>

#include "album/DatiAlbum.h"
#include "album/GeometriaFormato.h"
#include "album/LivelliCanvas.h"
#include "album/SfondoPagina.h"
#include "album/StringaDatiLivello.h"
#include "cover/EffettiCopertina.h"
#include "cover/FormCopertina.h"
#include "cover/StatoCopertina.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/AggiornaLivello.h"
#include "editing/photos/StatoFoto.h"
#include "editor/FormAlbum_libero.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/popupmenu.h"
#include "platform/forms/testhook.h"
#include "platform/text/Numeri.h"
#include "tests/cover/ProvaCopertina.h"

namespace q4::prova {
namespace {

const QColor Blu(40, 120, 200);

bool Simile(QColor a, QColor b, int t = 14) {
  return a.isValid() && b.isValid() && std::abs(a.red() - b.red()) <= t &&
         std::abs(a.green() - b.green()) <= t && std::abs(a.blue() - b.blue()) <= t &&
         std::abs(a.alpha() - b.alpha()) <= t;
}

QColor PixelDi(const FormCopertina& c, int livello, int x, int y) {
  const QImage& im = c.ImageEnX1->LayerAt(livello).image;
  if (x < 0 || y < 0 || x >= im.width() || y >= im.height()) return {};
  return QColor::fromRgba(im.pixel(x, y));
}

QString UltimoPasso(const FormCopertina& c) {
  return c.List2->ListCount() ? c.List2->List(c.List2->ListCount() - 1) : QString();
}

QByteArray Jpeg(const QImage& im) {
  QByteArray b;
  QBuffer buf(&b);
  buf.open(QIODevice::WriteOnly);
  im.save(&buf, "JPG", 95);
  return b;
}

QImage Tinta(int w, int h, QColor colore) {
  QImage im(w, h, QImage::Format_RGB32);
  im.fill(colore);
  return im;
}

class EffettiCopertina : public ProvaCopertina {
 protected:
  // A cover with no photo yet, its menus and strips from the installation unless a test wrote
  // its own files into the program folder's overlay first.
  FormCopertina& Apri(const char* formato = "orizz") {
    AlbumCopertina(formato);
    DatiPagina& r = album().Pagine[1];
    r.Sfondo = QStringLiteral("copertina\\ | 255 | False | False");
    r.NumeroModello = 2;
    foto().PercorsoCornici = PercorsoProgrammaLettura(QStringLiteral("/Effetti/cornici/"));
    foto().PercorsoNavCornici = foto().PercorsoCornici + QStringLiteral("navigatore/");
    foto().PercorsoMaschere = PercorsoProgrammaLettura(QStringLiteral("/Effetti/maschere/"));
    return ApriCopertina();
  }

  // A plain-coloured photo of w x h as slot 1 of the cover, its preview in the working folder,
  // `larghezza` wide on the canvas (upright: `larghezza` high), selected.
  void PosaTinta(FormCopertina& c, int w, int h, float lato, const char* nome = "tinta.jpg") {
    const QString n = QString::fromLatin1(nome);
    const QImage im = Tinta(w, h, Blu);
    ASSERT_TRUE(im.save(fondazione().PercorsoFotoOrigine + QLatin1Char('/') + n, "JPG", 95));
    ASSERT_TRUE(im.save(Lavoro() + QLatin1Char('/') + n, "JPG", 95));
    DatiFoto& d = album().Pagine[1].Foto[1];
    d = DatiFoto{};
    d.NomeFotoOrigine = QLatin1Char('\\') + n;
    d.NomeFotoLocale = QLatin1Char('\\') + n;
    d.Orientamento = w > h   ? QStringLiteral("O")
                     : w < h ? QStringLiteral("V")
                             : QStringLiteral("Q");
    d.RapportoDim = float(w) / float(h);
    d.Larghezza = d.Orientamento == u"V" ? lato * d.RapportoDim : lato;
    d.Altezza = d.Orientamento == u"V" ? lato : lato / d.RapportoDim;
    d.PosX = 100;
    d.PosY = 40;
    d.Trasparenza = 200;
    imaging::ImageCanvas& tela = *c.ImageEnX1;
    while (tela.LayersCount() > 1) tela.LayersRemove(tela.LayersCount() - 1);
    const int L = tela.LayersAdd();
    ASSERT_EQ(L, 1);
    azzeraEffettiLayer(tela);
    aggiornaLayerStringa(tela, 0, d.NomeFotoOrigine);
    aggiornaLayerStringa(tela, 1, d.NomeFotoLocale);
    album().FotoCorrente = 1;
    tela.LayersCurrent(1);
    aggiornaLivello(c.FinestraDiPagina());
  }

  // The frames strip of a category, then a click on its picture `indice`.
  void ClicCornice(FormCopertina& c, const char* categoria, int indice) {
    navigatori().CategoriaCornici = QString::fromLatin1(categoria) + QLatin1Char('\\');
    c.RiempiElencoEffettiCornici();
    ASSERT_GT(c.ImageEnMultiX6->ThumbCount(), indice) << categoria;
    c.ImageEnMultiX6_ThumbClick(indice);
  }
};

// ---- the background model, its toning and its opacity ----------------------------------------

TEST_F(EffettiCopertina, LoSfondoCopreCopertineEDorsoELaMisuraVaAlPari) {
  EXPECT_EQ(MisuraSfondoCopertina(500, 23.5, 300.5), QSize(524, 300));
  EXPECT_EQ(MisuraSfondoCopertina(500, 24.5, 301.5), QSize(524, 302));
  FormCopertina& c = Apri();
  const QSize attesa =
      MisuraSfondoCopertina(fondazione().CopertinaLarghezza, statoCopertina().LarghezzaDorso,
                            fondazione().CopertinaAltezza);
  EXPECT_EQ(c.ImageEnX1->LayersGetWidth(0), attesa.width());
  EXPECT_EQ(c.ImageEnX1->LayersGetHeight(0), attesa.height());
  // Opening shows the stored background and leaves the album as it was.
  EXPECT_EQ(album().AlbumModificato, Falso);
  EXPECT_EQ(CampiDaStringa(c.ImageEnX1->LayersGetName(0))[0].trimmed(),
            album().Pagine[1].Sfondo.trimmed());
  // Background files by number: two digits at least.
  EXPECT_TRUE(FileSfondoCopertina(QStringLiteral("copertina\\"), 5, {})
                  .endsWith(QStringLiteral("copertina/pagina/05.jpg"), Qt::CaseInsensitive));
  EXPECT_TRUE(FileSfondoCopertina(QStringLiteral("copertina\\"), 100, {})
                  .endsWith(QStringLiteral("pagina/100.jpg"), Qt::CaseInsensitive));
  EXPECT_EQ(FileSfondoCopertina(QStringLiteral("sfondi personalizzati del cliente\\"), 3,
                                QStringLiteral("/x/mio.jpg")),
            QStringLiteral("/x/mio.jpg"));
}

TEST_F(EffettiCopertina, UnoSfondoSceltoTieneLivelloETonoEPrendeLaCategoria) {
  FormCopertina& c = Apri();
  DatiPagina& r = album().Pagine[1];
  struct Caso {
    const char* descrittore;
    const char* categoria;
    int numero;
    int livello;
    bool grigio, seppia;
  } casi[] = {
      {"copertina\\ | 200 | True | False", "copertina\\", 7, 200, true, false},
      // As the opacity bar writes it, without blanks.
      {"copertina\\ |128| False | False", "Pittorico\\", 3, 128, false, false},
      {"copertina\\ | 255 |  TRUE  | False", "copertina\\", 4, 255, true, false},
      {"copertina\\ | 255 | 1 | False", "copertina\\", 4, 255, false, false},
      {"copertina\\ | 90 | True | true", "copertina\\", 5, 90, true, true},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.descrittore);
    r.Sfondo = QString::fromLatin1(k.descrittore);
    album().CategoriaSfondi = QString::fromLatin1(k.categoria);
    album().AlbumModificato = Falso;
    c.AggiornaModelloNumero(k.numero, true);
    const DescrittoreSfondo d = LeggiDescrittoreSfondo(r.Sfondo);
    EXPECT_EQ(r.Sfondo.count(QStringLiteral(" | ")), 3) << r.Sfondo.toStdString();
    EXPECT_EQ(r.Sfondo.section(u'|', 0, 0).trimmed(), QString::fromLatin1(k.categoria));
    EXPECT_EQ(d.Livello.value_or(-1), k.livello);
    EXPECT_EQ(d.Grigio, k.grigio);
    EXPECT_EQ(d.Seppia, k.seppia);
    EXPECT_EQ(r.NumeroModello, k.numero);
    EXPECT_EQ(statoPagine().SfondoGrigio != Falso, k.grigio);
    EXPECT_EQ(statoPagine().SfondoSeppia != Falso, k.seppia);
    EXPECT_EQ(album().AlbumModificato, Vero);
    EXPECT_EQ(album().FotoCorrente, 0);
    EXPECT_EQ(c.ImageEnX1->LayersCurrent(), 0);
    EXPECT_EQ(UltimoPasso(c), QStringLiteral("modifica sfondo"));
    // Layer 0: the picture of that category and number, toned; its string names both.
    QImage atteso(PercorsoModelloPagina(QString::fromLatin1(k.categoria), k.numero));
    ASSERT_FALSE(atteso.isNull());
    atteso = atteso.scaled(c.ImageEnX1->LayersGetWidth(0), c.ImageEnX1->LayersGetHeight(0));
    const QColor originale = atteso.pixelColor(300, 150);
    const QColor visto = PixelDi(c, 0, 300, 150);
    if (k.grigio || k.seppia) {
      EXPECT_NEAR(visto.red() - visto.blue(), k.seppia ? 30 : 0, k.seppia ? 25 : 6);
    } else {
      EXPECT_TRUE(Simile(visto, originale, 20));
    }
    const CampiLivello campi = CampiDaStringa(c.ImageEnX1->LayersGetName(0));
    EXPECT_EQ(campi[0].trimmed(), r.Sfondo.trimmed());
    EXPECT_EQ(text::Val(campi[1]), k.numero);
    EXPECT_EQ(campi[14].trimmed(), QStringLiteral("255"));
    // The caption names category and number.
    EXPECT_TRUE(c.LabNomeFoto->Caption().startsWith(QStringLiteral("   sfondo: ") +
                                                    QString::fromLatin1(k.categoria).chopped(1) +
                                                    QStringLiteral("   (tipo: ")));
    EXPECT_TRUE(
        c.LabNomeFoto->Caption().contains(QString::number(k.numero) + QStringLiteral(" )")));
  }
  // A descriptor of fewer than four parts gives way to the category, opaque and untoned: no part
  // of it lands in another's field (a level read as the grey flag).
  for (const char* corto : {"copertina\\", "copertina\\ | 128", "copertina\\ | 128 | True"}) {
    SCOPED_TRACE(corto);
    r.Sfondo = QString::fromLatin1(corto);
    album().CategoriaSfondi = QStringLiteral("Pittorico\\");
    c.AggiornaModelloNumero(2, true);
    EXPECT_EQ(r.Sfondo, QStringLiteral("Pittorico\\ | 255 | False | False"));
    EXPECT_EQ(CampiDaStringa(c.ImageEnX1->LayersGetName(0))[0], r.Sfondo);
    EXPECT_EQ(statoPagine().SfondoGrigio, Falso);
    EXPECT_EQ(statoPagine().SfondoSeppia, Falso);
  }
}

TEST_F(EffettiCopertina, GrigioESeppiaSiEscludonoEMostranoLoSfondoDellaSuaCategoria) {
  FormCopertina& c = Apri();
  DatiPagina& r = album().Pagine[1];
  r.Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
  r.NumeroModello = 3;
  album().AlbumModificato = Falso;
  const int passi = c.List2->ListCount();
  c.PictGrigio_Click();
  EXPECT_EQ(r.Sfondo, QStringLiteral("Pittorico\\ | 255 | True | False"));
  EXPECT_TRUE(HaImmagine(c.PictGrigio, QStringLiteral("Pict_applica_press"), true));
  EXPECT_EQ(UltimoPasso(c), QStringLiteral("aggiorna sfondo"));
  EXPECT_EQ(c.List2->ListCount(), passi + 1);
  EXPECT_EQ(album().AlbumModificato, Vero);
  // The grey picture of Pittorico's 03, not of the cover category's 03.
  const QSize m(c.ImageEnX1->LayersGetWidth(0), c.ImageEnX1->LayersGetHeight(0));
  const auto grigioDi = [&](const char* categoria) {
    QImage im(PercorsoModelloPagina(QString::fromLatin1(categoria), 3));
    return qGray(im.scaled(m).pixel(200, 120));
  };
  ASSERT_GT(std::abs(grigioDi("Pittorico\\") - grigioDi("copertina\\")), 20);
  EXPECT_NEAR(PixelDi(c, 0, 200, 120).red(), grigioDi("Pittorico\\"), 8);
  EXPECT_EQ(r.Sfondo.section(u'|', 0, 0).trimmed(), QStringLiteral("Pittorico\\"));
  EXPECT_EQ(c.LabNomeFoto->Caption(), QStringLiteral("   sfondo: Pittorico   (tipo: 3)"));

  // Sepia turns grey off; sepia again turns both off.
  c.PictSeppia_Click();
  EXPECT_TRUE(r.Sfondo.endsWith(QStringLiteral(" | false | True")));
  EXPECT_TRUE(HaImmagine(c.PictGrigio, QStringLiteral("Pict_applica_norm"), true));
  EXPECT_TRUE(HaImmagine(c.PictSeppia, QStringLiteral("Pict_applica_press"), true));
  const QColor s = PixelDi(c, 0, 200, 120);
  EXPECT_GT(s.red(), s.blue() + 10);
  c.PictSeppia_Click();
  EXPECT_TRUE(r.Sfondo.endsWith(QStringLiteral(" | False | False")));
  EXPECT_EQ(statoPagine().SfondoSeppia, Falso);

  // The bar's descriptor is trimmed and joined again by the toggle; the label works as the
  // button, and hovering it turns the button yellow while grey is off.
  r.Sfondo = QStringLiteral("copertina\\ |128| False | False");
  ASSERT_NE(c.Picture9, nullptr);
  Passa(c.Picture9);
  EXPECT_TRUE(HaImmagine(c.PictGrigio, QStringLiteral("Pict_applica_giallo"), true));
  c.Picture9->Click();
  EXPECT_EQ(r.Sfondo, QStringLiteral("copertina\\ | 128 | True | False"));
  Passa(c.Picture9);
  EXPECT_TRUE(HaImmagine(c.PictGrigio, QStringLiteral("Pict_applica_press"), true));
}

TEST_F(EffettiCopertina, LaBarraDelloSfondo) {
  FormCopertina& c = Apri();
  DatiPagina& r = album().Pagine[1];
  r.Sfondo = QStringLiteral("copertina\\ | 255 | False | False");
  c.HScroll2->SetValue(128);
  EXPECT_EQ(r.Sfondo, QStringLiteral("copertina\\ |128| False | False"));
  EXPECT_EQ(c.ImageEnX1->LayersGetTransparency(0), 128);
  EXPECT_EQ(c.LabPerCento_sfondo->Caption(), QStringLiteral("50%"));
  EXPECT_EQ(UltimoPasso(c), QStringLiteral("opacità sfondo 50%"));
  EXPECT_EQ(CampiDaStringa(c.ImageEnX1->LayersGetName(0))[0], r.Sfondo.trimmed());
  // A drag shows its levels as it goes and records one step, at its end.
  const int prima = c.List2->ListCount();
  c.HScroll2->setSliderDown(true);
  c.HScroll2->setValue(40);
  EXPECT_EQ(c.ImageEnX1->LayersGetTransparency(0), 40);
  EXPECT_EQ(c.LabPerCento_sfondo->Caption(), QStringLiteral("15%"));
  c.HScroll2->setValue(0);
  EXPECT_EQ(c.List2->ListCount(), prima);
  c.HScroll2->setSliderDown(false);
  EXPECT_EQ(c.List2->ListCount(), prima + 1);
  EXPECT_EQ(UltimoPasso(c), QStringLiteral("opacità sfondo 0%"));
  EXPECT_EQ(c.ImageEnX1->LayersGetTransparency(0), 0);
  // The bar's arrows move it by 2 and a click in its track by 10, as the page's bar.
  c.HScroll2->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(c.HScroll2->Value(), 2);
  EXPECT_EQ(c.ImageEnX1->LayersGetTransparency(0), 2);
  c.HScroll2->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(c.HScroll2->Value(), 12);
  EXPECT_EQ(UltimoPasso(c), QStringLiteral("opacità sfondo 4%"));
  EXPECT_EQ(c.List2->ListCount(), prima + 3);
  EXPECT_EQ(r.Sfondo, QStringLiteral("copertina\\ |12| False | False"));
  const int dopo = c.List2->ListCount();
  // Read back from the canvas: the level goes to the bar with no step.
  c.ImageEnX1->LayersSetName(
      0, StringaDatiLivelloSfondo(QStringLiteral("copertina\\ | 255 | False | False"), 2));
  c.AggiornaDati();
  EXPECT_EQ(c.HScroll2->Value(), 255);
  EXPECT_EQ(c.LabPerCento_sfondo->Caption(), QStringLiteral("100%"));
  EXPECT_EQ(c.List2->ListCount(), dopo);
}

// ---- the backgrounds strip and the category menus --------------------------------------------

TEST_F(EffettiCopertina, LaStrisciaDegliSfondiContaIFileENumeraLeMiniature) {
  AlbumCopertina();
  ImpostaFormatoCopertina();
  const QString base = fondazione().PercorsoModelliPagina;
  const QByteArray j = Jpeg(Tinta(20, 12, QColor(200, 40, 40)));
  // Twelve written out of order, with a file that is not a picture.
  for (int n : {7, 1, 12, 3, 10, 2, 11, 4, 9, 5, 8, 6})
    ScriviFileProgramma(base + QStringLiteral("dodici/nav/%1.jpg").arg(n, 2, 10, QLatin1Char('0')),
                        j);
  ScriviFileProgramma(base + QStringLiteral("dodici/nav/leggimi.txt"), "x");
  for (int n = 1; n <= 100; ++n)
    ScriviFileProgramma(base + QStringLiteral("cento/nav/%1.jpg").arg(n, 2, 10, QLatin1Char('0')),
                        j);
  FormCopertina& c = ApriCopertina();
  struct Caso {
    const char* categoria;
    int quante;
    const char* ultima;
  } casi[] = {{"dodici\\", 12, "12.jpg"}, {"cento\\", 100, "100.jpg"}, {"nessuna\\", 0, ""}};
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.categoria);
    album().CategoriaSfondi = QString::fromLatin1(k.categoria);
    c.RiempiElencoSfondiCopertina();
    imaging::ThumbStrip& s = *c.ImageEnMultiX3;
    ASSERT_EQ(s.ThumbCount(), k.quante);
    EXPECT_EQ(c.LabCaricamentiInCorso->Caption(), QStringLiteral("caricamento modelli...."));
    if (k.quante == 0) continue;
    EXPECT_TRUE(s.ThumbFileName(0).endsWith(QStringLiteral("/01.jpg")));
    EXPECT_TRUE(s.ThumbFileName(4).endsWith(QStringLiteral("/05.jpg")));
    EXPECT_TRUE(s.ThumbFileName(k.quante - 1).endsWith(QLatin1Char('/') + QLatin1String(k.ultima)));
    EXPECT_EQ(s.SelectedThumb(), 0);
  }
  // The fifth thumbnail applies background 5 of the category; the album is changed.
  album().CategoriaSfondi = QStringLiteral("copertina\\");
  c.RiempiElencoSfondiCopertina();
  album().AlbumModificato = Falso;
  c.ImageEnMultiX3_ThumbClick(4);
  EXPECT_EQ(album().Pagine[1].NumeroModello, 5);
  EXPECT_TRUE(c.FileSfondoScelto.endsWith(QStringLiteral("/05.jpg")));
  EXPECT_EQ(album().AlbumModificato, Vero);
}

TEST_F(EffettiCopertina, IMenuOffronoSoloLeCategorieDellaCopertina) {
  AlbumCopertina();
  ImpostaFormatoCopertina();
  const QString sfondi = fondazione().SottocartellaModello + QStringLiteral("/MenuSfondi.txt");
  struct Caso {
    const char* file;
    QStringList voci;
    QList<bool> abilitate;
    const char* categoria;
    QList<int> numeri;
  } casi[] = {
      {"Pittorico|8\r\ncopertina|8\r\nClassico|4\r\ncopertina lusso|3\r\n",
       {"Pittorico", "copertina", "Classico", "copertina lusso"},
       {false, true, false, true},
       "copertina lusso\\",
       {0, 8, 8, 4, 3}},
      // None, and a capital C: every entry off, the first one's category.
      {" Pittorico |8\r\nCopertina|2\r\n",
       {" Pittorico ", "Copertina"},
       {false, false},
       "Pittorico\\",
       {0, 8, 2}},
      // A comma ends a caption, as it ends every menu's.
      {"copertina, bis|5\r\n", {"copertina", " bis"}, {true, false}, "copertina\\", {0, 0, 5}},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.file);
    ScriviFileProgramma(sfondi, k.file);
    FormCopertina& c = ApriCopertina();
    ASSERT_EQ(c.Mnu_sfondi.size(), std::size_t(k.voci.size()));
    for (int i = 0; i < k.voci.size(); ++i) {
      EXPECT_EQ(c.Mnu_sfondi[std::size_t(i)]->Caption(), k.voci[i]);
      EXPECT_EQ(c.Mnu_sfondi[std::size_t(i)]->Enabled(), k.abilitate[i]);
      EXPECT_FALSE(c.Mnu_sfondi[std::size_t(i)]->Checked());
    }
    EXPECT_EQ(statoCopertina().CategoriaSfondiEditore.isNull(), false);
    std::vector<int> numeri(navigatori().NumeriSfondi.begin(), navigatori().NumeriSfondi.end());
    EXPECT_EQ(numeri, std::vector<int>(k.numeri.begin(), k.numeri.end()));
    // The category the cover starts on is its descriptor's; the menu gives it otherwise.
    EXPECT_EQ(AbilitaCategorieCopertina(c.Mnu_sfondi), QString::fromLatin1(k.categoria));
    ChiudiConOk(c);
    resetStatoCopertina();
  }
  // The installed frames and masks menus: every entry on, their first category chosen; a frames
  // caption keeps its blanks, a backgrounds caption loses them.
  ScriviFileProgramma(QStringLiteral("/Effetti/MenuCornici.txt"), "filetti|8\r\nlegno |2\r\n");
  ScriviFileProgramma(sfondi, "copertina|8\r\n Pittorico |8\r\n");
  FormCopertina& c = ApriCopertina();
  std::vector<int> cornici(navigatori().NumeriCornici.begin(), navigatori().NumeriCornici.end());
  EXPECT_EQ(cornici, (std::vector<int>{0, 8, 2}));
  EXPECT_EQ(navigatori().CategoriaCornici, QStringLiteral("filetti\\"));
  ASSERT_FALSE(c.Mnu_maschere.empty());
  for (ui::MenuItem* v : c.Mnu_maschere) EXPECT_TRUE(v->Enabled());
  c.Mnu_Cornice_Click(1);
  EXPECT_EQ(navigatori().CategoriaCornici, QStringLiteral("legno \\"));
  EXPECT_TRUE(c.Mnu_Cornice[1]->Checked());
  EXPECT_FALSE(c.Mnu_Cornice[0]->Checked());
  for (ui::MenuItem* v : c.Mnu_maschere) EXPECT_FALSE(v->Checked());
  const QString prima = album().Pagine[1].Sfondo;
  const double numero = album().Pagine[1].NumeroModello;
  c.Mnu_sfondi_Click(1);
  EXPECT_EQ(album().CategoriaSfondi, QStringLiteral("Pittorico\\"));
  EXPECT_TRUE(c.Mnu_sfondi[1]->Checked());
  // Choosing a category refills the strip and leaves the cover's background.
  EXPECT_EQ(c.ImageEnMultiX3->ThumbCount(), 8);
  EXPECT_TRUE(c.ImageEnMultiX3->ThumbFileName(0).contains(QStringLiteral("/Pittorico/nav/")));
  EXPECT_EQ(album().Pagine[1].Sfondo, prima);
  EXPECT_EQ(album().Pagine[1].NumeroModello, numero);
}

// The cover's menus start on their first categories; back in the page editor, by OK as by
// Annulla, its frames and masks are again those its menus show checked: its strips list them and
// a click on a picture gives the photo the effect the picture shows.
TEST_F(EffettiCopertina, TornandoAllEditoreLeCategorieSonoQuelleDeiSuoiMenu) {
  FormAlbum_libero& f = Avvia();
  ASSERT_NO_FATAL_FAILURE(AlbumCopertina());
  foto().PercorsoCornici = PercorsoProgrammaLettura(QStringLiteral("/Effetti/cornici/"));
  foto().PercorsoNavCornici = foto().PercorsoCornici + QStringLiteral("navigatore/");
  foto().PercorsoMaschere = PercorsoProgrammaLettura(QStringLiteral("/Effetti/maschere/"));
  ASSERT_NO_FATAL_FAILURE(ScriviFotoDiProva(1));
  ASSERT_NO_FATAL_FAILURE(PosaFoto(5, 1, 1, 40, 30));
  album().PaginaCorrente = 5;
  CostruisceLaPagina(f.FinestraDiPagina());
  // The installation's menus: frames filetti, legno, ...; masks classiche, fantasia.
  f.CaricaMenuCorniciSfondi();
  ASSERT_GE(f.Mnu_Cornice.size(), 2u);
  ASSERT_EQ(f.Mnu_maschere.size(), 2u);
  ASSERT_EQ(f.Mnu_Cornice[1]->Caption(), QStringLiteral("legno"));
  ASSERT_EQ(f.Mnu_maschere[1]->Caption(), QStringLiteral("fantasia"));
  f.Mnu_Cornice_Click(1);
  f.Mnu_maschere_Click(1);
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Annulla");
    altraModale = [&](ui::Form& form) {
      auto* c = dynamic_cast<FormCopertina*>(&form);
      if (!c) {
        form.Unload();
        return;
      }
      if (statoCopertina().GiaAttivata == Falso) c->Form_Activate();
      // The cover's own strips start on the first category of each menu.
      EXPECT_EQ(navigatori().CategoriaCornici, QStringLiteral("filetti\\"));
      EXPECT_EQ(navigatori().CategoriaMaschere, QStringLiteral("classiche\\"));
      ChiudiDallInterno(*c, ok);
    };
    f.PictCopertina_Click();
    altraModale = {};
    ASSERT_EQ(album().PaginaCorrente, 5);
    EXPECT_TRUE(f.Mnu_Cornice[1]->Checked());
    EXPECT_TRUE(f.Mnu_maschere[1]->Checked());
    // The frames strip still lists legno: its second picture is legno's frame 2 on the photo.
    ASSERT_EQ(f.ImageEnMultiX6->ThumbCount(), 2);
    EXPECT_TRUE(f.ImageEnMultiX6->ThumbFileName(1).contains(QStringLiteral("/legno/")));
    album().AmbitoFoto = QStringLiteral("foto");
    album().FotoCorrente = 1;
    f.ImageEnX1->LayersCurrent(1);
    f.ImageEnMultiX6_ThumbClick(1);
    EXPECT_EQ(album().Pagine[5].Foto[1].Cornice, QStringLiteral("legno\\02"));
    // The masks strip refilled for the photo, as a click on it does, lists fantasia's three.
    f.RiempiElencoEffettiMaschere();
    ASSERT_EQ(f.ImageEnMultiX5->ThumbCount(), 3);
    EXPECT_TRUE(f.ImageEnMultiX5->ThumbFileName(2).contains(QStringLiteral("/fantasia/")));
    f.ImageEnMultiX5_ThumbClick(2);
    EXPECT_EQ(album().Pagine[5].Foto[1].Maschera, QStringLiteral("fantasia\\3"));
    album().Pagine[5].Foto[1].Maschera.clear();
    modali.clear();
  }
}

TEST_F(EffettiCopertina, LaStrisciaDelleMaschereSegueLaLetteraDellaFoto) {
  AlbumCopertina();
  const QByteArray j = Jpeg(Tinta(20, 30, Qt::white));
  for (int n = 1; n <= 3; ++n)
    ScriviFileProgramma(
        QStringLiteral("/Effetti/maschere/prova/%1.jpg").arg(n, 2, 10, QLatin1Char('0')), j);
  FormCopertina& c = Apri();
  ASSERT_NO_FATAL_FAILURE(PosaTinta(c, 200, 300, 150));
  navigatori().CategoriaMaschere = QStringLiteral("classiche\\");
  struct Caso {
    const char* lettera;
    const char* categoria;
    const char* cartella;
    int quante;
  } casi[] = {{"v", "classiche\\", "/pagine/verticali/classiche/", 2},
              {"Q", "fantasia\\", "/pagine/quadrate/fantasia/", 3},
              {"", "prova\\", "/maschere/prova/", 3}};
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.lettera);
    album().Pagine[1].Foto[1].Orientamento = QString::fromLatin1(k.lettera);
    navigatori().CategoriaMaschere = QString::fromLatin1(k.categoria);
    c.Mnu_maschere_Click(0);  // a menu entry refills the strip; the category is set again below
    navigatori().CategoriaMaschere = QString::fromLatin1(k.categoria);
    c.RiempiElencoEffettiMaschere();
    imaging::ThumbStrip& s = *c.ImageEnMultiX5;
    ASSERT_EQ(s.ThumbCount(), k.quante);
    EXPECT_TRUE(s.ThumbFileName(0).contains(QLatin1String(k.cartella), Qt::CaseInsensitive))
        << s.ThumbFileName(0).toStdString();
    EXPECT_EQ(s.ThumbGetText(k.quante - 1, 2),
              QStringLiteral("%1").arg(k.quante, 2, 10, QLatin1Char('0')));
  }
}

// ---- frames and masks on the selected photo ---------------------------------------------------

enum class Atteso { Foto, Bianco, Trasparente, Cornice };

bool Rispetta(QColor c, Atteso a) {
  switch (a) {
    case Atteso::Foto:
      return Simile(c, Blu, 16);
    case Atteso::Bianco:
      return c.alpha() > 230 && c.red() > 225 && c.green() > 225 && c.blue() > 215;
    case Atteso::Trasparente:
      return c.isValid() && c.alpha() < 40;
    case Atteso::Cornice:
      return c.alpha() > 200 && !Simile(c, Blu, 40);
  }
  return false;
}

struct Sonda {
  int x, y;
  Atteso atteso;
};

struct CasoCornice {
  const char* nome;
  int w, h;  // the photo, as wide on the cover as its picture
  const char* categoria;
  int indice;              // the thumbnail clicked
  int larghezza, altezza;  // the layer afterwards
  std::vector<Sonda> sonde;
};

class CorniciCopertina : public EffettiCopertina,
                         public ::testing::WithParamInterface<CasoCornice> {};

TEST_P(CorniciCopertina, LaCorniceDallaStrisciaVestelaFoto) {
  const CasoCornice& k = GetParam();
  FormCopertina& c = Apri();
  const float lato = static_cast<float>(k.w >= k.h ? k.w : k.h);
  ASSERT_NO_FATAL_FAILURE(PosaTinta(c, k.w, k.h, lato));
  DatiFoto& s = album().Pagine[1].Foto[1];
  s.Maschera = QStringLiteral("classiche\\1");
  s.Ombra = 1;
  const int passi = c.List2->ListCount();
  ASSERT_NO_FATAL_FAILURE(ClicCornice(c, k.categoria, k.indice));
  EXPECT_EQ(c.ImageEnX1->LayersGetWidth(1), k.larghezza);
  EXPECT_EQ(c.ImageEnX1->LayersGetHeight(1), k.altezza);
  for (const Sonda& p : k.sonde) {
    const QColor v = PixelDi(c, 1, p.x, p.y);
    EXPECT_TRUE(Rispetta(v, p.atteso)) << "(" << p.x << ", " << p.y << ") = " << v.red() << ","
                                       << v.green() << "," << v.blue() << " alpha " << v.alpha();
  }
  // The frame takes the mask's and the shadow's place, at full opacity, as one step.
  EXPECT_TRUE(s.Maschera.isEmpty());
  EXPECT_EQ(s.Ombra, 0);
  EXPECT_EQ(s.Trasparenza, 255);
  EXPECT_EQ(c.ImageEnX1->LayersGetTransparency(1), 255);
  const CampiLivello campi = CampiDaStringa(c.ImageEnX1->LayersGetName(1));
  EXPECT_EQ(campi[10], s.Cornice);
  EXPECT_TRUE(campi[9].isEmpty());
  EXPECT_EQ(campi[14], QStringLiteral("255"));
  EXPECT_TRUE(s.Cornice.startsWith(QString::fromLatin1(k.categoria) + QLatin1Char('\\')));
  EXPECT_EQ(c.List2->ListCount(), passi + 1);
  EXPECT_EQ(UltimoPasso(c), QStringLiteral("cornice %1\\ nr. %2")
                                .arg(QLatin1String(k.categoria))
                                .arg(k.indice + 1, 2, 10, QLatin1Char('0')));
  EXPECT_FALSE(c.Pict_trasparenza->Visible());
  EXPECT_TRUE(c.isEnabled());
  EXPECT_EQ(album().AlbumModificato, Vero);
}

using A = Atteso;
const CasoCornice kCornici[] = {
    // Thin line n. 1 on 200 x 150: 206 x 156 composed, the photo at (2, 2), back to 200 wide.
    {"filetto1_O",
     200,
     150,
     "filetti",
     0,
     200,
     151,
     {{0, 0, A::Bianco}, {100, 75, A::Foto}, {199, 150, A::Bianco}}},
    {"filetto4_V", 150, 200, "filetti", 3, 153, 199, {{1, 1, A::Bianco}, {75, 100, A::Foto}}},
    {"filetto2_Q", 200, 200, "filetti", 1, 200, 200, {{0, 0, A::Bianco}, {100, 100, A::Foto}}},
    // An overlay ".png" on the photo's own box.
    {"legno_png_O",
     200,
     150,
     "legno",
     0,
     200,
     150,
     {{3, 3, A::Cornice}, {100, 75, A::Foto}, {196, 146, A::Cornice}}},
    // A ".psd" sized by the orientation letter.
    {"classica_psd_O",
     300,
     200,
     "classiche",
     0,
     300,
     200,
     {{2, 2, A::Cornice}, {150, 100, A::Foto}}},
    {"classica_psd_V",
     200,
     300,
     "classiche",
     0,
     200,
     300,
     {{2, 2, A::Cornice}, {100, 150, A::Foto}}},
    {"classica_psd_Q",
     250,
     250,
     "classiche",
     1,
     250,
     250,
     {{2, 2, A::Cornice}, {125, 125, A::Foto}}},
    // A ".jpg" shape with its overlay: outside the shape nothing, the edge of the card, the photo.
    {"francobollo_jpg",
     300,
     200,
     "sagomate",
     0,
     300,
     200,
     {{5, 0, A::Trasparente}, {6, 50, A::Bianco}, {150, 100, A::Foto}}},
};

INSTANTIATE_TEST_SUITE_P(Tabella, CorniciCopertina, ::testing::ValuesIn(kCornici),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(EffettiCopertina, NumeroDellaCorniceEFilettoFuoriTabella) {
  FormCopertina& c = Apri();
  ASSERT_NO_FATAL_FAILURE(PosaTinta(c, 200, 150, 200));
  DatiFoto& s = album().Pagine[1].Foto[1];
  // "3" and "03" name the same frame; a thin line numbered 9 is left off.
  QImage visti[2];
  int i = 0;
  for (const char* d : {"filetti\\3", "filetti\\03"}) {
    s.Cornice = QString::fromLatin1(d);
    aggiornaLivello(c.FinestraDiPagina());
    visti[i++] = c.ImageEnX1->LayerAt(1).image;
  }
  EXPECT_EQ(visti[0].size(), QSize(200, 153));
  EXPECT_EQ(visti[0], visti[1]);
  s.Cornice = QStringLiteral("filetti\\9");
  aggiornaLivello(c.FinestraDiPagina());
  EXPECT_EQ(c.ImageEnX1->LayersGetWidth(1), 200);
  EXPECT_EQ(c.ImageEnX1->LayersGetHeight(1), 150);
  EXPECT_TRUE(Rispetta(PixelDi(c, 1, 0, 0), Atteso::Foto));
}

TEST_F(EffettiCopertina, LeMaschereDanoLaFormaAllaFoto) {
  AlbumCopertina();
  // Shapes of our own: a left half off (portrait 07), a top half off of another shape (123),
  // a full one.
  QImage meta(60, 100, QImage::Format_RGB32);
  meta.fill(Qt::white);
  QPainter(&meta).fillRect(0, 0, 30, 100, Qt::black);
  QImage sopra(100, 40, QImage::Format_RGB32);
  sopra.fill(Qt::white);
  QPainter(&sopra).fillRect(0, 0, 100, 20, Qt::black);
  ScriviFileProgramma(QStringLiteral("/Effetti/maschere/pagine/Verticali/prova/07.jpg"),
                      Jpeg(meta));
  ScriviFileProgramma(QStringLiteral("/Effetti/maschere/pagine/Orizzontali/prova/07.jpg"),
                      Jpeg(meta));
  ScriviFileProgramma(QStringLiteral("/Effetti/maschere/pagine/Orizzontali/prova/123.jpg"),
                      Jpeg(sopra));
  ScriviFileProgramma(QStringLiteral("/Effetti/maschere/pagine/Verticali/prova/01.jpg"),
                      Jpeg(meta));
  FormCopertina& c = Apri();
  struct Caso {
    const char* nome;
    int w, h;
    const char* maschera;
    int larghezza, altezza;
    std::vector<Sonda> sonde;
  } casi[] = {
      {"V7", 200, 300, "prova\\7", 100, 150, {{10, 75, A::Trasparente}, {90, 75, A::Foto}}},
      {"Q7", 240, 240, "prova\\7", 150, 150, {{10, 75, A::Trasparente}, {140, 75, A::Foto}}},
      {"O123_stirata",
       300,
       200,
       "prova\\123",
       150,
       100,
       {{75, 10, A::Trasparente}, {75, 90, A::Foto}}},
      {"mancante", 300, 200, "prova\\5", 150, 100, {{1, 1, A::Foto}, {75, 50, A::Foto}}},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.nome);
    ASSERT_NO_FATAL_FAILURE(PosaTinta(c, k.w, k.h, 150));
    album().Pagine[1].Foto[1].Maschera = QString::fromLatin1(k.maschera);
    aggiornaLivello(c.FinestraDiPagina());
    EXPECT_EQ(c.ImageEnX1->LayersGetWidth(1), k.larghezza);
    EXPECT_EQ(c.ImageEnX1->LayersGetHeight(1), k.altezza);
    for (const Sonda& p : k.sonde) {
      const QColor v = PixelDi(c, 1, p.x, p.y);
      EXPECT_TRUE(Rispetta(v, p.atteso)) << p.x << "," << p.y << " alpha " << v.alpha();
    }
    // Twice is once: the photo is reloaded before each mask.
    const QImage una = c.ImageEnX1->LayerAt(1).image;
    aggiornaLivello(c.FinestraDiPagina());
    EXPECT_EQ(c.ImageEnX1->LayerAt(1).image, una);
  }

  // From the strip: the mask of the caption, the frame and shadow off, the opacity kept, the
  // opacity panel shown, one step named by category and number.
  ASSERT_NO_FATAL_FAILURE(PosaTinta(c, 200, 300, 150));
  DatiFoto& s = album().Pagine[1].Foto[1];
  s.Cornice = QStringLiteral("legno\\1");
  s.Ombra = 1;
  navigatori().CategoriaMaschere = QStringLiteral("prova\\");
  c.RiempiElencoEffettiMaschere();
  ASSERT_EQ(c.ImageEnMultiX5->ThumbCount(), 2);
  const int passi = c.List2->ListCount();
  c.ImageEnMultiX5_ThumbClick(0);
  EXPECT_EQ(s.Maschera, QStringLiteral("prova\\1"));
  EXPECT_TRUE(s.Cornice.isEmpty());
  EXPECT_EQ(s.Ombra, 0);
  EXPECT_EQ(s.Trasparenza, 200);
  EXPECT_TRUE(c.Pict_trasparenza->Visible());
  EXPECT_EQ(c.List2->ListCount(), passi + 1);
  EXPECT_EQ(UltimoPasso(c), QStringLiteral("prova\\ nr. 01"));
  EXPECT_TRUE(Rispetta(PixelDi(c, 1, 10, 75), Atteso::Trasparente));
  const CampiLivello campi = CampiDaStringa(c.ImageEnX1->LayersGetName(1));
  EXPECT_EQ(campi[9], QStringLiteral("prova\\1"));
  EXPECT_TRUE(campi[10].isEmpty());
  EXPECT_EQ(campi[8], QStringLiteral("0"));
}

TEST_F(EffettiCopertina, FotoPngBloccataOSfondoRifiutanoLEffetto) {
  FormCopertina& c = Apri();
  ASSERT_NO_FATAL_FAILURE(PosaTinta(c, 200, 150, 200, "logo.PNG.jpg"));
  DatiFoto& s = album().Pagine[1].Foto[1];
  navigatori().CategoriaCornici = QStringLiteral("legno\\");
  c.RiempiElencoEffettiCornici();
  navigatori().CategoriaMaschere = QStringLiteral("classiche\\");
  c.RiempiElencoEffettiMaschere();
  const int passi = c.List2->ListCount();
  // A PNG photo: the message, nothing else, also when locked.
  s.Bloccata = Vero;
  c.ImageEnMultiX6_ThumbClick(0);
  c.ImageEnMultiX5_ThumbClick(0);
  ASSERT_EQ(modali.size(), 2u);
  EXPECT_EQ(modali[0].riga1, QStringLiteral("NON puoi applicare la CORNICE a questa immagine!"));
  EXPECT_EQ(modali[1].riga1, QStringLiteral("NON puoi applicare la MASCHERA a questa immagine!"));
  EXPECT_TRUE(s.Cornice.isEmpty());
  EXPECT_TRUE(s.Maschera.isEmpty());
  // A locked JPEG photo and the background current: silently nothing.
  s.NomeFotoOrigine = QStringLiteral("\\tinta.jpg");
  c.ImageEnMultiX6_ThumbClick(0);
  c.ImageEnMultiX5_ThumbClick(0);
  s.Bloccata = Falso;
  c.ImageEnX1->LayersCurrent(0);
  c.ImageEnMultiX5_ThumbClick(0);
  album().FotoCorrente = 0;
  c.ImageEnMultiX6_ThumbClick(0);
  EXPECT_TRUE(s.Cornice.isEmpty());
  EXPECT_TRUE(s.Maschera.isEmpty());
  EXPECT_EQ(modali.size(), 2u);
  EXPECT_EQ(c.List2->ListCount(), passi);
}

TEST_F(EffettiCopertina, TogliereGliEffettiEUnPassoDellaStoria) {
  FormCopertina& c = Apri();
  ASSERT_NO_FATAL_FAILURE(PosaTinta(c, 200, 150, 200));
  DatiFoto& s = album().Pagine[1].Foto[1];
  s.Maschera = QStringLiteral("classiche\\1");
  s.Cornice = QStringLiteral("legno\\1");
  aggiornaLivello(c.FinestraDiPagina());
  aggiornaLayerStringa(*c.ImageEnX1, 9, s.Maschera);
  aggiornaLayerStringa(*c.ImageEnX1, 10, s.Cornice);
  ASSERT_FALSE(Rispetta(PixelDi(c, 1, 3, 3), Atteso::Foto));
  // The background current: nothing, no step.
  const int passi = c.List2->ListCount();
  c.ImageEnX1->LayersCurrent(0);
  c.PictCancellaEffetto_Click();
  EXPECT_FALSE(s.Cornice.isEmpty());
  EXPECT_EQ(c.List2->ListCount(), passi);
  // Either menu entry removes both, as the button does.
  c.ImageEnX1->LayersCurrent(1);
  c.Mn_opzione_TogliCornice->Click();
  EXPECT_TRUE(s.Cornice.isEmpty());
  EXPECT_TRUE(s.Maschera.isEmpty());
  const CampiLivello campi = CampiDaStringa(c.ImageEnX1->LayersGetName(1));
  EXPECT_TRUE(campi[9].isEmpty());
  EXPECT_TRUE(campi[10].isEmpty());
  EXPECT_TRUE(Rispetta(PixelDi(c, 1, 3, 3), Atteso::Foto));
  EXPECT_EQ(c.List2->ListCount(), passi + 1);
  EXPECT_EQ(UltimoPasso(c), QStringLiteral("togli effetti"));
  // Hovering the button: its yellow picture and tooltip, photo or not.
  Passa(c.PictCancellaEffetto);
  EXPECT_TRUE(
      HaImmagine(c.PictCancellaEffetto, QStringLiteral("PictCancellaEffetto_giallo"), true));
  EXPECT_EQ(c.PictCancellaEffetto->toolTip(),
            QStringLiteral("rimuove la maschera o la cornice alla foto selezionata"));
}

// ---- the tabs ---------------------------------------------------------------------------------

TEST_F(EffettiCopertina, LeLinguetteMettonoInVistaUnaStrisciaSola) {
  for (const char* formato : {"orizz", "vert"}) {
    SCOPED_TRACE(formato);
    FormCopertina& c = Apri(formato);
    const bool vert = QLatin1String(formato) == QLatin1String("vert");
    const StatoCopertina& st = statoCopertina();
    const QPoint posto(st.LeftNavigatori, st.TopNavigatori);
    EXPECT_EQ(posto, vert ? QPoint(40, 5) : QPoint(89, 6));
    QStringList aperti, offerti;
    ui::testing::SetPopupHook([&](ui::PopupMenu& m, QMenu& q) {
      aperti << m.Name();
      if (m.Name() == u"Menu_sfondi")
        for (QAction* a : q.actions())
          if (a->isEnabled()) offerti << a->text();
      q.close();
    });
    const auto fuori = [vert](QWidget* s) { return vert ? s->x() == -1000 : s->y() == -1000; };

    // No photo on the cover: the effect tabs do nothing.
    c.PictEffetti_MouseDown(1, ui::LeftButton, 0, 0, 5);
    EXPECT_TRUE(aperti.isEmpty());
    EXPECT_EQ(c.EffettoPremuto[1], Falso);

    c.PictPannellino_MouseDown(3, ui::LeftButton, 0, 0, 5);
    EXPECT_EQ(c.ImageEnMultiX3->pos(), posto);
    EXPECT_TRUE(c.ImageEnMultiX3->isVisible());
    for (QWidget* s :
         {static_cast<QWidget*>(c.ImageEnMultiX1), static_cast<QWidget*>(c.ImageEnMultiX5),
          static_cast<QWidget*>(c.ImageEnMultiX6)})
      EXPECT_TRUE(fuori(s));
    EXPECT_EQ(aperti, QStringList{QStringLiteral("Menu_sfondi")});
    EXPECT_EQ(offerti, QStringList{QStringLiteral("copertina")});
    EXPECT_EQ(st.PannellinoPremuto[3], Vero);
    EXPECT_EQ(c.PannellinoAttivo, 3);

    ASSERT_NO_FATAL_FAILURE(PosaTinta(c, 200, 150, 150));
    c.PictEffetti_MouseDown(2, ui::RightButton, 0, 0, 5);
    EXPECT_EQ(c.ImageEnMultiX5->pos(), posto);
    EXPECT_TRUE(fuori(c.ImageEnMultiX3));
    EXPECT_EQ(aperti.last(), QStringLiteral("Menu_maschere"));
    EXPECT_EQ(c.EffettoPremuto[2], Vero);
    EXPECT_EQ(st.PannellinoPremuto[3], Falso);
    EXPECT_TRUE(HaImmagine(c.PictEffetti[2], vert ? QStringLiteral("PictEffetti_Vert_press(2)")
                                                  : QStringLiteral("PictEffetti_press(2)")));
    // The middle button: the strip comes into view, no menu.
    const int menu = aperti.size();
    c.PictEffetti_MouseDown(1, ui::MiddleButton, 0, 0, 5);
    EXPECT_EQ(c.ImageEnMultiX6->pos(), posto);
    EXPECT_TRUE(fuori(c.ImageEnMultiX5));
    EXPECT_EQ(aperti.size(), menu);
    EXPECT_EQ(c.EffettoPremuto[1], Vero);
    EXPECT_EQ(c.EffettoPremuto[2], Falso);
    // Hover: the pressed tab at rest, the other one yellow.
    c.PictEffetti_MouseMove(1);
    EXPECT_TRUE(HaImmagine(c.PictEffetti[1], vert ? QStringLiteral("PictEffetti_Vert_norm(1)")
                                                  : QStringLiteral("PictEffetti_norm(1)")));
    c.PictEffetti_MouseMove(2);
    EXPECT_TRUE(HaImmagine(c.PictEffetti[2], vert ? QStringLiteral("PictEffetti_Vert_Giallo(2)")
                                                  : QStringLiteral("PictEffetti_Giallo(2)")));
    EXPECT_EQ(c.PictEffetti[2]->toolTip(), QStringLiteral("navigatore maschere"));

    // A PNG photo: the effect tab refuses, the strip in view stays.
    album().Pagine[1].Foto[1].NomeFotoOrigine = QStringLiteral("\\disegno.png");
    c.PictEffetti_MouseDown(2, ui::LeftButton, 0, 0, 5);
    EXPECT_EQ(c.ImageEnMultiX6->pos(), posto);
    ASSERT_FALSE(modali.empty());
    EXPECT_EQ(modali.back().riga1,
              QStringLiteral("NON puoi applicare la MASCHERA a questa immagine!"));

    // The photos tab with an empty strip asks for photos first, then shows the strip.
    c.ImageEnMultiX1->ThumbClear();
    int cartelle = 0;
    c.MostraFormCartelle = [&cartelle] { ++cartelle; };
    c.PictPannellino_MouseDown(2, ui::LeftButton, 0, 0, 5);
    EXPECT_EQ(cartelle, 1);
    EXPECT_EQ(c.ImageEnMultiX1->pos(), posto);
    EXPECT_EQ(c.EffettoPremuto[1], Falso);
    EXPECT_EQ(st.PannellinoPremuto[2], Vero);
    // A click on a photo refills the masks strip for it, which stays out of view under the
    // photos tab.
    Clic(c, QPoint(150, 80));
    EXPECT_EQ(album().FotoCorrente, 1);
    EXPECT_TRUE(fuori(c.ImageEnMultiX5));
    EXPECT_EQ(c.ImageEnMultiX1->pos(), posto);

    ui::testing::SetPopupHook({});
    ChiudiConOk(c);
    resetStatoCopertina();
    modali.clear();
  }
}

}  // namespace
}  // namespace q4::prova
