#pragma once
// Placing a photo of the photo strip on the page shown: its screen copy, its layer at the
// insertion point, its slot and data string, one history step; the orientation letter of a
// photo; a layer's box copied into its slot; the strip's click; the photo's info line.
#include <QString>

namespace q4 {

namespace imaging {
class ImageCanvas;
}
struct FinestraFoto;

// "O" landscape, "V" portrait, "Q" when width and height of the file the canvas loaded last
// differ by at most `tolleranza` pixels (also when they read as 0): the page takes 5, the cover
// none (its window's TolleranzaQuadrata).
QString Orientamento_Foto(const imaging::ImageCanvas& canvas, int tolleranza = 5);

// The box of the canvas's current layer into the slot of the same index of the current page
// (a current layer outside 1 to 20 writes nothing); the album is then modified.
void AggiornaCoordinateFoto(imaging::ImageCanvas& canvas);

// The box of a newly placed photo: 180 pixels on its long side by the ratio width / height,
// each side a whole pixel (halves to even). `larghezza` and `altezza` receive it.
void BoxIniziale(double rapporto, int& larghezza, int& altezza);

// Places thumbnail IndiceFotoElenco of the photo strip on the page shown as a new layer (see
// the header). Nothing when the thumbnail has no file or the strip is removing a thumbnail; the
// refusal "Non puoi inserire più di 20 foto!" on a full page; "impossibile leggere la foto "
// and the photo's name when its file cannot be read. Either refusal changes nothing. Returns
// true when the photo was placed; the thumbnail is its caller's to remove.
bool InserisciLaFoto(FinestraFoto& finestra);

// A photo strip's click on thumbnail `indice`, on the canvas of any window: the next cascade
// point, the strip disabled meanwhile, the placed photo's thumbnail removed under the removal
// guard. The click the strip raises while it removes a thumbnail only clears the guard.
struct EsitoClicFoto {
  bool rimozione = false;  // the click was the removal's own: nothing else was done
  bool posata = false;     // the photo is on the canvas
};
EsitoClicFoto ImageEnMultiX1_ThumbClick(FinestraFoto& finestra, int indice);

// The info of a placed photo: "  formato 3:2 ", "  formato 4:3 " or "  formato extra  " by the
// ratio of the file's sides, then the size the slot `livello` has on the page in millimetres.
QString FormatoFoto(const QString& foto, int livello);

}  // namespace q4
