/*
 * Changes the cover's background in a fixed order: the record first, then layer 0 painted from
 * that record, then the history step and the caption. The two update routines share the album
 * state and the window view, and return before changing anything when there is no current record
 * or no canvas. The history step is a callback, so the window decides how a step is kept. The
 * other functions work out the size and picture file of a background, or fill and place the strips
 * and menus it is chosen from.
 */
#include "cover/EffettiCopertina.h"

#include <QWidget>
#include <cmath>

#include "album/AiutiFinestra.h"
#include "album/DatiAlbum.h"
#include "album/FinestraPagina.h"
#include "album/SfondoPagina.h"
#include "editing/canvas/PannelloStoria.h"
#include "editing/navigators/EffettiNavigatore.h"
#include "editing/navigators/MenuCategorie.h"
#include "editing/pages/ModelliSfondo.h"
#include "foundation/CMouseBusy.h"
#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/popupmenu.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ThumbStrip.h"

namespace q4 {

namespace {

// In the default rounding mode a half goes to the even neighbour: 522.5 gives 522, 523.5 gives
// 524. A NaN or infinite measure gives 0.
int Pari(double v) { return std::isfinite(v) ? static_cast<int>(std::nearbyint(v)) : 0; }

bool AmbitoDellaCopertina() {
  const QString& ambito = album().AmbitoFoto;
  return ambito == u"pagina" || ambito == u"foto";
}

}  // namespace

QSize MisuraSfondoCopertina(double larghezzaCopertine, double dorso, double altezza) {
  return QSize(Pari(larghezzaCopertine + dorso), Pari(altezza));
}

QString FileSfondoCopertina(const QString& categoria, int numero, const QString& fileScelto) {
  if (categoria.contains(QStringLiteral("personalizzati del"))) return fileScelto;
  return PercorsoModelloPagina(categoria, numero);
}

void AggiornaModelloCopertina(FinestraPagina& f, int numero, const QString& file, QSize misura,
                              bool segnaModifica, const PassoCopertina& passo) {
  StatoAlbum& a = album();
  DatiPagina* r = RecordCorrente();
  if (!r || !f.ImageEnX1) return;
  imaging::ImageCanvas& tela = *f.ImageEnX1;
  CMouseBusy occupato;
  if (segnaModifica) a.AlbumModificato = Vero;
  a.ModelloCorrente = numero;
  if (AmbitoDellaCopertina()) {
    // Written as the cover's descriptors are: four parts, blanks around each bar.
    QStringList parti = DescrittoreConCategoria(r->Sfondo, a.CategoriaSfondi).split(u'|').mid(0, 4);
    // Trimmed before the join, otherwise the blanks around the bars would pile up at each rewrite
    // of the descriptor.
    for (QString& p : parti) p = p.trimmed();
    r->Sfondo = parti.join(QStringLiteral(" | "));
    r->NumeroModello = a.ModelloCorrente;
    a.FotoCorrente = 0;
    // Painted only after the descriptor is written, because the toning is read from the record
    // passed here.
    SfondoTonato(f, *r, file, true, misura);
    tela.LayersCurrent(0);
  }
  if (passo) passo(QStringLiteral("modifica sfondo"));
  DidascaliaSfondoCopertina(f);
  LasciaScorrereEventi();
}

void DidascaliaSfondoCopertina(FinestraPagina& f) {
  ScriviEtichetta(f.LabNomeFoto, QString());
  if (!f.ImageEnX1) return;
  const QString nome = f.ImageEnX1->LayersGetName(0);
  if (!nome.section(u'[', 0, 0).section(u'|', 0, 0).trimmed().isEmpty())
    ScriviEtichetta(f.LabNomeFoto, TestoNomeSotto(nome, 0, 0, 0, 0));
}

void AggiornaModelloGrigioSeppiaCopertina(FinestraPagina& f, QSize misura,
                                          const PassoCopertina& passo) {
  StatoAlbum& a = album();
  DatiPagina* r = RecordCorrente();
  if (!r || !f.ImageEnX1) return;
  // The window takes no clicks while events are let run below, so a second tone click cannot start
  // this routine again halfway.
  Abilita(f.Finestra, false);
  {
    CMouseBusy occupato;
    a.AlbumModificato = Vero;
    a.ModelloCorrente = r->NumeroModello;
    // The picture of the category the descriptor names, not the same number of "copertina\".
    const QString file = PercorsoSfondoRecord(r->Sfondo, r->NumeroModello, f.SfondiPersonaliAlbum);
    SfondoTonato(f, *r, file, true, misura);
    f.ImageEnX1->LayersCurrent(0);
    if (passo) passo(QStringLiteral("aggiorna sfondo"));
    // No text returned means the caption is left as it stands.
    if (const std::optional<QString> testo = DidascaliaSfondo(*r))
      ScriviEtichetta(f.LabNomeFoto, *testo);
    LasciaScorrereEventi();
  }
  Abilita(f.Finestra, true);
}

QStringList MiniatureSfondiCopertina(const QString& cartella) {
  const auto elenco = fondazione().FileSystem.Files(cartella);
  if (elenco.fallito()) return {};
  int quanti = 0;
  for (const QString& nome : elenco.valore)
    if (nome.endsWith(QStringLiteral("jpg"), Qt::CaseInsensitive)) ++quanti;
  // Only the count is used: a.jpg, b.JPG and c.png count as two and give 01.jpg and 02.jpg.
  return FileNumerati(quanti);
}

void RiempiElencoSfondiCopertina(imaging::ThumbStripModel& striscia, QWidget* controllo,
                                 ui::Label* caricamenti, int sinistra, int alto) {
  ScriviEtichetta(caricamenti, QStringLiteral("caricamento modelli...."));
  striscia.ThumbAutoOrientation(false);
  striscia.ThumbClear();
  ui::DoEvents();
  const QString cartella = PercorsoProgrammaLettura(QString(
      fondazione().PercorsoModelliPagina + album().CategoriaSfondi + QStringLiteral("nav/")));
  for (const QString& nome : MiniatureSfondiCopertina(cartella))
    striscia.ThumbInsertFile(striscia.ThumbCount(), cartella + QLatin1Char('/') + nome);
  Mostra(controllo, false);
  if (striscia.ThumbCount() > 0) striscia.SelectedThumb(0);
  Mostra(controllo, true);
  if (controllo) controllo->move(sinistra, alto);
}

QString AbilitaCategorieCopertina(const std::vector<ui::MenuItem*>& voci) {
  QString categoria;
  // The first entry is only the fallback, and each cover category met later replaces it: "mare",
  // "copertina A", "copertina B" return "copertina B\".
  if (!voci.empty() && voci.front())
    categoria = voci.front()->Caption().trimmed() + QLatin1Char('\\');
  for (ui::MenuItem* v : voci) {
    if (!v) continue;
    const bool copertina = CategoriaCopertina(v->Caption());
    v->SetEnabled(copertina);
    if (copertina) categoria = v->Caption().trimmed() + QLatin1Char('\\');
  }
  return categoria;
}

void StrisceFuoriVista(const std::array<QWidget*, 4>& strisce, bool verticale) {
  for (QWidget* s : strisce) {
    if (!s) continue;
    if (verticale)
      s->move(-1000, s->y());
    else
      s->move(s->x(), -1000);
  }
}

}  // namespace q4
