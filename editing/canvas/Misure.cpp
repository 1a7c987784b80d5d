#include "editing/canvas/Misure.h"

#include <cmath>
#include <limits>

#include "platform/imaging/NumberText.h"
#include "platform/text/Numeri.h"

namespace q4 {

namespace {

// A whole number of canvas pixels, when the value can be one.
std::optional<int> Intero(double v) {
  if (!std::isfinite(v) || std::abs(v) > 32767.0) return std::nullopt;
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

std::optional<int> PixelDimensione(const QString& testo, double mmPerPixel) {
  const std::optional<double> px = Millimetri(testo, mmPerPixel);
  if (!px) return std::nullopt;
  const std::optional<int> intero = Intero(std::floor(*px + 1e-9));
  if (!intero || *intero <= 0) return std::nullopt;
  return intero;
}

std::optional<int> AltezzaDaLarghezza(int larghezza, double rapporto) {
  if (!(rapporto > 0)) return std::nullopt;
  return Intero(static_cast<double>(imaging::RoundEven(larghezza / rapporto)));
}

std::optional<int> LarghezzaDaAltezza(int altezza, double rapporto) {
  if (!(rapporto > 0)) return std::nullopt;
  return Intero(static_cast<double>(imaging::RoundEven(rapporto * altezza)));
}

std::optional<double> LeggiGradi(const QString& testo) {
  QString t = testo.trimmed();
  t.replace(QLatin1Char('.'), QLatin1Char(','));
  const std::optional<double> v = text::CDbl(t);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

QString TestoGradi(float rotazione) { return text::CStrSingle(rotazione == 0 ? 0 : -rotazione); }

bool CarattereMisura(int codice) { return codice == 8 || (codice >= 44 && codice <= 57); }

}  // namespace q4
