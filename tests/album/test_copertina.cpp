// The cover backup kept in record 2 and in "pagina cop.lyr" / "pagina cop.iev" while the cover
// editor is open: a cancel gives back record 1 and its files exactly, a confirm keeps the edit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "album/CopertinaTemp.h"
#include "album/FilePagina.h"
#include "foundation/StatoFondazione.h"
#include "project/Apertura.h"
#include "project/EsportaImporta.h"
#include "tests/album/AmbientePagine.h"
#include "tests/platform/zip/Supporto.h"
#include "tests/support/LimiteFile.h"

using namespace q4;
using q4::prova::AmbientePagine;
using q4::prova::LimiteFile;

namespace {

QByteArray Contenuto(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Scrivi(const QString& file, const QByteArray& dati) {
  QFile f(file);
  return f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size();
}

class Copertina : public AmbientePagine {
 protected:
  void SetUp() override {
    AmbientePagine::SetUp();
    DatiPagina& c = Cover();
    c.Sfondo = QStringLiteral("copertina\\ | 230 | False | True");
    c.NumeroModello = 12;
    c.CampoLibero = QStringLiteral("libero");
    for (int k = 0; k <= UltimoSlot; ++k) {
      DatiFoto& f = c.Foto[static_cast<std::size_t>(k)];
      f.NomeFotoOrigine = QStringLiteral("\\copertina%1.jpg").arg(k);
      f.NomeFotoLocale = QStringLiteral("\\copertina%1_1_%1.jpg").arg(k);
      f.PosX = static_cast<std::int16_t>(k * 7);
      f.PosY = -3;
      f.Larghezza = 120.5f;
      f.Altezza = 80.25f;
      f.Riflette = QStringLiteral("1;0");
      f.Rotazione = -4.5f;
      f.Cornice = QStringLiteral("Legno\\2");
      f.Ombra = 1;
      f.ParamRitaglio = QStringLiteral("ritaglio|1,5");
      f.Orientamento = QStringLiteral("O");
      f.RapportoDim = 1.5f;
      f.Trasparenza = 240;
      f.IndiceElenco = static_cast<std::uint8_t>(k + 1);
      f.Bloccata = Vero;
      DatiTesto& t = c.Testi[static_cast<std::size_t>(k)];
      t.Testo = QStringLiteral("Il nostro matrimonio|11|0");
      t.Font = QStringLiteral("Liberation Serif");
      t.Colore = 255;
      t.PosX = static_cast<std::int16_t>(k);
    }
    ASSERT_TRUE(Scrivi(FileLivelliPagina(1), "livelli della copertina"));
    ASSERT_TRUE(Scrivi(FileOggettiPagina(1), "testi della copertina"));
  }

  DatiPagina& Cover() { return album().Pagine[1]; }
  DatiPagina& Interno() { return album().Pagine[2]; }

  // What the cover editor does meanwhile: it moves a photo, changes a text, the background,
  // the background layer's slot, and saves the cover's files.
  void ModificaCopertina() {
    Cover().Foto[3].PosX = 400;
    Cover().Foto[0].Trasparenza = 17;
    Cover().Testi[2].Testo = QStringLiteral("Un altro titolo|11|0");
    Cover().Sfondo = QStringLiteral("copertina\\ | 255 | True | False");
    Cover().NumeroModello = 3;
    ASSERT_TRUE(Scrivi(FileLivelliPagina(1), "livelli cambiati"));
    ASSERT_TRUE(Scrivi(FileOggettiPagina(1), "testi cambiati"));
  }

  void ControllaInternoVuoto(const DatiTesto& testoCopiato) {
    EXPECT_TRUE(Interno().Sfondo.isEmpty());
    EXPECT_EQ(Interno().NumeroModello, 0);
    for (int k = 1; k <= UltimoSlot; ++k) {
      const DatiFoto& f = Interno().Foto[static_cast<std::size_t>(k)];
      EXPECT_TRUE(f.NomeFotoOrigine.isEmpty());
      EXPECT_EQ(f.Trasparenza, 255);
      EXPECT_EQ(f.IndiceElenco, 0);
      EXPECT_EQ(f.Bloccata, Falso);
    }
    EXPECT_EQ(Interno().Testi[2], testoCopiato);  // the texts stay as copied
    EXPECT_FALSE(QFile::exists(FileLivelliCopertinaTemp()));
    EXPECT_FALSE(QFile::exists(FileOggettiCopertinaTemp()));
  }
};

TEST_F(Copertina, CancelGivesBackRecordOneAndItsFilesExactly) {
  const DatiPagina prima = Cover();
  const QByteArray livelli = Contenuto(FileLivelliPagina(1));
  const QByteArray oggetti = Contenuto(FileOggettiPagina(1));

  CopiaCopertinaTemp();
  EXPECT_EQ(Contenuto(FileLivelliCopertinaTemp()), livelli);
  EXPECT_EQ(Contenuto(FileOggettiCopertinaTemp()), oggetti);
  EXPECT_EQ(Interno().Sfondo, prima.Sfondo);
  EXPECT_EQ(Interno().Foto[5].PosX, prima.Foto[5].PosX);
  EXPECT_EQ(Interno().Foto[5].IndiceElenco, 0);  // the photo-list index is not part of it

  ModificaCopertina();
  RipristinaCopertina();
  CancellaCopertinaTemp();

  DatiPagina atteso = prima;
  atteso.Foto[0].Trasparenza = 17;  // the background layer's slot is outside the backup
  EXPECT_EQ(Cover(), atteso);
  EXPECT_EQ(Contenuto(FileLivelliPagina(1)), livelli);
  EXPECT_EQ(Contenuto(FileOggettiPagina(1)), oggetti);
  ControllaInternoVuoto(prima.Testi[2]);
}

TEST_F(Copertina, ConfirmKeepsTheEditAndDropsTheBackup) {
  const DatiTesto testo = Cover().Testi[2];
  CopiaCopertinaTemp();
  ModificaCopertina();
  const DatiPagina modificata = Cover();
  CancellaCopertinaTemp();
  EXPECT_EQ(Cover(), modificata);
  EXPECT_EQ(Contenuto(FileLivelliPagina(1)), QByteArray("livelli cambiati"));
  ControllaInternoVuoto(testo);
}

TEST_F(Copertina, FirstCoverEditWithoutCoverFiles) {
  QFile::remove(FileLivelliPagina(1));
  QFile::remove(FileOggettiPagina(1));
  const DatiPagina prima = Cover();
  CopiaCopertinaTemp();
  EXPECT_FALSE(QFile::exists(FileLivelliCopertinaTemp()));
  ModificaCopertina();  // the cover editor saved its files meanwhile
  RipristinaCopertina();
  CancellaCopertinaTemp();
  EXPECT_EQ(Cover().Sfondo, prima.Sfondo);
  EXPECT_EQ(Cover().Foto[3].PosX, prima.Foto[3].PosX);
  // The files the cancelled edit wrote go: the cover had none before it.
  EXPECT_FALSE(QFile::exists(FileLivelliPagina(1)));
  EXPECT_FALSE(QFile::exists(FileOggettiPagina(1)));
}

// More than the room left on the disk in every case below.
QByteArray Grande(char c) { return QByteArray(300 * 1024, c); }

// A backup that cannot be made whole stops the cover editor from opening: no backup file, no
// set-aside folder, record 2 as it was, the cover's files untouched, and a message that says
// the disk is full and which file of the cover it is about. Each file of the backup in turn is
// the large one, at 0, 100 and 200 KB of room.
TEST_F(Copertina, ABackupThatCannotBeMadeChangesNothing) {
  struct Caso {
    const char* nome;
    QString file;  // the cover's file made larger than the room left
    QString mostrato;
  };
  const QString ritaglio = lavoro + QStringLiteral("/CopiaFoto/copertina3.jpg");
  ASSERT_TRUE(QDir().mkpath(lavoro + QStringLiteral("/CopiaFoto")));
  const Caso casi[] = {
      {"layers file", FileLivelliPagina(1), QStringLiteral("pagina 1.lyr")},
      {"objects file", FileOggettiPagina(1), QStringLiteral("pagina 1.iev")},
      {"processed copy", ritaglio, QStringLiteral("copertina3.jpg")},
  };
  for (const Caso& c : casi) {
    for (const rlim_t libero : {rlim_t(0), rlim_t(100 * 1024), rlim_t(200 * 1024)}) {
      SCOPED_TRACE(std::string(c.nome) + " " + std::to_string(libero));
      ASSERT_TRUE(Scrivi(FileLivelliPagina(1), "livelli della copertina"));
      ASSERT_TRUE(Scrivi(FileOggettiPagina(1), "testi della copertina"));
      ASSERT_TRUE(Scrivi(ritaglio, "ritaglio"));
      ASSERT_TRUE(Scrivi(c.file, Grande('c')));
      const QByteArray livelli = Contenuto(FileLivelliPagina(1));
      const QByteArray oggetti = Contenuto(FileOggettiPagina(1));
      const DatiPagina interno = Interno();
      fs::Esito e;
      {
        LimiteFile limite(libero);
        ASSERT_TRUE(limite.attivo());
        e = CopiaCopertinaTemp();
      }
      EXPECT_EQ(e.numero, fs::DiscoPieno);
      EXPECT_EQ(Interno(), interno);
      EXPECT_FALSE(QFile::exists(FileLivelliCopertinaTemp()));
      EXPECT_FALSE(QFile::exists(FileOggettiCopertinaTemp()));
      EXPECT_FALSE(QFile::exists(lavoro + QStringLiteral("/CopertinaCopia")));
      EXPECT_EQ(Contenuto(FileLivelliPagina(1)), livelli);
      EXPECT_EQ(Contenuto(FileOggettiPagina(1)), oggetti);
      const MessaggioCopertina m = MessaggioCopiaCopertinaFallita(e);
      EXPECT_TRUE(m.riga1.startsWith(QStringLiteral("ATTENZIONE: il disco è pieno!")))
          << m.riga1.toStdString();
      // At no room at all the first file of the backup is the one that fails.
      const QString nome = libero == 0 ? QStringLiteral("pagina 1.lyr") : c.mostrato;
      EXPECT_TRUE(m.riga1.contains(QStringLiteral("''") + nome + QStringLiteral("''")))
          << m.riga1.toStdString();
      EXPECT_TRUE(m.riga2.contains(QStringLiteral("non è stato cambiato nulla")));
    }
  }
}

// A cancel gives back every file the cover had when its backup was made, and removes none of
// them: with no room left for the copy back (the backup takes the file's place instead), and
// with the backup gone meanwhile (the file is then kept as the edit left it, never deleted).
TEST_F(Copertina, CancelNeverLosesAFileTheCoverHad) {
  struct Caso {
    const char* nome;
    bool copiaPersa;
    QByteArray attesoLivelli, attesoOggetti;
  };
  const Caso casi[] = {
      {"no room left", false, "livelli della copertina", "testi della copertina"},
      {"backup lost", true, "livelli cambiati", "testi cambiati"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(Scrivi(FileLivelliPagina(1), "livelli della copertina"));
    ASSERT_TRUE(Scrivi(FileOggettiPagina(1), "testi della copertina"));
    ASSERT_TRUE(CopiaCopertinaTemp().riuscito());
    ModificaCopertina();
    if (c.copiaPersa) {
      ASSERT_TRUE(QFile::remove(FileLivelliCopertinaTemp()));
      ASSERT_TRUE(QFile::remove(FileOggettiCopertinaTemp()));
      RipristinaCopertina();
    } else {
      LimiteFile limite(0);
      ASSERT_TRUE(limite.attivo());
      RipristinaCopertina();
    }
    CancellaCopertinaTemp();
    EXPECT_EQ(Contenuto(FileLivelliPagina(1)), c.attesoLivelli);
    EXPECT_EQ(Contenuto(FileOggettiPagina(1)), c.attesoOggetti);
  }
}

ino_t Inode(const QString& file) {
  struct stat st {};
  return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : ino_t(0);
}

// A cancel gives back each file of the cover by renaming its backup over it, never by a copy:
// every file the cover had, its previews and processed copies included, is afterwards the very
// backup file made when the editor opened, and no backup is left.
TEST_F(Copertina, ACancelPutsEveryFileBackByRenamingItsBackup) {
  const QString anteprima = lavoro + QStringLiteral("/copertina3_1_3.jpg");
  const QString ritaglio = lavoro + QStringLiteral("/CopiaFoto/copertina3.jpg");
  ASSERT_TRUE(QDir().mkpath(lavoro + QStringLiteral("/CopiaFoto")));
  ASSERT_TRUE(Scrivi(anteprima, "anteprima"));
  ASSERT_TRUE(Scrivi(ritaglio, "ritaglio"));
  ASSERT_TRUE(CopiaCopertinaTemp().riuscito());
  const QString copie = lavoro + QStringLiteral("/CopertinaCopia");
  const std::pair<QString, QString> coppie[] = {
      {FileLivelliPagina(1), FileLivelliCopertinaTemp()},
      {FileOggettiPagina(1), FileOggettiCopertinaTemp()},
      {anteprima, copie + QStringLiteral("/ANTEPRIME/copertina3_1_3.jpg")},
      {ritaglio, copie + QStringLiteral("/CopiaFoto/copertina3.jpg")},
  };
  std::vector<std::pair<ino_t, QByteArray>> prima;
  for (const auto& [file, copia] : coppie) {
    prima.emplace_back(Inode(copia), Contenuto(file));
    ASSERT_NE(prima.back().first, ino_t(0)) << copia.toStdString();
  }
  ModificaCopertina();
  ASSERT_TRUE(Scrivi(anteprima, "anteprima ritagliata"));
  ASSERT_TRUE(Scrivi(ritaglio, "ritaglio nuovo"));

  EXPECT_TRUE(RipristinaCopertina().empty());
  for (std::size_t i = 0; i < std::size(coppie); ++i) {
    SCOPED_TRACE(coppie[i].first.toStdString());
    EXPECT_EQ(Inode(coppie[i].first), prima[i].first);
    EXPECT_EQ(Contenuto(coppie[i].first), prima[i].second);
    EXPECT_FALSE(QFile::exists(coppie[i].second));
  }
  CancellaCopertinaTemp();
  EXPECT_FALSE(QFile::exists(copie));
}

// A cover file that a cancel cannot give back (a folder stands in the way of its name, which
// stops even root) is named with the reason, and its backup is kept byte for byte through the
// clean-up, where the message says it is; the other files go back as usual and their backups
// go.
TEST_F(Copertina, AFileThatCannotGoBackIsNamedAndItsBackupKept) {
  struct Caso {
    const char* nome;
    QString file, copia;
  };
  const QString anteprima = lavoro + QStringLiteral("/copertina3_1_3.jpg");
  const QString copiaAnteprima =
      lavoro + QStringLiteral("/CopertinaCopia/ANTEPRIME/copertina3_1_3.jpg");
  const Caso casi[] = {
      {"layers file", FileLivelliPagina(1), FileLivelliCopertinaTemp()},
      {"objects file", FileOggettiPagina(1), FileOggettiCopertinaTemp()},
      {"preview", anteprima, copiaAnteprima},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    for (const QString& f : {FileLivelliPagina(1), FileOggettiPagina(1), anteprima})
      QDir(f).removeRecursively();
    ASSERT_TRUE(Scrivi(FileLivelliPagina(1), "livelli della copertina"));
    ASSERT_TRUE(Scrivi(FileOggettiPagina(1), "testi della copertina"));
    ASSERT_TRUE(Scrivi(anteprima, "anteprima"));
    const QByteArray originale = Contenuto(c.file);
    ASSERT_TRUE(CopiaCopertinaTemp().riuscito());
    ModificaCopertina();
    // The edit leaves a folder, with something in it, where the file was.
    ASSERT_TRUE(QFile::remove(c.file));
    ASSERT_TRUE(QDir().mkpath(c.file));
    ASSERT_TRUE(Scrivi(c.file + QStringLiteral("/dentro"), "x"));

    const std::vector<FileNonRimesso> non = RipristinaCopertina();
    ASSERT_EQ(non.size(), 1u);
    EXPECT_EQ(non[0].file, c.file);
    EXPECT_EQ(non[0].esito.numero, fs::AutorizzazioneNegata);
    CancellaCopertinaTemp();
    EXPECT_EQ(Contenuto(c.copia), originale);
    // The others came back and left no backup.
    if (c.file != FileLivelliPagina(1)) {
      EXPECT_EQ(Contenuto(FileLivelliPagina(1)), QByteArray("livelli della copertina"));
      EXPECT_FALSE(QFile::exists(FileLivelliCopertinaTemp()));
    }
    if (c.file != FileOggettiPagina(1)) {
      EXPECT_EQ(Contenuto(FileOggettiPagina(1)), QByteArray("testi della copertina"));
      EXPECT_FALSE(QFile::exists(FileOggettiCopertinaTemp()));
    }

    const MessaggioCopertina m = MessaggioRipristinoCopertinaFallito(non);
    const QString nome = QFileInfo(c.file).fileName();
    EXPECT_TRUE(m.riga1.startsWith(QStringLiteral("ATTENZIONE:"))) << m.riga1.toStdString();
    EXPECT_TRUE(m.riga1.contains(QStringLiteral("''") + nome + QStringLiteral("''")))
        << m.riga1.toStdString();
    EXPECT_TRUE(m.riga1.contains(QStringLiteral("Autorizzazione negata"))) << m.riga1.toStdString();
    EXPECT_TRUE(m.riga2.contains(QDir::toNativeSeparators(c.copia))) << m.riga2.toStdString();
    QDir(c.file).removeRecursively();
    QFile::remove(c.copia);
  }
}

// Backup files found in the working folder before the cover editor opens (left in an album
// folder by hand or by another program) are no backup of this cover: the cover editor makes its
// own, and a cancel of a cover that had no files removes what the edit wrote, never putting
// the old backups in their place.
TEST_F(Copertina, StaleBackupsNeverBecomeTheCover) {
  QFile::remove(FileLivelliPagina(1));
  QFile::remove(FileOggettiPagina(1));
  ASSERT_TRUE(Scrivi(FileLivelliCopertinaTemp(), "vecchie foto"));
  ASSERT_TRUE(Scrivi(FileOggettiCopertinaTemp(), "vecchi testi"));
  ASSERT_TRUE(CopiaCopertinaTemp().riuscito());
  EXPECT_FALSE(QFile::exists(FileLivelliCopertinaTemp()));
  EXPECT_FALSE(QFile::exists(FileOggettiCopertinaTemp()));
  ModificaCopertina();
  RipristinaCopertina();
  CancellaCopertinaTemp();
  EXPECT_FALSE(QFile::exists(FileLivelliPagina(1)));
  EXPECT_FALSE(QFile::exists(FileOggettiPagina(1)));
}

// An album folder carrying cover backups: the open does not copy them into the working folder,
// and the import does not put them into the album it makes; every other page file goes.
TEST_F(Copertina, OpenAndImportLeaveCoverBackupsOut) {
  const QString progetti = casa->percorso(u"dati/progetti");
  const QString album = progetti + QStringLiteral("/Nozze");
  ASSERT_TRUE(QDir().mkpath(album + QStringLiteral("/FotoOrigine")));
  const char* nomi[] = {"pagina 3.lyr", "pagina 3.iev", "pagina cop.lyr", "PAGINA COP.IEV"};
  for (const char* n : nomi) ASSERT_TRUE(Scrivi(album + u'/' + QString::fromLatin1(n), n));
  for (const QString& n :
       QDir(lavoro).entryList({QStringLiteral("*.lyr"), QStringLiteral("*.iev")}))
    ASSERT_TRUE(QFile::remove(lavoro + u'/' + n));

  ASSERT_TRUE(CopiaAlbumInLavoro(album, lavoro).riuscita);
  const QStringList pagine = {QStringLiteral("pagina 3.iev"), QStringLiteral("pagina 3.lyr")};
  EXPECT_EQ(QDir(lavoro).entryList({QStringLiteral("*.lyr"), QStringLiteral("*.iev")}, QDir::Files,
                                   QDir::Name),
            pagine);

  const QString archivio = casa->percorso(u"Ricordi.zip");
  std::vector<zip::prova::MembroProva> membri = {{"dati.txt", "d"}, {"FotoOrigine/a.jpg", "a"}};
  for (const char* n : nomi) membri.push_back({n, n});
  zip::prova::CreaArchivio(std::filesystem::path(QFile::encodeName(archivio).toStdString()),
                           membri);
  Importazione i;
  i.Archivio = archivio;
  i.PercorsoDati = casa->percorso(u"dati");
  const EsitoImportazione r = importaAlbum(i);
  ASSERT_TRUE(r.riuscita) << r.messaggio.MsgRiga1.toStdString();
  EXPECT_EQ(
      QDir(r.PercorsoAlbum)
          .entryList({QStringLiteral("*.lyr"), QStringLiteral("*.iev")}, QDir::Files, QDir::Name),
      pagine);
}

}  // namespace
