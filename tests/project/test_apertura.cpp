// Opening a saved album: the copy into a fresh working folder, the records, the version notice,
// the migrations of an old album, and the files and names refused before anything changes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <map>
#include <vector>

#include "foundation/ParametriStampa.h"
#include "foundation/RoutineFile.h"
#include "project/Apertura.h"
#include "project/CartellaTemp.h"
#include "project/SalvaLibro.h"
#include "project/Versione.h"
#include "tests/project/Supporto.h"
#include "tests/support/LimiteFile.h"

using namespace q4;
using namespace q4::prova;

namespace {

// Each test saves an album with CreaAlbum, opens it with ApreReraRidad, then reads the global
// state and the working folder. The album and the working folder are separate places, so a test
// can check one for what arrived and the other for being left alone.
class Apertura : public AmbienteProgetto {
 protected:
  QString album(const QString& nome = QStringLiteral("Nozze")) const {
    return progetti() + u'/' + nome;
  }

  // A saved album as the save leaves it, plus what the open must not copy.
  DatiFileAlbum CreaAlbum(const QString& versione, const QString& nome = QStringLiteral("Nozze")) {
    // The 6 counts every page record, not the album pages: four records are not album pages, so
    // this album has two, numbers 3 and 4. The version must parse, because LeggiVersione's result
    // is dereferenced without a check.
    DatiFileAlbum d = AlbumPieno(6, versione);
    // Albums before 4.2.0 kept no version history.
    d.StileVersioni = *LeggiVersione(versione) < Versione{4, 2, 0}
                          ? QString()
                          : QStringLiteral("  - ") + versione;
    const QString a = album(nome);
    Scrivi(a + QStringLiteral("/dati.txt"), ScriviDatiAlbum(d));
    // Each file holds its own relative path as content, so a test can compare what arrived with
    // the name it asked for. The list mixes upper and lower case extensions with files and folders
    // that the open has to leave behind.
    for (const char* f : {"pagina 3.iev", "pagina 3.LYR", "Nav_pagina 3.jpg", "foto_3_1.JPG",
                          "logo.png", "disegno.psd", "note.txt", "FotoStampa/pagina_01.jpg",
                          "sotto/d.jpg", "SfondiPersonali/orizzontali/nav/01.jpg"})
      Scrivi(a + u'/' + QString::fromLatin1(f), QByteArray(f));
    // The three photos cover the cases of the swap: a.jpg stands in both folders, b.jpg among the
    // processed copies alone, c.jpg among the sources alone. The contents tell which folder a file
    // came from after it has moved.
    Scrivi(a + QStringLiteral("/FotoOrigine/a.jpg"), "ORIG-A");
    Scrivi(a + QStringLiteral("/FotoOrigine/c.jpg"), "ORIG-C");
    Scrivi(a + QStringLiteral("/CopiaFoto/a.jpg"), "COPIA-A");
    Scrivi(a + QStringLiteral("/CopiaFoto/b.jpg"), "COPIA-B");
    // The open takes the album to read from this global name, so when a test creates two albums
    // the last one created is the one opened.
    q4::album().NomeAlbum = nome;
    return d;
  }

  // The working folder of a previous album, with a protected file.
  void VecchioLavoro() {
    // The file is read-only so that replacing the working folder also has to cope with a protected
    // file. A failed ASSERT here leaves this helper but not the calling test, which would run on
    // without the protection.
    Scrivi(lavoro() + QStringLiteral("/FotoOrigine/vecchia.jpg"), "vecchia");
    ASSERT_TRUE(
        fondazione()
            .FileSystem.SetReadOnly(lavoro() + QStringLiteral("/FotoOrigine/vecchia.jpg"), true)
            .riuscito());
  }

  // Services that note what was asked of the window.
  struct Registro {
    // Notices that ask for an answer are kept apart from plain messages. Both keep the order in
    // which they came.
    std::vector<Messaggio> avvisi;
    std::vector<Messaggio> messaggi;
    std::vector<int> pagine, nascoste, livelli;
    std::vector<QString> passi;
    int elenchi = 0;
    // What the notice gets as its answer: true lets the open go on, false stops it.
    bool rispostaAvviso = true;
  };
  // The lambdas hold the Registro by reference, so it must outlive the services. Passing
  // Servizi(reg) straight into the call works because reg is a local of the test.
  ServiziApertura Servizi(Registro& r) {
    ServiziApertura s;
    s.ConfermaAvviso = [&r](const Messaggio& m) {
      r.avvisi.push_back(m);
      return r.rispostaAvviso;
    };
    s.MostraMessaggio = [&r](const Messaggio& m) {
      // MsgConElenco is checked while the message is being shown, since the open has already put
      // it back to Falso by the time it returns.
      EXPECT_EQ(fondazione().MsgConElenco, Vero);  // the list of fonts shows
      r.messaggi.push_back(m);
    };
    s.MostraElencoErrori = [&r] { ++r.elenchi; };
    s.ImpostaFormatoPagina = [&r] { r.passi.push_back(QStringLiteral("formato")); };
    s.CostruisceLaPagina = [&r](int p) {
      r.pagine.push_back(p);
      return false;
    };
    // Off-screen rebuilds are noted apart from CostruisceLaPagina, so a test can tell a migration
    // of an old album from the ordinary reading of its pages.
    s.CostruisceLaPaginaNascosta101 = [&r](int p) { r.nascoste.push_back(p); };
    s.RicostruisceDatiLayerFoto = [&r](int p) { r.livelli.push_back(p); };
    s.PreparaSfondiPersonali = [&r] { r.passi.push_back(QStringLiteral("sfondi")); };
    s.RiempiNavigatori = [&r] { r.passi.push_back(QStringLiteral("navigatori")); };
    s.RicostruiscePosFoto = [&r] { r.passi.push_back(QStringLiteral("posizioni")); };
    s.MostraPagina = [&r] { r.passi.push_back(QStringLiteral("pagina")); };
    return s;
  }

