// The file-system object: the semantics the program's procedures rely on, with their error
// numbers. The tests may run as root, whom the system lets write anywhere: the read-only
// mark must still stop deletions and overwrites.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/fs/FileAtomico.h"
#include "platform/fs/FileSystem.h"
#include "tests/platform/fs/CartellaProva.h"
#include "tests/support/LimiteFile.h"
#include "tests/support/PermessiComeUtente.h"

using namespace q4::fs;

namespace {

// Each test works on real files under the fixture's folder and checks two things: the number and
// path an operation returns, and what is then on the disk.
class FileSystemProva : public q4::prova::ConCartellaProva {
 protected:
  // A file that cannot be opened reads as "<manca>", so a missing file is not mistaken for an
  // empty one when contents are compared.
  QByteArray Leggi(const QString& rel) const {
    QFile f(p(rel));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<manca>");
  }
  FileSystem fso;
};

// The two questions exclude each other: a folder is no file and a file is no folder. A separator
// at the end does not change the answer for a folder, and an empty name is neither.
TEST_F(FileSystemProva, EsistenzaDistingueFileECartelle) {
  Scrivi("f.txt", "x");
  ASSERT_TRUE(QDir().mkpath(p("d")));
  EXPECT_TRUE(fso.FileExists(p("f.txt")));
  EXPECT_FALSE(fso.FolderExists(p("f.txt")));
  EXPECT_TRUE(fso.FolderExists(p("d")));
  EXPECT_TRUE(fso.FolderExists(p("d/")));
  EXPECT_FALSE(fso.FileExists(p("d")));
  EXPECT_FALSE(fso.FileExists(p("nessuno")));
  EXPECT_FALSE(fso.FileExists(QString()));
  EXPECT_FALSE(fso.FolderExists(QString()));
}

TEST_F(FileSystemProva, CreaUnLivelloSolo) {
  EXPECT_TRUE(fso.CreateFolder(p("QUARNELO4")).riuscito());
  EXPECT_TRUE(C("QUARNELO4"));
  // The parent is missing, so the call fails and must not create "manca" on the way, as mkpath
  // would.
  const Esito senzaPadre = fso.CreateFolder(p("manca/progetti"));
  EXPECT_EQ(senzaPadre.numero, PercorsoNonTrovato);
  EXPECT_FALSE(C("manca"));
  EXPECT_EQ(fso.CreateFolder(p("QUARNELO4")).numero, FileEsistente);
  Scrivi("file", "x");
  // A name already taken gives the same error whether a file or a folder holds it.
  EXPECT_EQ(fso.CreateFolder(p("file")).numero, FileEsistente);
}

// The two trees overlap on purpose: a.txt is in both, resta.txt and sub/altro.txt are in the
// destination alone. Merging must replace the first, keep the other two and go down into sub,
// which exists on both sides.
TEST_F(FileSystemProva, CopiaCartellaUnisceNellaDestinazione) {
  Scrivi("da/a.txt", "nuovo");
  Scrivi("da/sub/b.txt", "b");
  Scrivi("da/sub/profondo/c.txt", "c");
  Scrivi("da/.nascosto", "h");
  Scrivi("a/a.txt", "vecchio");
  Scrivi("a/resta.txt", "r");
  Scrivi("a/sub/altro.txt", "o");
  // A date well in the past, so that a copy stamped with the current time would be noticed.
  const QDateTime data(QDate(2009, 3, 4), QTime(10, 20, 30));
  {
    QFile f(p("da/sub/b.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(data, QFileDevice::FileModificationTime));
  }

  // The destination exists and is named without a separator at the end, so the contents of "da" go
  // straight into it: a/a.txt, not a/da/a.txt.
  ASSERT_TRUE(fso.CopyFolder(p("da"), p("a")).riuscito());
  EXPECT_EQ(Leggi("a/a.txt"), "nuovo");
  EXPECT_EQ(Leggi("a/resta.txt"), "r");
  EXPECT_EQ(Leggi("a/sub/altro.txt"), "o");
  EXPECT_EQ(Leggi("a/sub/b.txt"), "b");
  EXPECT_EQ(Leggi("a/sub/profondo/c.txt"), "c");
  EXPECT_EQ(Leggi("a/.nascosto"), "h");
  EXPECT_EQ(QFileInfo(p("a/sub/b.txt")).lastModified(), data);  // copies keep the date
  EXPECT_EQ(Leggi("da/a.txt"), "nuovo");                        // the source stays

  // Without overwriting, a file of the same name stops the copy and stays as it was.
  Scrivi("a/a.txt", "vecchio");
  const Esito e = fso.CopyFolder(p("da"), p("a"), false);
  EXPECT_EQ(e.numero, FileEsistente);
  // After the first copy every file of "da" has a namesake in "a", so the walk may stop at any of
  // them. The check therefore asks for a path in the destination and not for one file.
  EXPECT_TRUE(e.percorso.startsWith(p("a/"))) << e.percorso.toStdString();
  EXPECT_EQ(Leggi("a/a.txt"), "vecchio");
}

TEST_F(FileSystemProva, CopiaCartellaCasiLimite) {
  Scrivi("da/x.txt", "x");
  // A new destination is created; a trailing separator means "into".
  ASSERT_TRUE(fso.CopyFolder(p("da"), p("nuova")).riuscito());
  EXPECT_EQ(Leggi("nuova/x.txt"), "x");
  ASSERT_TRUE(QDir().mkpath(p("contenitore")));
  // Compare with the copy to "nuova" above: with the separator the source folder keeps its own
  // name inside the destination.
  ASSERT_TRUE(fso.CopyFolder(p("da"), p("contenitore/")).riuscito());
  EXPECT_EQ(Leggi("contenitore/da/x.txt"), "x");

  EXPECT_EQ(fso.CopyFolder(p("manca"), p("b")).numero, PercorsoNonTrovato);
  // Just the last level of the destination is created. Here its parent is missing too, which gives
  // the same number as a missing source.
  EXPECT_EQ(fso.CopyFolder(p("da"), p("manca/b")).numero, PercorsoNonTrovato);
  // Into itself: refused at once, nothing is made.
  EXPECT_TRUE(fso.CopyFolder(p("da"), p("da/dentro")).fallito());
  EXPECT_FALSE(C("da/dentro"));

  // A read-only file in the destination: the copy stops with 70 and names it.
  Scrivi("ro/x.txt", "protetto");
  ASSERT_TRUE(fso.SetReadOnly(p("ro/x.txt"), true).riuscito());
  // Overwriting is on when the third argument is left out, and even so the mark on the
  // destination's file wins.
  const Esito e = fso.CopyFolder(p("da"), p("ro"));
  EXPECT_EQ(e.numero, AutorizzazioneNegata);
  EXPECT_EQ(e.percorso, p("ro/x.txt"));
  EXPECT_EQ(Leggi("ro/x.txt"), "protetto");
}

// MoveFile never replaces: a name already in use gives an error and both files keep their
// contents. ReplaceFile, tested below, is the call that takes over a name.
TEST_F(FileSystemProva, SpostaFileRifiutaUnaDestinazioneEsistente) {
  Scrivi("pagina 3.lyr", "tre");
  Scrivi("pagina 4.lyr", "quattro");
  const Esito e = fso.MoveFile(p("pagina 3.lyr"), p("pagina 4.lyr"));
  EXPECT_EQ(e.numero, FileEsistente);
  EXPECT_EQ(Leggi("pagina 3.lyr"), "tre");
  EXPECT_EQ(Leggi("pagina 4.lyr"), "quattro");

  ASSERT_TRUE(fso.MoveFile(p("pagina 3.lyr"), p("temp.lyr")).riuscito());
  EXPECT_FALSE(C("pagina 3.lyr"));
  EXPECT_EQ(Leggi("temp.lyr"), "tre");

  ASSERT_TRUE(QDir().mkpath(p("cartella")));
  // With the separator the file goes into the folder under its own name. Without it, as in the
  // check after next, the folder's name itself is the destination, and it is taken.
  ASSERT_TRUE(fso.MoveFile(p("temp.lyr"), p("cartella/")).riuscito());
  EXPECT_EQ(Leggi("cartella/temp.lyr"), "tre");
  EXPECT_EQ(fso.MoveFile(p("pagina 4.lyr"), p("cartella")).numero, FileEsistente);

  // A file missing from a folder that exists gives FileNonTrovato. A missing folder gives
  // PercorsoNonTrovato, on the source's side as on the destination's.
  EXPECT_EQ(fso.MoveFile(p("nessuno.lyr"), p("x.lyr")).numero, FileNonTrovato);
  EXPECT_EQ(fso.MoveFile(p("manca/nessuno.lyr"), p("x.lyr")).numero, PercorsoNonTrovato);
  EXPECT_EQ(fso.MoveFile(p("pagina 4.lyr"), p("manca/x.lyr")).numero, PercorsoNonTrovato);
  EXPECT_EQ(Leggi("pagina 4.lyr"), "quattro");
}

// A file put in another's place is the same file renamed, never a copy: nothing of the old
// file is lost on the way, and what cannot take the place leaves both files as they were.
TEST_F(FileSystemProva, SostituisceUnFileConUnaRinomina) {
  // The inode number identifies the file itself, whatever its name. A copy made beside its source
  // would get another number, so an equal number after the call proves a rename. Zero stands for a
  // name that cannot be examined.
  const auto inode = [this](const QString& rel) {
    struct stat st {};
    return ::stat(QFile::encodeName(p(rel)).constData(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  Scrivi("pagina cop.lyr", "copia");
  Scrivi("pagina 1.lyr", "modificato");
  // Taken before the call, because afterwards the old name is gone.
  const ino_t copia = inode("pagina cop.lyr");
  ASSERT_TRUE(fso.ReplaceFile(p("pagina cop.lyr"), p("pagina 1.lyr")).riuscito());
  EXPECT_EQ(Leggi("pagina 1.lyr"), "copia");
  EXPECT_EQ(inode("pagina 1.lyr"), copia);
  EXPECT_FALSE(C("pagina cop.lyr"));
  // Where no file stood, the name is taken all the same.
  ASSERT_TRUE(fso.ReplaceFile(p("pagina 1.lyr"), p("pagina 2.lyr")).riuscito());
  EXPECT_EQ(Leggi("pagina 2.lyr"), "copia");

  // One refused replacement: forza asks to override the read-only mark, and nominato is the path
  // the error must carry. That is the source when the source is missing, and the destination in
  // the other cases.
  struct Caso {
    const char* nome;
    QString da, a;
    bool forza;
    int numero;
    QString nominato;
  };
  Scrivi("da.lyr", "nuovo");
  Scrivi("cartella/dentro.lyr", "d");
  Scrivi("protetto.lyr", "protetto");
  ASSERT_TRUE(fso.SetReadOnly(p("protetto.lyr"), true).riuscito());
  // Three of the four cases are forced, to show that force does not help against a folder in the
  // way, a missing source or a missing folder.
  const Caso casi[] = {
      {"folder in the way", p("da.lyr"), p("cartella"), true, AutorizzazioneNegata, p("cartella")},
      {"read-only file", p("da.lyr"), p("protetto.lyr"), false, AutorizzazioneNegata,
       p("protetto.lyr")},
      {"missing source", p("nessuno.lyr"), p("x.lyr"), true, FileNonTrovato, p("nessuno.lyr")},
      {"missing folder", p("da.lyr"), p("manca/x.lyr"), true, PercorsoNonTrovato, p("manca/x.lyr")},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const Esito e = fso.ReplaceFile(c.da, c.a, c.forza);
    EXPECT_EQ(e.numero, c.numero);
    EXPECT_EQ(e.percorso, c.nominato);
    // The source must survive each refusal, and the next case needs it again.
    EXPECT_EQ(Leggi("da.lyr"), "nuovo");
  }
  EXPECT_EQ(Leggi("cartella/dentro.lyr"), "d");
  EXPECT_EQ(Leggi("protetto.lyr"), "protetto");
  // Forced, the read-only mark gives way, as a forced deletion does.
  ASSERT_TRUE(fso.ReplaceFile(p("da.lyr"), p("protetto.lyr"), true).riuscito());
  EXPECT_EQ(Leggi("protetto.lyr"), "nuovo");
}

TEST_F(FileSystemProva, SpostaCartella) {
  Scrivi("CopiaFoto/a.jpg", "a");
  Scrivi("CopiaFoto_temp/b.jpg", "b");
  // Unlike CopyFolder, MoveFolder does not merge: an existing destination is refused, and nothing
  // of the source shows up in it. The caller has to delete the old folder first, as is done below.
  EXPECT_EQ(fso.MoveFolder(p("CopiaFoto"), p("CopiaFoto_temp")).numero, FileEsistente);
  EXPECT_EQ(Leggi("CopiaFoto_temp/b.jpg"), "b");
  EXPECT_FALSE(C("CopiaFoto_temp/a.jpg"));
  ASSERT_TRUE(fso.DeleteFolder(p("CopiaFoto_temp")).riuscito());
  ASSERT_TRUE(fso.MoveFolder(p("CopiaFoto"), p("CopiaFoto_temp")).riuscito());
  EXPECT_EQ(Leggi("CopiaFoto_temp/a.jpg"), "a");
  EXPECT_FALSE(C("CopiaFoto"));
  EXPECT_EQ(fso.MoveFolder(p("CopiaFoto"), p("x")).numero, PercorsoNonTrovato);
  // A folder cannot go inside itself. The test asks for a failure without fixing its number.
  EXPECT_TRUE(fso.MoveFolder(p("CopiaFoto_temp"), p("CopiaFoto_temp/dentro")).fallito());
  EXPECT_TRUE(C("CopiaFoto_temp/a.jpg"));
}

// Deleting a tree is not all or nothing: it stops at the first file it may not delete, and what
// was already deleted stays deleted. A caller that gets an error must expect a folder with some of
// its files missing.
TEST_F(FileSystemProva, CancellaCartellaSiFermaSuUnFileProtetto) {
  Scrivi("Temp/pagina 3.lyr", "x");
  Scrivi("Temp/FotoOrigine/IMG_1.jpg", "f");
  Scrivi("Temp/Storia/passo_1/b.jpg", "protetto");
  Scrivi("Temp/Storia/passo_1/c.jpg", "c");
  ASSERT_TRUE(fso.SetReadOnly(p("Temp/Storia/passo_1/b.jpg"), true).riuscito());

  const Esito e = fso.DeleteFolder(p("Temp"));
  EXPECT_EQ(e.numero, AutorizzazioneNegata);
  // The error names the protected file deep in the tree, not the folder the caller passed.
  EXPECT_EQ(e.percorso, p("Temp/Storia/passo_1/b.jpg"));
  EXPECT_FALSE(e.descrizione().isEmpty());
  EXPECT_TRUE(C("Temp/Storia/passo_1/b.jpg"));
  EXPECT_TRUE(C("Temp"));
  // What came before it in the walk is gone, as with the system's deletion.
  EXPECT_FALSE(C("Temp/FotoOrigine/IMG_1.jpg"));

  // Clearing the mark (attributes minus the read-only bit) lets the deletion through.
  const Risultato<int> a = fso.Attributes(p("Temp/Storia/passo_1/b.jpg"));
  ASSERT_TRUE(a.riuscito());
  // The subtraction below is right only while the bit is set: with it, taking 1 away clears that
  // bit alone, and without it the other bits would change. So the test stops here if the mark is
  // missing.
  ASSERT_TRUE(a.valore & AttrSolaLettura);
  ASSERT_TRUE(fso.SetAttributes(p("Temp/Storia/passo_1/b.jpg"), a.valore - 1).riuscito());
  EXPECT_TRUE(fso.DeleteFolder(p("Temp")).riuscito());
  EXPECT_FALSE(C("Temp"));

  EXPECT_EQ(fso.DeleteFolder(p("Temp")).numero, PercorsoNonTrovato);
}

// The mark sits on the file and also on the folder that holds it, so a forced deletion has to get
// past both.
TEST_F(FileSystemProva, CancellaCartellaForzataEProtezioneDelleCartelle) {
  Scrivi("A/dentro/x.txt", "x");
  ASSERT_TRUE(fso.SetReadOnly(p("A/dentro/x.txt"), true).riuscito());
  ASSERT_TRUE(fso.SetReadOnly(p("A/dentro"), true).riuscito());
  EXPECT_EQ(fso.DeleteFolder(p("A")).numero, AutorizzazioneNegata);
  EXPECT_TRUE(C("A/dentro/x.txt"));
  EXPECT_TRUE(fso.DeleteFolder(p("A"), true).riuscito());
  EXPECT_FALSE(C("A"));
}

TEST_F(FileSystemProva, CancellaFileSingoloEConModello) {
  Scrivi("album/pagina 3.iev", "3");
  Scrivi("album/pagina 4.IEV", "4");
  Scrivi("album/pagina 3.lyr", "l");
  // A folder whose name fits the pattern, to show that the pattern applies to files alone.
  ASSERT_TRUE(QDir().mkpath(p("album/cartella.iev")));

  ASSERT_TRUE(fso.DeleteFile(p("album/*.iev")).riuscito());
  EXPECT_FALSE(C("album/pagina 3.iev"));
  EXPECT_FALSE(C("album/pagina 4.IEV"));  // the pattern ignores letter case
  EXPECT_TRUE(C("album/pagina 3.lyr"));
  EXPECT_TRUE(C("album/cartella.iev"));  // folders are not files
  // The folder cartella.iev still matches by name, but no file does, so a second run reports that
  // it found nothing and does not succeed quietly.
  EXPECT_EQ(fso.DeleteFile(p("album/*.iev")).numero, FileNonTrovato);
  EXPECT_EQ(fso.DeleteFile(p("manca/*.iev")).numero, PercorsoNonTrovato);

  EXPECT_EQ(fso.DeleteFile(p("album/nessuno.lyr")).numero, FileNonTrovato);
  EXPECT_EQ(fso.DeleteFile(p("manca/nessuno.lyr")).numero, PercorsoNonTrovato);
  // A folder given by its exact name is not found as a file either.
  EXPECT_EQ(fso.DeleteFile(p("album/cartella.iev")).numero, FileNonTrovato);

  ASSERT_TRUE(fso.SetReadOnly(p("album/pagina 3.lyr"), true).riuscito());
  EXPECT_EQ(fso.DeleteFile(p("album/pagina 3.lyr")).numero, AutorizzazioneNegata);
  // A pattern gives no way round the mark: the one file it matches is protected, so the call fails
  // and the file stays.
  EXPECT_EQ(fso.DeleteFile(p("album/*.lyr")).numero, AutorizzazioneNegata);
  EXPECT_TRUE(C("album/pagina 3.lyr"));
  EXPECT_TRUE(fso.DeleteFile(p("album/pagina 3.lyr"), true).riuscito());
  EXPECT_FALSE(C("album/pagina 3.lyr"));
}

TEST_F(FileSystemProva, CopiaFile) {
  Scrivi("sorgente.jpg", "nuova");
  Scrivi("esistente.jpg", "vecchia");
  const QDateTime data(QDate(2010, 1, 2), QTime(3, 4, 5));
  {
    QFile f(p("sorgente.jpg"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(data, QFileDevice::FileModificationTime));
  }
  // The false turns overwriting off. The same call without it, just below, replaces the contents
  // and brings the source's date along.
  EXPECT_EQ(fso.CopyFile(p("sorgente.jpg"), p("esistente.jpg"), false).numero, FileEsistente);
  EXPECT_EQ(Leggi("esistente.jpg"), "vecchia");
  ASSERT_TRUE(fso.CopyFile(p("sorgente.jpg"), p("esistente.jpg")).riuscito());
  EXPECT_EQ(Leggi("esistente.jpg"), "nuova");
  EXPECT_EQ(QFileInfo(p("esistente.jpg")).lastModified(), data);

  // A read-only destination is refused even when overwriting is asked for.
  Scrivi("protetta.jpg", "protetta");
  ASSERT_TRUE(fso.SetReadOnly(p("protetta.jpg"), true).riuscito());
  const Esito e = fso.CopyFile(p("sorgente.jpg"), p("protetta.jpg"));
  EXPECT_EQ(e.numero, AutorizzazioneNegata);
  EXPECT_EQ(e.percorso, p("protetta.jpg"));
  EXPECT_EQ(Leggi("protetta.jpg"), "protetta");

  // A read-only source gives a read-only copy.
  ASSERT_TRUE(fso.SetReadOnly(p("sorgente.jpg"), true).riuscito());
  ASSERT_TRUE(fso.CopyFile(p("sorgente.jpg"), p("copia.jpg")).riuscito());
  EXPECT_TRUE(fso.IsReadOnly(p("copia.jpg")));

  ASSERT_TRUE(QDir().mkpath(p("cartella")));
  // Without the separator the folder itself would have to be overwritten, which is denied.
  // MoveFile gives FileEsistente in the same situation, so callers cannot treat the two numbers
  // alike.
  EXPECT_EQ(fso.CopyFile(p("sorgente.jpg"), p("cartella")).numero, AutorizzazioneNegata);
  ASSERT_TRUE(fso.CopyFile(p("sorgente.jpg"), p("cartella/")).riuscito());
  EXPECT_EQ(Leggi("cartella/sorgente.jpg"), "nuova");
  EXPECT_EQ(fso.CopyFile(p("nessuna.jpg"), p("x.jpg")).numero, FileNonTrovato);
  EXPECT_EQ(fso.CopyFile(p("sorgente.jpg"), p("manca/x.jpg")).numero, PercorsoNonTrovato);
}

// A disk that fills up during a copy: the copy fails as a full disk, and nothing of it stands
// under the final name (a file already there stays as it was) nor under any other.
TEST_F(FileSystemProva, UnaCopiaSuUnDiscoPienoNonLasciaMezzoFile) {
  // Four times the limit of 64 KiB set below, so each copy starts well and breaks off part of the
  // way through. The files are written before the limit is set, since it would stop them too.
  const QByteArray grande(256 * 1024, 'f');
  Scrivi("grande.jpg", grande);
  Scrivi("albero/grande.jpg", grande);
  Scrivi("dest/esistente.jpg", "vecchia");
  // Hidden files are listed too, so a temporary file left behind by a failed copy would show up in
  // the comparison.
  const QStringList prima = QDir(p("dest")).entryList(QDir::Files | QDir::Hidden);
  {
    q4::prova::LimiteFile limite(64 * 1024);
    ASSERT_TRUE(limite.attivo());
    // One name is free and one is taken: the first must stay free, the second must keep its old
    // contents.
    for (const char* meta : {"dest/nuova.jpg", "dest/esistente.jpg"}) {
      SCOPED_TRACE(meta);
      const Esito e = fso.CopyFile(p("grande.jpg"), p(meta));
      EXPECT_EQ(e.numero, DiscoPieno);
      EXPECT_EQ(e.descrizione(), QStringLiteral("Disco pieno"));
    }
    const Esito cartella = fso.CopyFolder(p("albero"), p("copia"));
    EXPECT_EQ(cartella.numero, DiscoPieno);
  }
  EXPECT_FALSE(C("dest/nuova.jpg"));
  EXPECT_EQ(Leggi("dest/esistente.jpg"), "vecchia");
  EXPECT_EQ(QDir(p("dest")).entryList(QDir::Files | QDir::Hidden), prima);
  EXPECT_FALSE(C("copia/grande.jpg"));
  // With room again the same copy is whole.
  ASSERT_TRUE(fso.CopyFile(p("grande.jpg"), p("dest/esistente.jpg")).riuscito());
  EXPECT_EQ(Leggi("dest/esistente.jpg"), grande);
  // The copy took over a name already there, so the count is unchanged. One more would be a
  // leftover.
  EXPECT_EQ(QDir(p("dest")).entryList(QDir::Files | QDir::Hidden).size(), prima.size());
}

// A file written in place of another is whole under its name or not there: the old bytes stay
// until it is confirmed, a full disk or a write left unconfirmed leaves them and no hidden file,
// and a rewritten file keeps its permissions.
TEST_F(FileSystemProva, UnFileInSostituzioneEInteroONiente) {
  // Writes the bytes and confirms them if asked. Conferma() stands first in the condition, so it
  // is called even after a short write, and the result is true only if both went well. Without
  // confirmation the object simply goes out of scope at the return, which must leave the old file
  // alone.
  const auto scrivi = [&](const char* rel, const QByteArray& byte, bool conferma) {
    FileInSostituzione f(p(rel));
    if (!f.Apri()) return false;
    const bool scritto = f.Scrivi(byte.constData(), byte.size()) == byte.size();
    return conferma ? f.Conferma() && scritto : scritto;
  };
  Scrivi("dest/pagina 3.lyr", "vecchia");
  // Readable and writable by the owner alone. A new file with the usual permissions put in its
  // place would often be readable by others, which is checked further down.
  ASSERT_TRUE(QFile::setPermissions(p("dest/pagina 3.lyr"),
                                    QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  const QStringList prima = QDir(p("dest")).entryList(QDir::Files | QDir::Hidden);

  // True here means that the bytes were written, not that they reached the final name.
  EXPECT_TRUE(scrivi("dest/pagina 3.lyr", "nuova", false));
  EXPECT_EQ(Leggi("dest/pagina 3.lyr"), "vecchia") << "not confirmed";
  EXPECT_EQ(QDir(p("dest")).entryList(QDir::Files | QDir::Hidden), prima);

  const QByteArray grande(256 * 1024, 'f');
  {
    q4::prova::LimiteFile limite(64 * 1024);
    ASSERT_TRUE(limite.attivo());
    // Tried over an existing file and then on a free name: neither may end up with part of the new
    // bytes.
    EXPECT_FALSE(scrivi("dest/pagina 3.lyr", grande, true));
    EXPECT_FALSE(scrivi("dest/pagina 4.lyr", grande, true));
    // Told as a full disk, of the file's own name (not the hidden one written first).
    FileInSostituzione f(p("dest/pagina 4.lyr"));
    ASSERT_TRUE(f.Apri());
    // No error is recorded while nothing has gone wrong.
    EXPECT_TRUE(f.Motivo().riuscito());
    // The result of the write is ignored on purpose: a caller that does not look at it must still
    // learn of the failure from Conferma().
    f.Scrivi(grande.constData(), grande.size());
    EXPECT_FALSE(f.Conferma());
    EXPECT_EQ(f.Motivo().numero, DiscoPieno);
    EXPECT_EQ(f.Motivo().percorso, p("dest/pagina 4.lyr"));
  }
  EXPECT_EQ(Leggi("dest/pagina 3.lyr"), "vecchia") << "disk full";
  EXPECT_FALSE(C("dest/pagina 4.lyr"));
  EXPECT_EQ(QDir(p("dest")).entryList(QDir::Files | QDir::Hidden), prima);

  ASSERT_TRUE(scrivi("dest/pagina 3.lyr", grande, true));
  EXPECT_EQ(Leggi("dest/pagina 3.lyr"), grande);
  // The bit for others is still off after the replacement, so the old permissions passed to the
  // new file.
  EXPECT_EQ(QFile::permissions(p("dest/pagina 3.lyr")) & QFileDevice::ReadOther,
            QFileDevice::Permissions());
  ASSERT_TRUE(scrivi("dest/pagina 4.lyr", "nuova", true));
  EXPECT_EQ(Leggi("dest/pagina 4.lyr"), "nuova");
  // One more than at the start, for pagina 4.lyr. Replacing pagina 3.lyr added none.
  EXPECT_EQ(QDir(p("dest")).entryList(QDir::Files | QDir::Hidden).size(), prima.size() + 1);

  // Nowhere to go: a missing folder, a folder in the file's place, a read-only file.
  ASSERT_TRUE(QDir().mkpath(p("dest/cartella")));
  Scrivi("dest/protetto.lyr", "tenuto");
  ASSERT_TRUE(QFile::setPermissions(p("dest/protetto.lyr"), QFileDevice::ReadOwner));
  const std::pair<const char*, int> vietati[] = {{"manca/pagina 3.lyr", PercorsoNonTrovato},
                                                 {"dest/cartella", AutorizzazioneNegata},
                                                 {"dest/protetto.lyr", AutorizzazioneNegata}};
  // Each of these is refused by Apri(), before a byte is written, and Motivo() already holds the
  // reason.
  for (const auto& [rel, numero] : vietati) {
    SCOPED_TRACE(rel);
    FileInSostituzione f(p(rel));
    EXPECT_FALSE(f.Apri());
    EXPECT_EQ(f.Motivo().numero, numero);
  }
  EXPECT_EQ(Leggi("dest/protetto.lyr"), "tenuto");
}

// A rename over a file tells why it failed, of the new name, in the words a message shows; a
// rename between two disks fails, and the two are told apart from one folder and its own.
TEST_F(FileSystemProva, UnaRinominaDiceIlPerche) {
  Scrivi("da/pagina_01.jpg", "nuova");
  Scrivi("a/pagina_01.jpg", "vecchia");
  EXPECT_TRUE(RinominaSopra(p("da/pagina_01.jpg"), p("a/pagina_01.jpg")).riuscito());
  EXPECT_EQ(Leggi("a/pagina_01.jpg"), "nuova");

  Scrivi("da/pagina_02.jpg", "nuova");
  ASSERT_TRUE(QDir().mkpath(p("a/pagina_02.jpg")));
  ASSERT_TRUE(QDir().mkpath(p("protetta")));
  // Read and execute without write: the folder can be entered, but no name can be added to it.
  ASSERT_TRUE(QFile::setPermissions(p("protetta"), QFile::ReadOwner | QFile::ExeOwner));
  struct Caso {
    const char* a;
    int numero;
    // The words start with a space and stand in brackets, so that they can follow directly on a
    // message's own text.
    const char* perche;
  } const casi[] = {
      {"manca/pagina_02.jpg", PercorsoNonTrovato, " (impossibile trovare il percorso)"},
      {"a/pagina_02.jpg", AutorizzazioneNegata, " (autorizzazione negata)"},
      {"protetta/pagina_02.jpg", AutorizzazioneNegata, " (autorizzazione negata)"},
  };
  {
    // Run as root, the protected folder would take the file all the same.
    q4::prova::PermessiComeUtente utente;
    ASSERT_TRUE(utente.attivo(base));
    for (const Caso& c : casi) {
      SCOPED_TRACE(c.a);
      // The source is the same for all the cases, so each refusal must leave it in place. Its
      // contents are read again after the loop.
      const Esito e = RinominaSopra(p("da/pagina_02.jpg"), p(c.a));
      EXPECT_EQ(e.numero, c.numero);
      EXPECT_EQ(e.percorso, p(c.a));
      EXPECT_EQ(Perche(e), QString::fromUtf8(c.perche));
    }
  }
  QFile::setPermissions(p("protetta"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(Leggi("da/pagina_02.jpg"), "nuova");
  // Success has no reason to give, so the text is empty and adds nothing to a message.
  EXPECT_EQ(Perche(Esito::Ok()), QString());

  EXPECT_TRUE(StessoMontaggio(p("da"), p("a")));
  EXPECT_TRUE(StessoMontaggio(p("da"), base));
  // On Linux /dev/shm is normally a file system of its own, held in memory, so it differs from the
  // one with the test's home. The test needs it to be there and writable.
  QTemporaryDir altrove(QStringLiteral("/dev/shm/q4fs-XXXXXX"));
  ASSERT_TRUE(altrove.isValid());
  EXPECT_FALSE(StessoMontaggio(p("da"), altrove.path()));
  // The system cannot rename from one file system to another. The call reports the failure and
  // does not fall back on copying, so the source stays, and the caller has to copy if it wants the
  // file there.
  EXPECT_FALSE(
      RinominaSopra(p("da/pagina_02.jpg"), altrove.path() + QStringLiteral("/x.jpg")).riuscito());
  EXPECT_EQ(Leggi("da/pagina_02.jpg"), "nuova");
}

TEST_F(FileSystemProva, AttributiEData) {
  Scrivi("f.jpg", "x");
  Scrivi(".nascosto", "x");
  ASSERT_TRUE(QDir().mkpath(p("d")));
  // An ordinary file has the archive bit and a folder has the folder bit alone. A leading dot in
  // the name adds the hidden bit.
  EXPECT_EQ(fso.Attributes(p("f.jpg")).valore, AttrArchivio);
  EXPECT_EQ(fso.Attributes(p("d")).valore, AttrCartella);
  EXPECT_EQ(fso.Attributes(p(".nascosto")).valore, AttrArchivio | AttrNascosto);
  ASSERT_TRUE(fso.SetReadOnly(p("f.jpg"), true).riuscito());
  EXPECT_EQ(fso.Attributes(p("f.jpg")).valore, AttrArchivio | AttrSolaLettura);
  // The read-only mark is the owner's missing write permission in the file system, so other
  // programs see it too.
  EXPECT_FALSE(QFileInfo(p("f.jpg")).permissions() & QFileDevice::WriteOwner);
  ASSERT_TRUE(fso.SetReadOnly(p("f.jpg"), false).riuscito());
  EXPECT_FALSE(fso.IsReadOnly(p("f.jpg")));
  // On failure the number is in esito, so valore should be used only after checking it.
  EXPECT_EQ(fso.Attributes(p("nessuno")).esito.numero, FileNonTrovato);
  EXPECT_EQ(fso.SetReadOnly(p("nessuno"), true).numero, FileNonTrovato);

  const QDateTime data(QDate(2008, 12, 25), QTime(9, 5, 30));
  {
    QFile f(p("f.jpg"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(data, QFileDevice::FileModificationTime));
  }
  const Risultato<QDateTime> d = fso.DateLastModified(p("f.jpg"));
  ASSERT_TRUE(d.riuscito());
  EXPECT_EQ(d.valore, data);
  EXPECT_EQ(fso.DateLastModified(p("nessuno")).esito.numero, FileNonTrovato);
  EXPECT_EQ(fso.DateLastModified(p("manca/nessuno")).esito.numero, PercorsoNonTrovato);
}

// Names starting with a dot are left out, files and folders alike. The folder sotto.jpg fits the
// pattern, so it must be missing from Files() and present in Entries(), which returns both kinds.
TEST_F(FileSystemProva, ElenchiSenzaFileNascosti) {
  Scrivi("FotoOrigine/b.JPG", "x");
  Scrivi("FotoOrigine/A.jpg", "x");
  Scrivi("FotoOrigine/c.png", "x");
  Scrivi("FotoOrigine/.nascosta.jpg", "x");
  ASSERT_TRUE(QDir().mkpath(p("FotoOrigine/sotto.jpg")));
  ASSERT_TRUE(QDir().mkpath(p("FotoOrigine/.cartella")));
  const QString f = p("FotoOrigine");
  EXPECT_EQ(fso.Files(f).valore, QStringList({"A.jpg", "b.JPG", "c.png"}));
  EXPECT_EQ(fso.Files(f, u"*.jpg").valore, QStringList({"A.jpg", "b.JPG"}));
  EXPECT_EQ(fso.SubFolders(f).valore, QStringList({"sotto.jpg"}));
  EXPECT_EQ(fso.Entries(f, u"*.jpg").valore, QStringList({"A.jpg", "b.JPG", "sotto.jpg"}));
  // A missing folder gives an empty list as an empty folder would. Only the number in esito tells
  // the two apart.
  const Risultato<QStringList> manca = fso.Files(p("manca"));
  EXPECT_TRUE(manca.valore.isEmpty());
  EXPECT_EQ(manca.esito.numero, PercorsoNonTrovato);
}

// What a hostile album folder may hold besides files: a pipe, a link to a device, links that
// lead out of it.
TEST_F(FileSystemProva, SoloIFileOrdinariSiElencanoESiCopiano) {
  Scrivi("FotoOrigine/a.jpg", "foto");
  Scrivi("fuori/segreto.jpg", "non dell'album");
  ASSERT_EQ(::mkfifo(QFile::encodeName(p("FotoOrigine/tubo.jpg")).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p("FotoOrigine/zero.jpg")));
  // The target is an ordinary file outside the album, so whether it may be copied depends on how
  // the caller wants links treated.
  ASSERT_TRUE(QFile::link(p("fuori/segreto.jpg"), p("FotoOrigine/fuori.jpg")));
  ASSERT_TRUE(QDir().mkpath(p("copia")));

  // A pipe is no file: not listed. Links are listed, for the reader to refuse.
  EXPECT_EQ(fso.Files(p("FotoOrigine")).valore, QStringList({"a.jpg", "fuori.jpg", "zero.jpg"}));

  struct Caso {
    const char* nome;
    Collegamento collegamento;
    int atteso;
  };
  // With Segui the target decides: the device is refused and the ordinary file is copied. With
  // Rifiuta the link itself is refused, whatever it leads to. The refused fuori.jpg must come
  // before the accepted one, since the loop checks that a refused copy left no file under that
  // name.
  const Caso casi[] = {
      {"tubo.jpg", Collegamento::Segui, FileNonOrdinario},  // would wait for a writer for ever
      {"zero.jpg", Collegamento::Segui,
       FileNonOrdinario},  // would copy zeros until the disk is full
      {"fuori.jpg", Collegamento::Rifiuta, FileNonOrdinario},
      {"fuori.jpg", Collegamento::Segui, NessunErrore},
      {"a.jpg", Collegamento::Rifiuta, NessunErrore},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const QString da = p(QStringLiteral("FotoOrigine/") + QLatin1String(c.nome));
    const QString a = p(QStringLiteral("copia/") + QLatin1String(c.nome));
    const Esito e = fso.CopyFile(da, a, true, c.collegamento);
    EXPECT_EQ(e.numero, c.atteso);
    if (c.atteso != NessunErrore) {
      // The error names the source here, because it is the source that cannot be copied.
      EXPECT_EQ(e.percorso, da);
      EXPECT_FALSE(QFileInfo::exists(a));
    }
  }
  // Nothing half-written is left beside the copies.
  EXPECT_EQ(QDir(p("copia")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"a.jpg", "fuori.jpg"}));
  EXPECT_EQ(DescrizioneErrore(FileNonOrdinario), QStringLiteral("Formato di file non valido"));
}

TEST_F(FileSystemProva, UnaCartellaSiCopiaSenzaSeguireICollegamenti) {
  Scrivi("album/SfondiPersonali/nav/1.jpg", "sfondo");
  Scrivi("fuori/segreto.jpg", "non dell'album");
  ASSERT_EQ(::mkfifo(QFile::encodeName(p("album/SfondiPersonali/nav/tubo.jpg")).constData(), 0600),
            0);
  // A pipe is left out, the rest copied.
  ASSERT_TRUE(QDir().mkpath(p("lavoro")));
  // A pipe among the files is passed over and the copy still succeeds, whereas CopyFile given a
  // pipe by name returns an error.
  ASSERT_TRUE(fso.CopyFolder(p("album/SfondiPersonali"), p("lavoro/SfondiPersonali")).riuscito());
  EXPECT_EQ(Leggi("lavoro/SfondiPersonali/nav/1.jpg"), "sfondo");
  EXPECT_FALSE(QFileInfo(p("lavoro/SfondiPersonali/nav/tubo.jpg")).exists());

  // A link inside, to a file or to a folder outside, stops the copy and is named.
  for (const char* link : {"album/SfondiPersonali/nav/2.jpg", "album/SfondiPersonali/pagina"}) {
    SCOPED_TRACE(link);
    const QString collegamento = p(QString::fromLatin1(link));
    ASSERT_TRUE(QFile::link(
        QString::fromLatin1(link).endsWith(u"jpg") ? p("fuori/segreto.jpg") : p("fuori"),
        collegamento));
    const Esito e = fso.CopyFolder(p("album/SfondiPersonali"), p("altro"));
    EXPECT_EQ(e.numero, FileNonOrdinario);
    EXPECT_EQ(e.percorso, collegamento);
    // Neither the file behind the folder link nor the linked file itself may have reached the
    // destination, whichever link this round made.
    EXPECT_FALSE(QFileInfo::exists(p("altro/pagina/segreto.jpg")));
    EXPECT_FALSE(QFileInfo::exists(p("altro/nav/2.jpg")));
    // This removes the link and not what it points to, so the files in "fuori" are there for the
    // next round.
    QFile::remove(collegamento);
    // A copy that was stopped may already have made folders and files, such as nav/1.jpg, so the
    // destination is cleared before the next round.
    QDir(p("altro")).removeRecursively();
  }
  // The folder itself a link.
  ASSERT_TRUE(QFile::link(p("fuori"), p("album/CopiaFoto")));
  // The rule for links holds for the folder passed in as well as for what is found inside it.
  EXPECT_EQ(fso.CopyFolder(p("album/CopiaFoto"), p("lavoro/CopiaFoto")).numero, FileNonOrdinario);
  EXPECT_FALSE(QFileInfo::exists(p("lavoro/CopiaFoto/segreto.jpg")));
}

TEST(Modello, CorrispondenzaSenzaMaiuscole) {
  // The cases fix the less obvious rules: "*.*" also fits a name without a dot, "?" stands for
  // exactly one character, so "a?c" fits "abc" but not "ac", and "*" may stand for nothing, as the
  // last one does in "a*d*" against "abcd". An empty pattern fits no name here, and accented
  // letters ignore case too.
  const std::tuple<const char*, const char*, bool> casi[] = {
      {"pagina 3.IEV", "*.iev", true},
      {"pagina 3.iev", "*.lyr", false},
      {"senzapunto", "*.*", true},
      {"a.b.c", "*.c", true},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"Nav_pagina 3.jpg", "nav_*", true},
      {"x", "", false},
      {"", "*", true},
      {"aXbXc", "a*b*c", true},
      {"abcd", "a*d*", true},
      {"Città.jpg", "CITTÀ.*", true},
  };
  for (const auto& [nome, modello, atteso] : casi)
    EXPECT_EQ(CorrispondeModello(QString::fromUtf8(nome), QString::fromUtf8(modello)), atteso)
        << nome << " ~ " << modello;
}

// The Italian text is what descrizione() gives for the same number, and the English one comes from
// a function of its own. Both are fixed word for word, so a change in the wording fails here.
TEST(Errori, TestiDelSistema) {
  const std::tuple<int, const char*, const char*> casi[] = {
      {53, "Impossibile trovare il file", "File not found"},
      {58, "File già esistente", "File already exists"},
      {70, "Autorizzazione negata", "Permission denied"},
      {76, "Impossibile trovare il percorso", "Path not found"},
  };
  for (const auto& [n, it, en] : casi) {
    EXPECT_EQ(DescrizioneErrore(n), QString::fromUtf8(it));
    EXPECT_EQ(DescrizioneErroreInglese(n), QString::fromUtf8(en));
    EXPECT_EQ(Esito::Errore(n).descrizione(), QString::fromUtf8(it));
  }
  // Zero is success and has no text. For 30006 it is enough that some text exists, whatever it
  // says.
  EXPECT_TRUE(DescrizioneErrore(0).isEmpty());
  EXPECT_FALSE(DescrizioneErrore(30006).isEmpty());
}

}  // namespace
