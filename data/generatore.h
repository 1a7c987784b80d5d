#pragma once
#include <QString>

namespace q4data {
// Writes every generated picture and data file under `cartella`, the program folder; false on
// the first failure. Each kind of data has its own generator (generatori.h); the button, frame
// and panel pictures land in "pulsanti/<store>/<name>.png" (manifesto.h).
bool GeneraTutto(const QString& cartella);
// The print-size data the lab print reads (print backgrounds, blank pages and sheets, print
// frames, masks and crop marks): heavy pictures, written by the generator after the rest.
bool GeneraStampa(const QString& cartella);
}  // namespace q4data
