#pragma once
// The hand-over of a print job: what the print commands and the two print dialogs choose and
// the render window reads. One struct for the run, reached through stampa(); the tests start
// each case from resetStampa(). Whether facing pages are joined stays the page editor's
// statoPagine().PagineAccoppiate, which its start-up and the cover editor set too.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "album/DatiAlbum.h"

namespace q4 {

struct StatoStampa {
  // 0 nothing picked (as 1); 1: sheets of pages 0 and 1, 2 and 3, ...; 2: pages 1 and 2, ...
  std::uint8_t OpzioneAccoppiamento = 0;
  Flag StampaCopertina = Falso;  // the cover is drawn after the pages
  // The range dialog's "stampa copertina": the cover alone, no page at all.
  Flag SoloCopertina = Falso;
  Flag IntervalloScelto = Falso;  // only the pages StampaDaPagina to StampaAPagina
  std::int16_t StampaDaPagina = 0;
  std::int16_t StampaAPagina = 0;
  Flag StampaPDF = Falso;               // the job also writes the PDF files
  Flag FormatoStampaInvertito = Falso;  // pages and sheets in the other printer's sizes
  Flag StampaInCorso = Falso;           // a print command has started a job
  Flag StampaAnnullata = Falso;         // the user stopped the job (Cancel of the render window)

  // What the last job of the render window ended with: nothing failed, or the lines to tell.
  bool UltimoLavoroRiuscito = false;
  bool UltimoLavoroAnnullato = false;
  QStringList UltimiErrori;
  QStringList UltimiPdf;  // the PDF files it wrote, in the order they are opened
};

StatoStampa& stampa();
void resetStampa();

}  // namespace q4
