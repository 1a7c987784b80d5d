/*
 * Fills the photo strip with the files of the working folder that no album record names, and tests
 * a photo file's pixel size. The refill compares the folder's listing with the photo slots of the
 * shared album state, so a slot must be emptied before its photo can come back to the strip. Both
 * the refill and the single append finish by copying the strip's files and count into that state.
 */
#include "editing/navigators/StrisciaFoto.h"

#include <cmath>

#include "album/DatiAlbum.h"
#include "foundation/StatoFondazione.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ThumbStrip.h"

namespace q4 {

namespace {

QString CartellaFotoOrigine() {
  return fondazione().PercorsoLavoro + QStringLiteral("/FotoOrigine");
}

// The file's pixel size from its header; false when it cannot be read.
bool DimensioniFile(const QString& foto, int& w, int& h) {
  imaging::ImageCanvas scratch;
  if (!scratch.ParamsFromFile(foto)) return false;
  bool okW = false, okH = false;
  w = scratch.GetIOProperty(QStringLiteral("WIDTH")).toInt(&okW);
  h = scratch.GetIOProperty(QStringLiteral("HEIGHT")).toInt(&okH);
  return okW && okH && w > 0 && h > 0;
}

}  // namespace

bool FotoCollocata(const QString& nomeFile) {
  const QString cercato = QLatin1Char('\\') + nomeFile;
  const StatoAlbum& a = album();
  // Records and slots count from 1, so element 0 of either is not searched.
  for (std::size_t r = 1; r < a.Pagine.size(); ++r)
    for (int k = 1; k <= UltimoSlot; ++k)
      if (a.Pagine[r].Foto[static_cast<std::size_t>(k)].NomeFotoOrigine == cercato) return true;
  return false;
}

QStringList FotoNonCollocate() {
  QStringList libere;
  const auto elenco = fondazione().FileSystem.Files(CartellaFotoOrigine());
  // A folder that cannot be listed gives an empty list, so a refill then leaves the strip and
  // FotoAlbum without photos.
  if (elenco.fallito()) return libere;
  for (const QString& nome : elenco.valore)
    if (!FotoCollocata(nome)) libere.append(nome);
  return libere;
}

void AllineaFotoAlbum(const imaging::ThumbStripModel& striscia) {
  StatoAlbum& a = album();
  // One empty element fills place 0, so a strip of 2 items gives a list of 3.
  a.FotoAlbum = QStringList(1);
  for (int i = 0; i < striscia.ThumbCount(); ++i) a.FotoAlbum.append(striscia.ThumbFileName(i));
  // The count is held in 16 bits: capped at 32767, it cannot wrap to a negative number.
  a.NumeroFotoInserite = static_cast<std::int16_t>(std::min(striscia.ThumbCount(), 32767));
}

int AggiungiFotoStriscia(imaging::ThumbStripModel& striscia, const QString& percorso) {
  const int i = striscia.ThumbCount();
  striscia.ThumbInsertFile(i, percorso);
  // Without a separator both searches give -1, and mid(0) keeps the whole name.
  const qsizetype sep = std::max(percorso.lastIndexOf(u'/'), percorso.lastIndexOf(u'\\'));
  striscia.ThumbSetText(i, 2, percorso.mid(sep + 1));
  AllineaFotoAlbum(striscia);
  return i;
}

void riempiListaFoto(imaging::ThumbStripModel& striscia) {
  striscia.ThumbClear();
  striscia.ThumbAutoOrientation(false);
  const QString cartella = CartellaFotoOrigine() + QLatin1Char('/');
  const QStringList nomi = FotoNonCollocate();
  // Each insertion waits for its picture: decoded ahead on every core, they are ready in turn.
  QStringList percorsi;
  for (const QString& nome : nomi) percorsi << cartella + nome;
  striscia.ThumbReadAhead(percorsi);
  for (const QString& nome : nomi) {
    const int i = striscia.ThumbCount();
    striscia.ThumbInsertFile(i, cartella + nome);
    striscia.ThumbSetText(i, 2, nome);
  }
  AllineaFotoAlbum(striscia);
  if (striscia.ThumbCount() > 0) striscia.SelectedThumb(0);
}

bool controllaDimensioniMinima(const QString& foto) {
  int w = 0, h = 0;
  if (!DimensioniFile(foto, w, h)) return false;
  const auto& minimo = fondazione().MinimoFoto;
  if (w == h) return !(w < minimo[0] || h < minimo[0]);
  // With minimums 800 and 600, 700 x 900 passes and 700 x 500 fails, while a square 700 x 700
  // fails above.
  return !(w < minimo[0] && h < minimo[1]);
}

}  // namespace q4
