/*
 * Fits text boxes and spreads the selected text's properties over its page or the whole album. The
 * chosen scope decides how far a change goes; the copy reads the dialog's toggles, writes the
 * properties switched on and fits each object it touched, and the page is then saved. Pages that
 * fail are gathered in a result, which the caller can hand to the message function. The font row
 * in force is shared state: each fit may move it, and the next one falls back on it.
 */
#include "texts/ApplicaTesto.h"

#include <algorithm>
#include <cmath>

#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/form.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/text/Numeri.h"
#include "texts/AdattaBox.h"
#include "texts/Caratteri.h"
#include "texts/StatoTesti.h"

namespace q4 {

namespace {

QString Prop(const imaging::ImageCanvas& t, int i, const char* k) {
  return t.GetObjectProperty(i, QString::fromLatin1(k));
}

void Imposta(imaging::ImageCanvas& t, int i, const char* k, const QString& v) {
  t.SetObjectProperty(i, QString::fromLatin1(k), v);
}

double Numero(const QString& testo) {
  const double v = text::Val(testo.trimmed());
  return std::isfinite(v) ? v : 0;
}

// What the selected text gives the other texts of its scope.
struct Modello {
  // Kept as the strings the object holds, so copying them brings no change of format.
  QString kind, colore, font, altezza, allineamento;
};

// The toggled copies on every object of the model's kind, each then fitted.
void CopiaSuOggetti(imaging::ImageCanvas& tela, const Modello& m) {
  const StatoTesti& t = testi();
  const QString& formato = album().FormatoAlbum;
  for (int i = 0; i < tela.ObjectsCount(); ++i) {
    if (Prop(tela, i, "KIND") != m.kind) continue;
    // The height limit must come from the font the object will end up with: the model's if the
    // font is being copied, its own otherwise.
    const QString fontScritto = t.ApplicaCarattere != Falso ? m.font : Prop(tela, i, "FONTNAME");
    const FontTrovato r = cercaDimFont(fontScritto, formato, fondazione().RigaFontCorrente);
    const QString testo = Prop(tela, i, "TEXT");
    if (t.ApplicaColore != Falso) Imposta(tela, i, "PENCOLOR", m.colore);
    if (t.ApplicaCarattere != Falso) Imposta(tela, i, "FONTNAME", m.font);
    if (t.ApplicaAllineamento != Falso) Imposta(tela, i, "TEXTALIGN", m.allineamento);
    // The limit is that of the target's font: a model height of 40 with a limit of 36 writes "36",
    // while a height within the limit is copied as written.
    if (t.ApplicaDimensione != Falso)
      Imposta(tela, i, "FONTHEIGHT",
              Numero(m.altezza) > r.altezzaMassima ? QString::number(r.altezzaMassima) : m.altezza);
    Imposta(tela, i, "TEXT", testo);
    // The fit comes last, since it reads the font and height just written.
    AdattaBoxTesto(tela, i);
  }
}

}  // namespace

void AdattaBoxTesto(imaging::ImageCanvas& tela, int indice) {
  if (indice < 0 || indice >= tela.ObjectsCount()) return;
  StatoFondazione& f = fondazione();
  const FontTrovato r =
      cercaDimFont(Prop(tela, indice, "FONTNAME"), album().FormatoAlbum, f.RigaFontCorrente);
  // The row stays in force for the next search: a text whose font is missing from the table is
  // measured with the factors of the last font found.
  f.RigaFontCorrente = r.riga;
  const double H = Numero(Prop(tela, indice, "FONTHEIGHT"));
  const QString testo = Prop(tela, indice, "TEXT");
  Imposta(tela, indice, "TEXT", testo);
  const RigheMisurate m = CalcolaLenLinee(testo, r.fattori.maiuscole);
  const bool multilinea = Prop(tela, indice, "KIND") == u"11";
  QSize box = multilinea ? BoxMultilinea(H, m.pesoMassimo, m.numero, r.fattori,
                                         f.ScalaTesto != 0 ? f.ScalaTesto : 1.0)
                         : BoxSingolaLinea(H, m.pesoMassimo, r.fattori,
                                           LeggiAngolo(Prop(tela, indice, "FONTANGLE")));
  if (multilinea) box.setWidth(std::max(box.width(), LarghezzaSostituto(tela.ObjectAt(indice))));
  Imposta(tela, indice, "WIDTH", QString::number(box.width()));
  Imposta(tela, indice, "HEIGHT", QString::number(box.height()));
}

EsitoTesti ApplicaParamTesto(imaging::ImageCanvas& tela, int indice,
                             const std::function<void()>& eventi) {
  EsitoTesti esito;
  if (indice < 0 || indice >= tela.ObjectsCount()) return esito;
  const StatoAlbum& a = album();
  const QString& ambito = a.AmbitoTesto;
  // A copy, so events run during the walk cannot change which page counts as the one shown.
  const int mostrata = a.PaginaCorrente;
  const auto salva = [&](imaging::ImageCanvas& c, int record) {
    if (!c.SaveToFileIEV(FileOggettiPagina(record))) esito.pagineNonScritte.append(record);
  };

  if (ambito == u"testo") {
    AdattaBoxTesto(tela, indice);
    salva(tela, mostrata);
    return esito;
  }
  if (ambito != u"pagina" && ambito != u"album") return esito;

  // Read before the copy below, which also reaches the selected text and may lower its height. The
  // other pages thus start from the height as chosen, each with its own limit.
  const Modello m{Prop(tela, indice, "KIND"), Prop(tela, indice, "PENCOLOR"),
                  Prop(tela, indice, "FONTNAME"), Prop(tela, indice, "FONTHEIGHT"),
                  Prop(tela, indice, "TEXTALIGN")};
  CopiaSuOggetti(tela, m);
  salva(tela, mostrata);
  if (ambito == u"pagina") return esito;

  // Every other album page through a scratch canvas; the walk keeps its own page index.
  imaging::ImageCanvas appoggio;
  appoggio.SetFileLimits(LimitiFilePagina());
  // The two records at each end are the covers: with 24 records the walk goes from 3 to 22.
  for (int n = 3; n <= a.NumeroPagine - 2; ++n) {
    if (n == mostrata) continue;  // written from the canvas just above
    appoggio.RemoveAllObjects();
    appoggio.RemoveAllLayers();
    if (!appoggio.LoadFromFileIEV(FileOggettiPagina(n))) {
      esito.pagineNonLette.append(n);
      // Going on here skips the save too, so the unreadable file stays as it is.
      continue;
    }
    CopiaSuOggetti(appoggio, m);
    if (eventi) eventi();
    salva(appoggio, n);
  }
  return esito;
}

void aggiornaTesto(imaging::ImageCanvas& tela, int indice) {
  if (indice < 0) return;
  // The album is marked even when the index lies past the last object; only a negative one is
  // ignored.
  album().AlbumModificato = Vero;
  if (indice < tela.ObjectsCount()) Imposta(tela, indice, "TEXT", Prop(tela, indice, "TEXT"));
  ui::DoEvents();
}

void SegnalaEsitoTesti(const EsitoTesti& esito) {
  StatoFondazione& f = fondazione();
  const auto mostra = [&](const QString& riga1, const QList<int>& record) {
    if (record.isEmpty()) return;
    QStringList pagine;
    // Records become album page numbers: record 7 is shown as page 5.
    for (int r : record) pagine.append(QString::number(r - 2));
    f.MsgRiga1 = riga1;
    f.MsgRiga2 = QStringLiteral("pagine: ") + pagine.join(QStringLiteral(", "));
    f.MsgConAnnulla = Falso;
    forms().FormMsg().ShowModal();
  };
  mostra(QStringLiteral("ATTENZIONE: non è stato possibile leggere i testi di queste pagine, "
                        "che sono rimaste come erano."),
         esito.pagineNonLette);
  mostra(QStringLiteral("ATTENZIONE: non è stato possibile salvare i testi di queste pagine."),
         esito.pagineNonScritte);
}

}  // namespace q4
