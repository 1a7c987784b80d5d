/*
 * Answers size and readability questions about a photo through one shared probe, which refuses
 * files that are not admitted before reading any header.
 */
#include "intake/ControlliFoto.h"

#include "intake/AmmissioneFoto.h"
#include "platform/imaging/ImageFiles.h"

namespace q4 {

namespace {
bool Sonda(const QString& foto, imaging::ImageParams& p) {
  QString errore;
  return FileFotoAmmesso(foto) && imaging::ProbeImageFile(foto, p, errore);
}
}  // namespace

std::int32_t controllaDimensioniMax(const QString& Foto) {
  imaging::ImageParams p;
  if (!Sonda(Foto, p)) return 0;
  // Multiplied as qint64, since two int sides can overflow 32 bits; 12000 x 8000 gives 96, and a
  // photo under one megapixel gives 0.
  return std::int32_t(qint64(p.width) * p.height / 1'000'000);
}

bool FotoLeggibile(const QString& Foto) {
  imaging::ImageParams p;
  return Sonda(Foto, p);
}

QString MessaggioFotoTroppoGrande(std::int32_t megapixel) {
  return QStringLiteral("Questa foto é troppo grande: ") + QString::number(megapixel) +
         QStringLiteral("Mega pixel!") + u'\r' + QStringLiteral("La foto non deve superare i ") +
         QString::number(LimiteMegapixel) + QStringLiteral("Mega  pixel");
}

}  // namespace q4
