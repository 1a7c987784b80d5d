#include "project/ControlloGenerale.h"

#include <functional>
#include <vector>

#include "album/AiutiFinestra.h"
#include "album/AnteprimeFoto.h"
#include "album/DatiAlbum.h"
#include "album/FilePagina.h"
#include "album/FinestraPagina.h"
#include "album/RoutineFoto.h"
#include "editing/pages/CostruzionePagina.h"
#include "editing/pages/StatoPagine.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/pointer.h"
#include "platform/imaging/ImageCanvas.h"
#include "project/FormMsgError.h"
#include "project/RicostruzioneAnteprime.h"
#include "project/StatoProgetto.h"

namespace q4 {

namespace {

const QString AllarmeGrave = QStringLiteral(
    "ATTENZIONE: durante la verifica é stato riscontrato un GRAVE ERRORE in alcune pagine!");
const QString AllarmePagine = QStringLiteral(
    "ATTENZIONE: durante la verifica é stato riscontrato un ERRORE in alcune pagine!");
const QString AllarmeSfondo =
    QStringLiteral("ATTENZIONE: durante la verifica é stato riscontrato un ERRORE!");

QString Rientro(int blank, const QString& testo) { return QString(blank, u' ') + testo; }

// One reporting phase: the words it leaves for the error window and the texts of its list.
struct Fase {
  QString FaseControllo;  // empty: the word of the phase before stays
  Flag ControlloInCorso = Falso;
  QString allarme;
  QString titolo;
  QString titoloCopertina;  // when the first problem lies on the front cover; empty: titolo
  QStringList soluzione;
};

// The problem lines one record gives in a phase.
using ProblemiRecord = std::function<std::vector<RigaErrore>(int record, const DatiPagina&)>;

QString NumeroPagina(int record) { return QString::number(record - 2); }

RigaErrore RigaFoto(int record, const DatiFoto& slot) {
  QString nome = slot.NomeFotoOrigine;
  if (nome.startsWith(u'\\')) nome.remove(0, 1);
  return {QStringLiteral("pagina ") + NumeroPagina(record) + QStringLiteral(" - foto:  ") + nome,
          NumeroPagina(record)};
}

// The slots 1 to 20 of the record that `manca` says are missing something, one line each.
ProblemiRecord PerSlot(std::function<bool(const DatiFoto&)> manca) {
  return [manca = std::move(manca)](int record, const DatiPagina& pagina) {
    std::vector<RigaErrore> righe;
    for (int j = 1; j <= UltimoSlot; ++j) {
      const DatiFoto& slot = pagina.Foto[static_cast<std::size_t>(j)];
      if (manca(slot)) righe.push_back(RigaFoto(record, slot));
    }
    return righe;
  };
}

bool Esiste(const QString& cartella, const QString& nome) {
  // A name that does not stay inside its folder counts as a missing file.
  return fondazione().FileSystem.FileExists(FileNellaCartella(cartella, nome));
}

// A processed copy that is missing, empty or cannot be decoded leaves its photo nothing to show.
bool CopiaIntegra(const QString& cartella, const QString& nome) {
  const QString file = FileNellaCartella(cartella, nome);
  return !file.isEmpty() && DifettoFileImmagine(file).isEmpty();
}

void MostraElenco(const ServiziControllo& s) {
  if (s.MostraElencoErrori)
    s.MostraElencoErrori();
  else
    forms().FormMsgError().ShowModal();
}

// The frame every reporting phase shares: the records in order, the header before the first
// problem, the solution block after the last, the error window once, then `dopo` (the previews
// phase makes its previews again there). True when the phase found a problem.
bool EseguiFase(const Fase& fase, const ProblemiRecord& problemi, const ServiziControllo& servizi,
                const std::function<void()>& dopo = {}) {
  StatoProgetto& pr = progetto();
  StatoAlbum& a = album();
  pr.ControlloInCorso = fase.ControlloInCorso;
  if (!fase.FaseControllo.isEmpty()) pr.FaseControllo = fase.FaseControllo;
  SvuotaElencoErrori();

  bool trovato = false;
  for (int p = 1; p <= a.NumeroPagine - 2; ++p) {
    if (p == 2) continue;
    a.PaginaCorrente = static_cast<std::int16_t>(p);
    const DatiPagina* pagina = RecordPagina(p);
    if (!pagina) continue;
    for (const RigaErrore& riga : problemi(p, *pagina)) {
      if (!trovato) {
        AggiungiErrore(fase.allarme);
        AggiungiErrore(QString());
        AggiungiErrore(p == 1 && !fase.titoloCopertina.isEmpty() ? fase.titoloCopertina
                                                                 : fase.titolo);
        AggiungiErrore(QString());
      }
      AggiungiErrore(riga.Testo, riga.Pagina);
      trovato = true;
    }
  }
  if (!trovato) return false;

  AggiungiErrore(QString());
  AggiungiErrore(QStringLiteral("SOLUZIONE >>>>>>>>>>>>>:"));
  for (const QString& s : fase.soluzione) AggiungiErrore(s);
  MostraElenco(servizi);
  if (dopo) dopo();
  a.AlbumModificato = Vero;
  return true;
}

// The canvas back on the page the user was on, from the page files the check saved at its
// start, so the next saving of the current page writes that page's own layers.
void MostraDiNuovoPaginaCorrente(FinestraPagina& f) {
  if (!f.ImageEnX1) return;
  if (!EPaginaAlbum(album().PaginaCorrente, album().NumeroPagine)) {
    // No album page on show: nothing of the pages the repair loaded may stay on the canvas.
    f.ImageEnX1->Clear();
    f.ImageEnX1->RemoveAllLayers();
    f.ImageEnX1->RemoveAllObjects();
    MostraCanvas(f.ImageEnX1, false);
    return;
  }
  const Flag daRecord = statoPagine().RicostruisciDaRecord;
  statoPagine().RicostruisciDaRecord = Falso;
  CostruisceLaPagina(f);
  statoPagine().RicostruisciDaRecord = daRecord;
}

}  // namespace

bool ControlloGenerale(FinestraPagina& f, const ServiziControllo& servizi) {
  StatoAlbum& a = album();
  const StatoFondazione& fond = fondazione();

  // 1: the page on show saved with its thumbnail; that is no change of the album.
  const Flag modificato = a.AlbumModificato;
  salvaNavigPagina(f);
  a.AlbumModificato = modificato;

  // 2.
  album().ContatoreSalvataggio = 0;
  statoPagine().OperazioneInCorso = Vero;
  ui::SetScreenPointer(ui::MousePointer::Hourglass);
  Abilita(f.Finestra, false);
  const std::int16_t paginaCorrente = a.PaginaCorrente;
  const std::uint8_t fotoCorrente = a.FotoCorrente;
  ScriviEtichetta(f.LabCaricamentiInCorso, QStringLiteral("verifica dati ...."));
  SvuotaElencoErrori();

  const QString& lavoro = fond.PercorsoLavoro;
  const QString& origine = fond.PercorsoFotoOrigine;
  const QString copie = PercorsoCopiaFoto();
  bool risultato = false;

  // 3: previews.
  risultato |= EseguiFase(
      {QStringLiteral("ANTEPRIME"),
       Vero,
       AllarmeGrave,
       QStringLiteral("Mancano nella cartella ''\\Temp\\'' le anteprime delle seguenti foto:"),
       QStringLiteral("Mancano nella cartella ''\\Temp\\'' le seguenti foto:"),
       {Rientro(22, QStringLiteral("VIENE AVVIATA LA RICOSTRUZIONE DELLE ANTEPRIME MANCANTI."))}},
      PerSlot([&](const DatiFoto& s) {
        return !s.NomeFotoLocale.isEmpty() && !Esiste(lavoro, s.NomeFotoLocale);
      }),
      servizi, [&] { RicostruisceAnteprime(f, [&] { MostraElenco(servizi); }); });

  // 4: background.
  risultato |= EseguiFase(
      {QString(),
       Falso,
       AllarmeSfondo,
       QStringLiteral("Mancano alcuni dati relativi allo sfondo nelle pagine:"),
       QString(),
       {Rientro(30, QStringLiteral("INSERIRE DI NUOVO LO SFONDO NELLE PAGINE SOPRA ELENCATE.")),
        Rientro(18, QStringLiteral("(nell'anteprima della pagina lo sfondo é ancora visibile "
                                   "quindi facilmente rintracciabile)"))}},
      [](int record, const DatiPagina& pagina) {
        std::vector<RigaErrore> righe;
        if (pagina.Sfondo.isEmpty() || pagina.Sfondo.section(u'|', 0, 0).trimmed().isEmpty()) {
          if (record == 1)
            righe.push_back({QStringLiteral(" -  Copertina "), QString()});
          else
            righe.push_back(
                {QStringLiteral(" -  pagina ") + NumeroPagina(record), NumeroPagina(record)});
        }
        return righe;
      },
      servizi);

  // 5: source photos.
  risultato |= EseguiFase(
      {QStringLiteral("FOTOORIGINE"),
       Vero,
       AllarmeGrave,
       QStringLiteral("Mancano nella cartella ''\\FotoOrigine\\'' le seguenti foto:"),
       QString(),
       {Rientro(22, QStringLiteral("RICARICARE LE FOTO MANCANTI COL PULSANTE ''CARICA FOTO'' E "
                                   "CONTROLLARE LE PAGINE!")),
        Rientro(22, QStringLiteral(
                        "E' OPPORTUNO CANCELLARE DALLA PAGINA LE ANTEPRIME DELLE FOTO SEGNALATE,")),
        Rientro(22, QStringLiteral("QUINDI INSERIRLE DI NUOVO DAL NAVIGATORE DELLE FOTO!"))}},
      PerSlot([&](const DatiFoto& s) {
        return !s.NomeFotoOrigine.isEmpty() && !Esiste(origine, s.NomeFotoOrigine);
      }),
      servizi);

  // 6, 7: the processed copies, cropped and red-eye.
  const auto copiaMancante = [&](const QString& parola) {
    return PerSlot([&copie, parola](const DatiFoto& s) {
      return !s.NomeFotoOrigine.isEmpty() && s.ParamRitaglio.toLower().contains(parola) &&
             !CopiaIntegra(copie, s.NomeFotoOrigine);
    });
  };
  risultato |= EseguiFase(
      {QStringLiteral("COPIAFOTO"),
       Vero,
       AllarmePagine,
       QStringLiteral("Mancano nella cartella ''\\CopiaFoto\\'' le seguenti foto ritagliate:"),
       QString(),
       {Rientro(22, QStringLiteral("RIPRISTINARE LE FOTO NELLE PAGINE SOPRA ELENCATE, COL PULSANTE "
                                   "''Ripristina'',")),
        Rientro(22, QStringLiteral("E RIFARE IL RITAGLIO!"))}},
      copiaMancante(ParolaRitaglio), servizi);
  risultato |= EseguiFase(
      {QStringLiteral("COPIAFOTO"),
       Vero,
       AllarmePagine,
       QStringLiteral("Mancano nella cartella ''\\CopiaFoto\\'' le seguenti foto col trattamento "
                      "'corregge Occhi Rossi':"),
       QString(),
       {Rientro(22, QStringLiteral("RIPRISTINARE LE FOTO NELLE PAGINE SOPRA ELENCATE COL PULSANTE "
                                   "''Ripristina'',")),
        Rientro(22, QStringLiteral("E RIFARE IL TRATTAMENTO ''CORREGGE OCCHI ROSSI''."))}},
      copiaMancante(ParolaOcchiRossi), servizi);

  // 8: the processing notes, silently.
  StatoProgetto& pr = progetto();
  pr.FaseControllo = QStringLiteral("COPIAFOTO");
  pr.ControlloInCorso = Vero;
  SvuotaElencoErrori();
  const bool canvasToccato = RiparaNoteElaborazione(f);

  // 9.
  Mostra(f.Picture5, false);
  a.PaginaCorrente = paginaCorrente;
  if (canvasToccato) {
    a.FotoCorrente = fotoCorrente;
    MostraDiNuovoPaginaCorrente(f);
  }
  statoPagine().OperazioneInCorso = Falso;
  Abilita(f.Finestra, true);
  return risultato;
}

bool ControlloGenerale() {
  if (FinestraPagina* vista = statoPagine().VistaEditorPagine) return ControlloGenerale(*vista);
  FinestraPagina senzaFinestra;
  return ControlloGenerale(senzaFinestra);
}

void RicostruiscePosFoto(const QStringList& FotoAlbum) {
  StatoAlbum& a = album();
  for (int i = 1; i <= a.NumeroPagine; ++i) {
    DatiPagina* pagina = RecordPagina(i);
    if (!pagina) continue;
    for (int j = 1; j <= UltimoSlot; ++j) {
      DatiFoto& slot = pagina->Foto[static_cast<std::size_t>(j)];
      if (slot.NomeFotoOrigine.isEmpty()) continue;
      for (qsizetype k = 1; k < FotoAlbum.size(); ++k) {
        const QString& percorso = FotoAlbum.at(k);
        const qsizetype sep = std::max(percorso.lastIndexOf(u'/'), percorso.lastIndexOf(u'\\'));
        if (sep < 0) continue;
        if (QStringView(percorso).mid(sep + 1) != QStringView(slot.NomeFotoOrigine).mid(1) ||
            !slot.NomeFotoOrigine.startsWith(u'\\'))
          continue;
        if (k <= 255) slot.IndiceElenco = static_cast<std::uint8_t>(k);
        break;
      }
    }
  }
}

}  // namespace q4