  // A missing file reads as the text "<mancante>", so a comparison with expected content fails and
  // shows why. EsisteInLavoro is for the cases where absence itself is the point.
  QByteArray InLavoro(const char* f) const {
    return Leggi(lavoro() + u'/' + QString::fromLatin1(f));
  }
  bool EsisteInLavoro(const char* f) const {
    return QFileInfo::exists(lavoro() + u'/' + QString::fromLatin1(f));
  }
};

// Both ends are included: DaA(3, 4) gives 3 and 4. The result is empty when da is greater than a.
std::vector<int> DaA(int da, int a) {
  std::vector<int> v;
  for (int i = da; i <= a; ++i) v.push_back(i);
  return v;
}

TEST_F(Apertura, UnAlbumDiQuestaVersioneSiApreSenzaAvvisiNeMigrazioni) {
  DatiFileAlbum d = CreaAlbum(QStringLiteral("4.3.8"));
  VecchioLavoro();
  Registro reg;
  ServiziApertura s = Servizi(reg);
  // A page asks for a font the machine lacks.
  s.CostruisceLaPagina = [&reg](int p) {
    // This replaces the recorder of Servizi, so it has to note the page itself. The font is added
    // while page 3 is being built, which is why exactly one message about missing fonts is
    // expected at the end.
    reg.pagine.push_back(p);
    if (p == 3) fondazione().MsgElenco.append(QStringLiteral("Garamond"));
    return false;
  };

  const EsitoApertura e = ApreReraRidad(s);
  ASSERT_TRUE(e.riuscita) << e.messaggio.MsgRiga1.toStdString() << " / "
                          << e.messaggio.MsgRiga2.toStdString();
  EXPECT_EQ(progetto().AperturaFallita, Falso);
  EXPECT_TRUE(reg.avvisi.empty());
  EXPECT_EQ(reg.pagine, DaA(3, 4));  // the album pages alone
  EXPECT_TRUE(reg.nascoste.empty());
  EXPECT_TRUE(reg.livelli.empty());
  // The order of the steps is part of the check: the page format is set twice before the personal
  // backgrounds, and the page is shown last, once navigators and photo positions are ready.
  EXPECT_EQ(reg.passi,
            (std::vector<QString>{QStringLiteral("formato"), QStringLiteral("formato"),
                                  QStringLiteral("sfondi"), QStringLiteral("navigatori"),
                                  QStringLiteral("posizioni"), QStringLiteral("pagina")}));
  ASSERT_EQ(reg.messaggi.size(), 1u);
  EXPECT_EQ(reg.messaggi[0], MessaggioFontMancanti());

  // The records, the settings and the state the open leaves.
  const StatoAlbum& al = q4::album();
  EXPECT_EQ(al.NumeroPagine, 6);
  EXPECT_TRUE(al.Pagine == d.Pagine);
  EXPECT_EQ(al.FormatoAlbum, QStringLiteral("vert"));
  EXPECT_EQ(al.TipoStampante, Vero);
  // An exact comparison of floats holds here because 0.25 has an exact binary form; a value such
  // as 0.1 could differ after the trip through text.
  EXPECT_EQ(al.SpessoreCarta, 0.25f);
  EXPECT_EQ(al.AlbumModificato, Falso);
  const StatoProgetto& pr = progetto();
  EXPECT_EQ(pr.AlbumPrima421, Falso);
  // An album of the current version leaves VersioneAlbumAperto empty and fills VersioneIniziale.
  // For an old album it is the other way round, as the 4.1.0 test shows.
  EXPECT_EQ(pr.VersioneAlbumAperto, QString());
  EXPECT_EQ(pr.VecchioAlbumConfermato, Falso);
  EXPECT_EQ(pr.StileVersioni, d.StileVersioni);
  EXPECT_EQ(pr.VersioneIniziale, QStringLiteral(" 4.3.8"));
  EXPECT_EQ(pr.RigaVersioneAlbum, QStringLiteral("nr versione          |4.3.8"));
  EXPECT_EQ(pr.PercorsoAlbum, album());
  EXPECT_EQ(pr.PercorsoFotoStampa, album() + QStringLiteral("/FotoStampa"));
  EXPECT_EQ(pr.SuffissoLayout, QString());  // laser
  EXPECT_EQ(fondazione().MsgConElenco, Falso);

  // The working folder: fresh, with what the album folder holds for it and nothing else.
  EXPECT_FALSE(EsisteInLavoro("FotoOrigine/vecchia.jpg"));
  for (const char* f : {"pagina 3.iev", "pagina 3.LYR", "Nav_pagina 3.jpg", "foto_3_1.JPG",
                        "logo.png", "disegno.psd", "SfondiPersonali/orizzontali/nav/01.jpg"})
    EXPECT_EQ(InLavoro(f), QByteArray(f)) << f;
  // One file or folder for each reason to stay behind: an extension the open does not take, the
  // record file itself, the print folder, and a subfolder it does not know.
  for (const char* f : {"note.txt", "dati.txt", "FotoStampa", "sotto"})
    EXPECT_FALSE(EsisteInLavoro(f)) << f;
  // The sources stay sources here. An album of 4.3.8 already has the newer arrangement, and
  // swapping it would turn the two sets of photos round.
  EXPECT_EQ(InLavoro("FotoOrigine/a.jpg"), QByteArray("ORIG-A"));
  EXPECT_EQ(InLavoro("CopiaFoto/a.jpg"), QByteArray("COPIA-A"));
  EXPECT_TRUE(EsisteInLavoro("SfondiPersonali/quadrati/stampa"));  // the whole tree is made
}

// Version 4.1.0 lies below every threshold, so all the migrations run in one open: off-screen
// rebuild, layer strings, and the exchange of the two photo folders.
TEST_F(Apertura, UnAlbumDella410PassaPerTutteLeMigrazioni) {
  const DatiFileAlbum d = CreaAlbum(QStringLiteral("4.1.0"));
  Registro reg;
  const EsitoApertura e = ApreReraRidad(Servizi(reg));
  ASSERT_TRUE(e.riuscita) << e.messaggio.MsgRiga1.toStdString();

  ASSERT_EQ(reg.avvisi.size(), 1u);
  EXPECT_EQ(reg.avvisi[0].MsgRiga1,
            QStringLiteral("ATTENZIONE: questo album é stato creato con la versione (4.1.0) "
                           "antecedente a quella attuale!"));
  EXPECT_TRUE(reg.pagine.empty());     // no page is shown while reading
  // Unlike the ordinary reading, which builds pages 3 to 4 alone, the migrations run over all six
  // records, those outside the album pages included.
  EXPECT_EQ(reg.nascoste, DaA(1, 6));  // every page rebuilt off-screen
  EXPECT_EQ(reg.livelli, DaA(1, 6));   // every layer string rewritten
  const StatoProgetto& pr = progetto();
  EXPECT_EQ(pr.AlbumPrima421, Vero);
  EXPECT_EQ(pr.VersioneAlbumAperto, QStringLiteral("4.1.0"));
  EXPECT_EQ(pr.VecchioAlbumConfermato, Falso);
  EXPECT_EQ(pr.VersioneIniziale, QString());
  // The album carries no history, so the list is started from the version it was opened with: an
  // empty history and "4.1.0" give " 4.1.0 - 4.3.8". This fails if the open loses the old version.
  EXPECT_EQ(EstendiStileVersioni(pr.StileVersioni, pr.VersioneAlbumAperto),
            QStringLiteral(" 4.1.0 - 4.3.8"));
  EXPECT_TRUE(q4::album().Pagine == d.Pagine);

  // Source and processed copies change places; nothing is lost, the saved album is untouched.
  EXPECT_EQ(InLavoro("FotoOrigine/a.jpg"), QByteArray("COPIA-A"));
  EXPECT_EQ(InLavoro("CopiaFoto/a.jpg"), QByteArray("ORIG-A"));
  // b.jpg had no source of the same name, so it moves across and leaves nothing in its old place.
  // c.jpg had no processed copy, so it stays a source.
  EXPECT_EQ(InLavoro("FotoOrigine/b.jpg"), QByteArray("COPIA-B"));
  EXPECT_FALSE(EsisteInLavoro("CopiaFoto/b.jpg"));
  EXPECT_EQ(InLavoro("FotoOrigine/c.jpg"), QByteArray("ORIG-C"));
  EXPECT_FALSE(EsisteInLavoro("CartellaTemp"));
  // The swap works on the copies in the working folder. The saved album keeps the old arrangement,
  // so a later open of it has to migrate again.
  EXPECT_EQ(Leggi(album() + QStringLiteral("/FotoOrigine/a.jpg")), QByteArray("ORIG-A"));
  EXPECT_EQ(Leggi(album() + QStringLiteral("/CopiaFoto/a.jpg")), QByteArray("COPIA-A"));
}

TEST_F(Apertura, LeSoglieDelleMigrazioniSonoNumeri) {
  struct Caso {
    const char* versione;
    // Each flag is one effect of the version. The versions sit around the limits: 4.2.1 still has
    // its layers rewritten but is no longer marked as before 4.2.1, 4.2.10 is still swapped, and
    // 4.3.0 gets the notice alone.
    bool avviso, nascoste, livelli, scambio, prima421;
  };
  const Caso casi[] = {
      {"4.2.1", true, false, true, true, false},
      {"4.2.10", true, false, false, true, false},  // older than 4.3.8, newer than 4.2.2
      {"4.3.0", true, false, false, false, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.versione);
    // Every round reuses the album name "Nozze", so the global state is reset and the album
    // written again; otherwise flags set by the round before could pass for results of this one.
    resetProgetto();
    CreaAlbum(QString::fromLatin1(c.versione));
    Registro reg;
    ASSERT_TRUE(ApreReraRidad(Servizi(reg)).riuscita);
    EXPECT_EQ(!reg.avvisi.empty(), c.avviso);
    EXPECT_EQ(!reg.nascoste.empty(), c.nascoste);
    EXPECT_EQ(!reg.livelli.empty(), c.livelli);
    // The swap has no callback to record, so it is recognised by its effect: a.jpg among the
    // sources holds the processed copy.
    EXPECT_EQ(InLavoro("FotoOrigine/a.jpg") == QByteArray("COPIA-A"), c.scambio);
    EXPECT_EQ(progetto().AlbumPrima421, ComeFlag(c.prima421));
  }
}

// Compared as numbers, 4.10.0 comes after 4.3.8 because 10 is greater than 3. Compared as text it
// would come before, and the album would be announced as older and migrated.
TEST_F(Apertura, UnAlbumDiUnaVersionePiuNuovaLoDiceENonMigra) {
  CreaAlbum(QStringLiteral("4.10.0"));
  Registro reg;
  ASSERT_TRUE(ApreReraRidad(Servizi(reg)).riuscita);
  ASSERT_EQ(reg.avvisi.size(), 1u);
  EXPECT_TRUE(reg.avvisi[0].MsgRiga1.contains(QStringLiteral("(4.10.0) successiva")));
  EXPECT_TRUE(reg.nascoste.empty());
  EXPECT_TRUE(reg.livelli.empty());
  EXPECT_EQ(InLavoro("FotoOrigine/a.jpg"), QByteArray("ORIG-A"));
  EXPECT_EQ(progetto().VecchioAlbumConfermato, Falso);
}

TEST_F(Apertura, LAvvisoRifiutatoFermaLAperturaSenzaToccareLaCartellaDiLavoro) {
  CreaAlbum(QStringLiteral("4.1.0"));
  VecchioLavoro();
  Registro reg;
  reg.rispostaAvviso = false;
  const EsitoApertura e = ApreReraRidad(Servizi(reg));
  EXPECT_FALSE(e.riuscita);
  // The message is empty because the user has just answered the notice; the failure is told by
  // riuscita and AperturaFallita alone.
  EXPECT_TRUE(e.messaggio.vuoto());
  EXPECT_EQ(progetto().AperturaFallita, Vero);
  EXPECT_EQ(InLavoro("FotoOrigine/vecchia.jpg"), QByteArray("vecchia"));
  EXPECT_TRUE(reg.passi.empty());
  // The next open starts afresh.
  CreaAlbum(QStringLiteral("4.3.8"), QStringLiteral("Altro"));
  // The same recorder still answers no, yet this open succeeds: an album of 4.3.8 raises no
  // notice, so the answer is not asked for. AperturaFallita, left at Vero by the first open, has
  // to be cleared by the open itself.
  EXPECT_TRUE(ApreReraRidad(Servizi(reg)).riuscita);
  EXPECT_EQ(progetto().AperturaFallita, Falso);
}

TEST_F(Apertura, UnDatiTxtDanneggiatoORischiosoERifiutatoELaCartellaDiLavoroResta) {
  struct Caso {
    const char* descrizione;
    // Turns the bytes of a good dati.txt into the damaged ones. A replacement that finds nothing
    // leaves the file whole and the open succeeds, so the searched texts must match what the save
    // really writes.
    std::function<QByteArray(const QByteArray&)> danno;
    const char* riga2;
  };
  const std::vector<Caso> casi = {
      {"truncated", [](const QByteArray& b) { return b.left(b.size() / 2); }, "righe"},
      {"no version",
       [](const QByteArray& b) {
         QByteArray c = b;
         return c.replace("|4.3.8\"", "|\"");
       },
       "Riga 1:"},
      {"a photo name climbing out",
       [](const QByteArray& b) {
         // The name is searched for as the file stores it, with the accented letter as the single
         // byte E0. The space after the escape also ends it, so no further letter is read as a hex
         // digit.
         QByteArray c = b;
         return c.replace("|\\Citt\xe0 1-1.jpg\"", "|\\..\\..\\..\\segreto.jpg\"");
       },
       "Riga 9:"},
      {"missing", [](const QByteArray&) { return QByteArray(); }, "letto"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.descrizione);
    resetProgetto();
    CreaAlbum(QStringLiteral("4.3.8"));
    const QString dati = album() + QStringLiteral("/dati.txt");
    // This case is picked out by its description. If the text is changed in the table alone, the
    // file is written empty instead of being removed.
    if (QByteArray(c.descrizione) == "missing")
      QFile::remove(dati);
    else
      Scrivi(dati, c.danno(Leggi(dati)));
    VecchioLavoro();
    Registro reg;
    const EsitoApertura e = ApreReraRidad(Servizi(reg));
    EXPECT_FALSE(e.riuscita);
    EXPECT_EQ(progetto().AperturaFallita, Vero);
    // The first line is the same for every kind of damage. The second tells them apart, by the
    // number of the bad line or by what went wrong with the file as a whole.
    EXPECT_EQ(e.messaggio.MsgRiga1,
              QStringLiteral("ATTENZIONE: il file ''dati.txt'' dell'album ''Nozze'' è "
                             "danneggiato: l'album non viene aperto!"));
    EXPECT_TRUE(e.messaggio.MsgRiga2.contains(QString::fromLatin1(c.riga2)))
        << e.messaggio.MsgRiga2.toStdString();
    // A damaged file is refused before any notice, window step or change to the working folder, so
    // the work of the previous album is still there.
    EXPECT_TRUE(reg.avvisi.empty());
    EXPECT_TRUE(reg.passi.empty());
    EXPECT_EQ(InLavoro("FotoOrigine/vecchia.jpg"), QByteArray("vecchia"));
  }
}

// The page-count setting bounds what the commands make, never what the open takes: an album made
// under a larger setting (the file takes up to 32767) opens after the setting was lowered. Only a
// count the program never makes, or more pages than a project file holds, is refused, with the
// count line.
TEST_F(Apertura, UnAlbumSiApreQualunqueSiaIlNumeroMassimoDiPagineImpostato) {
  struct Caso {
    const char* nome;
    const char* massimo;  // line 4 of "ParamAbb.dat"
    // Album pages without the four extra records: 100 here means a count of 104 in the file.
    int pagine;
    bool provini;
    const char* rifiuto;  // line 2 of the refusal, or nullptr when it opens
    // Lets the file claim a count that its records do not have. The limit is 1000 pages and 4
    // extra records, 1004 in all, so 1005 is the first count too large.
    int contati = 0;      // the record count written on line 4 instead, when not 0
  };
  // Two pages are refused for an ordinary album and accepted for contact sheets, so the same
  // number stands in the table twice with opposite results.
  const Caso casi[] = {
      {"over the setting", "60", 100, false, nullptr},
      {"the settings window's largest", "60", 500, false, nullptr},
      {"fewer than any setting", "60", 2, false,
       "Riga 4: l'album ha 2 pagine, fuori dai limiti del programma (da 16 a 1000 pagine)."},
      {"made under a setting above the settings window's, opened under 60", "60", 502, false,
       nullptr},
      {"more than a project file holds", "60", 16, false,
       "Riga 4: il numero delle pagine ''1005'' non è valido (ammesso da 4 a 1004).", 1005},
      {"a larger count written into the file", "600", 600, false, nullptr},
      {"contact sheets", "60", 2, true, nullptr},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    resetProgetto();
    ParametriAbb param;
    // The array counts from 0, so index 3 is the fourth line of the file.
    param.righe[3] = QString::fromLatin1(c.massimo);
    ASSERT_TRUE(ScriviParametriAbb(param).riuscito());
    MenuPagine menu;
    CaricaMenuPagine(menu);
    DatiFileAlbum d = CreaAlbum(QStringLiteral("4.3.8"));
    // The vector has one slot more than the count: for 100 album pages, 105 slots and a count of
    // 104. The two lines have to change together.
    d.Pagine.resize(static_cast<std::size_t>(c.pagine) + 5);
    d.NumeroPagine = static_cast<std::int16_t>(c.pagine + 4);
    d.AlbumProvini = c.provini ? Vero : Falso;
    QByteArray testo = ScriviDatiAlbum(d);
    // With 16 pages the text "|20" followed by a quote becomes "|1005" and the quote. The closing
    // quote keeps the match on the whole number, and the two spaces before the bar belong to the
    // file's format.
    if (c.contati)
      testo.replace("nr pagina del libro  |" + QByteArray::number(c.pagine + 4) + '"',
                    "nr pagina del libro  |" + QByteArray::number(c.contati) + '"');
    Scrivi(album() + QStringLiteral("/dati.txt"), testo);
    VecchioLavoro();
    Registro reg;
    const EsitoApertura e = ApreReraRidad(Servizi(reg));
    EXPECT_EQ(e.riuscita, c.rifiuto == nullptr) << e.messaggio.MsgRiga2.toStdString();
    if (!c.rifiuto) {
      // The count is taken as it stands in the file, not cut down to the setting of 60.
      EXPECT_EQ(q4::album().NumeroPagine, c.pagine + 4);
      continue;
    }
    EXPECT_EQ(progetto().AperturaFallita, Vero);
    EXPECT_EQ(e.messaggio.MsgRiga2, QString::fromUtf8(c.rifiuto));
    EXPECT_EQ(InLavoro("FotoOrigine/vecchia.jpg"), QByteArray("vecchia"));
  }
}

// The data folder nearly full (a low file-size limit on the process): the open stops at the
// first photo it cannot copy whole, says the disk is full and leaves an empty working folder;
// a later open and save with room again keep every saved photo byte for byte.
TEST_F(Apertura, SuUnDiscoPienoLAperturaSiFermaELAlbumSalvatoRestaIntero) {
  CreaAlbum(QStringLiteral("4.3.8"));
  // Index 12 is the letter after "FotoOrigine/", so the three photos are filled with a, c and d
  // and cannot be mistaken for each other. At 300 KB each is over the limit of 100 KB set below.
  for (const char* f : {"FotoOrigine/a.jpg", "FotoOrigine/c.jpg", "FotoOrigine/d.jpg"})
    Scrivi(album() + u'/' + QString::fromLatin1(f), QByteArray(300 * 1024, f[12]));
  // Maps folder and name to content for both photo folders, so one comparison finds a photo that
  // is missing, added, cut short or in the wrong folder.
  auto fotoDi = [](const QString& cartella) {
    std::map<QString, QByteArray> m;
    for (const char* sotto : {"/FotoOrigine", "/CopiaFoto"})
      for (const QString& n : QDir(cartella + QString::fromLatin1(sotto)).entryList(QDir::Files))
        m[QString::fromLatin1(sotto) + u'/' + n] =
            Leggi(cartella + QString::fromLatin1(sotto) + u'/' + n);
    return m;
  };
  const auto salvate = fotoDi(album());
  // Three sources, a, c and d, and two processed copies, a and b.
  ASSERT_EQ(salvate.size(), 5u);
  VecchioLavoro();
  EsitoApertura e;
  {
    // The limit holds for the whole process, so the large photos are written before it and the
    // block ends before the second open, which has to copy them whole. The result is declared
    // outside the block to be read afterwards.
    LimiteFile limite(100 * 1024);
    // Without the limit the open would simply succeed, so a limit that could not be set stops the
    // test here.
    ASSERT_TRUE(limite.attivo());
    Registro reg;
    e = ApreReraRidad(Servizi(reg));
    EXPECT_TRUE(reg.pagine.empty());  // no record was read into pages
  }
  EXPECT_FALSE(e.riuscita);
  EXPECT_EQ(progetto().AperturaFallita, Vero);
  EXPECT_TRUE(e.messaggio.MsgRiga1.contains(QStringLiteral("il disco è pieno")))
      << e.messaggio.MsgRiga1.toStdString();
  EXPECT_TRUE(e.messaggio.MsgRiga1.contains(QStringLiteral("a.jpg")));
  // Nothing half-copied stays in the working folder, nor anything of the album.
  QStringList file;
  // Hidden files are listed too, so a partial copy kept under a hidden name would be found. The
  // old album's photo must also be gone by now.
  QDirIterator it(lavoro(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) file.append(it.next());
  EXPECT_TRUE(file.isEmpty()) << file.join(u' ').toStdString();
  EXPECT_TRUE(QFileInfo(lavoro() + QStringLiteral("/FotoOrigine")).isDir());
  EXPECT_EQ(fotoDi(album()), salvate);

  // With room again.
  resetProgetto();
  // The open finds the album by this name, which is given again after the reset. The album is not
  // created anew, since its photos are what the test compares.
  q4::album().NomeAlbum = QStringLiteral("Nozze");
  ASSERT_TRUE(ApreReraRidad().riuscita);
  EXPECT_EQ(fotoDi(lavoro()), salvate);
  const EsitoSalvataggio salvato = SalvaIlLibro();
  ASSERT_TRUE(salvato.riuscito) << salvato.messaggio.MsgRiga1.toStdString();
  // The save takes its photos from the working folder, so a photo cut short by the failed open
  // would show up here as a damaged album.
  EXPECT_EQ(fotoDi(album()), salvate);
}

// A hostile album folder: a pipe or a link where a file of the album stands.
struct Ostile {
  const char* descrizione;
  const char* voce;   // relative to the album folder
  const char* verso;  // a link to it ("" a pipe); "FUORI" stands for a folder outside
  // Also decides which half of the test runs: with a name the whole open must be refused, with
  // nullptr the entry is skipped and the album opens.
  const char* nome;   // the name the message gives; nullptr when the open goes on without it
};
// GoogleTest finds this by the type of its argument, so it must stay in the same namespace as
// Ostile. Without it a failure prints the raw bytes of the struct.
void PrintTo(const Ostile& o, std::ostream* os) { *os << o.descrizione; }

class AperturaOstile : public Apertura, public ::testing::WithParamInterface<Ostile> {};

TEST_P(AperturaOstile, SoloFileOrdinariEntranoMaiQuelloCheStaFuori) {
  const Ostile& c = GetParam();
  CreaAlbum(QStringLiteral("4.3.8"));
  const QString fuori = casa->percorso(u"fuori");
  Scrivi(fuori + QStringLiteral("/segreto.jpg"), "non dell'album");
  const QString voce = album() + u'/' + QString::fromLatin1(c.voce);
  // CreaAlbum has already made the photo and background folders, and neither a link nor a pipe can
  // take a name in use. Entries that are files must therefore have names that CreaAlbum does not
  // write.
  if (QFileInfo(voce).isDir()) QDir(voce).removeRecursively();
  QDir().mkpath(QFileInfo(voce).absolutePath());
  const QString verso = QString::fromLatin1(c.verso).replace(u"FUORI"_qs, fuori);
  // Nobody writes to the pipe, so opening it for reading in the usual way would wait forever. The
  // open has to look at the kind of file first, or this test hangs.
  if (QByteArray(c.verso).isEmpty())
    ASSERT_EQ(::mkfifo(QFile::encodeName(voce).constData(), 0600), 0);
  else
    ASSERT_TRUE(QFile::link(verso, voce));
  Registro reg;
  const EsitoApertura e = ApreReraRidad(Servizi(reg));
  // Nothing from outside the album reached the working folder, whatever happened.
  QDirIterator it(lavoro(), QDir::Files | QDir::System | QDir::Hidden,
                  QDirIterator::Subdirectories);
  // The listing takes in special files as well as ordinary ones, so a pipe carried into the
  // working folder is found too.
  while (it.hasNext()) {
    const QString f = it.next();
    const QFileInfo info(f);
    // isFile follows links and says yes for a link to an ordinary file, so isSymLink has to be
    // asked as well. The content is read below just for ordinary files, since reading a pipe would
    // block.
    EXPECT_TRUE(info.isFile() && !info.isSymLink()) << f.toStdString();
    if (info.isFile() && !info.isSymLink()) {
      EXPECT_NE(Leggi(f), "non dell'album") << f.toStdString();
    }
  }
  if (c.nome == nullptr) {
    EXPECT_TRUE(e.riuscita) << e.messaggio.MsgRiga1.toStdString();
    EXPECT_FALSE(QFileInfo::exists(lavoro() + u'/' + QString::fromLatin1(c.voce)));
    // Skipping the pipe does not end the copy: the ordinary photo beside it, or in another folder,
    // still arrives.
    EXPECT_EQ(InLavoro("FotoOrigine/a.jpg"), "ORIG-A");
    return;
  }
  EXPECT_FALSE(e.riuscita);
  EXPECT_EQ(progetto().AperturaFallita, Vero);
  EXPECT_EQ(e.messaggio.MsgRiga1,
            QStringLiteral("ATTENZIONE: l'album è danneggiato: ''") + QString::fromLatin1(c.nome) +
                QStringLiteral("'' non è un file ma un collegamento o un file speciale!"));
  EXPECT_TRUE(e.messaggio.MsgRiga2.contains(QStringLiteral("viene annullato")));
  EXPECT_EQ(Leggi(fuori + QStringLiteral("/segreto.jpg")), "non dell'album");
}

// The pipes are left out and the links refuse the whole open, whether they stand for a photo, a
// page, a background or a folder. /dev/zero has no end, so a copy that followed that link would
// not finish. The descriptions become test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Voci, AperturaOstile,
    ::testing::Values(
        Ostile{"UnTuboTraLeFoto", "FotoOrigine/tubo.jpg", "", nullptr},
        Ostile{"UnTuboTraGliSfondi", "SfondiPersonali/orizzontali/nav/02.jpg", "", nullptr},
        Ostile{"UnCollegamentoADevZero", "FotoOrigine/zero.jpg", "/dev/zero", "zero.jpg"},
        Ostile{"UnCollegamentoAUnaFotoFuori", "FotoOrigine/b.jpg", "FUORI/segreto.jpg", "b.jpg"},
        Ostile{"UnaPaginaCollegata", "pagina 4.iev", "FUORI/segreto.jpg", "pagina 4.iev"},
        Ostile{"UnoSfondoCollegato", "SfondiPersonali/orizzontali/nav/03.jpg", "FUORI/segreto.jpg",
               "03.jpg"},
        Ostile{"LaCartellaDelleFotoCollegata", "FotoOrigine", "FUORI", "FotoOrigine"},
        Ostile{"LaCartellaDelleCopieCollegata", "CopiaFoto", "FUORI", "CopiaFoto"},
        Ostile{"LaCartellaDegliSfondiCollegata", "SfondiPersonali", "FUORI", "SfondiPersonali"}),
    [](const ::testing::TestParamInfo<Ostile>& i) { return std::string(i.param.descrizione); });

TEST_F(Apertura, UnDatiTxtCheNonEUnFileERifiutatoSenzaAspettare) {
  const QString fuori = casa->percorso(u"fuori");
  for (const char* caso : {"link", "pipe"}) {
    SCOPED_TRACE(caso);
    const DatiFileAlbum d = CreaAlbum(QStringLiteral("4.3.8"));
    // The file outside is a complete, valid record of the same album, so the refusal can come from
    // the kind of file alone and not from what it says.
    Scrivi(fuori + QStringLiteral("/dati.txt"), ScriviDatiAlbum(d));
    const QString dati = album() + QStringLiteral("/dati.txt");
    ASSERT_TRUE(QFile::remove(dati));
    if (QByteArray(caso) == "link")
      ASSERT_TRUE(QFile::link(fuori + QStringLiteral("/dati.txt"), dati));
    else
      ASSERT_EQ(::mkfifo(QFile::encodeName(dati).constData(), 0600), 0);
    VecchioLavoro();
    Registro reg;
    const EsitoApertura e = ApreReraRidad(Servizi(reg));
    EXPECT_FALSE(e.riuscita);
    EXPECT_TRUE(e.messaggio.MsgRiga1.contains(QStringLiteral("è danneggiato")))
        << e.messaggio.MsgRiga1.toStdString();
    EXPECT_EQ(InLavoro("FotoOrigine/vecchia.jpg"), QByteArray("vecchia"));
    // The next round writes dati.txt again: with the link still there it would write into the
    // folder outside, and with a pipe it would wait for a reader.
    QFile::remove(dati);
  }
}

TEST_F(Apertura, UnAlbumDiNomeTempNonSiApre) {
  // The reserved name is refused in any mix of cases, and ".." because it would lead to the parent
  // folder. No album is created, so the name alone has to cause the refusal.
  for (const char* nome : {"Temp", "tEMP", "..", ""}) {
    SCOPED_TRACE(nome);
    VecchioLavoro();
    q4::album().NomeAlbum = QString::fromLatin1(nome);
    const EsitoApertura e = ApreReraRidad();
    EXPECT_FALSE(e.riuscita);
    EXPECT_TRUE(e.messaggio.MsgRiga1.contains(QStringLiteral("non è valido")));
    EXPECT_EQ(InLavoro("FotoOrigine/vecchia.jpg"), QByteArray("vecchia"));
  }
}

TEST_F(Apertura, SeLaCartellaDiLavoroNonHaLeFotoLAperturaFallisceConLElenco) {
  CreaAlbum(QStringLiteral("4.3.8"));
  Registro reg;
  // The folder is removed at the navigators' step, after the photos have been copied, so the loss
  // can be noticed only by a check made late in the open.
  ServiziApertura s = Servizi(reg);
  // The system takes the processed copies' folder away while the album opens.
  s.RiempiNavigatori = [this] {
    ASSERT_TRUE(
        fondazione().FileSystem.DeleteFolder(lavoro() + QStringLiteral("/CopiaFoto")).riuscito());
  };
  const EsitoApertura e = ApreReraRidad(s);
  EXPECT_FALSE(e.riuscita);
  EXPECT_EQ(progetto().AperturaFallita, Vero);
  EXPECT_EQ(reg.elenchi, 1);
  EXPECT_EQ(fondazione().MsgConElenco, Falso);
  const StatoProgetto& pr = progetto();
  // The list counts from 1: entries 1 to 9 are filled, with the heading first and the remedy last.
  // Their page field stays empty because the fault belongs to no page.
  ASSERT_EQ(pr.NumeroErrori, 9);
  EXPECT_EQ(pr.ElencoErrori[1].Testo,
            QStringLiteral(
                "ATTENZIONE: durante il caricamento del fotolibro si è verificato un ERRORE!"));
  EXPECT_EQ(pr.ElencoErrori[2].Testo,
            QStringLiteral("Il sistema non ha consentito di copiare le foto nella cartella "
                           "temporanea 'CopiaFoto' (Ritagli/Occhi rossi)"));
  EXPECT_EQ(pr.ElencoErrori[8].Testo, QStringLiteral("SOLUZIONE >>>>>>>>>>>>>:"));
  EXPECT_EQ(pr.ElencoErrori[9].Testo, QStringLiteral("- CARICARE NUOVAMENTE IL PROGETTO"));
  for (int i = 1; i <= 9; ++i)
    EXPECT_TRUE(pr.ElencoErrori[static_cast<std::size_t>(i)].Pagina.isEmpty());
}

TEST_F(Apertura, UnaVecchiaCartellaDiLavoroCheNonSiTogliefermaLApertura) {
  CreaAlbum(QStringLiteral("4.3.8"));
  const QString bloccato = lavoro() + QStringLiteral("/Storia/x.lyr");
  Scrivi(bloccato, "di un altro album");
  // An immutable file cannot be removed even by its owner. Setting the flag needs rights and a
  // file system that may be lacking, so the test is skipped there.
  if (!Immutabile(bloccato, true)) GTEST_SKIP() << "immutable files not available here";
  Registro reg;
  const EsitoApertura e = ApreReraRidad(Servizi(reg));
  // The flag is taken off before the checks, so the file can be deleted again whatever they find.
  Immutabile(bloccato, false);
  EXPECT_FALSE(e.riuscita);
  EXPECT_TRUE(e.messaggio.MsgRiga2.contains(QStringLiteral("non mescolare")));
  EXPECT_FALSE(EsisteInLavoro("pagina 3.iev"));  // nothing of the new album mixed in
  EXPECT_TRUE(reg.pagine.empty());
}

// ---- the swap of older albums -------------------------------------------------------------------

class Scambio : public AmbienteProgetto {
 protected:
  void SetUp() override {
    AmbienteProgetto::SetUp();
    ASSERT_TRUE(QDir().mkpath(lavoro() + QStringLiteral("/FotoOrigine")));
    ASSERT_TRUE(QDir().mkpath(lavoro() + QStringLiteral("/CopiaFoto")));
  }
  // This runs after a failed or skipped test too. The flag is kept on disk and would outlast the
  // test, leaving a folder whose entries cannot be removed.
  void TearDown() override {
    Immutabile(lavoro() + QStringLiteral("/FotoOrigine"), false);
    AmbienteProgetto::TearDown();
  }
  QByteArray In(const char* f) { return Leggi(lavoro() + u'/' + QString::fromLatin1(f)); }
};

TEST_F(Scambio, UnoSpostamentoRifiutatoSiDisfaESiFerma) {
  // A source photo that cannot leave its folder, and one processed copy without a namesake that
  // cannot enter it.
  for (const bool conOmonimo : {true, false}) {
    SCOPED_TRACE(conOmonimo);
    // The second round starts from what the first left: the folder must accept changes again
    // before its photo can be removed, and the flag goes back on once the files are in place.
    Immutabile(lavoro() + QStringLiteral("/FotoOrigine"), false);
    fondazione().FileSystem.DeleteFolder(lavoro() + QStringLiteral("/CartellaTemp"));
    QFile::remove(lavoro() + QStringLiteral("/FotoOrigine/a.jpg"));
    Scrivi(lavoro() + QStringLiteral("/CopiaFoto/a.jpg"), "COPIA-A");
    if (conOmonimo) Scrivi(lavoro() + QStringLiteral("/FotoOrigine/a.jpg"), "ORIG-A");
    if (!Immutabile(lavoro() + QStringLiteral("/FotoOrigine"), true))
      GTEST_SKIP() << "immutable folders not available here";

    // With a namesake the refused step is taking the source out of its folder; without one it is
    // bringing the processed copy in. In both rounds the files must end where they began, with
    // nothing left in CartellaTemp.
    const EsitoScambio r = ScambiaFotoCopiate(lavoro(), dati());
    EXPECT_FALSE(r.riuscito);
    EXPECT_TRUE(r.messaggio.MsgRiga2.contains(QStringLiteral("''a.jpg''")));
    EXPECT_EQ(In("CopiaFoto/a.jpg"), QByteArray("COPIA-A"));
    EXPECT_EQ(In("FotoOrigine/a.jpg"),
              conOmonimo ? QByteArray("ORIG-A") : QByteArray("<mancante>"));
    EXPECT_TRUE(QDir(lavoro() + QStringLiteral("/CartellaTemp")).isEmpty());
  }
}

TEST_F(Scambio, UnaCartellaDiAppoggioOccupataFermaPrimaDelPrimoSpostamento) {
  Scrivi(lavoro() + QStringLiteral("/CopiaFoto/a.jpg"), "COPIA-A");
  Scrivi(lavoro() + QStringLiteral("/FotoOrigine/a.jpg"), "ORIG-A");
  // A file of the same name already sits where the source would be put aside. Moving onto it would
  // lose its content, so the swap has to stop with all three files as they were.
  Scrivi(lavoro() + QStringLiteral("/CartellaTemp/a.jpg"), "altro");
  const EsitoScambio r = ScambiaFotoCopiate(lavoro(), dati());
  EXPECT_FALSE(r.riuscito);
  EXPECT_EQ(In("CopiaFoto/a.jpg"), QByteArray("COPIA-A"));
  EXPECT_EQ(In("FotoOrigine/a.jpg"), QByteArray("ORIG-A"));
  EXPECT_EQ(In("CartellaTemp/a.jpg"), QByteArray("altro"));
}

TEST_F(Scambio, UnAlbumVecchioIlCuiScambioFallisceNonSiApre) {
  ASSERT_TRUE(QDir().mkpath(progetti() + QStringLiteral("/Vecchio/FotoOrigine")));
  // The version matters: 4.2.1 gets both the layer rewrite, whose callback is used below, and the
  // swap. With 4.2.10 the callback would not be called and the test would be skipped.
  Scrivi(progetti() + QStringLiteral("/Vecchio/dati.txt"),
         ScriviDatiAlbum(AlbumPieno(4, QStringLiteral("4.2.1"))));
  Scrivi(progetti() + QStringLiteral("/Vecchio/FotoOrigine/a.jpg"), "ORIG-A");
  Scrivi(progetti() + QStringLiteral("/Vecchio/CopiaFoto/a.jpg"), "COPIA-A");
  q4::album().NomeAlbum = QStringLiteral("Vecchio");
  ServiziApertura s;
  bool bloccata = false;
  // Just before the swap, the source-photo folder refuses every change.
  s.RicostruisceDatiLayerFoto = [&](int) {
    // The callback comes once per page and the flag needs setting once. It is a hook late enough
    // for the photos to be copied already and early enough for the swap to find the folder closed.
    if (!bloccata) bloccata = Immutabile(lavoro() + QStringLiteral("/FotoOrigine"), true);
  };
  const EsitoApertura e = ApreReraRidad(s);
  if (!bloccata) GTEST_SKIP() << "immutable folders not available here";
  EXPECT_FALSE(e.riuscita);
  EXPECT_EQ(progetto().AperturaFallita, Vero);
  EXPECT_TRUE(e.messaggio.MsgRiga1.contains(QStringLiteral("aggiornamento delle foto")));
  // Both photos are still in their own folders, so the failed swap left no half-exchanged pair in
  // the working folder.
  EXPECT_EQ(In("FotoOrigine/a.jpg"), QByteArray("ORIG-A"));
  EXPECT_EQ(In("CopiaFoto/a.jpg"), QByteArray("COPIA-A"));
}

}  // namespace

