#pragma once
// How the layout templates lay photos on a page, as a photo book does: the photos in rows and
// columns nested in each other (each photo at its own proportions, an even gap between two), the
// whole group as large as the page's margins allow and centred. Every such arrangement of a mix
// of landscape and portrait photos is tried and the ones that cover most of the page are kept.
//
// A tilted photo (the "fantasia" templates) is stored as the program turns it: the photo turned
// about its centre, then made as wide as its box for a landscape photo, as high for a portrait
// one, its turned bounding box at the box's top left corner.
#include <vector>

namespace q4data {

struct Foglio {
  double larghezza = 0, altezza = 0;  // the page canvas, pixels
};

// A photo's box on the page, in page-canvas pixels, as a template line stores it.
struct Posto {
  double x = 0, y = 0, larghezza = 0, altezza = 0;
  bool orizzontale = true;
  int angolo = 0;  // degrees, anticlockwise
};

// One way of nesting n photos in rows and columns: `foglie` leaves, each a photo, in reading
// order (a row left to right, a column top to bottom).
struct Albero {
  bool foglia = true;
  bool affiancati = false;  // the children side by side (a row), else one above the other
  std::vector<Albero> figli;
  int Foglie() const;
};

// Every nesting of n photos, rows and columns alternating, children in every order.
const std::vector<Albero>& Alberi(int n);

struct Regole {
  double rapporto = 4.0 / 3.0;  // long side over short side of the photos
  double margine = 0;           // page edge to the photos
  double spazio = 0;            // between two photos; below 0 they overlap
};

// The photos of `albero`, the i-th leaf landscape when `orizzontali`[i], as large as the page's
// margins allow and centred. The root's last child may be smaller than the others by
// `scalaUltimo` (up to 1), centred across them: one large photo beside smaller ones. Empty
// when a photo would get no room.
std::vector<Posto> Disponi(const Albero& albero, const std::vector<bool>& orizzontali,
                           const Foglio& foglio, const Regole& regole, double scalaUltimo = 1);

// The boxes of `posti` tilted by `angoli` (one per box), the group then scaled about its centre
// and centred so every turned photo lies inside the margins, as large as they allow.
std::vector<Posto> Inclina(const std::vector<Posto>& posti, const std::vector<int>& angoli,
                           const Foglio& foglio, const Regole& regole);

// The four corners of the photo the program shows for a box (turned as the box says).
struct Punto {
  double x = 0, y = 0;
};
std::vector<Punto> AngoliFoto(const Posto& posto, double rapporto);

// The share of the page the photos cover, overlaps counted once.
double Copertura(const std::vector<Posto>& posti, const Foglio& foglio, double rapporto);

}  // namespace q4data
