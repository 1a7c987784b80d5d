/*
 * Turns a choice of photos into files an automatic album can be composed from, or into a reason to
 * stop. The limits come from the album state and go as plain values into the checks of the
 * picker's OK. Both file passes take their folder from fondazione() and go on after a photo that
 * fails: CopiaFotoScelte lists it apart, while RiduzioniProvini keeps its place with an empty
 * entry.
 */
#include "autocompose/SceltaFotoAuto.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "album/AnteprimeFoto.h"
#include "album/DatiAlbum.h"
#include "autocompose/StatoComposizione.h"
#include "foundation/StatoFondazione.h"
#include "intake/CopiaFoto.h"
#include "intake/DateFoto.h"
#include "intake/StatoNuovoAlbum.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ImageOps.h"
#include "project/NomeAlbum.h"

namespace q4 {

LimitiFoto CalcolaLimitiFoto(int pagineDialogo, int fotoPerPagina, int testoInizio, int testoFine,
                             int pagineMassime) {
  LimitiFoto l;
  // One page is taken off besides the text pages: 20 dialog pages with 2 and 1 kept for text leave
  // 16, so at 4 photos a page the limits are 16 and 64. The floor at 0 covers texts that use up
  // the pages.
  l.pagineDaRiempire = std::max(pagineDialogo - 1 - testoInizio - testoFine, 0);
  l.minimo = l.pagineDaRiempire;
  // The pages kept for a text take no photo: the most is what the filled pages hold, never
  // more, so every photo finds a page.
  l.massimo = l.pagineDaRiempire * std::max(fotoPerPagina, 1);
  if (pagineMassime > 0) l.massimo = std::min(l.massimo, pagineMassime * 10);
  return l;
}

LimitiFoto LimitiFotoAlbum() {
  const StatoNuovoAlbum& na = nuovoAlbum();
  // Full-page composition overrides the stored photos a page, so the least and the most are the
  // same number unless the cap lowers the most.
  const int perPagina = composizione().TuttaPagina != Falso ? 1 : na.FotoPerPagina;
  return CalcolaLimitiFoto(na.PagineDialogo, perPagina, album().TestoInizio, album().TestoFine,
                           fondazione().PagineMassime);
}

ClasseFormato ClasseDelFormato(QSize d) {
  const int w = d.width(), h = d.height();
  if (w <= 0 || h <= 0 || w == h) return ClasseFormato::Vario;
  // Short over long side makes the photo's turn irrelevant, and two decimals let near sizes in:
  // 3000 x 2000 gives 0.6667, then 0.67; 4000 x 3000 gives 0.75.
  const double r = std::round(100.0 * std::min(w, h) / std::max(w, h)) / 100.0;
  if (std::abs(r - 0.67) < 1e-9) return ClasseFormato::Foto10x15;
  if (std::abs(r - 0.75) < 1e-9) return ClasseFormato::Foto10x13;
  return ClasseFormato::Vario;
}

void ConteggioFormati::Aggiungi(ClasseFormato c) {
  switch (c) {
    case ClasseFormato::Foto10x15:
      ++foto10x15;
      break;
    case ClasseFormato::Foto10x13:
      ++foto10x13;
      break;
    case ClasseFormato::Vario:
      ++vario;
      break;
  }
}

bool ConteggioFormati::Misto() const {
  // With nothing counted neither test holds, and the answer is mixed.
  const bool tutte3_2 = foto10x13 + vario == 0 && foto10x15 > 0;
  const bool tutte4_3 = foto10x15 + vario == 0 && foto10x13 > 0;
  return !tutte3_2 && !tutte4_3;
}

QString ConteggioFormati::Righe() const {
  QString r = QStringLiteral("Le foto scelte non sono tutte dello stesso formato.");
  if (foto10x15 > 0) r += QStringLiteral("\r%1 foto formato 10x15 (3:2)").arg(foto10x15);
  if (foto10x13 > 0) r += QStringLiteral("\r%1 foto formato 10x13 (4:3)").arg(foto10x13);
  if (vario > 0) r += QStringLiteral("\r%1 foto di formato vario").arg(vario);
  return r;
}

QString ConteggioFormati::Famiglia() const {
  // A strict majority is needed: 5 photos of 3:2 against 5 others give the empty name.
  return foto10x15 > foto10x13 + vario ? QStringLiteral("Layout10x15") : QString();
}

EsitoControllo ControllaSceltaFoto(const QString& nomeAlbum, int foto, const LimitiFoto& l,
                                   bool tuttaPagina) {
  EsitoControllo e;
  if (nomeAlbum.trimmed().isEmpty()) {
    e.tipo = EsitoControllo::Ferma;
    e.riga1 = QStringLiteral("Devi inserire il nome dell'album!");
    return e;
  }
  // A name that came in otherwise than typed (pasted) is held to the same rule.
  if (const auto motivo = MotivoNomeAlbumNonValido(nomeAlbum.trimmed())) {
    e.tipo = EsitoControllo::Ferma;
    e.riga1 = *motivo;
    return e;
  }
  // With 16 pages to fill and 13 photos this stops; in full-page composition the next check asks
  // about 3 blank pages instead.
  if (l.minimo > foto && !tuttaPagina) {
    e.tipo = EsitoControllo::Ferma;
    e.riga1 = QStringLiteral(
                  "Impossibile continuare!\rNumero insufficiente di foto selezionate "
                  "(min. %1)")
                  .arg(l.minimo);
    e.riga2 = QStringLiteral("SOLUZIONE: aggiungi foto o riduci le pagine");
    return e;
  }
  if (l.minimo > foto && tuttaPagina) {
    e.tipo = EsitoControllo::Domanda;
    e.riga1 = QStringLiteral("Numero insufficiente di foto!");
    e.riga2 = QStringLiteral("Verranno inserite %1 pagine bianche in fondo all'album.")
                  .arg(l.minimo - foto);
    return e;
  }
  if (l.massimo < foto) {
    e.tipo = EsitoControllo::Ferma;
    e.riga1 =
        QStringLiteral("Impossibile continuare!\rTroppe foto selezionate (max. %1)").arg(l.massimo);
    e.riga2 = QStringLiteral("SOLUZIONE: riduci le foto o aggiungi le pagine");
  }
  return e;
}

EsitoCopiaScelte CopiaFotoScelte(const QStringList& scelte, bool perData,
                                 const std::function<void(int)>& progresso,
                                 const std::function<QString(const QString&)>& origine,
                                 QSize boxMiniature) {
  EsitoCopiaScelte esito;
  const QStringList ordine = perData ? OrdinaPerData(scelte, origine) : scelte;
  // Names are chosen after sorting. From here on ordine, destinazioni and risultati are matched by
  // index, so none may be reordered alone.
  const QStringList nomi = ScegliNomiCopie(ordine);
  const QDir cartella(fondazione().PercorsoFotoOrigine);
  QStringList destinazioni;
  for (const QString& n : nomi) destinazioni.append(cartella.filePath(n));
  OpzioniCopia opzioni;
  opzioni.progresso = progresso;
  opzioni.miniatura = boxMiniature;
  // The pages composed next make each photo's preview from its copy: the copy pass, which has
  // the copy's pixels in hand, leaves them the reduction they read it for.
  opzioni.anteprima = QSize(LarghezzaAnteprima, 1);
  std::vector<EsitoCopia> risultati = CopiaFoto(ordine, destinazioni, opzioni);
  for (qsizetype i = 0; i < ordine.size(); ++i) {
    // A photo without a result counts as failed, with an empty reason, so copie and scartate
    // together account for the whole choice.
    if (i < qsizetype(risultati.size()) && risultati[std::size_t(i)].ok) {
      esito.copie.append(destinazioni[i]);
      EsitoCopia& r = risultati[std::size_t(i)];
      // The measures offered must be those asked for in opzioni.anteprima. The reduction is moved
      // out, so r.anteprima is spent afterwards.
      if (!r.anteprima.image.isNull())
        imaging::OfferReadAhead(destinazioni[i], LarghezzaAnteprima, 1, std::move(r.anteprima));
      if (boxMiniature.isValid())
        esito.miniature.push_back(std::move(risultati[std::size_t(i)].miniatura));
    } else {
      esito.scartate.append(ordine[i]);
      esito.motivi.append(i < qsizetype(risultati.size()) ? risultati[std::size_t(i)].errore
                                                          : QString());
    }
  }
  return esito;
}

QStringList RiduzioniProvini(const QStringList& scelte) {
  QStringList uscita;
  const QDir temp(QDir(fondazione().PercorsoLavoro).filePath(QStringLiteral("FotoTemp")));
  QDir().mkpath(temp.path());
  QStringList presi;
  for (const QString& foto : scelte) {
    imaging::LoadedImage li;
    QString errore;
    if (!imaging::ReadImageFile(foto, li, errore)) {
      uscita.append(QString());
      continue;
    }
    // Orientation comes first: the portrait test below must see the picture as it is viewed, not
    // as it was stored.
    QImage im = imaging::ApplyExifOrientation(li.image, li.params.exifOrientation);
    // Lets go of the loaded picture before the turned and resampled ones are made, to hold fewer
    // full-size pictures at once.
    li = imaging::LoadedImage{};
    if (im.height() > im.width()) im = im.transformed(QTransform().rotate(-90));
    // 4000 x 3000 becomes 1600 x 1200; a smaller photo is enlarged to the same long side.
    const QSize d = im.size().scaled(1600, 1600, Qt::KeepAspectRatio);
    im = imaging::Resampled(im, d.width(), d.height(), imaging::kFilterHigh);
    const QFileInfo fi(foto);
    QString nome = fi.fileName().left(LunghezzaMassimaBaseCopia);
    // After "IMG.jpg", a second photo named "img.jpg" becomes "img_1.jpg".
    for (int k = 1; presi.contains(nome, Qt::CaseInsensitive); ++k)
      nome = fi.completeBaseName() + QStringLiteral("_%1.").arg(k) + fi.suffix();
    presi.append(nome);
    const QString meta = temp.filePath(nome);
    // The format is named, so the file is JPEG whatever its suffix says. A failed save also gives
    // an empty entry.
    uscita.append(im.save(meta, "JPEG", QualitaCopia) ? meta : QString());
  }
  return uscita;
}

}  // namespace q4
