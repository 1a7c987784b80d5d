#pragma once
// The cover's background and effects as the cover window uses them: its background model
// stretched over back cover, spine and front cover, toned grey or sepia, the backgrounds strip
// of a cover category, the category menus with only the cover's backgrounds offered, and where
// the strips of the navigator panel stand. The masks, frames and their strips are the page's
// own routines (editing/), called on the cover's window view.
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class QWidget;

namespace ui {
class Label;
class MenuItem;
}  // namespace ui

namespace q4 {

namespace imaging {
class ThumbStripModel;
}
struct FinestraPagina;
struct VoceCategoria;

// How a cover routine records its history step.
using PassoCopertina = std::function<void(const QString& passo)>;

// The size of the cover's background: both covers and the spine, each side to the nearest whole
// pixel, halves to the even one (500 + 23.5 gives 524).
QSize MisuraSfondoCopertina(double larghezzaCopertine, double dorso, double altezza);

// The picture of background `numero` of the category: the chosen file `fileScelto` for a
// category holding "personalizzati del", else the category's "pagina\" picture of the format.
QString FileSfondoCopertina(const QString& categoria, int numero, const QString& fileScelto);

// Background `numero` of CategoriaSfondi on the cover (record 1) and on layer 0 of the canvas:
// the descriptor takes the category and keeps level and toning ("category | level | grey |
// sepia", a short one completed), NumeroModello the number, layer
// 0 the default data string with descriptor and number, the picture `file` stretched to
// `misura` and toned as the descriptor says (the window's tone flags and buttons follow), the
// step "modifica sfondo", the caption "   sfondo: category   (tipo: number)" under the cover.
// Layer 0 is left current and FotoCorrente 0. AlbumModificato is set when `segnaModifica`.
// Outside the photo and page scopes only the number, the step and the caption change.
void AggiornaModelloCopertina(FinestraPagina& finestra, int numero, const QString& file,
                              QSize misura, bool segnaModifica, const PassoCopertina& passo);

// The caption under the cover for its background, from what layer 0 of the canvas carries:
// "   sfondo: category   (tipo: number)"; empty when layer 0 names no category.
void DidascaliaSfondoCopertina(FinestraPagina& finestra);

// The cover's own background reloaded after a grey or sepia click, from the category its
// descriptor names (a personal background through its row of the window's table), toned anew,
// the step "aggiorna sfondo" and the caption. The window is disabled meanwhile.
void AggiornaModelloGrigioSeppiaCopertina(FinestraPagina& finestra, QSize misura,
                                          const PassoCopertina& passo);

// The thumbnails of a backgrounds category folder: as many as its names ending in "jpg" (any
// case), numbered 01.jpg up, whatever the names are; none for a missing folder.
QStringList MiniatureSfondiCopertina(const QString& cartella);
// The backgrounds strip refilled from CategoriaSfondi's "nav\" folder, its first thumbnail
// selected, the strip at `sinistra`, `alto`; the progress caption says so.
void RiempiElencoSfondiCopertina(imaging::ThumbStripModel& striscia, QWidget* controllo,
                                 ui::Label* caricamenti, int sinistra, int alto);

// The backgrounds menu of the cover: only the entries whose caption holds "copertina" (that
// letter case) enabled. Returns the category the cover starts with: the last cover category,
// trimmed, with "\"; the first entry's without one; empty without entries.
QString AbilitaCategorieCopertina(const std::vector<ui::MenuItem*>& voci);

// The strips not in view stand outside the panel: at top -1000, in a vertical album at left
// -1000.
void StrisceFuoriVista(const std::array<QWidget*, 4>& strisce, bool verticale);

}  // namespace q4
