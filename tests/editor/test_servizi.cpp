// What the main window lends to the other parts of the program: the values it shares with project
// storage, the print folders of the personal backgrounds it makes at start-up, the navigator layout
// it hands to the page routines, and the texts it re-creates on its canvas from the page records.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "album/DatiAlbum.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"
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

}  // namespace
}  // namespace q4::prova
