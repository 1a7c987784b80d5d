// Saving the album: what lands in the album folder, the round trip through the open, the old
// album kept whole when a save fails half-way, the personal backgrounds the album keeps, the
// names refused, and the save command around it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <vector>

#include "album/FilePagina.h"
#include "album/SfondiPersonali.h"
#include "foundation/RoutineFile.h"
#include "intake/CopiaFoto.h"
#include "intake/FotoCancellabili.h"
#include "platform/imaging/ImageCanvas.h"
#include "project/Apertura.h"
#include "project/NomeAlbum.h"
#include "project/SalvaLibro.h"
#include "tests/project/Supporto.h"
#include "tests/support/LimiteFile.h"

using namespace q4;
using namespace q4::prova;

namespace {

// Every entry of a tree with what it holds ("<cartella>" for a folder), hidden ones included.
using Istantanea = std::map<QString, QByteArray>;
Istantanea Fotografa(const QString& radice) {
  Istantanea m;
  QDirIterator it(radice, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    const QFileInfo fi(p);
    const QString rel = QDir(radice).relativeFilePath(p);
    m[rel] = fi.isSymLink() ? QByteArray("<link>")
             : fi.isDir()   ? QByteArray("<cartella>")
                            : Leggi(p);
  }
  return m;
}

QStringList Nomi(const Istantanea& m) {
  QStringList l;
  for (const auto& [k, v] : m) l.append(k);
  return l;
}

QStringList NascostiIn(const QString& cartella) {
  return QDir(cartella)
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
      .filter(QRegularExpression(QStringLiteral("^\\.")));
}

class Salva : public AmbienteProgetto {
 protected:
  void SetUp() override {
    AmbienteProgetto::SetUp();
    resetSfondiPersonali();
    StatoFondazione& f = fondazione();
    const QString sfondi = lavoro() + QStringLiteral("/SfondiPersonali/orizzontali/");
    f.PercorsoSfondiPersNav = sfondi + QStringLiteral("nav");
    f.PercorsoSfondiPersPagina = sfondi + QStringLiteral("pagina");
    f.PercorsoSfondiPersStampa = sfondi + QStringLiteral("stampa");
    f.SottocartellaModello = QStringLiteral("/Modello_O");
    ASSERT_TRUE(CreaCartelleLavoro().riuscito());

    // The album in memory.
    const DatiFileAlbum d = AlbumPieno(8);
    StatoAlbum& al = q4::album();
    al.NumeroPagine = d.NumeroPagine;
    al.Pagine = d.Pagine;
    al.FormatoAlbum = QStringLiteral("orizz");
    al.SpessoreCarta = 0.25f;
    al.TipoStampante = Vero;
    al.NomeAlbum = QStringLiteral("Nozze");
    al.PaginaCorrente = 5;
    al.AlbumModificato = Vero;
    progetto().CodiceFotografo = QStringLiteral("FOTO-123");

    // Its working folder: what the save takes and what it leaves.
    for (const char* n :
         {"pagina 1.iev", "pagina 1.lyr", "pagina 3.iev", "pagina 3.lyr", "pagina 4.IEV",
          "Nav_pagina 3.jpg", "foto_3_1.JPG", "logo.png", "disegno.psd", "note.txt",
          "pagina cop.bak", "Storia/pagina 3.lyr", "StoriaCopertina/1.iev", "FotoOrigine/a.jpg",
          "FotoOrigine/b.PNG", "FotoOrigine/c.psd", "FotoOrigine/leggimi.txt", "CopiaFoto/a.jpg",
          "CopiaFoto/sotto/b.jpg"})
      Scrivi(lavoro() + u'/' + QString::fromLatin1(n), QByteArray("contenuto di ") + n);

    // Personal backgrounds: the album's copies "07" (page 3 uses background 7), "12" (used by
    // the front cover only) and "99" (used by no page); the collection's "05" (page 4 uses it)
    // and "40" (unused).
    for (const char* n : {"07.jpg", "12.jpg", "99.jpg"})
      for (const QString& c :
           {f.PercorsoSfondiPersNav, f.PercorsoSfondiPersPagina, f.PercorsoSfondiPersStampa})
        Scrivi(c + u'/' + QString::fromLatin1(n), QByteArray("album ") + n);
    const QString collezione = casa->percorso(u"collezione/");
    for (const char* n : {"05.jpg", "40.jpg"})
      for (const char* c : {"nav/", "pagina/", "stampa/"})
        Scrivi(collezione + QString::fromLatin1(c) + QString::fromLatin1(n),
               QByteArray("collezione ") + c + n);
    al.Pagine[3].Sfondo = QStringLiteral("personalizzati\\ | 255 | False | False");
    al.Pagine[3].NumeroModello = 7;
    al.Pagine[4].Sfondo = QStringLiteral("personalizzati\\ | 200 | True | False");
    al.Pagine[4].NumeroModello = 5;
    al.Pagine[1].Sfondo = QStringLiteral("personalizzati\\ | 255 | False | False");
    al.Pagine[1].NumeroModello = 12;
    TabellaSfondiPersonali& t = sfondiPersonali().SfondiPersonaliAlbum;
    auto riga = [&](int r, const char* nome, const char* origine) {
      const bool album = QByteArray(origine) == "P";
      t[r] = {album ? f.PercorsoSfondiPersNav + u'/' : collezione + QStringLiteral("nav/"),
              QString::fromLatin1(nome),
              QString::fromLatin1(origine),
              {},
              {},
              album ? f.PercorsoSfondiPersPagina + u'/' : collezione + QStringLiteral("pagina/"),
              album ? f.PercorsoSfondiPersStampa + u'/' : collezione + QStringLiteral("stampa/")};
    };
    riga(1, "07.jpg", "P");
    riga(2, "12.jpg", "P");
    riga(3, "99.jpg", "P");
    riga(4, "05.jpg", "G");
    riga(5, "40.jpg", "G");
  }
  void TearDown() override {
    resetSfondiPersonali();
    AmbienteProgetto::TearDown();
  }

  QString cartellaAlbum(const QString& nome = QStringLiteral("Nozze")) const {
    return progetti() + u'/' + nome;
  }

  struct Registro {
    std::vector<Messaggio> domande, messaggi;
    std::vector<int> pagine;
    std::vector<bool> occupato;
    int testi = 0, tabella = 0, elenco = 0, linee = 0;
    bool risposta = true;
  };
  ServiziSalvataggio Servizi(Registro& r) {
    ServiziSalvataggio s;
    s.NascondiLineeGuida = [&r] { ++r.linee; };
    s.ChiediSovrascrivi = [&r](const Messaggio& m) {
      r.domande.push_back(m);
      return r.risposta;
    };
    s.MostraMessaggio = [&r](const Messaggio& m) { r.messaggi.push_back(m); };
    s.Occupato = [&r](bool si) { r.occupato.push_back(si); };
    s.costruisceTesti = [&r] { ++r.testi; };
    s.RiempiArraySfondiPersonali = [&r] { ++r.tabella; };
    s.RiempiElencoSfondi = [&r] { ++r.elenco; };
    s.MostraPagina = [&r](int n) { r.pagine.push_back(n); };
    return s;
  }

