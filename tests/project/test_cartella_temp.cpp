// Removing the working folder: write protection anywhere in the tree, links that point out of
// it, a target outside "progetti", and a tree the system will not let go.
#include <gtest/gtest.h>

#include <QDir>
#include <vector>

#include "project/CartellaTemp.h"
#include "tests/project/Supporto.h"

using namespace q4;
using namespace q4::prova;

namespace {

// Fills a working folder with small files, makes some of it hard to remove, then calls
// CancellaCartellaTemp and LiberaCartellaLavoro and compares the EsitoPulizia they return with
// what is left on disk. Neither call is given a folder: the target comes from
// fondazione().PercorsoLavoro, shared state that one test points at other places. Tests that make
// a file immutable must lift that flag right after the calls and before their assertions, or a
// failed assertion would leave a tree that cannot be cleared.
class CartellaTemp : public AmbienteProgetto {
 protected:
  // The assertion needs a void function and, when it fails, ends this helper alone: the calling
  // test is marked failed but goes on.
  void ProteggiFile(const QString& p) {
    ASSERT_TRUE(fondazione().FileSystem.SetReadOnly(p, true).riuscito());
  }
};

TEST_F(CartellaTemp, LaProtezioneInTuttoLAlberoSiTogliePrimaDiCancellare) {
  // Files at the root, in subfolders and three folders down; the name with a leading dot is hidden
  // on Unix, so a plain directory listing would pass it over and the folder could not be removed.
  for (const char* file :
       {"pagina 3.lyr", "FotoOrigine/a.jpg", "CopiaFoto/a.jpg", "Storia/1/pagina 3.lyr",
        "SfondiPersonali/orizzontali/nav/01.jpg", ".nascosto"}) {
    const QString p = lavoro() + u'/' + QString::fromLatin1(file);
    Scrivi(p, "dati");
    ProteggiFile(p);
  }
  // A protected folder too.
  ProteggiFile(lavoro() + QStringLiteral("/Storia/1"));
  std::vector<std::pair<int, int>> barra;
  Avanzamento a;
  a.Barra = [&](int i, int n) { barra.push_back({i, n}); };
  QString didascalia;
  a.Didascalia = [&](const QString& t) { didascalia = t; };

  const EsitoPulizia r = CancellaCartellaTemp(a);
  EXPECT_TRUE(r.riuscita) << r.esito.numero << " " << r.esito.percorso.toStdString();
  EXPECT_TRUE(r.messaggio.vuoto());
  EXPECT_FALSE(QFileInfo::exists(lavoro()));
  EXPECT_TRUE(QFileInfo::exists(progetti()));
  EXPECT_EQ(didascalia, QStringLiteral("elaborazione in corso....."));
  ASSERT_FALSE(barra.empty());
  EXPECT_EQ(barra.back().first, barra.back().second);
}

TEST_F(CartellaTemp, UnaCartellaCheNonEsisteNonEUnErrore) {
  const EsitoPulizia r = CancellaCartellaTemp();
  EXPECT_TRUE(r.riuscita);
  EXPECT_TRUE(LiberaCartellaLavoro().riuscita);
}

TEST_F(CartellaTemp, IlCollegamentoSiTogliePerQuelloCheEENonSeguito) {
  const QString fuori = casa->percorso(u"fuori");
  Scrivi(fuori + QStringLiteral("/foto.jpg"), "mia");
  // Protected so that two slips show up: deleting through the link would lose the file, and
  // clearing protection through it would leave the file writable.
  ProteggiFile(fuori + QStringLiteral("/foto.jpg"));
  ASSERT_TRUE(QDir().mkpath(lavoro()));
  ASSERT_EQ(::symlink(Nativo(fuori).c_str(), Nativo(lavoro() + QStringLiteral("/link")).c_str()),
            0);
  // A link to a file as well as one to a folder: chmod follows links, so clearing the protection
  // on this one by its path would change the user's photo.
  ASSERT_EQ(::symlink(Nativo(fuori + QStringLiteral("/foto.jpg")).c_str(),
                      Nativo(lavoro() + QStringLiteral("/foto.jpg")).c_str()),
            0);

  EXPECT_TRUE(CancellaCartellaTemp().riuscita);
  EXPECT_FALSE(QFileInfo::exists(lavoro()));
  EXPECT_EQ(Leggi(fuori + QStringLiteral("/foto.jpg")), QByteArray("mia"));
  // Its protection is the user's and stays.
  EXPECT_TRUE(fondazione().FileSystem.IsReadOnly(fuori + QStringLiteral("/foto.jpg")));
}

TEST_F(CartellaTemp, UnaCartellaFuoriDaProgettiNonSiTocca) {
  struct Caso {
    const char* descrizione;
    QString lavoro;
  };
  const QString fuori = casa->percorso(u"Documents/altro");
  // The fourth path begins with the text of progetti(), yet its two steps up lead to a folder
  // beside it, so comparing prefixes without resolving the dots would accept it. The empty one
  // matters because QDir takes an empty path as the current directory.
  const std::vector<Caso> casi = {
      {"outside", fuori},
      {"progetti itself", progetti()},
      {"the data folder", dati()},
      {"climbing out", progetti() + QStringLiteral("/Temp/../../altro")},
      {"empty", QString()},
  };
  Scrivi(fuori + QStringLiteral("/documento.txt"), "importante");
  Scrivi(progetti() + QStringLiteral("/Album/dati.txt"), "album");
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.descrizione);
    fondazione().PercorsoLavoro = c.lavoro;
    const EsitoPulizia r = CancellaCartellaTemp();
    EXPECT_FALSE(r.riuscita);
    EXPECT_FALSE(r.messaggio.vuoto());
    EXPECT_FALSE(LiberaCartellaLavoro().riuscita);
    EXPECT_EQ(Leggi(fuori + QStringLiteral("/documento.txt")), QByteArray("importante"));
    EXPECT_EQ(Leggi(progetti() + QStringLiteral("/Album/dati.txt")), QByteArray("album"));
  }
}

