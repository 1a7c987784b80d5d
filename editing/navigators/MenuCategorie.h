#pragma once
// The category menu files of the installation ("MenuCornici.txt", "MenuMaschere.txt" of
// "Effetti", "MenuSfondi.txt", "MenuLayout.txt" of the album format's folder): one category per
// field (a line, or a comma inside a line, ends one; quotes are dropped), "caption|count".
//
// The caption is the menu entry's text; with "\" it names the category's folder (trimmed first
// for backgrounds). The count is the number of items of the category, the leading number of
// the part after the first "|" rounded to the even neighbour, 0 when it is missing or outside
// 0 to 255.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ui {
class MenuItem;
}

namespace q4 {

struct VoceCategoria {
  QString didascalia;
  std::uint8_t numero = 0;
};

std::uint8_t NumeroVoceCategoria(QStringView parte);
VoceCategoria LeggiVoceCategoria(QStringView campo);
// Every entry of the file; nothing when the file cannot be read.
std::optional<std::vector<VoceCategoria>> LeggiMenuCategorie(const QString& percorso);

// The four files as they are read (the program folder's overlay first). The backgrounds and
// layouts files lie in the folder of SottocartellaModello, in the program folder itself while
// no format is set.
QString FileMenuCornici();
QString FileMenuMaschere();
QString FileMenuSfondi();
QString FileMenuLayout();

// The special captions of the backgrounds menu (letter case kept): a cover category, the entry
// that opens the personal-backgrounds dialog (" personalizzati"), the personal category (any
// other caption holding "personalizzati").
bool CategoriaCopertina(QStringView didascalia);
bool VoceSfondiPersonali(QStringView didascalia);
bool CategoriaPersonale(QStringView didascalia);

// The counts array of a menu: element k (1 up) the count of entry k - 1; element 0 unused.
std::vector<std::uint8_t> NumeriDelMenu(const std::vector<VoceCategoria>& voci);

// ---- the menus of a window -----------------------------------------------------------------

// The entries of `menu` made anew from the file's entries, named `nome`: every entry enabled,
// none past the file's last line, no check mark; a click on entry k runs click(k).
std::vector<ui::MenuItem*> VociDaFile(ui::MenuItem& menu, const QString& nome,
                                      const std::vector<VoceCategoria>& voci,
                                      const std::function<void(int)>& click);
// The caption of entry i; empty for an entry that is not there.
QString Didascalia(const std::vector<ui::MenuItem*>& voci, int i);
// The check mark on entry i alone.
void SpuntaSola(std::vector<ui::MenuItem*>& voci, int i);

// A window's category menu loaded from its file: `voci` the entries made anew (named `nome`, a
// click on entry k runs click(k)), `numeri` the counts array. Returns the file's entries;
// nothing, and both left as they were, when the file cannot be read.
std::optional<std::vector<VoceCategoria>> CaricaMenuCategorie(
    ui::MenuItem& menu, const QString& nome, const QString& file, std::vector<ui::MenuItem*>& voci,
    std::vector<std::uint8_t>& numeri, const std::function<void(int)>& click);

}  // namespace q4