namespace {

TEST_F(Apertura, LAlbumApertoSiRiscriveComeEraNelFile) {
  const DatiFileAlbum d = CreaAlbum(QStringLiteral("4.3.8"));
  ASSERT_TRUE(ApreReraRidad().riuscita);
  // What a save would write of the album just opened is the file it came from (the code is the
  // one in memory, which the open does not take from the file).
  EXPECT_EQ(progetto().CodiceFotografo, QString());
  progetto().CodiceFotografo = d.CodiceFotografo;
  // The comparison is byte for byte, so a field that is read but not kept, or written in another
  // form, makes it fail.
  EXPECT_EQ(ScriviDatiAlbum(DatiFileAlbumCorrente()), Leggi(album() + QStringLiteral("/dati.txt")));
  // The code comes from memory at each call, so a save after the change would write the new one
  // while the pages stay those of the file.
  progetto().CodiceFotografo = QStringLiteral("AB12");
  EXPECT_EQ(DatiFileAlbumCorrente().CodiceFotografo, QStringLiteral("AB12"));
  EXPECT_EQ(DatiFileAlbumCorrente().Versione, QStringLiteral("4.3.8"));
  EXPECT_TRUE(DatiFileAlbumCorrente().Pagine == d.Pagine);
}

}  // namespace
