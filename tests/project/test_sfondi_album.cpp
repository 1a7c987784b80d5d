// An album carries the personal backgrounds its pages use: saved, it holds their three files;
// opened where the user's collection no longer has them, its pages still find them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSet>

#include "album/SfondiPersonali.h"
#include "album/SfondoPagina.h"
#include "backgrounds/ArchivioSfondi.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/RoutineFile.h"
#include "project/Apertura.h"
#include "project/SalvaLibro.h"
#include "tests/project/Supporto.h"

using namespace q4;
using namespace q4::prova;

namespace {

// Runs whole save and open cycles on an album whose pages use personal backgrounds, with real
// files in the collection or in the working folder, then looks at what the saved album and its
// records hold. The fixture points the program folder at a scratch path through an environment
// variable and sets the global album and foundation state the project functions read. Each test
// places files, gives page records matching numbers, fills the backgrounds table and saves. Two of
// them then empty the global state and open the album again through service callbacks, so what
// they check afterwards comes from the opening.
class SfondiAlbum : public AmbienteProgetto {
 protected:
  void SetUp() override {
    AmbienteProgetto::SetUp();
    resetSfondiPersonali();
    // Read before the next lines overwrite it, so that TearDown can put the caller's value back.
    precedente_ = qgetenv("QUARNELO4_PROGRAMMA");
    QDir().mkpath(casa->percorso(u"installazione"));
    qputenv("QUARNELO4_PROGRAMMA", casa->percorso(u"installazione").toUtf8());
    ImpostaCartelle();
    ASSERT_TRUE(CreaCartelleLavoro().riuscito());
    const DatiFileAlbum d = AlbumPieno(8);
    StatoAlbum& al = q4::album();
    al.NumeroPagine = d.NumeroPagine;
    al.Pagine = d.Pagine;
    al.FormatoAlbum = QStringLiteral("orizz");
    al.NomeAlbum = QStringLiteral("Viaggio");
    al.AlbumModificato = Vero;
    // The text holds a single backslash; the number on the next line is the file name Collezione
    // builds, and that is what ties page 3 to the picture. Tests about other backgrounds overwrite
    // the number only.
    al.Pagine[3].Sfondo = QStringLiteral("personalizzati\\ | 255 | False | False");
    al.Pagine[3].NumeroModello = 600000001;
  }
  void TearDown() override {
    resetSfondiPersonali();
    qputenv("QUARNELO4_PROGRAMMA", precedente_);
    AmbienteProgetto::TearDown();
  }
  // Static, so the captureless lambdas given to the opening can call it. The paths hang on
  // PercorsoLavoro, which the base SetUp has to settle first.
  static void ImpostaCartelle() {
    StatoFondazione& f = fondazione();
    const QString sfondi = f.PercorsoLavoro + QStringLiteral("/SfondiPersonali/orizzontali/");
    f.PercorsoSfondiPersNav = sfondi + QStringLiteral("nav");
    f.PercorsoSfondiPersPagina = sfondi + QStringLiteral("pagina");
    f.PercorsoSfondiPersStampa = sfondi + QStringLiteral("stampa");
    f.SottocartellaModello = QStringLiteral("/Modello_O");
  }
  // `taglia` runs from 0 to 2, one folder for each of the three sizes; the file name is the same
  // in all of them.
  QString Collezione(int taglia) const {
    return CartellaSovrapposta() + u'/' + CartellaCollezione(u"Modello_O"_qs, taglia) +
           u"/600000001.jpg"_qs;
  }

