#include "editing/pages/AggiornaDati.h"

#include "album/AiutiFinestra.h"
#include "album/FinestraPagina.h"
#include "album/LivelliCanvas.h"
#include "editing/canvas/BarreOpacita.h"
#include "editing/pages/StatoPagine.h"
#include "foundation/ArchiviPulsanti.h"
#include "platform/forms/controls.h"
#include "platform/imaging/ImageCanvas.h"

namespace q4 {

namespace {

// The picture of the grey and sepia buttons: pressed while the toning is on.
void ImmaginePulsanteTono(ui::PictureBox* pulsante, bool premuto) {
  if (!pulsante) return;
  pulsante->SetPicture(ImmaginePulsantiBis(premuto ? QStringLiteral("Pict_applica_press")
                                                   : QStringLiteral("Pict_applica_norm")));
}

}  // namespace

void AggiornaDati(FinestraPagina& f) {
  if (!f.ImageEnX1) return;
  imaging::ImageCanvas& canvas = *f.ImageEnX1;
  LasciaScorrereEventi();
  DatiPagina* pagina = RecordCorrente();
  if (!pagina) return;

  // The model number is read with the rest before the opacity step below writes the record's
  // number into the background layer's string, so string and record keep the number shown.
  const EsitoLetturaPagina esito = AggiornaPaginaDaLivelli(*pagina, LivelliDelCanvas(canvas));
  if (esito.NuovaStringaSfondo) canvas.LayersSetName(0, *esito.NuovaStringaSfondo);

  canvas.LayersCurrent(0);
  ImmaginePulsanteTono(f.PictSeppia, false);
  ImmaginePulsanteTono(f.PictGrigio, false);
  statoPagine().SfondoGrigio = Falso;
  statoPagine().SfondoSeppia = Falso;
  // A background shown in sepia is not toned again: each toning of a toned picture lightens it.
  const bool seppia = esito.Sfondo.Seppia;
  const bool grigio = esito.Sfondo.Grigio;
  if (seppia ? !SfondoGiaInSeppia(canvas) : grigio) TonaSfondo(canvas, grigio, seppia);
  if (grigio) {
    ImmaginePulsanteTono(f.PictGrigio, true);
    statoPagine().SfondoGrigio = Vero;
  }
  if (seppia) {
    ImmaginePulsanteTono(f.PictSeppia, true);
    statoPagine().SfondoSeppia = Vero;
  }

  if (esito.Sfondo.Livello) {
    f.SfondoSenzaStoria = Vero;
    ImpostaBarraSfondo(f, *esito.Sfondo.Livello);
    LasciaScorrereEventi();
    f.SfondoSenzaStoria = Falso;
  }
  LasciaScorrereEventi();
}

void Aggiorna_PaginaAlbum(FinestraPagina& f) { AggiornaDati(f); }

}  // namespace q4