  // A saved album of this name that is not the one in memory, with what a print left.
  void VecchioAlbum() {
    const QString a = cartellaAlbum();
    Scrivi(a + QStringLiteral("/dati.txt"), ScriviDatiAlbum(AlbumPieno(4)));
    Scrivi(a + QStringLiteral("/pagina 9.lyr"), "vecchia pagina");
    Scrivi(a + QStringLiteral("/FotoStampa/pagina_01.jpg"), "stampa");
    Scrivi(a + QStringLiteral("/FotoOrigine/vecchia.jpg"), "vecchia foto");
    ASSERT_TRUE(
        fondazione().FileSystem.SetReadOnly(a + QStringLiteral("/pagina 9.lyr"), true).riuscito());
  }
};

const QStringList AttesiNellAlbum = {
    QStringLiteral("CopiaFoto"),
    QStringLiteral("CopiaFoto/a.jpg"),
    QStringLiteral("CopiaFoto/sotto"),
    QStringLiteral("CopiaFoto/sotto/b.jpg"),
    QStringLiteral("FotoOrigine"),
    QStringLiteral("FotoOrigine/a.jpg"),
    QStringLiteral("FotoOrigine/b.PNG"),
    QStringLiteral("FotoOrigine/c.psd"),
    QStringLiteral("Nav_pagina 3.jpg"),
    QStringLiteral("SfondiPersonali"),
    QStringLiteral("SfondiPersonali/orizzontali"),
    QStringLiteral("SfondiPersonali/orizzontali/nav"),
    QStringLiteral("SfondiPersonali/orizzontali/nav/05.jpg"),
    QStringLiteral("SfondiPersonali/orizzontali/nav/07.jpg"),
    QStringLiteral("SfondiPersonali/orizzontali/nav/12.jpg"),
    QStringLiteral("SfondiPersonali/orizzontali/pagina"),
    QStringLiteral("SfondiPersonali/orizzontali/pagina/05.jpg"),
    QStringLiteral("SfondiPersonali/orizzontali/pagina/07.jpg"),
    QStringLiteral("SfondiPersonali/orizzontali/pagina/12.jpg"),
    QStringLiteral("SfondiPersonali/orizzontali/stampa"),
    QStringLiteral("SfondiPersonali/orizzontali/stampa/05.jpg"),
    QStringLiteral("SfondiPersonali/orizzontali/stampa/07.jpg"),
    QStringLiteral("SfondiPersonali/orizzontali/stampa/12.jpg"),
    QStringLiteral("SfondiPersonali/quadrati"),
    QStringLiteral("SfondiPersonali/quadrati/nav"),
    QStringLiteral("SfondiPersonali/quadrati/pagina"),
    QStringLiteral("SfondiPersonali/quadrati/stampa"),
    QStringLiteral("SfondiPersonali/verticali"),
    QStringLiteral("SfondiPersonali/verticali/nav"),
    QStringLiteral("SfondiPersonali/verticali/pagina"),
    QStringLiteral("SfondiPersonali/verticali/stampa"),
    QStringLiteral("dati.txt"),
    QStringLiteral("disegno.psd"),
    QStringLiteral("foto_3_1.JPG"),
    QStringLiteral("logo.png"),
    QStringLiteral("pagina 1.iev"),
    QStringLiteral("pagina 1.lyr"),
    QStringLiteral("pagina 3.iev"),
    QStringLiteral("pagina 3.lyr"),
    QStringLiteral("pagina 4.IEV"),
};

TEST_F(Salva, UnAlbumNuovoSiSalvaESiRiapreUguale) {
  Registro reg;
  const Istantanea lavoroPrima = Fotografa(lavoro());
  const std::vector<DatiPagina> pagine = q4::album().Pagine;

  const EsitoSalvataggio e = SalvaIlLibro(Servizi(reg));
  ASSERT_TRUE(e.riuscito) << e.messaggio.MsgRiga1.toStdString();
  EXPECT_TRUE(reg.domande.empty());  // no album of that name yet: no question
  EXPECT_TRUE(reg.messaggi.empty());
  EXPECT_EQ(reg.linee, 1);
  EXPECT_EQ(reg.testi, 1);
  EXPECT_EQ(reg.occupato, (std::vector<bool>{true, false}));
  EXPECT_EQ(reg.tabella, 1);
  EXPECT_EQ(reg.elenco, 1);
  EXPECT_EQ(reg.pagine, std::vector<int>{3});  // the page shown before, shown again

  // The album folder holds exactly what the working folder lends it.
  const Istantanea salvato = Fotografa(cartellaAlbum());
  EXPECT_EQ(Nomi(salvato), AttesiNellAlbum);
  for (const auto& [rel, contenuto] : salvato)
    if (rel != u"dati.txt" && !rel.endsWith(u"05.jpg")) {
      EXPECT_EQ(contenuto, lavoroPrima.at(rel)) << rel.toStdString();
    }
  EXPECT_EQ(salvato.at(QStringLiteral("SfondiPersonali/orizzontali/stampa/05.jpg")),
            QByteArray("collezione stampa/05.jpg"));
  EXPECT_TRUE(NascostiIn(progetti()).isEmpty());

  // "dati.txt" is the album in memory with this version in its history.
  const StatoProgetto& pr = progetto();
  EXPECT_EQ(pr.StileVersioni, QStringLiteral("  - 4.3.8"));
  EXPECT_EQ(salvato.at(QStringLiteral("dati.txt")), ScriviDatiAlbum(DatiFileAlbumCorrente()));
  EXPECT_EQ(pr.PercorsoAlbum, cartellaAlbum());
  EXPECT_EQ(pr.PercorsoFotoStampa, cartellaAlbum() + QStringLiteral("/FotoStampa"));
  EXPECT_EQ(pr.CodiceFotografoAlbum, QStringLiteral("FOTO-123"));
  EXPECT_EQ(q4::album().AlbumModificato, Falso);

  // Opened into a fresh working folder, the album is what was saved.
  const Istantanea lavoroSalvato = Fotografa(lavoro());
  resetAlbum();
  progetto() = StatoProgetto{};
  Scrivi(lavoro() + QStringLiteral("/estraneo.jpg"), "di un altro album");
  q4::album().NomeAlbum = QStringLiteral("Nozze");
  const EsitoApertura aperto = ApreReraRidad();
  ASSERT_TRUE(aperto.riuscita) << aperto.messaggio.MsgRiga1.toStdString();
  EXPECT_TRUE(q4::album().Pagine == pagine);
  EXPECT_EQ(q4::album().NumeroPagine, 8);
  EXPECT_EQ(q4::album().FormatoAlbum, QStringLiteral("orizz"));
  EXPECT_EQ(q4::album().SpessoreCarta, 0.25f);
  EXPECT_EQ(progetto().StileVersioni, QStringLiteral("  - 4.3.8"));
  const Istantanea riaperto = Fotografa(lavoro());
  for (const QString& rel : AttesiNellAlbum) {
    // The open takes the top level of "CopiaFoto" only.
    if (rel == u"dati.txt" || rel.startsWith(u"CopiaFoto/sotto")) continue;
    ASSERT_TRUE(riaperto.count(rel)) << rel.toStdString();
    EXPECT_EQ(riaperto.at(rel), lavoroSalvato.at(rel)) << rel.toStdString();
  }
  EXPECT_FALSE(riaperto.count(QStringLiteral("estraneo.jpg")));
}

TEST_F(Salva, UnAlbumGiaSalvatoSiSostituisceInteroDopoLaDomanda) {
  VecchioAlbum();
  Registro reg;
  const EsitoSalvataggio e = SalvaIlLibro(Servizi(reg));
  ASSERT_TRUE(e.riuscito) << e.messaggio.MsgRiga1.toStdString();
  ASSERT_EQ(reg.domande.size(), 1u);
  EXPECT_EQ(reg.domande[0],
            (Messaggio{QStringLiteral("L'album esiste già! Vuoi sovrascriverlo?"), QString()}));
  // Nothing of the old album is left, its write-protected file and its print folder included.
  EXPECT_EQ(Nomi(Fotografa(cartellaAlbum())), AttesiNellAlbum);
  EXPECT_TRUE(NascostiIn(progetti()).isEmpty());
  EXPECT_TRUE(reg.messaggi.empty());
}

TEST_F(Salva, AnnullaLasciaLAlbumSalvatoComEra) {
  VecchioAlbum();
  q4::album().AlbumModificato = Falso;
  const Istantanea prima = Fotografa(progetti());
  const Istantanea lavoroPrima = Fotografa(lavoro());
  Registro reg;
  reg.risposta = false;
  const EsitoSalvataggio e = SalvaIlLibro(Servizi(reg));
  EXPECT_FALSE(e.riuscito);
  EXPECT_TRUE(e.annullato);
  EXPECT_EQ(reg.domande.size(), 1u);
  EXPECT_EQ(reg.linee, 1);  // only the guide lines went
  EXPECT_TRUE(reg.occupato.empty());
  EXPECT_EQ(reg.testi, 0);
  EXPECT_TRUE(reg.messaggi.empty());
  EXPECT_EQ(Fotografa(progetti()), prima);
  EXPECT_EQ(Fotografa(lavoro()), lavoroPrima);
  EXPECT_EQ(q4::album().AlbumModificato, Falso);
  EXPECT_EQ(progetto().PercorsoAlbum, QString());
  EXPECT_EQ(progetto().StileVersioni, QString());
}

// A save that fails at some step: the saved album and the working folder as they were, the
// album still marked as changed, one message that names what failed, nothing left behind.
struct Guasto {
  const char* nome;
  bool conVecchioAlbum;
  // Sets the failure up; false when this system cannot make it (the case is skipped).
  std::function<bool(const QString& progetti, const QString& album, const QString& lavoro)> prepara;
  std::function<void(const QString& progetti, const QString& album, const QString& lavoro)> togli;
  const char* fileNelMessaggio;  // a part of line 1, or null
};

void PrintTo(const Guasto& g, std::ostream* os) { *os << g.nome; }

class SalvaFallita : public Salva, public ::testing::WithParamInterface<Guasto> {};

TEST_P(SalvaFallita, LasciaIntattiAlbumSalvatoELavoro) {
  const Guasto& g = GetParam();
  if (g.conVecchioAlbum) VecchioAlbum();
  q4::album().AlbumModificato = Falso;  // saved just before: the failure must mark it again
  const QString percorsoPrima = QStringLiteral("/percorso/di/prima");
  progetto().PercorsoAlbum = percorsoPrima;
  if (!g.prepara(progetti(), cartellaAlbum(), lavoro()))
    GTEST_SKIP() << "this system cannot make the failure";
  const Istantanea progettiPrima = Fotografa(progetti());
  const Istantanea lavoroPrima = Fotografa(lavoro());

  Registro reg;
  const EsitoSalvataggio e = SalvaIlLibro(Servizi(reg));
  g.togli(progetti(), cartellaAlbum(), lavoro());

  EXPECT_FALSE(e.riuscito);
  EXPECT_FALSE(e.annullato);
  ASSERT_EQ(reg.messaggi.size(), 1u);
  EXPECT_EQ(reg.messaggi[0], e.messaggio);
  EXPECT_TRUE(e.messaggio.MsgRiga1.startsWith(QStringLiteral(
      "ATTENZIONE: si é verificato un errore durante il salvataggio dell'album ''Nozze''!")))
      << e.messaggio.MsgRiga1.toStdString();
  EXPECT_TRUE(e.messaggio.MsgRiga2.contains(QStringLiteral("NON è stato eseguito")));
  if (g.fileNelMessaggio) {
    EXPECT_TRUE(e.messaggio.MsgRiga1.contains(QString::fromLatin1(g.fileNelMessaggio)))
        << e.messaggio.MsgRiga1.toStdString();
  }
  EXPECT_EQ(Fotografa(progetti()), progettiPrima);
  EXPECT_EQ(Fotografa(lavoro()), lavoroPrima);
  EXPECT_EQ(q4::album().AlbumModificato, Vero);
  EXPECT_EQ(progetto().PercorsoAlbum, percorsoPrima);
  EXPECT_EQ(progetto().StileVersioni, QString());
  EXPECT_EQ(progetto().CodiceFotografoAlbum, QString());
  // The window is given back, on the same page.
  EXPECT_EQ(reg.occupato, (std::vector<bool>{true, false}));
  EXPECT_EQ(reg.pagine, std::vector<int>{3});
  EXPECT_EQ(reg.tabella, 0);
}

bool Collega(const QString& verso, const QString& link) {
  return ::symlink(QFile::encodeName(verso).constData(), QFile::encodeName(link).constData()) == 0;
}
void Niente(const QString&, const QString&, const QString&) {}

INSTANTIATE_TEST_SUITE_P(
    Guasti, SalvaFallita,
    ::testing::Values(
        // A source photo that vanished (a link to nothing) cannot be copied.
        Guasto{"FotoPerdutaConVecchioAlbum", true,
               [](const QString&, const QString&, const QString& l) {
                 return Collega(l + QStringLiteral("/nessuna.jpg"),
                                l + QStringLiteral("/FotoOrigine/rotta.jpg"));
               },
               Niente, "rotta.jpg"},
        Guasto{"FotoPerdutaSenzaVecchioAlbum", false,
               [](const QString&, const QString&, const QString& l) {
                 return Collega(l + QStringLiteral("/nessuna.jpg"),
                                l + QStringLiteral("/FotoOrigine/rotta.jpg"));
               },
               Niente, "rotta.jpg"},
        // A processed copy that cannot be copied, late in the save.
        Guasto{"CopiaPerduta", true,
               [](const QString&, const QString&, const QString& l) {
                 return Collega(l + QStringLiteral("/nessuna.jpg"),
                                l + QStringLiteral("/CopiaFoto/sotto/rotta.jpg"));
               },
               Niente, "rotta.jpg"},
        // The saved album cannot be moved aside: everything is written, the swap fails.
        Guasto{"AlbumSalvatoBloccato", true,
               [](const QString&, const QString& a, const QString&) { return Immutabile(a, true); },
               [](const QString&, const QString& a, const QString&) { Immutabile(a, false); },
               nullptr},
        // "progetti" takes no new folder.
        Guasto{"ProgettiInSolaLettura", true,
               [](const QString& p, const QString&, const QString&) { return Immutabile(p, true); },
               [](const QString& p, const QString&, const QString&) { Immutabile(p, false); },
               nullptr}),
    [](const ::testing::TestParamInfo<Guasto>& i) { return std::string(i.param.nome); });

TEST_F(Salva, UnSalvataggioInterrottoRestituisceLAlbumSalvato) {
  // A save stopped between its two renames left the saved album under its hidden name.
  VecchioAlbum();
  const Istantanea vecchio = Fotografa(cartellaAlbum());
  ASSERT_TRUE(QDir().rename(cartellaAlbum(), progetti() + QStringLiteral("/.precedente Nozze")));
  Registro reg;
  reg.risposta = false;
  const EsitoSalvataggio e = SalvaIlLibro(Servizi(reg));
  EXPECT_TRUE(e.annullato);
  EXPECT_EQ(reg.domande.size(), 1u);  // it is the saved album again, so the question comes
  EXPECT_EQ(Fotografa(cartellaAlbum()), vecchio);
  EXPECT_TRUE(NascostiIn(progetti()).isEmpty());
}

// A save stopped between its two renames (the test hook stands for the machine switched off):
// the album is gone from "progetti" until the next start-up or album list puts it back.
struct Fermata {
  const char* nome;
  bool conVecchioAlbum;
  bool nuovoFinito;  // false: the new copy's mark is gone, as if it were never finished
};
void PrintTo(const Fermata& f, std::ostream* os) { *os << f.nome; }

class SalvaFermata : public Salva, public ::testing::WithParamInterface<Fermata> {};

TEST_P(SalvaFermata, SiRimetteAlPostoAllAvvioEPrimaDellElenco) {
  const Fermata& c = GetParam();
  if (c.conVecchioAlbum) VecchioAlbum();
  const Istantanea vecchio = Fotografa(cartellaAlbum());
  const std::vector<DatiPagina> pagine = q4::album().Pagine;
  Registro reg;
  ServiziSalvataggio servizi = Servizi(reg);
  int fermate = 0;
  servizi.FermaTraISpostamenti = [&] {
    ++fermate;
    return true;
  };
  SalvaIlLibro(servizi);
  ASSERT_EQ(fermate, 1);
  ASSERT_FALSE(QFileInfo::exists(cartellaAlbum()));  // the album is missing now
  if (!c.nuovoFinito) {
    ASSERT_TRUE(QFile::remove(progetti() + QStringLiteral("/.salvataggio Nozze/") +
                              QStringLiteral(".salvataggio completo")));
  }

  // What the start-up and the album list run.
  EXPECT_EQ(AlbumSalvati(dati()), QStringList{QStringLiteral("Nozze")});
  EXPECT_TRUE(NascostiIn(progetti()).isEmpty()) << NascostiIn(progetti()).join(u' ').toStdString();
  const Istantanea rimesso = Fotografa(cartellaAlbum());
  if (c.nuovoFinito)
    EXPECT_EQ(Nomi(rimesso), AttesiNellAlbum);
  else
    EXPECT_TRUE(rimesso == vecchio) << "the saved album, as it was";

  // And it opens, as what was saved.
  resetAlbum();
  q4::album().NomeAlbum = QStringLiteral("Nozze");
  const EsitoApertura aperto = ApreReraRidad();
  EXPECT_TRUE(aperto.riuscita) << aperto.messaggio.MsgRiga2.toStdString();
  if (c.nuovoFinito) {
    EXPECT_TRUE(q4::album().Pagine == pagine);
  }
}

INSTANTIATE_TEST_SUITE_P(Casi, SalvaFermata,
                         ::testing::Values(Fermata{"PrimoSalvataggio", false, true},
                                           Fermata{"GiaSalvato", true, true},
                                           Fermata{"NuovoNonFinito", true, false}),
                         [](const ::testing::TestParamInfo<Fermata>& i) {
                           return std::string(i.param.nome);
                         });

// The memory running out at a point of the save (a large block the save asks for that cannot be
// given): before the new album took the album's name nothing is saved, the album saved before
// and the working folder stay as they were, and the message says so and what to do; after, the
// album is saved and the message says what is left to do. Either way the window is given back
// and, the memory there again, the next save saves the album.
struct Esaurimento {
  const char* nome;
  std::function<void(ServiziSalvataggio&)> prepara;
  bool salvato;
};
void PrintTo(const Esaurimento& e, std::ostream* os) { *os << e.nome; }

class SalvaSenzaMemoria : public Salva, public ::testing::WithParamInterface<Esaurimento> {};

TEST_P(SalvaSenzaMemoria, NonFermaIlProgrammaENonGuastaNiente) {
  const Esaurimento& c = GetParam();
  VecchioAlbum();
  const Istantanea progettiPrima = Fotografa(progetti());
  const Istantanea lavoroPrima = Fotografa(lavoro());
  Registro reg;
  ServiziSalvataggio servizi = Servizi(reg);
  c.prepara(servizi);
  EsitoSalvataggio e;
  ASSERT_NO_THROW(e = SalvaIlLibro(servizi));

  EXPECT_EQ(e.riuscito, c.salvato);
  ASSERT_EQ(reg.messaggi.size(), 1u);
  EXPECT_EQ(reg.messaggi[0], e.messaggio);
  EXPECT_EQ(reg.occupato, (std::vector<bool>{true, false}));
  EXPECT_EQ(reg.pagine, std::vector<int>{3});
  EXPECT_TRUE(NascostiIn(progetti()).isEmpty()) << NascostiIn(progetti()).join(u' ').toStdString();
  if (c.salvato) {
    EXPECT_EQ(e.messaggio.MsgRiga1,
              QStringLiteral("L'album ''Nozze'' è stato salvato, ma la memoria non è bastata per "
                             "finire di aggiornare il lavoro in corso."));
    EXPECT_EQ(e.messaggio.MsgRiga2,
              QStringLiteral("Chiudere gli altri programmi aperti, poi chiudere l'album e "
                             "riaprirlo."));
    EXPECT_EQ(Nomi(Fotografa(cartellaAlbum())), AttesiNellAlbum);
    EXPECT_EQ(q4::album().AlbumModificato, Falso);
    EXPECT_EQ(progetto().PercorsoAlbum, cartellaAlbum());
  } else {
    EXPECT_EQ(e.messaggio.MsgRiga1,
              QStringLiteral("ATTENZIONE: si é verificato un errore durante il salvataggio "
                             "dell'album ''Nozze''!\rtipo errore:  memoria insufficiente "
                             "(chiudere gli altri programmi aperti e riprovare)"));
    EXPECT_EQ(e.messaggio.MsgRiga2,
              QStringLiteral("Il salvataggio NON è stato eseguito: l'album salvato in precedenza "
                             "e il lavoro in corso sono rimasti come prima."));
    EXPECT_EQ(Fotografa(progetti()), progettiPrima);
    EXPECT_EQ(Fotografa(lavoro()), lavoroPrima);
    EXPECT_EQ(q4::album().AlbumModificato, Vero);
  }

  Registro dopo;
  const EsitoSalvataggio ancora = SalvaIlLibro(Servizi(dopo));
  EXPECT_TRUE(ancora.riuscito) << ancora.messaggio.MsgRiga1.toStdString();
  EXPECT_TRUE(dopo.messaggi.empty());
  EXPECT_EQ(Nomi(Fotografa(cartellaAlbum())), AttesiNellAlbum);
}

INSTANTIATE_TEST_SUITE_P(
    Punti, SalvaSenzaMemoria,
    ::testing::Values(
        // Reading the pages' texts, before anything is written.
        Esaurimento{
            "PrimaDiScrivere",
            [](ServiziSalvataggio& s) { s.costruisceTesti = [] { throw std::bad_alloc(); }; },
            false},
        // The album saved before already stepped aside, the new one not yet in its place.
        Esaurimento{"TraIDueSpostamenti",
                    [](ServiziSalvataggio& s) {
                      s.FermaTraISpostamenti = []() -> bool { throw std::bad_alloc(); };
                    },
                    false},
        // The new album in its place, the table of personal backgrounds not yet rebuilt.
        Esaurimento{"DopoLoScambio",
                    [](ServiziSalvataggio& s) {
                      s.RiempiArraySfondiPersonali = [] { throw std::bad_alloc(); };
                    },
                    true}),
    [](const ::testing::TestParamInfo<Esaurimento>& i) { return std::string(i.param.nome); });

TEST_F(Salva, IHiddenLeftoversOfSavesGoButACopyThatAloneHoldsAnAlbumStays) {
  VecchioAlbum();
  // Leftovers of stopped saves of "Nozze", which stands, and of "Gita", whose saved copy was
  // stepped aside but whose "dati.txt" cannot be read: that one is all there is of "Gita".
  Scrivi(progetti() + QStringLiteral("/.salvataggio Nozze/dati.txt"), "mezzo");
  Scrivi(progetti() + QStringLiteral("/.precedente Nozze/FotoOrigine/a.jpg"), "vecchia");
  Scrivi(progetti() + QStringLiteral("/.salvataggio Gita/FotoOrigine/a.jpg"), "a metà");
  Scrivi(progetti() + QStringLiteral("/.precedente Gita/dati.txt"), "rovinato");
  EXPECT_TRUE(RipristinaSalvataggiInterrotti(dati()).isEmpty());
  EXPECT_EQ(NascostiIn(progetti()), QStringList{QStringLiteral(".precedente Gita")});
  EXPECT_TRUE(QFileInfo::exists(cartellaAlbum() + QStringLiteral("/pagina 9.lyr")));
}

TEST_F(Salva, LaRimessaAlPostoNonAgisceMaiAttraversoUnCollegamento) {
  // Hidden names of saves that are links out of "progetti": one to a folder that looks like a
  // finished save, one standing for an album whose stepped-aside copy is real.
  const QString fuori = casa->percorso(u"fuori");
  Scrivi(fuori + QStringLiteral("/dati.txt"), ScriviDatiAlbum(AlbumPieno(4)));
  Scrivi(fuori + QStringLiteral("/.salvataggio completo"), QByteArray());
  ASSERT_TRUE(Collega(fuori, progetti() + QStringLiteral("/.salvataggio Gita")));
  const QString altrove = casa->percorso(u"altrove");
  Scrivi(altrove + QStringLiteral("/.salvataggio completo"), QByteArray());
  ASSERT_TRUE(Collega(altrove, progetti() + QStringLiteral("/Mare")));
  Scrivi(progetti() + QStringLiteral("/.precedente Mare/dati.txt"), ScriviDatiAlbum(AlbumPieno(4)));
  const Istantanea fuoriPrima = Fotografa(fuori), altrovePrima = Fotografa(altrove);
  const Istantanea progettiPrima = Fotografa(progetti());

  QStringList collegamenti;
  EXPECT_TRUE(RipristinaSalvataggiInterrotti(dati(), &collegamenti).isEmpty());
  collegamenti.sort();
  EXPECT_EQ(collegamenti,
            (QStringList{QStringLiteral(".salvataggio Gita"), QStringLiteral("Mare")}));
  EXPECT_EQ(Fotografa(fuori), fuoriPrima);
  EXPECT_EQ(Fotografa(altrove), altrovePrima);
  EXPECT_EQ(Fotografa(progetti()), progettiPrima);
  EXPECT_FALSE(QFileInfo::exists(progetti() + QStringLiteral("/Gita")));
  // The start-up tells them.
  const Messaggio m = MessaggioCollegamentiInProgetti(collegamenti);
  EXPECT_TRUE(m.MsgRiga1.contains(QStringLiteral("''.salvataggio Gita'', ''Mare''")))
      << m.MsgRiga1.toStdString();
}

TEST_F(Salva, LaPuliziaTogliePureQuelloCheUnImportazioneInterrottaHaLasciato) {
  struct Caso {
    QString nome;
    bool resta;
  };
  const QString mio = QString::number(QCoreApplication::applicationPid());
  const Caso casi[] = {
      {QStringLiteral(".importazione-99999999-1"), false},  // a process that is gone
      {QStringLiteral(".importazione-") + mio + QStringLiteral("-7"), false},  // this one's
      {QStringLiteral(".importazione-1-1"), true},  // a process that runs: it may be importing
  };
  for (const Caso& c : casi)
    Scrivi(progetti() + u'/' + c.nome + QStringLiteral("/FotoOrigine/a.jpg"), "estratto");
  RipristinaSalvataggiInterrotti(dati());
  for (const Caso& c : casi)
    EXPECT_EQ(QFileInfo::exists(progetti() + u'/' + c.nome), c.resta) << c.nome.toStdString();
}

TEST_F(Salva, UnaFotoOriginaleDiAltraMisuraNonSostituisceQuellaSalvata) {
  Registro reg;
  ASSERT_TRUE(SalvaIlLibro(Servizi(reg)).riuscito);
  const Istantanea salvato = Fotografa(cartellaAlbum());
  // The working copy of a source photo cut short (an open on a full disk, before it stopped).
  Scrivi(lavoro() + QStringLiteral("/FotoOrigine/a.jpg"), "cont");
  q4::album().AlbumModificato = Vero;
  const EsitoSalvataggio e = SalvaIlLibro(Servizi(reg));
  EXPECT_FALSE(e.riuscito);
  EXPECT_TRUE(e.messaggio.MsgRiga1.contains(QStringLiteral("la foto originale ''a.jpg''")))
      << e.messaggio.MsgRiga1.toStdString();
  EXPECT_TRUE(Fotografa(cartellaAlbum()) == salvato);
  EXPECT_TRUE(NascostiIn(progetti()).isEmpty());
  EXPECT_EQ(q4::album().AlbumModificato, Vero);
  // Saved under another name it is that album's own photo.
  q4::album().NomeAlbum = QStringLiteral("Nozze bis");
  EXPECT_TRUE(SalvaIlLibro(Servizi(reg)).riuscito);
}

TEST_F(Salva, UnNomeDiFotoUsatoDiNuovoDopoUnaCancellazioneNonBloccaIlSalvataggio) {
  Registro reg;
  ASSERT_TRUE(SalvaIlLibro(Servizi(reg)).riuscito);
  // No page uses "a.jpg": the delete-photos window offers it, and the user deletes it.
  const QString a = QDir::toNativeSeparators(lavoro() + QStringLiteral("/FotoOrigine/a.jpg"));
  ASSERT_TRUE(FotoCancellabili(lavoro()).contains(a));
  ASSERT_TRUE(CancellaFotoProgetto({a}).isEmpty());

  // A second camera card holds another "a.jpg": its copy takes a name the saved album has not.
  const QString scheda = casa->percorso(u"scheda/a.jpg");
  Scrivi(scheda, "un'altra foto, di un'altra misura");
  const QStringList nomi = ScegliNomiCopie({scheda});
  ASSERT_EQ(nomi.size(), 1);
  EXPECT_NE(nomi[0].toLower(), QStringLiteral("a.jpg"));
  Scrivi(lavoro() + QStringLiteral("/FotoOrigine/") + nomi[0], Leggi(scheda));
  q4::album().AlbumModificato = Vero;
  const EsitoSalvataggio dopo = SalvaIlLibro(Servizi(reg));
  ASSERT_TRUE(dopo.riuscito) << dopo.messaggio.MsgRiga1.toStdString();
  EXPECT_EQ(Leggi(cartellaAlbum() + QStringLiteral("/FotoOrigine/") + nomi[0]), Leggi(scheda));

  // A photo taken in under the freed name itself (as an older version did) is saved as the
  // new photo it is, in place of the deleted one.
  const QString b = QDir::toNativeSeparators(lavoro() + QStringLiteral("/FotoOrigine/b.PNG"));
  ASSERT_TRUE(CancellaFotoProgetto({b}).isEmpty());
  Scrivi(lavoro() + QStringLiteral("/FotoOrigine/b.PNG"), "la nuova b, di altra misura");
  q4::album().AlbumModificato = Vero;
  const EsitoSalvataggio stesso = SalvaIlLibro(Servizi(reg));
  ASSERT_TRUE(stesso.riuscito) << stesso.messaggio.MsgRiga1.toStdString();
  EXPECT_EQ(Leggi(cartellaAlbum() + QStringLiteral("/FotoOrigine/b.PNG")),
            "la nuova b, di altra misura");
  // After the save, a copy cut short of that photo is refused again.
  Scrivi(lavoro() + QStringLiteral("/FotoOrigine/b.PNG"), "la n");
  q4::album().AlbumModificato = Vero;
  EXPECT_FALSE(SalvaIlLibro(Servizi(reg)).riuscito);
}

// A processed copy that a page shows and that is empty or cannot be decoded is never saved over
// the album's: the save stops and names it. One that no page shows travels as any file.
TEST_F(Salva, UnaCopiaElaborataGuastaNonVaSopraQuellaSalvata) {
  QImage ritaglio(40, 30, QImage::Format_RGB32);
  ritaglio.fill(Qt::darkGreen);
  ASSERT_TRUE(ritaglio.save(lavoro() + QStringLiteral("/CopiaFoto/a.jpg"), "JPEG"));
  DatiFoto& slot = q4::album().Pagine[3].Foto[1];
  slot.NomeFotoOrigine = QStringLiteral("\\a.jpg");
  slot.ParamRitaglio = QStringLiteral("ritaglio|0,75");
  Registro reg;
  ASSERT_TRUE(SalvaIlLibro(Servizi(reg)).riuscito);
  const Istantanea salvato = Fotografa(cartellaAlbum());
  const struct {
    QByteArray dati;
    const char* difetto;
  } casi[] = {{"", "è vuoto"}, {"non è una foto", "non si legge"}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.difetto);
    Scrivi(lavoro() + QStringLiteral("/CopiaFoto/a.jpg"), c.dati);
    q4::album().AlbumModificato = Vero;
    reg.messaggi.clear();
    const EsitoSalvataggio e = SalvaIlLibro(Servizi(reg));
    EXPECT_FALSE(e.riuscito);
    EXPECT_TRUE(e.messaggio.MsgRiga1.contains(
        QStringLiteral("il file della foto elaborata ''a.jpg'' ") + QString::fromUtf8(c.difetto)))
        << e.messaggio.MsgRiga1.toStdString();
    EXPECT_EQ(reg.messaggi.size(), 1u);
    EXPECT_TRUE(Fotografa(cartellaAlbum()) == salvato);
    EXPECT_TRUE(NascostiIn(progetti()).isEmpty());
    EXPECT_EQ(q4::album().AlbumModificato, Vero);
  }
  // No page shows it any more: it is no photo of the album, and stops nothing.
  slot.ParamRitaglio.clear();
  EXPECT_TRUE(SalvaIlLibro(Servizi(reg)).riuscito);
}

