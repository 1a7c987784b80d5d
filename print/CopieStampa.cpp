/*
 * Walks the placed photos of a range of records and writes a print copy of each, choosing per slot
 * between a plain copy of the source, a copy of an already processed picture and a crop cut here.
 * A photo that fails does not stop the run: its line joins the returned list and the next slot
 * follows. Only an unusable print folder or a callback returning false ends it early.
 */
#include "print/CopieStampa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "editing/photos/ComuniFoto.h"
#include "platform/fs/FileSystem.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ImageOps.h"
#include "print/LogicaStampa.h"

namespace q4 {

namespace {

// Drops leading separators so that the name can follow a "/": "\foto1.jpg" becomes "foto1.jpg".
QString Nome(const QString& barraNome) {
  QString n = barraNome;
  while (n.startsWith(u'\\') || n.startsWith(u'/')) n.remove(0, 1);
  return n;
}

// Why a copy was not made, to follow its line: " (file mancante)".
QString Tra(const QString& perche) { return QStringLiteral(" (") + perche + u')'; }

// Copies a file whole, replacing the destination. `scrittura`: the source was there and the
// copy could not be written.
bool Copia(const QString& da, const QString& a, QString& perche, bool& scrittura) {
  if (!QFileInfo(da).isFile()) {
    perche = Tra(QStringLiteral("file mancante"));
    return false;
  }
  // Reached only when the source exists, so a missing photo leaves an earlier copy in place.
  QFile::remove(a);
  const fs::Esito e = fs::FileSystem().CopyFile(da, a);
  perche = fs::Perche(e);
  // A failure that names the source counts as a reading one; with any other path it counts as a
  // writing one.
  scrittura = e.fallito() && e.percorso != da;
  return e.riuscito();
}

}  // namespace

CopieNonFatte CreaCopieStampa(const std::vector<DatiPagina>& pagine, int primo, int ultimo,
                              const CartelleCopie& c, bool svuota,
                              const std::function<bool(int)>& passo) {
  CopieNonFatte errori;
  // QFileInfo::exists is false for an empty path, which QDir would take as the current folder.
  if (svuota && QFileInfo::exists(c.fotoStampa)) QDir(c.fotoStampa).removeRecursively();
  if (!QDir().mkpath(c.fotoStampa)) {
    errori.righe << QStringLiteral("la cartella ") + c.fotoStampa +
                        QStringLiteral(" non si può creare");
    ++errori.nonScritte;
    return errori;
  }
  // Index 0 is skipped and the range is clipped to the vector: with 10 records, 0..12 runs over
  // 1..9.
  for (int r = std::max(primo, 1); r <= ultimo && r < int(pagine.size()); ++r) {
    if (passo && !passo(r)) break;
    for (int i = 1; i <= UltimoSlot; ++i) {
      const DatiFoto& slot = pagine[size_t(r)].Foto[size_t(i)];
      if (slot.NomeFotoLocale.isEmpty()) continue;
      const QString sorgente = c.fotoOrigine + u'/' + Nome(slot.NomeFotoOrigine);
      const QString destinazione = c.fotoStampa + u'/' + NomeCopiaStampa(slot);
      const QString tipo = TipoRitaglio(slot.ParamRitaglio);
      QString e;
      bool ok = false, scrittura = false;
      if (tipo.isEmpty()) {
        ok = Copia(sorgente, destinazione, e, scrittura);
      } else if (tipo == ParolaRitaglio || tipo == ParolaOcchiRossi) {
        // What is missing then is the processed copy, not the photo it was made from.
        const QString elaborata = CopiaElaborata(slot);
        if (elaborata.isEmpty() || !QFileInfo(elaborata).isFile()) {
          errori.righe << QStringLiteral(
                              "pagina %1, foto %2: manca la copia elaborata %3 (copia di "
                              "stampa non fatta)")
                              .arg(r - 2)
                              .arg(i)
                              .arg(elaborata.isEmpty()
                                       ? QStringLiteral("CopiaFoto/") + Nome(slot.NomeFotoOrigine)
                                       : elaborata);
          continue;
        }
        ok = Copia(elaborata, destinazione, e, scrittura);
      } else {
        imaging::LoadedImage li;
        QString testo;
        if (imaging::ReadImageFile(sorgente, li, testo)) {
          const std::optional<QRect> rett = RettangoloRitaglio(tipo, li.image.width());
          if (!rett) {
            testo = QStringLiteral("ritaglio \"") + tipo + QStringLiteral("\" non valido");
          } else {
            ok = imaging::WriteImageFile(destinazione, imaging::Cropped(li.image, *rett), 100, 300,
                                         Qt::white, testo);
            // Set only by a failed write; an unreadable source or an invalid crop leaves it false.
            scrittura = !ok;
          }
        }
        e = Tra(testo);
      }
      if (ok) continue;
      // Name and reason go in through one two-argument call, so a "%4" inside a file name is not
      // taken as a place marker. Record 3 is reported as page 1.
      errori.righe << QStringLiteral("pagina %1, foto %2: copia di stampa di %3 non fatta%4")
                          .arg(r - 2)
                          .arg(i)
                          .arg(Nome(slot.NomeFotoOrigine), e);
      if (scrittura) ++errori.nonScritte;
    }
  }
  return errori;
}

}  // namespace q4
