// The per-user settings store on an INI file per application.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/fs/FileSystem.h"
#include "platform/settings/Impostazioni.h"
#include "tests/support/TempHome.h"

using namespace q4::settings;
namespace fs = q4::fs;

namespace {

// Each test works in a temporary home, and reaches the INI file both through the store's functions
// and directly, so what is on disk can be compared with what the store reports.
class ImpostazioniProva : public q4::prova::ConTempHome {
 protected:
  QString File() const { return casa->config() + "/Velmord4.ini"; }
  // The marker keeps a file that can't be opened apart from one that is empty.
  QByteArray Contenuto() const {
    QFile f(File());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<manca>");
  }
  // Replaces the whole content. The file is closed when f goes out of scope, so the bytes are on
  // disk before the store reads them. A failed ASSERT leaves only this helper, not the calling
  // test.
  void Scrivi(const QByteArray& b) {
    QFile f(File());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
  }
};

// Besides the round trip, this fixes the path and the plain section and key=value text of the
// file.
TEST_F(ImpostazioniProva, SalvaERilegge) {
  EXPECT_EQ(PercorsoImpostazioni("Velmord4"), File());
  ASSERT_TRUE(SaveSetting("Velmord4", "Setting", "CodReg", "12345").riuscito());
  EXPECT_TRUE(QFile::exists(File()));
  const auto r = GetSetting("Velmord4", "Setting", "CodReg");
  ASSERT_TRUE(r.riuscito());
  EXPECT_EQ(r.valore, "12345");
  EXPECT_TRUE(Contenuto().contains("[Setting]"));
  EXPECT_TRUE(Contenuto().contains("CodReg=12345"));
}

// Application, section and key each change case between writing and reading.
TEST_F(ImpostazioniProva, NomiSenzaRiguardoAlleMaiuscole) {
  ASSERT_TRUE(SaveSetting("Velmord4", "Setting", "CodReg", "1").riuscito());
  EXPECT_EQ(GetSetting("velmord4", "setting", "codreg").valore, "1");
  ASSERT_TRUE(SaveSetting("VELMORD4", "SETTING", "codreg", "2").riuscito());
  EXPECT_EQ(GetSetting("Velmord4", "Setting", "CodReg").valore, "2");
  // One file, one key, in the spelling it was first stored with.
  EXPECT_EQ(QDir(casa->config()).entryList({"*.ini"}, QDir::Files), QStringList({"Velmord4.ini"}));
  EXPECT_EQ(Contenuto().count("odReg"), 1);
  // The second value stands under the first spelling, so the save replaced the entry instead of
  // adding one.
  EXPECT_TRUE(Contenuto().contains("CodReg=2"));
}

// These values hold characters with a meaning in INI files, such as commas, quotes, equals signs,
// backslashes and line breaks, as well as outer spaces and letters outside ASCII. Each must come
// back unchanged.
TEST_F(ImpostazioniProva, ValoriQualsiasi) {
  const QString valori[] = {
      "1,5", "a, b, c", "\"tra virgolette\"", "x=y",          "  spazi  ",         "25° à €",
      "",    "true",    "@Variant(x)",        "riga1\nriga2", "C:\\cartella\\file"};
  for (const QString& v : valori) {
    ASSERT_TRUE(SaveSetting("Velmord4", "Setting", "Valore", v).riuscito()) << v.toStdString();
    // The default differs from every value in the list, so the empty text must be found as stored
    // and not be taken for a missing key.
    EXPECT_EQ(GetSetting("Velmord4", "Setting", "Valore", "predefinito").valore, v)
        << v.toStdString();
  }
  // A hand-written value with commas is still one text.
  Scrivi("[Setting]\nCodReg=1,2,3\n");
  EXPECT_EQ(GetSetting("Velmord4", "Setting", "CodReg").valore, "1,2,3");
}

// A missing entry is not an error: the read succeeds and gives the default, whether the file, the
// key or the section is absent.
TEST_F(ImpostazioniProva, MancanteDaIlPredefinito) {
  const auto senzaFile = GetSetting("Velmord4", "Setting", "CodReg", "0");
  EXPECT_TRUE(senzaFile.riuscito());
  EXPECT_EQ(senzaFile.valore, "0");
  EXPECT_FALSE(QFile::exists(File()));  // reading makes no file
  // Creates the file with another key, so that the next two reads miss the key and the section
  // rather than the file.
  ASSERT_TRUE(SaveSetting("Velmord4", "Setting", "Altro", "x").riuscito());
  EXPECT_EQ(GetSetting("Velmord4", "Setting", "CodReg", "0").valore, "0");
  EXPECT_EQ(GetSetting("Velmord4", "Nessuna", "CodReg", "0").valore, "0");
}

TEST_F(ImpostazioniProva, FileIlleggibileODanneggiato) {
  // A folder where the file should be: unreadable.
  ASSERT_TRUE(QDir().mkpath(File()));
  // Reading gives both the default and an error, so a caller can carry on and still tell this from
  // a key that is merely absent.
  auto r = GetSetting("Velmord4", "Setting", "CodReg", "0");
  EXPECT_EQ(r.valore, "0");
  EXPECT_EQ(r.esito.numero, fs::AutorizzazioneNegata);
  EXPECT_EQ(SaveSetting("Velmord4", "Setting", "CodReg", "1").numero, fs::AutorizzazioneNegata);
  // The folder has to go before Scrivi can create a file at the same path.
  ASSERT_TRUE(QDir(File()).removeRecursively());

  // A damaged file: the default, an error, and the file is not rewritten.
  Scrivi("[Setting\nCodReg=1\n");
  r = GetSetting("Velmord4", "Setting", "CodReg", "0");
  EXPECT_EQ(r.valore, "0");
  EXPECT_EQ(r.esito.numero, fs::ErroreAccessoPercorso);
  // Saving is refused as well: writing would lose whatever the damaged file still holds. The error
  // differs from that of the unreadable path above.
  EXPECT_EQ(SaveSetting("Velmord4", "Setting", "CodReg", "2").numero, fs::ErroreAccessoPercorso);
  EXPECT_EQ(Contenuto(), "[Setting\nCodReg=1\n");
}

TEST_F(ImpostazioniProva, FileNonScrivibile) {
  ASSERT_TRUE(SaveSetting("Velmord4", "Setting", "CodReg", "1").riuscito());
  // Kept to show that neither the refused save nor the refused deletion changed a byte.
  const QByteArray prima = Contenuto();
  ASSERT_TRUE(fs::FileSystem().SetReadOnly(File(), true).riuscito());
  const fs::Esito e = SaveSetting("Velmord4", "Setting", "CodReg", "2");
  EXPECT_EQ(e.numero, fs::AutorizzazioneNegata);
  EXPECT_EQ(e.percorso, File());
  EXPECT_EQ(DeleteSetting("Velmord4", "Setting", "CodReg").numero, fs::AutorizzazioneNegata);
  EXPECT_EQ(Contenuto(), prima);
  EXPECT_EQ(GetSetting("Velmord4", "Setting", "CodReg").valore, "1");  // reading still works

  // No config folder can be made: a file stands in its place.
  ASSERT_TRUE(QDir(casa->config()).removeRecursively());
  // An empty file now takes the config folder's path, so the folder can't be created. Saving
  // reports PercorsoNonTrovato, while reading still falls back to the default.
  QFile f(casa->config());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_EQ(SaveSetting("Velmord4", "Setting", "CodReg", "3").numero, fs::PercorsoNonTrovato);
  EXPECT_EQ(GetSetting("Velmord4", "Setting", "CodReg", "d").valore, "d");
}

// Covers both forms of deletion, a single key and a whole section, and checks after each that the
// neighbouring entries survive.
TEST_F(ImpostazioniProva, Cancellazione) {
  ASSERT_TRUE(SaveSetting("Velmord4", "Setting", "CodReg", "1").riuscito());
  ASSERT_TRUE(SaveSetting("Velmord4", "Setting", "Altro", "2").riuscito());
  ASSERT_TRUE(SaveSetting("Velmord4", "Seconda", "K", "3").riuscito());
  ASSERT_TRUE(DeleteSetting("Velmord4", "setting", "CODREG").riuscito());
  EXPECT_EQ(GetSetting("Velmord4", "Setting", "CodReg", "via").valore, "via");
  EXPECT_EQ(GetSetting("Velmord4", "Setting", "Altro").valore, "2");
  // The key went away three lines earlier, so deleting it again is an error and not a silent
  // success.
  EXPECT_EQ(DeleteSetting("Velmord4", "Setting", "CodReg").numero, fs::ChiamataNonValida);
  // Without a key the whole section is removed, here with Altro still in it; Seconda stays.
  ASSERT_TRUE(DeleteSetting("Velmord4", "Setting").riuscito());
  EXPECT_EQ(GetSetting("Velmord4", "Setting", "Altro", "via").valore, "via");
  EXPECT_EQ(GetSetting("Velmord4", "Seconda", "K").valore, "3");
  EXPECT_EQ(DeleteSetting("Velmord4", "Nessuna").numero, fs::ChiamataNonValida);
  // An application that has no file gives the same error as an unknown section.
  EXPECT_EQ(DeleteSetting("Altra", "Setting").numero, fs::ChiamataNonValida);
}

// Names that are empty, blank or contain a slash or backslash are refused, so an application name
// can't lead outside the config folder.
TEST_F(ImpostazioniProva, NomiNonValidi) {
  EXPECT_EQ(SaveSetting("", "Setting", "CodReg", "1").numero, fs::ChiamataNonValida);
  EXPECT_EQ(SaveSetting("../fuori", "Setting", "CodReg", "1").numero, fs::ChiamataNonValida);
  EXPECT_EQ(SaveSetting("Velmord4", "a/b", "CodReg", "1").numero, fs::ChiamataNonValida);
  EXPECT_EQ(SaveSetting("Velmord4", "Setting", " ", "1").numero, fs::ChiamataNonValida);
  // Even with a refused name the value is the default; the error is found only in esito.
  EXPECT_EQ(GetSetting("Velmord4", "Setting", "a\\b", "d").valore, "d");
  EXPECT_EQ(GetSetting("Velmord4", "Setting", "a\\b", "d").esito.numero, fs::ChiamataNonValida);
  EXPECT_TRUE(PercorsoImpostazioni("a/b").isEmpty());
  // None of the refused saves left an INI file behind.
  EXPECT_TRUE(QDir(casa->config()).entryList({"*.ini"}, QDir::Files).isEmpty());
}

}  // namespace
