#include "editing/pages/CostruzionePagina.h"

#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "album/AiutiFinestra.h"
#include "album/FilePagina.h"
#include "album/FinestraPagina.h"
#include "album/LivelliCanvas.h"
#include "album/SfondoPagina.h"
#include "album/StringaDatiLivello.h"
#include "editing/navigators/OrientamentoPagina.h"
#include "editing/pages/StatoPagine.h"
#include "editing/photos/AggiornaLivello.h"
#include "foundation/CMouseBusy.h"
#include "foundation/StatoFondazione.h"
#include "platform/fs/FileAtomico.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageCanvasPictures.h"
#include "platform/imaging/ThumbStrip.h"
#include "platform/text/Numeri.h"

namespace q4 {

namespace {

// CLng: the nearest whole number, a half to the even neighbour; nothing beyond the canvas's
// integers.
std::optional<int> Intero(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  const double r = std::nearbyint(v);
  if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(r);
}

std::optional<std::int16_t> Posizione16(int v) {
  if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
    return std::nullopt;
  return static_cast<std::int16_t>(v);
}

void AbilitaStrisce(FinestraPagina& f, bool abilitate) {
  for (QWidget* striscia : f.ImageEnMultiX) Abilita(striscia, abilitate);
}

// A photo layer read from the page files locked as its record says, and its data string saying
// so: a lock over the album changes the records of every page, while the files of a page keep
// the layers as they were when it was last left.
void BloccoDelRecord(imaging::ImageCanvas& canvas, int livello, const DatiFoto& slot) {
  const bool bloccata = slot.Bloccata != Falso;
  canvas.LayersSetLocked(livello, bloccata);
  const QString stringa = canvas.LayersGetName(livello);
  const QString dato = text::CStrBool(bloccata);
  if (!stringa.isEmpty() && CampiDaStringa(stringa)[CampoBloccata] != dato)
    canvas.LayersSetName(livello, RiscriviCampoLivello(stringa, CampoBloccata, dato,
                                                       slot.NomeFotoOrigine, slot.NomeFotoLocale));
}

}  // namespace

bool CaricaDaiFilePagina(FinestraPagina& f, DatiPagina& pagina, int p) {
  if (!f.ImageEnX1) return false;
  imaging::ImageCanvas& canvas = *f.ImageEnX1;
  canvas.Clear();
  canvas.RemoveAllLayers();
  canvas.RemoveAllObjects();
  FuocoCanvas(&canvas);
  if (!canvas.LayersLoadFromFile(FileLivelliPagina(p))) return false;
  CaricaTestiPagina(canvas, p);
  MostraCanvas(&canvas, true);
  for (int i = 1; i < canvas.LayersCount(); ++i) {
    canvas.LayersSetVisible(i, true);
    DatiFoto* slot = i <= UltimoSlot ? SlotFoto(pagina, i) : nullptr;
    if (!slot) continue;
    if (const auto x = Posizione16(canvas.LayersGetPosX(i))) slot->PosX = *x;
    if (const auto y = Posizione16(canvas.LayersGetPosY(i))) slot->PosY = *y;
    BloccoDelRecord(canvas, i, *slot);
  }
  return true;
}

void CostruisceDalRecord(FinestraPagina& f, DatiPagina& pagina, int p, const QString& fileSfondo,
                         std::optional<QSize> misuraSfondo) {
  if (!f.ImageEnX1) return;
  imaging::ImageCanvas& canvas = *f.ImageEnX1;
  StatoAlbum& a = album();
  canvas.Clear();
  canvas.RemoveAllLayers();
  canvas.RemoveAllObjects();
  LasciaScorrereEventi();
  CMouseBusy occupato;
  AbilitaStrisce(f, false);
  FuocoCanvas(&canvas);

  canvas.LayersCurrent(0);
  if (misuraSfondo)
    CaricaSfondoPagina(canvas, fileSfondo, misuraSfondo->width(), misuraSfondo->height());
  else
    canvas.LoadFromFile(fileSfondo);
  // The toning lives on the canvas only: every load of the picture tones it again, so a page
  // rebuilt from its record shows (and saves) the grey or sepia its descriptor asks for.
  const DescrittoreSfondo tono = LeggiDescrittoreSfondo(pagina.Sfondo);
  TonaSfondo(canvas, tono.Grigio, tono.Seppia);
  // Always this record's background string, whatever page the canvas showed before.
  canvas.LayersSetName(0, StringaDatiLivelloSfondo(pagina.Sfondo, pagina.NumeroModello));
  canvas.LayersSetResampleFilter(0, 0);

  for (int i = 1; i <= UltimoSlot; ++i) {
    if (pagina.Foto[static_cast<std::size_t>(i)].NomeFotoOrigine.isEmpty()) continue;
    const int livello = canvas.LayersAdd();
    if (livello > UltimoSlot) break;
    a.FotoCorrente = static_cast<std::uint8_t>(livello);
    aggiornaLivello(f);
    AggiornaDatiStringaLayer(canvas);
    canvas.LayersSetResampleFilter(livello, 0);
    if (const DatiFoto* slot = SlotFoto(pagina, livello))
      canvas.LayersSetLocked(livello, slot->Bloccata != Falso);
    LasciaScorrereEventi();
  }

  canvas.LayersCurrent(-1);
  for (int i = 1; i < canvas.LayersCount(); ++i) canvas.LayersSetVisible(i, true);
  // The texts too: from the objects file when it reads, otherwise from the record's text slots
  // (an album written by another program, or an objects file this program cannot read), so the
  // page shows them and the page files written next keep them.
  CaricaTestiPagina(canvas, p);
  LasciaScorrereEventi();
  occupato.Revert();
  AbilitaStrisce(f, true);
}

bool CostruisceLaPagina(FinestraPagina& f) {
  StatoAlbum& a = album();
  const int p = a.PaginaCorrente;
  if (!EPaginaAlbum(p, a.NumeroPagine)) {
    MostraCanvas(f.ImageEnX1, false);
    return false;
  }
  DatiPagina* pagina = RecordPagina(p);
  if (!f.ImageEnX1 || !pagina) return false;
  statoPagine().OperazioneInCorso = Vero;
  for (QWidget* linea : f.LineeGuida) Mostra(linea, false);
  // The photos dropped from the strip onto a freshly shown page cascade from the corner again.
  f.ScartoInserimento = 0;

  // Files that could not be written are missing or older than the page: its record holds it.
  const bool daiFile = statoPagine().RicostruisciDaRecord == Falso && !PaginaNonScritta(p) &&
                       fondazione().FileSystem.FileExists(FileLivelliPagina(p)) &&
                       CaricaDaiFilePagina(f, *pagina, p);
  if (daiFile) {
    statoPagine().OperazioneInCorso = Falso;
    return false;
  }
  // The last album page of an album with a logo page shows the format's default picture at its
  // own size; every other page its model stretched to the page.
  a.ModelloCorrente = pagina->NumeroModello;
  if (p == a.NumeroPagine - 2 && statoPagine().PaginaFinale != Falso) a.ModelloCorrente = 0;
  if (a.ModelloCorrente == 0) {
    CostruisceDalRecord(f, *pagina, p, PercorsoModelloPaginaFinale(), std::nullopt);
  } else {
    const StatoFondazione& fo = fondazione();
    CostruisceDalRecord(
        f, *pagina, p,
        PercorsoSfondoRecord(pagina->Sfondo, a.ModelloCorrente, f.SfondiPersonaliAlbum),
        QSize(Intero(fo.PaginaLarghezza).value_or(0), Intero(fo.PaginaAltezza).value_or(0)));
  }
  // Inside a series of builds the loop writes the page files itself.
  if (statoPagine().CostruzioneInSerie == Falso && statoPagine().SalvaNavigSospeso == Falso)
    salvaNavigPagina(f);
  statoPagine().ChiaveOrientamentoPagina = StringaOrientamentoFoto();
  statoPagine().OperazioneInCorso = Falso;
  LasciaScorrereEventi();
  return true;
}

namespace {

// The model a record's page is built with: the format's default picture for the last album page
// of an album with a logo page.
double ModelloDiCostruzione(const DatiPagina& pagina, int p) {
  if (p == album().NumeroPagine - 2 && statoPagine().PaginaFinale != Falso) return 0;
  return pagina.NumeroModello;
}

bool SenzaFoto(const DatiPagina& pagina) {
  return std::all_of(pagina.Foto.begin(), pagina.Foto.end(),
                     [](const DatiFoto& d) { return d.NomeFotoOrigine.isEmpty(); });
}

// How a file of the page is read whole: the layers and objects files within what their formats
// hold.
using LettoreFile = bool (*)(const QString& percorso, QByteArray& byte, QString& errore);
bool LeggiMiniatura(const QString& percorso, QByteArray& byte, QString&) {
  fs::Risultato<QByteArray> letto = fs::LeggiFile(percorso);
  byte = std::move(letto.valore);
  return letto.riuscito();
}

// The file's bytes, empty when it cannot be read.
QByteArray Byte(const QString& percorso, LettoreFile lettore) {
  QByteArray byte;
  QString errore;
  return lettore(percorso, byte, errore) ? byte : QByteArray();
}

// A page file written as the page writers write theirs: whole under its name, or not at all.
bool Scrivi(const QString& percorso, const QByteArray& byte) {
  fs::FileInSostituzione f(percorso);
  return f.Apri() && f.Scrivi(byte.constData(), byte.size()) == byte.size() && f.Conferma();
}

}  // namespace

// The page built last and its three files as that build wrote them.
struct PagineDalRecord::Costruita {
  DatiPagina dati;
  double modello = 0;
  int record = 0;
  // Each of its files: the bytes and the file as the build left them.
  struct File {
    QByteArray byte;
    imaging::FileIdentity identita;
  };
  File livelli, oggetti, miniatura;
};

namespace {

// File `a` made the page file `da` of the page built last holds: a second name for that very
// file while it is as that build wrote it (the page files are never written in place, only
// replaced whole under their name, so neither name ever sees the other's change), otherwise its
// bytes written out.
bool Porta(const QString& da, const imaging::FileIdentity& identita, const QByteArray& byte,
           const QString& a) {
  // A second name changes the file's status time, not what it holds: its place, size and time
  // of last change tell whether it is still the file written.
  const imaging::FileIdentity ora = imaging::IdentityOf(da);
  if (ora.exists && ora.device == identita.device && ora.inode == identita.inode &&
      ora.size == identita.size && ora.modifiedNs == identita.modifiedNs) {
    const QFileInfo meta(a);
    const QByteArray appoggio =
        QFile::encodeName(meta.absolutePath() + QStringLiteral("/.collega ") + meta.fileName());
    ::unlink(appoggio.constData());
    if (::link(QFile::encodeName(da).constData(), appoggio.constData()) == 0) {
      if (::rename(appoggio.constData(), QFile::encodeName(a).constData()) == 0) return true;
      ::unlink(appoggio.constData());
    }
  }
  return Scrivi(a, byte);
}

}  // namespace

void PagineDalRecord::Costruisci() {
  StatoAlbum& a = album();
  const int p = a.PaginaCorrente;
  const DatiPagina* pagina = RecordPagina(p);
  statoPagine().RicostruisciDaRecord = Vero;
  // What the build reads beside the page's own record: its objects file, when it has one, and
  // the previews of its photos.
  const bool comeLUltima = pagina && EPaginaAlbum(p, a.NumeroPagine) && SenzaFoto(*pagina) &&
                           fondazione().MsgConElenco == Falso &&
                           !QFileInfo::exists(FileOggettiPagina(p));
  if (comeLUltima && ultima_ && ultima_->dati == *pagina &&
      ultima_->modello == ModelloDiCostruzione(*pagina, p) &&
      Porta(FileLivelliPagina(ultima_->record), ultima_->livelli.identita, ultima_->livelli.byte,
            FileLivelliPagina(p)) &&
      Porta(FileOggettiPagina(ultima_->record), ultima_->oggetti.identita, ultima_->oggetti.byte,
            FileOggettiPagina(p)) &&
      Porta(MiniaturaPagina(ultima_->record), ultima_->miniatura.identita, ultima_->miniatura.byte,
            MiniaturaPagina(p))) {
    a.ModelloCorrente = ultima_->modello;
    statoPagine().ChiaveOrientamentoPagina = StringaOrientamentoFoto();
    imaging::ThumbStripModel* striscia = finestra_.ImageEnMultiX2;
    if (striscia && p - 2 <= striscia->ThumbCount()) {
      const QImage miniatura = MiniaturaSalvata(MiniaturaPagina(p));
      if (!miniatura.isNull()) striscia->ThumbSetPicture(p - 2, miniatura);
    }
    LasciaScorrereEventi();
    return;
  }
  ultima_.reset();
  const auto prima = [&](const QString& f) { return imaging::IdentityOf(f); };
  const imaging::FileIdentity livelli = prima(FileLivelliPagina(p)),
                              oggetti = prima(FileOggettiPagina(p)),
                              miniatura = prima(MiniaturaPagina(p));
  CostruisceLaPagina(finestra_);
  pagina = RecordPagina(p);
  // A model for the next only when the build wrote all three files anew.
  if (!comeLUltima || !pagina) return;
  const auto nuovo = [](const QString& f, const imaging::FileIdentity& vecchio) {
    const imaging::FileIdentity adesso = imaging::IdentityOf(f);
    return adesso.exists && !(adesso == vecchio);
  };
  if (!nuovo(FileLivelliPagina(p), livelli) || !nuovo(FileOggettiPagina(p), oggetti) ||
      !nuovo(MiniaturaPagina(p), miniatura))
    return;
  auto c = std::make_shared<Costruita>();
  c->dati = *pagina;
  c->modello = ModelloDiCostruzione(*pagina, p);
  c->record = p;
  const auto leggi = [](const QString& f, Costruita::File& file, LettoreFile lettore) {
    file.identita = imaging::IdentityOf(f);
    file.byte = Byte(f, lettore);
    return !file.byte.isEmpty() && file.byte.size() == file.identita.size &&
           imaging::IdentityOf(f) == file.identita;
  };
  if (leggi(FileLivelliPagina(p), c->livelli, imaging::ReadLayersFile) &&
      leggi(FileOggettiPagina(p), c->oggetti, imaging::ReadObjectsFile) &&
      leggi(MiniaturaPagina(p), c->miniatura, LeggiMiniatura))
    ultima_ = std::move(c);
}

void AdattaMisureLayout(imaging::ImageCanvas& canvas, const QStringList& cella, int L) {
  DatiPagina* pagina = RecordCorrente();
  if (!pagina || cella.size() < 5 || L < 1 || L > UltimoSlot || L >= canvas.LayersCount()) return;
  DatiFoto& s = pagina->Foto[static_cast<std::size_t>(L)];
  const DatiFoto* corrente = SlotFotoCorrente();
  // The shadow grows the picture by 1.5 x 3.4 pixels on each side.
  const double scarto = corrente && corrente->Ombra == 1 ? SpostamentoOmbra : 0.0;
  const double altezza = text::Val(cella[3]);
  const auto x = Intero(text::Val(cella[0]) - scarto);
  const auto y = Intero(text::Val(cella[1]) - scarto);
  const auto h = Intero(altezza);
  const auto w = Intero(altezza * s.RapportoDim);
  if (x) canvas.LayersSetPosX(L, *x);
  if (y) canvas.LayersSetPosY(L, *y);
  if (h) canvas.LayersSetHeight(L, *h);
  if (w) canvas.LayersSetWidth(L, *w);
  // The picture is not brought to the box here: both callers build the page again from its
  // record next, from the photo's preview, and would throw a picture resampled now away.
  LasciaScorrereEventi();

  AggiornaSlotDaLivello(s, QString(),
                        {canvas.LayersGetPosX(L), canvas.LayersGetPosY(L), canvas.LayersGetWidth(L),
                         canvas.LayersGetHeight(L)});
  if (const std::optional<float> r = text::CSng(cella[4])) s.Rotazione = *r;

  const QString prima = s.ParamRitaglio.section(QLatin1Char('|'), 0, 0);
  if (s.Rotazione != 0) {
    const int lh = canvas.LayersGetHeight(L);
    if (lh != 0)
      s.ParamRitaglio = prima + QStringLiteral("|") +
                        text::CStrDouble(static_cast<double>(canvas.LayersGetWidth(L)) / lh);
  } else {
    s.ParamRitaglio = prima.trimmed().isEmpty() ? QString() : prima + QStringLiteral("|");
  }
  aggiornaLayerStringa(canvas, CampoParamRitaglio, s.ParamRitaglio);
}

std::uint8_t CalcolaPaginaFinale() {
  const StatoAlbum& a = album();
  int ultima = a.NumeroPagine - 2;
  if (statoPagine().PaginaFinale != Falso) ultima = a.NumeroPagine - 1;
  const int testi = a.TestoInizio + a.TestoFine;
  if (testi > 0) ultima -= testi;
  return static_cast<std::uint8_t>(std::clamp(ultima, 0, 255));
}

int UltimaPaginaAlbum() { return album().NumeroPagine - 2; }

bool RiscriviPagineNonScritte(FinestraPagina& f) {
  StatoAlbum& a = album();
  const int mostrata = a.PaginaCorrente;
  // The page on show is written from the canvas by its own save: still not written, the disk is
  // still full, and the canvas, the only one that holds it, is not given to another page.
  if (a.PagineNonScritte.empty() || PaginaNonScritta(mostrata) || !f.ImageEnX1) {
    return a.PagineNonScritte.empty();
  }
  const std::uint8_t foto = a.FotoCorrente;
  const double modello = a.ModelloCorrente;
  StatoPagine& sp = statoPagine();
  const QString orientamento = sp.ChiaveOrientamentoPagina;
  // Each build saves its page: no series, no save held back.
  const Flag daRecord = std::exchange(sp.RicostruisciDaRecord, Falso);
  const Flag inSerie = std::exchange(sp.CostruzioneInSerie, Falso);
  const Flag sospeso = std::exchange(sp.SalvaNavigSospeso, Falso);
  for (const int p : PagineNonScritteInOrdine()) {
    a.PaginaCorrente = static_cast<std::int16_t>(p);
    CostruisceLaPagina(f);
  }
  a.PaginaCorrente = static_cast<std::int16_t>(mostrata);
  a.FotoCorrente = foto;
  a.ModelloCorrente = modello;
  sp.ChiaveOrientamentoPagina = orientamento;
  // The page on show back on the canvas, from the files its save has just written.
  if (EPaginaAlbum(mostrata, a.NumeroPagine))
    CostruisceLaPagina(f);
  else
    MostraCanvas(f.ImageEnX1, false);
  sp.RicostruisciDaRecord = daRecord;
  sp.CostruzioneInSerie = inSerie;
  sp.SalvaNavigSospeso = sospeso;
  return a.PagineNonScritte.empty();
}

void salvaNavigPagina(FinestraPagina& f) {
  if (!EPaginaAlbum(album().PaginaCorrente, album().NumeroPagine)) {
    MostraCanvas(f.ImageEnX1, false);
    return;
  }
  if (!f.ImageEnX1) return;
  Abilita(f.PictNavigatoreBasso, false);
  Abilita(f.PictPagina, false);
  const int p = album().PaginaCorrente;
  if (statoPagine().CostruzioneInSerie != Falso &&
      !fondazione().FileSystem.FileExists(FileLivelliPagina(p))) {
    // A page of a series without its files yet: built from its record and saved, no thumbnail.
    CostruisceLaPagina(f);
    SalvaLivelliPagina_lyr(*f.ImageEnX1);
  } else {
    SalvaPaginaCostruita(f);
  }
  LasciaScorrereEventi();
  Abilita(f.PictNavigatoreBasso, true);
  Abilita(f.PictPagina, true);
  LasciaScorrereEventi();
}

}  // namespace q4