// Whoever runs the tests, the kernel refuses to remove an immutable file.
TEST_F(CartellaTemp, UnAlberoCheNonSiPuoTogliereFermaUnNuovoAlbumConUnMessaggio) {
  const QString bloccato = lavoro() + QStringLiteral("/Storia/bloccato.lyr");
  Scrivi(bloccato, "x");
  Scrivi(lavoro() + QStringLiteral("/FotoOrigine/a.jpg"), "a");
  if (!Immutabile(bloccato, true)) GTEST_SKIP() << "immutable files not available here";
  const EsitoPulizia r = CancellaCartellaTemp();
  // Called while the file is still locked and after the first attempt has failed, so it meets the
  // same obstacle but words its refusal for a new album.
  const EsitoPulizia nuovo = LiberaCartellaLavoro();
  Immutabile(bloccato, false);

  EXPECT_FALSE(r.riuscita);
  EXPECT_EQ(r.esito.numero, fs::AutorizzazioneNegata);
  EXPECT_EQ(r.messaggio.MsgRiga1,
            QStringLiteral("ATTENZIONE: si é verificato un grave errore durante la cancellazione "
                           "della cartella temporanea!\rtipo errore:  Autorizzazione negata"));
  EXPECT_EQ(r.messaggio.MsgRiga2,
            QStringLiteral("La sessione di lavoro é stata gravemente compromessa, il programma "
                           "verrà chiuso. "));
  EXPECT_FALSE(nuovo.riuscita);
  EXPECT_TRUE(nuovo.messaggio.MsgRiga1.contains(QStringLiteral("cartella temporanea")));
  EXPECT_TRUE(nuovo.messaggio.MsgRiga2.contains(QStringLiteral("non mescolare")));
  EXPECT_TRUE(QFileInfo::exists(bloccato));
}

// A deletion the system stops halfway (an entry that will not go, as a stop of the program would)
// leaves no history step's record that tells of files gone, whatever entry refused, and keeps the
// clean-close mark, so the next start does not take the folder for a crash's.
TEST_F(CartellaTemp, UnaCancellazioneFermataAMetaNonLasciaRegistriSenzaFile) {
  struct Caso {
    const char* nome;
    const char* bloccato;  // the entry that will not go
    bool registroResta;    // then every file of its step stays with it
  };
  // With the record locked, all four files of passo_1 must remain. With the preview locked, that
  // preview alone remains and its record must be gone; with the source photo locked, nothing of
  // the step remains.
  const Caso casi[] = {
      {"the step's record", "Storia/passo_1/registro.txt", true},
      {"a preview of the step", "Storia/passo_1/ANTEPRIME/a.jpg", false},
      {"a source photo", "FotoOrigine/a.jpg", false},
  };
  const QStringList passo = {"Storia/passo_1/registro.txt", "Storia/pagina 1.lyr",
                             "Storia/pagina 1.iev", "Storia/passo_1/ANTEPRIME/a.jpg"};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // The previous case leaves its locked entry and the mark behind, so the folder is emptied
    // before the next tree is written.
    ASSERT_TRUE(QDir(lavoro()).removeRecursively());
    for (const QString& file :
         passo + QStringList{"Storia/pagina 2.lyr", "Storia/passo_2/registro.txt",
                             "FotoOrigine/a.jpg", "pagina 3.lyr"})
      Scrivi(lavoro() + u'/' + file, "dati");
    ASSERT_TRUE(SegnaChiusuraRegolare(lavoro()));
    const QString bloccato = lavoro() + u'/' + QString::fromLatin1(c.bloccato);
    if (!Immutabile(bloccato, true)) GTEST_SKIP() << "immutable files not available here";
    const EsitoPulizia r = CancellaCartellaTemp();
    Immutabile(bloccato, false);

    EXPECT_FALSE(r.riuscita);
    EXPECT_EQ(r.esito.percorso, bloccato);
    EXPECT_TRUE(QFileInfo::exists(bloccato));
    EXPECT_TRUE(QFileInfo::exists(lavoro() + u'/' + QString::fromLatin1(MarcaChiusuraRegolare)));
    // The second step has nothing locked, so its record must go in every case, even when the
    // record of the first step refuses.
    EXPECT_FALSE(QFileInfo::exists(lavoro() + QStringLiteral("/Storia/passo_2/registro.txt")));
    for (const QString& file : passo)
      EXPECT_EQ(QFileInfo::exists(lavoro() + u'/' + file), c.registroResta || file == c.bloccato)
          << file.toStdString();
  }
}

}  // namespace
