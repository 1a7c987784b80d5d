#pragma once
// The page display step: every move to another page record shows the record inside its fixed
// frame picture, builds an album page on the canvas, and starts the page's history anew.
#include <QString>

namespace q4 {

struct FinestraPagina;

// The fixed page image of a record: "COPERTINA" for record 1, "RETRO" for the last record, then
// "ULTIMA" for any other odd record and "PRIMA" for any other even one.
QString NomeImmagineFissa(int record, int numeroPagine);
// Its file: program folder, PercorsoFondini, the name, " 20x30" for the photographic printer,
// ".jpg".
QString PercorsoImmagineFissa(int record);

// Shows record PaginaCorrente: the page number box, the page tools of an album page, the frame
// picture, the page on the canvas, the orientation key, the background caption and, unless an
// album is being opened (MsgConElenco), a new history beginning with "apri".
void AggiornaGruppoPagine(FinestraPagina& finestra);
// An album page is built on the shown canvas; any other record only hides the canvas.
void aggiornaLaPagina(FinestraPagina& finestra);

}  // namespace q4