TEST_F(Salva, UnDiscoPienoVieneDettoDiscoPieno) {
  VecchioAlbum();
  Scrivi(lavoro() + QStringLiteral("/FotoOrigine/grande.jpg"), QByteArray(1024 * 1024, 'g'));
  const Istantanea prima = Fotografa(cartellaAlbum());
  Registro reg;
  EsitoSalvataggio e;
  {
    LimiteFile limite(512 * 1024);
    ASSERT_TRUE(limite.attivo());
    e = SalvaIlLibro(Servizi(reg));
  }
  EXPECT_FALSE(e.riuscito);
  EXPECT_EQ(e.esito.numero, fs::DiscoPieno);
  EXPECT_TRUE(e.messaggio.MsgRiga1.contains(QStringLiteral("il disco è pieno")))
      << e.messaggio.MsgRiga1.toStdString();
  EXPECT_TRUE(e.messaggio.MsgRiga1.contains(QStringLiteral("grande.jpg")));
  EXPECT_TRUE(Fotografa(cartellaAlbum()) == prima);
  EXPECT_TRUE(NascostiIn(progetti()).isEmpty());
}

TEST_F(Salva, UnNomeCheNonPuoEssereUnAlbumNonSalvaNiente) {
  for (const QString& nome :
       {QStringLiteral("Temp"), QStringLiteral("tEMP"), QStringLiteral("a/b"), QStringLiteral(".."),
        QStringLiteral("  "), QStringLiteral("..\\fuori"), QString()}) {
    SCOPED_TRACE(nome.toStdString());
    q4::album().NomeAlbum = nome;
    q4::album().AlbumModificato = Falso;
    const Istantanea progettiPrima = Fotografa(progetti());
    Registro reg;
    const EsitoSalvataggio e = SalvaIlLibro(Servizi(reg));
    EXPECT_FALSE(e.riuscito);
    ASSERT_EQ(reg.messaggi.size(), 1u);
    EXPECT_TRUE(
        reg.messaggi[0].MsgRiga1.startsWith(QStringLiteral("ATTENZIONE: il nome dell'album")));
    EXPECT_TRUE(reg.domande.empty());
    EXPECT_TRUE(reg.occupato.empty());
    EXPECT_EQ(Fotografa(progetti()), progettiPrima);
    EXPECT_EQ(q4::album().AlbumModificato, Vero);
  }
}

