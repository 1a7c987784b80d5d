// Export of a saved album as one archive and import of an archive as a new album: the round trip,
// the questions, failures that leave nothing behind, and archives from outside.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFontDatabase>
#include <vector>

#include "project/Apertura.h"
#include "project/ArchivioZip.h"
#include "project/EsportaImporta.h"
#include "project/NomeAlbum.h"
#include "project/SalvaLibro.h"
#include "project/StatoProgetto.h"
#include "tests/platform/zip/Supporto.h"
#include "tests/project/Supporto.h"
#include "tests/support/LimiteFile.h"

using namespace q4;
using namespace q4::prova;
using q4::zip::prova::Albero;
using q4::zip::prova::CreaArchivio;
using q4::zip::prova::DatiCasuali;
using q4::zip::prova::MembroProva;

namespace {

// The single-digit day, hour, minute and second show how the dated name is built: the day is
// padded to two digits and the time is not, so this moment becomes "03-feb-2011-9.5.7".
const QDateTime Quando(QDate(2011, 2, 3), QTime(9, 5, 7));

// Fixture for the archive tests. The saved albums live in "progetti", exports go to "Esportati"
// and archives from outside are put in "Arrivati". SetUp makes only the export folder, so a test
// that places an archive in "Arrivati" makes that folder first.
class Archivi : public AmbienteProgetto {
 protected:
  void SetUp() override {
    // The base part runs first because esportati() asks casa, which the base fixture provides. If
    // the folder cannot be made, the fatal assertion in SetUp makes GoogleTest skip the test body.
    AmbienteProgetto::SetUp();
    ASSERT_TRUE(QDir().mkpath(esportati()));
  }
  QString album() const { return progetti() + QStringLiteral("/Nozze"); }
  QString esportati() const { return casa->percorso(u"Esportati"); }
  QString arrivati() const { return casa->percorso(u"Arrivati"); }

  // Writes an album of six files and one empty folder straight to disk, without going through the
  // save command. An ASSERT that fails here returns from this helper only, so the calling test
  // still goes on.
  void CreaAlbum() {
    Scrivi(album() + QStringLiteral("/dati.txt"), ScriviDatiAlbum(AlbumPieno(4)));
    // A name with a space, next to the accented names further down, checks that names come through
    // packing and unpacking unchanged.
    Scrivi(album() + QStringLiteral("/pagina 3.lyr"), "livelli");
    Scrivi(album() + QStringLiteral("/Nav_pagina 3.jpg"),
           QByteArray::fromStdString(DatiCasuali(3000, 1)));
    // The same file name is used here and in CopiaFoto with different sizes and content. Code that
    // told members apart by file name alone would mix the two up, and the tree comparison would
    // show it.
    Scrivi(album() + QStringLiteral("/FotoOrigine/Città.jpg"),
           QByteArray::fromStdString(DatiCasuali(20000, 2)));
    Scrivi(album() + QStringLiteral("/CopiaFoto/Città.jpg"),
           QByteArray::fromStdString(DatiCasuali(9000, 3)));
    Scrivi(album() + QStringLiteral("/SfondiPersonali/orizzontali/nav/01.jpg"), "sfondo");
    // A folder with no files in it: the round trip compares whole trees, so the archive must carry
    // empty folders too and not just the folders implied by file paths.
    ASSERT_TRUE(QDir().mkpath(album() + QStringLiteral("/SfondiPersonali/quadrati/stampa")));
  }

