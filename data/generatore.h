#pragma once
#include <QString>

namespace q4data {
// Writes every generated picture and data file under `cartella`; false on the first failure.
bool GeneraTutto(const QString& cartella);
}  // namespace q4data
