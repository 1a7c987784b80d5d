// Stored paths, the case-insensitive resolver for the installation data, and whole-file
// reading and atomic writing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/fs/FileAtomico.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Percorsi.h"
#include "tests/support/LimiteFile.h"
#include "tests/support/TempHome.h"

using namespace q4::fs;

namespace {

// Each test works in the folder named by base, made under the temporary home, with the files and
// folders Crea puts there.
class PercorsiProva : public q4::prova::ConTempHome {
 protected:
  void SetUp() override {
    // An override replaces the base class's SetUp, so that one has to be called by hand, and
    // before casa is used.
    ConTempHome::SetUp();
    base = casa->percorso(u"programma");
    ASSERT_TRUE(QDir().mkpath(base));
  }
  // Parent folders are made on the way and a file is left empty. A failed ASSERT here ends only
  // this helper: the test goes on with its failure recorded.
  void Crea(const QString& rel, bool cartella = false) {
    const QString pieno = base + u'/' + rel;
    if (cartella) {
      ASSERT_TRUE(QDir().mkpath(pieno));
      return;
    }
    // No check here: if the folder is lacking, the open below fails and reports it.
    QDir().mkpath(QFileInfo(pieno).absolutePath());
    QFile f(pieno);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QString base;
};

TEST(PercorsiMemorizzati, ConversioneNeiDueSensi) {
  EXPECT_EQ(DaPercorsoMemorizzato(u"\\progetti\\Temp\\FotoOrigine"), u"/progetti/Temp/FotoOrigine");
  EXPECT_EQ(APercorsoMemorizzato(u"/a/b c/d.jpg"), u"\\a\\b c\\d.jpg");
  EXPECT_EQ(APercorsoMemorizzato(DaPercorsoMemorizzato(u"\\IMG_0001.jpg")), u"\\IMG_0001.jpg");
  EXPECT_EQ(UnisciPercorso("/home/u/QUARNELO4", u"\\progetti\\Temp"),
            u"/home/u/QUARNELO4/progetti/Temp");
  // One separator joins the parts, whether the base brings it, as here, or the stored path does,
  // as above. With "/" and "\tmp" both bring one, and a single one is kept.
  EXPECT_EQ(UnisciPercorso("/home/u/", u"progetti"), u"/home/u/progetti");
  EXPECT_EQ(UnisciPercorso("/", u"\\tmp"), u"/tmp");
  EXPECT_EQ(UnisciPercorso("/a", u""), u"/a");
  // A separator that ends the stored path is kept, while an empty path adds none to the base.
  EXPECT_EQ(UnisciPercorso("/a", u"\\b\\"), u"/a/b/");
  // No base, no path: never the root or the current folder.
  EXPECT_EQ(UnisciPercorso(QString(), u"\\progetti"), QString());
}

TEST_F(PercorsiProva, RisolveOgniComponenteSenzaMaiuscole) {
  Crea("Effetti/cornici/Cornice 1.png");
  Crea("Modello_O/modelli stampa/personalizzati", true);
  // All three components differ in case from the disk: effetti for Effetti, Cornici for cornici,
  // cornice 1.PNG for Cornice 1.png. The result carries the disk's spelling.
  const PercorsoRisolto r = RisolviMaiuscole(base, u"effetti\\Cornici\\cornice 1.PNG");
  EXPECT_TRUE(r.trovato);
  EXPECT_EQ(r.percorso, base + "/Effetti/cornici/Cornice 1.png");
  EXPECT_TRUE(QFileInfo::exists(r.percorso));

  // Slashes separate as well as backslashes, and those at either end make no component of their
  // own.
  const PercorsoRisolto s = RisolviMaiuscole(base, u"/Modello_O/Modelli stampa/personalizzati/");
  EXPECT_TRUE(s.trovato);
  EXPECT_EQ(s.percorso, base + "/Modello_O/modelli stampa/personalizzati");
  EXPECT_EQ(RisolviMaiuscole(base, u"").percorso, base);
  // Neither the base's final slash nor the "." component shows in the result.
  EXPECT_EQ(RisolviMaiuscole(base + "/", u".\\Effetti").percorso, base + "/Effetti");
}

// Needs a case-sensitive file system: on another the three folders would be one and the expected
// paths would not hold.
TEST_F(PercorsiProva, LaGrafiaEsattaHaLaPrecedenza) {
  Crea("Effetti/a.txt");
  Crea("effetti/b.txt");
  Crea("EFFETTI/c.txt");
  EXPECT_EQ(RisolviMaiuscole(base, u"effetti\\b.txt").percorso, base + "/effetti/b.txt");
  // The rule works component by component: Effetti is matched exactly, and inside it A.TXT, which
  // has no exact match, falls back to a.txt.
  EXPECT_EQ(RisolviMaiuscole(base, u"Effetti\\A.TXT").percorso, base + "/Effetti/a.txt");
  // No exact spelling: the first in name order.
  const PercorsoRisolto r = RisolviMaiuscole(base, u"eFFetti");
  EXPECT_TRUE(r.trovato);
  // Upper case comes before lower case in code order, so EFFETTI precedes Effetti and effetti.
  EXPECT_EQ(r.percorso, base + "/EFFETTI");
}

TEST_F(PercorsiProva, ComponenteMancanteORifiutato) {
  Crea("Effetti/maschere", true);
  // Nuova does not exist: the part before it takes the disk's spelling, and the rest stays as it
  // was asked for.
  const PercorsoRisolto r = RisolviMaiuscole(base, u"effetti\\maschere\\Nuova\\x.png");
  EXPECT_FALSE(r.trovato);
  EXPECT_EQ(r.percorso, base + "/Effetti/maschere/Nuova/x.png");
  // After effetti the two ".." would climb above base. Such a path is refused with an empty
  // result, unlike a missing component, which still gives a path.
  const PercorsoRisolto fuori = RisolviMaiuscole(base, u"effetti\\..\\..\\segreto");
  EXPECT_FALSE(fuori.trovato);
  EXPECT_TRUE(fuori.percorso.isEmpty());
  EXPECT_FALSE(RisolviMaiuscole(QString(), u"Effetti").trovato);
}

TEST_F(PercorsiProva, ScritturaAtomicaELettura) {
  const QString f = base + "/dati.txt";
  const QString testo = QStringLiteral("\"01°) nome FOTO origine   |\\Città.jpg\"\r\n");
  ASSERT_TRUE(ScriviTestoCp1252(f, testo).riuscito());
  const Risultato<QByteArray> byte = LeggiFile(f);
  ASSERT_TRUE(byte.riuscito());
  // Each character of testo takes one byte in code page 1252, so the sizes match; in UTF-8 the
  // degree sign and the accented letter would take two each.
  EXPECT_EQ(byte.valore.size(), testo.size());
  EXPECT_TRUE(byte.valore.contains("01\xB0)"));
  EXPECT_EQ(LeggiTestoCp1252(f).valore, testo);

  ASSERT_TRUE(ScriviFileAtomico(f, "secondo").riuscito());
  EXPECT_EQ(LeggiFile(f).valore, "secondo");
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(QDir(base).entryList(QDir::Files | QDir::Hidden), QStringList({"dati.txt"}));
}

TEST_F(PercorsiProva, LaLetturaPrendeSoloFileOrdinariEUnInizioLimitato) {
  const QString grande = base + "/ParamAbb.dat";
  ASSERT_TRUE(ScriviFileAtomico(grande, QByteArray(100000, 'x')).riuscito());
  const Risultato<InizioFile> inizio = LeggiInizioFile(grande, 4096);
  ASSERT_TRUE(inizio.riuscito());
  EXPECT_FALSE(inizio.valore.intero);
  EXPECT_EQ(inizio.valore.byte.size(), 4096);
  const QString piccolo = base + "/piccolo.dat";
  ASSERT_TRUE(ScriviFileAtomico(piccolo, "SI\r\nNO\r\n").riuscito());
  // The text is 8 bytes, so a bound of 8 holds it whole and 7 cuts it: a file that ends exactly at
  // the bound counts as whole.
  EXPECT_TRUE(LeggiInizioFile(piccolo, 8).valore.intero);
  EXPECT_EQ(LeggiInizioFile(piccolo, 8).valore.byte, "SI\r\nNO\r\n");
  EXPECT_FALSE(LeggiInizioFile(piccolo, 7).valore.intero);
  EXPECT_EQ(LeggiInizioFile(base + "/nessuno.dat", 8).esito.numero, FileNonTrovato);
  // A bound far beyond the file takes the memory of the file, not of the bound.
  const Risultato<InizioFile> largo = LeggiInizioFile(piccolo, qint64(1) << 41);
  ASSERT_TRUE(largo.riuscito());
  EXPECT_TRUE(largo.valore.intero);
  EXPECT_EQ(largo.valore.byte, "SI\r\nNO\r\n");
  // From where an open file stands.
  QFile aperto;
  ASSERT_TRUE(ApriFileInLettura(grande, aperto).riuscito());
  ASSERT_TRUE(aperto.seek(99990));
  // From 99990 in a file of 100000 bytes, 10 are left. Here intero tells that the end was reached,
  // not that the read began at the start.
  const Risultato<InizioFile> coda = LeggiDalFile(aperto, grande, qint64(1) << 41);
  EXPECT_TRUE(coda.valore.intero);
  EXPECT_EQ(coda.valore.byte, QByteArray(10, 'x'));

  // A pipe would hold the reader for ever, a device fill its memory.
  const QString tubo = base + "/tubo.dat";
  ASSERT_EQ(::mkfifo(QFile::encodeName(tubo).constData(), 0600), 0);
  const QString zero = base + "/zero.dat";
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
  for (const QString& f : {tubo, zero}) {
    EXPECT_EQ(LeggiFile(f).esito.numero, FileNonOrdinario) << f.toStdString();
    EXPECT_EQ(LeggiInizioFile(f, 8).esito.numero, FileNonOrdinario) << f.toStdString();
  }
}

TEST_F(PercorsiProva, UnaScritturaSuDiscoPienoLoDiceELasciaIlFileIntero) {
  const QString f = base + "/dati.txt";
  ASSERT_TRUE(ScriviFileAtomico(f, "prima").riuscito());
  // Declared outside the block so that the outcome outlives limite; the checks below run once
  // limite is gone.
  Esito e;
  {
    q4::prova::LimiteFile limite(4096);
    ASSERT_TRUE(limite.attivo());
    e = ScriviFileAtomico(f, QByteArray(64 * 1024, 'x'));
  }
  EXPECT_EQ(e.numero, DiscoPieno);
  EXPECT_EQ(e.descrizione(), QStringLiteral("Disco pieno"));
  EXPECT_EQ(LeggiFile(f).valore, "prima");
  // Hidden files are listed too, so a temporary file left by the failed write would show.
  EXPECT_EQ(QDir(base).entryList(QDir::Files | QDir::Hidden), QStringList({"dati.txt"}));
}

TEST_F(PercorsiProva, ScritturaRifiutataLasciaIlFileIntero) {
  const QString f = base + "/ParamAbb.dat";
  ASSERT_TRUE(ScriviFileAtomico(f, "1\r\n2\r\n").riuscito());
  // On POSIX a rename over a file asks for write permission on the folder, not on the file, so a
  // rename alone would not respect this mark.
  ASSERT_TRUE(FileSystem().SetReadOnly(f, true).riuscito());
  const Esito e = ScriviFileAtomico(f, "rovinato");
  EXPECT_EQ(e.numero, AutorizzazioneNegata);
  EXPECT_EQ(e.percorso, f);
  EXPECT_EQ(LeggiFile(f).valore, "1\r\n2\r\n");

  EXPECT_EQ(ScriviFileAtomico(base + "/manca/x.dat", "x").numero, PercorsoNonTrovato);
  Crea("cartella", true);
  EXPECT_EQ(ScriviFileAtomico(base + "/cartella", "x").numero, AutorizzazioneNegata);
  EXPECT_EQ(ScriviFileAtomico(QString(), "x").numero, PercorsoNonTrovato);

  EXPECT_EQ(LeggiFile(base + "/nessuno.dat").esito.numero, FileNonTrovato);
  // A missing folder on the way is told apart from a missing file in a folder that exists, as on
  // the line above.
  EXPECT_EQ(LeggiFile(base + "/manca/nessuno.dat").esito.numero, PercorsoNonTrovato);
  EXPECT_EQ(LeggiFile(base + "/cartella").esito.numero, AutorizzazioneNegata);
  // A failed read leaves the text empty, so a caller that looks only at valore cannot tell it from
  // an empty file.
  EXPECT_TRUE(LeggiTestoCp1252(base + "/nessuno.dat").valore.isEmpty());
}

}  // namespace
