/*
 * Small helpers for the photo code: a question to the user, file names, pixel values and file
 * lookups. Where nothing usable is found they return an empty text or no value, so callers must
 * test the result.
 */
#include "editor/photos/ComuniFoto.h"

#include <QFileInfo>
#include <cmath>
#include <limits>

#include "album/DatiAlbum.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/fs/Percorsi.h"
#include "project/RicostruzioneAnteprime.h"

namespace q4 {

bool MessaggioFoto(const QString& riga1, const QString& riga2, bool conAnnulla) {
  StatoFondazione& f = fondazione();
  f.MsgRiga1 = riga1;
  f.MsgRiga2 = riga2;
  f.MsgConAnnulla = ComeFlag(conAnnulla);
  // Zeroed first, so closing the window without an answer counts as no.
  f.RisultatoDialogo = 0;
  forms().FormMsg().ShowModal();
  return f.RisultatoDialogo != 0;
}

NomeFoto DividiNome(const QString& percorso) {
  const int barra = std::max(percorso.lastIndexOf(u'/'), percorso.lastIndexOf(u'\\'));
  const QString nome = percorso.mid(barra + 1);
  // The dot is sought after the last separator: "a.b/foto" has no extension, "x.y.jpg" gives "x.y"
  // and ".jpg".
  const int punto = nome.lastIndexOf(u'.');
  if (punto < 0) return {nome, {}};
  return {nome.left(punto), nome.mid(punto)};
}

std::optional<int> Pixel(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  const double r = std::nearbyint(v);
  // Checked before the cast, which is undefined outside the range of int.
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

QString FileEffetto(const QString& radice, const QString& relativo) {
  if (radice.isEmpty()) return {};
  const fs::PercorsoRisolto r = fs::RisolviMaiuscole(radice, relativo);
  // A folder with that name gives an empty text too.
  if (!r.trovato || !QFileInfo(r.percorso).isFile()) return {};
  return r.percorso;
}

}  // namespace q4
