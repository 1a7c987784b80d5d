// The render window's bars and captions for where a job stands: the first bar over the pages,
// sheets and cover, the second over the photos the workers have drawn; and AvviaStampa's
// question before files are replaced and what it opens once the job is done.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <memory>

#include "album/SfondiPersonali.h"
#include "editing/pages/StatoPagine.h"
#include "foundation/Forms.h"
#include "foundation/ParametriStampa.h"
#include "platform/shell/Apertura.h"
#include "print/FormAnteprimaVideo.h"
#include "print/StatoStampa.h"
#include "project/StatoProgetto.h"
#include "tests/support/AlbumDiProva.h"
#include "tests/support/RispostaMessaggio.h"
#include "tests/support/TempHome.h"

namespace q4 {
namespace {

TEST(FinestraStampa, LeBarreSeguonoPagineEFotoDeiLavoratori) {
  prova::TempHome casa;
  ASSERT_TRUE(casa.valido());
  FormAnteprimaVideo f;
  f.Load();
  ASSERT_TRUE(f.Barra1.PictBarrettaInterna && f.Barra2.PictBarrettaInterna);
  const int w1 = f.Barra1.PictBarrettaInterna->Width();
  const int w2 = f.Barra2.PictBarrettaInterna->Width();
  ASSERT_GT(w2, 0);
  EXPECT_EQ(f.Barra2.PictBarrettaInterna->Left(), -w2);  // empty before the job
  struct Caso {
    int fatti, totale, foto, fotoTotale;
    int sinistra1, sinistra2;  // the inner bars' left edges
    const char* didascalia;    // the photo caption
  } const casi[] = {
      {0, 10, 0, 8, -w1, -w2, "foto elaborate  0 su  8"},
      {5, 10, 2, 8, -w1 + w1 / 2, -w2 + w2 / 4, "foto elaborate  2 su  8"},
      {9, 10, 8, 8, -w1 + w1 * 9 / 10, 0, "foto elaborate  8 su  8"},
      {10, 10, 9, 8, 0, 0, "foto elaborate  8 su  8"},  // never past its end
  };
  for (const Caso& k : casi) {
    ProgressoStampa p;
    p.fatti = k.fatti;
    p.totale = k.totale;
    p.fotoFatte = k.foto;
    p.fotoTotale = k.fotoTotale;
    f.MostraAvanzamento(p);
    EXPECT_EQ(f.Barra1.PictBarrettaInterna->Left(), k.sinistra1) << k.fatti;
    EXPECT_EQ(f.Barra2.PictBarrettaInterna->Left(), k.sinistra2) << k.foto;
    EXPECT_EQ(f.LabCaricamentiInCorso->Caption(), QString::fromLatin1(k.didascalia));
  }
  // A job without photos leaves the second bar empty and its caption as it was.
  ProgressoStampa vuoto;
  vuoto.totale = 3;
  const QString prima = f.LabCaricamentiInCorso->Caption();
  f.MostraAvanzamento(vuoto);
  EXPECT_EQ(f.Barra2.PictBarrettaInterna->Left(), -w2);
  EXPECT_EQ(f.LabCaricamentiInCorso->Caption(), prima);
  f.Unload();
}

// AvviaStampa as the print commands call it, on a saved album of one page and its cover: the
// question before files are replaced, and what opens once the job is done.
class AvvioStampa : public prova::ConTempHome, protected prova::ModaliDiProva {
 protected:
  void SetUp() override {
    ConTempHome::SetUp();
    resetForms();
    resetFondazione();
    resetAlbum();
    resetProgetto();
    resetStampa();
    resetStatoPagine();
    resetSfondiPersonali();
    ASSERT_FALSE(prova::PreparaCartelleLavoro(*casa).isEmpty());
    prova::PreparaAlbumOrizzontale(5);  // album page 1 and the inside front cover
    album().NomeAlbum = QStringLiteral("vacanze");
    fondazione().PercorsoDesktop = casa->desktop();
    progetto().PercorsoAlbum = casa->percorso(u"Documents/QUARNELO4/progetti/vacanze");
    progetto().PercorsoFotoStampa = progetto().PercorsoAlbum + QStringLiteral("/FotoStampa");
    ASSERT_TRUE(QDir().mkpath(progetto().PercorsoFotoStampa));
    stampa().StampaCopertina = Vero;
    auto r = std::make_unique<shell::RegistroAperture>();
    aperture = r.get();
    shell::ImpostaApritore(std::move(r));
    InstallaModali();
  }
  void TearDown() override {
    TogliModali();
    shell::ImpostaApritore(nullptr);
    resetForms();
    resetStampa();
    resetProgetto();
    resetAlbum();
    ConTempHome::TearDown();
  }

