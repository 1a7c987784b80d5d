#include "editing/photos/AggiornaLivello.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "album/AiutiFinestra.h"
#include "album/FilePagina.h"
#include "album/FinestraPagina.h"
#include "album/LivelliCanvas.h"
#include "album/RoutineFoto.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/ComuniFoto.h"
#include "editing/photos/Effetti.h"
#include "editing/photos/MisuraFoto.h"
#include "editing/photos/StatoFoto.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/text/Numeri.h"

namespace q4 {

namespace {

// The photo layer FotoCorrente of the canvas and its slot, when both exist.
DatiFoto* SlotDelLivello(const imaging::ImageCanvas& canvas) {
  const int livello = album().FotoCorrente;
  if (livello < 1 || livello >= canvas.LayersCount()) return nullptr;
  return SlotFotoCorrente();
}

// The loader by the extension after the last dot, in any letter case: the intake keeps names
// such as ".jpeg" and ".TIFF", whose previews must draw again like any other.
bool CaricaPerEstensione(imaging::ImageCanvas& immagine, const QString& percorso,
                         const QString& nome) {
  const QString n = nome.trimmed();
  const qsizetype punto = n.lastIndexOf(u'.');
  if (punto < 0 || n.indexOf(u'\\', punto) >= 0 || n.indexOf(u'/', punto) >= 0) return false;
  const QString estensione = n.mid(punto + 1).toLower();
  if (estensione == u"bmp") return immagine.LoadFromFileBmp(percorso);
  if (estensione == u"jpg" || estensione == u"jpeg") return immagine.LoadFromFileJpeg(percorso);
  if (estensione == u"tif" || estensione == u"tiff") return immagine.LoadFromFileTiff(percorso);
  if (estensione == u"psd") return immagine.LoadFromFilePsd(percorso);
  if (estensione == u"png") return immagine.LoadFromFilePng(percorso);
  return false;
}

}  // namespace

void Ripristina_La_Foto_Locale(FinestraPagina& f) {
  if (!f.ImageEnX1) return;
  imaging::ImageCanvas& canvas = *f.ImageEnX1;
  DatiFoto* slot = SlotDelLivello(canvas);
  if (!slot) return;
  const int livello = album().FotoCorrente;
  canvas.LayersSetVisible(livello, false);

  imaging::ImageCanvas locale;
  imaging::ImageCanvas& x2 = f.ImageEnX2 ? *f.ImageEnX2 : locale;
  x2.Clear();
  x2.RemoveAllLayers();
  if (fondazione().MsgConElenco != Falso) x2.RemoveAllObjects();
  // Empty for a stored name that would leave the working folder.
  const QString percorso = AnteprimaFoto(slot->NomeFotoLocale);
  const bool caricata =
      !percorso.isEmpty() && CaricaPerEstensione(x2, percorso, slot->NomeFotoLocale);
  x2.LayersSetResampleFilter(x2.LayersCurrent() < 0 ? 0 : x2.LayersCurrent(), 0);

  canvas.LayersSetVisible(livello, false);
  canvas.LayersCurrent(livello);
  if (caricata) {
    ApplicaModificheFoto(x2, *slot);
    x2.AssignFrom(canvas);  // the layer takes the picture unturned
  }
  canvas.LayersSetResampleFilter(livello, 0);
  canvas.LoadFromFileIEV(FileOggettiPagina(album().PaginaCorrente));
}

QPoint AngoloConOmbra(const DatiFoto& slot, std::uint8_t ombra) {
  const int prima = slot.Ombra == 1 ? 1 : 0, dopo = ombra == 1 ? 1 : 0;
  const double d = (prima - dopo) * SpostamentoOmbra;
  return {Pixel(slot.PosX + d).value_or(slot.PosX), Pixel(slot.PosY + d).value_or(slot.PosY)};
}

void OmbraNelRecord(DatiFoto& slot, std::uint8_t ombra) {
  const QPoint angolo = AngoloConOmbra(slot, ombra);
  slot.PosX = static_cast<std::int16_t>(angolo.x());
  slot.PosY = static_cast<std::int16_t>(angolo.y());
  slot.Ombra = ombra;
}

void MetteOmbra(imaging::ImageCanvas& canvas) {
  const int livello = canvas.LayersCurrent();
  if (livello <= 0) return;
  DatiFoto* slot = SlotFotoCorrente();
  const int x0 = canvas.LayersGetPosX(album().FotoCorrente);
  const int y0 = canvas.LayersGetPosY(album().FotoCorrente);
  canvas.LayersAddShadow(RaggioOmbra, 2, 2, true, QStringLiteral("50,50,50"));
  if (!slot) return;
  slot->Ombra = 1;
  canvas.LayersSetPosX(album().FotoCorrente,
                       static_cast<int>(std::nearbyint(x0 - SpostamentoOmbra)));
  canvas.LayersSetPosY(album().FotoCorrente,
                       static_cast<int>(std::nearbyint(y0 - SpostamentoOmbra)));
  // The photo with its shadow takes the slot's own size. Every command that reads the size back
  // from the layer (a click, the grow and shrink buttons, a typed angle) stores what it finds, so
  // a shadow drawn larger than the slot made the photo grow at every drawing, even when shrunk.
  if (slot->Orientamento == u"V") {
    if (const auto h = Pixel(slot->Altezza)) canvas.Resample(-1, *h);
  } else {
    if (const auto w = Pixel(slot->Larghezza)) canvas.Resample(*w, -1);
  }
}

void aggiornaLivello(FinestraPagina& f) {
  if (!f.ImageEnX1) return;
  imaging::ImageCanvas& canvas = *f.ImageEnX1;
  DatiFoto* slot = SlotDelLivello(canvas);
  if (!slot) return;
  const int L = album().FotoCorrente;
  Abilita(f.PictPagina, false);
  if (canvas.LayersCurrent() != L) canvas.LayersCurrent(L);

  Ripristina_La_Foto_Locale(f);
  // Never a picture the page's files could not hold with the other photos: a size from a damaged
  // or foreign record, or a turn that widens the photo, is dressed at the largest that fits.
  LimitaMisuraFoto(canvas, L, *slot);

  // The box from the stored side that matches the orientation and the photo's own ratio.
  if (slot->Orientamento == u"O") {
    const auto w = Pixel(slot->Larghezza);
    const auto h =
        slot->RapportoDim != 0 ? Pixel(slot->Larghezza / slot->RapportoDim) : std::nullopt;
    if (w) canvas.LayersSetWidth(L, *w);
    if (h) canvas.LayersSetHeight(L, *h);
  } else {
    const auto h = Pixel(slot->Altezza);
    const auto w = Pixel(static_cast<double>(slot->Altezza) * slot->RapportoDim);
    if (h) canvas.LayersSetHeight(L, *h);
    if (w) canvas.LayersSetWidth(L, *w);
  }
  canvas.LayersFixSizes(L);
  slot->Larghezza = static_cast<float>(canvas.LayersGetWidth(L));
  slot->Altezza = static_cast<float>(canvas.LayersGetHeight(L));

  // Mask, frame, shadow, in this order: a frame that reloads the photo (a shape or a fillet)
  // replaces the mask, an overlay frame is merged onto it. The frame replaces the layer's
  // picture, so its data string is kept across it.
  if (!slot->Maschera.isEmpty()) {
    bool valido = false;
    const int numero = NumeroDescrittore(slot->Maschera, &valido);
    if (valido) foto().NumeroEffetto = static_cast<std::int16_t>(numero);
    metteMaschera(f);
  }
  if (!slot->Cornice.isEmpty()) {
    const QString dati = canvas.LayersGetName(L);
    bool valido = false;
    const int numero = NumeroDescrittore(slot->Cornice, &valido);
    if (valido) foto().NumeroEffetto = static_cast<std::int16_t>(numero);
    MetteCornice(f);
    canvas.LayersSetName(L, dati);
  }
  if (slot->Ombra == 1) MetteOmbra(canvas);
  canvas.LayersSetTransparency(L, slot->Trasparenza);
  canvas.SetInteractionOption(QStringLiteral("MOVELAYERS"), QStringLiteral("1"));

  if (slot->Rotazione != 0) {
    canvas.LayersSetRotation(L, slot->Rotazione);
    canvas.LayersFixRotation(L);
    LasciaScorrereEventi();
    if (slot->Orientamento == u"V") {
      if (const auto h = Pixel(slot->Altezza)) canvas.Resample(-1, *h);
    } else {
      if (const auto w = Pixel(slot->Larghezza)) canvas.Resample(*w, -1);
    }
    slot->Altezza = static_cast<float>(canvas.LayersGetHeight(L));
    slot->Larghezza = static_cast<float>(canvas.LayersGetWidth(L));
    if (canvas.LayersGetHeight(L) != 0) {
      slot->ParamRitaglio = slot->ParamRitaglio.section(QLatin1Char('|'), 0, 0) +
                            QStringLiteral("|") +
                            text::CStrDouble(static_cast<double>(canvas.LayersGetWidth(L)) /
                                             canvas.LayersGetHeight(L));
      aggiornaLayerStringa(canvas, CampoParamRitaglio, slot->ParamRitaglio);
    }
    LasciaScorrereEventi();
    LasciaScorrereEventi();
  }

  canvas.LayersSetPosX(L, slot->PosX);
  canvas.LayersSetPosY(L, slot->PosY);
  canvas.LayersFixSizes(L);
  LasciaScorrereEventi();
  Abilita(f.PictPagina, true);
  if (statoPagine().RicostruisciDaRecord == Falso)
    canvas.LayersSetVisible(L, slot->Bloccata == Falso || f.MostraBloccataDopoRebuild);
}

void IlluminaLIvelli(imaging::ImageCanvas& canvas) {
  DatiPagina* pagina = RecordCorrente();
  if (!pagina) return;
  const int ultimo = std::min(canvas.LayersCount() - 1, int(UltimoSlot));
  for (int i = 1; i <= ultimo; ++i)
    if (const DatiFoto* slot = SlotFoto(*pagina, i))
      canvas.LayersSetTransparency(i, slot->Trasparenza);
}

}  // namespace q4
