#include "editing/canvas/Calamita.h"

#include <QStringList>
#include <algorithm>

#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "editing/canvas/Misure.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/photos/FinestraFoto.h"
#include "platform/imaging/ImageCanvas.h"

namespace q4 {

namespace {

struct Voce {
  int chiave = 0;
  int livello = 0;
};

// One list: items built for layers 1 to N - 1 and kept in ascending order of their edge, by
// value, so that an edge past the canvas's left or top (a negative one) and one beyond 9999
// pixels come where they lie. Photos sharing an edge keep the order of their layers.
std::vector<Voce> Lista(const std::vector<BoxCalamita>& livelli,
                        int (*chiave)(const BoxCalamita&)) {
  std::vector<Voce> voci;
  for (size_t i = 0; i < livelli.size(); ++i) voci.push_back({chiave(livelli[i]), int(i) + 1});
  std::stable_sort(voci.begin(), voci.end(),
                   [](const Voce& a, const Voce& b) { return a.chiave < b.chiave; });
  return voci;
}

int Alto(const BoxCalamita& b) { return b.y; }
int Sinistra(const BoxCalamita& b) { return b.x; }
int Basso(const BoxCalamita& b) { return b.y + b.altezza; }
int Destra(const BoxCalamita& b) { return b.x + b.larghezza; }

std::optional<size_t> Posizione(const std::vector<Voce>& voci, int selezionato) {
  for (size_t p = 0; p < voci.size(); ++p)
    if (voci[p].livello == selezionato) return p;
  return std::nullopt;
}

}  // namespace

QString ChiaveCalamita(int valore) {
  const QString cifre = QString::number(std::abs(valore)).rightJustified(4, QLatin1Char('0'));
  return valore < 0 ? QStringLiteral("-") + cifre : cifre;
}

std::optional<int> BersaglioCalamita(const std::vector<BoxCalamita>& livelli, int selezionato,
                                     const QString& direzione) {
  if (selezionato < 1 || selezionato > int(livelli.size())) return std::nullopt;
  const BoxCalamita& sel = livelli[size_t(selezionato - 1)];
  const bool verso = direzione == u"su" || direzione == u"sx";
  const bool avanti = direzione == u"giu" || direzione == u"dx";
  if (!verso && !avanti) return std::nullopt;
  const bool verticale = direzione == u"su" || direzione == u"giu";

  if (verso) {
    // Down the list from the selected item: the first smaller edge is the nearest.
    const std::vector<Voce> voci = Lista(livelli, verticale ? Alto : Sinistra);
    const auto p = Posizione(voci, selezionato);
    if (!p) return std::nullopt;
    const int c = voci[*p].chiave;
    for (size_t q = *p + 1; q-- > 0;) {
      const BoxCalamita& b = livelli[size_t(voci[q].livello - 1)];
      if ((verticale ? b.y : b.x) < c) return voci[q].chiave;
    }
    return std::nullopt;
  }
  // Up the list from its start: the first larger edge.
  const std::vector<Voce> voci = Lista(livelli, verticale ? Basso : Destra);
  const auto p = Posizione(voci, selezionato);
  if (!p) return std::nullopt;
  const int c = voci[*p].chiave;
  for (const Voce& v : voci)
    if (v.chiave > c) return v.chiave - (verticale ? sel.altezza : sel.larghezza);
  return std::nullopt;
}

void calamita(FinestraFoto& ff, const QString& direzione) {
  if (!ff.pagina || !ff.pagina->ImageEnX1) return;
  StatoAlbum& a = album();
  imaging::ImageCanvas& tela = *ff.pagina->ImageEnX1;
  const int sel = tela.LayersCurrent();
  if (sel < 1) return;
  DatiFoto* slot = SlotFotoCorrente();
  if (slot && slot->Bloccata != Falso) return;
  a.AlbumModificato = Vero;
  std::vector<BoxCalamita> livelli;
  for (int i = 1; i < tela.LayersCount(); ++i)
    livelli.push_back({tela.LayersGetPosX(i), tela.LayersGetPosY(i), tela.LayersGetWidth(i),
                       tela.LayersGetHeight(i)});
  if (const std::optional<int> nuovo = BersaglioCalamita(livelli, sel, direzione)) {
    const bool verticale = direzione == u"su" || direzione == u"giu";
    if (verticale)
      tela.LayersSetPosY(sel, *nuovo);
    else
      tela.LayersSetPosX(sel, *nuovo);
    if (slot) (verticale ? slot->PosY : slot->PosX) = static_cast<std::int16_t>(*nuovo);
    MisureXY_Applica(ff);
    tela.UpdateView();
    if (ff.SpostaLineeGuida) ff.SpostaLineeGuida();
  }
  // The place boxes show where the photo now stands.
  MisureXY_legge(ff);
  SalvaPassiStoria(*ff.pagina, QStringLiteral("sposta FOTO"));
}

}  // namespace q4
