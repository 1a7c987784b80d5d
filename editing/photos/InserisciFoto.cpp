/*
 * Turns a click on a strip thumbnail into a photo layer on the page's canvas, and derives a
 * photo's orientation letter and info line. The click handler leaves the thumbnail index and the
 * insertion point in the shared photo state, and the insertion reads them from there, so both must
 * be set before it runs. The insertion writes the screen copy first, then fills the page slot, the
 * canvas layer and the layer's string under one common index, and closes with a history step. The
 * thumbnail leaves the strip only after the insertion has returned true.
 */
#include "editing/photos/InserisciFoto.h"

#include <cmath>

#include "album/AiutiFinestra.h"
#include "album/AnteprimeFoto.h"
#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/FinestraPagina.h"
#include "album/LivelliCanvas.h"
#include "editing/canvas/Misure.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/photos/ComuniFoto.h"
#include "editing/photos/FinestraFoto.h"
#include "editing/photos/MisuraFoto.h"
#include "editing/photos/StatoFoto.h"
#include "foundation/CMouseBusy.h"
#include "foundation/NomeEstensione.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/controls.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ThumbStrip.h"
#include "platform/text/Numeri.h"

namespace q4 {

namespace {

constexpr int LatoIniziale = 180;
constexpr int MassimoFoto = 20;

}  // namespace

// The tolerance test comes last so that it overrides the letter chosen by the plain comparison.
// With a tolerance of 5, 1003 x 1000 gives "Q" and 1006 x 1000 gives "O"; with 0 only equal sides
// give "Q".
QString Orientamento_Foto(const imaging::ImageCanvas& canvas, int tolleranza) {
  const double w = text::Val(canvas.GetIOProperty(QStringLiteral("WIDTH")));
  const double h = std::nearbyint(text::Val(canvas.GetIOProperty(QStringLiteral("HEIGHT"))));
  QString lettera = QStringLiteral("Q");
  if (w > h) lettera = QStringLiteral("O");
  if (w < h) lettera = QStringLiteral("V");
  if (std::fabs(w - h) <= tolleranza) lettera = QStringLiteral("Q");
  return lettera;
}

void AggiornaCoordinateFoto(imaging::ImageCanvas& canvas) {
  const int L = canvas.LayersCurrent();
  DatiPagina* pagina = RecordCorrente();
  // The layer index doubles as the slot index, so it must be valid in both the slot array and the
  // canvas. Layer 0 has no photo box to record.
  if (pagina && L >= 1 && L <= UltimoSlot && L < canvas.LayersCount()) {
    DatiFoto& slot = pagina->Foto[static_cast<size_t>(L)];
    slot.PosX = static_cast<std::int16_t>(canvas.LayersGetPosX(L));
    slot.PosY = static_cast<std::int16_t>(canvas.LayersGetPosY(L));
    slot.Larghezza = static_cast<float>(canvas.LayersGetWidth(L));
    slot.Altezza = static_cast<float>(canvas.LayersGetHeight(L));
  }
  album().AlbumModificato = Vero;
}

void BoxIniziale(double rapporto, int& larghezza, int& altezza) {
  larghezza = altezza = LatoIniziale;
  // Written as a negated comparison so that NaN is caught along with zero and negative ratios; all
  // of them keep the 180 x 180 square. Otherwise the long side stays 180: a ratio of 1.5 gives 180
  // x 120, and 0.75 gives 135 x 180.
  if (!(rapporto > 0) || !std::isfinite(rapporto) || rapporto == 1) return;
  if (rapporto < 1)
    larghezza = static_cast<int>(std::nearbyint(LatoIniziale * rapporto));
  else
    altezza = static_cast<int>(std::nearbyint(LatoIniziale / rapporto));
}

bool InserisciLaFoto(FinestraFoto& ff) {
  if (!ff.pagina || !ff.pagina->ImageEnX1 || !ff.ImageEnMultiX1) return false;
  FinestraPagina& fp = *ff.pagina;
  imaging::ImageCanvas& canvas = *fp.ImageEnX1;
  StatoFoto& s = foto();
  const QString percorso = ff.ImageEnMultiX1->ThumbFileName(s.IndiceFotoElenco);
  if (percorso.isEmpty() || s.RimozioneMiniatura != Falso) return false;
  // The count includes layer 0, so 20 photos make 21 layers and are refused here. With 20 layers
  // the new index is 20, the last slot.
  if (canvas.LayersCount() > MassimoFoto) {
    MessaggioFoto(QStringLiteral("Non puoi inserire più di 20 foto!"));
    return false;
  }
  DatiPagina* pagina = RecordCorrente();
  if (!pagina) return false;
  CMouseBusy clessidra;

  const int k = canvas.LayersCount();
  const NomeDiviso nome = DividiNomeFile(percorso);
  // Work goes on in a copy of the slot, so a photo that cannot be read leaves the page's own slot
  // as it was. Fields not set below keep the value the slot already had.
  DatiFoto nuovo = pagina->Foto[static_cast<size_t>(k)];
  nuovo.NomeFotoOrigine = QStringLiteral("\\") + nome.base + nome.estensione;
  // Page and layer index are part of the name, so the same photo placed twice gets two files: base
  // "mare", extension ".jpg", page 3, layer 2 give "\mare_3_2.jpg".
  nuovo.NomeFotoLocale = QStringLiteral("\\%1_%2_%3%4")
                             .arg(nome.base)
                             .arg(album().PaginaCorrente)
                             .arg(k)
                             .arg(nome.estensione);
  nuovo.ParamRitaglio.clear();

  // The screen copy first: a photo that cannot be read places nothing.
  imaging::ImageCanvas locale;
  imaging::ImageCanvas& x2 = fp.ImageEnX2 ? *fp.ImageEnX2 : locale;
  if (CreaAnteprimaFoto(x2, nuovo) != EsitoAnteprima::Scritta) {
    // The busy state ends before the message, which waits for the user.
    clessidra.Revert();
    MessaggioFoto(QStringLiteral("impossibile leggere la foto ") + nome.base + nome.estensione);
    return false;
  }
  // Reads the sizes from the canvas that has just made the screen copy, so it cannot move above
  // that call.
  nuovo.Orientamento = Orientamento_Foto(x2, fp.TolleranzaQuadrata);

  album().FotoCorrente = static_cast<std::uint8_t>(k);
  pagina->Foto[static_cast<size_t>(k)] = nuovo;
  DatiFoto& slot = pagina->Foto[static_cast<size_t>(k)];

  canvas.LayersAdd();
  canvas.LoadFromFile(AnteprimaFoto(slot.NomeFotoLocale));
  canvas.LayersSetResampleFilter(k, 0);
  // Width and height are taken before the layer is given its box, because the ratio must be that
  // of the loaded picture. A height of 0 yields ratio 0, which BoxIniziale answers with a square.
  const int w = canvas.LayersGetWidth(k);
  canvas.SystemDPI(300);
  canvas.SetDPI(300, 300);
  canvas.SetIOProperty(QStringLiteral("JPEG_QUALITY"), QStringLiteral("100"));
  canvas.SetInteractionOption(QStringLiteral("MOVELAYERS"), QStringLiteral("1"));
  const int h = canvas.LayersGetHeight(k);
  slot.RapportoDim = h != 0 ? static_cast<float>(static_cast<double>(w) / h) : 0.f;

  int larghezza = 0, altezza = 0;
  BoxIniziale(slot.RapportoDim, larghezza, altezza);
  const double zoom = fp.Zoom();
  // The insertion point is in zoomed view units and the layer position in canvas pixels: a point
  // of 30 at zoom 0.5 lands at 60. The position is set before the size limit, which depends on
  // where the corner lies.
  canvas.LayersSetPosX(k, static_cast<int>(std::nearbyint(s.PuntoInserimentoX / zoom)));
  canvas.LayersSetPosY(k, static_cast<int>(std::nearbyint(s.PuntoInserimentoY / zoom)));
  // Within what the page's files can hold with the photos already on it.
  LimitaRiquadroFoto(canvas, k, {canvas.LayersGetPosX(k), canvas.LayersGetPosY(k)},
                     {slot.RapportoDim, 0, false}, larghezza, altezza);
  canvas.LayersSetHeight(k, altezza);
  canvas.LayersSetWidth(k, larghezza);
  canvas.LayersFixSizes(k);
  // Has to follow the final position and size, since it copies the layer's box into the slot as it
  // stands now.
  AggiornaCoordinateFoto(canvas);

  azzeraEffettiLayer(canvas);
  // The layer's string repeats the slot's values, so a field changed in one place must be changed
  // in the other.
  aggiornaLayerStringa(canvas, CampoNomeFotoOrigine, slot.NomeFotoOrigine);
  aggiornaLayerStringa(canvas, CampoNomeFotoLocale, slot.NomeFotoLocale);
  aggiornaLayerStringa(canvas, CampoRapportoDim, text::CStrSingle(slot.RapportoDim));
  aggiornaLayerStringa(canvas, CampoOrientamento, slot.Orientamento);
  aggiornaLayerStringa(canvas, CampoParamRitaglio, QString());

  SalvaPassiStoria(fp, QStringLiteral("inserisce foto"));
  album().AlbumModificato = Vero;
  --album().NumeroFotoInserite;
  foto().StatoPulsantiFoto[0] = Vero;
  LasciaScorrereEventi();
  return true;
}

EsitoClicFoto ImageEnMultiX1_ThumbClick(FinestraFoto& ff, int indice) {
  StatoFoto& s = foto();
  // ThumbRemove below can raise this same handler again; the guard makes that nested click return
  // before it places another photo.
  if (s.RimozioneMiniatura != Falso) {
    s.RimozioneMiniatura = Falso;
    return {true, false};
  }
  if (!ff.pagina || !ff.pagina->ImageEnX1 || !ff.ImageEnMultiX1) return {};
  FinestraPagina& fp = *ff.pagina;
  imaging::ImageCanvas& canvas = *fp.ImageEnX1;
  s.IndiceFotoElenco = static_cast<std::int16_t>(indice);
  bool posata = false;
  {
    // Lives only in this block, so the busy state is over before the window's boxes are refreshed.
    CMouseBusy clessidra;
    // The cascade: 10 pixels further for every photo, back to 10 before it leaves the canvas.
    const QSize tela = canvas.CanvasSize();
    // On a canvas 400 high the offset runs up to 380; the next step, 390, exceeds 400 - 20 and
    // restarts at 10. The offset advances even if the photo is then refused.
    fp.ScartoInserimento = static_cast<std::int16_t>(fp.ScartoInserimento + 10);
    if (tela.width() - 20 < fp.ScartoInserimento || tela.height() - 20 < fp.ScartoInserimento)
      fp.ScartoInserimento = 10;
    s.PuntoInserimentoX = s.PuntoInserimentoY = fp.ScartoInserimento;
    QWidget* striscia = fp.ImageEnMultiX[0];
    // Pending events are processed while the photo is being placed, so an enabled strip could
    // start a second insertion inside this one.
    Abilita(striscia, false);
    posata = InserisciLaFoto(ff);
    LasciaScorrereEventi();
    if (posata) {
      s.RimozioneMiniatura = Vero;
      ff.ImageEnMultiX1->ThumbRemove(indice);
      // Clears the guard also when the removal raised no click; left set, it would swallow the
      // user's next one.
      s.RimozioneMiniatura = Falso;
    }
    Abilita(striscia, true);
  }
  // The photo just placed is the chosen one: the window's boxes and angle box are its own.
  if (posata) {
    // MostraFotoScelta stands in for the separate refreshes when the window supplies it; otherwise
    // each available one runs, with the angle shown as 0.
    if (ff.MostraFotoScelta) {
      ff.MostraFotoScelta();
    } else {
      if (ff.MisureWH_legge) ff.MisureWH_legge();
      if (ff.MisureXY_legge) ff.MisureXY_legge();
      if (ff.TextGradi) ff.TextGradi->SetText(TestoGradi(0));
    }
  }
  return {false, posata};
}

QString FormatoFoto(const QString& percorso, int livello) {
  imaging::ImageCanvas lettore;
  double W = 0, H = 0;
  if (!percorso.isEmpty() && lettore.ParamsFromFile(percorso)) {
    W = text::Val(lettore.GetIOProperty(QStringLiteral("WIDTH")));
    H = text::Val(lettore.GetIOProperty(QStringLiteral("HEIGHT")));
  }
  double w = 0, h = 0;
  const DatiPagina* pagina = RecordCorrente();
  if (pagina && livello >= 0 && livello <= UltimoSlot) {
    const DatiFoto& slot = pagina->Foto[static_cast<size_t>(livello)];
    const double mm = fondazione().MmPerPixel;
    // Slot sizes are pixels, turned into whole millimetres. Without a page or a valid slot the
    // line reads 0x0.
    w = std::nearbyint(mm * slot.Larghezza);
    h = std::nearbyint(mm * slot.Altezza);
  }
  const QString misura =
      QStringLiteral("  (%1x%2 mm.)").arg(static_cast<long long>(w)).arg(static_cast<long long>(h));
  long long centesimi = 0;
  // Short side over long side, in hundredths, so upright and landscape files match alike: 3000 x
  // 2000 gives 67 and 4000 x 3000 gives 75. Square or unreadable files stay at 0 and fall to
  // "extra".
  if (W > 0 && H > 0 && W != H)
    centesimi = static_cast<long long>(std::nearbyint(std::min(W, H) / std::max(W, H) * 100));
  if (centesimi == 67) return QStringLiteral("  formato 3:2 ") + misura;
  if (centesimi == 75) return QStringLiteral("  formato 4:3 ") + misura;
  return QStringLiteral("  formato extra  ") + misura;
}

}  // namespace q4
