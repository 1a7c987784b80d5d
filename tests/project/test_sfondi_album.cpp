// An album carries the personal backgrounds its pages use: saved, it holds their three files;
// opened where the user's collection no longer has them, its pages still find them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "album/SfondoPagina.h"
#include "backgrounds/ArchivioSfondi.h"
#include "backgrounds/SfondiPersonali.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/RoutineFile.h"
#include "project/Apertura.h"
#include "project/SalvaLibro.h"
#include "tests/project/Supporto.h"

using namespace q4;
using namespace q4::prova;

namespace {

class SfondiAlbum : public AmbienteProgetto {
 protected:
  void SetUp() override {
    AmbienteProgetto::SetUp();
    resetSfondiPersonali();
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
    al.Pagine[3].Sfondo = QStringLiteral("personalizzati\\ | 255 | False | False");
    al.Pagine[3].NumeroModello = 600000001;
  }
  void TearDown() override {
    resetSfondiPersonali();
    qputenv("QUARNELO4_PROGRAMMA", precedente_);
    AmbienteProgetto::TearDown();
  }
  static void ImpostaCartelle() {
    StatoFondazione& f = fondazione();
    const QString sfondi = f.PercorsoLavoro + QStringLiteral("/SfondiPersonali/orizzontali/");
    f.PercorsoSfondiPersNav = sfondi + QStringLiteral("nav");
    f.PercorsoSfondiPersPagina = sfondi + QStringLiteral("pagina");
    f.PercorsoSfondiPersStampa = sfondi + QStringLiteral("stampa");
    f.SottocartellaModello = QStringLiteral("/Modello_O");
  }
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
  const TabellaSfondiPersonali& t = sfondiPersonali().SfondiPersonaliAlbum;
  ASSERT_EQ(NumeroRigheSfondi(t), 1);
  EXPECT_EQ(t[1][ColOrigine], u"P");
  EXPECT_EQ(t[1][ColInUso], u"U");
  const QString pagina =
      PercorsoSfondoRecord(q4::album().Pagine[3].Sfondo, q4::album().Pagine[3].NumeroModello, &t);
  EXPECT_TRUE(pagina.startsWith(lavoro()));
  EXPECT_EQ(QImage(pagina).size(), QSize(40, 30));
}

}  // namespace
