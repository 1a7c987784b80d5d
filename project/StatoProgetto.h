#pragma once
// The module state of project storage: the album settings the project file carries besides
// those of the album records, the paths of the saved album, the state the open leaves, and the
// problem list that the open and the album check fill for the error window. One instance for
// the run, reached through progetto(); the tests start each case from resetProgetto().
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "album/DatiAlbum.h"

namespace q4 {

// One line of the problem list: its text and, on a line that names a page, that page's number
// as the user sees it (record index - 2) as text; empty on every other line.
struct RigaErrore {
  QString Testo;
  QString Pagina;

  bool operator==(const RigaErrore&) const = default;
};

struct StatoProgetto {
  // ---- album settings held in the project file besides the records -------------------------
  Flag AlbumProvini = Falso;     // an album of contact sheets
  QString CodiceFotografo;       // the photographer's affiliation code held in memory
  QString CodiceFotografoAlbum;  // the code the album was last saved with
  QString StileVersioni;         // the version history (header line 5)
  QString VersioneAlbumAperto;   // the version text of an album older than 4.2.0, as opened
  QString RigaVersioneAlbum;     // line 1 of the project file as read by the last open
  Flag AlbumPrima421 = Falso;    // the open album was saved by a version before 4.2.1
  QString SuffissoLayout;        // "_Lab" for the photographic printer (not "quad"), else empty
  std::int16_t NumeroModelloStampa = 0;  // 30 with "_Lab", else 0

  // ---- the saved album -------------------------------------------------------------------
  QString PercorsoAlbum;         // PercorsoDati + "/progetti/" + NomeAlbum; empty until saved,
                                 // opened or imported
  QString PercorsoFotoStampa;    // PercorsoAlbum + "/FotoStampa"
  QString CartellaEsportazione;  // the export folder followed by the album name
  // Source photos the delete-photos window removed from the working folder since the album was
  // opened or last saved (file names): a new photo taken in under one of them is no copy cut
  // short of the saved photo, and the save takes it.
  QStringList FotoOrigineCancellate;

  // ---- the open (values of the page editor window the open sets) -------------------------
  Flag AperturaFallita = Falso;         // the last open was refused or failed
  Flag VecchioAlbumConfermato = Falso;  // the notice about an older version was confirmed
  QString VersioneIniziale;             // the first version of the history, blanks kept

  // ---- problem list of the album check and of the open ------------------------------------
  std::vector<RigaErrore> ElencoErrori = std::vector<RigaErrore>(1);  // entry 0 never used
  std::int16_t NumeroErrori = 0;
  QString FaseControllo;          // "ANTEPRIME", "FOTOORIGINE" or "COPIAFOTO"
  Flag ControlloInCorso = Falso;  // the list being shown names photos

  // ---- the album information box ------------------------------------------------------------
  std::array<QString, 7> RigheInfoAlbum;  // 1 format, 2 printer, 3 pages, 4 placed, 6 left
  // The open album was made by the new command. The versions the box shows are the project's
  // (VersioneIniziale, RigaVersioneAlbum above).
  Flag AlbumNuovo = Falso;
};

StatoProgetto& progetto();
void resetProgetto();

// The problem list emptied to its unused entry 0.
void SvuotaElencoErrori();
// Adds a line at the end of the problem list.
void AggiungiErrore(const QString& testo, const QString& pagina = {});

}  // namespace q4
