#pragma once
// What the cover's photo tools take of the cover's geometry: the canvas width (both covers and
// the spine), which bounds a held enlarge (three of it) and, with the cover height, the area
// a typed position must touch to keep the photo on the cover.
namespace q4 {

double LarghezzaTelaCopertina();

}  // namespace q4
