// The forced rebuild of the album: which derived files of the working folder go, the front
// cover's files kept, the texts taken from the object files as they are now, every record
// looked at, and the question that leaves everything as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <vector>

#include "album/FilePagina.h"
#include "foundation/RoutineFile.h"
#include "platform/imaging/ImageCanvas.h"
#include "project/ControlloForzato.h"
#include "tests/project/Supporto.h"
#include "texts/CreaTesto.h"

using namespace q4;
using namespace q4::prova;

namespace {

class Forzato : public AmbienteProgetto {
 protected:
  void SetUp() override {
    AmbienteProgetto::SetUp();
    Prepara();
  }
  // A working folder with the page files of two album pages and of the front cover.
  void Prepara() {
    ASSERT_TRUE(CreaCartelleLavoro().riuscito());
    StatoAlbum& al = q4::album();
    al.NumeroPagine = 30;
    al.Pagine.assign(31, DatiPagina{});
    al.AlbumModificato = Vero;
    for (const char* n :
         {"pagina 1.lyr", "pagina 1.iev", "pagina 3.lyr", "pagina 3.iev", "pagina 4.lyr",
          "pagina 4.iev", "Nav_pagina 3.jpg", "foto_3_1.jpg", "foto_4_1.JPG", "logo.png",
          "FotoOrigine/a.jpg", "CopiaFoto/a.jpg", "Storia/pagina 3.lyr"})
      Scrivi(lavoro() + u'/' + QString::fromLatin1(n), QByteArray(n));
  }

  QStringList InLavoro() const {
    QStringList l;
    for (const QString& n : QDir(lavoro()).entryList(QDir::Files, QDir::Name)) l.append(n);
    return l;
  }
  bool Esiste(const char* rel) const {
    return QFileInfo::exists(lavoro() + u'/' + QString::fromLatin1(rel));
  }

