// The album most program tests start from: the working folders inside a temporary home and a
// horizontal laser album laid out for the page editor's canvas area. For tests that link the
// program.
#pragma once

#include <QDir>
#include <QString>
#include <cstddef>

#include "album/DatiAlbum.h"
#include "album/GeometriaFormato.h"
#include "foundation/StatoFondazione.h"
#include "tests/support/TempHome.h"

namespace q4::prova {

// PercorsoDati, PercorsoLavoro ("progetti/Temp") and PercorsoFotoOrigine under the home's
// documents, the photo folder created; gives the working folder (empty when it could not be
// made).
inline QString PreparaCartelleLavoro(const TempHome& casa) {
  StatoFondazione& f = fondazione();
  f.PercorsoDati = casa.documenti() + QStringLiteral("/QUARNELO4");
  f.PercorsoLavoro = f.PercorsoDati + QStringLiteral("/progetti/Temp");
  f.PercorsoFotoOrigine = f.PercorsoLavoro + QStringLiteral("/FotoOrigine");
  return QDir().mkpath(f.PercorsoFotoOrigine) ? f.PercorsoLavoro : QString();
}

// The page geometry of the album's format and printer on the editor's 1130-pixel canvas area.
inline void ImpostaFormatoDiProva() {
  FinestraFormatoPagina fin;
  fin.LarghezzaInterna = 1130;
  fin.AltezzaInternaNavigatore = 153;
  fin.AltezzaNavigatore = 153;
  ImpostaFormatoPagina(fin);
}

// A horizontal album for the laser printer on the editor's 1130-pixel canvas area (pages of
// 669 × 473), `pagine` pages each on the "Pittorico" background with model 1, page 3 current,
// no photo selected.
inline void PreparaAlbumOrizzontale(int pagine) {
  StatoAlbum& a = album();
  a.FormatoAlbum = QStringLiteral("orizz");
  a.TipoStampante = Vero;
  ImpostaFormatoDiProva();
  a.NumeroPagine = pagine;
  InizializzaReraRidad();
  for (int p = 1; p <= a.NumeroPagine; ++p) {
    a.Pagine[static_cast<std::size_t>(p)].Sfondo =
        QStringLiteral("Pittorico\\ | 255 | False | False");
    a.Pagine[static_cast<std::size_t>(p)].NumeroModello = 1;
  }
  a.PaginaCorrente = 3;
  a.FotoCorrente = 0;
}

}  // namespace q4::prova
