// Versions compared as numbers, the notice and the migrations they lead to, the version history;
// album names checked whole; what lies inside "progetti".
#include <gtest/gtest.h>

#include <QDir>
#include <vector>

#include "foundation/RoutineFile.h"
#include "project/NomeAlbum.h"
#include "project/Versione.h"
#include "tests/project/Supporto.h"

using namespace q4;
using namespace q4::prova;

namespace {

// Checks, mostly through tables of cases, how version texts are parsed, ordered and turned into a
// notice, a migration plan and a history text, then which album names are accepted and which paths
// count as inside "progetti". The version and name tests call functions on plain values and need
// no folders. The last test works on real directories and a symbolic link, because its answers
// depend on where a path really leads, and it ends by deleting through the same guard. Expected
// messages are compared with their exact Italian wording, so a change of text has to be made here
// too.
TEST(Versione, SiLeggeEPoiSiConfrontaPerNumeri) {
  struct Caso {
    const char* testo;
    std::optional<Versione> attesa;
  };
  const Caso casi[] = {
      {"4.3.8", Versione{4, 3, 8}},
      {" 4 . 2 . 10 ", Versione{4, 2, 10}},
      {"4.1.0.7", Versione{4, 1, 0}},
      {"4.3", std::nullopt},
      {"", std::nullopt},
      {"4..8", std::nullopt},
      {"4.3.x", std::nullopt},
      {"-4.3.8", std::nullopt},
      {"4,3,8", std::nullopt},
      {"123456.1.1", std::nullopt},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    EXPECT_EQ(LeggiVersione(QString::fromLatin1(c.testo)), c.attesa);
  }
  // Joined digits made 4.2.10 (4210) newer than 4.3.8 (438): as numbers it is older.
  EXPECT_LT((Versione{4, 2, 10}), (Versione{4, 3, 8}));
  // The second part decides, 10 against 3; compared as text, "10" would come before "3".
  EXPECT_GT((Versione{4, 10, 0}), (Versione{4, 3, 8}));
  // The other tests write 4.3.8 out as the current version, so raising VersioneProgramma means
  // going through their expected values as well.
  EXPECT_EQ(TestoVersione(VersioneProgramma), QStringLiteral("4.3.8"));
}

TEST(Versione, LAvvisoDiceSeLAlbumEPiuVecchioOPiuNuovo) {
  // The first argument is what gets compared, the second is the text quoted in the message.
  const AvvisoVersione vecchio = AvvisoPerVersione({4, 1, 0}, QStringLiteral("4.1.0"));
  EXPECT_EQ(vecchio.tipo, TipoAvvisoVersione::Precedente);
  EXPECT_EQ(vecchio.messaggio.MsgRiga1,
            QStringLiteral("ATTENZIONE: questo album é stato creato con la versione (4.1.0) "
                           "antecedente a quella attuale!"));
  EXPECT_EQ(vecchio.messaggio.MsgRiga2,
            QStringLiteral("CONTROLLARE ATTENTAMENTE la disposizione delle foto e dei testi in "
                           "tutte le pagine."));
  EXPECT_EQ(AvvisoPerVersione({4, 3, 8}, QStringLiteral("4.3.8")).tipo,
            TipoAvvisoVersione::Nessuno);
  EXPECT_TRUE(AvvisoPerVersione({4, 3, 8}, QStringLiteral("4.3.8")).messaggio.vuoto());
  const AvvisoVersione nuovo = AvvisoPerVersione({4, 10, 0}, QStringLiteral("4.10.0"));
  EXPECT_EQ(nuovo.tipo, TipoAvvisoVersione::Successiva);
  EXPECT_TRUE(nuovo.messaggio.MsgRiga1.contains(QStringLiteral("(4.10.0) successiva")));
  // The case joined digits would get wrong: 4.2.10 counts as earlier, so it gets the older album's
  // notice.
  EXPECT_EQ(AvvisoPerVersione({4, 2, 10}, QStringLiteral("4.2.10")).tipo,
            TipoAvvisoVersione::Precedente);
}

TEST(Versione, LeMigrazioniSeguonoLeSogliePerNumeri) {
  struct Caso {
    Versione v;
    bool lettura, pagine, aperta, prima421, livelli, scambio;
  };
  // Columns follow the order of the struct's fields. Each flag changes at one version: lettura
  // turns on and pagine off at 4.1.1, aperta goes off at 4.2.0, prima421 at 4.2.1, livelli at
  // 4.2.2 and scambio at 4.3.0. The row 4.2.10 must still ask for scambio, which it would lose if
  // 4210 were compared with 430.
  const Caso casi[] = {
      {{4, 1, 0}, false, true, true, true, true, true},
      {{4, 1, 1}, true, false, true, true, true, true},
      {{4, 2, 0}, true, false, false, true, true, true},
      {{4, 2, 1}, true, false, false, false, true, true},
      {{4, 2, 2}, true, false, false, false, false, true},
      {{4, 2, 10}, true, false, false, false, false, true},
      {{4, 3, 0}, true, false, false, false, false, false},
      {{4, 3, 8}, true, false, false, false, false, false},
      {{5, 0, 0}, true, false, false, false, false, false},
      {{3, 9, 9}, false, true, true, true, true, true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(TestoVersione(c.v).toStdString());
    const PianoMigrazioni p = MigrazioniPer(c.v);
    EXPECT_EQ(p.CostruisciInLettura, c.lettura);
    EXPECT_EQ(p.RicostruisciPagine, c.pagine);
    EXPECT_EQ(p.RicordaVersioneAperta, c.aperta);
    EXPECT_EQ(p.AlbumPrima421, c.prima421);
    EXPECT_EQ(p.RicostruisciDatiLivelli, c.livelli);
    EXPECT_EQ(p.ScambiaFotoCopiate, c.scambio);
  }
}

TEST(Versione, LaStoriaSiAllungaUnaVoltaPerVersione) {
  const QString prima = EstendiStileVersioni(QString(), QString(), QStringLiteral("4.3.8"));
  EXPECT_EQ(prima, QStringLiteral("  - 4.3.8"));
  // Saving again with the same version adds nothing; only a version not yet noted is appended,
  // after two blanks and a dash.
  EXPECT_EQ(EstendiStileVersioni(prima, QString(), QStringLiteral("4.3.8")), prima);
  const QString dopo = EstendiStileVersioni(prima, QString(), QStringLiteral("4.4.0"));
  EXPECT_EQ(dopo, QStringLiteral("  - 4.3.8  - 4.4.0"));
  // The first version is what stands between the first dash and the second, blanks included, so a
  // caller that compares it has to trim it. A text without a dash gives an empty string.
  EXPECT_EQ(VersioneInizialeDa(dopo), QStringLiteral(" 4.3.8  "));
  EXPECT_EQ(VersioneInizialeDa(QStringLiteral("nessuna")), QString());
  // An album older than 4.2.0 notes the version it was opened with.
  EXPECT_EQ(EstendiStileVersioni(QString(), QStringLiteral("4.1.0"), QStringLiteral("4.3.8")),
            QStringLiteral(" 4.1.0 - 4.3.8"));
}

TEST(NomeAlbum, IlNomeSiControllaTutto) {
  struct Caso {
    const char* nome;
    bool valido;
  };
  // "Temp" is refused in whatever case and with blanks around it, but only as the whole name:
  // "Temporale" and "Temp2" pass. A dot is refused anywhere, which rules out "nome.zip" as well as
  // "..".
  const Caso casi[] = {
      {"Matrimonio 2024", true},
      {"Vacanze-estate_(mare) & amici = @#", true},
      {"Città è già", true},
      {"", false},
      {"   ", false},
      {".", false},
      {"..", false},
      {"../fuori", false},
      {"a/b", false},
      {"a\\b", false},
      {"Temp", false},
      {"TEMP", false},
      {"temp", false},
      {" tEmP ", false},
      {"Temporale", true},
      {"Temp2", true},
      {"nome.zip", false},
      {"ciao!", false},
      {"a\"b", false},
      {"100%", false},
      {"l'album", false},
      {"a*b", false},
      {"a,b", false},
      {"a:b", false},
      {"a;b", false},
      {"<a>", false},
      {"a?", false},
      {"[a]", false},
      {"a|b", false},
      {"riga\nnuova", false},
      {"tab\tqui", false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // The table holds accented letters, hence fromUtf8. No value means the name is good; a refusal
    // must carry a reason that is not empty, since it ends up in the message.
    const auto motivo = MotivoNomeAlbumNonValido(QString::fromUtf8(c.nome));
    EXPECT_EQ(!motivo.has_value(), c.valido) << (motivo ? motivo->toStdString() : "");
    if (motivo) {
      EXPECT_FALSE(motivo->isEmpty());
    }
  }
  const Messaggio m = MessaggioNomeAlbumNonValido(
      QStringLiteral("Temp"), *MotivoNomeAlbumNonValido(QStringLiteral("Temp")));
  EXPECT_EQ(m.MsgRiga1, QStringLiteral("ATTENZIONE: il nome dell'album ''Temp'' non è valido!"));
  EXPECT_TRUE(m.MsgRiga2.contains(QStringLiteral("Temp")));

  // The length, in characters whatever bytes they take, the blanks at the ends left out.
  const struct {
    // The euro sign takes three bytes in UTF-8, so 65 of them make 195 bytes and still pass, while
    // 66 plain letters do not. The third name has 68 characters, 65 once its three outer blanks
    // are gone.
    QString nome;
    bool valido;
  } lunghi[] = {
      {QString(65, u'a'), true},
      {QString(65, u'€'), true},
      {u"  "_qs + QString(65, u'a') + u" "_qs, true},
      {QString(66, u'a'), false},
      {QString(66, u'è'), false},
      {QString(260, u'a'), false},
  };
  for (const auto& c : lunghi) {
    // The length is enough to tell the failing case, without printing hundreds of letters.
    SCOPED_TRACE(c.nome.size());
    EXPECT_EQ(NomeAlbumValido(c.nome), c.valido);
  }
  // Too long a name is not repeated in the message: the reason says so, with the limit.
  const QString lungo(260, u'a');
  const Messaggio l = MessaggioNomeAlbumNonValido(lungo, *MotivoNomeAlbumNonValido(lungo));
  EXPECT_EQ(l.MsgRiga1, u"ATTENZIONE: il nome dell'album non è valido!"_qs);
  EXPECT_EQ(l.MsgRiga2,
            u"Il nome dell'album è troppo lungo: al massimo 65 caratteri, ne ha 260."_qs);
  // The folder of an album imported beside one of its name carries the time after the name.
  EXPECT_FALSE(MotivoCartellaAlbumNonValida(QString(65, u'€') + u"-21-dic-2026-23.59.58"_qs));
}

// Adds nothing to the base fixture; it only gives these tests their own suite name.
class Progetti : public AmbienteProgetto {};

TEST_F(Progetti, DentroProgettiMaiProgettiStessoNeFuori) {
  const QString fuori = casa->percorso(u"altro");
  ASSERT_TRUE(QDir().mkpath(fuori));
  ASSERT_TRUE(QDir().mkpath(progetti() + QStringLiteral("/Album")));
  // The link sits inside "progetti" but leads out of it, so a check on the path's text alone would
  // accept it.
  ASSERT_EQ(
      ::symlink(Nativo(fuori).c_str(), Nativo(progetti() + QStringLiteral("/Collegato")).c_str()),
      0);
  struct Caso {
    QString percorso;
    bool dentro;
  };
  // Being inside is judged on the resolved path: "/Album/.." and "/../progetti" both come back to
  // "progetti" itself, which does not count. "/Temp" does count, although no album may have that
  // name, and "/Nuovo/sotto" counts without having been created here.
  const std::vector<Caso> casi = {
      {progetti() + QStringLiteral("/Album"), true},
      {progetti() + QStringLiteral("/Temp"), true},
      {progetti() + QStringLiteral("/Nuovo/sotto"), true},
      {progetti(), false},
      {progetti() + QStringLiteral("/"), false},
      {progetti() + QStringLiteral("/."), false},
      {progetti() + QStringLiteral("/Album/.."), false},
      {progetti() + QStringLiteral("/../progetti"), false},
      {dati(), false},
      {fuori, false},
      {progetti() + QStringLiteral("/Collegato"), false},  // a link out of "progetti"
      {QString(), false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.percorso.toStdString());
    EXPECT_EQ(DentroProgetti(c.percorso, dati()), c.dentro);
  }
  // A refused deletion touches nothing.
  Scrivi(fuori + QStringLiteral("/resta.txt"), "x");
  // The refusals run while "Album" still exists, so its survival shows that the call on "progetti"
  // removed nothing; only then is "Album" deleted, to prove the guard lets a proper path through.
  EXPECT_EQ(CancellaCartellaInProgetti(fuori, dati(), true).numero, fs::AutorizzazioneNegata);
  EXPECT_EQ(CancellaCartellaInProgetti(progetti(), dati(), true).numero, fs::AutorizzazioneNegata);
  EXPECT_TRUE(QFile::exists(fuori + QStringLiteral("/resta.txt")));
  EXPECT_TRUE(QFile::exists(progetti() + QStringLiteral("/Album")));
  EXPECT_TRUE(CancellaCartellaInProgetti(progetti() + QStringLiteral("/Album"), dati()).riuscito());
  EXPECT_FALSE(QFile::exists(progetti() + QStringLiteral("/Album")));
}

}  // namespace