// ---- personal backgrounds ---------------------------------------------------------------------

TEST_F(Salva, GliSfondiPersonaliUsatiRestanoQuelliNonUsatiVanno) {
  // Page 3 names its background 7 (the file is "07.jpg"), the cover 12, page 4 the collection's
  // 5; "99" of the album and "40" of the collection are used by no page.
  Registro reg;
  ASSERT_TRUE(SalvaIlLibro(Servizi(reg)).riuscito);
  const StatoFondazione& f = fondazione();
  for (const QString& c :
       {f.PercorsoSfondiPersNav, f.PercorsoSfondiPersPagina, f.PercorsoSfondiPersStampa}) {
    const QString rel = QDir(lavoro()).relativeFilePath(c);
    for (const QString& base : {lavoro(), cartellaAlbum()}) {
      SCOPED_TRACE((base + u'/' + rel).toStdString());
      const QString d = base + u'/' + rel + u'/';
      EXPECT_TRUE(QFileInfo::exists(d + QStringLiteral("07.jpg")));
      EXPECT_TRUE(QFileInfo::exists(d + QStringLiteral("12.jpg")));
      EXPECT_TRUE(QFileInfo::exists(d + QStringLiteral("05.jpg")));
      EXPECT_FALSE(QFileInfo::exists(d + QStringLiteral("99.jpg")));
      EXPECT_FALSE(QFileInfo::exists(d + QStringLiteral("40.jpg")));
    }
  }
  const TabellaSfondiPersonali& t = sfondiPersonali().SfondiPersonaliAlbum;
  EXPECT_EQ(t[1][ColInUso], QStringLiteral("U"));
  EXPECT_EQ(t[2][ColInUso], QStringLiteral("U"));
  EXPECT_EQ(t[3][ColInUso], QString());
  EXPECT_EQ(t[4][ColInUso], QStringLiteral("U"));
  EXPECT_EQ(t[5][ColInUso], QString());
}

