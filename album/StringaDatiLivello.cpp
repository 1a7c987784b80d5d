/*
 * Converts between the texts carried by the canvas layers and the fields of the page record.
 * Writing goes from a slot to an array of 15 texts and from there to one joined string. Reading
 * splits the string and parses each part by its position, and a part that cannot be used leaves
 * the record as it was. Changing a single field goes through both steps: split, fill up with
 * defaults, replace, join. AggiornaPaginaDaLivelli applies the reading to a whole canvas, layer 0
 * as the background and the others as photo slots.
 */
#include "album/StringaDatiLivello.h"

#include <QStringList>
#include <cmath>
#include <limits>

#include "platform/text/Numeri.h"

namespace q4 {

namespace {

const QString SeparatoreCampi = QStringLiteral(" [ ");
const QString CompletamentoSfondo = QStringLiteral(" | 255 | False | False");

// Blanks only, as the stored strings are trimmed; a tab or line break inside a value stays.
QString TogliSpazi(const QString& s) {
  qsizetype inizio = 0;
  qsizetype fine = s.size();
  while (inizio < fine && s[inizio] == QLatin1Char(' ')) ++inizio;
  while (fine > inizio && s[fine - 1] == QLatin1Char(' ')) --fine;
  return s.mid(inizio, fine - inizio);
}

// A split that gives no parts for an empty text, as the stored strings are read.
QStringList Dividi(const QString& s, QChar separatore) {
  // Qt's split would give one empty part here. AggiornaPaginaDaLivelli would then take an unnamed
  // background layer for one with a descriptor and overwrite the page's Sfondo.
  if (s.isEmpty()) return {};
  return s.split(separatore);
}

// The nearest whole number, a half going to the even neighbour; nothing outside [lo, hi].
template <typename T>
std::optional<T> ArrotondaIn(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  const double r = std::nearbyint(v);
  // The test comes after the rounding and before the cast, because casting a value outside T is
  // undefined. For an 8-bit T, 254.5 gives 254, while 255.5 rounds to 256 and is refused.
  if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
      r > static_cast<double>(std::numeric_limits<T>::max()))
    return std::nullopt;
  return static_cast<T>(r);
}

std::optional<float> ComeSingle(double v) {
  // A double beyond the float range must not reach the cast, whose result would be undefined.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(v);
}

// The rotation: the user's number form first, so a decimal comma keeps its decimals; a text
// that is no number there (the cover writes " -12.5") gets the leading-number reading.
std::optional<float> LeggiRotazione(const QString& t) {
  if (const std::optional<float> v = text::CSng(t)) return v;
  return ComeSingle(text::Val(t));
}

}  // namespace

const CampiLivello& CampiLivelloIniziali() {
  // Built once and shared as a constant; CampiDaStringa and StringaDatiLivelloSfondo change their
  // own copies. Fields not set here are empty texts.
  static const CampiLivello campi = [] {
    CampiLivello c;
    c[CampoGrigio] = QStringLiteral("False");
    c[CampoBloccata] = QStringLiteral("False");
    c[CampoRotazione] = QStringLiteral("0");
    c[CampoRapportoDim] = QStringLiteral("0");
    c[CampoTrasparenza] = QStringLiteral("255");
    return c;
  }();
  return campi;
}

QString StringaDatiLivelloIniziale() { return UnisciCampiLivello(CampiLivelloIniziali()); }

QStringList PartiStringaDatiLivello(const QString& stringa) {
  QStringList parti = Dividi(stringa, QLatin1Char('['));
  for (QString& p : parti) p = TogliSpazi(p);
  return parti;
}

CampiLivello CampiDaStringa(const QString& stringa) {
  CampiLivello campi = CampiLivelloIniziali();
  const QStringList parti = PartiStringaDatiLivello(stringa);
  // Only a missing part keeps its default. A part that is present but blank replaces it, so an
  // empty field 14 reads as empty and not as "255".
  for (int k = 0; k < NumeroCampiLivello && k < parti.size(); ++k) campi[k] = parti[k];
  return campi;
}

QString UnisciCampiLivello(const CampiLivello& campi) {
  QString s = campi[0];
  // Empty fields are joined too, so there are 14 separators whatever the values, and each field
  // keeps the position by which the readers find it.
  for (int k = 1; k < NumeroCampiLivello; ++k) {
    s += SeparatoreCampi;
    s += campi[k];
  }
  return s;
}

