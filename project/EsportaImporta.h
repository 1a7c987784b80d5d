#pragma once
// Export of a saved album as one ZIP archive for the lab, and import of such an archive as a new
// album in "progetti". Both return what the window shows; the questions they ask go through
// callbacks the window answers.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/zip/Zip.h"
#include "project/Avanzamento.h"
#include "project/Messaggio.h"

namespace q4 {

struct EsitoArchivio {
  bool riuscita = false;
  bool annullata = false;  // the user said no to a question: nothing changed, nothing to show
  Messaggio messaggio;     // the one message to show (empty when annullata)
  QString dettaglio;       // the technical reason of a failure, for a log
};

struct Esportazione {
  QString CartellaScelta;  // the folder the user chose, with or without a final separator
  QString NomeAlbum;
  QString PercorsoAlbum;  // the saved album folder in "progetti"
  QString PercorsoDati;
  // "L'album esiste già! Vuoi sovrascriverlo?" with Annulla, asked when the target exists;
  // given the target, true to go on. Without it an existing target is replaced.
  std::function<bool(const QString& destinazione)> ChiediSovrascrivi;
  Avanzamento avanzamento;
};

// EsportaAlbum: packs the saved album folder into an archive beside it in "progetti", then moves
// the archive into the chosen folder as NomeAlbum + ".zip". An archive already there is replaced
// only once the new one is whole beside it; on any failure the old one stays and no archive is
// left in "progetti". Sets CartellaEsportazione (chosen folder + album name).
EsitoArchivio EsportaAlbum(const Esportazione& e);

// A name of "progetti" that is the hidden folder an import unpacks into
// (".importazione-<process>-<number>").
bool CartellaImportazione(const QString& nome);
// True when no import writes that folder any more: its process is gone, or is this one (an
// import runs to its end before the window does anything else).
bool ImportazioneAbbandonata(const QString& nome);

struct Importazione {
  QString Archivio;  // the chosen archive's full path
  QString PercorsoDati;
  bool ModoProve = false;  // the test mode ("ProveN.txt" present): the archive's fonts are loaded
  QDateTime Adesso;        // for the name of an album already present; invalid: the clock
  std::function<zip::Sostituzione(const QString& file)> ChiediSostituzione;
  Avanzamento avanzamento;
};

// A failed import's dettaglio is the reason its message shows on the line under the warning:
// Italian, the archive's names made safe to show, the album's folder in place of the hidden one
// the archive was unpacked into.
struct EsitoImportazione : EsitoArchivio {
  QString NomeAlbum;         // the name the imported album took
  QString PercorsoAlbum;     // its folder in "progetti"
  QStringList FontCaricati;  // the fonts loaded into the running program (test mode only)
};

// The name an archive gives its album: its file name less the last four characters.
QString NomeDaArchivio(const QString& archivio);
// name + "-" + "dd-mmm-yyyy" (Italian month abbreviation) + "-" + "h.m.s" without leading zeros.
QString NomeConDataOra(const QString& nome, const QDateTime& quando);

// importaAlbum: the archive is unpacked into a fresh hidden folder in "progetti", accepted only
// when its top level holds "dati.txt" and "FotoOrigine", and then moved into place under its
// name (with the date and time when an album of that name exists). A refused or failed import
// deletes its folder. Fonts inside are never installed into the system: in the test mode they
// are loaded into the running program only, until it exits. The new album's folder comes back
// in the result; the PercorsoAlbum of the album in memory is left alone, so an open album keeps
// exporting and saving its own folder.
EsitoImportazione importaAlbum(const Importazione& i);

}  // namespace q4
