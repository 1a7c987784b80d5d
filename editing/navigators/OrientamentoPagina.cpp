/*
 * Counts a page's photos by their orientation letter and joins the counts into a key, for a given
 * page or the current record.
 */
#include "editing/navigators/OrientamentoPagina.h"

namespace q4 {

QString ChiaveOrientamento(const DatiPagina& pagina) {
  int orizzontali = 0, verticali = 0;
  for (int k = 1; k <= UltimoSlot; ++k) {
    const DatiFoto& f = pagina.Foto[static_cast<std::size_t>(k)];
    // A slot without a source name holds no photo, so its orientation letter must not count.
    if (f.NomeFotoOrigine.isEmpty()) continue;
    if (f.Orientamento == u"O" || f.Orientamento == u"Q")
      ++orizzontali;
    else if (f.Orientamento == u"V")
      ++verticali;
  }
  QString chiave;
  if (orizzontali > 0) chiave += QStringLiteral("O") + QString::number(orizzontali);
  if (verticali > 0) chiave += QStringLiteral("V") + QString::number(verticali);
  return chiave;
}

QString StringaOrientamentoFoto() {
  const DatiPagina* pagina = RecordCorrente();
  return pagina ? ChiaveOrientamento(*pagina) : QString();
}

}  // namespace q4