// Writes the forms that LeggiStringaDatiLivello parses, so the two must change together. Any
// nonzero flag gives "True".
QString TestoCampoSlot(const DatiFoto& f, int campo) {
  switch (campo) {
    case CampoNomeFotoOrigine:
      return f.NomeFotoOrigine;
    case CampoNomeFotoLocale:
      return f.NomeFotoLocale;
    case CampoRiflette:
      return f.Riflette;
    case CampoVariazioneColori:
      return f.VariazioneColori;
    case CampoLumContrSatur:
      return f.LumContrSatur;
    case CampoGrigio:
      return text::CStrBool(f.Grigio != 0);
    case CampoBloccata:
      return text::CStrBool(f.Bloccata != 0);
    case CampoRotazione:
      return text::CStrSingle(f.Rotazione);
    case CampoOmbra:
      return text::CStrLong(f.Ombra);
    case CampoMaschera:
      return f.Maschera;
    case CampoCornice:
      return f.Cornice;
    case CampoOrientamento:
      return f.Orientamento;
    case CampoParamRitaglio:
      return f.ParamRitaglio;
    case CampoRapportoDim:
      return text::CStrSingle(f.RapportoDim);
    case CampoTrasparenza:
      return text::CStrLong(f.Trasparenza);
    default:
      return {};
  }
}

QString StringaDatiLivelloDaSlot(const DatiFoto& slot) {
  CampiLivello campi;
  for (int k = 0; k < NumeroCampiLivello; ++k) campi[k] = TestoCampoSlot(slot, k);
  return UnisciCampiLivello(campi);
}

QString RiscriviCampoLivello(const QString& stringa, int campo, const QString& dato,
                             const QString& nomeFotoOrigine, const QString& nomeFotoLocale) {
  // Without this return CampiDaStringa would turn an empty string into a full set of defaults,
  // giving a data string to a layer that had none.
  if (stringa.isEmpty()) return stringa;
  CampiLivello campi = CampiDaStringa(stringa);
  // Done before the replacement below, so `dato` wins when `campo` is 0 or 1. With an empty field
  // 0 and `campo` 1, field 0 takes the slot's name and field 1 ends as `dato`.
  if (campi[CampoNomeFotoOrigine].isEmpty()) {
    campi[CampoNomeFotoOrigine] = nomeFotoOrigine;
    campi[CampoNomeFotoLocale] = nomeFotoLocale;
  }
  if (campo >= 0 && campo < NumeroCampiLivello) campi[campo] = dato;
  return UnisciCampiLivello(campi);
}

void LeggiStringaDatiLivello(const QString& stringa, DatiFoto& f) {
  const QStringList F = PartiStringaDatiLivello(stringa);
  // Gives null for a part the string does not have, which skips that field. The pointers go into
  // F, which stays unchanged until the function ends.
  const auto parte = [&F](int k) -> const QString* { return k < F.size() ? &F[k] : nullptr; };

  if (const QString* t = parte(CampoNomeFotoOrigine)) f.NomeFotoOrigine = *t;
  if (const QString* t = parte(CampoNomeFotoLocale)) f.NomeFotoLocale = *t;
  if (const QString* t = parte(CampoOrientamento)) f.Orientamento = *t;
  if (const QString* t = parte(CampoRiflette)) f.Riflette = *t;
  if (const QString* t = parte(CampoVariazioneColori)) f.VariazioneColori = *t;
  if (const QString* t = parte(CampoLumContrSatur)) f.LumContrSatur = *t;
  if (const QString* t = parte(CampoGrigio)) {
    if (const std::optional<bool> v = text::CBool(*t)) f.Grigio = ComeFlag(*v);
  }
  if (const QString* t = parte(CampoRotazione)) {
    if (const std::optional<float> v = LeggiRotazione(*t)) f.Rotazione = *v;
  }
  if (const QString* t = parte(CampoCornice)) f.Cornice = *t;
  if (const QString* t = parte(CampoMaschera)) f.Maschera = *t;
  if (const QString* t = parte(CampoOmbra)) {
    // "2.5" gives 2; "300" does not fit the 8 bits and the slot keeps its former shadow.
    if (const auto v = ArrotondaIn<std::uint8_t>(text::Val(*t))) f.Ombra = *v;
  }
  if (const QString* t = parte(CampoParamRitaglio)) f.ParamRitaglio = *t;
  if (const QString* t = parte(CampoRapportoDim)) {
    if (const std::optional<float> v = text::CSng(*t)) f.RapportoDim = *v;
  }
  if (const QString* t = parte(CampoTrasparenza)) {
    if (const auto v = ArrotondaIn<std::int16_t>(text::Val(*t))) f.Trasparenza = *v;
  }
}

void AggiornaSlotDaLivello(DatiFoto& f, const QString& stringa, const RiquadroLivello& box) {
  // The two coordinates are checked apart: one out of range stays as it was while the other is
  // still updated.
  if (const auto x = ArrotondaIn<std::int16_t>(box.PosX)) f.PosX = *x;
  if (const auto y = ArrotondaIn<std::int16_t>(box.PosY)) f.PosY = *y;
  f.Altezza = static_cast<float>(box.Altezza);
  f.Larghezza = static_cast<float>(box.Larghezza);
  LeggiStringaDatiLivello(stringa, f);
}

