// The per-user overlay of the program folder: what the program writes "in the program folder"
// lands there, reads look there first, and a read-only installation keeps working.
#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "foundation/CartellaProgramma.h"
#include "platform/fs/FileAtomico.h"
#include "platform/shell/CartelleSpeciali.h"
#include "tests/foundation/FixtureRoutine.h"

namespace q4 {
namespace {

namespace stdfs = std::filesystem;

// Checks how a path relative to the program folder is sent to one of two roots, the installation
// or a per-user overlay. PercorsoProgrammaScrittura answers with a path in the overlay and makes
// its parent folders, while PercorsoProgrammaLettura takes the overlay's file when there is one
// and falls back to the installation. CartelleProgrammaLettura gives the folders that exist under
// either root, overlay first. Several tests list the installation's files before and after
// writing, so that a file landing there by mistake shows up as a difference.
class Sovrapposta : public prova::ConCartelleRoutine {
 protected:
  // Every file below the installation, to show that nothing was added there.
  QStringList FileInstallazione() const {
    // The iterator promises no order, so the list is sorted; two calls can then be compared with a
    // plain equality. Only paths are gathered, not contents.
    QStringList l;
    for (QDirIterator it(installazione(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
      l << it.next();
    l.sort();
    return l;
  }
  // Read plus execute still lets the owner list and enter the folder, but not create or remove
  // entries in it. The call replaces the whole mode, so group and others lose their bits in both
  // cases, and it throws if the mode cannot be set.
  void SolaLettura(const QString& cartella, bool si) {
    stdfs::permissions(
        QFile::encodeName(cartella).toStdString(),
        si ? stdfs::perms::owner_read | stdfs::perms::owner_exec : stdfs::perms::owner_all);
  }
};

TEST_F(Sovrapposta, StaNeiDatiDelleApplicazioniDellUtente) {
  EXPECT_EQ(CartellaSovrapposta(), sovrapposta());
  EXPECT_EQ(QString::fromStdString(CartellaInstallazione().string()), installazione());
}

TEST_F(Sovrapposta, LaScritturaVaNellaSovrappostaConLeSueCartelle) {
  const QStringList prima = FileInstallazione();
  const QString marcatore = PercorsoProgrammaScrittura(u"TestRotate.dat");
  EXPECT_EQ(marcatore, sovrapposta() + u"/TestRotate.dat"_qs);
  // Tested before anything is written: asking for a write path is enough to create the folder,
  // which the atomic write below relies on.
  EXPECT_TRUE(QFileInfo(sovrapposta()).isDir());
  ASSERT_TRUE(fs::ScriviFileAtomico(marcatore, {}).riuscito());

  // A stored-form path: its folders are made on the way.
  const QString sfondo =
      PercorsoProgrammaScrittura(u"\\Modello_O\\Modelli Pagina\\personalizzati\\pagina\\1234.jpg");
  // The leading backslash does not make the path absolute; it is dropped and the other backslashes
  // become slashes.
  EXPECT_EQ(sfondo, sovrapposta() + u"/Modello_O/Modelli Pagina/personalizzati/pagina/1234.jpg"_qs);
  EXPECT_TRUE(QFileInfo(QFileInfo(sfondo).path()).isDir());
  EXPECT_EQ(FileInstallazione(), prima);
}

TEST_F(Sovrapposta, LaLetturaPreferisceLaSovrapposta) {
  ASSERT_TRUE(prova::ScriviFile(installazione() + u"/StoriaSiNo.dat"_qs, "0\r\n"));
  // No overlay copy exists yet, so the read falls through to the installation.
  EXPECT_EQ(PercorsoProgrammaLettura(u"StoriaSiNo.dat"), installazione() + u"/StoriaSiNo.dat"_qs);
  ASSERT_TRUE(
      fs::ScriviFileAtomico(PercorsoProgrammaScrittura(u"StoriaSiNo.dat"), "1\r\n").riuscito());
  const QString letto = PercorsoProgrammaLettura(u"StoriaSiNo.dat");
  EXPECT_EQ(letto, sovrapposta() + u"/StoriaSiNo.dat"_qs);
  EXPECT_EQ(prova::LeggiBytes(letto), QByteArray("1\r\n"));
  // The two copies differ in content, "0" against "1", so this shows that the write left the
  // installed file alone.
  EXPECT_EQ(prova::LeggiBytes(installazione() + u"/StoriaSiNo.dat"_qs), QByteArray("0\r\n"));
  // Gone from the overlay, the installation's file shows again.
  ASSERT_TRUE(QFile::remove(letto));
  EXPECT_EQ(PercorsoProgrammaLettura(u"StoriaSiNo.dat"), installazione() + u"/StoriaSiNo.dat"_qs);
}

TEST_F(Sovrapposta, NomiInAltreMaiuscole) {
  ASSERT_TRUE(prova::ScriviFile(installazione() + u"/Effetti/cornici/Orizzontali/01.png"_qs, "c"));
  // Each part of the path is matched without regard to case and comes back as spelled on disk,
  // which a case-sensitive file system needs to open the file.
  EXPECT_EQ(PercorsoProgrammaLettura(u"\\effetti\\Cornici\\orizzontali\\01.PNG"),
            installazione() + u"/Effetti/cornici/Orizzontali/01.png"_qs);
  // Missing everywhere: the installation's path as asked, so an existence test says no.
  const QString mancante = PercorsoProgrammaLettura(u"ClipArt.txt");
  EXPECT_EQ(mancante, installazione() + u"/ClipArt.txt"_qs);
  EXPECT_FALSE(QFileInfo::exists(mancante));
  // A folder of the overlay in another case takes the new file; no second folder is made.
  ASSERT_TRUE(QDir().mkpath(sovrapposta() + u"/Modello_V/modelli stampa"_qs));
  // Only the parts that already exist take the spelling on disk: MODELLO_V becomes Modello_V,
  // while "personalizzati" and "9.jpg" are new and stay as asked.
  EXPECT_EQ(PercorsoProgrammaScrittura(u"MODELLO_V/Modelli Stampa/personalizzati/9.jpg"),
            sovrapposta() + u"/Modello_V/modelli stampa/personalizzati/9.jpg"_qs);
  EXPECT_EQ(QDir(sovrapposta()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList{u"Modello_V"_qs});
}

TEST_F(Sovrapposta, UnaInstallazioneDiSolaLetturaFunziona) {
  ASSERT_TRUE(prova::ScriviFile(installazione() + u"/ParamAbb.dat"_qs,
                                "NO\r\nNO\r\nNO\r\n60\r\n\r\nstandard\r\n"));
  ASSERT_TRUE(QDir().mkpath(installazione() + u"/Modello_O/Modelli Pagina"_qs));
  // Each folder is locked separately, because the mode of a parent does not stop writes inside its
  // subfolders.
  SolaLettura(installazione() + u"/Modello_O/Modelli Pagina"_qs, true);
  SolaLettura(installazione() + u"/Modello_O"_qs, true);
  SolaLettura(installazione(), true);
  const QStringList prima = FileInstallazione();

  ASSERT_TRUE(fs::ScriviFileAtomico(PercorsoProgrammaScrittura(u"ParamAbb.dat"),
                                    "SI\r\nSI\r\nSI\r\n40\r\n3\r\nalta\r\n")
                  .riuscito());
  ASSERT_TRUE(fs::ScriviFileAtomico(PercorsoProgrammaScrittura(u"TestCtrl.dat"), {}).riuscito());
  ASSERT_TRUE(
      fs::ScriviFileAtomico(
          PercorsoProgrammaScrittura(u"Modello_O/Modelli Pagina/personalizzati/nav/77.jpg"), "j")
          .riuscito());

  EXPECT_EQ(prova::LeggiBytes(PercorsoProgrammaLettura(u"ParamAbb.dat")),
            QByteArray("SI\r\nSI\r\nSI\r\n40\r\n3\r\nalta\r\n"));
  EXPECT_TRUE(QFileInfo::exists(PercorsoProgrammaLettura(u"TestCtrl.dat")));
  EXPECT_TRUE(QFileInfo::exists(
      PercorsoProgrammaLettura(u"Modello_O/Modelli Pagina/personalizzati/nav/77.jpg")));
  EXPECT_EQ(FileInstallazione(), prima);

  // A listing of the folder reads the user's backgrounds first, then the installation's.
  EXPECT_EQ(CartelleProgrammaLettura(u"\\Modello_O\\Modelli Pagina"),
            (QStringList{sovrapposta() + u"/Modello_O/Modelli Pagina"_qs,
                         installazione() + u"/Modello_O/Modelli Pagina"_qs}));
  // This folder was made only by the write above, so the overlay is the single entry; a folder
  // found under neither root gives an empty list.
  EXPECT_EQ(CartelleProgrammaLettura(u"Modello_O/Modelli Pagina/personalizzati/nav"),
            QStringList{sovrapposta() + u"/Modello_O/Modelli Pagina/personalizzati/nav"_qs});
  EXPECT_EQ(CartelleProgrammaLettura(u"Modello_Q"), QStringList());

  // Entries can be deleted only from a folder with write permission, so the tree must be unlocked
  // before it can be cleared away.
  SolaLettura(installazione(), false);
  SolaLettura(installazione() + u"/Modello_O"_qs, false);
  SolaLettura(installazione() + u"/Modello_O/Modelli Pagina"_qs, false);
}

TEST_F(Sovrapposta, UnPercorsoCheEsceDallaCartellaERifiutato) {
  for (const char16_t* rel : {u"../fuori.dat", u"\\..\\..\\etc\\passwd", u"a/../../b.dat"}) {
    // The third path goes down one level and up two, so it ends above the root although it does
    // not start with "..". All three calls answer with an empty result, not with a path cut back
    // to the root.
    EXPECT_EQ(PercorsoProgrammaScrittura(rel), QString()) << QString::fromUtf16(rel).toStdString();
    EXPECT_EQ(PercorsoProgrammaLettura(rel), QString());
    EXPECT_EQ(CartelleProgrammaLettura(rel), QStringList());
  }
  EXPECT_EQ(PercorsoProgrammaScrittura(u""), QString());  // the overlay itself is no file
  EXPECT_FALSE(QFileInfo::exists(casa->percorso(u".local/share/QUARNELO4/fuori.dat")));
}

TEST_F(Sovrapposta, SenzaDatiDelleApplicazioniSiLeggeSoloLInstallazione) {
  ASSERT_TRUE(prova::ScriviFile(installazione() + u"/ProveN.txt"_qs, ""));
  // With no application data folder there is no overlay: writing has nowhere to go and gets an
  // empty path, while reading still works from the installation.
  shell::ImpostaCartellaSpecialePerProva(shell::CartellaSpeciale::DatiApplicazione, QString());
  EXPECT_EQ(CartellaSovrapposta(), QString());
  EXPECT_EQ(PercorsoProgrammaScrittura(u"TestRotate.dat"), QString());
  EXPECT_EQ(PercorsoProgrammaLettura(u"ProveN.txt"), installazione() + u"/ProveN.txt"_qs);
}

TEST_F(Sovrapposta, UnFileAlPostoDiUnaCartellaNonDaPercorso) {
  // A plain file sits where the parent folder should be, so the folders cannot be made, and the
  // caller gets an empty path instead of one that cannot be opened.
  ASSERT_TRUE(prova::ScriviFile(sovrapposta() + u"/Effetti"_qs, "non una cartella"));
  EXPECT_EQ(PercorsoProgrammaScrittura(u"Effetti/cornici/1.png"), QString());
}

}  // namespace
}  // namespace q4
