#include "editing/navigators/MenuCategorie.h"

#include <cmath>

#include "editing/navigators/CampiSequenziali.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"
#include "platform/text/Numeri.h"

namespace q4 {

std::uint8_t NumeroVoceCategoria(QStringView parte) {
  const double v = std::nearbyint(text::Val(parte));
  if (!(v >= 0 && v <= 255)) return 0;
  return static_cast<std::uint8_t>(v);
}

VoceCategoria LeggiVoceCategoria(QStringView campo) {
  const qsizetype barra = campo.indexOf(u'|');
  if (barra < 0) return {campo.toString(), 0};
  const qsizetype seconda = campo.indexOf(u'|', barra + 1);
  const QStringView numero =
      seconda < 0 ? campo.mid(barra + 1) : campo.mid(barra + 1, seconda - barra - 1);
  return {campo.left(barra).toString(), NumeroVoceCategoria(numero)};
}

std::optional<std::vector<VoceCategoria>> LeggiMenuCategorie(const QString& percorso) {
  QStringList campi;
  if (percorso.isEmpty() || !LeggiCampiSequenziali(percorso, campi)) return std::nullopt;
  std::vector<VoceCategoria> voci;
  voci.reserve(static_cast<std::size_t>(campi.size()));
  for (const QString& c : campi) voci.push_back(LeggiVoceCategoria(c));
  return voci;
}

QString FileMenuCornici() { return PercorsoProgrammaLettura(u"/Effetti/MenuCornici.txt"); }
QString FileMenuMaschere() { return PercorsoProgrammaLettura(u"/Effetti/MenuMaschere.txt"); }
QString FileMenuSfondi() {
  return PercorsoProgrammaLettura(
      QString(fondazione().SottocartellaModello + QStringLiteral("/MenuSfondi.txt")));
}
QString FileMenuLayout() {
  return PercorsoProgrammaLettura(
      QString(fondazione().SottocartellaModello + QStringLiteral("/MenuLayout.txt")));
}

bool CategoriaCopertina(QStringView d) { return d.contains(u"copertina"); }
bool VoceSfondiPersonali(QStringView d) { return d.contains(u" personalizzati"); }
bool CategoriaPersonale(QStringView d) {
  return d.contains(u"personalizzati") && !VoceSfondiPersonali(d);
}

std::vector<std::uint8_t> NumeriDelMenu(const std::vector<VoceCategoria>& voci) {
  std::vector<std::uint8_t> n(voci.size() + 1, 0);
  for (std::size_t k = 0; k < voci.size(); ++k) n[k + 1] = voci[k].numero;
  return n;
}

}  // namespace q4
