/*
 * Carries a value from 0 to 255 from the photo and background opacity bars to the canvas, the
 * album data and the percentage labels. Both paths first check whether the mouse is down on the
 * canvas, and in that case touch the label alone. Otherwise the layer is changed first, then the
 * record and the layer's data string, and the history step comes last. Callers that set the
 * background bar from code pass through the same steps as a user's drag.
 */
#include "editing/canvas/BarreOpacita.h"

#include <QStringList>

#include "album/AiutiFinestra.h"
#include "album/FinestraPagina.h"
#include "album/LivelliCanvas.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "platform/forms/controls.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/text/Numeri.h"

namespace q4 {

QString TestoPercentuale(int valore) {
  // Integer division cuts the fraction: 254 gives 25400 / 255 = 99, so only a full 255 reads
  // "100%".
  return QString::number(valore * 100 / 255) + QStringLiteral("%");
}

void ApplicaOpacitaFoto(FinestraPagina& f, bool conPasso) {
  if (!f.HScroll1 || !f.ImageEnX1) return;
  const int v = f.HScroll1->Value();
  const QString percentuale = TestoPercentuale(v);
  if (statoCanvas().MouseGiuCanvas != Falso) {
    ScriviEtichetta(f.LabPerCento, percentuale);
    return;
  }
  const int foto = album().FotoCorrente;
  f.ImageEnX1->LayersSetTransparency(foto, v);
  // Without a slot the layer and the label still change, but nothing is stored for the photo.
  if (DatiFoto* slot = SlotFotoCorrente()) {
    slot->Trasparenza = static_cast<std::int16_t>(v);
    aggiornaLayerStringa(*f.ImageEnX1, CampoTrasparenza, QStringLiteral(" ") + text::CStrLong(v));
  }
  ScriviEtichetta(f.LabPerCento, percentuale);
  if (conPasso) SalvaPassiStoria(f, QStringLiteral("opacità ") + percentuale);
}

void HScroll2_Change(FinestraPagina& f) {
  if (!f.HScroll2) return;
  ApplicaOpacitaSfondo(f, f.HScroll2->Value());
}

void ApplicaOpacitaSfondo(FinestraPagina& f, int v, bool conPasso) {
  const QString percentuale = TestoPercentuale(v);
  if (statoCanvas().MouseGiuCanvas != Falso) {
    ScriviEtichetta(f.LabPerCento_sfondo, percentuale);
    return;
  }
  StatoAlbum& a = album();
  // Layer 0 is the background, so making it current also drops any photo selection.
  a.FotoCorrente = 0;
  if (f.ImageEnX1) f.ImageEnX1->LayersSetTransparency(0, v);
  DatiPagina* pagina = RecordCorrente();
  if (pagina) {
    // Only the level changes; a descriptor of fewer than four parts stays as it is.
    const QStringList parti = pagina->Sfondo.split(QLatin1Char('|'));
    if (parti.size() >= 4)
      pagina->Sfondo = parti[0] + QStringLiteral("|") + text::CStrLong(v) + QStringLiteral("|") +
                       parti[2] + QStringLiteral("|") + parti[3];
    // Both fields are written again even when the descriptor was left as it was.
    if (f.ImageEnX1) {
      aggiornaLayerStringa(*f.ImageEnX1, CampoDescrittoreSfondo, pagina->Sfondo);
      aggiornaLayerStringa(*f.ImageEnX1, CampoNumeroModello,
                           TestoNumeroModello(pagina->NumeroModello));
    }
  }
  ScriviEtichetta(f.LabPerCento_sfondo, percentuale);
  if (conPasso && f.SfondoSenzaStoria == Falso && f.ImageEnX1)
    SalvaPassiStoria(f, QStringLiteral("opacità sfondo ") + percentuale);
}

void ImpostaBarraSfondo(FinestraPagina& f, int valore) {
  if (!f.HScroll2) {
    ApplicaOpacitaSfondo(f, valore);
    return;
  }
  f.HScroll2->SetValue(valore);
  // A bar already at `valore` raises no Change, so this call makes sure the steps run in that case
  // too.
  if (f.HScroll2_Change)
    f.HScroll2_Change();
  else
    HScroll2_Change(f);
}

}  // namespace q4
