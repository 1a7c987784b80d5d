#pragma once
// The working folder a previous run left behind, dealt with at start-up.
//
// The working folder holds the only copy of the open album's unsaved changes. A run that ends
// by the exit command deletes it; a run closed by the window system with nothing unsaved leaves
// it with a mark of the clean close. What the start-up finds:
//   - no working folder: nothing to do;
//   - a folder with the clean-close mark, or one without a single file (partial copies aside):
//     deleted;
//   - any other folder (the run ended abnormally: a crash, a kill, a power cut): moved aside,
//     whole but for the partial copies the stop cut short (they are deleted), into the data
//     folder under a dated name; the user is told where, and that it holds
//     the pages' files of that session but not its records (those were in memory), so the album
//     opens as last saved;
//   - a folder that cannot be deleted is moved aside the same way;
//   - a folder that can be neither deleted nor moved is left alone and the program must stop.
// Afterwards the working folder does not exist, and of the folders moved aside only the newest
// CartelleRecuperoTenute are kept (the one just made among them): the others are deleted and
// named to the user, and one that could not be deleted is named with the reason.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/fs/Esito.h"
#include "platform/fs/FileSystem.h"
#include "project/CartellaTemp.h"

namespace q4 {

struct EsitoCartellaLavoro {
  enum class Caso {
    Assente,     // there was no working folder
    Cancellata,  // deleted: nothing of value was in it
    Recuperata,  // left by an abnormal end: moved aside
    Spostata,    // could not be deleted: moved aside
    Bloccata,    // could be neither deleted nor moved: the program must stop
  };
  Caso caso = Caso::Assente;
  QString spostataIn;  // the folder it now is, for Recuperata and Spostata
  fs::Esito errore;    // why it could not be deleted or moved
  QStringList tolte;   // the names of the older folders moved aside that were deleted
  // The older folders whose deletion failed (often halfway: what came before the failing entry
  // is gone), with why and where it stopped.
  struct NonTolta {
    QString nome;
    fs::Esito errore;
  };
  std::vector<NonTolta> nonTolte;
};

// How many folders moved aside the start-up keeps.
inline constexpr int CartelleRecuperoTenute = 3;

// The dated folder name: "lavoro non salvato 2024-12-18 19.55.03"; a name already taken in the
// data folder gets " (2)", " (3)", ... appended. Returns the full path.
QString CartellaRecupero(const fs::FileSystem& fs, const QString& percorsoDati,
                         const QDateTime& quando);
// The names of the folders of the data folder that CartellaRecupero makes, oldest first (by the
// date in the name, then the number); a link, a file or a name that is not of that form is none.
QStringList CartelleRecupero(const QString& percorsoDati);

// The two folder operations the start-up needs: deleting the whole working folder (read-only
// files too) and moving it aside by a rename.
struct OperazioniCartella {
  std::function<fs::Esito(const QString& cartella)> Cancella;
  std::function<fs::Esito(const QString& da, const QString& a)> Sposta;
};
// The operations of the file-system object, or those a test put in place.
OperazioniCartella OperazioniCartellaInUso(const fs::FileSystem& fs);
// Tests: a folder that the system would refuse to delete or move; std::nullopt goes back.
void ImpostaOperazioniCartellaPerProva(std::optional<OperazioniCartella> op);

EsitoCartellaLavoro PreparaCartellaLavoro(const fs::FileSystem& fs, const OperazioniCartella& op,
                                          const QString& percorsoLavoro,
                                          const QString& percorsoDati, const QDateTime& adesso);

// Whose working folder the message tells of: the previous run's, found at start-up, or that of
// the album just closed, which the close could not delete and deals with as the start-up does.
enum class MomentoCartellaLavoro { Avvio, Chiusura };

// The two lines of the message the user is shown for the outcome; empty lines for the cases
// that need no message (Assente, Cancellata).
void MessaggioCartellaLavoro(const EsitoCartellaLavoro& esito, const QString& percorsoLavoro,
                             QString& riga1, QString& riga2,
                             MomentoCartellaLavoro momento = MomentoCartellaLavoro::Avvio);

// The refusal when the projects folder of the data folder cannot be made.
void MessaggioCartellaProgetti(const QString& progetti, QString& riga1, QString& riga2);

}  // namespace q4
