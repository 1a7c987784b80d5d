#include "print/CopieStampa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "editing/photos/ComuniFoto.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ImageOps.h"
#include "print/LogicaStampa.h"

namespace q4 {

namespace {

QString Nome(const QString& barraNome) {
  QString n = barraNome;
  while (n.startsWith(u'\\') || n.startsWith(u'/')) n.remove(0, 1);
  return n;
}

// Copies a file whole, replacing the destination.
bool Copia(const QString& da, const QString& a, QString& errore) {
  if (!QFileInfo(da).isFile()) {
    errore = QStringLiteral("file mancante");
    return false;
  }
  QFile::remove(a);
  QFile f(da);
  if (!f.copy(a)) {
    errore = f.errorString();
    return false;
  }
  return true;
}

}  // namespace

QStringList CreaCopieStampa(const std::vector<DatiPagina>& pagine, int primo, int ultimo,
                            const CartelleCopie& c, bool svuota,
                            const std::function<bool(int)>& passo) {
  QStringList errori;
  if (svuota && QFileInfo::exists(c.fotoStampa)) QDir(c.fotoStampa).removeRecursively();
  if (!QDir().mkpath(c.fotoStampa)) {
    errori << QStringLiteral("la cartella ") + c.fotoStampa + QStringLiteral(" non si può creare");
    return errori;
  }
  for (int r = std::max(primo, 1); r <= ultimo && r < int(pagine.size()); ++r) {
    if (passo && !passo(r)) break;
    for (int i = 1; i <= UltimoSlot; ++i) {
      const DatiFoto& slot = pagine[size_t(r)].Foto[size_t(i)];
      if (slot.NomeFotoLocale.isEmpty()) continue;
      const QString sorgente = c.fotoOrigine + u'/' + Nome(slot.NomeFotoOrigine);
      const QString destinazione = c.fotoStampa + u'/' + NomeCopiaStampa(slot);
      const QString tipo = TipoRitaglio(slot.ParamRitaglio);
      QString e;
      bool ok = false;
      if (tipo.isEmpty()) {
        ok = Copia(sorgente, destinazione, e);
      } else if (tipo == ParolaRitaglio || tipo == ParolaOcchiRossi) {
        // What is missing then is the processed copy, not the photo it was made from.
        const QString elaborata = CopiaElaborata(slot);
        if (elaborata.isEmpty() || !QFileInfo(elaborata).isFile()) {
          errori << QStringLiteral(
                        "pagina %1, foto %2: manca la copia elaborata %3 (copia di "
                        "stampa non fatta)")
                        .arg(r - 2)
                        .arg(i)
                        .arg(elaborata.isEmpty()
                                 ? QStringLiteral("CopiaFoto/") + Nome(slot.NomeFotoOrigine)
                                 : elaborata);
          continue;
        }
        ok = Copia(elaborata, destinazione, e);
      } else {
        imaging::LoadedImage li;
        if (imaging::ReadImageFile(sorgente, li, e)) {
          const std::optional<QRect> rett = RettangoloRitaglio(tipo, li.image.width());
          if (!rett) {
            e = QStringLiteral("ritaglio \"") + tipo + QStringLiteral("\" non valido");
          } else {
            ok = imaging::WriteImageFile(destinazione, imaging::Cropped(li.image, *rett), 100, 300,
                                         Qt::white, e);
          }
        }
      }
      if (!ok)
        errori << QStringLiteral("pagina %1, foto %2: copia di stampa di %3 non fatta (%4)")
                      .arg(r - 2)
                      .arg(i)
                      .arg(Nome(slot.NomeFotoOrigine), e);
    }
  }
  return errori;
}

}  // namespace q4