TEST(SfondiPersonali, SiConfrontanoINumeriNonINomi) {
  struct Caso {
    const char* file;
    const char* sfondo;
    double modello;
    int record;  // the record that uses it
    bool inUso;
  };
  const Caso casi[] = {
      {"07.jpg", "personalizzati\\ | 255 | False | False", 7, 3, true},
      {"7.jpg", "personalizzati\\ | 255 | False | False", 7, 3, true},
      {"007.JPG", "personalizzati\\ | 255 | False | False", 7, 3, true},
      {"387654321.jpg", "personalizzati\\ | 255 | False | False", 387654321, 3, true},
      {"70.jpg", "personalizzati\\ | 255 | False | False", 7, 3, false},
      {"07.jpg", "Pittorico\\ | 255 | False | False", 7, 3, false},  // a model, not a personal one
      {"07.jpg", "personalizzati\\ | 255 | False | False", 7, 1, true},    // the front cover
      {"07.jpg", "personalizzati\\ | 255 | False | False", 7, 2, true},    // its backup record
      {"07.jpg", "personalizzati\\ | 255 | False | False", 7, 10, true},   // the back cover
      {"07.jpg", "personalizzati\\ | 255 | False | False", 7, 11, false},  // beyond the album
      {"sfondo.jpg", "personalizzati\\ | 255 | False | False", 0, 3, false},
      // Named by an older version for a date before 2008, and its record as that version read it.
      {"-89467200.jpg", "personalizzati\\ | 255 | False | False", -89467200, 3, true},
      {"-89467200.jpg", "personalizzati\\ | 255 | False | False", 89467200, 3, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.file) + " " + c.sfondo + " record " + std::to_string(c.record));
    std::vector<DatiPagina> pagine(12);
    pagine[static_cast<std::size_t>(c.record)].Sfondo = QString::fromLatin1(c.sfondo);
    pagine[static_cast<std::size_t>(c.record)].NumeroModello = c.modello;
    TabellaSfondiPersonali t(201);
    t[1] = {QStringLiteral("nav/"), QString::fromLatin1(c.file), QStringLiteral("P")};
    SegnaSfondiPersonaliInUso(t, pagine, 10);
    EXPECT_EQ(t[1][ColInUso] == u"U", c.inUso);
    const SistemazioneSfondi s = SistemaSfondiPersonali(t);
    EXPECT_EQ(s.DaTogliere.empty(), c.inUso);
    EXPECT_TRUE(s.DaCopiare.empty());
  }
}

