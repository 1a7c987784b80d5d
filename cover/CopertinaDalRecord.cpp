#include "cover/CopertinaDalRecord.h"

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/FinestraPagina.h"
#include "album/GeometriaFormato.h"
#include "album/SfondiPersonali.h"
#include "album/SfondoPagina.h"
#include "cover/EffettiCopertina.h"
#include "cover/GeometriaCopertina.h"
#include "editing/pages/CostruzionePagina.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"

namespace q4 {

void CostruisceCopertinaDalRecord(FinestraPagina& finestra, float larghezzaDorso) {
  StatoAlbum& a = album();
  DatiPagina* r = RecordPagina(1);
  if (!r) return;
  finestra.ScartoInserimento = 0;
  if (r->NumeroModello == 0) r->NumeroModello = 2;
  a.ModelloCorrente = r->NumeroModello;
  if (r->Sfondo.isEmpty()) r->Sfondo = QStringLiteral("pittorico\\ | 255 | False | False");
  a.FotoCorrente = 0;
  const StatoFondazione& f = fondazione();
  CostruisceDalRecord(
      finestra, *r, 1,
      PercorsoSfondoRecord(r->Sfondo, a.ModelloCorrente, finestra.SfondiPersonaliAlbum),
      MisuraSfondoCopertina(f.CopertinaLarghezza, larghezzaDorso, f.CopertinaAltezza));
}

bool CostruisceESalvaLaCopertina() {
  StatoAlbum& a = album();
  if (!RecordPagina(1)) return false;
  const std::int16_t pagina = a.PaginaCorrente;
  const std::uint8_t foto = a.FotoCorrente;
  const double modello = a.ModelloCorrente;
  ImpostaFormatoCopertina();
  const float dorso = LarghezzaDorsoAlbum();
  // Canvases of their own, as the cover editor's read and write a cover's files: the page canvas
  // keeps the page it shows.
  imaging::ImageCanvas tela, appoggio;
  tela.SetFileLimits(LimitiFilePagina());
  appoggio.SetFileLimits(LimitiFilePagina());
  FinestraPagina copertina;
  copertina.ImageEnX1 = &tela;
  copertina.ImageEnX2 = &appoggio;
  copertina.SfondiPersonaliAlbum = &sfondiPersonali().SfondiPersonaliAlbum;
  // The photos dressed as the cover editor's view dresses them.
  copertina.TolleranzaQuadrata = 0;
  copertina.MostraBloccataDopoRebuild = true;
  a.PaginaCorrente = 1;
  // As the cover editor opens it: from its layers file when that reads (its texts from the
  // record when its objects file does not), from its record otherwise.
  const bool daiFile = fondazione().FileSystem.FileExists(FileLivelliPagina(1)) &&
                       CaricaDaiFilePagina(copertina, *RecordPagina(1), 1);
  if (daiFile)
    for (int i = 0; i < tela.LayersCount(); ++i) tela.LayersSetSelected(i, false);
  else
    CostruisceCopertinaDalRecord(copertina, dorso);
  const bool scritti = SalvaLivelliPagina_lyr(tela, 1);
  a.PaginaCorrente = pagina;
  a.FotoCorrente = foto;
  a.ModelloCorrente = modello;
  return scritti;
}

}  // namespace q4
