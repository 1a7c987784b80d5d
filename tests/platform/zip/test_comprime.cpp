// Packing a folder and unpacking it again: what lands in the archive and back on disk.
#include <unistd.h>

#include <chrono>

#include "platform/zip/Zip.h"
#include "tests/platform/zip/Supporto.h"

namespace q4::zip::prova {
namespace {

// A saved album as the program lays it out, with an accented name and an empty folder.
void CreaAlbum(const fs::path& album) {
  // Nothing creates the album folder beforehand, so ScriviFile has to make the missing parents.
  // The contents range from an empty file through random bytes, which hardly shrink, to 50000
  // equal ones.
  ScriviFile(album / "dati.txt", "4.3.0\r\nAlbum à Roma°\r\n");
  ScriviFile(album / "pagina 1.lyr", "");
  ScriviFile(album / "Nav_pagina 3.jpg", DatiCasuali(3000, 1));
  ScriviFile(album / "FotoOrigine" / "Estate à Roma°.jpg", DatiCasuali(200000, 2));
  ScriviFile(album / "FotoOrigine" / "b.jpg", std::string(50000, 'x'));
  ScriviFile(album / "SfondiPersonali" / "orizzontali" / "nav" / "07.jpg", DatiCasuali(999, 3));
  // No file lies in here, so nothing but its own "CopiaFoto/" entry can bring the folder back.
  fs::create_directories(album / "CopiaFoto");
}

// The order is part of what is tested: names sort by byte value, so "SfondiPersonali/" comes
// before "dati.txt" and "Estate" before "b.jpg". A folder ends in "/" and precedes what it holds.
// A change to CreaAlbum has to be repeated here.
const std::vector<std::string> kMembriAlbum = {
    "CopiaFoto/",
    "FotoOrigine/",
    "FotoOrigine/Estate à Roma°.jpg",
    "FotoOrigine/b.jpg",
    "Nav_pagina 3.jpg",
    "SfondiPersonali/",
    "SfondiPersonali/orizzontali/",
    "SfondiPersonali/orizzontali/nav/",
    "SfondiPersonali/orizzontali/nav/07.jpg",
    "dati.txt",
    "pagina 1.lyr",
};

// Keeps the order of the central directory, so comparing the result checks the sequence of the
// members as well as their presence.
std::vector<std::string> Nomi(const std::vector<VoceCentrale>& voci) {
  std::vector<std::string> nomi;
  for (const auto& v : voci) nomi.push_back(v.nome);
  return nomi;
}

TEST(ZipComprime, UnAlbumTornaUgualeConSottocartelleNomiAccentatiECartellaVuota) {
  CartellaTemporanea tmp;
  const fs::path album = tmp() / "progetti" / "Vacanze";
  CreaAlbum(album);
  const fs::path archivio = tmp() / "progetti" / "Vacanze.zip";

  const Risultato pack = ZpArchive(album, archivio);
  ASSERT_TRUE(pack.ok()) << pack.errore;
  EXPECT_EQ(pack.codice(), 0);
  EXPECT_TRUE(pack.errore.empty());
  // Beside the album only the archive: no temporary file stayed behind.
  std::vector<std::string> accanto;
  for (const auto& e : fs::directory_iterator(tmp() / "progetti"))
    accanto.push_back(e.path().filename().string());
  // directory_iterator gives no fixed order, so the names are sorted before the comparison.
  std::sort(accanto.begin(), accanto.end());
  EXPECT_EQ(accanto, (std::vector<std::string>{"Vacanze", "Vacanze.zip"}));

  // Neither "altrove" nor "Importato" exists yet: unpacking has to create the whole path.
  const fs::path nuovo = tmp() / "altrove" / "Importato";
  const Risultato unpack = Wiz_SingleEntryUnzip(archivio, nuovo);
  ASSERT_TRUE(unpack.ok()) << unpack.errore;
  EXPECT_EQ(Albero(nuovo), Albero(album));
  EXPECT_TRUE(fs::is_directory(nuovo / "CopiaFoto"));

  // The date of a file comes back within the two seconds the ZIP format resolves.
  const auto prima = fs::last_write_time(album / "FotoOrigine" / "b.jpg");
  const auto dopo = fs::last_write_time(nuovo / "FotoOrigine" / "b.jpg");
  // The absolute difference accepts a time rounded down or up; an odd second cannot be stored
  // exactly in the two-second steps.
  EXPECT_LE(std::chrono::abs(dopo - prima), std::chrono::seconds(2));
}

TEST(ZipComprime, INomiSonoRelativiConBarraEUtf8ConIlSuoSegnale) {
  CartellaTemporanea tmp;
  const fs::path album = tmp() / "Vacanze";
  CreaAlbum(album);
  const fs::path archivio = tmp() / "Vacanze.zip";
  ASSERT_TRUE(ZpArchive(album, archivio).ok());

  const auto voci = DirectoryCentrale(archivio);
  EXPECT_EQ(Nomi(voci), kMembriAlbum);
  for (const auto& v : voci) {
    const bool ascii =
        std::all_of(v.nome.begin(), v.nome.end(), [](char c) { return (c & 0x80) == 0; });
    // Bit 11 of the flags (0x0800) declares a UTF-8 name. It must be set exactly when a byte has
    // its high bit on: "à" is C3 A0, so the Estate photo needs it, while "FotoOrigine/b.jpg" must
    // not carry it.
    EXPECT_EQ((v.flag & 0x0800) != 0, !ascii) << v.nome;
  }
}

TEST(ZipComprime, UnArchivioGiaPresenteVieneSostituitoNonAllungato) {
  CartellaTemporanea tmp;
  const fs::path album = tmp() / "Vacanze";
  ScriviFile(album / "dati.txt", "nuovo");
  const fs::path archivio = tmp() / "Vacanze.zip";
  // A valid archive whose member is absent from the album: had packing added to it, "vecchio.txt"
  // would still be listed beside "dati.txt".
  CreaArchivio(archivio, {{"vecchio.txt", "da un'altra esportazione"}});

  ASSERT_TRUE(ZpArchive(album, archivio).ok());
  EXPECT_EQ(Nomi(DirectoryCentrale(archivio)), std::vector<std::string>{"dati.txt"});
}

TEST(ZipComprime, UnFileCheSparisceDuranteLaCompressioneLasciaIntattoIlVecchioArchivio) {
  CartellaTemporanea tmp;
  const fs::path album = tmp() / "Vacanze";
  ScriviFile(album / "a.jpg", DatiCasuali(1000, 4));
  ScriviFile(album / "b.jpg", DatiCasuali(1000, 5));
  const fs::path archivio = tmp() / "Vacanze.zip";
  // Plain text is enough here, since the old file is compared byte for byte and does not have to
  // open as an archive.
  ScriviFile(archivio, "l'archivio di ieri");

  FunzioniZip funzioni;
  funzioni.StampaMessaggioZip = [&](const MessaggioZip& m) {
    // The message for a.jpg serves as the hook in the middle of the run: b.jpg is already due to
    // be packed, but its content has not been read yet.
    if (m.nome == "a.jpg") fs::remove(album / "b.jpg");  // b.jpg goes before it is packed
  };
  const Risultato r = ZpArchive(album, archivio, {}, funzioni);
  EXPECT_EQ(r.esito, Esito::ErroreLettura);
  EXPECT_NE(r.codice(), 0);
  EXPECT_NE(r.errore.find("b.jpg"), std::string::npos) << r.errore;
  EXPECT_EQ(LeggiFile(archivio), "l'archivio di ieri");
  // The two entries are the album folder and the old archive; a third would be a leftover.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp()), fs::directory_iterator()), 2)
      << "a temporary archive stayed behind";
}

TEST(ZipComprime, CartelleCheNonSiPossonoArchiviare) {
  struct Caso {
    const char* descrizione;
    std::function<void(const fs::path& album)> prepara;
    const char* archivio;  // relative to the temporary folder
    Esito atteso;
  };
  const std::vector<Caso> casi = {
      {"missing folder", [](const fs::path&) {}, "Vacanze.zip", Esito::NonTrovato},
      {"empty folder", [](const fs::path& a) { fs::create_directories(a); }, "Vacanze.zip",
       Esito::NienteDaArchiviare},
      {"a link inside",
       [](const fs::path& a) {
         ScriviFile(a / "dati.txt", "x");
         // The valid dati.txt beside the link shows that one unacceptable entry refuses the whole
         // folder.
         fs::create_symlink("/etc/passwd", a / "FotoOrigine");
       },
       "Vacanze.zip", Esito::MembroRifiutato},
      {"a pipe inside",
       [](const fs::path& a) {
         ScriviFile(a / "dati.txt", "x");
         // Opening a pipe for reading blocks until someone writes to it, so the type has to be
         // checked before the open or the test would hang. A failed ASSERT_EQ leaves just this
         // lambda, not the test.
         ASSERT_EQ(mkfifo((a / "tubo").c_str(), 0600), 0);
       },
       "Vacanze.zip", Esito::MembroRifiutato},
      {"archive inside the folder", [](const fs::path& a) { ScriviFile(a / "dati.txt", "x"); },
       "Vacanze/Vacanze.zip", Esito::ParametroNonValido},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.descrizione);
    CartellaTemporanea tmp;
    const fs::path album = tmp() / "Vacanze";
    caso.prepara(album);
    // Taken after prepara, so that any difference at the end comes from ZpArchive alone.
    const auto prima = Albero(tmp());
    const Risultato r = ZpArchive(album, tmp() / caso.archivio);
    EXPECT_EQ(r.esito, caso.atteso);
    EXPECT_FALSE(r.errore.empty());
    EXPECT_EQ(Albero(tmp()), prima);
  }
}

TEST(ZipComprime, RadiceSopraLaCartellaESenzaSottocartelle) {
  CartellaTemporanea tmp;
  const fs::path album = tmp() / "progetti" / "Vacanze";
  ScriviFile(album / "dati.txt", "d");
  ScriviFile(album / "FotoOrigine" / "a.jpg", "a");

  OpzioniZip conRadice;
  // Member names are taken relative to radice. With the root one level above the album, dati.txt
  // becomes "Vacanze/dati.txt" and the album itself gains the entry "Vacanze/".
  conRadice.radice = tmp() / "progetti";
  ASSERT_TRUE(ZpArchive(album, tmp() / "uno.zip", conRadice).ok());
  EXPECT_EQ(Nomi(DirectoryCentrale(tmp() / "uno.zip")),
            (std::vector<std::string>{"Vacanze/", "Vacanze/FotoOrigine/",
                                      "Vacanze/FotoOrigine/a.jpg", "Vacanze/dati.txt"}));

  OpzioniZip piatto;
  // Without recursion the subfolder loses its own entry too, not just its files.
  piatto.ricorsione = false;
  ASSERT_TRUE(ZpArchive(album, tmp() / "due.zip", piatto).ok());
  EXPECT_EQ(Nomi(DirectoryCentrale(tmp() / "due.zip")), std::vector<std::string>{"dati.txt"});

  OpzioniZip radiceEstranea;
  // This folder is not above the album, so names relative to it would have to climb with "..". The
  // call is refused before any archive is created.
  radiceEstranea.radice = tmp() / "altrove";
  EXPECT_EQ(ZpArchive(album, tmp() / "tre.zip", radiceEstranea).esito, Esito::ParametroNonValido);
  EXPECT_FALSE(fs::exists(tmp() / "tre.zip"));
}

TEST(ZipMessaggi, OgniMembroUnaVoltaInOrdineAllaCompressioneEAllEstrazione) {
  CartellaTemporanea tmp;
  const fs::path album = tmp() / "Vacanze";
  CreaAlbum(album);
  const fs::path archivio = tmp() / "Vacanze.zip";

  std::vector<MessaggioZip> compressi, estratti;
  FunzioniZip fz;
  fz.StampaMessaggioZip = [&](const MessaggioZip& m) { compressi.push_back(m); };
  ASSERT_TRUE(ZpArchive(album, archivio, {}, fz).ok());
  FunzioniUnzip fu;
  fu.StampaMessaggioZip = [&](const MessaggioZip& m) { estratti.push_back(m); };
  ASSERT_TRUE(Wiz_SingleEntryUnzip(archivio, tmp() / "nuovo", {}, fu).ok());

  // Both directions must report the same sequence; the pointer also tells which of the two words
  // to look for.
  for (const auto* messaggi : {&compressi, &estratti}) {
    std::vector<std::string> nomi;
    for (const auto& m : *messaggi) {
      nomi.push_back(m.nome);
      const bool cartella = m.nome.back() == '/';
      EXPECT_EQ(m.tipo, cartella ? MessaggioZip::Tipo::Cartella : MessaggioZip::Tipo::File);
      // The progress label shows what follows the last "/" of a file message only.
      const char* parola = messaggi == &compressi ? "adding" : "inflating";
      // The two sides are compared as booleans: a file's text must contain the word, a folder's
      // must not.
      EXPECT_EQ(m.testo.find(parola) != std::string::npos, !cartella) << m.testo;
      EXPECT_TRUE(m.testo.ends_with(m.nome)) << m.testo;
    }
    EXPECT_EQ(nomi, kMembriAlbum);
  }
}

}  // namespace
}  // namespace q4::zip::prova
