#include "project/RicostruzioneAnteprime.h"

#include <QFileInfo>
#include <cmath>
#include <limits>

#include "album/AiutiFinestra.h"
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

bool NomeDiFileSemplice(QStringView n) {
  if (n.isEmpty() || n == u"." || n == u"..") return false;
  for (QChar c : n)
    if (c == u'\\' || c == u'/' || c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  return true;
}

// The system refused the write: the folder (or the file in the way) cannot be written by us.
bool ScritturaNegata(const QString& percorso) {
  const QFileInfo file(percorso);
  if (file.exists() && !file.isWritable()) return true;
  return !QFileInfo(file.absolutePath()).isWritable();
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

QString PercorsoCopiaFoto() {
  const QString& lavoro = fondazione().PercorsoLavoro;
  return lavoro.isEmpty() ? QString() : lavoro + QStringLiteral("/CopiaFoto");
}

QString FileNellaCartella(const QString& cartella, const QString& nomeMemorizzato) {
  if (cartella.isEmpty()) return {};
  QStringView nome(nomeMemorizzato);
  if (nome.startsWith(u'\\')) nome = nome.mid(1);
  if (!NomeDiFileSemplice(nome)) return {};
  return fs::UnisciPercorso(cartella, nome);
}

EsitoAnteprima CreaAnteprimaFoto(imaging::ImageCanvas& x2, const DatiFoto& slot) {
  const StatoFondazione& f = fondazione();
  const QString destinazione = FileNellaCartella(f.PercorsoLavoro, slot.NomeFotoLocale);
  // A link in the working folder could lead the write anywhere.
  if (destinazione.isEmpty() || QFileInfo(destinazione).isSymLink())
    return EsitoAnteprima::NomeNonValido;
  const bool elaborata = FotoElaborata(slot.ParamRitaglio);
  const QString origine = FileNellaCartella(elaborata ? PercorsoCopiaFoto() : f.PercorsoFotoOrigine,
                                            slot.NomeFotoOrigine);
  if (origine.isEmpty()) return EsitoAnteprima::NomeNonValido;

  x2.SystemDPI(300);
  x2.SetDPI(300, 300);
  x2.SetIOProperty(QStringLiteral("JPEG_QUALITY"), QStringLiteral("100"));
  // A scratch canvas may still hold another picture, layers or texts: none of it may end up in
  // this preview.
  x2.Clear();
  x2.RemoveAllLayers();
  x2.RemoveAllObjects();
  x2.LayersCurrent(0);
  // A large photo need not be decoded whole for a copy 700 pixels wide.
  if (!x2.LoadFromFileForSize(origine, LarghezzaAnteprima, 1))
    return EsitoAnteprima::FotoNonCaricata;
  x2.LayersSetResampleFilter(x2.LayersCurrent() < 0 ? 0 : x2.LayersCurrent(), 0);
  // The height follows the photo's own proportions, not those of its reduced decode.
  const int larghezzaFile = x2.GetIOProperty(QStringLiteral("WIDTH")).toInt();
  const int altezzaFile = x2.GetIOProperty(QStringLiteral("HEIGHT")).toInt();
  if (larghezzaFile > LarghezzaAnteprima && altezzaFile > 0)
    x2.Resample(
        LarghezzaAnteprima,
        std::max(1, int(std::lround(double(LarghezzaAnteprima) * altezzaFile / larghezzaFile))), 0);
  else if (x2.ImageWidth() > LarghezzaAnteprima)
    x2.Resample(LarghezzaAnteprima, -1, 0);
  if (x2.SaveToFile(destinazione)) return EsitoAnteprima::Scritta;
  return ScritturaNegata(destinazione) ? EsitoAnteprima::PermessoNegato
                                       : EsitoAnteprima::ScritturaFallita;
}

void AnticipaAnteprimeFoto(const QStringList& foto) {
  QStringList origini;
  for (const QString& p : foto) {
    const QString o = FileNellaCartella(fondazione().PercorsoFotoOrigine,
                                        QStringLiteral("\\") + QFileInfo(p).fileName());
    if (!o.isEmpty()) origini.append(o);
  }
  // The box CreaAnteprimaFoto reads an unprocessed photo for.
  imaging::ReadAhead(origini, LarghezzaAnteprima, 1);
}

void ScartaAnteprimeAnticipate() { imaging::DiscardReadAhead(); }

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