TEST(SfondiPersonali, LaTabellaFinisceAllaPrimaRigaVuotaENessunSegnoSiToglie) {
  std::vector<DatiPagina> pagine(7);
  pagine[3].Sfondo = QStringLiteral("personalizzati\\ | 255 | False | False");
  pagine[3].NumeroModello = 8;
  TabellaSfondiPersonali t(201);
  t[1] = {QStringLiteral("n/"),
          QStringLiteral("05.jpg"),
          QStringLiteral("G"),
          {},
          QStringLiteral("U")};  // marked by the last rebuild
  t[2] = {QStringLiteral("n/"), QStringLiteral("06.jpg"), QStringLiteral("P")};
  t[4] = {QStringLiteral("n/"), QStringLiteral("08.jpg"), QStringLiteral("P")};  // after the end
  t[5] = {QStringLiteral("n/"), QStringLiteral("../08.jpg"), QStringLiteral("P")};
  SegnaSfondiPersonaliInUso(t, pagine, 6);
  EXPECT_EQ(t[1][ColInUso], QStringLiteral("U"));
  EXPECT_EQ(t[4][ColInUso], QString());
  const SistemazioneSfondi s = SistemaSfondiPersonali(t);
  EXPECT_EQ(s.DaCopiare, std::vector<int>{1});
  EXPECT_EQ(s.DaTogliere, std::vector<int>{2});
}