 private:
  QByteArray precedente_;
};

TEST_F(SfondiAlbum, SalvatoLoPortaConSeEApertoAltroveLaPaginaLoTrova) {
  for (int t = 0; t < 3; ++t) {
    QDir().mkpath(QFileInfo(Collezione(t)).absolutePath());
    QImage img(40, 30, QImage::Format_RGB32);
    // Blue goes 200, 201, 202, so the three sizes are different pictures under one name.
    img.fill(QColor(10, 20, 200 + t));
    ASSERT_TRUE(img.save(Collezione(t), "JPG"));
  }
  RiempiArraySfondiPersonali();
  ServiziSalvataggio s;
  s.RiempiArraySfondiPersonali = [] { RiempiArraySfondiPersonali(); };
  ASSERT_TRUE(SalvaIlLibro(s).riuscito);
  const QString album = progetti() + QStringLiteral("/Viaggio/SfondiPersonali/orizzontali/");
  for (const char* t : {"nav", "pagina", "stampa"})
    EXPECT_TRUE(QFileInfo::exists(album + QLatin1String(t) + u"/600000001.jpg"_qs)) << t;

  // The collection loses it; the album, opened again, still shows it on its page.
  for (int t = 0; t < 3; ++t) ASSERT_TRUE(QFile::remove(Collezione(t)));
  // Both global states are emptied and only the name is put back: the page record and the table
  // read below have to be filled by the opening itself.
  resetAlbum();
  resetSfondiPersonali();
  q4::album().NomeAlbum = QStringLiteral("Viaggio");
  ServiziApertura a;
  a.ImpostaFormatoPagina = [] { ImpostaCartelle(); };
  a.PreparaSfondiPersonali = [] {
    // Renaming comes first, so the table is filled from the names as they are afterwards.
    NuovoNomePersonalizzate();
    RiempiArraySfondiPersonali();
  };
  const EsitoApertura e = ApreReraRidad(a);
  ASSERT_TRUE(e.riuscita) << e.messaggio.MsgRiga1.toStdString();
  const TabellaSfondiPersonali& t = sfondiPersonali().SfondiPersonaliAlbum;
  ASSERT_EQ(NumeroRigheSfondi(t), 1);
  // Rows count from 1: with one background in the table, its data is at index 1.
  EXPECT_EQ(t[1][ColOrigine], u"P");
  EXPECT_EQ(t[1][ColInUso], u"U");
  const QString pagina =
      PercorsoSfondoRecord(q4::album().Pagine[3].Sfondo, q4::album().Pagine[3].NumeroModello, &t);
  EXPECT_TRUE(pagina.startsWith(lavoro()));
  // A file that cannot be read as an image gives a null QImage, of size 0x0, so this also proves
  // the copy is a whole picture.
  EXPECT_EQ(QImage(pagina).size(), QSize(40, 30));
}

// The three files of a background of the working folder's horizontal copies, dated `quando`.
void SfondoInLavoro(const QString& nome, const QDateTime& quando) {
  const StatoFondazione& f = fondazione();
  for (const QString& c :
       {f.PercorsoSfondiPersNav, f.PercorsoSfondiPersPagina, f.PercorsoSfondiPersStampa}) {
    Scrivi(c + u'/' + nome, QByteArray("sfondo ") + nome.toUtf8());
    QFile file(c + u'/' + nome);
    // The date is set after the content, because writing would renew it. setFileTime needs an open
    // file, and ReadWrite opens it without emptying it.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(quando, QFileDevice::FileModificationTime));
  }
}

TEST_F(SfondiAlbum, GliSfondiVecchiDatatiPrimaDel2008RestanoNellAlbumSalvato) {
  // An album of an older version: its backgrounds "5.jpg" (made in 2005) and "06.jpg" (dated
  // 1980, the lowest date an archive holds) are used by pages 3 and 4.
  QDateTime duemilacinque(QDate(2005, 3, 1), QTime(12, 0), Qt::LocalTime);
  QDateTime millenovecentottanta(QDate(1980, 1, 1), QTime(0, 0), Qt::LocalTime);
  // A failed ASSERT inside the helper only leaves the helper; this wrapper is what stops the test.
  ASSERT_NO_FATAL_FAILURE(SfondoInLavoro(u"5.jpg"_qs, duemilacinque));
  ASSERT_NO_FATAL_FAILURE(SfondoInLavoro(u"06.jpg"_qs, millenovecentottanta));
  StatoAlbum& al = q4::album();
  al.Pagine[3].NumeroModello = 5;
  al.Pagine[4].Sfondo = al.Pagine[3].Sfondo;
  // Records hold a number, so the leading zero is lost: 6 has to lead to "06.jpg".
  al.Pagine[4].NumeroModello = 6;
  RiempiArraySfondiPersonali();
  ServiziSalvataggio s;
  s.RiempiArraySfondiPersonali = [] { RiempiArraySfondiPersonali(); };
  ASSERT_TRUE(SalvaIlLibro(s).riuscito);

  // Opened by this version (the old names move to current ones), then saved.
  resetAlbum();
  resetSfondiPersonali();
  q4::album().NomeAlbum = QStringLiteral("Viaggio");
  ServiziApertura a;
  a.ImpostaFormatoPagina = [] { ImpostaCartelle(); };
  a.PreparaSfondiPersonali = [] {
    NuovoNomePersonalizzate();
    RiempiArraySfondiPersonali();
  };
  const EsitoApertura e = ApreReraRidad(a);
  ASSERT_TRUE(e.riuscita) << e.messaggio.MsgRiga1.toStdString();
  q4::album().AlbumModificato = Vero;
  ASSERT_TRUE(SalvaIlLibro(s).riuscito);

  // The saved album still holds both, under the names its records give them.
  const LetturaDatiAlbum letti = CaricaDatiAlbum(progetti() + QStringLiteral("/Viaggio/dati.txt"));
  ASSERT_TRUE(letti.riuscita);
  const QString album = progetti() + QStringLiteral("/Viaggio/SfondiPersonali/orizzontali/");
  QSet<double> numeri;
  for (int p : {3, 4}) {
    const double n = letti.Dati.Pagine[static_cast<std::size_t>(p)].NumeroModello;
    // Numbers 5 and 6 must have been replaced in the records too, not just in the file names.
    EXPECT_GE(n, 1000) << p;
    numeri.insert(n);
    for (const char* t : {"nav", "pagina", "stampa"}) {
      // NumeroModello is a double, and QString::number would write a large one as "6e+08"; the
      // cast to qint64 gives plain digits.
      const QString file =
          album + QLatin1String(t) + u'/' + QString::number(qint64(n)) + u".jpg"_qs;
      EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    }
  }
  EXPECT_EQ(numeri.size(), 2);  // still two backgrounds
}

TEST_F(SfondiAlbum, UnoSfondoDellaCollezioneOltreLaRiga200ViaggiaConLAlbum) {
  // 250 backgrounds in the user's collection; page 3 uses the last one.
  for (int i = 0; i < 250; ++i)
    for (int t = 0; t < 3; ++t)
      Scrivi(CartellaSovrapposta() + u'/' + CartellaCollezione(u"Modello_O"_qs, t) +
                 QStringLiteral("/%1.jpg").arg(700000000 + i),
             QByteArray("collezione ") + QByteArray::number(i));
  // The last turn of the loop, i = 249, wrote 700000000 + 249 with the text "collezione 249".
  q4::album().Pagine[3].NumeroModello = 700000249;
  RiempiArraySfondiPersonali();
  ServiziSalvataggio s;
  s.RiempiArraySfondiPersonali = [] { RiempiArraySfondiPersonali(); };
  ASSERT_TRUE(SalvaIlLibro(s).riuscito);
  const QString album = progetti() + QStringLiteral("/Viaggio/SfondiPersonali/orizzontali/");
  for (const char* t : {"nav", "pagina", "stampa"}) {
    // The content is compared as bytes, so a file copied from another row would show: row 200
    // would read "collezione 200".
    EXPECT_EQ(Leggi(album + QLatin1String(t) + u"/700000249.jpg"_qs), "collezione 249") << t;
    // Only what a page uses.
    EXPECT_EQ(QDir(album + QLatin1String(t)).entryList(QDir::Files).size(), 1) << t;
  }
}

}  // namespace
