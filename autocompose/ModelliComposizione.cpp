/*
 * Finds a layout template for an automatic page of n photos and keeps account of the pages that
 * got none. ScegliModello names the data file from the shared navigator and project state, reads
 * it afresh at each call, filters its lines by key and draws one. Its result, failed or not, can
 * go to PagineSenzaModello, which groups pages by cause and words the closing message.
 */
#include "autocompose/ModelliComposizione.h"

#include <QFileInfo>

#include "autocompose/Distribuzione.h"
#include "editing/navigators/StatoNavigatori.h"
#include "foundation/CartellaProgramma.h"
#include "project/StatoProgetto.h"

namespace q4 {

QString FileModelloComposizione(int n) {
  return FileDatiLayoutRelativo(navigatori().FamigliaLayout,
                                SetLayoutDellaCategoria(navigatori().CategoriaLayout), n,
                                progetto().SuffissoLayout);
}

std::vector<RigaLayout> RigheDellaChiave(const std::vector<RigaLayout>& righe,
                                         const QString& chiave) {
  std::vector<RigaLayout> scelte;
  for (const RigaLayout& r : righe)
    if (r.chiave == chiave) scelte.push_back(r);
  return scelte;
}

SceltaModello ScegliModello(int n, const QString& chiave, GeneratoreCasuale& caso) {
  SceltaModello s;
  s.file = FileModelloComposizione(n);
  std::vector<RigaLayout> righe;
  const QString percorso = PercorsoProgrammaLettura(s.file);
  if (!QFileInfo(percorso).isFile() || !LeggiFileLayout(percorso, righe)) {
    s.esito = EsitoModello::FileMancante;
    return s;
  }
  const std::vector<RigaLayout> adatte = RigheDellaChiave(righe, chiave);
  // The draw counts from 1, so 1 takes the first matching line and m - 1 is its index. A 0 is
  // treated as no line with this key.
  const int m = caso.Estrai(static_cast<int>(adatte.size()));
  if (m == 0) {
    s.esito = EsitoModello::ChiaveMancante;
    return s;
  }
  s.riga = adatte[static_cast<std::size_t>(m - 1)];
  return s;
}

void PagineSenzaModello::Aggiungi(const SceltaModello& s, const QString& chiave, int pagina) {
  // The key is kept only when it is the cause. Pages lacking the same file therefore share one
  // entry whatever their keys, while two missing keys of one file stay apart.
  const QString k = s.esito == EsitoModello::ChiaveMancante ? chiave : QString();
  for (Voce& v : voci)
    if (v.esito == s.esito && v.file == s.file && v.chiave == k) {
      v.pagine.push_back(pagina);
      return;
    }
  voci.push_back({s.esito, s.file, k, {pagina}});
}

QString PagineSenzaModello::Messaggio() const {
  QStringList righe;
  for (const Voce& v : voci) {
    const QFileInfo f(v.file);
    const QString file = f.fileName();
    const QString cartella = QFileInfo(f.path()).fileName();
    QString riga =
        v.esito == EsitoModello::FileMancante
            ? QStringLiteral("NON esiste il file ''%1'' nella cartella ''%2''").arg(file, cartella)
            : QStringLiteral("nessun layout ''%1'' nel file ''%2'' della cartella ''%3''")
                  .arg(v.chiave, file, cartella);
    QStringList pagine;
    for (int p : v.pagine) pagine.append(QString::number(p));
    riga += (v.pagine.size() == 1 ? QStringLiteral(": pagina ") : QStringLiteral(": pagine ")) +
            pagine.join(QStringLiteral(", "));
    righe.append(riga);
  }
  // With nothing gathered the text stays empty, without the closing sentence about the grid.
  if (righe.isEmpty()) return QString();
  righe.append(QStringLiteral("Le foto di queste pagine sono state disposte in una griglia."));
  return righe.join(QLatin1Char('\n'));
}

}  // namespace q4