// ---- the save command -------------------------------------------------------------------------

class ComandoSalva : public Salva {
 protected:
  std::vector<QString> passi;
  ServiziComandoSalva Comando(Registro& reg, std::optional<QString> nome, bool problemi = false) {
    ServiziComandoSalva c;
    c.salvaNavigPagina = [this] {
      passi.push_back(QStringLiteral("pagina"));
      q4::album().AlbumModificato = Falso;  // what writing the page's files did to the mark
    };
    c.ControlloGenerale = [this, problemi] {
      passi.push_back(QStringLiteral("controllo"));
      q4::album().AlbumModificato = Falso;  // its own page save
      return problemi;
    };
    c.ChiediNomeAlbum = [this, nome] {
      passi.push_back(QStringLiteral("nome"));
      return nome;
    };
    c.Oggetti_Disattivi = [this] { passi.push_back(QStringLiteral("disattivi")); };
    c.Oggetti_Attivi = [this] { passi.push_back(QStringLiteral("attivi")); };
    c.MostraCanvas = [this](bool si) {
      passi.push_back(si ? QStringLiteral("canvas") : QStringLiteral("senza canvas"));
    };
    c.TimerSalvataggio = [this](int ms) { passi.push_back(QStringLiteral("timer %1").arg(ms)); };
    c.MostraNomeAlbum = [this] {
      passi.push_back(QStringLiteral("Label1 ") + q4::album().NomeAlbum);
    };
    c.controlloTipologia = [this] { passi.push_back(QStringLiteral("tipologia")); };
    c.salvataggio = Servizi(reg);
    c.salvataggio.avanzamento.Didascalia = [this](const QString& t) {
      if (t == u"salvataggio in corso") passi.push_back(t);
    };
    c.salvataggio.Occupato = [this](bool si) {
      passi.push_back(si ? QStringLiteral("occupato") : QStringLiteral("libero"));
    };
    return c;
  }
};

TEST_F(ComandoSalva, LaPaginaIlControlloIlNomeEPoiIlSalvataggio) {
  Registro reg;
  q4::album().NomeAlbum = QStringLiteral("Provvisorio");
  const EsitoComandoSalva e = EseguiComandoSalva(Comando(reg, QStringLiteral("Nozze")));
  ASSERT_TRUE(e.salvato) << e.messaggio.MsgRiga1.toStdString();
  EXPECT_EQ(passi,
            (std::vector<QString>{
                QStringLiteral("pagina"), QStringLiteral("controllo"), QStringLiteral("libero"),
                QStringLiteral("nome"), QStringLiteral("disattivi"), QStringLiteral("senza canvas"),
                QStringLiteral("salvataggio in corso"), QStringLiteral("timer 0"),
                QStringLiteral("occupato"), QStringLiteral("libero"), QStringLiteral("timer 65000"),
                QStringLiteral("canvas"), QStringLiteral("attivi"), QStringLiteral("Label1 Nozze"),
                QStringLiteral("tipologia")}));
  EXPECT_TRUE(QFileInfo::exists(cartellaAlbum() + QStringLiteral("/dati.txt")));
  EXPECT_EQ(q4::album().AlbumModificato, Falso);
}

TEST_F(ComandoSalva, IlControlloConProblemiFermaTuttoELAlbumRestaModificato) {
  Registro reg;
  const EsitoComandoSalva e = EseguiComandoSalva(Comando(reg, QStringLiteral("Nozze"), true));
  EXPECT_FALSE(e.salvato);
  EXPECT_TRUE(e.controlloFallito);
  EXPECT_EQ(passi, (std::vector<QString>{QStringLiteral("pagina"), QStringLiteral("controllo"),
                                         QStringLiteral("libero")}));
  EXPECT_EQ(q4::album().AlbumModificato, Vero);
  EXPECT_FALSE(QFileInfo::exists(cartellaAlbum()));
}

