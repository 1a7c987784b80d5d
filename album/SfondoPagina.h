#pragma once
// The background picture of a page: where it lies in the installation data (or among the
// personal backgrounds), loading it into the background layer at the page size, and the
// background caption under the page.
#include <QString>
#include <optional>

#include "album/DatiAlbum.h"
#include "album/RoutineFoto.h"

namespace q4 {

namespace imaging {
class ImageCanvas;
}

// The number with at least two digits, as picture names carry it: 7 gives "07", 12 "12",
// 1234567890 keeps every digit.
QString NumeroDueCifre(double numero);

// A picture of the format's page backgrounds: program folder, PercorsoModelliPagina, the folder
// `categoria` (ending in "\"), "pagina\", the number with two digits and ".jpg". The per-user
// overlay of the program folder is read first and names match in any letter case.
QString PercorsoModelloPagina(const QString& categoria, double numero);

// The background of a page record as the page builders load it: the category is the record
// descriptor's text before its first "|", trimmed; a category holding "personalizzati" names a
// personal background, found by its number in the table (empty when the table has no row for
// it or there is no table).
QString PercorsoSfondoRecord(const QString& sfondo, double modello,
                             const TabellaSfondiPersonali* sfondiPersonali);

// The background of the background models: a descriptor holding "personalizzati" anywhere takes
// the folder "personalizzati\pagina\" of the format's page backgrounds, any other the category.
QString PercorsoSfondoModello(const QString& descrittore, const QString& categoria, double modello);

// The format's default page picture, "modello pagina\Modello_pagina.jpg" of the format folder.
QString PercorsoModelloPaginaFinale();

// Loads the picture into the canvas's current layer and stretches it to the page box
// (PaginaLarghezza x PaginaAltezza, whole pixels), its size fixed. A picture that cannot be read
// leaves the layer as it was and gives false; the stretch happens all the same.
bool CaricaSfondoPagina(imaging::ImageCanvas& canvas, const QString& percorso);
// The same stretched to larghezza x altezza (the cover: both covers and the spine).
bool CaricaSfondoPagina(imaging::ImageCanvas& canvas, const QString& percorso, int larghezza,
                        int altezza);

// "   sfondo: " + the category without its trailing "\" + "   (tipo: " + the model number + ")";
// nothing when the descriptor's category is empty.
std::optional<QString> DidascaliaSfondo(const DatiPagina& pagina);

}  // namespace q4