  // A request for the album "Nozze" with no callback set. Tests that need progress, an answer
  // about overwriting or another album fill in those fields on the returned value.
  Esportazione Export(const QString& cartella) {
    Esportazione e;
    e.CartellaScelta = cartella;
    e.NomeAlbum = QStringLiteral("Nozze");
    e.PercorsoAlbum = album();
    e.PercorsoDati = dati();
    return e;
  }
  // Adesso is fixed to Quando rather than read from the clock, so the name given to a second album
  // can be written out in the expectations.
  Importazione Import(const QString& archivio) {
    Importazione i;
    i.Archivio = archivio;
    i.PercorsoDati = dati();
    i.Adesso = Quando;
    return i;
  }
  // Every entry of "progetti", hidden ones too.
  QStringList InProgetti() const {
    // Hidden entries count because an import unpacks into a hidden folder under "progetti" first,
    // and a leftover of it has to make the test fail. Sorting by name lets the result be compared
    // with a literal list.
    return QDir(progetti())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
};

TEST_F(Archivi, EsportareEPoiImportareDaUnAlbumUgualeAllOriginale) {
  CreaAlbum();
  std::vector<QString> dettagli;
  int passi = 0;
  Esportazione e = Export(esportati() + u'/');  // a final separator or not: the same target
  e.avanzamento.Dettaglio = [&](const QString& t) { dettagli.push_back(t); };
  // The bar is called with a position and a total. Only calls whose total is PassiCompressione are
  // kept, so passi ends as the last position reported on that scale and other totals cannot
  // disturb it.
  e.avanzamento.Barra = [&](int i, int n) {
    if (n == PassiCompressione) passi = i;
  };
  const EsitoArchivio r = EsportaAlbum(e);
  ASSERT_TRUE(r.riuscita) << r.messaggio.MsgRiga1.toStdString() << " " << r.dettaglio.toStdString();
  EXPECT_EQ(r.messaggio, (Messaggio{QStringLiteral("Esportazione del fotolibro ''Nozze''"),
                                    QStringLiteral("Operazione conclusa con successo!")}));
  const QString archivio = esportati() + QStringLiteral("/Nozze.zip");
  EXPECT_TRUE(QFileInfo(archivio).isFile());
  // The remembered path is the chosen folder plus the album name, without ".zip" and with one
  // separator, although the folder was passed with a final one.
  EXPECT_EQ(progetto().CartellaEsportazione, esportati() + QStringLiteral("/Nozze"));
  EXPECT_EQ(InProgetti(), QStringList{QStringLiteral("Nozze")});  // no archive left beside it
  EXPECT_EQ(QDir(esportati()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("Nozze.zip")});
  // CreaAlbum writes six files, which makes six the least the bar can reach. The check is a lower
  // bound, so it leaves room for further steps such as those for folders.
  EXPECT_GE(passi, 6);  // one step a member
  // The detail line shows a member's file name without its folder, and the accented letter arrives
  // intact.
  EXPECT_NE(std::find(dettagli.begin(), dettagli.end(), QStringLiteral("Città.jpg")),
            dettagli.end());

  // Imported back while the original is there: a second album named with the date and time.
  const auto originale = Albero(Nativo(album()));
  // A marker path that belongs to no album here. It is read again after the import to prove that
  // importing does not redirect the album that is open.
  progetto().PercorsoAlbum = QStringLiteral("/l'album/aperto");
  const EsitoImportazione i = importaAlbum(Import(archivio));
  ASSERT_TRUE(i.riuscita) << i.messaggio.MsgRiga1.toStdString() << " " << i.dettaglio.toStdString();
  EXPECT_EQ(i.NomeAlbum, QStringLiteral("Nozze-03-feb-2011-9.5.7"));
  EXPECT_EQ(i.PercorsoAlbum, progetti() + QStringLiteral("/Nozze-03-feb-2011-9.5.7"));
  EXPECT_EQ(i.messaggio, (Messaggio{QStringLiteral("Operazione conclusa con successo!"),
                                    QStringLiteral("L'album ''Nozze-03-feb-2011-9.5.7'' è presente "
                                                   "nell'elenco.")}));
  // Two separate promises are checked against the tree taken before the import: the new album
  // equals the exported one, and the original was not touched by having a second one made beside
  // it.
  EXPECT_EQ(Albero(Nativo(i.PercorsoAlbum)), originale);
  EXPECT_EQ(Albero(Nativo(album())), originale);
  EXPECT_EQ(InProgetti(),
            (QStringList{QStringLiteral("Nozze"), QStringLiteral("Nozze-03-feb-2011-9.5.7")}));
  // The album in memory keeps its own folder.
  EXPECT_EQ(progetto().PercorsoAlbum, QStringLiteral("/l'album/aperto"));

  // Without an album of that name it takes the archive's name.
  ASSERT_TRUE(QDir(album()).removeRecursively());
  // The dated album from the first import is still in "progetti", yet it does not matter: only an
  // album called exactly "Nozze" would force the date into the name.
  const EsitoImportazione j = importaAlbum(Import(archivio));
  ASSERT_TRUE(j.riuscita);
  EXPECT_EQ(j.NomeAlbum, QStringLiteral("Nozze"));
  EXPECT_EQ(Albero(Nativo(album())), originale);
}

// A disk that fills up while the archive is written: the export says the disk is full, and
// nothing of it is left anywhere. The disk may fill at any point of the archive: within the first
// member's header (a seek back over what was buffered is what fails then), inside a member's data
// or later.
TEST_F(Archivi, UnDiscoPienoNellEsportazioneVieneDetto) {
  CreaAlbum();
  // The album's other large files add up to about 32000 bytes, which would fit under the highest
  // limit below, 204800 bytes. This one adds 409600 bytes of random data, which hardly compress,
  // so that limit is reached as well.
  Scrivi(album() + QStringLiteral("/FotoOrigine/grande.jpg"),
         QByteArray::fromStdString(DatiCasuali(400 * 1024, 4)));
  for (const rlim_t libero : {rlim_t(0), rlim_t(1), rlim_t(4096), rlim_t(200 * 1024)}) {
    SCOPED_TRACE(libero);
    // Declared outside the inner block so that the outcome outlives the limit. The limit must end
    // before the checks and before the next round sets its own.
    EsitoArchivio r;
    {
      LimiteFile limite(libero);
      ASSERT_TRUE(limite.attivo());
      r = EsportaAlbum(Export(esportati()));
    }
    EXPECT_FALSE(r.riuscita);
    EXPECT_EQ(r.messaggio.MsgRiga2,
              QStringLiteral("ATTENZIONE: si è verificato un errore nell'esportazione!\rIl disco è "
                             "pieno: liberare spazio e riprovare.\rOperazione non riuscita!"))
        << r.dettaglio.toStdString();
    EXPECT_TRUE(r.dettaglio.contains(QStringLiteral("disco è pieno"))) << r.dettaglio.toStdString();
    // An export builds its archive in "progetti" and then moves it to the chosen folder, so both
    // places are searched for a partial file, hidden ones included.
    EXPECT_EQ(InProgetti(), QStringList{QStringLiteral("Nozze")});
    EXPECT_TRUE(QDir(esportati()).entryList(QDir::Files | QDir::Hidden).isEmpty());
  }
}

// Any other failure says its cause too, in Italian, on the line under the warning.
TEST_F(Archivi, UnEsportazioneNonRiuscitaDiceIlPerche) {
  CreaAlbum();
  // A pipe is no photo: packed, it would hold the export for ever.
  ASSERT_EQ(
      ::mkfifo(QFile::encodeName(album() + QStringLiteral("/FotoOrigine/tubo.jpg")).constData(),
               0600),
      0);
  const EsitoArchivio r = EsportaAlbum(Export(esportati()));
  EXPECT_FALSE(r.riuscita);
  const QStringList righe = r.messaggio.MsgRiga2.split(u'\r');
  // A fatal check, because the lines below index into the list and a shorter list would stop the
  // whole test program. The carriage return separates the warning, the cause and the closing line.
  ASSERT_EQ(righe.size(), 3) << r.messaggio.MsgRiga2.toStdString();
  EXPECT_EQ(righe[0], QStringLiteral("ATTENZIONE: si è verificato un errore nell'esportazione!"));
  EXPECT_TRUE(righe[1].contains(QStringLiteral("tubo.jpg"))) << righe[1].toStdString();
  EXPECT_EQ(righe[2], QStringLiteral("Operazione non riuscita!"));
  EXPECT_EQ(InProgetti(), QStringList{QStringLiteral("Nozze")});
  EXPECT_TRUE(QDir(esportati()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A damaged archive is told as damaged, never as one that does not exist; a full disk while
// unpacking as a full disk.
TEST_F(Archivi, LImportazioneDiceIlVeroMotivo) {
  CreaAlbum();
  Scrivi(album() + QStringLiteral("/FotoOrigine/grande.jpg"),
         QByteArray::fromStdString(DatiCasuali(400 * 1024, 5)));
  ASSERT_TRUE(EsportaAlbum(Export(esportati())).riuscita);
  const QString archivio = esportati() + QStringLiteral("/Nozze.zip");
  const QByteArray intero = Leggi(archivio);
  // With the original gone the name "Nozze" is free and "progetti" is empty, so anything found
  // there later can only come from a failed import.
  ASSERT_TRUE(QDir(album()).removeRecursively());

  const QString rotto = esportati() + QStringLiteral("/Rotto.zip");
  // Three kinds of damage. Half the file loses the central directory, which a zip keeps at its
  // end. Cutting 30 bytes removes the 22-byte end record and a little of the directory before it.
  // The last case spoils only the first member's signature and leaves the directory in place.
  for (const QByteArray& danno : {intero.left(intero.size() / 2), intero.left(intero.size() - 30),
                                  QByteArray(intero).replace(0, 4, "PKPK")}) {
    Scrivi(rotto, danno);
    const EsitoImportazione i = importaAlbum(Import(rotto));
    EXPECT_FALSE(i.riuscita);
    EXPECT_FALSE(i.dettaglio.contains(QStringLiteral("non esiste"))) << i.dettaglio.toStdString();
    // "danneggiat" is cut short on purpose, so that it matches the word whatever its ending.
    EXPECT_TRUE(i.dettaglio.contains(QStringLiteral("danneggiat")) ||
                i.dettaglio.contains(QStringLiteral("non è un archivio")))
        << i.dettaglio.toStdString();
    EXPECT_EQ(InProgetti(), QStringList{});
  }
  EsitoImportazione pieno;
  {
    // The intact archive is used here, so the limit is the only cause of failure: 204800 bytes
    // cannot hold grande.jpg, which unpacks to 409600.
    LimiteFile limite(200 * 1024);
    ASSERT_TRUE(limite.attivo());
    pieno = importaAlbum(Import(archivio));
  }
  EXPECT_FALSE(pieno.riuscita);
  EXPECT_TRUE(pieno.messaggio.MsgRiga2.contains(QStringLiteral("Il disco è pieno")))
      << pieno.messaggio.MsgRiga2.toStdString() << " / " << pieno.dettaglio.toStdString();
  // The file that could not be written, in the album's folder it was to be, not in the hidden one
  // the archive is unpacked into.
  EXPECT_TRUE(pieno.dettaglio.contains(progetti() + QStringLiteral("/Nozze/")))
      << pieno.dettaglio.toStdString();
  EXPECT_FALSE(pieno.dettaglio.contains(QStringLiteral(".importazione")))
      << pieno.dettaglio.toStdString();
  EXPECT_EQ(InProgetti(), QStringList{});
}

// The name an import gives a second album carries the time as "h.m.s": that album opens, is
// exported and saved again under its own name like any other; a new name with a "." is still
// refused when the user types it.
TEST_F(Archivi, LAlbumImportatoColNomeDatatoSiApreSiEsportaESiSalva) {
  CreaAlbum();
  ASSERT_TRUE(EsportaAlbum(Export(esportati())).riuscita);
  const EsitoImportazione i = importaAlbum(Import(esportati() + QStringLiteral("/Nozze.zip")));
  ASSERT_TRUE(i.riuscita);
  const QString nome = QStringLiteral("Nozze-03-feb-2011-9.5.7");
  ASSERT_EQ(i.NomeAlbum, nome);

  // The namespace is needed: inside the fixture a plain album() would be the method that returns
  // the path of "Nozze", not the shared album state.
  StatoAlbum& al = q4::album();
  // ApreReraRidad takes no argument and finds the album through this shared name, so it must be
  // set before the call.
  al.NomeAlbum = nome;
  const EsitoApertura aperto = ApreReraRidad();
  ASSERT_TRUE(aperto.riuscita) << aperto.messaggio.MsgRiga1.toStdString() << " / "
                               << aperto.messaggio.MsgRiga2.toStdString();
  EXPECT_EQ(progetto().PercorsoAlbum, i.PercorsoAlbum);

  Esportazione e = Export(esportati());
  e.NomeAlbum = nome;
  e.PercorsoAlbum = i.PercorsoAlbum;
  const EsitoArchivio esportato = EsportaAlbum(e);
  ASSERT_TRUE(esportato.riuscita) << esportato.messaggio.MsgRiga2.toStdString();
  EXPECT_TRUE(QFileInfo::exists(esportati() + u'/' + nome + QStringLiteral(".zip")));

  // Runs the save command with its questions answered in code: the general check returns false,
  // which lets the save go on, and the name question returns the given name. The inner lambda
  // copies the name, so it does not depend on the caller's string.
  auto salva = [&](const QString& come) {
    ServiziComandoSalva c;
    c.ControlloGenerale = [] { return false; };
    c.ChiediNomeAlbum = [come] { return std::optional<QString>(come); };
    return EseguiComandoSalva(c);
  };
  // Set first so that finding Falso after the save proves that the save itself cleared it.
  al.AlbumModificato = Vero;
  const EsitoComandoSalva salvato = salva(nome);
  EXPECT_TRUE(salvato.salvato) << salvato.messaggio.MsgRiga1.toStdString() << " / "
                               << salvato.messaggio.MsgRiga2.toStdString();
  EXPECT_EQ(al.AlbumModificato, Falso);
  EXPECT_TRUE(QFileInfo::exists(i.PercorsoAlbum + QStringLiteral("/dati.txt")));

  // The dated name also contains dots and was accepted above, because the album already had it.
  // This one is new, so the rule against "." applies; no folder is made and the album in memory
  // keeps its name.
  const EsitoComandoSalva rifiutato = salva(QStringLiteral("Nozze.copia"));
  EXPECT_FALSE(rifiutato.salvato);
  EXPECT_TRUE(rifiutato.messaggio.MsgRiga1.contains(QStringLiteral("non è valido")));
  EXPECT_FALSE(QFileInfo::exists(progetti() + QStringLiteral("/Nozze.copia")));
  EXPECT_EQ(al.NomeAlbum, nome);
}

// The longest name a user may give, in characters that take three bytes each on disk: saved,
// exported, imported beside itself with the longest time ("-21-dic-2026-23.59.58"), that album
// saved again and exported in turn, every name made from it fits. One character more is refused
// with its reason, and nothing is written.
TEST_F(Archivi, IlNomePiuLungoTrovaPostoInOgniNomeCheNeNasce) {
  CreaAlbum();
  StatoAlbum& al = q4::album();
  // Saving works on the album in memory, so an existing one is opened first and then saved under
  // the long name.
  al.NomeAlbum = QStringLiteral("Nozze");
  ASSERT_TRUE(ApreReraRidad().riuscita);
  auto salva = [&](const QString& come) {
    ServiziComandoSalva c;
    c.ControlloGenerale = [] { return false; };
    c.ChiediNomeAlbum = [come] { return std::optional<QString>(come); };
    al.AlbumModificato = Vero;
    return EseguiComandoSalva(c);
  };
  auto esporta = [&](const QString& nome) {
    Esportazione e = Export(esportati());
    e.NomeAlbum = nome;
    e.PercorsoAlbum = progetti() + u'/' + nome;
    e.ChiediSovrascrivi = [](const QString&) { return true; };
    return EsportaAlbum(e);
  };

  // The limit is 65 characters and the euro sign takes three bytes in UTF-8, giving 195. The date
  // and time add 21 bytes and ".zip" another 4, so the longest name made here is 220 bytes, below
  // the usual limit of 255 bytes for one file name.
  const QString lungo(CaratteriMassimiNomeAlbum, u'€');
  ASSERT_EQ(lungo.toUtf8().size(), 195);
  const EsitoComandoSalva salvato = salva(lungo);
  ASSERT_TRUE(salvato.salvato) << salvato.messaggio.MsgRiga2.toStdString();
  EXPECT_TRUE(QFileInfo::exists(progetti() + u'/' + lungo + QStringLiteral("/dati.txt")));
  const EsitoArchivio esportato = esporta(lungo);
  ASSERT_TRUE(esportato.riuscita) << esportato.dettaglio.toStdString();

  Importazione imp = Import(esportati() + u'/' + lungo + QStringLiteral(".zip"));
  // A two-digit day, hour, minute and second give the longest suffix a date of this form can have.
  imp.Adesso = QDateTime(QDate(2026, 12, 21), QTime(23, 59, 58));
  const EsitoImportazione importato = importaAlbum(imp);
  ASSERT_TRUE(importato.riuscita) << importato.dettaglio.toStdString();
  const QString datato = lungo + QStringLiteral("-21-dic-2026-23.59.58");
  ASSERT_EQ(importato.NomeAlbum, datato);
  // The dated album becomes the open one, so that saving under its name counts as keeping its own
  // name. Without this the dots in it would make it a new name that is refused.
  al.NomeAlbum = datato;
  ASSERT_TRUE(ApreReraRidad().riuscita);
  const EsitoComandoSalva risalvato = salva(datato);
  EXPECT_TRUE(risalvato.salvato) << risalvato.messaggio.MsgRiga2.toStdString();
  const EsitoArchivio riesportato = esporta(datato);
  EXPECT_TRUE(riesportato.riuscita) << riesportato.dettaglio.toStdString();
  EXPECT_TRUE(QFileInfo::exists(esportati() + u'/' + datato + QStringLiteral(".zip")));

  // At 66 characters the name would take 198 bytes, which the disk would still accept. The refusal
  // therefore comes from the rule on characters, and the unchanged listing shows that it comes
  // before any folder is made.
  const QStringList prima = InProgetti();
  const EsitoComandoSalva rifiutato = salva(lungo + u'€');
  EXPECT_FALSE(rifiutato.salvato);
  EXPECT_EQ(rifiutato.messaggio.MsgRiga1, u"ATTENZIONE: il nome dell'album non è valido!"_qs);
  EXPECT_EQ(rifiutato.messaggio.MsgRiga2,
            u"Il nome dell'album è troppo lungo: al massimo 65 caratteri, ne ha 66."_qs);
  EXPECT_EQ(InProgetti(), prima);
  EXPECT_EQ(al.NomeAlbum, datato);
}

// Refusing to overwrite is a third outcome besides success and failure: riuscita is false,
// annullata is true and the message is empty, so there is nothing to show to a user who just said
// no.
TEST_F(Archivi, UnArchivioGiaPresenteSiSostituisceSoloSeLUtenteLoVuole) {
  CreaAlbum();
  const QString archivio = esportati() + QStringLiteral("/Nozze.zip");
  Scrivi(archivio, "vecchio archivio");
  // The refusal has to come first. It leaves the old archive in place for the second round; the
  // other way round, the old content would already be gone when the refusal is checked.
  for (const bool risposta : {false, true}) {
    SCOPED_TRACE(risposta);
    Esportazione e = Export(esportati());
    QString chiesto;
    e.ChiediSovrascrivi = [&](const QString& d) {
      chiesto = d;
      return risposta;
    };
    const EsitoArchivio r = EsportaAlbum(e);
    // The question carries the full path of the archive about to be replaced, not just its name.
    EXPECT_EQ(chiesto, archivio);
    EXPECT_EQ(r.riuscita, risposta);
    EXPECT_EQ(r.annullata, !risposta);
    EXPECT_EQ(r.messaggio.vuoto(), !risposta);
    EXPECT_EQ(Leggi(archivio) == QByteArray("vecchio archivio"), !risposta);
    EXPECT_EQ(InProgetti(), QStringList{QStringLiteral("Nozze")});
  }
}

// The archive is complete before it is moved to its target, so a failure at that last step must
// still be reported as one, drop the new archive and leave the old one as it was.
TEST_F(Archivi, UnoSpostamentoFallitoNonDiceSuccessoETieneIlVecchioArchivio) {
  CreaAlbum();
  const QString archivio = esportati() + QStringLiteral("/Nozze.zip");
  Scrivi(archivio, "vecchio archivio");
  // The target is made read-only, which stops the replacement. No overwrite question is set on the
  // request, so the outcome is an error with a message and not a cancellation.
  ASSERT_TRUE(fondazione().FileSystem.SetReadOnly(archivio, true).riuscito());
  const EsitoArchivio r = EsportaAlbum(Export(esportati()));
  EXPECT_FALSE(r.riuscita);
  EXPECT_EQ(r.messaggio,
            (Messaggio{QStringLiteral("Si è verificato l'errore: Autorizzazione negata"),
                       QStringLiteral("Risolvi prima il problema e riprova!")}));
  EXPECT_EQ(Leggi(archivio), QByteArray("vecchio archivio"));
  EXPECT_EQ(QDir(esportati()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("Nozze.zip")});
  EXPECT_EQ(InProgetti(), QStringList{QStringLiteral("Nozze")});

  // A chosen folder that is not there.
  const EsitoArchivio m = EsportaAlbum(Export(casa->percorso(u"sparita")));
  EXPECT_FALSE(m.riuscita);
  // Only the fixed beginning is compared, leaving the cause given after it free.
  EXPECT_TRUE(m.messaggio.MsgRiga1.startsWith(QStringLiteral("Si è verificato l'errore: ")));
  EXPECT_EQ(InProgetti(), QStringList{QStringLiteral("Nozze")});
}

TEST_F(Archivi, UnAlbumSenzaCartellaONomeNonValidoNonSiEsporta) {
  // CreaAlbum is not called in this test, so the album's folder does not exist. The message names
  // the path that was looked for.
  const EsitoArchivio r = EsportaAlbum(Export(esportati()));  // never saved
  EXPECT_FALSE(r.riuscita);
  EXPECT_EQ(r.messaggio,
            (Messaggio{QStringLiteral("Esportazione del fotolibro Nozze"),
                       QStringLiteral("ATTENZIONE: si è verificato un errore nell'esportazione!\r"
                                      "Cartella dell'album non trovata: ") +
                           album() + QStringLiteral("\rOperazione non riuscita!")}));
  Esportazione e = Export(esportati());
  // Joined to the chosen folder, this name would put the archive one level above it.
  e.NomeAlbum = QStringLiteral("../Nozze");
  EXPECT_FALSE(EsportaAlbum(e).riuscita);
  EXPECT_TRUE(QDir(esportati()).isEmpty());
}

// An archive counts as an album only if dati.txt and a folder FotoOrigine are both at its top
// level. Each case breaks that in one way, including a FotoOrigine that is a plain file and an
// album wrapped in an extra folder.
TEST_F(Archivi, UnArchivioCheNonEUnAlbumNonLasciaNulla) {
  struct Caso {
    const char* descrizione;
    std::vector<MembroProva> membri;
  };
  const std::vector<Caso> casi = {
      {"no dati.txt", {{"FotoOrigine/a.jpg", "a"}}},
      {"no FotoOrigine", {{"dati.txt", "d"}, {"CopiaFoto/a.jpg", "a"}}},
      {"both one level down", {{"Nozze/dati.txt", "d"}, {"Nozze/FotoOrigine/a.jpg", "a"}}},
      {"FotoOrigine a file", {{"dati.txt", "d"}, {"FotoOrigine", "a"}}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.descrizione);
    // The name is a valid album name, so the import gets past the check on names and has to judge
    // the content.
    const QString archivio = arrivati() + QStringLiteral("/Ricordi.zip");
    ASSERT_TRUE(QDir().mkpath(arrivati()));
    CreaArchivio(Nativo(archivio), c.membri);
    const EsitoImportazione r = importaAlbum(Import(archivio));
    EXPECT_FALSE(r.riuscita);
    EXPECT_EQ(r.messaggio, (Messaggio{QStringLiteral("Il file importato NON è un fotolibro!"),
                                      QStringLiteral("Controllare e riprovare l'importazione")}));
    EXPECT_TRUE(InProgetti().isEmpty()) << InProgetti().join(u' ').toStdString();
  }
}

TEST_F(Archivi, UnArchivioOstileERifiutatoSenzaScrivereNullaFuoriDallaSuaCartella) {
  struct Caso {
    const char* descrizione;
    std::vector<MembroProva> membri;
    const char* motivo;  // a word of the reason the archive layer gives
  };
  // 16 MiB of zero bytes, which deflate shrinks by a factor of about a thousand, to a size in the
  // range of 16 KB.
  const std::string grande(16 << 20, '\0');
  // A third value in a member is its Unix mode, so the link case stores the link's target as
  // content. The last three cases check how a refused name is shown: control and direction
  // characters become "?", so "a", carriage return, "b" reads "a?b", and a very long name keeps
  // its start and end around an ellipsis.
  const std::vector<Caso> casi = {
      {"zip-slip",
       {{"dati.txt", "d"}, {"FotoOrigine/a.jpg", "a"}, {"../../evil.txt", "x"}},
       "non accettato"},
      {"zip-slip with backslashes",
       {{"dati.txt", "d"}, {"FotoOrigine\\..\\..\\..\\evil.txt", "x"}},
       "non accettato"},
      {"absolute path", {{"dati.txt", "d"}, {"/tmp/evil.txt", "x"}}, "non accettato"},
      {"drive letter", {{"dati.txt", "d"}, {"C:\\evil.txt", "x"}}, "non accettato"},
      {"link",
       {{"dati.txt", "d"}, {"FotoOrigine/a.jpg", "/etc/passwd", S_IFLNK | 0777}},
       "collegamento"},
      {"device", {{"dati.txt", "d"}, {"FotoOrigine/a.jpg", "", S_IFCHR | 0644}}, "speciale"},
      {"huge ratio", {{"dati.txt", "d"}, {"FotoOrigine/bomba.jpg", grande}}, "rapporto"},
      {"control characters in a name",
       {{"dati.txt", "d"}, {"FotoOrigine/a\rb\x1b[31m.jpg", "x"}},
       "\"FotoOrigine/a?b?[31m.jpg\" (caratteri di controllo nel nome)"},
      {"a name that turns its text around",
       {{"dati.txt", "d"}, {"../\u202Egpj.exe", "x"}},
       "\"../?gpj.exe\" (percorso che risale"},
      {"a name too long to show",
       {{"dati.txt", "d"}, {"../" + std::string(5000, 'a'), "x"}},
       "aaa\u2026aaa"},
  };
  ASSERT_TRUE(QDir().mkpath(arrivati()));
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.descrizione);
    const QString archivio = arrivati() + QStringLiteral("/Ricordi.zip");
    CreaArchivio(Nativo(archivio), c.membri);
    // Taken after the archive is written, so that only what the import itself does can differ
    // between the two trees.
    auto prima = Albero(Nativo(casa->home()));
    const EsitoImportazione r = importaAlbum(Import(archivio));
    auto dopo = Albero(Nativo(casa->home()));
    EXPECT_FALSE(r.riuscita);
    EXPECT_EQ(r.messaggio.MsgRiga1, QStringLiteral("Importazione del fotolibro Ricordi"));
    // Why, on its own line under the warning: one line of at most 301 characters, nothing in it
    // that would break or disguise the text.
    EXPECT_EQ(r.messaggio.MsgRiga2,
              QStringLiteral("ATTENZIONE: si è verificato un errore nell'importazione!\r") +
                  r.dettaglio + QStringLiteral("\rOperazione non riuscita!"));
    EXPECT_TRUE(r.dettaglio.contains(QString::fromUtf8(c.motivo))) << r.dettaglio.toStdString();
    // A refusal has one of two forms: it quotes the member it did not accept, or it speaks of the
    // compression ratio.
    EXPECT_TRUE(r.dettaglio.startsWith(QStringLiteral("L'archivio contiene un elemento non "
                                                      "accettato: \"")) ||
                r.dettaglio.contains(QStringLiteral("rapporto di compressione sospetto")))
        << r.dettaglio.toStdString();
    EXPECT_TRUE(r.dettaglio.endsWith(u'.')) << r.dettaglio.toStdString();
    EXPECT_LE(r.dettaglio.size(), 301);
    // Looks at the Unicode category of each character: control covers the carriage return and
    // escape, format covers U+202E, which reverses the direction of the text after it.
    for (const QChar ch : r.dettaglio)
      EXPECT_TRUE(ch.category() != QChar::Other_Control && ch.category() != QChar::Other_Format)
          << static_cast<int>(ch.unicode());
    EXPECT_TRUE(dopo == prima) << "something was written: " << r.dettaglio.toStdString();
    EXPECT_TRUE(InProgetti().isEmpty());
    // The absolute path points outside the home folder, where the comparison of trees cannot see
    // it.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/evil.txt")));
  }
}

TEST_F(Archivi, IlNomeCheLArchivioDaSiControllaTutto) {
  ASSERT_TRUE(QDir().mkpath(arrivati()));
  // The content is a valid album each time, so only the name can be the reason. "Temp" is refused
  // in capitals too, "Nozze.2024" has a dot, "a;b" a forbidden character, and ".zip" leaves
  // nothing before the extension.
  for (const char* nome : {"Temp.zip", "TEMP.zip", "Nozze.2024.zip", "a;b.zip", ".zip", "zip"}) {
    SCOPED_TRACE(nome);
    const QString archivio = arrivati() + u'/' + QString::fromLatin1(nome);
    CreaArchivio(Nativo(archivio), {{"dati.txt", "d"}, {"FotoOrigine/a.jpg", "a"}});
    const EsitoImportazione r = importaAlbum(Import(archivio));
    EXPECT_FALSE(r.riuscita);
    EXPECT_TRUE(r.messaggio.MsgRiga1.contains(QStringLiteral("non è valido")))
        << r.messaggio.MsgRiga1.toStdString();
    EXPECT_TRUE(r.messaggio.MsgRiga2.contains(QStringLiteral("Rinominare l'archivio")));
    EXPECT_TRUE(InProgetti().isEmpty());
  }
  // A path that names no archive (a folder chosen without one).
  const EsitoImportazione r = importaAlbum(Import(arrivati() + u'/'));
  EXPECT_FALSE(r.riuscita);
  EXPECT_TRUE(InProgetti().isEmpty());
}

TEST_F(Archivi, IFontDellArchivioNonSiInstallanoMaiNelSistema) {
  const QString sistema = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  QByteArray font = Leggi(sistema);
  // Leggi returns this marker text for a file that is not there. On a machine without the font the
  // test goes on with bytes that are no font, and only the check on the loaded name is skipped.
  const bool conFont = font != QByteArray("<mancante>");
  if (!conFont) font = "non un font";
  ASSERT_TRUE(QDir().mkpath(arrivati()));
  const QString archivio = arrivati() + QStringLiteral("/ConFont.zip");
  CreaArchivio(Nativo(archivio), {{"dati.txt", "d"},
                                  {"FotoOrigine/a.jpg", "a"},
                                  {"fonts/Prova Sans.ttf", font.toStdString()},
                                  {"fonts/leggimi.txt", "licenza"}});
  auto fuoriDalProgetto = [&] {
    auto albero = Albero(Nativo(casa->home()));
    // Drops what lies under "progetti", where imports are meant to write. A find result of 0 means
    // that the path starts with that text, and erase returns the next entry, so the loop advances
    // only when nothing was erased.
    for (auto it = albero.begin(); it != albero.end();)
      it = it->first.find("Documents/QUARNELO4/progetti/") == 0 ? albero.erase(it) : std::next(it);
    return albero;
  };
  const auto prima = fuoriDalProgetto();

  // An ordinary import unpacks the fonts into the album's own folder like any other file and loads
  // none of them.
  const EsitoImportazione normale = importaAlbum(Import(archivio));
  ASSERT_TRUE(normale.riuscita);
  EXPECT_TRUE(normale.FontCaricati.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(normale.PercorsoAlbum + QStringLiteral("/fonts/Prova Sans.ttf")));

  // The same archive again, now with ModoProve on, which is what makes the import load the album's
  // fonts. The list gives their file names, and the text file in the same folder is not among
  // them.
  Importazione prove = Import(archivio);
  prove.ModoProve = true;
  const EsitoImportazione r = importaAlbum(prove);
  ASSERT_TRUE(r.riuscita);
  if (conFont) {
    EXPECT_EQ(r.FontCaricati, QStringList{QStringLiteral("Prova Sans.ttf")});
  }
  EXPECT_FALSE(r.FontCaricati.contains(QStringLiteral("leggimi.txt")));
  // Nothing outside the album folders: no user or system font folder gained a file.
  EXPECT_TRUE(fuoriDalProgetto() == prima);
}

// The label is what follows the last "/" in the message, cut to 50 characters, so a long name can
// lose its extension too. Without a "/" the whole line is used, trimmed of its leading spaces, as
// in "adding: dati.txt". Lines about creating or skipping give no label.
TEST(ArchivioZip, LaRigaDelDettaglioPrendeIlNomeDelFile) {
  struct Caso {
    const char* messaggio;
    const char* etichetta;  // nullptr: none
  };
  const Caso casi[] = {
      {"  adding: FotoOrigine/a.jpg", "a.jpg"},
      {"  inflating: SfondiPersonali/orizzontali/nav/01.jpg", "01.jpg"},
      {"  adding: dati.txt", "adding: dati.txt"},
      {"   creating: FotoOrigine/", nullptr},
      {"  skipping: FotoOrigine/a.jpg", nullptr},
      {"  adding: FotoOrigine/12345678901234567890123456789012345678901234567890XYZ.jpg",
       "12345678901234567890123456789012345678901234567890"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.messaggio);
    const auto e = EtichettaMessaggioZip(QString::fromLatin1(c.messaggio));
    if (c.etichetta) {
      // Must be fatal, since reading the value of an empty optional on the next line is undefined.
      ASSERT_TRUE(e.has_value());
      EXPECT_EQ(*e, QString::fromLatin1(c.etichetta));
    } else {
      EXPECT_FALSE(e.has_value());
    }
  }
  EXPECT_EQ(DomandaSostituzione(QStringLiteral("a.jpg")), QStringLiteral("Overwrite a.jpg?"));
}

// Unpacking onto existing files asks once for each of them, in the order of the archive and with
// the full target path. A "No" keeps that one file and is not an error: the run goes on and still
// ends well.
TEST_F(Archivi, LaDomandaDiSostituzioneLaRispondeLaFinestra) {
  ASSERT_TRUE(QDir().mkpath(arrivati()));
  const QString archivio = arrivati() + QStringLiteral("/x.zip");
  CreaArchivio(Nativo(archivio), {{"a.txt", "nuovo"}, {"b.txt", "nuovo"}});
  const QString cartella = casa->percorso(u"dest");
  Scrivi(cartella + QStringLiteral("/a.txt"), "vecchio");
  Scrivi(cartella + QStringLiteral("/b.txt"), "vecchio");
  std::vector<QString> chiesti;
  const zip::Risultato r = Unzip_Cartella(archivio, cartella, {}, [&](const QString& f) {
    chiesti.push_back(f);
    return f.endsWith(QStringLiteral("a.txt")) ? zip::Sostituzione::Si : zip::Sostituzione::No;
  });
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(chiesti, (std::vector<QString>{cartella + QStringLiteral("/a.txt"),
                                           cartella + QStringLiteral("/b.txt")}));
  EXPECT_EQ(Leggi(cartella + QStringLiteral("/a.txt")), QByteArray("nuovo"));
  EXPECT_EQ(Leggi(cartella + QStringLiteral("/b.txt")), QByteArray("vecchio"));
  // Cancel stops with a failure; without a window the existing file is kept.
  EXPECT_FALSE(Unzip_Cartella(archivio, cartella, {}, [](const QString&) {
                 return zip::Sostituzione::Annulla;
               }).ok());
  // Fresh content, different from the "nuovo" left by the first run, so that a silent overwrite in
  // the next call would be noticed.
  Scrivi(cartella + QStringLiteral("/a.txt"), "mio");
  EXPECT_TRUE(Unzip_Cartella(archivio, cartella).ok());
  EXPECT_EQ(Leggi(cartella + QStringLiteral("/a.txt")), QByteArray("mio"));
}

}  // namespace