// A page whose files could not be written stops the command before the album check while they
// still cannot be written, with one message that names the file; written again by the command's
// own page writer, it saves.
TEST_F(ComandoSalva, UnaPaginaNonScrittaSiRiscriveOFermaIlSalvataggio) {
  imaging::ImageCanvas tela;
  tela.SetCurrentImage(QImage(64, 48, QImage::Format_RGB32));
  const auto scriviPagina3 = [&](bool conPosto) {
    std::optional<LimiteFile> limite;
    if (!conPosto) limite.emplace(64);
    return SalvaLivelliPagina_lyr(tela, 3);
  };
  for (const bool conPosto : {false, true}) {
    SCOPED_TRACE(conPosto ? "riscritta" : "ancora senza posto");
    passi.clear();
    {
      const AvvisoPagineNonScritte taciuto(false);
      ASSERT_FALSE(scriviPagina3(false));
    }
    ASSERT_TRUE(PaginaNonScritta(3));
    q4::album().AlbumModificato = Vero;
    Registro reg;
    ServiziComandoSalva c = Comando(reg, QStringLiteral("Nozze"));
    c.RiscriviPagineNonScritte = [&] {
      passi.push_back(QStringLiteral("riscrive"));
      scriviPagina3(conPosto);
    };
    const EsitoComandoSalva e = EseguiComandoSalva(c);
    EXPECT_EQ(e.salvato, conPosto) << e.messaggio.MsgRiga1.toStdString();
    EXPECT_EQ(e.pagineNonScritte, !conPosto);
    if (conPosto) {
      EXPECT_TRUE(reg.messaggi.empty());
      EXPECT_TRUE(QFileInfo::exists(cartellaAlbum() + QStringLiteral("/pagina 3.lyr")));
      continue;
    }
    EXPECT_EQ(passi, (std::vector<QString>{QStringLiteral("pagina"), QStringLiteral("riscrive"),
                                           QStringLiteral("libero")}));
    ASSERT_EQ(reg.messaggi.size(), 1u);
    EXPECT_EQ(reg.messaggi[0], e.messaggio);
    EXPECT_TRUE(e.messaggio.MsgRiga1.contains(QStringLiteral("pagina 3.lyr")))
        << e.messaggio.MsgRiga1.toStdString();
    EXPECT_TRUE(
        e.messaggio.MsgRiga2.startsWith(QStringLiteral("Il salvataggio NON è stato eseguito")));
    EXPECT_EQ(q4::album().AlbumModificato, Vero);
    EXPECT_FALSE(QFileInfo::exists(cartellaAlbum()));

    // The saver itself refuses too, whoever calls it, and writes nothing.
    Registro diretto;
    const EsitoSalvataggio s = SalvaIlLibro(Servizi(diretto));
    EXPECT_FALSE(s.riuscito);
    EXPECT_EQ(diretto.messaggi.size(), 1u);
    EXPECT_TRUE(s.messaggio.MsgRiga1.contains(QStringLiteral("pagina 3.lyr")));
    EXPECT_FALSE(QFileInfo::exists(cartellaAlbum()));
    EXPECT_TRUE(NascostiIn(progetti()).isEmpty());
  }
}

TEST_F(ComandoSalva, UnNomeIncollatoSiControllaIntero) {
  for (const QString& nome :
       {QStringLiteral("Nozze/../../fuori"), QStringLiteral("TEMP"), QStringLiteral("Nozze\r\n")}) {
    SCOPED_TRACE(nome.toStdString());
    passi.clear();
    Registro reg;
    q4::album().NomeAlbum = QStringLiteral("Nozze");
    const EsitoComandoSalva e = EseguiComandoSalva(Comando(reg, nome));
    EXPECT_FALSE(e.salvato);
    ASSERT_EQ(reg.messaggi.size(), 1u);
    EXPECT_EQ(reg.messaggi[0], e.messaggio);
    EXPECT_EQ(q4::album().NomeAlbum, QStringLiteral("Nozze"));
    EXPECT_EQ(q4::album().AlbumModificato, Vero);
    EXPECT_EQ(passi.back(), QStringLiteral("nome"));
    EXPECT_EQ(QDir(progetti()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Temp")});
  }
}

TEST_F(ComandoSalva, UnSalvataggioFallitoRidaLAlbumIlSuoNome) {
  Registro reg;
  q4::album().NomeAlbum = QStringLiteral("Nozze");
  if (!Immutabile(progetti(), true)) GTEST_SKIP() << "immutable folders not available here";
  const EsitoComandoSalva e = EseguiComandoSalva(Comando(reg, QStringLiteral("Viaggio")));
  Immutabile(progetti(), false);
  EXPECT_FALSE(e.salvato);
  EXPECT_FALSE(e.messaggio.vuoto());
  EXPECT_EQ(q4::album().NomeAlbum, QStringLiteral("Nozze"));
  EXPECT_EQ(q4::album().AlbumModificato, Vero);
  EXPECT_EQ(passi.back(), QStringLiteral("Label1 Nozze"));  // no controlloTipologia after it
  EXPECT_FALSE(QFileInfo::exists(cartellaAlbum(QStringLiteral("Viaggio"))));
}

// The memory running out around the save itself (the album check, the window's own steps): the
// command saves nothing, says "memoria insufficiente" and what to do, and gives the window back
// as it found it.
TEST_F(ComandoSalva, SenzaMemoriaPrimaDelSalvataggioRidaLaFinestraComEra) {
  struct Caso {
    const char* nome;
    std::function<void(ServiziComandoSalva&)> prepara;
    std::vector<QString> passi;
  };
  const Caso casi[] = {
      {"NelControllo",
       [this](ServiziComandoSalva& c) {
         c.ControlloGenerale = [this]() -> bool {
           passi.push_back(QStringLiteral("controllo"));
           throw std::bad_alloc();
         };
       },
       {QStringLiteral("pagina"), QStringLiteral("controllo"), QStringLiteral("libero")}},
      {"ConLaFinestraBloccata",
       [this](ServiziComandoSalva& c) {
         c.MostraCanvas = [this](bool si) {
           passi.push_back(si ? QStringLiteral("canvas") : QStringLiteral("senza canvas"));
           if (!si) throw std::bad_alloc();
         };
       },
       {QStringLiteral("pagina"), QStringLiteral("controllo"), QStringLiteral("libero"),
        QStringLiteral("nome"), QStringLiteral("disattivi"), QStringLiteral("senza canvas"),
        QStringLiteral("libero"), QStringLiteral("timer 65000"), QStringLiteral("canvas"),
        QStringLiteral("attivi"), QStringLiteral("Label1 Nozze")}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    passi.clear();
    q4::album().NomeAlbum = QStringLiteral("Nozze");
    q4::album().AlbumModificato = Vero;
    Registro reg;
    ServiziComandoSalva c = Comando(reg, QStringLiteral("Viaggio"));
    caso.prepara(c);
    EsitoComandoSalva e;
    ASSERT_NO_THROW(e = EseguiComandoSalva(c));
    EXPECT_FALSE(e.salvato);
    EXPECT_EQ(passi, caso.passi);
    ASSERT_EQ(reg.messaggi.size(), 1u);
    EXPECT_EQ(reg.messaggi[0], e.messaggio);
    EXPECT_TRUE(e.messaggio.MsgRiga1.contains(
        QStringLiteral("memoria insufficiente (chiudere gli altri programmi aperti e riprovare)")))
        << e.messaggio.MsgRiga1.toStdString();
    EXPECT_EQ(q4::album().NomeAlbum, QStringLiteral("Nozze"));
    EXPECT_EQ(q4::album().AlbumModificato, Vero);
    EXPECT_FALSE(QFileInfo::exists(cartellaAlbum(QStringLiteral("Viaggio"))));
  }
}

TEST(FileDaSalvare, LeEstensioniSenzaBadareAlleMaiuscole) {
  for (const char* n : {"a.jpg", "a.JPG", "pagina 3.Lyr", "p.IEV", "x.png", "x.PSD"})
    EXPECT_TRUE(FileDaSalvare(QString::fromLatin1(n))) << n;
  for (const char* n : {"note.txt", "jpg", "a.jpeg", "dati.txt", "pagina cop.bak"})
    EXPECT_FALSE(FileDaSalvare(QString::fromLatin1(n))) << n;
  EXPECT_TRUE(FotoOrigineDaSalvare(QStringLiteral("b.PNG")));
  EXPECT_FALSE(FotoOrigineDaSalvare(QStringLiteral("p.iev")));
}

}  // namespace