QString TestoDescrittoreSfondo(const QString& categoria, std::int16_t livello, bool grigio,
                               bool seppia) {
  const QString sep = QStringLiteral(" | ");
  return categoria + sep + text::CStrLong(livello) + sep + text::CStrBool(grigio) + sep +
         text::CStrBool(seppia);
}

DescrittoreSfondo LeggiDescrittoreSfondo(const QString& descrittore) {
  DescrittoreSfondo d;
  const QStringList D = Dividi(descrittore, QLatin1Char('|'));
  if (D.size() > 0) d.Categoria = TogliSpazi(D[0]);
  if (D.size() > 1) {
    // The level feeds the background opacity bar, which takes 0 to 255 only.
    const std::optional<std::int16_t> v = ArrotondaIn<std::int16_t>(text::Val(D[1]));
    // A refused level stays without a value instead of becoming 0, so it can be told from a real
    // 0.
    if (v && *v >= 0 && *v <= 255) d.Livello = v;
  }
  if (D.size() > 2) d.Grigio = text::FlagTrue(D[2]);
  if (D.size() > 3) d.Seppia = text::FlagTrue(D[3]);
  return d;
}

// Three parts are enough, since the reader takes a missing sepia flag as off.
bool DescrittoreCompleto(const QString& descrittore) {
  return Dividi(descrittore, QLatin1Char('|')).size() >= 3;
}

QString CompletaDescrittoreSfondo(const QString& descrittore) {
  const QString t = TogliSpazi(descrittore);
  return DescrittoreCompleto(t) ? t : t + CompletamentoSfondo;
}

QString TestoNumeroModello(double numeroModello) { return text::StrDouble(numeroModello); }

QString StringaDatiLivelloSfondo(const QString& sfondo, double numeroModello) {
  CampiLivello campi = CampiLivelloIniziali();
  campi[CampoDescrittoreSfondo] = sfondo;
  campi[CampoNumeroModello] = TestoNumeroModello(numeroModello);
  return UnisciCampiLivello(campi);
}

EsitoLetturaPagina AggiornaPaginaDaLivelli(DatiPagina& pagina,
                                           const std::vector<LivelloCanvas>& livelli) {
  EsitoLetturaPagina esito;
  if (!livelli.empty()) {
    const QString& nomeSfondo = livelli[0].Nome;
    const QStringList P = PartiStringaDatiLivello(nomeSfondo);
    if (!P.isEmpty()) {
      if (DescrittoreCompleto(P[0])) {
        pagina.Sfondo = P[0];
      } else {
        pagina.Sfondo = P[0] + CompletamentoSfondo;
        const DatiFoto& s0 = pagina.Foto[0];
        esito.NuovaStringaSfondo =
            RiscriviCampoLivello(nomeSfondo, CampoDescrittoreSfondo, pagina.Sfondo,
                                 s0.NomeFotoOrigine, s0.NomeFotoLocale);
      }
      // P was split from the layer's name before any rewrite, so the number is the one the layer
      // carried.
      if (P.size() > CampoNumeroModello) pagina.NumeroModello = text::Val(P[CampoNumeroModello]);
    }
  }
  // Read from the record and not from the layer, so a canvas whose background has no string still
  // reports the descriptor the page already had.
  esito.Sfondo = LeggiDescrittoreSfondo(pagina.Sfondo);

  const std::size_t conteggio = livelli.size();
  for (std::size_t i = 1; i < conteggio && i <= static_cast<std::size_t>(UltimoSlot); ++i)
    AggiornaSlotDaLivello(pagina.Foto[i], livelli[i].Nome, livelli[i].Riquadro);
  // With 4 layers, slots 1 to 3 were filled above and 4 to 20 are cleared here. Layers past the
  // last slot are ignored. With no layers the loop starts at 0 and clears slot 0 as well.
  for (std::size_t i = conteggio; i <= static_cast<std::size_t>(UltimoSlot); ++i)
    SvuotaSlotFoto(pagina.Foto[i]);
  return esito;
}

ParametriFoto ParametriDelSlot(const DatiFoto& f) {
  return {f.Riflette, f.VariazioneColori, f.LumContrSatur, f.Grigio};
}

// The slot is restored first because TestoCampoSlot takes the new texts from it. Each rewrite then
// works on the result of the one before, so all four fields end up in the returned string. An
// empty string stays empty, though the slot is still restored.
QString RipristinaParametri(DatiFoto& f, const ParametriFoto& p, const QString& stringa) {
  f.Riflette = p.Riflette;
  f.VariazioneColori = p.VariazioneColori;
  f.LumContrSatur = p.LumContrSatur;
  f.Grigio = p.Grigio;
  QString s = stringa;
  for (int campo : {CampoRiflette, CampoVariazioneColori, CampoLumContrSatur, CampoGrigio})
    s = RiscriviCampoLivello(s, campo, TestoCampoSlot(f, campo), f.NomeFotoOrigine,
                             f.NomeFotoLocale);
  return s;
}

}  // namespace q4
