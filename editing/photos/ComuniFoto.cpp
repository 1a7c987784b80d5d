/*
 * Supplies the photo commands with rounding, the message dialog, effect file lookup and the tests
 * that tell whether a slot's files are still needed. Both "used elsewhere" tests go through
 * AltroSlot, which leaves out the asking slot by its address. The caller must therefore pass the
 * slot held in the album itself: a copy would find its own original and report it as another user.
 */
#include "editing/photos/ComuniFoto.h"

#include <QFileInfo>
#include <cmath>
#include <limits>

#include "album/AnteprimeFoto.h"
#include "album/DatiAlbum.h"
#include "album/RoutineFoto.h"
#include "editing/photos/FinestraFoto.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/fs/Percorsi.h"

namespace q4 {

bool MessaggioFoto(const QString& riga1, const QString& riga2, bool conAnnulla) {
  return MostraDueRighe(riga1, riga2, conAnnulla);
}

std::optional<int> Pixel(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  const double r = std::nearbyint(v);
  // Tested after rounding and before the cast, because casting a double that an int cannot hold is
  // undefined. 2147483647.4 rounds down and passes; 2147483647.5 rounds up and is refused.
  if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(r);
}

QString CopiaElaborata(const DatiFoto& slot) {
  return FileNellaCartella(PercorsoCopiaFoto(), slot.NomeFotoOrigine);
}

bool HaRisultatoElaborato(const DatiFoto& slot) {
  return !slot.ParamRitaglio.section(u'|', 0, 0).trimmed().isEmpty();
}

namespace {

// Some slot of the album other than `slot` itself, every record (the covers and the cover's
// backup included), for which `usa` holds.
template <typename Usa>
bool AltroSlot(const DatiFoto& slot, Usa usa) {
  const StatoAlbum& a = album();
  // Records count from 1, and the vector's size also bounds the loop, so a NumeroPagine beyond it
  // reads nothing past the end.
  for (int r = 1; r <= a.NumeroPagine && r < int(a.Pagine.size()); ++r)
    for (const DatiFoto& d : a.Pagine[size_t(r)].Foto)
      if (&d != &slot && usa(d)) return true;
  return false;
}

// Trims only `a`; `b` must arrive trimmed, as both callers see to.
bool StessoNome(const QString& a, const QString& b) {
  return a.trimmed().compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool CopiaElaborataUsataAltrove(const DatiFoto& slot) {
  const QString origine = slot.NomeFotoOrigine.trimmed();
  if (origine.isEmpty()) return false;
  return AltroSlot(slot, [&](const DatiFoto& d) {
    return FotoElaborata(d.ParamRitaglio) && StessoNome(d.NomeFotoOrigine, origine);
  });
}

bool AnteprimaUsataAltrove(const DatiFoto& slot) {
  const QString anteprima = slot.NomeFotoLocale.trimmed();
  // Without this, slots that name no screen copy would match one another.
  if (anteprima.isEmpty()) return false;
  return AltroSlot(slot,
                   [&](const DatiFoto& d) { return StessoNome(d.NomeFotoLocale, anteprima); });
}

QString FileEffetto(const QString& radice, const QString& relativo) {
  if (radice.isEmpty()) return {};
  const fs::PercorsoRisolto r = fs::RisolviMaiuscole(radice, relativo);
  // A folder bearing the name does not count as an effect.
  if (!r.trovato || !QFileInfo(r.percorso).isFile()) return {};
  return r.percorso;
}

// ---- what the measures use of the window ------------------------------------------------------

double FinestraFoto::Millimetri() const {
  return MmPerPixel ? MmPerPixel() : static_cast<double>(fondazione().MmPerPixel);
}

bool FinestraFoto::FuoriArea(double sinistra, double alto, double larghezza, double altezza) const {
  // Both sides must be given; with only one of them the page is used for both.
  if (!AreaLarghezza || !AreaAltezza) return FuoriPagina(sinistra, alto, larghezza, altezza);
  return FuoriPagina(sinistra, alto, larghezza, altezza, AreaLarghezza(), AreaAltezza());
}

}  // namespace q4
