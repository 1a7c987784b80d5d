#pragma once
// Background models of the album pages: the background chosen in the backgrounds strip applied
// to the current page or to every album page, and the current page's background reloaded and
// toned after its grey or sepia flag changed. Toning is never written into a picture file: the
// untouched picture is reloaded from the installation data and toned on the canvas.
#include <QSize>
#include <QString>
#include <optional>

namespace q4 {

struct DatiPagina;
struct FinestraPagina;

// Applies background ModelloCorrente of the category CategoriaSfondi, by AmbitoFoto: "foto" or
// "pagina" to the current page (history step "modifica sfondo"), "album" to every album page
// (rebuilt with their files and thumbnails, then the current page shown again). Each page keeps
// its level and toning flags. Nothing on the covers; AlbumModificato set.
void AggiornaModello(FinestraPagina& finestra);

// Reloads the current page's own background and tones it as its descriptor's flags say (history
// step "aggiorna sfondo" with " < grigio >" or " < seppia >"). AlbumModificato set. Only album
// pages.
void AggiornaModelloGrigioSeppia(FinestraPagina& finestra);

// The descriptor with its category replaced and its level and flags kept: the category, "|" and
// parts 1 to 3 as they stand. A descriptor of fewer than four parts becomes the category
// followed by " | 255 | False | False".
QString DescrittoreConCategoria(const QString& descrittore, const QString& categoria);

// The background picture `percorso` on layer 0 of the canvas with the record's data string
// (the default fields, then its descriptor and model number), stretched to the page box or to
// `misura`, toned as the descriptor says; the window's grey and sepia flags and buttons follow.
// `filtroZero`: the layer's resample filter set to none first. Returns the label of the toning:
// empty, " < grigio >" or " < seppia >".
QString SfondoTonato(FinestraPagina& finestra, const DatiPagina& pagina, const QString& percorso,
                     bool filtroZero, std::optional<QSize> misura = std::nullopt);

}  // namespace q4
