/*
 * Changes page backgrounds through the record first and the canvas second, since SfondoTonato
 * takes the layer's data string and the toning from the record. For one page, the picture is
 * loaded on layer 0, toned and saved as a history step. For the whole album, the records are
 * rewritten in one pass and CostruisceLePagineNascoste then rebuilds the pages from them.
 */
#include "editing/pages/ModelliSfondo.h"

#include <QStringList>
#include <QWidget>

#include "album/AiutiFinestra.h"
#include "album/FinestraPagina.h"
#include "album/LivelliCanvas.h"
#include "album/ProgressoPagine.h"
#include "album/SfondoPagina.h"
#include "album/StringaDatiLivello.h"
#include "editing/canvas/StoriaPagina.h"
#include "editing/navigators/StatoNavigatori.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/PagineNascoste.h"
#include "editing/pages/StatoPagine.h"
#include "foundation/ArchiviPulsanti.h"
#include "foundation/CMouseBusy.h"
#include "platform/forms/controls.h"
#include "platform/imaging/ImageCanvas.h"

namespace q4 {

namespace {

void ImmaginePulsanteTono(ui::PictureBox* pulsante, bool premuto) {
  if (!pulsante) return;
  pulsante->SetPicture(ImmaginePulsantiBis(premuto ? QStringLiteral("Pict_applica_press")
                                                   : QStringLiteral("Pict_applica_norm")));
}

// When there is no record or no caption text, the label keeps what it shows.
void DidascaliaPagina(FinestraPagina& f) {
  if (const DatiPagina* pagina = RecordCorrente())
    if (const std::optional<QString> testo = DidascaliaSfondo(*pagina))
      ScriviEtichetta(f.LabNomeFoto, *testo);
}

}  // namespace

// ImageEnX1 must exist, as both callers here check. Layer 0 is left current, so a caller that
// needs another layer must select it again.
QString SfondoTonato(FinestraPagina& f, const DatiPagina& pagina, const QString& percorso,
                     bool filtroZero, std::optional<QSize> misura) {
  imaging::ImageCanvas& canvas = *f.ImageEnX1;
  canvas.LayersCurrent(0);
  canvas.LayersSetName(0, StringaDatiLivelloSfondo(pagina.Sfondo, pagina.NumeroModello));
  if (filtroZero) canvas.LayersSetResampleFilter(0, 0);
  if (misura)
    CaricaSfondoPagina(canvas, percorso, misura->width(), misura->height());
  else
    CaricaSfondoPagina(canvas, percorso);

  const DescrittoreSfondo d = LeggiDescrittoreSfondo(pagina.Sfondo);
  // Both flags are cleared first, so an untoned background does not inherit the toning state of
  // the one before.
  statoPagine().SfondoGrigio = Falso;
  statoPagine().SfondoSeppia = Falso;
  QString etichetta;
  TonaSfondo(canvas, d.Grigio, d.Seppia);
  if (d.Grigio) {
    statoPagine().SfondoGrigio = Vero;
    etichetta = QStringLiteral(" < grigio >");
  }
  // With both flags set, this label replaces the grey one, while both state flags stay on and both
  // buttons look pressed.
  if (d.Seppia) {
    statoPagine().SfondoSeppia = Vero;
    etichetta = QStringLiteral(" < seppia >");
  }
  ImmaginePulsanteTono(f.PictGrigio, d.Grigio);
  ImmaginePulsanteTono(f.PictSeppia, d.Seppia);
  return etichetta;
}

// For example, "Mare|120|True|False" with category "Monti" becomes "Monti|120|True|False". Parts
// after the fourth are dropped.
QString DescrittoreConCategoria(const QString& descrittore, const QString& categoria) {
  const QStringList parti = descrittore.split(QLatin1Char('|'));
  // With a part missing, the parts after the category cannot be told apart (a level would land
  // in the grey field): the new background starts opaque and untoned.
  if (parti.size() < 4) return TestoDescrittoreSfondo(categoria, 255, false, false);
  return categoria + QStringLiteral("|") + parti[1] + QStringLiteral("|") + parti[2] +
         QStringLiteral("|") + parti[3];
}

void AggiornaModello(FinestraPagina& f) {
  StatoAlbum& a = album();
  if (a.PaginaCorrente < 3) return;
  DatiPagina* pagina = RecordCorrente();
  if (!pagina) return;
  CMouseBusy occupato;
  // Both the album loop and the hidden rebuild move PaginaCorrente, so it is put back from this
  // copy after each of them.
  const std::int16_t paginaTenuta = a.PaginaCorrente;
  a.AlbumModificato = Vero;

  pagina->Sfondo = DescrittoreConCategoria(pagina->Sfondo, a.CategoriaSfondi);
  const QString percorso =
      PercorsoSfondoModello(pagina->Sfondo, a.CategoriaSfondi, a.ModelloCorrente);

  const QString& ambito = a.AmbitoFoto;
  if ((ambito == u"pagina" || ambito == u"foto") && f.ImageEnX1) {
    pagina->NumeroModello = a.ModelloCorrente;
    imaging::ImageCanvas& canvas = *f.ImageEnX1;
    // SfondoTonato selects layer 0, so the selected layer and photo are kept here and restored
    // before the history step is saved.
    const int livelloTenuto = canvas.LayersCurrent();
    const std::uint8_t fotoTenuta = a.FotoCorrente;
    a.FotoCorrente = 0;
    SfondoTonato(f, *pagina, percorso, false);
    canvas.LayersCurrent(livelloTenuto);
    a.FotoCorrente = fotoTenuta;
    SalvaPassiStoria(f, QStringLiteral("modifica sfondo"));
  } else if (ambito == u"album") {
    Mostra(f.PictPagina, false);
    Mostra(f.Picture5, true);
    Mostra(f.PictOpzioniEffetti, false);
    // The rebuild writes its own message into this label, so the old text is kept and put back at
    // the end.
    const QString didascalia = LeggiEtichetta(f.LabCaricamentiInCorso);
    {
      // The inner block ends this progress object before CostruisceLePagineNascoste creates its
      // own.
      ProgressoPagine progresso(f, a.NumeroPagine - 2);
      const int ultima = UltimaPaginaAlbum();
      for (int p = 3; p <= ultima; ++p) {
        progresso.Passo(p);
        a.PaginaCorrente = static_cast<std::int16_t>(p);
        DatiPagina* record = RecordPagina(p);
        if (!record) continue;
        // The current page already had its category replaced above; doing it again gives the same
        // descriptor.
        record->Sfondo = DescrittoreConCategoria(record->Sfondo, a.CategoriaSfondi);
        record->NumeroModello = a.ModelloCorrente;
      }
    }
    a.PaginaCorrente = paginaTenuta;
    const int livelloTenuto = f.ImageEnX1 ? f.ImageEnX1->LayersCurrent() : 0;
    CostruisceLePagineNascoste(f);
    a.PaginaCorrente = paginaTenuta;
    statoPagine().DirezionePagina = Falso;
    if (f.PulsantiNavigPagine) f.PulsantiNavigPagine();
    // The rebuild empties the canvas and adds its layers anew, so the selection is restored by
    // index.
    if (f.ImageEnX1) f.ImageEnX1->LayersCurrent(livelloTenuto);
    Mostra(f.PictOpzioniEffetti, true);
    Mostra(f.Picture5, false);
    Mostra(f.PictPagina, true);
    // One strip is moved above the visible area and the other takes its place at StrisciaAlto.
    if (QWidget* layout = f.ImageEnMultiX[3]) layout->move(layout->x(), -1000);
    if (QWidget* sfondi = f.ImageEnMultiX[2]) sfondi->move(sfondi->x(), navigatori().StrisciaAlto);
    ScriviEtichetta(f.LabCaricamentiInCorso, didascalia);
  }

  DidascaliaPagina(f);
  LasciaScorrereEventi();
}

void AggiornaModelloGrigioSeppia(FinestraPagina& f) {
  StatoAlbum& a = album();
  if (!EPaginaAlbum(a.PaginaCorrente, a.NumeroPagine) || !f.ImageEnX1) return;
  DatiPagina* pagina = RecordCorrente();
  if (!pagina) return;
  Abilita(f.Finestra, false);
  CMouseBusy occupato;
  a.AlbumModificato = Vero;

  // The model comes from the record, not from the last choice in the strip, because the page keeps
  // its own background and only the toning changes.
  a.ModelloCorrente = pagina->NumeroModello;
  // "Mare | 255 | False | False" gives "Mare"; trimming removes the space before the bar.
  const QString categoria = pagina->Sfondo.section(QLatin1Char('|'), 0, 0).trimmed();
  const QString percorso = PercorsoSfondoModello(pagina->Sfondo, categoria, a.ModelloCorrente);
  const QString etichetta = SfondoTonato(f, *pagina, percorso, true);
  // A grey page gives "aggiorna sfondo < grigio >"; an untoned one gives just "aggiorna sfondo".
  SalvaPassiStoria(f, QStringLiteral("aggiorna sfondo") + etichetta);

  DidascaliaPagina(f);
  LasciaScorrereEventi();
  occupato.Revert();
  Abilita(f.Finestra, true);
}

}  // namespace q4
