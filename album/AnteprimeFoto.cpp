#include "album/AnteprimeFoto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <map>
#include <memory>
#include <mutex>

#include "foundation/Lavoratori.h"
#include "foundation/StatoFondazione.h"
#include "platform/fs/FileAtomico.h"
#include "platform/fs/Percorsi.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageCanvasPictures.h"
#include "platform/imaging/ImageFiles.h"
#include "platform/threads/Threads.h"

namespace q4 {

namespace {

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

namespace {

// The scratch canvas made ready for a preview: written at 300 dpi, quality 100.
void PreparaTela(imaging::ImageCanvas& x2) {
  x2.SystemDPI(300);
  x2.SetDPI(300, 300);
  x2.SetIOProperty(QStringLiteral("JPEG_QUALITY"), QStringLiteral("100"));
  // A scratch canvas may still hold another picture, layers or texts: none of it may end up in
  // this preview.
  x2.Clear();
  x2.RemoveAllLayers();
  x2.RemoveAllObjects();
  x2.LayersCurrent(0);
}

// The preview's picture on the scratch canvas, from the photo at `origine`: false when the photo
// cannot be read.
bool RiduceAnteprima(imaging::ImageCanvas& x2, const QString& origine) {
  PreparaTela(x2);
  // A large photo need not be decoded whole for a copy 700 pixels wide.
  if (!x2.LoadFromFileForSize(origine, LarghezzaAnteprima, 1)) return false;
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
  return true;
}

// A preview made ahead on a worker from a photo about to be placed: the preview file as it reads
// back (decoded, with the bytes it was decoded from). The writer of the real preview hands it to
// the canvas that loads that file next, which takes it only if the file holds those very bytes.
struct AnteprimaPreparata {
  bool ok = false;
  imaging::LoadedImage letta;
  // The photo as it was when the worker read it, and its own parameters (size, EXIF), which
  // the scratch canvas gives its callers after a preview.
  imaging::FileIdentity origine;
  imaging::ImageParams parametri;
};

struct Preparazioni {
  std::mutex mutex;
  std::map<QString, std::shared_future<AnteprimaPreparata>> perOrigine;
  std::unique_ptr<QTemporaryDir> cartella;  // where the workers write their previews
  std::atomic<int> numero{0};
  threads::Pool pool;
};

Preparazioni& Preparate() {
  static Preparazioni p;
  return p;
}

AnteprimaPreparata Prepara(const QString& origine, const QString& provvisorio) {
  AnteprimaPreparata esito;
  esito.origine = imaging::IdentityOf(origine);
  imaging::LoadedImage ridotta;
  QString errore;
  if (!imaging::ReadImageFileForSize(origine, LarghezzaAnteprima, 1, ridotta, errore)) return esito;
  esito.parametri = ridotta.params;
  // The reduced decode goes to this worker's canvas, which then need not decode it again.
  imaging::OfferReadAhead(origine, LarghezzaAnteprima, 1, std::move(ridotta));
  imaging::ImageCanvas x2;
  if (!RiduceAnteprima(x2, origine) || !x2.SaveToFile(provvisorio)) return esito;
  esito.ok = imaging::ReadImageFileForSize(provvisorio, 0, 0, esito.letta, errore) &&
             !esito.letta.jpegBytes.isEmpty();
  QFile::remove(provvisorio);
  return esito;
}

// The preview prepared from `origine`, waiting for its worker; empty when none was asked for.
AnteprimaPreparata PrendiPreparata(const QString& origine) {
  Preparazioni& p = Preparate();
  std::shared_future<AnteprimaPreparata> f;
  {
    std::lock_guard lock(p.mutex);
    const auto it = p.perOrigine.find(origine);
    if (it == p.perOrigine.end()) return {};
    f = it->second;
    p.perOrigine.erase(it);
  }
  return f.get();
}

}  // namespace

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

  const AnteprimaPreparata preparata = PrendiPreparata(origine);
  // The worker made its preview by the very steps below, in the format this name asks for:
  // while the photo is still the file it read, its bytes are this preview, written as they are
  // rather than reduced and encoded a second time.
  const bool comePreparata =
      preparata.ok &&
      QFileInfo(destinazione).suffix().compare(QFileInfo(origine).suffix(), Qt::CaseInsensitive) ==
          0;
  bool scritta = false;
  if (comePreparata && preparata.origine.exists &&
      imaging::IdentityOf(origine) == preparata.origine) {
    PreparaTela(x2);
    // The scratch canvas holds the preview as it reads back, with the photo's own parameters.
    imaging::LoadedImage anteprima;
    anteprima.image = preparata.letta.image;
    anteprima.params = preparata.parametri;
    x2.LoadFromPicture(std::move(anteprima));
    const QByteArray& byte = preparata.letta.jpegBytes;
    fs::FileInSostituzione file(destinazione);
    scritta =
        file.Apri() && file.Scrivi(byte.constData(), byte.size()) == byte.size() && file.Conferma();
  } else {
    if (!RiduceAnteprima(x2, origine)) return EsitoAnteprima::FotoNonCaricata;
    scritta = x2.SaveToFile(destinazione);
  }
  if (scritta) {
    // Written by the same steps as the prepared one, the file holds its bytes: the photo layer
    // that loads it next takes the decoded picture (and a file that came out otherwise is
    // decoded anew there, its bytes telling it apart).
    if (comePreparata)
      imaging::KeepRecentPicture(destinazione, 0, 0, imaging::IdentityOf(destinazione),
                                 preparata.letta);
    return EsitoAnteprima::Scritta;
  }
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
  const int lavoratori = ThreadCopiaPredefiniti();
  if (lavoratori <= 1) {
    // One worker: the previews stay with the one that places the photos; only the photos are
    // read ahead.
    imaging::ReadAhead(origini, LarghezzaAnteprima, 1);
    return;
  }
  // Each preview made whole on a worker, in the order the photos will be placed.
  Preparazioni& p = Preparate();
  std::lock_guard lock(p.mutex);
  if (!p.cartella) {
    p.cartella = std::make_unique<QTemporaryDir>();
    if (!p.cartella->isValid()) {
      p.cartella.reset();
      imaging::ReadAhead(origini, LarghezzaAnteprima, 1);
      return;
    }
    p.pool.SetMaxThreads(lavoratori);
  }
  for (const QString& o : origini) {
    if (p.perOrigine.count(o)) continue;
    const QString provvisorio =
        QDir(p.cartella->path())
            .filePath(QStringLiteral("%1.%2").arg(++p.numero).arg(QFileInfo(o).suffix()));
    auto compito = std::make_shared<std::packaged_task<AnteprimaPreparata()>>(
        [o, provvisorio] { return Prepara(o, provvisorio); });
    p.perOrigine[o] = compito->get_future().share();
    p.pool.Start([compito] { (*compito)(); });
  }
}

void ScartaAnteprimeAnticipate() {
  Preparazioni& p = Preparate();
  p.pool.WaitForDone();
  {
    std::lock_guard lock(p.mutex);
    p.perOrigine.clear();
    p.cartella.reset();
  }
  imaging::DiscardReadAhead();
}

}  // namespace q4
