// Unpacking over existing files: the replace question, damaged data, encrypted members.
#include "platform/zip/Zip.h"
#include "tests/platform/zip/Supporto.h"

namespace q4::zip::prova {
namespace {

// One row of the table: the options and the answer given, then the result, the number of questions
// and the complete content of the target afterwards. Where domandeAttese is 0, risposta is chosen
// to give a different tree if it were used.
struct CasoSostituzione {
  const char* descrizione;
  OpzioniUnzip opzioni;
  bool conDomanda;  // a ChiediSostituzione callback is given
  Sostituzione risposta;
  Esito atteso;
  int domandeAttese;
  std::map<std::string, std::string> albero;
};

// Names the two flags that decide about existing files; the other options keep their defaults.
OpzioniUnzip Opzioni(bool chiedi, bool tutto) {
  OpzioniUnzip o;
  o.chiediPrimaDiSostituire = chiedi;
  o.sovrascriviTutto = tutto;
  return o;
}

TEST(ZipSostituzione, SiSovrascriveNoTieneAnnullaFermaConIFileIntatti) {
  const std::map<std::string, std::string> sostituiti = {
      {"a.txt", "nuovo A"}, {"b.txt", "nuovo B"}, {"c.txt", "nuovo C"}};
  // c.txt is new even here: it does not exist in the target, so there is nothing to keep and it is
  // written without a question.
  const std::map<std::string, std::string> tenuti = {
      {"a.txt", "vecchio A"}, {"b.txt", "vecchio B"}, {"c.txt", "nuovo C"}};
  // Two of the three members already exist, hence two questions for Yes and No. Cancel stops at
  // the first, so b.txt is not asked about and c.txt is not written. With overwrite all the No
  // goes unused, and without a callback or a prompt the old files are kept.
  const std::vector<CasoSostituzione> casi = {
      {"Yes", Opzioni(true, false), true, Sostituzione::Si, Esito::Ok, 2, sostituiti},
      {"No", Opzioni(true, false), true, Sostituzione::No, Esito::Ok, 2, tenuti},
      {"Cancel",
       Opzioni(true, false),
       true,
       Sostituzione::Annulla,
       Esito::Annullato,
       1,
       {{"a.txt", "vecchio A"}, {"b.txt", "vecchio B"}}},
      {"overwrite all", Opzioni(true, true), true, Sostituzione::No, Esito::Ok, 0, sostituiti},
      {"no callback", Opzioni(true, false), false, Sostituzione::Si, Esito::Ok, 0, tenuti},
      {"no prompt", Opzioni(false, false), true, Sostituzione::Si, Esito::Ok, 0, tenuti},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.descrizione);
    CartellaTemporanea tmp;
    const fs::path archivio = tmp() / "a.zip";
    CreaArchivio(archivio, {{"a.txt", "nuovo A"}, {"b.txt", "nuovo B"}, {"c.txt", "nuovo C"}});
    const fs::path dest = tmp() / "dest";
    ScriviFile(dest / "a.txt", "vecchio A");
    ScriviFile(dest / "b.txt", "vecchio B");

    std::vector<fs::path> domande;
    std::vector<MessaggioZip> messaggi;
    FunzioniUnzip f;
    f.StampaMessaggioZip = [&](const MessaggioZip& m) { messaggi.push_back(m); };
    if (caso.conDomanda)
      f.ChiediSostituzione = [&](const fs::path& p) {
        domande.push_back(p);
        return caso.risposta;
      };
    const Risultato r = Wiz_SingleEntryUnzip(archivio, dest, caso.opzioni, f);
    EXPECT_EQ(r.esito, caso.atteso) << r.errore;
    // A cancelled run has to explain itself as well: the text is empty exactly when the result is
    // ok.
    EXPECT_EQ(r.errore.empty(), r.ok());
    EXPECT_EQ(static_cast<int>(domande.size()), caso.domandeAttese);
    if (!domande.empty()) {
      // The callback receives the full path on disk, not the name of the member.
      EXPECT_EQ(domande.front(), dest / "a.txt");
    }
    EXPECT_EQ(Albero(dest), caso.albero);
    if (caso.atteso == Esito::Ok) {
      // ASSERT rather than EXPECT, because the lines below index messaggi[0].
      ASSERT_EQ(messaggi.size(), 3u);  // a kept file still gets its step, without "inflating"
      // Whether a.txt was kept is read from the expected tree: for "No" it is "vecchio A", so the
      // message must be Saltato and lack "inflating".
      const bool tenuto = caso.albero.at("a.txt") == "vecchio A";
      EXPECT_EQ(messaggi[0].tipo, tenuto ? MessaggioZip::Tipo::Saltato : MessaggioZip::Tipo::File);
      EXPECT_EQ(messaggi[0].testo.find("inflating") == std::string::npos, tenuto);
    }
  }
}

TEST(ZipDanni, UnMembroConCrcErratoNonSostituisceIlFileEsistente) {
  CartellaTemporanea tmp;
  const fs::path archivio = tmp() / "a.zip";
  CreaArchivio(archivio, {{"primo.txt", "intero"},
                          {"foto.jpg", DatiCasuali(5000, 7), 0, ZIP_FL_ENC_GUESS, ZIP_CM_STORE}});
  std::string byte = LeggiFile(archivio);
  const auto voci = DirectoryCentrale(archivio);
  // The member is stored uncompressed, so changing one byte in the middle of its 5000 leaves a
  // readable stream that only the CRC can expose. XOR with a nonzero value always changes the
  // byte. Index 1 is foto.jpg, the second member added.
  byte[InizioDati(byte, voci[1].offsetLocale) + 2500] ^= 0x5A;
  ScriviFile(archivio, byte);

  const fs::path dest = tmp() / "dest";
  ScriviFile(dest / "foto.jpg", "la foto di prima, intera");
  // Overwriting is allowed without a question, so the old photo survives only if the new data is
  // checked before it takes its place.
  const Risultato r = Wiz_SingleEntryUnzip(archivio, dest, Opzioni(false, true));
  EXPECT_EQ(r.esito, Esito::DatiDanneggiati);
  EXPECT_NE(r.errore.find("foto.jpg"), std::string::npos) << r.errore;
  // What was written whole stays, the damaged member left no temporary file.
  EXPECT_EQ(Albero(dest), (std::map<std::string, std::string>{
                              {"foto.jpg", "la foto di prima, intera"}, {"primo.txt", "intero"}}));
}

// What the system refused is said in Italian, whatever the locale of the process.
TEST(ZipErrori, UnaCartellaCheNonSiPuoCreareLoDiceInItaliano) {
  CartellaTemporanea tmp;
  const fs::path archivio = tmp() / "a.zip";
  CreaArchivio(archivio, {{"primo.txt", "intero"}});
  // A regular file stands where a parent folder is needed. This fails for every user, root
  // included, unlike a folder without write permission.
  ScriviFile(tmp() / "un file", "non una cartella");
  const Risultato r = Wiz_SingleEntryUnzip(archivio, tmp() / "un file" / "dest");
  EXPECT_EQ(r.esito, Esito::ErroreScrittura);
  EXPECT_NE(r.errore.find(": una parte del percorso non è una cartella"), std::string::npos)
      << r.errore;
}

TEST(ZipPassword, UnMembroCifratoSenzaPasswordERifiutatoConLaPasswordEstratto) {
  CartellaTemporanea tmp;
  const fs::path archivio = tmp() / "a.zip";
  CreaArchivio(archivio,
               {{"segreto.txt", "contenuto", 0, ZIP_FL_ENC_GUESS, ZIP_CM_DEFAULT, "parola"}});

  // With no PasswordZip callback there is no way to ask, and the result must say that the password
  // is missing.
  const Risultato senza = Wiz_SingleEntryUnzip(archivio, tmp() / "uno");
  EXPECT_EQ(senza.esito, Esito::PasswordMancante);
  EXPECT_FALSE(fs::exists(tmp() / "uno" / "segreto.txt"));

  std::vector<std::string> chiesti;
  FunzioniUnzip f;
  f.PasswordZip = [&](const std::string& nome) -> std::optional<std::string> {
    chiesti.push_back(nome);
    return "parola";
  };
  const Risultato con = Wiz_SingleEntryUnzip(archivio, tmp() / "due", {}, f);
  ASSERT_TRUE(con.ok()) << con.errore;
  // The callback is asked once, and with the name of the member it concerns.
  EXPECT_EQ(chiesti, std::vector<std::string>{"segreto.txt"});
  EXPECT_EQ(LeggiFile(tmp() / "due" / "segreto.txt"), "contenuto");

  f.PasswordZip = [](const std::string&) -> std::optional<std::string> { return "sbagliata"; };
  const Risultato errata = Wiz_SingleEntryUnzip(archivio, tmp() / "tre", {}, f);
  // Which error a wrong password gives is left open; what counts is that the run fails and no file
  // appears under the final name.
  EXPECT_FALSE(errata.ok());
  EXPECT_FALSE(fs::exists(tmp() / "tre" / "segreto.txt"));
}

}  // namespace
}  // namespace q4::zip::prova
