#include <QDir>

#include "data/generatore.h"

namespace q4data {
bool GeneraTutto(const QString& cartella) { return QDir().mkpath(cartella); }
}  // namespace q4data
