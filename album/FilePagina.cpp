#include "album/FilePagina.h"

#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "album/AiutiFinestra.h"
#include "album/AnteprimeFoto.h"
#include "album/FinestraPagina.h"
#include "album/LivelliCanvas.h"
#include "album/RoutineFoto.h"
#include "album/SfondoPagina.h"
#include "foundation/CMouseBusy.h"
#include "foundation/FormMsg.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/controls.h"
#include "platform/forms/pointer.h"
#include "platform/fs/Esito.h"
#include "platform/fs/FileAtomico.h"
#include "platform/fs/Percorsi.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageCanvasPictures.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/imaging/ImageOps.h"
#include "platform/imaging/ThumbStrip.h"
#include "platform/text/Numeri.h"

namespace q4 {

namespace {

// Empty without a working folder: nothing is then read or written anywhere else.
QString NelLavoro(const QString& nome) {
  const QString& lavoro = fondazione().PercorsoLavoro;
  return lavoro.isEmpty() ? QString() : fs::UnisciPercorso(lavoro, nome);
}

bool PaginaDelCorrente() { return EPaginaAlbum(album().PaginaCorrente, album().NumeroPagine); }

void Imposta300Dpi(imaging::ImageCanvas& canvas) {
  canvas.SystemDPI(300);
  canvas.SetDPI(300, 300);
}

// The thumbnail of record p drawn from its page files on the scratch canvas and written; false
// when it could not be written. `scritta`: the canvas the layers file was just written from,
// whose layers are then taken as the file holds them instead of being read back. `conModello`
// is set when the layers file did not read and the thumbnail shows the page's model instead.
bool DisegnaMiniatura(imaging::ImageCanvas& x2, int p, int W, int H, const QString& miniatura,
                      const imaging::ImageCanvas* scritta, bool& conModello) {
  conModello = false;
  Imposta300Dpi(x2);
  x2.SetIOProperty(QStringLiteral("JPEG_QUALITY"), QStringLiteral("100"));
  x2.Clear();
  x2.RemoveAllLayers();
  x2.RemoveAllObjects();
  if (scritta) {
    x2.LayersCopyFrom(*scritta);
  } else {
    // Shown when the layers file cannot be read.
    x2.LoadFromFile(PercorsoModelloPagina(album().CategoriaSfondi, album().ModelloCorrente));
    x2.LayersSetResampleFilter(x2.LayersCurrent() < 0 ? 0 : x2.LayersCurrent(), 0);
    conModello = !x2.LayersLoadFromFile(FileLivelliPagina(p));
  }
  CaricaTestiPagina(x2, p);

  int minX = 0, minY = 0;
  for (int i = 0; i < x2.LayersCount(); ++i) {
    minX = std::min(minX, x2.LayersGetPosX(i));
    minY = std::min(minY, x2.LayersGetPosY(i));
  }
  int scartoX = std::abs(minX), scartoY = std::abs(minY);
  const int sfondoX = x2.LayersGetPosX(0), sfondoY = x2.LayersGetPosY(0);
  const int sfondoW = x2.LayersGetWidth(0), sfondoH = x2.LayersGetHeight(0);
  x2.MergeAllLayers();
  // The merge widened the picture by what sticks out left and above, a turned photo's corners
  // included: the page's own corner lies that far inside the merged picture, whose right and
  // bottom edges are the background's.
  if (sfondoW > 0 && sfondoH > 0 && x2.LayersCount() > 0) {
    scartoX = std::max(0, x2.LayersGetWidth(0) - sfondoW - sfondoX);
    scartoY = std::max(0, x2.LayersGetHeight(0) - sfondoH - sfondoY);
  }
  x2.CropToRect(scartoX, scartoY, W + scartoX, H + scartoY);
  x2.Resample(W, -1, 0);
  return x2.SaveToFile(miniatura);
}

// What a thumbnail was drawn from: its page files' bytes, its size, the picture shown when the
// layers file would not read, and the thumbnail file as it was written. The layers file counts
// as drawn (LayersFileAsDrawn): a page saved again with only another photo selected or locked
// draws the very same thumbnail.
struct OrigineMiniatura {
  // Length and hash of each file's bytes; empty when the file could not be read.
  qint64 livelli = -1, oggetti = -1;
  size_t hashLivelli = 0, hashOggetti = 0;
  int W = 0, H = 0;
  // The model shown where the layers file did not read; of a thumbnail drawn from its layers
  // file, empty: the model is not in it.
  QString modello;
  imaging::FileIdentity miniatura;
  // The same page files drawn at the same size as in the thumbnail `fatta` was drawn from,
  // whatever thumbnail that was. Files of the same bytes read as they did: the current model
  // counts only where they did not.
  bool StessaPagina(const OrigineMiniatura& fatta) const {
    return livelli == fatta.livelli && oggetti == fatta.oggetti &&
           hashLivelli == fatta.hashLivelli && hashOggetti == fatta.hashOggetti && W == fatta.W &&
           H == fatta.H && (fatta.modello.isEmpty() || modello == fatta.modello);
  }
  // The very thumbnail `fatta` describes, as it was written, for these files.
  bool Come(const OrigineMiniatura& fatta) const {
    return StessaPagina(fatta) && miniatura == fatta.miniatura;
  }
};

// The length and hash of a page file's bytes, -1 when it cannot be read (within what a page's
// canvas reads); of a layers file, its bytes as drawn.
qint64 Impronta(const QString& percorso, size_t& hash, bool livelli = false) {
  QByteArray b;
  QString errore;
  if (!(livelli ? imaging::ReadLayersFile(percorso, LimitiFilePagina(), b, errore)
                : imaging::ReadObjectsFile(percorso, b, errore)))
    return -1;
  if (livelli) b = imaging::LayersFileAsDrawn(std::move(b));
  hash = qHash(b, size_t(0x4d696e6961747572));
  return b.size();
}

// The thumbnail each page file was last drawn into, by thumbnail path: a page saved again
// unchanged (the save before a layout, a page left and saved as it was) draws the very same
// thumbnail, which is then not drawn, encoded and written again.
std::map<QString, OrigineMiniatura>& MiniatureDisegnate() {
  static std::map<QString, OrigineMiniatura> m;
  return m;
}

// Pages of the same files (the empty pages just added, with one background) draw the same
// thumbnail: a thumbnail drawn from page files of these very bytes and still as it was written
// is copied, byte for byte, rather than drawn and encoded again. False when there is none;
// `conModello` set when the thumbnail copied shows the page's model.
bool CopiaMiniaturaUguale(const OrigineMiniatura& origine, const QString& miniatura,
                          bool& conModello) {
  for (const auto& [altra, o] : MiniatureDisegnate()) {
    if (altra == miniatura || !origine.StessaPagina(o) ||
        !(imaging::IdentityOf(altra) == o.miniatura))
      continue;
    const fs::Risultato<QByteArray> letto = fs::LeggiFile(altra);
    if (letto.fallito()) continue;
    const QByteArray& byte = letto.valore;
    if (byte.size() != o.miniatura.size || !(imaging::IdentityOf(altra) == o.miniatura)) continue;
    fs::FileInSostituzione a(miniatura);
    conModello = !o.modello.isEmpty();
    return a.Apri() && a.Scrivi(byte.constData(), byte.size()) == byte.size() && a.Conferma();
  }
  return false;
}

// The thumbnails owed while a MiniatureRimandate waits, and whether one waits.
struct Rimandate {
  bool attesa = false;
  std::set<int> dovute;
};
Rimandate& MiniatureDovute() {
  static Rimandate r;
  return r;
}

// The picture a thumbnail file was just drawn into, kept as the one it holds (see
// MiniaturaSalvata).
void MiniaturaDisegnata(const QString& percorso, const QImage& immagine);

// The thumbnail of record p drawn from its page files on the scratch canvas and written, and
// put into the page strip. `scritta`: the canvas the page files were just written from.
void ScriviMiniatura(FinestraPagina& f, int p, const imaging::ImageCanvas* scritta = nullptr) {
  Rimandate& rimandate = MiniatureDovute();
  if (rimandate.attesa) {
    rimandate.dovute.insert(p);
    return;
  }
  rimandate.dovute.erase(p);
  const StatoFondazione& fond = fondazione();
  imaging::ImageCanvas locale;
  locale.SetFileLimits(LimitiFilePagina());
  imaging::ImageCanvas& x2 = f.ImageEnX2 ? *f.ImageEnX2 : locale;
  const int W = static_cast<int>(std::floor(fond.PaginaLarghezza + 10));
  const int H = static_cast<int>(std::floor(fond.PaginaAltezza + 10));
  LasciaScorrereEventi();

  const QString miniatura = MiniaturaPagina(p);
  OrigineMiniatura origine;
  origine.livelli = Impronta(FileLivelliPagina(p), origine.hashLivelli, true);
  origine.oggetti = Impronta(FileOggettiPagina(p), origine.hashOggetti);
  origine.W = W;
  origine.H = H;
  origine.modello = PercorsoModelloPagina(album().CategoriaSfondi, album().ModelloCorrente);
  origine.miniatura = imaging::IdentityOf(miniatura);
  const bool letti = origine.livelli > 0 && origine.oggetti > 0;
  auto& disegnate = MiniatureDisegnate();
  const auto gia = disegnate.find(miniatura);
  // The picture just drawn and written: the strip shows it as it is, not decoded again from
  // the file it was encoded into a moment ago.
  QImage disegnata;
  if (!letti || !origine.miniatura.exists || gia == disegnate.end() || !origine.Come(gia->second)) {
    disegnate.erase(miniatura);
    bool conModello = false;
    if (!(letti && CopiaMiniaturaUguale(origine, miniatura, conModello))) {
      if (!DisegnaMiniatura(x2, p, W, H, miniatura, letti ? scritta : nullptr, conModello)) return;
      disegnata = x2.CurrentImage();
      MiniaturaDisegnata(miniatura, disegnata);
    }
    if (!conModello) origine.modello.clear();
    origine.miniatura = imaging::IdentityOf(miniatura);
    if (letti) disegnate[miniatura] = origine;
  }

  if (f.ImageEnMultiX2 && p - 2 <= f.ImageEnMultiX2->ThumbCount()) {
    const QImage letta = disegnata.isNull() ? MiniaturaSalvata(miniatura) : disegnata;
    if (!letta.isNull()) f.ImageEnMultiX2->ThumbSetPicture(p - 2, letta);
  }
}

}  // namespace

MiniatureRimandate::MiniatureRimandate(FinestraPagina& finestra) : finestra_(finestra) {
  MiniatureDovute().attesa = true;
}

void MiniatureRimandate::Riprendi() { MiniatureDovute().attesa = false; }

MiniatureRimandate::~MiniatureRimandate() {
  Riprendi();
  const std::set<int> dovute = std::exchange(MiniatureDovute().dovute, {});
  for (const int p : dovute)
    if (EPaginaAlbum(p, album().NumeroPagine)) ScriviMiniatura(finestra_, p);
}

QString BaseFilePagina(int record) {
  return NelLavoro(QStringLiteral("pagina ") + QString::number(record));
}
QString FileLivelliPagina(int record) {
  return NelLavoro(QStringLiteral("pagina ") + QString::number(record) + QStringLiteral(".lyr"));
}
QString FileOggettiPagina(int record) {
  return NelLavoro(QStringLiteral("pagina ") + QString::number(record) + QStringLiteral(".iev"));
}
QString MiniaturaPagina(int record) {
  return NelLavoro(QStringLiteral("Nav_pagina ") + QString::number(record) +
                   QStringLiteral(".jpg"));
}
namespace {
const QString NomeLivelliCopertinaTemp = QStringLiteral("pagina cop.lyr");
const QString NomeOggettiCopertinaTemp = QStringLiteral("pagina cop.iev");

bool StessiByte(const QString& a, const QString& b) {
  QFile fa(a), fb(b);
  if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
    return false;
  while (!fa.atEnd())
    if (fa.read(1 << 20) != fb.read(1 << 20)) return false;
  return true;
}
}  // namespace

QString FileLivelliCopertinaTemp() { return NelLavoro(NomeLivelliCopertinaTemp); }
QString FileOggettiCopertinaTemp() { return NelLavoro(NomeOggettiCopertinaTemp); }

bool FileCopiaCopertina(const QString& nome) {
  return nome.compare(NomeLivelliCopertinaTemp, Qt::CaseInsensitive) == 0 ||
         nome.compare(NomeOggettiCopertinaTemp, Qt::CaseInsensitive) == 0;
}

imaging::FileLimits LimitiFilePagina() {
  imaging::FileLimits l;
  l.layers = 1 + UltimoSlot;
  l.objects = UltimoSlot;
  // Twice what the text dialogs' boxes take: room for a text of an album saved while the
  // multi-line box had no bound, typed at the boxes' length with a line break stored as two.
  l.valueLength = 2 * ui::TextBox::kLongestText;
  return l;
}

namespace {
// The most bytes of a layers or objects file (by its extension, in any case) a page's canvas
// reads; 0 for any other file.
qint64 MassimoFilePagina(const QString& percorso) {
  const QString coda = percorso.right(4).toLower();
  if (coda == u".lyr") return imaging::LargestLayersFile(LimitiFilePagina());
  if (coda == u".iev") return imaging::LargestObjectsFile(LimitiFilePagina());
  return 0;
}
}  // namespace

bool FilePaginaTroppoGrande(const QString& percorso) {
  return MassimoFilePagina(percorso) > 0 && !MotivoFileTroppoGrande(percorso).isEmpty();
}

QString MotivoFileTroppoGrande(const QString& percorso) {
  qint64 massimo = MassimoFilePagina(percorso);
  if (massimo == 0) massimo = imaging::kMaxImageFile;
  const QFileInfo info(percorso);
  return info.isFile() && info.size() > massimo ? imaging::FileTooLarge(info.size(), massimo)
                                                : QString();
}

QString MotivoNelLavoro(QString motivo) {
  const QString& lavoro = fondazione().PercorsoLavoro;
  return lavoro.isEmpty() ? motivo : motivo.replace(lavoro + u'/', QString());
}

QString MettiDaParte(const QString& file) {
  const fs::FileSystem& fsys = fondazione().FileSystem;
  const QFileInfo info(file);
  const QString radice =
      info.path() + u'/' + info.completeBaseName() + QStringLiteral(" illeggibile");
  const QString estensione = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
  for (int n = 1; n < 1000; ++n) {
    const QString nome = radice + (n == 1 ? QString() : u' ' + QString::number(n)) + estensione;
    if (!fsys.FileExists(nome)) {
      if (fsys.MoveFile(file, nome).fallito()) return {};
      return QFileInfo(nome).fileName();
    }
    // Files beyond a page file's bound are not read through to be compared.
    if (!FilePaginaTroppoGrande(file) && StessiByte(file, nome)) {
      if (fsys.DeleteFile(file, true).fallito()) return {};
      return QFileInfo(nome).fileName();
    }
  }
  return {};
}

QString AnteprimaFoto(const QString& nomeFotoLocale) {
  return FileNellaCartella(fondazione().PercorsoLavoro, nomeFotoLocale);
}

namespace {
struct MiniaturaLetta {
  imaging::FileIdentity file;
  size_t hash = 0;
  QImage immagine;
  bool usata = true;
};
size_t HashMiniatura(const QByteArray& byte) { return qHash(byte, size_t(0x4e61765f70616769)); }
std::map<QString, MiniaturaLetta>& MiniatureLette() {
  static std::map<QString, MiniaturaLetta> m;
  return m;
}

void MiniaturaDisegnata(const QString& percorso, const QImage& immagine) {
  auto& lette = MiniatureLette();
  lette.erase(percorso);
  const imaging::FileIdentity file = imaging::IdentityOf(percorso);
  if (!file.exists || immagine.isNull()) return;
  const QByteArray byte = fs::LeggiFile(percorso).valore;
  if (byte.size() != file.size || !(imaging::IdentityOf(percorso) == file)) return;
  lette[percorso] = {file, HashMiniatura(byte), immagine, true};
}
}  // namespace

QImage MiniaturaSalvata(const QString& percorso) {
  auto& lette = MiniatureLette();
  const imaging::FileIdentity file = imaging::IdentityOf(percorso);
  if (!file.exists) {
    lette.erase(percorso);
    return QImage();
  }
  const auto it = lette.find(percorso);
  if (it != lette.end() && it->second.file == file) {
    it->second.usata = true;
    return it->second.immagine;
  }
  const QByteArray byte = fs::LeggiFile(percorso).valore;
  const size_t hash = HashMiniatura(byte);
  QImage letta;
  // A thumbnail of the very bytes of one decoded already (the empty pages just added) is that
  // picture.
  for (const auto& [altro, m] : lette)
    if (m.file.size == byte.size() && m.hash == hash && !m.immagine.isNull()) {
      letta = m.immagine;
      break;
    }
  imaging::LoadedImage decodificata;
  QString errore;
  if (letta.isNull() && !byte.isEmpty() && imaging::ReadImageFile(percorso, decodificata, errore))
    letta = decodificata.image;
  if (letta.isNull()) {
    lette.erase(percorso);
    return QImage();
  }
  // Kept only when the file did not change while it was read.
  if (imaging::IdentityOf(percorso) == file && byte.size() == file.size)
    lette[percorso] = {file, hash, letta, true};
  else
    lette.erase(percorso);
  return letta;
}

void DimenticaMiniatureNonUsate() {
  auto& lette = MiniatureLette();
  for (auto it = lette.begin(); it != lette.end();) {
    if (!it->second.usata) {
      it = lette.erase(it);
    } else {
      it->second.usata = false;
      ++it;
    }
  }
}

QSize MisuraMiniatura(float paginaLarghezza, float paginaAltezza) {
  const int W = static_cast<int>(std::floor(paginaLarghezza + 10));
  const QSize pagina(static_cast<int>(std::nearbyint(paginaLarghezza)),
                     static_cast<int>(std::nearbyint(paginaAltezza)));
  return imaging::ResolveSize(pagina, W, -1);
}

int OggettiDaiTesti(imaging::ImageCanvas& tela, const DatiPagina& pagina) {
  tela.RemoveAllObjects();
  int ultimo = -1;
  for (int s = 1; s <= UltimoSlot; ++s) {
    const DatiTesto& t = pagina.Testi[static_cast<std::size_t>(s)];
    if (t.Testo.isEmpty()) continue;
    const QStringList parti = PartiSlotTesto(t.Testo);
    const int i = tela.AddObject();
    ultimo = i;
    const auto imposta = [&](const char* chiave, const QString& valore) {
      tela.SetObjectProperty(i, QString::fromLatin1(chiave), valore);
    };
    imposta("TEXT", parti.value(0));
    // A text object keeps its colour as "r,g,b": the reader of the objects file splits it at ",".
    imposta("PENCOLOR", ColoreInStringa(t.Colore).replace(u';', u','));
    if (parti.size() > 1) imposta("KIND", parti[1]);
    if (parti.size() > 2) imposta("FONTANGLE", parti[2]);
    imposta("FONTHEIGHT", text::CStrSingle(t.Dimensione));
    imposta("FONTNAME", t.Font);
    imposta("HEIGHT", text::CStrSingle(t.Altezza));
    imposta("WIDTH", text::CStrSingle(t.Larghezza));
    imposta("LEFT", text::CStrLong(t.PosX));
    imposta("TOP", text::CStrLong(t.PosY));
    imposta("MEMOBORDERSTYLE", QStringLiteral("5"));
    imposta("MEMOCHARSBRUSHSTYLE", QStringLiteral("1"));
    imposta("MEMOLINESPACE", QStringLiteral("0"));
    // The slot carries these too: a rebuilt text keeps its look.
    imposta("FONTBOLD", t.Grassetto != Falso ? QStringLiteral("1") : QStringLiteral("0"));
    imposta("FONTITALIC", t.Italico != Falso ? QStringLiteral("1") : QStringLiteral("0"));
    imposta("TEXTALIGN", QString::number(t.Allineamento));
  }
  return ultimo;
}

bool CaricaTestiPagina(imaging::ImageCanvas& tela, const QString& file, const DatiPagina* pagina) {
  if (!file.isEmpty() && tela.LoadFromFileIEV(file)) return true;
  if (pagina)
    OggettiDaiTesti(tela, *pagina);
  else
    tela.RemoveAllObjects();
  return false;
}

bool CaricaTestiPagina(imaging::ImageCanvas& tela, int record) {
  return CaricaTestiPagina(tela, FileOggettiPagina(record), RecordPagina(record));
}

namespace {

// The pages that failed while an AvvisoPagineNonScritte lives, to be told when the outermost
// one ends.
struct AvvisiRimandati {
  int aperti = 0;
  bool avvisa = true;
  std::vector<int> pagine;
};
AvvisiRimandati& PagineDaAvvisare() {
  static AvvisiRimandati a;
  return a;
}

void AvvisaPagineNonScritte(const std::vector<int>& pagine) {
  if (pagine.empty()) return;
  StatoFondazione& f = fondazione();
  // A message of its own, never a line of the list an open may be gathering, and one to read
  // and answer, not under the hourglass of the work that failed.
  const Flag elenco = std::exchange(f.MsgConElenco, Falso);
  const ui::MousePointer puntatore = ui::ScreenPointer();
  ui::SetScreenPointer(ui::MousePointer::Default);
  const QString quali =
      pagine.size() == 1 ? QStringLiteral("la pagina.") : QStringLiteral("queste pagine.");
  const int causa = CausaPagineNonScritte(pagine);
  MostraDueRighe(
      QStringLiteral("ATTENZIONE: ") + DescrizionePagineNonScritte(pagine),
      causa == fs::DiscoPieno
          ? QStringLiteral("Liberare spazio sul disco: il salvataggio dell'album scriverà "
                           "di nuovo ") +
                quali
      : causa == fs::MemoriaInsufficiente
          ? QStringLiteral("Memoria insufficiente: chiudere gli altri programmi aperti; il "
                           "salvataggio dell'album scriverà di nuovo ") +
                quali
          : QStringLiteral("Il salvataggio dell'album proverà di nuovo a scrivere ") + quali);
  ui::SetScreenPointer(puntatore);
  f.MsgConElenco = elenco;
}

// The outcome of a write of record p's page files: `file` the one that failed, `motivo` why.
void EsitoFilePagina(int p, bool scritti, const QString& file, const QString& motivo) {
  StatoAlbum& a = album();
  if (!EPaginaAlbum(p, a.NumeroPagine)) return;
  if (scritti) {
    a.PagineNonScritte.erase(p);
    return;
  }
  const bool nuova = !a.PagineNonScritte.contains(p);
  const QString nome = QFileInfo(file).fileName();
  a.PagineNonScritte[p] = {nome, motivo.isEmpty()
                                     ? QStringLiteral("impossibile scrivere il file ") + nome
                                     : MotivoNelLavoro(motivo)};
  if (!nuova) return;
  AvvisiRimandati& rimandati = PagineDaAvvisare();
  if (rimandati.aperti > 0)
    rimandati.pagine.push_back(p);
  else
    AvvisaPagineNonScritte({p});
}

}  // namespace

bool PaginaNonScritta(int record) { return album().PagineNonScritte.contains(record); }

std::vector<int> PagineNonScritteInOrdine() {
  std::vector<int> pagine;
  for (const auto& [p, file] : album().PagineNonScritte) pagine.push_back(p);
  return pagine;
}

QString DescrizionePagineNonScritte(const std::vector<int>& pagine) {
  if (pagine.empty()) return {};
  const auto& segnate = album().PagineNonScritte;
  const auto prima = segnate.find(pagine.front());
  const QString motivo = prima == segnate.end() ? QString() : prima->second.motivo;
  const QString numero = QString::number(PaginaAlbumDelRecord(pagine.front()));
  if (pagine.size() == 1)
    return QStringLiteral("non è stato possibile scrivere i file della pagina ") + numero +
           QStringLiteral(" nella cartella di lavoro: ") + motivo;
  return QStringLiteral("non è stato possibile scrivere i file di ") +
         QString::number(pagine.size()) +
         QStringLiteral(" pagine nella cartella di lavoro; la prima, pagina ") + numero +
         QStringLiteral(": ") + motivo;
}

int CausaPagineNonScritte(const std::vector<int>& pagine) {
  if (pagine.empty()) return fs::NessunErrore;
  const auto& segnate = album().PagineNonScritte;
  const auto prima = segnate.find(pagine.front());
  if (prima == segnate.end()) return fs::NessunErrore;
  // The writers name the system's cause as fs::Perche gives it, and the memory they lacked in
  // the words of its error.
  const QString& motivo = prima->second.motivo;
  if (motivo.contains(fs::Perche(fs::Esito::Errore(fs::DiscoPieno)))) return fs::DiscoPieno;
  if (motivo.contains(fs::DescrizioneErrore(fs::MemoriaInsufficiente), Qt::CaseInsensitive))
    return fs::MemoriaInsufficiente;
  return fs::NessunErrore;
}

AvvisoPagineNonScritte::AvvisoPagineNonScritte(bool avvisa) {
  AvvisiRimandati& r = PagineDaAvvisare();
  if (r.aperti++ == 0) {
    r.avvisa = avvisa;
    r.pagine.clear();
  }
}

AvvisoPagineNonScritte::~AvvisoPagineNonScritte() {
  AvvisiRimandati& r = PagineDaAvvisare();
  if (--r.aperti > 0) return;
  std::vector<int> pagine = std::exchange(r.pagine, {});
  // A page written again meanwhile has nothing to tell.
  std::erase_if(pagine, [](int p) { return !PaginaNonScritta(p); });
  if (r.avvisa) AvvisaPagineNonScritte(pagine);
}

void ScambiaPagineNonScritte(int c, int d) {
  auto& segnate = album().PagineNonScritte;
  auto nc = segnate.extract(c), nd = segnate.extract(d);
  if (nc) {
    nc.key() = d;
    segnate.insert(std::move(nc));
  }
  if (nd) {
    nd.key() = c;
    segnate.insert(std::move(nd));
  }
}

void SalvaLivelliPagina_lyr(imaging::ImageCanvas& ImageEnX1) {
  if (!PaginaDelCorrente()) return;
  SalvaLivelliPagina_lyr(ImageEnX1, album().PaginaCorrente);
}

bool SalvaLivelliPagina_lyr(imaging::ImageCanvas& ImageEnX1, int p) {
  if (p < 1) return false;
  Imposta300Dpi(ImageEnX1);
  const QString livelli = FileLivelliPagina(p), oggetti = FileOggettiPagina(p);
  bool scritti = false;
  QString mancato = oggetti, motivo;
  const bool rifiutati = !ImageEnX1.ObjectsFileFault().isEmpty();
  if (rifiutati && !EPaginaAlbum(p, album().NumeroPagine)) {
    // The cover's pair is written whole or not at all: its editor stays open on the failure.
    // The objects file's writer is asked alone, and refuses, telling why.
    ImageEnX1.SaveToFileIEV(oggetti);
  } else if (!ImageEnX1.LayersSaveToFile(livelli, 1)) {
    // The objects file is written only after the layers file: a failure leaves both as they
    // were.
    mancato = livelli;
  } else {
    scritti = ImageEnX1.SaveToFileIEV(oggetti);
    // A page's photos never wait on a text its objects file cannot hold.
    if (rifiutati)
      motivo = MotivoNelLavoro(ImageEnX1.LastError()) +
               QStringLiteral(". Le foto della pagina sono state salvate: accorciare il testo.");
  }
  EsitoFilePagina(p, scritti, mancato, motivo.isEmpty() ? ImageEnX1.LastError() : motivo);
  return scritti;
}

namespace {

// The selected photo layer's box stored in its slot, every layer shown: a page as it is saved.
void SlotELivelliDaSalvare(imaging::ImageCanvas& canvas) {
  const int foto = album().FotoCorrente;
  if (canvas.LayersCurrent() > 0 && foto > 0 && foto < canvas.LayersCount()) {
    if (DatiFoto* slot = SlotFotoCorrente()) {
      AggiornaSlotDaLivello(*slot, QString(),
                            {canvas.LayersGetPosX(foto), canvas.LayersGetPosY(foto),
                             canvas.LayersGetWidth(foto), canvas.LayersGetHeight(foto)});
    }
  }
  for (int i = 1; i < canvas.LayersCount(); ++i) canvas.LayersSetVisible(i, true);
}

}  // namespace

void SalvaPaginaCostruita(FinestraPagina& f) {
  if (!f.ImageEnX1 || !PaginaDelCorrente()) return;
  imaging::ImageCanvas& canvas = *f.ImageEnX1;
  const int p = album().PaginaCorrente;
  CMouseBusy occupato;
  SlotELivelliDaSalvare(canvas);
  const bool scritti = fondazione().MsgConElenco == Falso && SalvaLivelliPagina_lyr(canvas, p);
  ScriviMiniatura(f, p, scritti ? &canvas : nullptr);
  Abilita(f.PictPagina, true);
}

bool SalvaPaginaDaRicostruire(FinestraPagina& f) {
  if (!f.ImageEnX1 || !PaginaDelCorrente()) return false;
  const int p = album().PaginaCorrente;
  if (!fondazione().FileSystem.FileExists(FileLivelliPagina(p))) return false;
  imaging::ImageCanvas& canvas = *f.ImageEnX1;
  SlotELivelliDaSalvare(canvas);
  Imposta300Dpi(canvas);
  // Written, it waits for the build's layers file; only a failure is news.
  if (fondazione().MsgConElenco == Falso && !canvas.SaveToFileIEV(FileOggettiPagina(p)))
    EsitoFilePagina(p, false, FileOggettiPagina(p), canvas.LastError());
  return true;
}

bool ContrLivelliINdati(const QString& NomeLivello_Lyv) {
  const QString file = NomeLivello_Lyv + QStringLiteral(".lyr");
  if (!fondazione().FileSystem.FileExists(file)) return true;
  imaging::ImageCanvas prova;
  prova.SetFileLimits(LimitiFilePagina());
  const int livelliFoto = prova.LayersLoadFromFile(file) ? prova.LayersCount() - 1 : 0;
  int usati = 0;
  if (const DatiPagina* pagina = RecordCorrente())
    for (int k = 1; k <= UltimoSlot; ++k)
      if (!pagina->Foto[static_cast<std::size_t>(k)].NomeFotoOrigine.isEmpty()) ++usati;
  return livelliFoto != usati;
}

void RicostruisceDatiLayerFoto(imaging::ImageCanvas& canvas) {
  StatoAlbum& a = album();
  canvas.Clear();
  canvas.RemoveAllLayers();
  canvas.RemoveAllObjects();
  FuocoCanvas(&canvas);
  const int p = a.PaginaCorrente;
  canvas.LayersLoadFromFile(FileLivelliPagina(p));
  canvas.LoadFromFileIEV(FileOggettiPagina(p));
  MostraCanvas(&canvas, true);

  a.FotoCorrente = 0;
  canvas.LayersCurrent(0);
  azzeraEffettiLayer(canvas);
  if (const DatiPagina* pagina = RecordCorrente()) {
    const QString sfondo = pagina->Sfondo;
    const double modello = pagina->NumeroModello;
    aggiornaLayerStringa(canvas, CampoDescrittoreSfondo, sfondo);
    aggiornaLayerStringa(canvas, CampoNumeroModello, TestoNumeroModello(modello));
  }
  for (int i = 1; i < canvas.LayersCount(); ++i) {
    canvas.LayersCurrent(i);
    if (i > UltimoSlot) {
      // No slot for it: the layer keeps the default string.
      azzeraEffettiLayer(canvas);
      continue;
    }
    a.FotoCorrente = static_cast<std::uint8_t>(i);
    AggiornaDatiStringaLayer(canvas);
  }
  if (!canvas.LayersSaveToFile(FileLivelliPagina(p), 1))
    EsitoFilePagina(p, false, FileLivelliPagina(p), canvas.LastError());
  LasciaScorrereEventi();
}

}  // namespace q4
