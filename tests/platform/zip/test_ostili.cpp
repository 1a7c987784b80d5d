// Archives from outside: names that escape the target, links, devices, bombs, damaged and
// foreign files. Each is refused as a whole, with nothing written anywhere.
#include <sys/stat.h>

#include "platform/zip/Zip.h"
#include "tests/platform/zip/Supporto.h"

namespace q4::zip::prova {
namespace {

// The archive sits in the temporary folder, the target two levels below it, so that a name
// climbing out of the target would land inside the temporary folder, where the test looks.
struct Scena {
  // Must stay the first member: the initialisers of archivio and dest call tmp(), and members are
  // built in the order of their declaration.
  CartellaTemporanea tmp;
  fs::path archivio = tmp() / "arrivato.zip";
  // "../evil.txt" would land in progetti/Temp and "a/../../x" in the same place, both inside what
  // Scritto looks at. The folder is not created here.
  fs::path dest = tmp() / "progetti" / "Temp" / "nuovo";

  Risultato Estrai(const OpzioniUnzip& opzioni = {}) {
    return Wiz_SingleEntryUnzip(archivio, dest, opzioni);
  }
  // Everything in the temporary folder except the archive.
  std::map<std::string, std::string> Scritto() {
    auto a = Albero(tmp());
    // Erasing a missing key does nothing, so this also works for a test without an archive.
    a.erase("arrivato.zip");
    return a;
  }
};

TEST(ZipOstili, NomiCheEsconoDallaDestinazioneRifiutanoLArchivio) {
  // Backslashes count as separators, and a drive letter is refused even without a slash after it.
  // "a/b/../c" would stay inside the target, yet it is refused too: the rule is about the ".."
  // itself, not about where the path ends.
  const std::vector<std::string> nomi = {
      "../evil.txt",
      "/abs.txt",
      "a/../../x",
      "..\\evil.txt",
      "a\\..\\..\\x",
      "\\abs.txt",
      "C:/x.txt",
      "c:x.txt",
      "C:\\x.txt",
      "FotoOrigine/..",
      "./../x.txt",
      "a/b/../c",
      "nome\ncon a capo.txt",
  };
  for (const auto& nome : nomi) {
    SCOPED_TRACE(nome);
    Scena s;
    // The harmless member comes first on purpose: if names were checked one at a time while
    // extracting, dati.txt would already be on disk when the second one is refused.
    CreaArchivio(s.archivio, {{"dati.txt", "il primo membro è buono"}, {nome, "cattivo"}});
    const Risultato r = s.Estrai();
    EXPECT_EQ(r.esito, Esito::MembroRifiutato);
    EXPECT_NE(r.errore.find("Nessun file"), std::string::npos) << r.errore;
    EXPECT_TRUE(s.Scritto().empty());
  }
}

TEST(ZipOstili, CollegamentiEFileSpecialiRifiutanoLArchivio) {
  const std::vector<std::pair<const char*, zip_uint32_t>> tipi = {{"symlink", S_IFLNK | 0777},
                                                                  {"fifo", S_IFIFO | 0644},
                                                                  {"char device", S_IFCHR | 0644},
                                                                  {"block device", S_IFBLK | 0644},
                                                                  {"socket", S_IFSOCK | 0644}};
  for (const auto& [descrizione, modo] : tipi) {
    SCOPED_TRACE(descrizione);
    Scena s;
    // The type of the member is in the mode, not in the name. For a symlink the data is the path
    // it points to, here a file outside the target.
    CreaArchivio(s.archivio, {{"dati.txt", "x"}, {"FotoOrigine/foto.jpg", "/etc/passwd", modo}});
    const Risultato r = s.Estrai();
    EXPECT_EQ(r.esito, Esito::MembroRifiutato);
    EXPECT_TRUE(s.Scritto().empty());
  }
}

TEST(ZipOstili, UnCollegamentoGiaNellaDestinazioneNonPortaIFileFuori) {
  Scena s;
  const fs::path fuori = s.tmp() / "fuori";
  fs::create_directories(fuori);
  fs::create_directories(s.dest);
  // The link is on disk, not in the archive, and the member's name is an ordinary one. Checking
  // names cannot catch this; the folders already in the target have to be looked at.
  fs::create_symlink(fuori, s.dest / "FotoOrigine");
  CreaArchivio(s.archivio, {{"FotoOrigine/foto.jpg", "dati"}});

  const Risultato r = s.Estrai();
  EXPECT_EQ(r.esito, Esito::MembroRifiutato);
  EXPECT_TRUE(fs::is_empty(fuori));
}

TEST(ZipOstili, ILimitiDiDimensioneNumeroERapportoRifiutanoPrimaDiScrivere) {
  struct Caso {
    const char* descrizione;
    std::vector<MembroProva> membri;
    std::function<void(LimitiUnzip&, bool stretto)> limita;
  };
  // The wide limits show that a value equal to the limit passes: 600 + 600 = 1200 bytes is refused
  // at 1000 and accepted at 1200, and three members pass a limit of 3. For the ratio, 4 MiB of
  // zeros deflate at roughly 1000 to 1, between 100 and 5000.
  const std::vector<Caso> casi = {
      {"total size",
       {{"a.jpg", DatiCasuali(600, 1)}, {"b.jpg", DatiCasuali(600, 2)}},
       [](LimitiUnzip& l, bool stretto) { l.totaleMassimo = stretto ? 1000 : 1200; }},
      {"member size",
       {{"a.jpg", DatiCasuali(600, 1)}},
       [](LimitiUnzip& l, bool stretto) { l.membroMassimo = stretto ? 500 : 600; }},
      {"member count",
       {{"a", "1"}, {"b", "2"}, {"c", "3"}},
       [](LimitiUnzip& l, bool stretto) { l.membriMassimi = stretto ? 2 : 3; }},
      {"compression ratio",
       {{"vuoto.bmp", std::string(4 << 20, '\0')}},
       [](LimitiUnzip& l, bool stretto) { l.rapportoMassimo = stretto ? 100 : 5000; }},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.descrizione);
    Scena s;
    CreaArchivio(s.archivio, caso.membri);
    // Both start from the defaults and differ in a single limit, so that limit alone decides the
    // outcome.
    OpzioniUnzip stretto, largo;
    caso.limita(stretto.limiti, true);
    caso.limita(largo.limiti, false);
    // The strict run goes first, because the wide one writes files and Scritto could no longer be
    // empty.
    const Risultato r = s.Estrai(stretto);
    EXPECT_EQ(r.esito, Esito::LimiteSuperato);
    EXPECT_FALSE(r.errore.empty());
    EXPECT_TRUE(s.Scritto().empty());
    // Just past the limit the same archive passes: the limit, not the archive, refused it.
    EXPECT_TRUE(s.Estrai(largo).ok());
  }
}

TEST(ZipOstili, UnaDimensioneDichiarataFalsaFermaLEstrazione) {
  Scena s;
  CreaArchivio(s.archivio, {{"bomba.bin", std::string(1 << 20, 'A')}});
  // Declare 1000 bytes in both headers, so the archive stays consistent.
  std::string byte = LeggiFile(s.archivio);
  const auto voce = DirectoryCentrale(s.archivio).at(0);
  const auto centrale = byte.find(std::string("PK\x01\x02", 4));
  // The uncompressed size is a four-byte field, at offset 22 of the local header and 24 of the
  // central one.
  for (std::size_t pos : {std::size_t(voce.offsetLocale) + 22, centrale + 24}) {
    // Little-endian: 1000 is 0x03E8, so the bytes become E8 03 00 00.
    byte[pos] = static_cast<char>(1000 & 0xFF);
    byte[pos + 1] = static_cast<char>(1000 >> 8);
    byte[pos + 2] = byte[pos + 3] = 0;
  }
  ScriviFile(s.archivio, byte);

  const Risultato r = s.Estrai();
  // The declared 1000 bytes pass every check made before extraction. Only counting what really
  // comes out, up to 1048576 bytes, can stop this member.
  EXPECT_EQ(r.esito, Esito::LimiteSuperato);
  EXPECT_FALSE(fs::exists(s.dest / "bomba.bin"));
  for (const auto& [nome, dati] : s.Scritto())
    EXPECT_LE(dati.size(), 1000u) << nome;  // no temporary file kept the excess either
}

TEST(ZipDanni, FileNonZipTroncatiOVuotiDannoUnErroreChiaro) {
  CartellaTemporanea sorgente;
  const fs::path buono = sorgente() / "buono.zip";
  CreaArchivio(buono, {{"dati.txt", DatiCasuali(20000, 9)}, {"FotoOrigine/a.jpg", "a"}});
  const std::string intero = LeggiFile(buono);

  // The directory of a ZIP sits at its end, so half a file has lost it, and a file one byte short
  // has an incomplete closing record.
  const std::vector<std::pair<const char*, std::string>> casi = {
      {"a text file named .zip", "Questo non è un archivio, è un testo.\r\n"},
      {"truncated at half", intero.substr(0, intero.size() / 2)},
      {"truncated by one byte", intero.substr(0, intero.size() - 1)},
      {"empty file", ""},
  };
  for (const auto& [descrizione, contenuto] : casi) {
    SCOPED_TRACE(descrizione);
    Scena s;
    ScriviFile(s.archivio, contenuto);
    const Risultato r = s.Estrai();
    EXPECT_EQ(r.esito, Esito::ArchivioNonValido);
    EXPECT_NE(r.errore.find("arrivato.zip"), std::string::npos) << r.errore;
    EXPECT_TRUE(s.Scritto().empty());
  }

  Scena mancante;
  fs::remove(mancante.archivio);
  const Risultato r = mancante.Estrai();
  // An absent archive has its own result, distinct from that of a file which exists but cannot be
  // read as a ZIP.
  EXPECT_EQ(r.esito, Esito::NonTrovato);
  EXPECT_NE(r.codice(), 0);
  EXPECT_TRUE(mancante.Scritto().empty());
}

// Names written by tools that do not use UTF-8: the OEM code page of Western European Windows
// (850) or its ANSI one (1252), sometimes with "\" separators.
TEST(ZipNomi, NomiInCodificheWindowsTornanoInUtf8) {
  struct Caso {
    std::string grezzo;
    zip_flags_t codifica;
    std::string atteso;
  };
  // libzip flags every UTF-8 name it writes; some tools do not.
  const auto TogliSegnaleUtf8 = [](const fs::path& archivio) {
    std::string byte = LeggiFile(archivio);
    const auto voce = DirectoryCentrale(archivio).at(0);
    const auto centrale = byte.find(std::string("PK\x01\x02", 4));
    // The flags are two little-endian bytes, at offset 6 of the local header and 8 of the central
    // one. Bit 0x0800 is therefore 0x08 in the second byte, at 7 and 9. Both copies are changed so
    // that the headers agree.
    byte[voce.offsetLocale + 7] &= ~0x08;
    byte[centrale + 9] &= ~0x08;
    ScriviFile(archivio, byte);
  };
  // The same letter comes as different bytes: "à" is 85 in code page 850 and E0 in 1252, "È" is D4
  // and C8. Nothing in the header tells them apart, so the choice must come from the name's bytes.
  // The last two rows are valid UTF-8 without the flag, and a path with "./" and "//" to tidy up.
  const std::vector<Caso> casi = {
      {"Estate \x85 Roma\xF8.jpg", ZIP_FL_ENC_CP437, "Estate à Roma°.jpg"},
      {"Estate \xE0 Roma\xB0.jpg", ZIP_FL_ENC_CP437, "Estate à Roma°.jpg"},
      {"perch\x82.jpg", ZIP_FL_ENC_CP437, "perché.jpg"},
      {"perch\xE9.jpg", ZIP_FL_ENC_CP437, "perché.jpg"},
      {"\xD4 bello.jpg", ZIP_FL_ENC_CP437, "È bello.jpg"},
      {"\xC8 bello.jpg", ZIP_FL_ENC_CP437, "È bello.jpg"},
      {"Luned\x8D a Citt\x85.jpg", ZIP_FL_ENC_CP437, "Lunedì a Città.jpg"},
      {"Luned\xEC a Citt\xE0.jpg", ZIP_FL_ENC_CP437, "Lunedì a Città.jpg"},
      {"Roma\xF8.jpg", ZIP_FL_ENC_CP437, "Roma°.jpg"},
      {"FotoOrigine\\citt\x85.jpg", ZIP_FL_ENC_CP437, "FotoOrigine/città.jpg"},
      {"città senza segnale.jpg", ZIP_FL_ENC_GUESS, "città senza segnale.jpg"},
      {"./FotoOrigine//a.jpg", ZIP_FL_ENC_GUESS, "FotoOrigine/a.jpg"},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.atteso);
    CartellaTemporanea tmp;
    CreaArchivio(tmp() / "a.zip", {{caso.grezzo, "foto", 0, caso.codifica}});
    TogliSegnaleUtf8(tmp() / "a.zip");
    // Makes sure the flag is really gone; otherwise the name would be declared as UTF-8 and the
    // guessing would not be tested.
    ASSERT_EQ(DirectoryCentrale(tmp() / "a.zip").at(0).flag & 0x0800, 0);
    std::vector<std::string> mostrati;
    FunzioniUnzip f;
    f.StampaMessaggioZip = [&](const MessaggioZip& m) { mostrati.push_back(m.nome); };
    const Risultato r = Wiz_SingleEntryUnzip(tmp() / "a.zip", tmp() / "dest", {}, f);
    ASSERT_TRUE(r.ok()) << r.errore;
    EXPECT_EQ(LeggiFile(tmp() / "dest" / caso.atteso), "foto");
    // The message must carry the converted name too, the same one used on disk.
    EXPECT_EQ(mostrati, std::vector<std::string>{caso.atteso});
  }
}

}  // namespace
}  // namespace q4::zip::prova
