#pragma once
// Pushing the selected photo against the nearest like edge of another photo: its top to the
// nearest top above it, its left to the nearest left, its bottom to the nearest bottom below,
// its right to the nearest right. Page edges and texts are never targets.
#include <QString>
#include <optional>
#include <vector>

namespace q4 {

struct FinestraFoto;

struct BoxCalamita {
  int x = 0, y = 0, larghezza = 0, altezza = 0;
};

// The edge lists hold one item a photo layer, "0042|3" (the edge with at least four digits, a
// minus sign before a negative one, "|", the layer index), sorted by the edge's value.
// `livelli` holds the photo layers 1 to N - 1 (element 0 is layer 1); `selezionato` is the
// selected layer's index. The result is the selected layer's new top ("su", "giu") or new left
// ("sx", "dx"); nothing when no other photo has such an edge beyond the selected one, or for
// another word.
std::optional<int> BersaglioCalamita(const std::vector<BoxCalamita>& livelli, int selezionato,
                                     const QString& direzione);

// A key as the lists write it: at least four digits, a minus sign before a negative value.
QString ChiaveCalamita(int valore);

// The selected photo of the window's canvas pushed against the nearest like edge ("su", "giu",
// "sx", "dx"): its slot and layer moved, the guide lines after it, a step "sposta FOTO"
// recorded. A locked photo or the background stays; the album counts as changed.
void calamita(FinestraFoto& finestra, const QString& direzione);

}  // namespace q4
