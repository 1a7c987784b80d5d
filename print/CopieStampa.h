#pragma once
// The print copies of the placed photos: one file a slot in the album's "FotoStampa", at the
// source photo's full resolution with its crop or red-eye correction (SalvaRitagli for the
// pages, SalvaRitagliCopertina for the cover). The renderer opens each as
// PercorsoFotoStampa + "/" + NomeCopiaStampa(slot).
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "album/DatiAlbum.h"

namespace q4 {

struct CartelleCopie {
  QString fotoStampa;   // PercorsoFotoStampa
  QString fotoOrigine;  // PercorsoFotoOrigine
  QString lavoro;       // PercorsoLavoro (its "CopiaFoto" holds the processed copies)
};

// What could not be made: a line for each copy (or the folder), in order; `nonScritte` of them
// are copies the disk refused though their photo was there, the others photos missing or
// unreadable.
struct CopieNonFatte {
  QStringList righe;
  int nonScritte = 0;
  bool isEmpty() const { return righe.isEmpty(); }
};

// Makes the copies of every filled slot of the records primo..ultimo; with `svuota` the folder
// is first emptied and made anew. `passo` runs before each record (its index) and returns false
// to stop. Empty when all was made.
CopieNonFatte CreaCopieStampa(const std::vector<DatiPagina>& pagine, int primo, int ultimo,
                              const CartelleCopie& cartelle, bool svuota,
                              const std::function<bool(int record)>& passo = {});

}  // namespace q4
