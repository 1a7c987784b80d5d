#include "project/RicostruzioneAnteprime.h"

#include <QFileInfo>
#include <cmath>
#include <limits>

#include "album/AiutiFinestra.h"
#include "album/AnteprimeFoto.h"
#include "album/FilePagina.h"
#include "album/FinestraPagina.h"
#include "album/LivelliCanvas.h"
#include "album/RoutineFoto.h"
#include "album/StringaDatiLivello.h"
#include "foundation/CorniceDialogo.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/controls.h"
#include "platform/fs/Percorsi.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/text/Numeri.h"
#include "project/StatoProgetto.h"

namespace q4 {

namespace {

QString Rientro(int blank, const QString& testo) { return QString(blank, u' ') + testo; }

// The eight lines that tell the user the system refused to save a rebuilt preview.
void AggiungiRighePermesso() {
  AggiungiErrore(QStringLiteral(
      "ATTENZIONE: durante la ricostruzione delle anteprime si è verificato un GRAVE ERRORE!"));
  AggiungiErrore(QString());
  AggiungiErrore(
      QStringLiteral("Il sistema ha negato l'autorizzazione al salvataggio di un'anteprima."));
  AggiungiErrore(QString());
  AggiungiErrore(QString());
  AggiungiErrore(QStringLiteral("SOLUZIONE >>>>>>>>>>>>>:"));
  AggiungiErrore(Rientro(22, QStringLiteral("CHIUDERE IL PROGRAMMA,")));
  AggiungiErrore(
      Rientro(22, QStringLiteral("RIAPRIRLO E PROVARE A CARICARE DI NUOVO IL RERARIDAD")));
}

std::optional<std::int16_t> Posizione16(int v) {
  if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
    return std::nullopt;
  return static_cast<std::int16_t>(v);
}

// The page's layers and text objects onto the canvas, the layers' positions into its slots.
// False, and the canvas untouched, when the page has no layers file; false after a failed load
// too (the canvas is then empty and must not be saved).
bool CaricaPaginaSulCanvas(imaging::ImageCanvas& canvas, DatiPagina& pagina, int p, bool& toccato) {
  const QString livelli = FileLivelliPagina(p);
  if (!fondazione().FileSystem.FileExists(livelli)) return false;
  toccato = true;
  MostraCanvas(&canvas, false);
  canvas.Clear();
  canvas.RemoveAllLayers();
  canvas.RemoveAllObjects();
  const bool caricato = canvas.LayersLoadFromFile(livelli);
  if (caricato) CaricaTestiPagina(canvas, p);
  MostraCanvas(&canvas, true);
  if (!caricato) return false;
  for (int k = 1; k < canvas.LayersCount(); ++k) {
    canvas.LayersSetVisible(k, true);
    DatiFoto* slot = k <= UltimoSlot ? SlotFoto(pagina, k) : nullptr;
    if (!slot) continue;
    if (const auto x = Posizione16(canvas.LayersGetPosX(k))) slot->PosX = *x;
    if (const auto y = Posizione16(canvas.LayersGetPosY(k))) slot->PosY = *y;
  }
  return true;
}

// A red-eye removal keeps the photo's size, a crop changes it. A size that cannot be read counts
// as changed: the copy then stays what the renderer takes anyway.
bool StessaMisura(const QString& origine, const QString& copia) {
  imaging::ImageParams a, b;
  QString errore;
  if (!imaging::ProbeImageFile(origine, a, errore) || !imaging::ProbeImageFile(copia, b, errore))
    return false;
  return a.width == b.width && a.height == b.height;
}

}  // namespace

void RicostruisceAnteprime(FinestraPagina& fin, const std::function<void()>& mostraErrori) {
  StatoProgetto& pr = progetto();
  const StatoFondazione& f = fondazione();
  ScriviEtichetta(fin.LabCaricamentiInCorso, QStringLiteral("ricostruzione delle anteprime ...."));
  Mostra(fin.Picture5, true);
  LasciaScorrereEventi();

  float inizio = 0;
  float passo = 0;
  // The lines the phase listed; those the permission notices add name no page.
  const int righe = pr.NumeroErrori;
  if (fin.Finestra) {
    inizio = -static_cast<float>(AzzeraBarraProgresso(*fin.Finestra));
    passo = PassoBarraProgresso(*fin.Finestra, righe);
  }
  imaging::ImageCanvas locale;
  imaging::ImageCanvas& x2 = fin.ImageEnX2 ? *fin.ImageEnX2 : locale;

  for (int i = 1; i <= righe; ++i) {
    if (fin.PictBarrettaInterna)
      fin.PictBarrettaInterna->SetLeft(static_cast<int>(std::lround(inizio + passo * i)));
    LasciaScorrereEventi();
    if (static_cast<std::size_t>(i) >= pr.ElencoErrori.size()) break;
    const RigaErrore riga = pr.ElencoErrori[static_cast<std::size_t>(i)];
    if (riga.Pagina.isEmpty()) continue;
    const double numero = text::Val(riga.Pagina) + 2;
    if (!std::isfinite(numero) || numero < 1 || numero > album().NumeroPagine) continue;
    DatiPagina* pagina = RecordPagina(static_cast<int>(numero));
    const qsizetype dueP = riga.Testo.indexOf(u':');
    if (!pagina || dueP < 0) continue;
    const QString nome = QStringLiteral("\\") + riga.Testo.mid(dueP + 1).trimmed();

    for (int j = 1; j <= UltimoSlot; ++j) {
      const DatiFoto& slot = pagina->Foto[static_cast<std::size_t>(j)];
      if (slot.NomeFotoOrigine != nome) continue;
      if (f.FileSystem.FileExists(FileNellaCartella(f.PercorsoLavoro, slot.NomeFotoLocale)))
        continue;
      if (CreaAnteprimaFoto(x2, slot) == EsitoAnteprima::PermessoNegato) {
        AggiungiRighePermesso();
        if (mostraErrori) mostraErrori();
      }
    }
  }
}

bool RiparaNoteElaborazione(FinestraPagina& fin) {
  StatoAlbum& a = album();
  const StatoFondazione& f = fondazione();
  const QString copie = PercorsoCopiaFoto();
  bool toccato = false;
  const AvvisoPagineNonScritte avviso;

  for (int p = 1; p <= a.NumeroPagine - 2; ++p) {
    if (p == 2) continue;
    a.PaginaCorrente = static_cast<std::int16_t>(p);
    DatiPagina* pagina = RecordPagina(p);
    if (!pagina) continue;
    int riparazioni = 0;
    bool sulCanvas = false;

    for (int j = 1; j <= UltimoSlot; ++j) {
      DatiFoto& slot = pagina->Foto[static_cast<std::size_t>(j)];
      const QString& nome = slot.NomeFotoOrigine;
      if (nome.isEmpty()) continue;
      if (FotoElaborata(slot.ParamRitaglio)) continue;
      // Only a whole picture makes the photo a processed one.
      const QString copia = FileNellaCartella(copie, nome);
      if (copia.isEmpty() || !DifettoFileImmagine(copia).isEmpty()) continue;

      if (++riparazioni == 1 && fin.ImageEnX1)
        sulCanvas = CaricaPaginaSulCanvas(*fin.ImageEnX1, *pagina, p, toccato);
      const QString origine = FileNellaCartella(f.PercorsoFotoOrigine, nome);
      slot.ParamRitaglio =
          (StessaMisura(origine, copia) ? ParolaOcchiRossi : ParolaRitaglio) + slot.ParamRitaglio;
      a.FotoCorrente = static_cast<std::uint8_t>(j);
      if (sulCanvas) aggiornaLayerStringa(*fin.ImageEnX1, CampoParamRitaglio, slot.ParamRitaglio);
    }
    // Only a canvas that holds this page's own layers is written into its files.
    if (riparazioni > 0 && sulCanvas) SalvaLivelliPagina_lyr(*fin.ImageEnX1);
  }
  return toccato;
}

}  // namespace q4
