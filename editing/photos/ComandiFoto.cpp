#include "editing/photos/ComandiFoto.h"

#include <QFile>
#include <QPoint>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>

#include "album/AiutiFinestra.h"
#include "album/AnteprimeFoto.h"
#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/FinestraPagina.h"
#include "album/LivelliCanvas.h"
#include "album/RoutineFoto.h"
#include "album/SfondoPagina.h"
#include "editing/canvas/Misure.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/pages/AggiornaDati.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/PagineNascoste.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/AggiornaLivello.h"
#include "editing/photos/ComuniFoto.h"
#include "editing/photos/Effetti.h"
#include "editing/photos/FinestraFoto.h"
#include "editing/photos/InserisciFoto.h"
#include "editing/photos/MisuraFoto.h"
#include "editing/photos/StatoFoto.h"
#include "foundation/CMouseBusy.h"
#include "foundation/FormMsgRotate.h"
#include "foundation/Forms.h"
#include "foundation/Marcatori.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/controls.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ThumbStrip.h"
#include "platform/text/Numeri.h"

namespace q4 {

namespace {

constexpr int LarghezzaMinima = 8;

imaging::ImageCanvas* Tela(FinestraFoto& ff) { return ff.pagina ? ff.pagina->ImageEnX1 : nullptr; }

bool Ambito(const char* nome) { return album().AmbitoFoto == QLatin1String(nome); }

void Chiama(const std::function<void()>& f) {
  if (f) f();
}

void Passo(FinestraFoto& ff, const QString& azione) {
  if (Tela(ff)) SalvaPassiStoria(*ff.pagina, azione);
}

// The slot of layer k of the shown page when that layer holds a photo.
DatiFoto* SlotFotoDelLivello(imaging::ImageCanvas& canvas, int k) {
  DatiPagina* p = RecordCorrente();
  if (!p || k < 1 || k > UltimoSlot || k >= canvas.LayersCount()) return nullptr;
  return &p->Foto[static_cast<size_t>(k)];
}

// The selected photo: FotoCorrente, a layer of the canvas.
DatiFoto* FotoScelta(imaging::ImageCanvas& canvas) {
  return SlotFotoDelLivello(canvas, album().FotoCorrente);
}

void Seleziona(imaging::ImageCanvas& canvas, int k) {
  album().FotoCorrente = static_cast<std::uint8_t>(k);
  canvas.LayersCurrent(k);
}

QString TestoOmbra(std::uint8_t ombra) {
  return ombra == 1 ? QStringLiteral("1") : QStringLiteral("0");
}

// Navigator strip i (1 to 6) is in view: its left above 0 in a vertical album, else its top.
bool StrisciaInVista(const FinestraPagina& fp, int i) {
  const QWidget* s = fp.ImageEnMultiX[static_cast<size_t>(i - 1)];
  if (!s) return false;
  return album().FormatoAlbum == QLatin1String("vert") ? s->x() > 0 : s->y() > 0;
}

// The common preconditions of the commands of the selected photo alone.
bool SoloFotoScelta(imaging::ImageCanvas& canvas) {
  const DatiFoto* slot = FotoScelta(canvas);
  return Ambito("foto") && album().FotoCorrente != 0 && canvas.LayersCurrent() >= 1 && slot &&
         slot->Bloccata == Falso;
}

}  // namespace

void MostraUltimaFotoScelta(FinestraFoto& ff) {
  Chiama(ff.MostraFotoScelta);
  imaging::ImageCanvas* canvas = Tela(ff);
  if (canvas && FotoScelta(*canvas)) {
    EtichettaFotoSelezionata(ff);
  } else if (const DatiPagina* p = RecordCorrente(); p && ff.pagina) {
    // No photo is chosen: the line names the page's background, as after a delete, and never
    // the photo chosen before.
    ScriviEtichetta(ff.pagina->LabNomeFoto, DidascaliaSfondo(*p).value_or(QString()));
  }
}

// ---- restore ----------------------------------------------------------------------------------

bool RipristinaLaFoto(FinestraFoto& ff) {
  imaging::ImageCanvas* c = Tela(ff);
  if (!c) return false;
  imaging::ImageCanvas& canvas = *c;
  FinestraPagina& fp = *ff.pagina;
  const int k = album().FotoCorrente;
  DatiFoto* slot = SlotFotoDelLivello(canvas, k);
  if (!slot) return false;
  Abilita(fp.PictPagina, false);
  CMouseBusy clessidra;

  // The source first: the screen copy is written only from a photo that was read.
  imaging::ImageCanvas locale;
  imaging::ImageCanvas& x2 = fp.ImageEnX2 ? *fp.ImageEnX2 : locale;
  DatiFoto sorgente = *slot;
  sorgente.ParamRitaglio.clear();
  if (CreaAnteprimaFoto(x2, sorgente) != EsitoAnteprima::Scritta) {
    clessidra.Revert();
    Abilita(fp.PictPagina, true);
    MessaggioFoto(QStringLiteral("impossibile leggere la foto ") + slot->NomeFotoOrigine.mid(1));
    return false;
  }
  // The copy goes only when no other placement of the photo shows its crop or red-eye result;
  // this slot draws from the source either way.
  const QString copia = CopiaElaborata(*slot);
  if (!copia.isEmpty() && QFile::exists(copia) && !CopiaElaborataUsataAltrove(*slot))
    QFile::remove(copia);
  slot->ParamRitaglio = slot->ParamRitaglio.section(u'|', 1);
  if (!slot->ParamRitaglio.isEmpty()) slot->ParamRitaglio.prepend(u'|');

  canvas.LayersSetVisible(k, false);
  canvas.LayersRemove(k);
  if (canvas.LayersCount() == k)
    canvas.LayersAdd();
  else
    canvas.LayersInsert(k);
  canvas.LayersSetVisible(canvas.LayersCurrent(), false);
  album().FotoCorrente = static_cast<std::uint8_t>(canvas.LayersCurrent());
  const int L = album().FotoCorrente;
  canvas.LoadFromFile(AnteprimaFoto(slot->NomeFotoLocale));
  canvas.LayersSetResampleFilter(L, 0);
  const int w = canvas.LayersGetWidth(L);
  canvas.SystemDPI(300);
  canvas.SetDPI(300, 300);
  canvas.SetIOProperty(QStringLiteral("JPEG_QUALITY"), QStringLiteral("100"));
  canvas.SetInteractionOption(QStringLiteral("MOVELAYERS"), QStringLiteral("1"));
  canvas.SetInteractionOption(QStringLiteral("RESIZELAYERS"), QStringLiteral("1"));
  const int h = canvas.LayersGetHeight(L);
  slot->RapportoDim = h != 0 ? static_cast<float>(static_cast<double>(w) / h) : 0.f;
  // The letter of the screen copy just loaded, not of the source: at 700 pixels wide a nearly
  // square photo falls within the tolerance of a square one.
  slot->Orientamento = Orientamento_Foto(canvas, fp.TolleranzaQuadrata);

  int larghezza = 0, altezza = 0;
  BoxIniziale(slot->RapportoDim, larghezza, altezza);
  const double zoom = fp.Zoom();
  canvas.LayersSetPosX(L, static_cast<int>(std::nearbyint(foto().PuntoInserimentoX / zoom)));
  canvas.LayersSetPosY(L, static_cast<int>(std::nearbyint(foto().PuntoInserimentoY / zoom)));
  // Within what the page's files can hold with the other photos.
  LimitaRiquadroFoto(canvas, L, {canvas.LayersGetPosX(L), canvas.LayersGetPosY(L)},
                     {slot->RapportoDim, 0, false}, larghezza, altezza);
  canvas.LayersSetHeight(L, altezza);
  canvas.LayersSetWidth(L, larghezza);
  canvas.LayersFixSizes(L);
  AggiornaCoordinateFoto(canvas);
  LasciaScorrereEventi();
  canvas.LayersSetVisible(L, true);
  clessidra.Revert();
  Abilita(fp.PictPagina, true);
  return true;
}

namespace {

// One photo back to its source, at its old corner, without any effect.
void RipristinaUna(FinestraFoto& ff, imaging::ImageCanvas& canvas, int k) {
  Seleziona(canvas, k);
  canvas.LayersSetVisible(k, false);
  DatiFoto* slot = SlotFotoDelLivello(canvas, k);
  if (!slot) return;
  // The photo, no longer grown by a shadow, keeps its own corner.
  const QPoint angolo = AngoloConOmbra(*slot, 0);
  const auto x = static_cast<std::int16_t>(angolo.x() < 0 ? 10 : angolo.x());
  const auto y = static_cast<std::int16_t>(angolo.y() < 0 ? 10 : angolo.y());
  if (!RipristinaLaFoto(ff)) {
    canvas.LayersSetVisible(k, true);
    return;
  }
  album().FotoCorrente = static_cast<std::uint8_t>(k);
  slot->PosX = x;
  slot->PosY = y;
  slot->Bloccata = Falso;
  slot->Riflette.clear();
  slot->VariazioneColori.clear();
  slot->LumContrSatur.clear();
  slot->Grigio = Falso;
  slot->Rotazione = 0;
  slot->Cornice.clear();
  slot->Maschera.clear();
  slot->Ombra = 0;
  slot->ParamRitaglio.clear();
  slot->Trasparenza = 255;
  canvas.LayersSetPosX(k, x);
  canvas.LayersSetPosY(k, y);
  canvas.LayersSetLocked(k, false);
  canvas.LayersSetVisible(k, true);
  azzeraEffettiLayer(canvas);
  aggiornaLayerStringa(canvas, CampoNomeFotoOrigine, slot->NomeFotoOrigine);
  aggiornaLayerStringa(canvas, CampoNomeFotoLocale, slot->NomeFotoLocale);
  aggiornaLayerStringa(canvas, CampoRapportoDim, text::CStrSingle(slot->RapportoDim));
  aggiornaLayerStringa(canvas, CampoOrientamento, slot->Orientamento);
}

}  // namespace

void Pict_ripristina_Click(FinestraFoto& ff) {
  imaging::ImageCanvas* c = Tela(ff);
  if (!c || Ambito("album") || album().FotoCorrente == 0 || c->LayersCurrent() < 1) return;
  imaging::ImageCanvas& canvas = *c;
  FinestraPagina& fp = *ff.pagina;
  Abilita(fp.Finestra, false);
  if (Ambito("foto")) {
    RipristinaUna(ff, canvas, album().FotoCorrente);
  } else if (Ambito("pagina")) {
    Mostra(fp.PictOpzioniEffetti, false);
    for (int k = 1; k <= UltimoSlot; ++k) {
      const DatiFoto* slot = SlotFotoDelLivello(canvas, k);
      // Locked photos too: the restore takes the lock away with every other effect.
      if (!slot || slot->NomeFotoLocale.isEmpty()) continue;
      RipristinaUna(ff, canvas, k);
    }
  }
  AggiornaDati(fp);
  Passo(ff, QStringLiteral("ripristina"));
  Mostra(ff.Pic_contenitore_puls_foto, false);
  canvas.LayersCurrent(0);
  // No photo stays chosen, as after a delete: the boxes are empty and typing in them moves
  // nothing, and the line under the page names the page's background.
  album().FotoCorrente = 0;
  Chiama(ff.MostraFotoScelta);
  if (const DatiPagina* p = RecordCorrente())
    ScriviEtichetta(fp.LabNomeFoto, DidascaliaSfondo(*p).value_or(QString()));
  Mostra(fp.PictOpzioniEffetti, true);
  if (StrisciaInVista(fp, 4)) Chiama(ff.RiempiElencoLayout);
  Abilita(fp.Finestra, true);
}

// ---- layer order --------------------------------------------------------------------------------

namespace {

void DopoSpostamento(imaging::ImageCanvas& canvas) {
  canvas.UpdateView();
  album().FotoCorrente = static_cast<std::uint8_t>(std::max(0, canvas.LayersCurrent()));
  LasciaScorrereEventi();
}

}  // namespace

void InverteLivelliFoto(FinestraFoto& ff, int a, int b) {
  imaging::ImageCanvas* c = Tela(ff);
  DatiPagina* p = RecordCorrente();
  if (!c || !p || a == b || !SlotFotoDelLivello(*c, a) || !SlotFotoDelLivello(*c, b)) return;
  std::swap(p->Foto[static_cast<size_t>(a)], p->Foto[static_cast<size_t>(b)]);
  c->LayersMove(a, b);
  DopoSpostamento(*c);
}

void LivelliFotoPrimoPiano(FinestraFoto& ff, int f) {
  imaging::ImageCanvas* c = Tela(ff);
  DatiPagina* p = RecordCorrente();
  if (!c || !p || !SlotFotoDelLivello(*c, f)) return;
  const int n = c->LayersCount();
  const DatiFoto copia = p->Foto[static_cast<size_t>(f)];
  for (int i = f + 1; i <= n - 1; ++i)
    p->Foto[static_cast<size_t>(i - 1)] = p->Foto[static_cast<size_t>(i)];
  p->Foto[static_cast<size_t>(n - 1)] = copia;
  c->LayersMove(f, n - 1);
  DopoSpostamento(*c);
  Passo(ff, QStringLiteral("cambia livello 'primo piano'"));
}

void LivelliFotoInFonfo(FinestraFoto& ff, int f) {
  imaging::ImageCanvas* c = Tela(ff);
  DatiPagina* p = RecordCorrente();
  if (!c || !p || !SlotFotoDelLivello(*c, f)) return;
  const DatiFoto copia = p->Foto[static_cast<size_t>(f)];
  for (int i = f - 1; i >= 1; --i)
    p->Foto[static_cast<size_t>(i + 1)] = p->Foto[static_cast<size_t>(i)];
  p->Foto[1] = copia;
  c->LayersMove(f, 1);
  DopoSpostamento(*c);
  Passo(ff, QStringLiteral("cambia livello 'in fondo'"));
}

namespace {

void UnPosto(FinestraFoto& ff, int verso) {
  imaging::ImageCanvas* c = Tela(ff);
  if (!c) return;
  const int cur = c->LayersCurrent();
  if (verso > 0 && (cur == c->LayersCount() - 1 || cur < 1)) return;
  if (verso < 0 && cur < 2) return;
  if (!Ambito("foto")) return;
  Abilita(ff.pagina->Finestra, false);
  InverteLivelliFoto(ff, cur, cur + verso);
  Chiama(ff.SpostaLineeGuida);
  Passo(ff, QStringLiteral("cambia livello"));
  Abilita(ff.pagina->Finestra, true);
}

}  // namespace

void Pict_PortaSu_Click(FinestraFoto& ff) { UnPosto(ff, +1); }
void Pict_PortaGiu_Click(FinestraFoto& ff) { UnPosto(ff, -1); }

// ---- shadow ---------------------------------------------------------------------------------

namespace {

void OmbraSingola(FinestraFoto& ff, imaging::ImageCanvas& canvas, DatiFoto& slot) {
  slot.Cornice.clear();
  aggiornaLayerStringa(canvas, CampoCornice, QString());
  slot.Maschera.clear();
  aggiornaLayerStringa(canvas, CampoMaschera, QString());
  slot.Ombra = 1;
  aggiornaLayerStringa(canvas, CampoOmbra, TestoOmbra(1));
  const int k = album().FotoCorrente;
  const int x0 = canvas.LayersGetPosX(k), y0 = canvas.LayersGetPosY(k);
  aggiornaLivello(*ff.pagina);
  // The shadow grows the picture to the left and above: the photo itself stays where it was.
  canvas.LayersSetPosX(k, Pixel(x0 - SpostamentoOmbra).value_or(x0));
  canvas.LayersSetPosY(k, Pixel(y0 - SpostamentoOmbra).value_or(y0));
  slot.PosX = static_cast<std::int16_t>(canvas.LayersGetPosX(k));
  slot.PosY = static_cast<std::int16_t>(canvas.LayersGetPosY(k));
}

void TogliOmbraSingola(FinestraFoto& ff, imaging::ImageCanvas& canvas, DatiFoto& slot) {
  const bool aveva = slot.Ombra == 1;
  slot.Ombra = 0;
  aggiornaLayerStringa(canvas, CampoOmbra, TestoOmbra(0));
  const int k = album().FotoCorrente;
  const int x0 = canvas.LayersGetPosX(k), y0 = canvas.LayersGetPosY(k);
  salvaParametriFoto(*ff.pagina);
  aggiornaLivello(*ff.pagina);
  ripristinaParametriFoto(*ff.pagina);
  const double d = aveva ? SpostamentoOmbra : 0;
  canvas.LayersSetPosX(k, Pixel(x0 + d).value_or(x0));
  canvas.LayersSetPosY(k, Pixel(y0 + d).value_or(y0));
  slot.PosX = static_cast<std::int16_t>(canvas.LayersGetPosX(k));
  slot.PosY = static_cast<std::int16_t>(canvas.LayersGetPosY(k));
  canvas.LoadFromFileIEV(FileOggettiPagina(album().PaginaCorrente));
}

// The album scope: every photo of every album page, locked ones included, gets the shadow (or
// loses it) in its record, in its own place, the pages are built again from their records, and the
// kept page is shown again.
void OmbraAlbum(FinestraFoto& ff, bool ombra) {
  FinestraPagina& fp = *ff.pagina;
  StatoAlbum& a = album();
  const QString didascalia = LeggiEtichetta(fp.LabCaricamentiInCorso);
  const std::int16_t tenuta = a.PaginaCorrente;
  Mostra(fp.PictPagina, false);
  Mostra(fp.PictOpzioniEffetti, false);
  Mostra(fp.Picture5, true);
  for (int p = 3; p <= UltimaPaginaAlbum(); ++p) {
    DatiPagina* pagina = RecordPagina(p);
    if (!pagina) continue;
    a.PaginaCorrente = static_cast<std::int16_t>(p);
    for (int k = 1; k <= UltimoSlot; ++k) {
      DatiFoto& slot = pagina->Foto[static_cast<size_t>(k)];
      if (slot.NomeFotoLocale.isEmpty()) continue;
      a.FotoCorrente = static_cast<std::uint8_t>(k);
      OmbraNelRecord(slot, ombra ? 1 : 0);
      if (ombra) {
        slot.Cornice.clear();
        slot.Maschera.clear();
      }
    }
  }
  CostruisceLePagineNascoste(fp);
  a.PaginaCorrente = tenuta;
  statoPagine().DirezionePagina = Falso;
  Mostra(fp.PictPagina, true);
  Mostra(fp.Picture5, false);
  Chiama(fp.PulsantiNavigPagine);
  ScriviEtichetta(fp.LabCaricamentiInCorso, didascalia);
}

}  // namespace

void Pict_ombra_Click(FinestraFoto& ff) {
  imaging::ImageCanvas* c = Tela(ff);
  if (!c) return;
  imaging::ImageCanvas& canvas = *c;
  DatiFoto* scelta = FotoScelta(canvas);
  if (!scelta || scelta->Ombra == 1 || scelta->Bloccata != Falso) return;
  FinestraPagina& fp = *ff.pagina;
  if (ff.MostraPulsante) ff.MostraPulsante(ff.Pict_ombra, QStringLiteral("PictOmbra_press"), false);
  Abilita(fp.Finestra, false);
  if (Ambito("foto")) {
    OmbraSingola(ff, canvas, *scelta);
  } else if (Ambito("pagina")) {
    Mostra(fp.PictOpzioniEffetti, false);
    for (int k = 1; k <= UltimoSlot; ++k) {
      DatiFoto* slot = SlotFotoDelLivello(canvas, k);
      if (!slot || slot->NomeFotoLocale.isEmpty() || slot->Ombra != 0) continue;
      Seleziona(canvas, k);
      OmbraSingola(ff, canvas, *slot);
    }
    MostraUltimaFotoScelta(ff);
  } else if (Ambito("album")) {
    OmbraAlbum(ff, true);
  }
  Chiama(ff.MisureXY_legge);
  Passo(ff, QStringLiteral("ombra sì"));
  Abilita(fp.Finestra, true);
  Mostra(fp.PictOpzioniEffetti, true);
  canvas.UpdateView();
}

void Pict_ombra_OFF_Click(FinestraFoto& ff) {
  imaging::ImageCanvas* c = Tela(ff);
  if (!c) return;
  imaging::ImageCanvas& canvas = *c;
  DatiFoto* scelta = FotoScelta(canvas);
  if (!scelta || scelta->Ombra == 0 || scelta->Bloccata != Falso || !scelta->Cornice.isEmpty() ||
      !scelta->Maschera.isEmpty())
    return;
  FinestraPagina& fp = *ff.pagina;
  if (ff.MostraPulsante) ff.MostraPulsante(ff.Pict_ombra, QStringLiteral("PictOmbra_press"), false);
  Abilita(fp.Finestra, false);
  if (Ambito("foto")) {
    TogliOmbraSingola(ff, canvas, *scelta);
  } else if (Ambito("pagina")) {
    Mostra(fp.PictOpzioniEffetti, false);
    for (int k = 1; k <= UltimoSlot; ++k) {
      DatiFoto* slot = SlotFotoDelLivello(canvas, k);
      if (!slot || slot->NomeFotoLocale.isEmpty()) continue;
      Seleziona(canvas, k);
      TogliOmbraSingola(ff, canvas, *slot);
    }
    MostraUltimaFotoScelta(ff);
  } else if (Ambito("album")) {
    OmbraAlbum(ff, false);
  }
  Passo(ff, QStringLiteral("ombra no"));
  Mostra(fp.PictOpzioniEffetti, true);
  Chiama(ff.MisureXY_legge);
  Abilita(fp.Finestra, true);
  canvas.UpdateView();
}

// ---- lock and delete --------------------------------------------------------------------------

void Pict_BloccaFoto_Click(FinestraFoto& ff) {
  imaging::ImageCanvas* c = Tela(ff);
  if (!c) return;
  imaging::ImageCanvas& canvas = *c;
  const DatiFoto* scelta = FotoScelta(canvas);
  if (!scelta) return;
  const bool v = scelta->Bloccata == Falso;
  if (ff.MostraPulsante)
    ff.MostraPulsante(
        ff.Pict_BloccaFoto,
        v ? QStringLiteral("Pict_blocca_OFF_press") : QStringLiteral("Pict_blocca_press"), false);
  // The step keeps the page as it was before the change.
  Passo(ff, v ? QStringLiteral("blocca FOTO") : QStringLiteral("sblocca FOTO"));
  auto blocca = [&canvas, v](int k) {
    DatiFoto* slot = SlotFotoDelLivello(canvas, k);
    if (!slot) return;
    slot->Bloccata = ComeFlag(v);
    aggiornaLayerStringa(canvas, CampoBloccata, text::CStrBool(v));
    canvas.LayersSetLocked(k, v);
  };
  auto pagina = [&] {
    for (int k = 1; k <= UltimoSlot; ++k) {
      const DatiFoto* slot = SlotFotoDelLivello(canvas, k);
      if (!slot || slot->NomeFotoLocale.isEmpty()) continue;
      Seleziona(canvas, k);
      blocca(k);
    }
    MostraUltimaFotoScelta(ff);
  };
  if (Ambito("foto")) {
    blocca(album().FotoCorrente);
  } else if (Ambito("pagina")) {
    pagina();
  } else if (Ambito("album")) {
    for (int p = 3; p <= UltimaPaginaAlbum(); ++p) {
      DatiPagina* rec = RecordPagina(p);
      if (!rec) continue;
      for (int k = 1; k <= UltimoSlot; ++k) {
        DatiFoto& slot = rec->Foto[static_cast<size_t>(k)];
        if (!slot.NomeFotoLocale.isEmpty()) slot.Bloccata = ComeFlag(v);
      }
    }
    pagina();
  }
}

void Pict_cancellaFoto_Click(FinestraFoto& ff) {
  imaging::ImageCanvas* c = Tela(ff);
  if (!c) return;
  imaging::ImageCanvas& canvas = *c;
  FinestraPagina& fp = *ff.pagina;
  const int k = album().FotoCorrente;
  DatiFoto* slot = FotoScelta(canvas);
  if (k == 0 || canvas.LayersCurrent() < 1 || !slot || slot->Bloccata != Falso) return;

  // A crop or red-eye result is work the user made: it goes only after the question.
  const bool fuoriPagina = statoCanvas().CancellaSenzaConferma != Falso;
  if (!fuoriPagina || HaRisultatoElaborato(*slot)) {
    fondazione().MsgMostraFoto = Vero;
    fondazione().MsgFotoMostrata = AnteprimaFotoCorrente();
    const bool ok =
        MessaggioFoto(QStringLiteral("confermi la cancellazione della foto selezionata??"),
                      QStringLiteral("(la foto ritorna nel navigatore delle foto)"), true);
    fondazione().MsgMostraFoto = Falso;
    if (!ok) {
      if (fuoriPagina) {
        canvas.LayersSetPosX(k, slot->PosX);
        canvas.LayersSetPosY(k, slot->PosY);
        canvas.UpdateView();
      }
      return;
    }
  }
  CMouseBusy clessidra;
  int striscia = 0;
  for (int i = 1; i <= 6; ++i)
    if (StrisciaInVista(fp, i)) striscia = i;

  const QString origine =
      FileNellaCartella(fondazione().PercorsoFotoOrigine, slot->NomeFotoOrigine);
  album().FileInserito = origine;
  // The slot as it was: once the layers close up, another photo stands in its place.
  const DatiFoto tolta = *slot;
  const QString copia = CopiaElaborata(tolta);
  const QString anteprima = AnteprimaFoto(tolta.NomeFotoLocale);
  const QString didascalia = tolta.NomeFotoOrigine.mid(1);

  canvas.LayersRemove(k);
  AggiornaDati(fp);
  Passo(ff, QStringLiteral("cancella foto"));
  if (ff.ImageEnMultiX1 && !origine.isEmpty()) {
    const int n = ff.ImageEnMultiX1->ThumbCount();
    ff.ImageEnMultiX1->ThumbInsertFile(n, origine);
    ff.ImageEnMultiX1->ThumbSetText(n, 2, didascalia);
  }
  LasciaScorrereEventi();
  // A processed copy serves every placement of its source photo, and a screen copy every slot
  // that names it (the cover's backup among them): each goes only when no slot left uses it.
  if (!copia.isEmpty() && !CopiaElaborataUsataAltrove(tolta)) QFile::remove(copia);
  if (!anteprima.isEmpty() && !AnteprimaUsataAltrove(tolta)) QFile::remove(anteprima);
  ++album().NumeroFotoInserite;
  if (striscia != 0 && ff.RimettiStriscia) ff.RimettiStriscia(striscia);

  canvas.LayersCurrent(0);
  Mostra(ff.PictCancella_Foto, ff.ImageEnMultiX1 && ff.ImageEnMultiX1->ThumbTotal() > 0);
  LasciaScorrereEventi();
  album().FotoCorrente = 0;
  Mostra(ff.Pic_contenitore_puls_foto, false);
  // No photo is chosen now: the angle and the boxes of the photo gone leave the view, and the
  // scope dots say so.
  Chiama(ff.MostraFotoScelta);
  Chiama(ff.pulsanti_mod_foto_Norm);
  clessidra.Revert();
  if (const DatiPagina* p = RecordCorrente()) {
    QString categoria = p->Sfondo.section(u'|', 0, 0).trimmed();
    categoria.chop(1);
    ScriviEtichetta(fp.LabNomeFoto, QStringLiteral("   sfondo: ") + categoria +
                                        QStringLiteral("   (tipo: ") +
                                        text::CStrDouble(p->NumeroModello) + QStringLiteral(")"));
  }
}

void CancellaFotoFuoriPagina(FinestraFoto& ff) {
  statoCanvas().CancellaSenzaConferma = Vero;
  Pict_cancellaFoto_Click(ff);
  statoCanvas().CancellaSenzaConferma = Falso;
}

// ---- rotation ------------------------------------------------------------------------------

void Pict_ruota_Click(FinestraFoto& ff) {
  imaging::ImageCanvas* c = Tela(ff);
  if (!c) return;
  imaging::ImageCanvas& canvas = *c;
  const DatiFoto* slot = FotoScelta(canvas);
  if (canvas.LayersCurrent() == 0 || album().FotoCorrente == 0 || !slot ||
      slot->Bloccata != Falso || !Ambito("foto"))
    return;
  if (AvvisoRotazioneDaMostrare()) forms().FormMsgRotate().ShowModal();
  canvas.CanvasFlagB(true);
  canvas.SetInteractionOption(QStringLiteral("ROTATELAYERS"), QStringLiteral("1"));
  canvas.RotationOptionB(true);
  canvas.RotationOptionA(2);
  statoCanvas().RotazioneInCorso = Vero;
  canvas.UpdateView();
  Chiama(ff.SpostaLineeGuida);
  Passo(ff, QStringLiteral("ruota"));
}

void Pict_ruota_off_Click(FinestraFoto& ff) {
  imaging::ImageCanvas* c = Tela(ff);
  if (!c) return;
  imaging::ImageCanvas& canvas = *c;
  DatiFoto* slot = FotoScelta(canvas);
  if (canvas.LayersCurrent() == 0 || !Ambito("foto") || !slot || slot->Bloccata != Falso) return;
  FinestraPagina& fp = *ff.pagina;
  Abilita(fp.Finestra, false);
  if (slot->Rotazione == 0) {
    Abilita(fp.Finestra, true);
    return;
  }
  slot->Rotazione = 0;
  aggiornaLayerStringa(canvas, CampoRotazione, QStringLiteral("0"));
  slot->ParamRitaglio = slot->ParamRitaglio.section(u'|', 0, 0);
  aggiornaLayerStringa(canvas, CampoParamRitaglio, slot->ParamRitaglio);
  const QString oggetti = FileOggettiPagina(album().PaginaCorrente);
  canvas.SaveToFileIEV(oggetti);
  salvaParametriFoto(fp);
  aggiornaLivello(fp);
  ripristinaParametriFoto(fp);
  canvas.LoadFromFileIEV(oggetti);
  canvas.UpdateView();
  if (ff.TextGradi) ff.TextGradi->SetText(TestoGradi(slot->Rotazione));
  // Straight again, the photo has its own box: the boxes and the line under the page say it.
  MisureXY_legge(ff);
  MisureWH_legge(ff);
  EtichettaFotoSelezionata(ff);
  Chiama(ff.SpostaLineeGuida);
  Passo(ff, QStringLiteral("ruota NO"));
  Abilita(fp.Finestra, true);
}

// ---- grow and shrink ------------------------------------------------------------------------

namespace {
// The ratio of a turned photo, kept from the last cycle that could read it.
float RapportoRuotata = 0;
}  // namespace

bool Ridimensiona_Premi(FinestraFoto& ff, bool cresce) {
  imaging::ImageCanvas* c = Tela(ff);
  if (!c || !Ambito("foto") || album().FotoCorrente == 0 || c->LayersCurrent() <= 0) return false;
  foto().StatoPulsantiFoto[1] = Vero;
  const DatiFoto* slot = SlotFotoDelLivello(*c, c->LayersCurrent());
  if (!slot || slot->Bloccata != Falso) {
    LasciaScorrereEventi();
    return false;
  }
  StatoFoto& s = foto();
  s.PassoRidimensiona = 1;
  s.RidimensionaCresce = cresce;
  s.LarghezzaAllaPressione = c->LayersGetWidth(c->LayersCurrent());
  s.RidimensionaAlLimite = false;
  RapportoRuotata = 0;
  // A short click still changes the photo by one cycle.
  Ridimensiona_Ciclo(ff);
  return true;
}

void Ridimensiona_Ciclo(FinestraFoto& ff) {
  imaging::ImageCanvas* c = Tela(ff);
  if (!c || foto().StatoPulsantiFoto[1] == Falso) return;
  imaging::ImageCanvas& canvas = *c;
  const int L = canvas.LayersCurrent();
  const DatiFoto* slot = SlotFotoDelLivello(canvas, L);
  if (!slot) return;
  StatoFoto& s = foto();
  s.PassoRidimensiona += 0.0001f;
  const double w = canvas.LayersGetWidth(L);
  // Three widths of the window's canvas (the page, or the whole cover with its spine).
  const double massimo = std::floor(3.0 * ff.pagina->LarghezzaPagina());
  double nuova =
      std::nearbyint(s.RidimensionaCresce ? w + s.PassoRidimensiona : w - s.PassoRidimensiona);
  nuova = std::clamp(nuova, static_cast<double>(LarghezzaMinima),
                     std::max(massimo, static_cast<double>(LarghezzaMinima)));
  // Nor beyond what the page's files can hold with the other photos: the photo stops growing
  // there, and the release says why.
  if (nuova > w) {
    const QPoint angolo(canvas.LayersGetPosX(L), canvas.LayersGetPosY(L));
    const FormaFoto forma = FormaDellaFoto(*slot);
    if (!LarghezzaConsentita(canvas, L, angolo, forma, static_cast<int>(nuova))) {
      nuova = std::max(w, static_cast<double>(LarghezzaMassimaFoto(canvas, L, angolo, forma)));
      s.RidimensionaAlLimite = true;
    }
  }
  canvas.LayersSetWidth(L, static_cast<int>(nuova));
  const QString secondo = slot->ParamRitaglio.section(u'|', 1, 1);
  if (!secondo.trimmed().isEmpty()) {
    const float r = static_cast<float>(text::Val(secondo));
    if (r != 0) RapportoRuotata = r == 1 ? slot->RapportoDim : r;
  }
  const double rapporto = slot->Rotazione == 0 ? slot->RapportoDim : RapportoRuotata;
  if (rapporto != 0) {
    if (const auto h = Pixel(nuova / rapporto)) canvas.LayersSetHeight(L, *h);
  }
  canvas.LayersSetPosX(L, canvas.LayersGetPosX(L));
  Chiama(ff.MisureWH_legge);
  Chiama(ff.SpostaLineeGuida);
}

void Ridimensiona_Rilascia(FinestraFoto& ff, bool cresce) {
  imaging::ImageCanvas* c = Tela(ff);
  if (!c || !Ambito("foto")) return;
  imaging::ImageCanvas& canvas = *c;
  const int L = canvas.LayersCurrent();
  DatiFoto* slot = SlotFotoDelLivello(canvas, L);
  // Released: no further cycle runs, whatever the photo.
  foto().StatoPulsantiFoto[1] = Falso;
  if (L <= 0 || !slot || slot->Bloccata != Falso) return;
  FinestraPagina& fp = *ff.pagina;
  if (!cresce) Abilita(fp.Finestra, false);
  foto().PassoRidimensiona = 0;
  canvas.LayersFixSizes(L);
  slot->Altezza = static_cast<float>(canvas.LayersGetHeight(L));
  slot->Larghezza = static_cast<float>(canvas.LayersGetWidth(L));
  Abilita(fp.Finestra, false);
  canvas.UpdateView();
  aggiornaLivello(fp);
  if (!cresce) canvas.UpdateView();
  Chiama(ff.SpostaLineeGuida);
  // The boxes kept the size of the press while the button was held: now the new one.
  Chiama(ff.MisureWH_legge);
  // A photo already at its smallest or largest width, or a release before any cycle, changed
  // nothing: no step.
  if (static_cast<int>(slot->Larghezza) != foto().LarghezzaAllaPressione)
    Passo(ff, cresce ? QStringLiteral("ridimensiona +") : QStringLiteral("ridimensiona -"));
  Abilita(fp.Finestra, true);
  if (cresce && std::exchange(foto().RidimensionaAlLimite, false)) {
    const int massima =
        LarghezzaMassimaFoto(canvas, L, {slot->PosX, slot->PosY}, FormaDellaFoto(*slot));
    MessaggioFoto(QStringLiteral("ATTENZIONE: la foto non può crescere di più!"),
                  MotivoMisuraMassima(massima, slot->RapportoDim, ff.Millimetri()));
  }
}

// ---- edit, red eye, crop --------------------------------------------------------------------

namespace {

// The inputs of the editing dialogs for the selected photo.
void PreparaDialogo(const DatiFoto& slot, const QString& foto) {
  StatoFondazione& f = fondazione();
  f.FotoInLavoro = foto;
  f.FotoLocaleInLavoro = AnteprimaFoto(slot.NomeFotoLocale);
  f.ModificaSfondo.clear();
  // The dialog's own load sets it again; a dialog that never ran leaves nothing to apply.
  f.DialogoAnnullato = Vero;
}

QString FileSorgente(const DatiFoto& slot) {
  return FileNellaCartella(fondazione().PercorsoFotoOrigine, slot.NomeFotoOrigine);
}

// The screen copy made again from the processed copy; an unreadable one keeps the old copy and
// says so.
bool NuovaCopiaSchermo(FinestraPagina& fp, const DatiFoto& slot, imaging::ImageCanvas& x2) {
  if (CreaAnteprimaFoto(x2, slot) == EsitoAnteprima::Scritta) return true;
  MessaggioFoto(QStringLiteral("impossibile leggere la foto ") + slot.NomeFotoOrigine.mid(1));
  (void)fp;
  return false;
}

// The history's copy of the screen copy follows the new one.
void CopiaInStoria(const FinestraPagina& fp, const DatiFoto& slot) {
  const QString anteprima = AnteprimaFoto(slot.NomeFotoLocale);
  const QString storia =
      FileNellaCartella(CartellaStoria(fp) + QStringLiteral("/ANTEPRIME"), slot.NomeFotoLocale);
  if (anteprima.isEmpty() || storia.isEmpty()) return;
  QFile::remove(storia);
  QFile::copy(anteprima, storia);
}

}  // namespace

void Pict_modificaFoto_Click(FinestraFoto& ff) {
  imaging::ImageCanvas* c = Tela(ff);
  if (!c || !SoloFotoScelta(*c) || !ff.FormModifica_foto) return;
  statoPagine().OperazioneInCorso = Vero;
  {
    CMouseBusy clessidra;
    const DatiFoto* slot = FotoScelta(*c);
    PreparaDialogo(*slot, FileSorgente(*slot));
    ff.FormModifica_foto();
    if (fondazione().DialogoAnnullato == Falso) {
      aggiornaLivello(*ff.pagina);
      Passo(ff, QStringLiteral("modifica colori FOTO"));
    }
  }
  c->UpdateView();
  statoPagine().OperazioneInCorso = Falso;
}

void Pict_occhiRossi_Click(FinestraFoto& ff) {
  imaging::ImageCanvas* c = Tela(ff);
  if (!c || !SoloFotoScelta(*c) || !ff.FormModifica_OcchiRossi) return;
  FinestraPagina& fp = *ff.pagina;
  statoPagine().OperazioneInCorso = Vero;
  DatiFoto* slot = FotoScelta(*c);
  {
    CMouseBusy clessidra;
    PreparaDialogo(*slot,
                   HaRisultatoElaborato(*slot) ? CopiaElaborata(*slot) : FileSorgente(*slot));
    ff.FormModifica_OcchiRossi();
  }
  imaging::ImageCanvas locale;
  imaging::ImageCanvas& x2 = fp.ImageEnX2 ? *fp.ImageEnX2 : locale;
  if (fondazione().DialogoAnnullato == Falso && NuovaCopiaSchermo(fp, *slot, x2)) {
    aggiornaLivello(fp);
    Passo(ff, QStringLiteral("occhi rossi"));
    CopiaInStoria(fp, *slot);
    MostraCanvas(c, true);
  }
  c->UpdateView();
  statoPagine().OperazioneInCorso = Falso;
}

void Pict_ritaglio_Click(FinestraFoto& ff) {
  imaging::ImageCanvas* c = Tela(ff);
  if (!c) return;
  if (controllaPNG_PSB(QStringLiteral("il RITAGLIO"), QString())) return;
  if (!SoloFotoScelta(*c) || !ff.FormRitaglio) return;
  imaging::ImageCanvas& canvas = *c;
  FinestraPagina& fp = *ff.pagina;
  DatiFoto* slot = FotoScelta(canvas);
  {
    CMouseBusy clessidra;
    PreparaDialogo(*slot, FileSorgente(*slot));
    ff.FormRitaglio();
  }
  if (fondazione().DialogoAnnullato != Falso) return;
  Abilita(fp.Finestra, false);
  imaging::ImageCanvas locale;
  imaging::ImageCanvas& x2 = fp.ImageEnX2 ? *fp.ImageEnX2 : locale;
  if (!NuovaCopiaSchermo(fp, *slot, x2)) {
    Abilita(fp.Finestra, true);
    return;
  }
  slot->Orientamento = Orientamento_Foto(x2, fp.TolleranzaQuadrata);
  if (x2.LayersGetHeight(0) != 0)
    slot->RapportoDim =
        static_cast<float>(static_cast<double>(x2.LayersGetWidth(0)) / x2.LayersGetHeight(0));
  aggiornaLivello(fp);
  aggiornaLayerStringa(canvas, CampoRotazione, text::StrSingle(slot->Rotazione));
  aggiornaLayerStringa(canvas, CampoOmbra, text::StrLong(slot->Ombra));
  aggiornaLayerStringa(canvas, CampoMaschera, slot->Maschera);
  aggiornaLayerStringa(canvas, CampoCornice, slot->Cornice);
  aggiornaLayerStringa(canvas, CampoOrientamento, slot->Orientamento);
  aggiornaLayerStringa(canvas, CampoRapportoDim, text::CStrSingle(slot->RapportoDim));
  Passo(ff, QStringLiteral("Ritaglio"));
  MostraCanvas(c, true);
  CopiaInStoria(fp, *slot);
  if (StrisciaInVista(fp, 4)) Chiama(ff.RiempiElencoLayout);
  if (StrisciaInVista(fp, 5)) Chiama(ff.RiempiElencoEffettiMaschere);
  // The crop gave the photo a new box: the boxes show it, not the size before.
  Chiama(ff.MisureWH_legge);
  Chiama(ff.MisureXY_legge);
  Abilita(fp.Finestra, true);
}

}  // namespace q4
