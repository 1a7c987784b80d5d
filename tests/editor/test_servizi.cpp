// What the main window lends to the other parts of the program: the values it shares with project
// storage, the print folders of the personal backgrounds it makes at start-up, the navigator layout
// it hands to the page routines, and the texts it re-creates on its canvas from the page records.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/pages/StatoPagine.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/testhook.h"
#include "project/StatoProgetto.h"
#include "tests/editor/ProvaFinestra.h"
#include "texts/CreaTesto.h"

namespace q4::prova {
namespace {

class Servizi : public ProvaFinestra {};

TEST_F(Servizi, LaConfermaDiUnAlbumVecchioEUnaSola) {
  // Whichever side writes it, both read the same value, and either reset clears it.
  editor().VecchioAlbumConfermato = Vero;
  EXPECT_EQ(progetto().VecchioAlbumConfermato, Vero);
  progetto().VecchioAlbumConfermato = Falso;
  EXPECT_EQ(editor().VecchioAlbumConfermato, Falso);
  progetto().VecchioAlbumConfermato = Vero;
  resetEditor();
  resetStatoPagine();
  EXPECT_EQ(progetto().VecchioAlbumConfermato, Falso);
  editor().VecchioAlbumConfermato = Vero;
  resetProgetto();
  EXPECT_EQ(editor().VecchioAlbumConfermato, Falso);
  // A copy of the window's state does not take the value away with it.
  editor().VecchioAlbumConfermato = Vero;
  const StatoEditor copia = editor();
  progetto().VecchioAlbumConfermato = Falso;
  EXPECT_EQ(copia.VecchioAlbumConfermato, Falso);
}

TEST(VersioneAvvio, SoloLaVersioneCheLiSalvoRinominaGliSfondi) {
  EXPECT_TRUE(RinominaSfondiCollezioneAllAvvio(Versione{4, 1, 1}));
  // Joined digits would take 41.1 or 4.11 for 4.1.1.
  EXPECT_FALSE(RinominaSfondiCollezioneAllAvvio(Versione{41, 1, 0}));
  EXPECT_FALSE(RinominaSfondiCollezioneAllAvvio(Versione{4, 11, 0}));
  EXPECT_FALSE(RinominaSfondiCollezioneAllAvvio(Versione{4, 1, 10}));
  EXPECT_FALSE(RinominaSfondiCollezioneAllAvvio());  // this release, 4.3.8
}

// An installation whose "Modelli stampa" folder is missing for some formats.
class CartelleStampa : public ProvaFinestra {
 protected:
  void SetUp() override {
    ProvaFinestra::SetUp();
    ASSERT_TRUE(installazione.isValid());
    prima = qgetenv("QUARNELO4_PROGRAMMA");
    qputenv("QUARNELO4_PROGRAMMA", installazione.path().toLocal8Bit());
  }
  void TearDown() override {
    qputenv("QUARNELO4_PROGRAMMA", prima);
    ProvaFinestra::TearDown();
  }
  QTemporaryDir installazione;
  QByteArray prima;
};

TEST_F(CartelleStampa, SiFannoDoveMancanoEBastaLaCartellaDiStampa) {
  const QString inst = installazione.path();
  ASSERT_TRUE(QDir().mkpath(inst + QStringLiteral("/Modello_V/Modelli stampa")));  // no subfolder
  ASSERT_TRUE(QDir().mkpath(inst + QStringLiteral("/Modello_Q/modelli STAMPA/personalizzati")));
  ControlloCartellePersonalizzate();
  const QString sovrapposta = CartellaSovrapposta();
  ASSERT_FALSE(sovrapposta.isEmpty());
  EXPECT_TRUE(
      QFileInfo(sovrapposta + QStringLiteral("/Modello_O/Modelli stampa/personalizzati")).isDir());
  // Where "Modelli stampa" stands nothing is made, even without its "personalizzati".
  EXPECT_FALSE(QFileInfo::exists(sovrapposta + QStringLiteral("/Modello_V")));
  EXPECT_FALSE(QFileInfo::exists(sovrapposta + QStringLiteral("/Modello_Q")));
  // The program reads the folder it made.
  EXPECT_TRUE(
      QFileInfo(PercorsoProgrammaLettura(u"\\Modello_O\\Modelli stampa\\personalizzati")).isDir());
  // A second start finds them and makes nothing more.
  ControlloCartellePersonalizzate();
  EXPECT_EQ(QDir(sovrapposta).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("Modello_O")});
}

TEST_F(Servizi, LaFinestraDiPaginaRidisponeIlNavigatorePerUnAlbumNuovo) {
  FormAlbum_libero& f = Avvia();
  ASSERT_TRUE(f.FinestraDiPagina().PosizionaNavigatore);
  album().NumeroPagine = 20;
  album().FormatoAlbum = QStringLiteral("vert");
  InizializzaReraRidad(f.FinestraDiPagina());
  // The band on the left for a vertical album, its tabs standing upright.
  EXPECT_EQ(f.PictNavigatoreBasso->pos(), QPoint(0, 100));
  EXPECT_EQ(f.PictPannellino[0]->size(), QSize(25, 81));
  album().FormatoAlbum = QStringLiteral("orizz");
  InizializzaReraRidad(f.FinestraDiPagina());
  EXPECT_EQ(f.PictNavigatoreBasso->Top(), f.ScaleHeight() - f.PictNavigatoreBasso->Height());
  EXPECT_EQ(f.PictPannellino[0]->size(), QSize(81, 25));
}

TEST_F(Servizi, UnTestoRifattoDalRecordTieneIlSuoColoreAncheSulDisco) {
  FormAlbum_libero& f = Avvia();
  AlbumInMemoria(16, 5);
  DatiTesto& t = album().Pagine[5].Testi[1];
  t.Testo = QStringLiteral("Estate 2024");
  t.Font = QStringLiteral("Arial");
  t.Dimensione = 30;
  t.PosX = 40 * 15;
  t.PosY = 60 * 15;
  t.Colore = 200 + 256 * 120 + 65536 * 10;
  imaging::ImageCanvas& tela = *f.ImageEnX1;
  tela.RemoveAllObjects();
  CreaILtesto(tela, 5, 1);
  ASSERT_EQ(tela.ObjectsCount(), 1);
  EXPECT_EQ(tela.GetObjectProperty(0, QStringLiteral("PENCOLOR")), QStringLiteral("200,120,10"));

  // The objects file of the page, read back by another canvas, holds the same colour.
  const QString file = Dati() + QStringLiteral("/pagina 5.iev");
  ASSERT_TRUE(tela.SaveToFileIEV(file));
  imaging::ImageCanvas letta;
  ASSERT_TRUE(letta.LoadFromFileIEV(file));
  ASSERT_EQ(letta.ObjectsCount(), 1);
  EXPECT_EQ(letta.GetObjectProperty(0, QStringLiteral("PENCOLOR")), QStringLiteral("200,120,10"));
  EXPECT_EQ(letta.GetObjectProperty(0, QStringLiteral("TEXT")), QStringLiteral("Estate 2024"));
}

// ---- the texts of the album pages between their objects files and their slots ---------------

class Testi : public ProvaFinestra {
 protected:
  // An objects file for record `record` with the given texts: text, left, top, colour.
  struct Oggetto {
    const char* testo;
    const char* sinistra;
    const char* alto;
    const char* colore;
  };
  void FileOggetti(int record, std::initializer_list<Oggetto> oggetti) {
    imaging::ImageCanvas c;
    for (const Oggetto& o : oggetti) {
      const int i = c.AddObject();
      c.SetObjectProperty(i, QStringLiteral("TEXT"), QString::fromUtf8(o.testo));
      c.SetObjectProperty(i, QStringLiteral("LEFT"), QString::fromLatin1(o.sinistra));
      c.SetObjectProperty(i, QStringLiteral("TOP"), QString::fromLatin1(o.alto));
      c.SetObjectProperty(i, QStringLiteral("HEIGHT"), QStringLiteral("35.9"));
      c.SetObjectProperty(i, QStringLiteral("WIDTH"), QStringLiteral("120"));
      c.SetObjectProperty(i, QStringLiteral("FONTNAME"), QStringLiteral("Arial"));
      c.SetObjectProperty(i, QStringLiteral("FONTHEIGHT"), QStringLiteral("24"));
      c.SetObjectProperty(i, QStringLiteral("FONTBOLD"), QStringLiteral("1"));
      c.SetObjectProperty(i, QStringLiteral("TEXTALIGN"), QStringLiteral("2"));
      c.SetObjectProperty(i, QStringLiteral("PENCOLOR"), QString::fromLatin1(o.colore));
    }
    ASSERT_TRUE(c.SaveToFileIEV(FileOggettiPagina(record)));
  }
  void SetUp() override {
    ProvaFinestra::SetUp();
    Carica();  // the start-up fixes the working folder's path
    AlbumInMemoria(16, 5);
    ASSERT_TRUE(CreaCartelleLavoro().riuscito());
  }
};

TEST_F(Testi, DaiFileDegliOggettiAgliSlotEIndietro) {
  FileOggetti(3, {{"Mare", "10.7", "10.5", "255,128,0"}, {"Sole", "0", "11.5", "1,2,3"}});
  FileOggetti(4, {{"", "5", "5", "0,0,255"}});
  {
    imaging::ImageCanvas c;
    for (int i = 0; i < 23; ++i)
      c.SetObjectProperty(c.AddObject(), QStringLiteral("TEXT"), QString::number(i));
    ASSERT_TRUE(c.SaveToFileIEV(FileOggettiPagina(6)));
  }
  StatoAlbum& a = album();
  a.Pagine[5].Testi[1].Testo = QStringLiteral("vecchio|11|0");  // page 5 has no objects file
  // Page 7's objects file cannot be read: cut short.
  a.Pagine[7].Testi[2].Testo = QStringLiteral("illeggibile|11|0");
  {
    QFile danneggiato(FileOggettiPagina(7));
    ASSERT_TRUE(danneggiato.open(QIODevice::WriteOnly));
    danneggiato.write("Q4OGGETTI 1\noggetti 1\noggetto\nTEXT=");
  }
  a.Pagine[1].Testi[1].Testo = QStringLiteral("copertina|11|0");
  a.Pagine[2].Testi[1].Testo = QStringLiteral("interno|11|0");
  imaging::ImageCanvas appoggio;
  costruisceTesti(appoggio);

  const DatiTesto& mare = a.Pagine[3].Testi[1];
  EXPECT_TRUE(mare.Testo.startsWith(QStringLiteral("Mare|"))) << mare.Testo.toStdString();
  EXPECT_EQ(mare.Testo.count(u'|'), 2);
  EXPECT_EQ(mare.PosX, 10);
  EXPECT_EQ(mare.PosY, 10);
  EXPECT_EQ(mare.Altezza, 35);
  EXPECT_EQ(mare.Larghezza, 120);
  EXPECT_EQ(mare.Dimensione, 24);
  EXPECT_EQ(mare.Font, QStringLiteral("Arial"));
  EXPECT_EQ(mare.Grassetto, Vero);
  EXPECT_EQ(mare.Italico, Falso);
  EXPECT_EQ(mare.Allineamento, 2);
  EXPECT_EQ(mare.Colore, 33023);
  EXPECT_EQ(a.Pagine[3].Testi[2].PosY, 12);
  EXPECT_EQ(a.Pagine[3].Testi[2].Colore, 197121);
  EXPECT_TRUE(a.Pagine[3].Testi[3].Testo.isEmpty());
  // An empty text keeps its two separators; blue is the third byte.
  EXPECT_TRUE(a.Pagine[4].Testi[1].Testo.startsWith(u'|'));
  EXPECT_EQ(a.Pagine[4].Testi[1].Testo.count(u'|'), 2);
  EXPECT_EQ(a.Pagine[4].Testi[1].Colore, 16711680);
  // 23 objects: the first 20 have a slot.
  EXPECT_TRUE(a.Pagine[6].Testi[20].Testo.startsWith(QStringLiteral("19|")));
  // No objects file, or one that cannot be read: the page keeps its texts; so do the covers.
  EXPECT_EQ(a.Pagine[5].Testi[1].Testo, QStringLiteral("vecchio|11|0"));
  EXPECT_EQ(a.Pagine[7].Testi[2].Testo, QStringLiteral("illeggibile|11|0"));
  EXPECT_EQ(a.Pagine[1].Testi[1].Testo, QStringLiteral("copertina|11|0"));
  EXPECT_EQ(a.Pagine[2].Testi[1].Testo, QStringLiteral("interno|11|0"));

  // Back into the files: every album page gets one, the covers none.
  QFile::remove(FileOggettiPagina(3));
  imaging::ImageCanvas tela;
  ricostruisceTesti(tela);
  imaging::ImageCanvas letta;
  ASSERT_TRUE(letta.LoadFromFileIEV(FileOggettiPagina(3)));
  ASSERT_EQ(letta.ObjectsCount(), 2);
  EXPECT_EQ(letta.GetObjectProperty(0, QStringLiteral("TEXT")), QStringLiteral("Mare"));
  EXPECT_EQ(letta.GetObjectProperty(0, QStringLiteral("PENCOLOR")), QStringLiteral("255,128,0"));
  EXPECT_EQ(letta.GetObjectProperty(0, QStringLiteral("LEFT")), QStringLiteral("10"));
  EXPECT_EQ(letta.GetObjectProperty(0, QStringLiteral("FONTBOLD")), QStringLiteral("1"));
  EXPECT_EQ(letta.GetObjectProperty(0, QStringLiteral("TEXTALIGN")), QStringLiteral("2"));
  EXPECT_EQ(letta.GetObjectProperty(1, QStringLiteral("PENCOLOR")), QStringLiteral("1,2,3"));
  ASSERT_TRUE(letta.LoadFromFileIEV(FileOggettiPagina(5)));
  ASSERT_EQ(letta.ObjectsCount(), 1);
  EXPECT_EQ(letta.GetObjectProperty(0, QStringLiteral("TEXT")), QStringLiteral("vecchio"));
  ASSERT_TRUE(letta.LoadFromFileIEV(FileOggettiPagina(8)));
  EXPECT_EQ(letta.ObjectsCount(), 0);
  EXPECT_FALSE(QFileInfo::exists(FileOggettiPagina(1)));
  EXPECT_FALSE(QFileInfo::exists(FileOggettiPagina(2)));
  EXPECT_FALSE(QFileInfo::exists(FileOggettiPagina(a.NumeroPagine - 1)));
  EXPECT_EQ(statoCanvas().TestoCorrente, 0);  // the last object made, on page 7
}

// The popup entry "controllo generale ..." asks first; confirmed, it throws the previews and the
// layer files away and writes the page objects files again, keeping every text.
TEST_F(Testi, LaRicostruzioneForzataDalMenuTieneITesti) {
  FormAlbum_libero& f = Avvia();
  f.ControllaAlbumAperto();
  f.Oggettivisibili_SI_NO(Vero);
  modali.clear();
  FileOggetti(6, {{"Auguri", "20", "30", "200,0,0"}});
  // The page on screen, record 5, shows a text of its own.
  const int sulVideo = f.ImageEnX1->AddObject();
  f.ImageEnX1->SetObjectProperty(sulVideo, QStringLiteral("TEXT"), QStringLiteral("Sul video"));
  f.ImageEnX1->SetObjectProperty(sulVideo, QStringLiteral("PENCOLOR"), QStringLiteral("0,90,0"));
  CreaFile(Lavoro() + QStringLiteral("/anteprima mare.jpg"));
  CreaFile(Lavoro() + QStringLiteral("/pagina 7.lyr"));
  album().Pagine[8].Testi[1].Testo = QStringLiteral("Fine|11|0");
  album().Pagine[8].Testi[1].Colore = 255;
  ui::testing::ScopedPopupHook hook([&](ui::PopupMenu&, QMenu& q) {
    EXPECT_TRUE(ui::testing::ChooseMenuItem(
        q,
        {QStringLiteral("controllo generale dell'album con ricostruzione forzata delle pagine")}));
  });

  risposteMsg = {false};  // Annulla: nothing changes
  f.ImageEnX1->MouseDown(1, 0, 10, 10);
  ASSERT_FALSE(modali.empty());
  EXPECT_EQ(modali[0].riga1,
            QStringLiteral("Confermi la ricostruzione completa di tutto l'album?"));
  EXPECT_EQ(modali[0].riga2,
            QStringLiteral("(Si raccomanda, dopo la ricostruzione, di controllare bene tutte le "
                           "pagine prima di salvare!)"));
  EXPECT_TRUE(QFileInfo::exists(Lavoro() + QStringLiteral("/anteprima mare.jpg")));
  EXPECT_FALSE(QFileInfo::exists(FileOggettiPagina(8)));

  modali.clear();
  risposteMsg = {true};
  f.ImageEnX1->MouseDown(1, 0, 10, 10);
  EXPECT_FALSE(QFileInfo::exists(Lavoro() + QStringLiteral("/anteprima mare.jpg")));
  EXPECT_FALSE(QFileInfo::exists(Lavoro() + QStringLiteral("/pagina 7.lyr")));
  imaging::ImageCanvas letta;
  ASSERT_TRUE(letta.LoadFromFileIEV(FileOggettiPagina(8)));
  ASSERT_EQ(letta.ObjectsCount(), 1);
  EXPECT_EQ(letta.GetObjectProperty(0, QStringLiteral("TEXT")), QStringLiteral("Fine"));
  EXPECT_EQ(letta.GetObjectProperty(0, QStringLiteral("PENCOLOR")), QStringLiteral("255,0,0"));
  // The texts that stood only in an objects file, or only on the canvas, are there again.
  ASSERT_TRUE(letta.LoadFromFileIEV(FileOggettiPagina(6)));
  ASSERT_EQ(letta.ObjectsCount(), 1);
  EXPECT_EQ(letta.GetObjectProperty(0, QStringLiteral("TEXT")), QStringLiteral("Auguri"));
  EXPECT_EQ(letta.GetObjectProperty(0, QStringLiteral("PENCOLOR")), QStringLiteral("200,0,0"));
  ASSERT_TRUE(letta.LoadFromFileIEV(FileOggettiPagina(5)));
  ASSERT_EQ(letta.ObjectsCount(), 1);
  EXPECT_EQ(letta.GetObjectProperty(0, QStringLiteral("TEXT")), QStringLiteral("Sul video"));
  EXPECT_EQ(letta.GetObjectProperty(0, QStringLiteral("PENCOLOR")), QStringLiteral("0,90,0"));
  // The page on screen keeps its text.
  ASSERT_EQ(f.ImageEnX1->ObjectsCount(), 1);
  EXPECT_EQ(f.ImageEnX1->GetObjectProperty(0, QStringLiteral("TEXT")), QStringLiteral("Sul video"));
  EXPECT_EQ(f.Pointer(), ui::MousePointer::Default);
}

}  // namespace
}  // namespace q4::prova
