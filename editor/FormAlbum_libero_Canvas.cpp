// The page canvas's interaction on the page editor: the typed position, size and angle of the
// selected photo, the guide lines, the selection and the wiring of the canvas's events. The
// logic lives in editor/canvas; these handlers read the controls, call it and write back.
#include <QStringList>
#include <cmath>
#include <cstdlib>

#include "album/AiutiFinestra.h"
#include "album/DatiAlbum.h"
#include "album/LivelliCanvas.h"
#include "editor/FormAlbum_libero.h"
#include "editor/StatoEditor.h"
#include "editor/canvas/LineeGuida.h"
#include "editor/canvas/Misure.h"
#include "editor/canvas/StatoCanvas.h"
#include "editor/canvas/StoriaPagina.h"
#include "editor/photos/AggiornaLivello.h"
#include "foundation/RoutineFoto.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/NumberText.h"
#include "platform/text/Numeri.h"

namespace q4 {

namespace {

// Runs what the button's click runs, when its command is there.
void PremiPulsante(ui::PictureBox* pulsante) {
  if (pulsante && pulsante->Click) pulsante->Click();
}

// The selected photo's slot when its layer is on the canvas; nothing for the background.
DatiFoto* FotoSelezionata(const imaging::ImageCanvas& canvas) {
  const int foto = album().FotoCorrente;
  if (foto < 1 || foto >= canvas.LayersCount()) return nullptr;
  return SlotFotoCorrente();
}

void Fuoco(ui::TextBox* casella) {
  if (casella && casella->isVisible()) casella->setFocus(Qt::OtherFocusReason);
}

}  // namespace

// ---- the measure boxes ------------------------------------------------------------------------

void FormAlbum_libero::MisureXY_legge() {
  const int foto = album().FotoCorrente;
  if (foto >= ImageEnX1->LayersCount()) return;
  const double mm = fondazione().MmPerPixel;
  Text_X->SetText(TestoMillimetri(ImageEnX1->LayersGetPosX(foto), mm));
  Text_Y->SetText(TestoMillimetri(ImageEnX1->LayersGetPosY(foto), mm));
}

void FormAlbum_libero::MisureWH_legge() {
  const DatiFoto* slot = SlotFotoCorrente();
  if (!slot) return;
  const double mm = fondazione().MmPerPixel;
  Text_L->SetText(TestoMillimetri(slot->Larghezza, mm));
  Text_A->SetText(TestoMillimetri(slot->Altezza, mm));
}

void FormAlbum_libero::MisureXY_Applica() {
  DatiFoto* slot = FotoSelezionata(*ImageEnX1);
  if (slot) {
    const int foto = album().FotoCorrente;
    const int x0 = ImageEnX1->LayersGetPosX(foto), y0 = ImageEnX1->LayersGetPosY(foto);
    ImageEnX1->LayersSetPosX(foto, slot->PosX);
    ImageEnX1->LayersSetPosY(foto, slot->PosY);
    ui::DoEvents();
    // The selection may have changed meanwhile; the slot read before is the one moved.
    if (std::abs(x0 - slot->PosX) > 2 || std::abs(y0 - slot->PosY) > 2)
      SalvaPassiStoria(*ImageEnX1, List2, QStringLiteral("sposta FOTO"));
  }
  album().AlbumModificato = Vero;
}

void FormAlbum_libero::MisureWH_Applica() {
  DatiFoto* slot = FotoSelezionata(*ImageEnX1);
  if (slot) {
    const int foto = album().FotoCorrente;
    const int w0 = ImageEnX1->LayersGetWidth(foto);
    editor().LarghezzaPrima = static_cast<float>(w0);
    ImageEnX1->LayersSetWidth(foto, int(imaging::RoundEven(slot->Larghezza)));
    ImageEnX1->LayersSetHeight(foto, int(imaging::RoundEven(slot->Altezza)));
    ImageEnX1->LayersFixSizes();
    ui::DoEvents();
    aggiornaLivello(FinestraDiPagina());
    editor().LarghezzaDopo = slot->Larghezza;
    SalvaPassiStoria(
        *ImageEnX1, List2,
        slot->Larghezza > w0 ? QStringLiteral("ridimensiona +") : QStringLiteral("ridimensiona -"));
    ui::DoEvents();
  }
  album().AlbumModificato = Vero;
}

void FormAlbum_libero::ApplicaPosizioneDigitata(ui::TextBox* casella, bool orizzontale) {
  DatiFoto* slot = FotoSelezionata(*ImageEnX1);
  if (!slot) return;
  const std::optional<int> n = PixelPosizione(casella->Text(), fondazione().MmPerPixel);
  if (!n) {
    // Nothing readable was typed: the box shows the photo's place again.
    MisureXY_legge();
    return;
  }
  const double x = orizzontale ? *n : slot->PosX, y = orizzontale ? slot->PosY : *n;
  if (FuoriPagina(x, y, slot->Larghezza, slot->Altezza)) {
    StatoCanvas& c = statoCanvas();
    c.CancellaSenzaConferma = Vero;
    PremiPulsante(Pict_cancellaFoto);
    c.CancellaSenzaConferma = Falso;
    ImageEnX1->LayersCurrent(0);
    album().FotoCorrente = 0;
    return;
  }
  (orizzontale ? slot->PosX : slot->PosY) = static_cast<std::int16_t>(*n);
  MisureXY_Applica();
  Fuoco(orizzontale ? Text_Y : Text_L);
}

void FormAlbum_libero::ApplicaDimensioneDigitata(ui::TextBox* casella, bool larghezza) {
  DatiFoto* slot = FotoSelezionata(*ImageEnX1);
  if (!slot) return;
  const double mm = fondazione().MmPerPixel;
  const std::optional<int> s = PixelDimensione(casella->Text(), mm);
  const std::optional<int> altro = !s          ? std::nullopt
                                   : larghezza ? AltezzaDaLarghezza(*s, slot->RapportoDim)
                                               : LarghezzaDaAltezza(*s, slot->RapportoDim);
  if (!s || !altro || *altro <= 0) {
    // A size that is no size keeps the photo as it is.
    MisureWH_legge();
    return;
  }
  if (larghezza) {
    slot->Larghezza = static_cast<float>(*s);
    slot->Altezza = static_cast<float>(*altro);
  } else {
    slot->Altezza = static_cast<float>(*s);
    slot->Larghezza = static_cast<float>(*altro);
  }
  MisureWH_Applica();
  ui::DoEvents();
  (larghezza ? Text_A : Text_L)->SetText(TestoMillimetri(*altro, mm));
  ui::DoEvents();
  Fuoco(larghezza ? Text_A : Text_X);
}

void FormAlbum_libero::Text_X_Invio() { ApplicaPosizioneDigitata(Text_X, true); }
void FormAlbum_libero::Text_Y_Invio() { ApplicaPosizioneDigitata(Text_Y, false); }
void FormAlbum_libero::Text_L_Invio() { ApplicaDimensioneDigitata(Text_L, true); }
void FormAlbum_libero::Text_A_Invio() { ApplicaDimensioneDigitata(Text_A, false); }

void FormAlbum_libero::TextGradi_Invio() {
  DatiFoto* slot = FotoSelezionata(*ImageEnX1);
  if (!slot) return;
  const std::optional<double> gradi = LeggiGradi(TextGradi->Text());
  if (!gradi) {
    TextGradi->SetText(TestoGradi(slot->Rotazione));
    return;
  }
  slot->Rotazione = static_cast<float>(-*gradi);
  aggiornaLivello(FinestraDiPagina());
  const int foto = album().FotoCorrente;
  slot->Altezza = static_cast<float>(ImageEnX1->LayersGetHeight(foto));
  slot->Larghezza = static_cast<float>(ImageEnX1->LayersGetWidth(foto));
  slot->PosX = static_cast<std::int16_t>(ImageEnX1->LayersGetPosX(foto));
  slot->PosY = static_cast<std::int16_t>(ImageEnX1->LayersGetPosY(foto));
  slot->Rotazione = static_cast<float>(ImageEnX1->LayersGetRotation(foto) + slot->Rotazione);
  ImageEnX1->SetInteractionOption(QStringLiteral("ROTATELAYERS"), QStringLiteral("0"));
  ImageEnX1->LayersSetTransparency(ImageEnX1->LayersCurrent(), slot->Trasparenza);
  ImageEnX1->RotationOptionB(true);
  album().AlbumModificato = Vero;
  ui::DoEvents();
  const int h = ImageEnX1->LayersGetHeight(foto);
  if (h != 0) {
    slot->ParamRitaglio =
        slot->ParamRitaglio.section(QLatin1Char('|'), 0, 0) + QStringLiteral("|") +
        text::CStrDouble(static_cast<double>(ImageEnX1->LayersGetWidth(foto)) / h);
  }
  aggiornaLayerStringa(*ImageEnX1, CampoParamRitaglio, slot->ParamRitaglio);
  aggiornaLayerStringa(*ImageEnX1, CampoRotazione, text::StrSingle(slot->Rotazione));
}

// ---- the guide lines ---------------------------------------------------------------------------

void FormAlbum_libero::SpostaLineeGuida() {
  const StatoAlbum& a = album();
  const int testo = static_cast<int>(editor().TestoCorrente);
  const std::optional<BoxGuide> box = BoxSelezione(*ImageEnX1, a.FotoCorrente, testo);
  if (!box) return;
  const PosizioneGuide g =
      GuideSulBox(box->sinistra, box->alto, box->larghezza, box->altezza, editor().ZoomPagina,
                  a.PaginaCorrente, PictPagina->Left(), PictPagina->Top());
  PictLineetta_Oz[0]->SetTop(int(std::lround(g.altoOz0)));
  PictLineetta_Oz[1]->SetTop(int(std::lround(g.altoOz1)));
  PictLineetta_Vt[0]->SetLeft(int(std::lround(g.sinistraVt0)));
  PictLineetta_Vt[1]->SetLeft(int(std::lround(g.sinistraVt1)));
}

// ---- the selection ---------------------------------------------------------------------------

void FormAlbum_libero::ImageEnX1_CambioSelezione() {
  MisureWH_legge();
  MisureXY_legge();
  statoCanvas().OggettoSelezionato = 0;
  Pict_rotazione->SetVisible(false);
  if (album().FotoCorrente == 0) return;
  Pict_rotazione->SetVisible(true);
  if (const DatiFoto* slot = SlotFotoCorrente()) TextGradi->SetText(TestoGradi(slot->Rotazione));
}

// ---- wiring -------------------------------------------------------------------------------------

void FormAlbum_libero::CollegaEventiCanvas() {
  ImageEnX1->CanvasSelectionChanged = [this] { ImageEnX1_CambioSelezione(); };

  // The five boxes: a focused box selects its text, Enter applies it, only the characters of a
  // number pass; leaving a box applies nothing.
  const auto casella = [this](ui::TextBox* t, void (FormAlbum_libero::*invio)()) {
    t->GotFocus = [t] {
      t->SetSelStart(0);
      t->SetSelLength(int(t->Text().size()));
    };
    t->KeyPress = [this, invio](int& KeyAscii) {
      if (KeyAscii == 13) {
        KeyAscii = 0;
        (this->*invio)();
      } else if (!CarattereMisura(KeyAscii)) {
        KeyAscii = 0;
      }
    };
  };
  casella(Text_X, &FormAlbum_libero::Text_X_Invio);
  casella(Text_Y, &FormAlbum_libero::Text_Y_Invio);
  casella(Text_L, &FormAlbum_libero::Text_L_Invio);
  casella(Text_A, &FormAlbum_libero::Text_A_Invio);
  casella(TextGradi, &FormAlbum_libero::TextGradi_Invio);
}

}  // namespace q4
