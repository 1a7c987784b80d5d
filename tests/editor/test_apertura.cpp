// An album saved by project storage opens in the main window and its first page shows on the
// canvas.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "album/DatiAlbum.h"
#include "editing/pages/CostruzionePagina.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "project/Apertura.h"
#include "project/CartellaTemp.h"
#include "project/FileDatiAlbum.h"
#include "project/SalvaLibro.h"
#include "project/StatoProgetto.h"
#include "tests/editor/ProvaFinestra.h"

namespace q4::prova {
namespace {

class Apertura : public ProvaFinestra {};

TEST_F(Apertura, UnAlbumSalvatoSiApreConLaPrimaPaginaSullaTela) {
  FormAlbum_libero& f = Avvia();
  modali.clear();

  // A new album of 16 pages with one photo on its first page.
  AlbumInMemoria(16, 3);
  album().TipoStampante = Vero;
  ASSERT_TRUE(CreaCartelleLavoro().riuscito());
  f.ImpostaFormatoPagina();
  ASSERT_NO_FATAL_FAILURE(MareSullaPrimaPagina());
  f.ControllaAlbumAperto();
  f.Oggettivisibili_SI_NO(Vero);
  f.PulsantiNavigPagine();  // the page built, its files written
  ASSERT_GE(f.ImageEnX1->LayersCount(), 2);

  // Saved, closed (the working folder goes, no album in memory), opened again.
  ASSERT_NO_FATAL_FAILURE(SalvaChiudiRiapri(f));
  const QString cartellaAlbum = Dati() + QStringLiteral("/progetti/vacanze");
  ASSERT_TRUE(QFileInfo::exists(cartellaAlbum + QStringLiteral("/dati.txt")));

  const StatoAlbum& a = album();
  EXPECT_EQ(a.NumeroPagine, 20);
  EXPECT_EQ(a.PaginaCorrente, 3);
  EXPECT_EQ(f.TextPagina->Text(), QStringLiteral("1"));
  EXPECT_FALSE(f.ImageEnX1->isHidden());
  EXPECT_FALSE(f.PictPagina->isHidden());
  EXPECT_TRUE(f.PictSalva->Enabled());
  // The photo on the canvas, where it was saved, with its own colours.
  ASSERT_GE(f.ImageEnX1->LayersCount(), 2);
  EXPECT_EQ(f.ImageEnX1->LayersGetPosX(1), 40);
  EXPECT_EQ(f.ImageEnX1->LayersGetPosY(1), 30);
  const QImage livello = f.ImageEnX1->LayerAt(1).image;
  ASSERT_FALSE(livello.isNull());
  const QColor c = livello.pixelColor(livello.width() / 2, livello.height() / 2);
  EXPECT_NEAR(c.red(), 220, 12);
  EXPECT_NEAR(c.green(), 30, 12);
  EXPECT_TRUE(QFileInfo::exists(Lavoro() + QStringLiteral("/FotoOrigine/mare.jpg")));
}

// The boxes of the photo chosen in the album before say nothing while the keys' help stands over
// the album just opened, where none of its photos is chosen yet.
TEST_F(Apertura, LeCaselleDellAlbumDiPrimaNonRestanoSottoLAiutoDeiTasti) {
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(16, 3);
  ASSERT_TRUE(CreaCartelleLavoro().riuscito());
  f.ImpostaFormatoPagina();
  f.ControllaAlbumAperto();
  f.Oggettivisibili_SI_NO(Vero);
  f.PulsantiNavigPagine();
  const QList<ui::TextBox*> caselle = {f.Text_X, f.Text_Y, f.Text_L, f.Text_A};
  for (ui::TextBox* t : caselle) t->SetText(QStringLiteral("53"));
  fondazione().NonMostrareAvvisoTasti[0] = Falso;
  QStringList sottoLAiuto;
  bool aiuto = false;
  altraModale = [&](ui::Form& w) {
    if (w.objectName() == u"FormCRTLavviso") {
      aiuto = true;
      for (ui::TextBox* t : caselle)
        if (t->isVisibleTo(&f)) sottoLAiuto << t->objectName() + u'=' + t->Text();
    }
    w.Unload();
  };
  ASSERT_NO_FATAL_FAILURE(SalvaChiudiRiapri(f));
  altraModale = {};
  ASSERT_TRUE(aiuto) << "the keys' help was not shown";
  EXPECT_EQ(sottoLAiuto, (QStringList{u"Text_X="_qs, u"Text_Y="_qs, u"Text_L="_qs, u"Text_A="_qs}));
}

// A photo chosen before the close is not chosen in the album opened after it: no photo is chosen
// there, so the boxes stay empty and a place typed in them moves nothing.
TEST_F(Apertura, LaFotoSceltaPrimaDellaChiusuraNonESceltaNellAlbumAperto) {
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(16, 3);
  ASSERT_TRUE(CreaCartelleLavoro().riuscito());
  f.ImpostaFormatoPagina();
  ASSERT_NO_FATAL_FAILURE(MareSullaPrimaPagina());
  f.ControllaAlbumAperto();
  f.Oggettivisibili_SI_NO(Vero);
  f.PulsantiNavigPagine();
  ASSERT_GE(f.ImageEnX1->LayersCount(), 2);
  const QString nome = album().NomeAlbum;
  ASSERT_TRUE(SalvaIlLibro(f.ServiziSalvataggioFinestra()).riuscito);
  // The photo chosen after the save, and the album closed by its command.
  album().FotoCorrente = 1;
  f.MisureXY_legge();
  ASSERT_FALSE(f.Text_X->Text().isEmpty()) << "the photo is chosen before the close";
  album().AlbumModificato = Falso;
  f.PictChiudi_Click();
  ASSERT_EQ(album().AlbumAperto, Falso);

  album().NomeAlbum = nome;
  f.ApriAlbumScelto(Falso, QString());
  ASSERT_EQ(album().AlbumAperto, Vero);
  EXPECT_EQ(album().FotoCorrente, 0);
  for (ui::TextBox* t : {f.Text_X, f.Text_Y, f.Text_L, f.Text_A})
    EXPECT_EQ(t->Text(), QString()) << t->objectName().toStdString();
  f.Text_X->SetText(QStringLiteral("90"));
  f.Text_X_Invio();
  EXPECT_EQ(f.ImageEnX1->LayersGetPosX(1), 40) << "no photo moves";
}

// Opened in a maximised window, the page canvas stands at the window's zoom over its frame: the
// page fills the canvas to its right and bottom edges, nothing of it is cut and no band of the
// frame's paper shows beside it.
TEST_F(Apertura, InUnaFinestraIngranditaLaPaginaRiempieLaTelaAlloZoomDellaFinestra) {
  FormAlbum_libero& f = Avvia();
  ASSERT_EQ(f.State(), ui::WindowState::Maximized);
  modali.clear();
  AlbumInMemoria(16, 3);
  album().TipoStampante = Vero;
  ASSERT_TRUE(CreaCartelleLavoro().riuscito());
  // A 768-pixel screen over the 743 pixels of the restored window.
  editor().ZoomPagina = editor().ZoomPaginaEsteso = 768.0f / 743.0f;
  f.PosizionaNavigatore();
  f.ImpostaFormatoPagina();
  f.PosizionaPagina();
  f.ControllaAlbumAperto();
  f.Oggettivisibili_SI_NO(Vero);
  f.PulsantiNavigPagine();

  ASSERT_NO_FATAL_FAILURE(SalvaChiudiRiapri(f));
  const StatoFondazione& fo = fondazione();
  const double z = editor().ZoomPagina;
  ASSERT_GT(z, 1.01);
  const QSize tela = f.ImageEnX1->size();
  EXPECT_NEAR(tela.width(), fo.PaginaLarghezza * z, 1.0);
  EXPECT_NEAR(tela.height(), fo.PaginaAltezza * z, 1.0);
  // The page as drawn: the canvas's picture at its zoom covers the canvas whole.
  const QSize pagina = f.ImageEnX1->CanvasSize();
  EXPECT_NEAR(pagina.width() * f.ImageEnX1->Zoom() / 100.0, tela.width(), 1.5);
  EXPECT_NEAR(pagina.height() * f.ImageEnX1->Zoom() / 100.0, tela.height(), 1.5);
  const QImage vista = f.ImageEnX1->grab().toImage();
  const QColor fondo = f.ImageEnX1->palette().color(QPalette::Window);
  for (QPoint p : {QPoint(vista.width() - 2, vista.height() / 2),
                   QPoint(vista.width() / 2, vista.height() - 2),
                   QPoint(vista.width() - 2, vista.height() - 2)})
    EXPECT_NE(vista.pixelColor(p), fondo) << p.x() << "," << p.y();
}

// The start-up puts back an album whose save was stopped between its two renames.
TEST_F(Apertura, LAvvioRimetteAlPostoUnAlbumFermatoTraISpostamenti) {
  const QString progetti = Dati() + QStringLiteral("/progetti");
  const QString nascosto = progetti + QStringLiteral("/.precedente gita");
  ASSERT_TRUE(QDir().mkpath(nascosto + QStringLiteral("/FotoOrigine")));
  DatiFileAlbum d;
  d.Versione = QStringLiteral("4.3.8");
  d.NumeroPagine = 20;
  d.Pagine.assign(21, DatiPagina{});
  d.FormatoAlbum = QStringLiteral("orizz");
  {
    QFile file(nascosto + QStringLiteral("/dati.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ScriviDatiAlbum(d));
  }
  Avvia();
  EXPECT_TRUE(QFileInfo::exists(progetti + QStringLiteral("/gita/dati.txt")));
  EXPECT_FALSE(QFileInfo::exists(nascosto));
}

// The start-up never acts through a link: a hidden save name that leads out of "progetti" stays
// as it is and is told; what a stopped import unpacked goes.
TEST_F(Apertura, LAvvioLasciaICollegamentiEDiceDiLoroETogliLeImportazioniInterrotte) {
  const QString progetti = Dati() + QStringLiteral("/progetti");
  ASSERT_TRUE(QDir().mkpath(progetti));
  const QString fuori = casa->percorso(u"fuori");
  CreaFile(fuori + QStringLiteral("/.salvataggio completo"), QByteArray());
  CreaFile(fuori + QStringLiteral("/dati.txt"), "dell'utente");
  ASSERT_TRUE(QFile::link(fuori, progetti + QStringLiteral("/.salvataggio Gita")));
  CreaFile(progetti + QStringLiteral("/.importazione-99999999-1/FotoOrigine/a.jpg"), "estratto");
  Avvia();
  EXPECT_TRUE(QFileInfo(progetti + QStringLiteral("/.salvataggio Gita")).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(progetti + QStringLiteral("/Gita")));
  EXPECT_TRUE(QFileInfo::exists(fuori + QStringLiteral("/.salvataggio completo")));
  EXPECT_FALSE(QFileInfo::exists(progetti + QStringLiteral("/.importazione-99999999-1")));
  bool detto = false;
  for (const Modale& m : modali)
    detto |= m.finestra == u"FormMsg" && m.riga1.contains(QStringLiteral("''.salvataggio Gita''"));
  EXPECT_TRUE(detto);
}

// An album written by another program from the file format alone: texts on several pages and
// no page files at all. It opens showing its texts, saves and opens again with every text.
TEST_F(Apertura, UnAlbumSenzaFileDegliOggettiTieneTuttiITesti) {
  FormAlbum_libero& f = Avvia();
  modali.clear();
  DatiFileAlbum d;
  d.Versione = QStringLiteral("4.3.8");
  d.StileVersioni = QStringLiteral("  - 4.3.8");
  d.NumeroPagine = 20;
  d.Pagine.assign(21, DatiPagina{});
  for (DatiPagina& p : d.Pagine) {
    p.Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
    p.NumeroModello = 1;
  }
  d.FormatoAlbum = QStringLiteral("orizz");
  d.TipoStampante = Vero;
  const struct {
    int record, slot;
    const char* testo;
  } testi[] = {{3, 1, "Il primo giorno"}, {3, 2, "al mare"}, {5, 1, "La gita"}, {12, 1, "Fine"}};
  for (const auto& t : testi) {
    DatiTesto& s =
        d.Pagine[static_cast<std::size_t>(t.record)].Testi[static_cast<std::size_t>(t.slot)];
    s.Testo = QString::fromUtf8(t.testo) + QStringLiteral("|11|0");
    s.Font = QStringLiteral("Arial");
    s.Dimensione = 22;
    s.PosX = static_cast<std::int16_t>(40 + 10 * t.slot);
    s.PosY = static_cast<std::int16_t>(60 * t.slot);
    s.Larghezza = 220;
    s.Altezza = 42;
    s.Colore = 255 + 256 * t.record;
    s.Grassetto = t.slot == 2 ? Vero : Falso;
    s.Allineamento = static_cast<std::uint8_t>(t.slot % 3);
  }
  const QString cartella = Dati() + QStringLiteral("/progetti/esterno");
  ASSERT_TRUE(QDir().mkpath(cartella + QStringLiteral("/FotoOrigine")));
  ASSERT_TRUE(QDir().mkpath(cartella + QStringLiteral("/CopiaFoto")));
  {
    QFile file(cartella + QStringLiteral("/dati.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ScriviDatiAlbum(d));
  }

  auto apri = [&] {
    resetAlbum();
    album().NomeAlbum = QStringLiteral("esterno");
    f.TextPagina->SetText(QStringLiteral("1"));
    const EsitoApertura aperto = ApreReraRidad(f.ServiziAperturaFinestra());
    ASSERT_TRUE(aperto.riuscita) << aperto.messaggio.MsgRiga1.toStdString();
    album().AlbumAperto = Vero;
    f.Oggettivisibili_SI_NO(Vero);
    f.Oggetti_Attivi();
    f.ControllaAlbumAperto();
  };
  auto testiSulla = [&](int record) {
    album().PaginaCorrente = static_cast<std::int16_t>(record);
    CostruisceLaPagina(f.FinestraDiPagina());
    QStringList l;
    for (int i = 0; i < f.ImageEnX1->ObjectsCount(); ++i)
      l.append(f.ImageEnX1->GetObjectProperty(i, QStringLiteral("TEXT")));
    return l;
  };
  auto testiNelFile = [&] {
    const LetturaDatiAlbum l = CaricaDatiAlbum(cartella + QStringLiteral("/dati.txt"));
    EXPECT_TRUE(l.riuscita) << l.Errore.Motivo.toStdString();
    std::vector<DatiTesto> v;
    for (const auto& t : testi)
      v.push_back(l.Dati.Pagine[static_cast<std::size_t>(t.record)]
                      .Testi[static_cast<std::size_t>(t.slot)]);
    return v;
  };
  const std::vector<DatiTesto> scritti = testiNelFile();

  apri();
  // The first page shows its two texts; the others show theirs when built.
  ASSERT_EQ(f.ImageEnX1->ObjectsCount(), 2);
  EXPECT_EQ(f.ImageEnX1->GetObjectProperty(0, QStringLiteral("TEXT")),
            QStringLiteral("Il primo giorno"));
  EXPECT_EQ(testiSulla(5), QStringList{QStringLiteral("La gita")});

  {
    const EsitoSalvataggio e = SalvaIlLibro(f.ServiziSalvataggioFinestra());
    ASSERT_TRUE(e.riuscito) << e.messaggio.MsgRiga1.toStdString();
  }
  EXPECT_TRUE(testiNelFile() == scritti);

  apri();
  EXPECT_EQ(testiSulla(12), QStringList{QStringLiteral("Fine")});
  EXPECT_EQ(testiSulla(3),
            (QStringList{QStringLiteral("Il primo giorno"), QStringLiteral("al mare")}));
  {
    const EsitoSalvataggio e = SalvaIlLibro(f.ServiziSalvataggioFinestra());
    ASSERT_TRUE(e.riuscito) << e.messaggio.MsgRiga1.toStdString();
  }
  EXPECT_TRUE(testiNelFile() == scritti);
}

}  // namespace
}  // namespace q4::prova
