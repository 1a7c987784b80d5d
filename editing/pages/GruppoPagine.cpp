/*
 * Shows the record in PaginaCorrente, which the caller sets beforehand. AggiornaGruppoPagine first
 * sets the controls around the page and the frame picture, then aggiornaLaPagina builds the
 * canvas. The orientation key, the caption and the first history step come after that build.
 */
#include "editing/pages/GruppoPagine.h"

#include "album/AiutiFinestra.h"
#include "album/FinestraPagina.h"
#include "album/SfondoPagina.h"
#include "editing/canvas/StatoCanvas.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/navigators/OrientamentoPagina.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/controls.h"
#include "platform/imaging/ImageCanvas.h"

namespace q4 {

// The first and last records are tested before parity, so an even last record still gets its own
// picture. With 20 records, 1 gives "COPERTINA", 20 "RETRO", 7 "ULTIMA" and 8 "PRIMA".
QString NomeImmagineFissa(int record, int numeroPagine) {
  if (record == 1) return QStringLiteral("COPERTINA");
  if (record == numeroPagine) return QStringLiteral("RETRO");
  return record % 2 != 0 ? QStringLiteral("ULTIMA") : QStringLiteral("PRIMA");
}

QString PercorsoImmagineFissa(int record) {
  const StatoAlbum& a = album();
  const QString suffisso = a.TipoStampante != Falso ? QString() : QStringLiteral(" 20x30");
  return PercorsoProgrammaLettura(fondazione().PercorsoFondini +
                                  NomeImmagineFissa(record, a.NumeroPagine) + suffisso +
                                  QStringLiteral(".jpg"));
}

void aggiornaLaPagina(FinestraPagina& f) {
  const StatoAlbum& a = album();
  if (!EPaginaAlbum(a.PaginaCorrente, a.NumeroPagine)) {
    MostraCanvas(f.ImageEnX1, false);
    return;
  }
  MostraCanvas(f.ImageEnX1, true);
  CostruisceLaPagina(f);
  LasciaScorrereEventi();
  MostraCanvas(f.ImageEnX1, true);
  // Reached only for an album page; on any other record TipoOggetto keeps its earlier value.
  f.TipoOggetto = QStringLiteral("foto");
}

void AggiornaGruppoPagine(FinestraPagina& f) {
  const StatoAlbum& a = album();
  const int p = a.PaginaCorrente;
  // Record 3 is shown as page 1. The text set here for the first and last records is cleared
  // further down.
  if (f.TextPagina) f.TextPagina->SetText(QString::number(p - 2));
  Abilita(f.Pict_Testo, false);
  Abilita(f.Pict_TestoRuotato, false);
  statoCanvas().TestoCorrente = -1;

  QWidget* strumenti[] = {f.PictCancellaEffetto, f.PictCopertina, f.Pict_p_storia,
                          f.Pict_GestionePagine, f.PictCaricaFoto};
  // Hiding every tool first means a record outside the range below shows none of them. With 20
  // records, the range is 3 to 18.
  for (QWidget* w : strumenti) Mostra(w, false);
  if (p > 2 && p < a.NumeroPagine - 1) {
    Mostra(f.PictCancellaEffetto, true);
    Mostra(f.PictCopertina, true);
    Mostra(f.Pict_GestionePagine, true);
    Mostra(f.PictCaricaFoto, true);
    Mostra(f.Pict_p_storia, statoCanvas().StoriaAttiva != Falso);
  }

  if (f.ImageEnXPagina) f.ImageEnXPagina->LoadFromFile(PercorsoImmagineFissa(p));
  if ((p == 1 || p == a.NumeroPagine) && f.TextPagina) f.TextPagina->SetText(QString());
  if (f.adattaPagina) f.adattaPagina();
  aggiornaLaPagina(f);
  statoPagine().ChiaveOrientamentoPagina = StringaOrientamentoFoto();
  f.ScartoInserimento = 0;
  // The info line tells this page's background, or nothing: never the page left.
  if (const DatiPagina* pagina = RecordCorrente())
    ScriviEtichetta(f.LabNomeFoto, DidascaliaSfondo(*pagina).value_or(QString()));

  if (fondazione().MsgConElenco == Falso) {
    CreaCartellaSoria(f);
    SalvaPassiStoria(f, QStringLiteral("apri"));
  }
}

}  // namespace q4