  struct Registro {
    std::vector<QString> passi;
    bool risposta = true;
    std::vector<Messaggio> domande;
  };
  ServiziControlloForzato Servizi(Registro& r) {
    ServiziControlloForzato s;
    s.Conferma = [&r](const Messaggio& m) {
      r.domande.push_back(m);
      return r.risposta;
    };
    s.Clessidra = [&r](bool si) {
      r.passi.push_back(si ? QStringLiteral("clessidra") : QStringLiteral("freccia"));
    };
    s.salvaNavigPagina = [&r] {
      r.passi.push_back(QStringLiteral("pagina"));
      q4::album().AlbumModificato = Falso;
    };
    s.costruisceTesti = [&r] { r.passi.push_back(QStringLiteral("costruisce")); };
    s.ricostruisceTesti = [&r] { r.passi.push_back(QStringLiteral("ricostruisce")); };
    s.ControlloGenerale = [&r] {
      r.passi.push_back(QStringLiteral("controllo"));
      return true;
    };
    return s;
  }
};

TEST_F(Forzato, AnnullaNonToccaNiente) {
  const QStringList prima = InLavoro();
  Registro reg;
  reg.risposta = false;
  EXPECT_FALSE(controlloForzato(Servizi(reg)));
  ASSERT_EQ(reg.domande.size(), 1u);
  EXPECT_EQ(reg.domande[0],
            (Messaggio{QStringLiteral("Confermi la ricostruzione completa di tutto l'album?"),
                       QStringLiteral("(Si raccomanda, dopo la ricostruzione, di controllare bene "
                                      "tutte le pagine prima di salvare!)")}));
  EXPECT_TRUE(reg.passi.empty());
  EXPECT_EQ(InLavoro(), prima);
}

TEST_F(Forzato, SenzaTestiVannoAnteprimeELivelliMaNonLaCopertina) {
  Registro reg;
  EXPECT_TRUE(controlloForzato(Servizi(reg)));
  EXPECT_EQ(reg.passi,
            (std::vector<QString>{QStringLiteral("clessidra"), QStringLiteral("pagina"),
                                  QStringLiteral("costruisce"), QStringLiteral("controllo"),
                                  QStringLiteral("freccia")}));
  // Every preview and thumbnail goes, whatever the case of its extension; the object files stay.
  EXPECT_EQ(InLavoro(), (QStringList{QStringLiteral("logo.png"), QStringLiteral("pagina 1.iev"),
                                     QStringLiteral("pagina 1.lyr"), QStringLiteral("pagina 3.iev"),
                                     QStringLiteral("pagina 4.iev")}));
  EXPECT_TRUE(Esiste("FotoOrigine/a.jpg"));
  EXPECT_TRUE(Esiste("CopiaFoto/a.jpg"));
  EXPECT_TRUE(Esiste("Storia/pagina 3.lyr"));
  EXPECT_EQ(q4::album().AlbumModificato, Vero);  // writing the page's files is no save
}

TEST_F(Forzato, UnTestoSuQualunqueRecordFaRiscrivereGliOggetti) {
  // Record 25 is beyond the first twenty: it counts as much as any other.
  for (const int record : {3, 25, 1}) {
    SCOPED_TRACE(record);
    Prepara();
    q4::album().Pagine[static_cast<std::size_t>(record)].Testi[20].Testo =
        QStringLiteral("Auguri|0|0");
    Registro reg;
    EXPECT_TRUE(controlloForzato(Servizi(reg)));
    EXPECT_EQ(reg.passi,
              (std::vector<QString>{QStringLiteral("clessidra"), QStringLiteral("pagina"),
                                    QStringLiteral("costruisce"), QStringLiteral("ricostruisce"),
                                    QStringLiteral("controllo"), QStringLiteral("freccia")}));
    EXPECT_EQ(InLavoro(), (QStringList{QStringLiteral("logo.png"), QStringLiteral("pagina 1.iev"),
                                       QStringLiteral("pagina 1.lyr")}));
  }
}

TEST_F(Forzato, ITestiVengonoDagliOggettiComeSonoOra) {
  // The slots say nothing, the page's object file holds a text: the object file decides.
  Registro reg;
  ServiziControlloForzato s = Servizi(reg);
  s.costruisceTesti = [&] {
    EXPECT_TRUE(Esiste("pagina 3.iev"));  // read before anything is deleted
    EXPECT_TRUE(Esiste("pagina 3.lyr"));
    reg.passi.push_back(QStringLiteral("costruisce"));
    q4::album().Pagine[3].Testi[1].Testo = QStringLiteral("dal file|0|0");
  };
  EXPECT_TRUE(controlloForzato(s));
  EXPECT_EQ(reg.passi[3], QStringLiteral("ricostruisce"));
  EXPECT_FALSE(Esiste("pagina 3.iev"));
  EXPECT_TRUE(Esiste("pagina 1.iev"));
}

TEST_F(Forzato, UnaPaginaSenzaFileDegliOggettiTieneITestiDelRecord) {
  StatoAlbum& al = q4::album();
  al.Pagine[5].Testi[2].Testo = QStringLiteral("solo nel record|0|0");
  al.Pagine[3].Testi[2].Testo = QStringLiteral("vecchio|0|0");
  // Page 3's objects file holds no text; page 4's cannot be read; page 5 has none.
  al.Pagine[4].Testi[1].Testo = QStringLiteral("illeggibile|0|0");
  ASSERT_TRUE(imaging::ImageCanvas().SaveToFileIEV(FileOggettiPagina(3)));
  Registro reg;
  ServiziControlloForzato s = Servizi(reg);
  s.costruisceTesti = [] {
    imaging::ImageCanvas appoggio;
    costruisceTesti(appoggio);
  };
  EXPECT_TRUE(controlloForzato(s));
  EXPECT_EQ(al.Pagine[4].Testi[1].Testo, QStringLiteral("illeggibile|0|0"));
  EXPECT_EQ(al.Pagine[5].Testi[2].Testo, QStringLiteral("solo nel record|0|0"));
  EXPECT_EQ(al.Pagine[3].Testi[2].Testo, QString());  // its file had no text
}

TEST(AlbumConTesti, SoloUnTestoConLeSueParti) {
  std::vector<DatiPagina> pagine(8);
  EXPECT_FALSE(AlbumConTesti(pagine, 7));
  pagine[4].Testi[3].Testo = QStringLiteral("senza parti");
  EXPECT_FALSE(AlbumConTesti(pagine, 7));
  pagine[7].Testi[1].Testo = QStringLiteral("x|0|0");
  EXPECT_FALSE(AlbumConTesti(pagine, 6));  // beyond the records in use
  EXPECT_TRUE(AlbumConTesti(pagine, 7));
  EXPECT_TRUE(AlbumConTesti(pagine, 40));  // more records asked than held: no crash
  pagine[7].Testi[1].Testo.clear();
  pagine[2].Testi[20].Testo = QStringLiteral("|");
  EXPECT_TRUE(AlbumConTesti(pagine, 40));
}

}  // namespace
