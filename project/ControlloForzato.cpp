#include "project/ControlloForzato.h"

#include <QFileInfo>
#include <algorithm>

#include "album/FilePagina.h"
#include "editing/pages/CostruzionePagina.h"
#include "foundation/StatoFondazione.h"
#include "project/ControlloGenerale.h"

namespace q4 {

namespace {

// Deletes the working folder's top-level files matching the pattern, but the one named `tenere`;
// a file that cannot go is passed over.
void CancellaTranne(QStringView modello, const QString& tenere) {
  const StatoFondazione& f = fondazione();
  for (const QString& nome : f.FileSystem.Files(f.PercorsoLavoro, modello).valore) {
    if (!tenere.isEmpty() && nome.compare(tenere, Qt::CaseInsensitive) == 0) continue;
    f.FileSystem.DeleteFile(f.PercorsoLavoro + u'/' + nome);
  }
}

}  // namespace

Messaggio DomandaControlloForzato() {
  return {QStringLiteral("Confermi la ricostruzione completa di tutto l'album?"),
          QStringLiteral("(Si raccomanda, dopo la ricostruzione, di controllare bene tutte le "
                         "pagine prima di salvare!)")};
}

bool AlbumConTesti(const std::vector<DatiPagina>& pagine, int numeroPagine) {
  const int ultimo = std::min(numeroPagine, static_cast<int>(pagine.size()) - 1);
  for (int p = 1; p <= ultimo; ++p)
    for (int t = 1; t <= UltimoSlot; ++t) {
      const QString& testo =
          pagine[static_cast<std::size_t>(p)].Testi[static_cast<std::size_t>(t)].Testo;
      if (!testo.isEmpty() && testo.contains(u'|')) return true;
    }
  return false;
}

bool controlloForzato(const ServiziControlloForzato& s) {
  if (s.Conferma && !s.Conferma(DomandaControlloForzato())) return false;
  StatoAlbum& al = album();
  if (s.Clessidra) s.Clessidra(true);

  // The texts come from the object files as they are now, the shown page's included.
  {
    const Flag modificato = al.AlbumModificato;
    if (s.salvaNavigPagina) s.salvaNavigPagina();
    al.AlbumModificato = modificato;
  }
  // A page without a readable objects file keeps the texts its record holds.
  if (s.costruisceTesti) s.costruisceTesti();

  // Previews and thumbnails, then the layer files; the front cover's files stay.
  CancellaTranne(u"*.jpg", QString());
  CancellaTranne(u"*.lyr", QFileInfo(FileLivelliPagina(1)).fileName());

  if (AlbumConTesti(al.Pagine, al.NumeroPagine)) {
    CancellaTranne(u"*.iev", QFileInfo(FileOggettiPagina(1)).fileName());
    if (s.ricostruisceTesti) s.ricostruisceTesti();
  }

  if (s.ControlloGenerale)
    s.ControlloGenerale();
  else
    ControlloGenerale();
  if (s.Clessidra) s.Clessidra(false);
  return true;
}

}  // namespace q4
