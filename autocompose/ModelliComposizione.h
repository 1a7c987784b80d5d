#pragma once
// The layout templates as the composition uses them: the data file of a page of n photos in the
// album's format, printer, family and style (read through the layouts strip's own reader), one
// line of the page's key drawn at random, and the one message of a run that met pages without
// a template.
#include <QString>
#include <optional>
#include <vector>

#include "editing/navigators/FileLayout.h"

namespace q4 {

class GeneratoreCasuale;

// The data file for n photos, relative to the program folder, from navigatori().FamigliaLayout,
// navigatori().CategoriaLayout and progetto().SuffissoLayout.
QString FileModelloComposizione(int n);

// The lines of `righe` whose key is exactly `chiave`, in file order.
std::vector<RigaLayout> RigheDellaChiave(const std::vector<RigaLayout>& righe,
                                         const QString& chiave);

// What a page met looking for its template.
enum class EsitoModello { Trovato, FileMancante, ChiaveMancante };

struct SceltaModello {
  EsitoModello esito = EsitoModello::Trovato;
  RigaLayout riga;  // the drawn line when found
  QString file;     // the data file looked for (relative to the program folder)
};

// Reads the data file of n photos and draws one of its lines of key `chiave`.
SceltaModello ScegliModello(int n, const QString& chiave, GeneratoreCasuale& caso);

// The pages a run composed on the grid, gathered by cause for its closing message.
struct PagineSenzaModello {
  struct Voce {
    EsitoModello esito;
    QString file;    // the data file
    QString chiave;  // the key without a line
    std::vector<int> pagine;
  };
  std::vector<Voce> voci;
  void Aggiungi(const SceltaModello& s, const QString& chiave, int pagina);
  bool Vuoto() const { return voci.empty(); }
  // One line a cause: "NON esiste il file ''dati_Lab.txt'' nella cartella ''Layout_4''" or
  // "nessun layout ''O2V1'' nel file ''dati.txt'' della cartella ''Layout_3''", then the album
  // pages, which got photos on a plain grid.
  QString Messaggio() const;
};

}  // namespace q4
