#pragma once
// Where the personal backgrounds live and the operations on their files: the table of the open
// album's format, the move of the old numbered names to the names made of seconds, the name of a
// new background, the in-use test, deletion, and the backup layout.
//
// The collection of the program folder is read from the per-user overlay first and from the
// installation second (an installed program folder is read-only): a name in both is listed once,
// with the overlay's files. Everything the program writes into the collection goes to the
// overlay. The album's own copies lie in the working folder.
//
// Folders in the table end with "/", so a folder followed by a file name is a path.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "album/DatiAlbum.h"
#include "album/RoutineFoto.h"
#include "platform/fs/Esito.h"

namespace q4 {

// One album format as the backgrounds know it.
struct FormatoSfondi {
  QString modello;       // "Modello_O", "Modello_V", "Modello_Q"
  QString cartella;      // "orizzontali", "verticali", "quadrati" (album copies, backups)
  QString etichetta;     // "sfondi orizzontali", ...
  QString formatoAlbum;  // "orizz", "vert", "quad"
};
const std::array<FormatoSfondi, 3>& FormatiSfondi();
// The format of FormatoAlbum ("orizz" for anything not "vert" or "quad").
const FormatoSfondi& FormatoSfondiDi(const QString& formatoAlbum);

// The three collection folders of a model folder, relative to the program folder, in the order
// thumbnail, page size, print size.
enum TagliaSfondo : int { TagliaNav = 0, TagliaPagina = 1, TagliaStampa = 2 };
QString CartellaCollezione(const QString& modello, int taglia);

// ---- the table ------------------------------------------------------------------------------

// The table for the album copies in the three given folders (native, without final "/") and the
// collection of the model folder ("/Modello_O" or "Modello_O"), with the in-use marks of the
// records 1 to numeroPagine.
TabellaSfondiPersonali CostruisciTabellaSfondi(const QString& navAlbum, const QString& paginaAlbum,
                                               const QString& stampaAlbum, const QString& modello,
                                               const std::vector<DatiPagina>& pagine,
                                               int numeroPagine);
// Rebuilds sfondiPersonali().SfondiPersonaliAlbum for the open album's format.
void RiempiArraySfondiPersonali();
// A "G" row, not deleted, whose file name is exactly `nome`.
bool ControllaSfondoExiste(const QString& nome);

// The JPEG names of a folder ("jpg" at the end, letter case ignored), plain files only, hidden
// ones left out.
QStringList FileJpgCartella(const QString& cartella);

// ---- names ----------------------------------------------------------------------------------

// The seconds from 01/01/2008 00:00:00 local time to the moment.
qint64 SecondiDal2008(const QDateTime& momento);
// The number a background file is named by: the whole number its name begins with, a leading
// "-" included ("07.jpg" gives 7, "-89467200.jpg" -89467200); nothing when it begins with no
// digit.
std::optional<double> NumeroNomeSfondo(const QString& nome);
// The same, 0 when the name begins with no digit.
double ValoreNomeSfondo(const QString& nome);
// The lowest number of the current names; below it a name is an old numbered one.
inline constexpr qint64 PrimoNumeroSfondo = 1000;
// "<secondi>.jpg", counted up from `secondi` (from PrimoNumeroSfondo when `secondi` is lower: a
// moment before 2008) until no file of that name lies in any of the folders.
QString NomeSfondoLibero(qint64 secondi, const QStringList& cartelle);

// Moves the old numbered backgrounds (value below 1000) found in `cartelle[0]` to names made of
// the seconds of their last change, free in all three folders; the three files move together or
// not at all, and only then do the records that used the old number take the new one.
struct EsitoRinomina {
  int rinominati = 0;
  QStringList falliti;  // old names left as they were
};
EsitoRinomina SalvaNomePersonalizzate(const std::array<QString, 3>& cartelle,
                                      std::vector<DatiPagina>* pagine, int numeroPagine);
// The album copies of the three formats, with the open album's records.
void NuovoNomePersonalizzate();
void NuovoNomePersonalizzate411();
// The collection of the three formats (the overlay's files; the installation is not written).
void ControllaSfondiPersonalizzati();
// Nothing to copy: the album carries its backgrounds through the save.
void CopiaSfondiPersonalizzati();

// ---- in use, deletion ------------------------------------------------------------------------

// True when a record (covers included) has a background of the personal category whose number
// is the file's.
bool SfondoUsatoNelleRecord(const QString& nomeFile, const std::vector<DatiPagina>& pagine,
                            int numeroPagine);

// The three files of a collection background, by name, in the open album's format: each is the
// overlay's when there, else the installation's.
struct FileSfondo {
  QString nav, pagina, stampa;
};
FileSfondo FileSfondoCollezione(const QString& modello, const QString& nome);

// Deletes the three files of a collection background from the overlay. A background whose
// files lie only in the installation is not deletable.
enum class EsitoCancellazione { Cancellato, SoloInstallazione, Fallito };
struct RisultatoCancellazione {
  EsitoCancellazione esito = EsitoCancellazione::Fallito;
  fs::Esito errore;
};
RisultatoCancellazione CancellaSfondoCollezione(const QString& modello, const QString& nome);

// ---- making ---------------------------------------------------------------------------------

// Print size of a background of the format.
struct MisuraStampaSfondo {
  int larghezza, altezza;
};
MisuraStampaSfondo MisuraStampa(const QString& formatoAlbum);
// The page box of the window for the format, and its ratio.
struct BoxPagina {
  int sinistra, larghezza, altezza;
};
BoxPagina BoxPaginaFormato(const QString& formatoAlbum);

// The three files of a new background written from the picture (the selected part): the print
// size scaled keeping its proportions to the smallest size not below the format's print size in
// either direction, the page size exactly, the thumbnail 136 wide. The name is counted up
// from the seconds of `momento` until free in the three folders of the overlay. On a failed write
// the files already written are removed.
struct EsitoNuovoSfondo {
  bool riuscito = false;
  QString nome;
  FileSfondo file;
  QString errore;  // the file that failed, for the message
};
EsitoNuovoSfondo ScriviNuovoSfondo(const QImage& scelta, const QString& modello,
                                   MisuraStampaSfondo stampa, int paginaLarghezza,
                                   int paginaAltezza, qint64 secondi, int filtro);
// The collection's row ("G") of a background written so: its three folders and its name.
RigaSfondoPersonale RigaNuovoSfondo(const EsitoNuovoSfondo& e);

// ---- backup and restore ---------------------------------------------------------------------

// Copies every ".jpg" (letter case ignored; plain files, not hidden) of each pair (from, to);
// the target folders must exist. Counts the failures and keeps the first reason.
struct EsitoCopiaSfondi {
  int copiati = 0;
  int falliti = 0;
  QString primoErrore;
  // The restore: the entries of the backup that were not taken, each as
  // "<format>/<size>/<name>: why".
  int scartati = 0;
  QStringList nomiScartati;
};

// Progress of a copy: the format, files done and the format's total.
using AvanzamentoCopiaSfondi =
    std::function<void(const FormatoSfondi& formato, int fatti, int totale)>;
// The whole collection (overlay and installation) into the backup layout under `destinazione`,
// its folders created where missing; files of the same name replaced, others kept.
EsitoCopiaSfondi BackupSfondi(const QString& destinazione, const AvanzamentoCopiaSfondi& passo);
// A backup's backgrounds into the collection of the overlay, replacing those of the same name.
// Only pictures are taken: plain files (no link, folder or special file) named as the
// collection names them (a number, ".jpg"), decoding as JPEG, within the size a background can
// have; every other entry is counted and named. A background's files go in together or not at
// all, and only when the backup holds every size of it that the collection has.
EsitoCopiaSfondi RipristinaSfondi(const QString& sorgente, const AvanzamentoCopiaSfondi& passo);

// A folder holds a backup when its six folders of the test exist.
bool ContieneBackupSfondi(const QString& cartella);
// The reason a typed folder name cannot be used, or none.
std::optional<QString> MotivoNomeCartellaNonValido(const QString& nome);

}  // namespace q4
