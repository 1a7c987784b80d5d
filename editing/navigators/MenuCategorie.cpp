/*
 * Reads the category menu files into caption and count pairs and builds popup menu entries from
 * them. CaricaMenuCategorie runs the whole path: the fields are read, split at the bar, turned
 * into menu items whose click passes on their position from 0, and their counts copied to an array
 * shifted by one. Entry i therefore has its count at element i + 1. The item pointers come from
 * the menu's Add, and each load clears the menu first, so the pointer list must be replaced along
 * with it.
 */
#include "editing/navigators/MenuCategorie.h"

#include <cmath>

#include "editing/navigators/CampiSequenziali.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/popupmenu.h"
#include "platform/text/Numeri.h"

namespace q4 {

std::uint8_t NumeroVoceCategoria(QStringView parte) {
  const double v = std::nearbyint(text::Val(parte));
  // Written as a negated range so that a NaN fails it as well; "12" gives 12, "300" gives 0.
  if (!(v >= 0 && v <= 255)) return 0;
  return static_cast<std::uint8_t>(v);
}

VoceCategoria LeggiVoceCategoria(QStringView campo) {
  const qsizetype barra = campo.indexOf(u'|');
  if (barra < 0) return {campo.toString(), 0};
  const qsizetype seconda = campo.indexOf(u'|', barra + 1);
  // A second bar ends the number, so "Fiori|12|x" gives 12.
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
// The dialog entry's text contains this one too, so it has to be excluded: only the leading blank
// tells them apart.
bool CategoriaPersonale(QStringView d) {
  return d.contains(u"personalizzati") && !VoceSfondiPersonali(d);
}

std::vector<std::uint8_t> NumeriDelMenu(const std::vector<VoceCategoria>& voci) {
  // Counts 12 and 7 become 0, 12, 7.
  std::vector<std::uint8_t> n(voci.size() + 1, 0);
  for (std::size_t k = 0; k < voci.size(); ++k) n[k + 1] = voci[k].numero;
  return n;
}

std::vector<ui::MenuItem*> VociDaFile(ui::MenuItem& menu, const QString& nome,
                                      const std::vector<VoceCategoria>& voci,
                                      const std::function<void(int)>& click) {
  menu.Clear();
  std::vector<ui::MenuItem*> v;
  for (std::size_t k = 0; k < voci.size(); ++k) {
    // The entries share one name, so only the index captured below tells a click which one it was.
    ui::MenuItem* m = menu.Add(nome, voci[k].didascalia);
    const int indice = static_cast<int>(k);
    m->Click = [click, indice] { click(indice); };
    v.push_back(m);
  }
  return v;
}

QString Didascalia(const std::vector<ui::MenuItem*>& voci, int i) {
  if (i < 0 || i >= static_cast<int>(voci.size()) || !voci[static_cast<size_t>(i)]) return {};
  return voci[static_cast<size_t>(i)]->Caption();
}

// An index outside the list, such as -1, removes every check mark.
void SpuntaSola(std::vector<ui::MenuItem*>& voci, int i) {
  for (std::size_t k = 0; k < voci.size(); ++k)
    if (voci[k]) voci[k]->SetChecked(static_cast<int>(k) == i);
}

std::optional<std::vector<VoceCategoria>> CaricaMenuCategorie(
    ui::MenuItem& menu, const QString& nome, const QString& file, std::vector<ui::MenuItem*>& voci,
    std::vector<std::uint8_t>& numeri, const std::function<void(int)>& click) {
  // Read before VociDaFile clears the menu, so a failed read keeps the old entries as well.
  auto righe = LeggiMenuCategorie(file);
  if (!righe) return righe;
  voci = VociDaFile(menu, nome, *righe, click);
  numeri = NumeriDelMenu(*righe);
  return righe;
}

}  // namespace q4
