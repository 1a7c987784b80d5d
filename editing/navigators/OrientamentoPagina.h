#pragma once
// The orientation key of a page: "O" and the number of its landscape or square photos, then "V"
// and the number of its portrait photos, a part left out when its count is 0 ("O2V1", "V3",
// empty for a page without photos). The layouts strip offers the layouts of the page's key.
#include <QString>

#include "album/DatiAlbum.h"

namespace q4 {

QString ChiaveOrientamento(const DatiPagina& pagina);
// The key of record PaginaCorrente; empty outside the album.
QString StringaOrientamentoFoto();

}  // namespace q4
