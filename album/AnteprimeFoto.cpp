#include "album/AnteprimeFoto.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "foundation/StatoFondazione.h"
#include "platform/fs/Percorsi.h"
#include "platform/imaging/ImageCanvas.h"
#include "platform/imaging/ImageFiles.h"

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

}  // namespace q4
