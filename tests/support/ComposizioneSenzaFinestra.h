#pragma once
// An automatic album made without a window, for the programs that measure one (a benchmark, the
// child of a memory check): the empty album the new-album command leaves once its dialogs are
// answered, and the page editor's services the composition runs on, wired as the window wires
// them.
#include <QImage>
#include <QString>

#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "album/GeometriaFormato.h"
#include "autocompose/AutoComponi.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/photos/FinestraFoto.h"
#include "editing/photos/StatoFoto.h"
#include "foundation/StatoFondazione.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ThumbStrip.h"
#include "project/StatoProgetto.h"

namespace q4::prova {

// An empty album of `pagine` horizontal laser pages, each on the plain background, for the
// picker's OK of `perPagina` photos a page and "fantasia" layouts.
inline void AlbumAutomaticoVuoto(int pagine, int perPagina) {
  StatoAlbum& a = album();
  a.FormatoAlbum = QStringLiteral("orizz");
  a.TipoStampante = Vero;
  FinestraFormatoPagina formato;
  formato.LarghezzaInterna = 1130;
  formato.AltezzaInternaNavigatore = 153;
  formato.AltezzaNavigatore = 153;
  ImpostaFormatoPagina(formato);
  progetto().SuffissoLayout.clear();
  a.NumeroPagine = static_cast<std::int16_t>(pagine + 4);
  InizializzaReraRidad();
  for (int p = 1; p <= a.NumeroPagine; ++p) {
    a.Pagine[size_t(p)].Sfondo = QStringLiteral("Pittorico\\ | 255 | False | False");
    a.Pagine[size_t(p)].NumeroModello = 1;
  }
  a.PaginaCorrente = 3;
  a.AlbumAperto = Vero;
  a.AmbitoFoto = QStringLiteral("foto");
  nuovoAlbum().PagineDialogo = static_cast<std::int16_t>(pagine + 1);
  nuovoAlbum().FotoPerPagina = static_cast<std::uint8_t>(perPagina);
  nuovoAlbum().PagineRichieste = static_cast<std::int16_t>(pagine);
  navigatori().CategoriaLayout = QStringLiteral("fantasia\\");
  foto().ComposizioneAutomatica = Vero;
}

// The page canvas (white, at the page's size: made after the album), the scratch canvases and the
// photo strip, with the views the composition reaches them through.
struct ComposizioneSenzaFinestra {
  imaging::ImageCanvas x1, x2, x3;
  imaging::ThumbStripModel striscia;
  FinestraPagina pagina;
  FinestraFoto ff;
  FinestraComposizione fc;

  ComposizioneSenzaFinestra() {
    QImage fondo(fondazione().MinimoFoto[0], fondazione().MinimoFoto[1], QImage::Format_RGB32);
    fondo.fill(Qt::white);
    x1.SetCurrentImage(fondo);
    pagina.ImageEnX1 = &x1;
    pagina.ImageEnX2 = &x2;
    ff.pagina = &pagina;
    ff.ImageEnX3 = &x3;
    ff.ImageEnMultiX1 = &striscia;
    fc.foto = &ff;
  }
  ComposizioneSenzaFinestra(const ComposizioneSenzaFinestra&) = delete;
  ComposizioneSenzaFinestra& operator=(const ComposizioneSenzaFinestra&) = delete;
};

}  // namespace q4::prova
