#include "editing/canvas/Misure.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPoint>
#include <QRect>
#include <QValidator>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "album/LivelliCanvas.h"
#include "album/RoutineFoto.h"
#include "album/StringaDatiLivello.h"
#include "editing/canvas/PannelloStoria.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/photos/AggiornaLivello.h"
#include "editing/photos/ComuniFoto.h"
#include "editing/photos/FinestraFoto.h"
#include "editing/photos/MisuraFoto.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/keys.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/NumberText.h"
#include "platform/text/Numeri.h"

namespace q4 {

namespace {

// A photo's box counts its pixels in 16 bits.
constexpr double kPixelMassimi = 32767.0;

// A whole number of canvas pixels, when the value can be one.
std::optional<int> Intero(double v) {
  if (!std::isfinite(v) || std::abs(v) > kPixelMassimi) return std::nullopt;
  return static_cast<int>(v);
}

// The millimetres a pixel of the format is meant to be: the album geometry keeps it as a
// Single, whose binary value lies a little off its decimal one (0.6 is 0.60000002), enough to
// make 60 mm 99.99999 pixels and so 99 once cut.
double MmDecimali(double mmPerPixel) {
  return QString::number(static_cast<float>(mmPerPixel), 'g', 7).toDouble();
}

std::optional<double> Millimetri(const QString& testo, double mmPerPixel) {
  if (!(mmPerPixel > 0)) return std::nullopt;
  const std::optional<double> mm = text::CDbl(testo);
  if (!mm) return std::nullopt;
  return *mm / MmDecimali(mmPerPixel);
}

}  // namespace

QString TestoMillimetri(double pixel, double mmPerPixel) {
  const double mm = pixel * MmDecimali(mmPerPixel);
  if (!std::isfinite(mm)) return QStringLiteral("0");
  return text::CStrLong(imaging::RoundEven(mm));
}

std::optional<int> PixelPosizione(const QString& testo, double mmPerPixel) {
  const std::optional<double> px = Millimetri(testo, mmPerPixel);
  if (!px) return std::nullopt;
  return Intero(static_cast<double>(imaging::RoundEven(*px)));
}

namespace {

// The whole pixels of a typed size, before they are taken as a box's count: those below the
// millimetres, or one more where those would show back a millimetre less than typed. A
// millimetre a pixel that is no short decimal, as the cover's 0.9282388, makes 150 mm 161.6
// pixels, which cut to 161 show 149.
std::optional<double> PixelInteri(std::optional<double> millimetri, double mmPerPixel) {
  if (!millimetri || !(mmPerPixel > 0)) return std::nullopt;
  const double mm = MmDecimali(mmPerPixel);
  const double px = *millimetri / mm;
  if (!std::isfinite(px)) return std::nullopt;
  double n = std::floor(px + 1e-9);
  if (n < kPixelMassimi && imaging::RoundEven(n * mm) < imaging::RoundEven(*millimetri)) n += 1;
  return n;
}

std::optional<int> DimensioneDaPixel(std::optional<double> n) {
  const std::optional<int> intero = n ? Intero(*n) : std::nullopt;
  if (!intero || *intero <= 0) return std::nullopt;
  return intero;
}

}  // namespace

std::optional<int> PixelDimensione(const QString& testo, double mmPerPixel) {
  return DimensioneDaPixel(PixelInteri(text::CDbl(testo), mmPerPixel));
}

bool DimensioneOltreIlLimite(const QString& testo, double mmPerPixel) {
  const std::optional<double> n = PixelInteri(text::CDbl(testo), mmPerPixel);
  return n && *n > kPixelMassimi;
}

std::optional<int> AltezzaDaLarghezza(int larghezza, double rapporto) {
  if (!(rapporto > 0)) return std::nullopt;
  return Intero(static_cast<double>(imaging::RoundEven(larghezza / rapporto)));
}

std::optional<int> LarghezzaDaAltezza(int altezza, double rapporto) {
  if (!(rapporto > 0)) return std::nullopt;
  return Intero(static_cast<double>(imaging::RoundEven(rapporto * altezza)));
}

QString MotivoMisuraMassima(int larghezzaMassima, double rapporto, double mmPerPixel) {
  if (larghezzaMassima < 1 || !(mmPerPixel > 0))
    return QStringLiteral(
        "Le altre foto della pagina occupano già tutto ciò che i file della pagina possono "
        "contenere: per ingrandire questa foto bisogna prima ridurne un'altra.");
  const double mm = MmDecimali(mmPerPixel);
  // The most whole millimetres that, typed in the width box (or the height box), give the photo
  // a width within the largest.
  const auto entro = [&](long long millimetri, bool altezza) {
    const std::optional<int> s =
        DimensioneDaPixel(PixelInteri(static_cast<double>(millimetri), mmPerPixel));
    if (!s) return true;
    const std::optional<int> w = altezza ? LarghezzaDaAltezza(*s, rapporto) : s;
    return w && *w <= larghezzaMassima;
  };
  const auto massimi = [&](bool altezza) {
    const double lato = altezza ? larghezzaMassima / rapporto : larghezzaMassima;
    auto n = static_cast<long long>(std::floor(lato * mm));
    while (entro(n + 1, altezza)) ++n;
    while (n > 0 && !entro(n, altezza)) --n;
    return text::CStrLong(n);
  };
  QString testo =
      QStringLiteral("Con le altre foto di questa pagina può essere larga al massimo ") +
      massimi(false) + QStringLiteral(" mm");
  if (rapporto > 0 && std::isfinite(rapporto))
    testo += QStringLiteral(" e alta al massimo ") + massimi(true) + QStringLiteral(" mm");
  return testo + QStringLiteral(": una foto più grande non si potrebbe salvare.");
}

std::optional<double> LeggiGradi(const QString& testo) {
  QString t = testo.trimmed();
  t.replace(QLatin1Char('.'), QLatin1Char(','));
  const std::optional<double> v = text::CDbl(t);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

QString TestoGradi(float rotazione) {
  // A turn made with the mouse ends at an angle with many decimals, which the box would cut.
  const double gradi = std::round(-static_cast<double>(rotazione) * 100) / 100;
  return text::CStrDouble(gradi == 0 ? 0 : gradi);
}

bool CarattereMisura(int codice) { return codice == 8 || (codice >= 44 && codice <= 57); }

bool TestoDelNumero(QStringView testo, TipoNumero tipo) {
  bool separatore = false;
  for (qsizetype i = 0; i < testo.size(); ++i) {
    const QChar c = testo[i];
    // Not isDigit, which takes the digits of other scripts too.
    if (c >= u'0' && c <= u'9') continue;
    if (tipo == TipoNumero::Naturale) return false;
    if (c == u'-' && i == 0) continue;
    if ((c == u',' || c == u'.') && !separatore) {
      separatore = true;
      continue;
    }
    return false;
  }
  return true;
}

namespace {
void SelezionaTesto(ui::TextBox* t) {
  t->SetSelStart(0);
  t->SetSelLength(int(t->Text().size()));
}
}  // namespace

void CtrlASelezionaTutto(ui::TextBox* t) {
  if (!t) return;
  // Taken at the key's press, before its character (0x01, or a plain "a") reaches the filter.
  t->KeyDown = [t, prima = std::move(t->KeyDown)](int& KeyCode, int Shift) {
    if (KeyCode != 'A' || Shift != ui::CtrlMask) {
      if (prima) prima(KeyCode, Shift);
      return;
    }
    KeyCode = 0;
    SelezionaTesto(t);
  };
}

namespace {

// The press of a click that gives the box the focus goes no further: it would place the cursor
// where it fell, after the focus came and selected the text. The focus's reason tells the click,
// as the buttons held need not: a window that works when its last box loses the focus may have
// taken the click's release already.
class ClicCheDaIlFuoco final : public QObject {
 public:
  explicit ClicCheDaIlFuoco(ui::TextBox* t) : QObject(t) { t->installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::FocusIn:
        daClic_ = static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason;
        break;
      case QEvent::MouseButtonPress:
        if (daClic_) {
          daClic_ = false;
          return true;
        }
        break;
      case QEvent::FocusOut:
      case QEvent::KeyPress:
        daClic_ = false;
        break;
      default:
        break;
    }
    return false;
  }

 private:
  bool daClic_ = false;
};

// The whole text selected when the box takes the focus, by a click too, so typing replaces it.
void SelezionaAlFuoco(ui::TextBox* t) {
  new ClicCheDaIlFuoco(t);
  t->GotFocus = [t, prima = std::move(t->GotFocus)] {
    if (prima) prima();
    SelezionaTesto(t);
  };
}

// Refuses every edit, typed or pasted, that leaves no number of the box's kind.
class ValidatoreNumero final : public QValidator {
 public:
  ValidatoreNumero(TipoNumero tipo, QObject* padre) : QValidator(padre), tipo_(tipo) {}
  State validate(QString& testo, int&) const override {
    return TestoDelNumero(testo, tipo_) ? Acceptable : Invalid;
  }

 private:
  TipoNumero tipo_;
};

}  // namespace

void CollegaCasellaNumero(ui::TextBox* t, TipoNumero tipo) {
  if (!t) return;
  CtrlASelezionaTutto(t);
  SelezionaAlFuoco(t);
  t->setValidator(new ValidatoreNumero(tipo, t));
}

void CollegaCasellaMisura(ui::TextBox* t, std::function<void()> invio) {
  if (!t) return;
  CtrlASelezionaTutto(t);
  SelezionaAlFuoco(t);
  t->KeyPress = [invio = std::move(invio)](int& KeyAscii) {
    if (KeyAscii == 13) {
      KeyAscii = 0;
      if (invio) invio();
    } else if (!CarattereMisura(KeyAscii)) {
      KeyAscii = 0;
    }
  };
}

// ---- the boxes of a window ------------------------------------------------------------------

namespace {

// The selected photo's slot when its layer is on the canvas; nothing for the background.
DatiFoto* FotoSelezionata(const imaging::ImageCanvas& canvas) {
  const int foto = album().FotoCorrente;
  if (foto < 1 || foto >= canvas.LayersCount()) return nullptr;
  return SlotFotoCorrente();
}

imaging::ImageCanvas* Tela(FinestraFoto& ff) { return ff.pagina ? ff.pagina->ImageEnX1 : nullptr; }

void Scrivi(ui::TextBox* casella, const QString& testo) {
  if (casella) casella->SetText(testo);
}

// Runs what the button's click runs, when its command is there.
void PremiPulsante(ui::PictureBox* pulsante) {
  if (pulsante && pulsante->Click) pulsante->Click();
}

void Fuoco(ui::TextBox* casella) {
  if (casella && casella->isVisible()) casella->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void MisureXY_legge(FinestraFoto& ff) {
  imaging::ImageCanvas* tela = Tela(ff);
  const int foto = album().FotoCorrente;
  if (!tela || foto < 1 || foto >= tela->LayersCount()) {
    Scrivi(ff.Text_X, QString());
    Scrivi(ff.Text_Y, QString());
    return;
  }
  const double mm = ff.Millimetri();
  Scrivi(ff.Text_X, TestoMillimetri(tela->LayersGetPosX(foto), mm));
  Scrivi(ff.Text_Y, TestoMillimetri(tela->LayersGetPosY(foto), mm));
}

void MisureWH_legge(FinestraFoto& ff) {
  imaging::ImageCanvas* tela = Tela(ff);
  const DatiFoto* slot = tela ? FotoSelezionata(*tela) : nullptr;
  if (!slot) {
    Scrivi(ff.Text_L, QString());
    Scrivi(ff.Text_A, QString());
    return;
  }
  const double mm = ff.Millimetri();
  Scrivi(ff.Text_L, TestoMillimetri(slot->Larghezza, mm));
  Scrivi(ff.Text_A, TestoMillimetri(slot->Altezza, mm));
}

void MisureXY_Applica(FinestraFoto& ff) {
  imaging::ImageCanvas* tela = Tela(ff);
  if (DatiFoto* slot = tela ? FotoSelezionata(*tela) : nullptr) {
    const int foto = album().FotoCorrente;
    const int x0 = tela->LayersGetPosX(foto), y0 = tela->LayersGetPosY(foto);
    tela->LayersSetPosX(foto, slot->PosX);
    tela->LayersSetPosY(foto, slot->PosY);
    ui::DoEvents();
    // The selection may have changed meanwhile; the slot read before is the one moved.
    if (std::abs(x0 - slot->PosX) > 2 || std::abs(y0 - slot->PosY) > 2)
      SalvaPassiStoria(*ff.pagina, QStringLiteral("sposta FOTO"));
  }
  album().AlbumModificato = Vero;
}

void MisureWH_Applica(FinestraFoto& ff) {
  imaging::ImageCanvas* tela = Tela(ff);
  if (DatiFoto* slot = tela ? FotoSelezionata(*tela) : nullptr) {
    const int foto = album().FotoCorrente;
    const int w0 = tela->LayersGetWidth(foto);
    if (ff.LarghezzaPrima) ff.LarghezzaPrima(static_cast<float>(w0));
    tela->LayersSetWidth(foto, int(imaging::RoundEven(slot->Larghezza)));
    tela->LayersSetHeight(foto, int(imaging::RoundEven(slot->Altezza)));
    tela->LayersFixSizes();
    ui::DoEvents();
    aggiornaLivello(*ff.pagina);
    if (ff.LarghezzaDopo) ff.LarghezzaDopo(slot->Larghezza);
    SalvaPassiStoria(*ff.pagina, slot->Larghezza > w0 ? QStringLiteral("ridimensiona +")
                                                      : QStringLiteral("ridimensiona -"));
    ui::DoEvents();
    EtichettaFotoSelezionata(ff);
  }
  album().AlbumModificato = Vero;
}

void EtichettaFotoSelezionata(FinestraFoto& ff) {
  imaging::ImageCanvas* tela = Tela(ff);
  const int foto = album().FotoCorrente;
  if (!tela || !FotoSelezionata(*tela) || !ff.pagina->LabNomeFoto) return;
  ff.pagina->LabNomeFoto->SetCaption(TestoNomeSotto(tela->LayersGetName(foto), foto,
                                                    tela->LayersGetWidth(foto),
                                                    tela->LayersGetHeight(foto), ff.Millimetri()));
}

void ApplicaPosizioneDigitata(FinestraFoto& ff, ui::TextBox* casella, bool orizzontale) {
  imaging::ImageCanvas* tela = Tela(ff);
  DatiFoto* slot = tela && casella ? FotoSelezionata(*tela) : nullptr;
  if (!slot) return;
  // A locked photo keeps its place against a typed one as against every other command.
  const std::optional<int> n =
      slot->Bloccata != Falso ? std::nullopt : PixelPosizione(casella->Text(), ff.Millimetri());
  if (!n) {
    // Nothing readable was typed, or the photo is locked: the box shows its place again.
    MisureXY_legge(ff);
    return;
  }
  const double x = orizzontale ? *n : slot->PosX, y = orizzontale ? slot->PosY : *n;
  const int foto = album().FotoCorrente;
  const bool fuori = ff.FuoriArea(x, y, slot->Larghezza, slot->Altezza);
  if (!fuori && tela->LayersFileFault().isEmpty() &&
      !tela->LayersFileFault(foto, QRect(static_cast<int>(x), static_cast<int>(y),
                                         tela->LayersGetWidth(foto), tela->LayersGetHeight(foto)))
           .isEmpty()) {
    // So far from the other photos that the page's files could not hold them together: refused,
    // as a size beyond them is.
    MisureXY_legge(ff);
    MessaggioFoto(QStringLiteral("ATTENZIONE: la foto non può stare così lontano dalle altre!"),
                  QStringLiteral("Con le altre foto di questa pagina in quel punto la pagina non "
                                 "si potrebbe salvare: avvicinarla alle altre o ridurla."));
    Fuoco(casella);
    return;
  }
  if (fuori) {
    // As a drop off the canvas: the window's delete without its question, so the photo goes
    // back to the strip (a crop or red-eye result is asked about first).
    StatoCanvas& c = statoCanvas();
    c.CancellaSenzaConferma = Vero;
    PremiPulsante(ff.Pict_cancellaFoto);
    c.CancellaSenzaConferma = Falso;
    tela->LayersCurrent(0);
    album().FotoCorrente = 0;
    return;
  }
  (orizzontale ? slot->PosX : slot->PosY) = static_cast<std::int16_t>(*n);
  MisureXY_Applica(ff);
  Fuoco(orizzontale ? ff.Text_Y : ff.Text_L);
}

void ApplicaDimensioneDigitata(FinestraFoto& ff, ui::TextBox* casella, bool larghezza) {
  imaging::ImageCanvas* tela = Tela(ff);
  DatiFoto* slot = tela && casella ? FotoSelezionata(*tela) : nullptr;
  if (!slot) return;
  const double mm = ff.Millimetri();
  // A locked photo keeps its size against a typed one as against every other command.
  const bool bloccata = slot->Bloccata != Falso;
  const std::optional<int> s = bloccata ? std::nullopt : PixelDimensione(casella->Text(), mm);
  const std::optional<int> altro = !s          ? std::nullopt
                                   : larghezza ? AltezzaDaLarghezza(*s, slot->RapportoDim)
                                               : LarghezzaDaAltezza(*s, slot->RapportoDim);
  // A side past what a box's pixels count, typed or given by the ratio, is larger than any page
  // holds.
  const bool oltre = !bloccata && (s ? !altro && slot->RapportoDim > 0
                                     : DimensioneOltreIlLimite(casella->Text(), mm));
  if (!oltre && (!s || !altro || *altro <= 0)) {
    // A size that is no size, or a locked photo: the photo stays as it is.
    MisureWH_legge(ff);
    return;
  }
  // Never larger than the page's files can hold with the other photos, asked before a pixel of
  // it is made: refused, saying the largest it may be. A photo made smaller is always taken.
  const int foto = album().FotoCorrente;
  const QPoint angolo(slot->PosX, slot->PosY);
  const FormaFoto forma = FormaDellaFoto(*slot);
  const auto consentita = [&] {
    const int nuova = larghezza ? *s : *altro;
    return nuova <= tela->LayersGetWidth(foto) ||
           LarghezzaConsentita(*tela, foto, angolo, forma, nuova);
  };
  if (oltre || !consentita()) {
    MisureWH_legge(ff);
    MessaggioFoto(QStringLiteral("ATTENZIONE: la foto non può essere così grande!"),
                  MotivoMisuraMassima(LarghezzaMassimaFoto(*tela, foto, angolo, forma),
                                      slot->RapportoDim, mm));
    Fuoco(casella);
    return;
  }
  if (larghezza) {
    slot->Larghezza = static_cast<float>(*s);
    slot->Altezza = static_cast<float>(*altro);
  } else {
    slot->Altezza = static_cast<float>(*s);
    slot->Larghezza = static_cast<float>(*altro);
  }
  MisureWH_Applica(ff);
  ui::DoEvents();
  Scrivi(larghezza ? ff.Text_A : ff.Text_L, TestoMillimetri(*altro, mm));
  ui::DoEvents();
  Fuoco(larghezza ? ff.Text_A : ff.Text_X);
}

void TextGradi_Invio(FinestraFoto& ff) {
  imaging::ImageCanvas* tela = Tela(ff);
  DatiFoto* slot = tela && ff.TextGradi ? FotoSelezionata(*tela) : nullptr;
  if (!slot) return;
  // A locked photo keeps its angle against a typed one as against every other command.
  const std::optional<double> gradi =
      slot->Bloccata != Falso ? std::nullopt : LeggiGradi(ff.TextGradi->Text());
  if (!gradi) {
    ff.TextGradi->SetText(TestoGradi(slot->Rotazione));
    return;
  }
  slot->Rotazione = static_cast<float>(-*gradi);
  aggiornaLivello(*ff.pagina);
  const int foto = album().FotoCorrente;
  slot->Altezza = static_cast<float>(tela->LayersGetHeight(foto));
  slot->Larghezza = static_cast<float>(tela->LayersGetWidth(foto));
  slot->PosX = static_cast<std::int16_t>(tela->LayersGetPosX(foto));
  slot->PosY = static_cast<std::int16_t>(tela->LayersGetPosY(foto));
  slot->Rotazione = static_cast<float>(tela->LayersGetRotation(foto) + slot->Rotazione);
  tela->SetInteractionOption(QStringLiteral("ROTATELAYERS"), QStringLiteral("0"));
  tela->LayersSetTransparency(tela->LayersCurrent(), slot->Trasparenza);
  tela->RotationOptionB(true);
  album().AlbumModificato = Vero;
  ui::DoEvents();
  const int h = tela->LayersGetHeight(foto);
  if (h != 0) {
    slot->ParamRitaglio = slot->ParamRitaglio.section(QLatin1Char('|'), 0, 0) +
                          QStringLiteral("|") +
                          text::CStrDouble(static_cast<double>(tela->LayersGetWidth(foto)) / h);
  }
  aggiornaLayerStringa(*tela, CampoParamRitaglio, slot->ParamRitaglio);
  aggiornaLayerStringa(*tela, CampoRotazione, text::StrSingle(slot->Rotazione));
  // The turned photo's box is another: the boxes and the line under the page say the new one.
  MisureXY_legge(ff);
  MisureWH_legge(ff);
  EtichettaFotoSelezionata(ff);
}

}  // namespace q4