  // The print as the command starts it; the render window runs its job when it comes up.
  void Stampa(const char* tipo) {
    messaggi.clear();
    finestre.clear();
    Dentro<FormAnteprimaVideo>([](FormAnteprimaVideo& r) { ui::testing::Activate(r); });
    AvviaStampa(nullptr, QString::fromLatin1(tipo));
    azione = nullptr;
  }

  QString Cartella() const {
    return casa->desktop() + QStringLiteral("/album di QUARNELO4/JPG/vacanze");
  }

  shell::RegistroAperture* aperture = nullptr;
};

// A PDF job opens the album's PDF and the cover's, each with its default program, then the
// folder; a JPEG job the folder alone.
TEST_F(AvvioStampa, SiApronoIPdfDelLavoroELaCartella) {
  struct Caso {
    const char* tipo;
    QStringList aperti;  // in the output folder; "" the folder itself
  } const casi[] = {
      {"PDF", {"vacanze.pdf", "copertina.pdf", ""}},
      {"JPG", {""}},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.tipo);
    QDir(Cartella()).removeRecursively();
    aperture->aperti.clear();
    stampa().StampaPDF = ComeFlag(QLatin1String(k.tipo) == u"PDF");
    Stampa(k.tipo);
    ASSERT_TRUE(stampa().UltimoLavoroRiuscito) << stampa().UltimiErrori.join(u'\n').toStdString();
    QStringList attesi;
    for (const QString& a : k.aperti) attesi << (a.isEmpty() ? Cartella() : Cartella() + u'/' + a);
    EXPECT_EQ(aperture->aperti, attesi);
    for (const QString& a : attesi) EXPECT_TRUE(QFileInfo::exists(a)) << a.toStdString();
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_TRUE(messaggi[0].riga1.startsWith(u"creazione fotolibro eseguita correttamente."));
  }
}

// The question comes only where the job writes again files of the same names, and it names them;
// Annulla leaves the folder as it is, OK replaces them and nothing else.
TEST_F(AvvioStampa, ChiedeSoloPerIFileCheSostituisceENeDiceINomi) {
  const auto scrivi = [&](const QString& nome, const QByteArray& byte) {
    QDir().mkpath(QFileInfo(Cartella() + u'/' + nome).path());
    QFile f(Cartella() + u'/' + nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(byte);
  };
  scrivi(QStringLiteral("nota.txt"), "mia");
  scrivi(QStringLiteral(".nascosto"), "mio");
  scrivi(QStringLiteral("ordini cliente/12.txt"), "2 copie");
  // Only the user's files there: no question, and they stay.
  Stampa("JPG");
  ASSERT_TRUE(stampa().UltimoLavoroRiuscito) << stampa().UltimiErrori.join(u'\n').toStdString();
  ASSERT_EQ(messaggi.size(), 1u) << messaggi[0].riga1.toStdString();
  const QStringList stampe = {"copertina.jpg", "nota.txt", "pagina_01.jpg"};
  EXPECT_EQ(QDir(Cartella()).entryList(QDir::Files, QDir::Name), stampe);

  // The same job again: asked, naming the two prints and not the user's files.
  QFile pagina(Cartella() + QStringLiteral("/pagina_01.jpg"));
  ASSERT_TRUE(pagina.open(QIODevice::ReadWrite));
  pagina.write("segnata");
  pagina.close();
  risposte = {false};
  Stampa("JPG");
  ASSERT_EQ(messaggi.size(), 1u);
  const QString domanda = messaggi[0].riga1;
  EXPECT_TRUE(domanda.contains(u"\"vacanze\"")) << domanda.toStdString();
  EXPECT_TRUE(domanda.contains(u"pagina_01.jpg")) << domanda.toStdString();
  EXPECT_TRUE(domanda.contains(u"copertina.jpg")) << domanda.toStdString();
  EXPECT_FALSE(domanda.contains(u"nota.txt")) << domanda.toStdString();
  EXPECT_TRUE(messaggi[0].riga2.contains(u"Annulla")) << messaggi[0].riga2.toStdString();
  EXPECT_TRUE(stampa().UltimoLavoroAnnullato);
  EXPECT_TRUE(finestre.empty());
  ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pagina.readAll().startsWith("segnata"));
  pagina.close();

  risposte = {true};
  Stampa("JPG");
  ASSERT_TRUE(stampa().UltimoLavoroRiuscito) << stampa().UltimiErrori.join(u'\n').toStdString();
  ASSERT_EQ(messaggi.size(), 2u);
  EXPECT_EQ(messaggi[0].riga1, domanda);
  ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
  EXPECT_FALSE(pagina.readAll().startsWith("segnata"));
  EXPECT_EQ(QDir(Cartella()).entryList(QDir::Files, QDir::Name), stampe);
  QFile nascosto(Cartella() + QStringLiteral("/.nascosto"));
  ASSERT_TRUE(nascosto.open(QIODevice::ReadOnly));
  EXPECT_EQ(nascosto.readAll(), "mio");
  EXPECT_TRUE(QFileInfo::exists(Cartella() + QStringLiteral("/ordini cliente/12.txt")));
}

// A job prints the bleed the parameters set, or none where they set none for the album's printer.
// A bleed wider than the print makes ("100" typed after the "3" the box held) is never printed as
// another: the job stops before a file is written, saying the widest.
TEST_F(AvvioStampa, SiStampaLAbbondaggioImpostatoONullaConIlPerche) {
  album().TipoStampante = Vero;
  struct Caso {
    const char* laser;
    const char* mm;
    int abbondanza;  // print pixels; -1: no job
  } const casi[] = {
      {"NO", "3100", 0},
      {"SI", "3", 36},
      {"SI", "3100", -1},
      {"SI", "101", -1},
  };
  int larghezza = 0;
  for (const Caso& k : casi) {
    SCOPED_TRACE(std::string(k.laser) + " " + k.mm);
    QDir(Cartella()).removeRecursively();
    ParametriAbb p;
    p.righe = {QString::fromLatin1(k.laser), QStringLiteral("NO"),      QStringLiteral("SI"),
               QStringLiteral("60"),         QString::fromLatin1(k.mm), QStringLiteral("standard")};
    ASSERT_FALSE(ScriviParametriAbb(p).fallito());
    Stampa("JPG");
    ASSERT_EQ(messaggi.size(), 1u);
    if (k.abbondanza < 0) {
      EXPECT_FALSE(stampa().UltimoLavoroRiuscito);
      EXPECT_EQ(messaggi[0].riga1, QStringLiteral("ATTENZIONE: un abbondaggio di ") +
                                       QString::fromLatin1(k.mm) +
                                       QStringLiteral(" millimetri non si può stampare!"));
      EXPECT_TRUE(messaggi[0].riga2.contains(u"al massimo 100 millimetri"))
          << messaggi[0].riga2.toStdString();
      EXPECT_TRUE(finestre.empty());
      EXPECT_FALSE(QFileInfo::exists(Cartella()));
      continue;
    }
    ASSERT_TRUE(stampa().UltimoLavoroRiuscito) << stampa().UltimiErrori.join(u'\n').toStdString();
    const QSize pagina = QImageReader(Cartella() + QStringLiteral("/pagina_01.jpg")).size();
    ASSERT_GT(pagina.width(), 0);
    if (k.abbondanza == 0)
      larghezza = pagina.width();
    else
      EXPECT_EQ(pagina.width(), larghezza + 2 * k.abbondanza);
  }
}

}  // namespace
}  // namespace q4
