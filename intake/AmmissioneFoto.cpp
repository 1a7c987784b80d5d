/*
 * Narrows a folder to the photos the intake may read: ElencaFotoCartella lists it once and tests
 * each entry's extension before its type and size, so other names skip the file queries.
 */
#include "intake/AmmissioneFoto.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "foundation/NomeEstensione.h"
#include "foundation/StatoFondazione.h"

namespace q4 {

bool FotoConMarcatori() {
  return fondazione().FlagProve[0] != Falso || fondazione().FlagProve[1] != Falso;
}

bool EstensioneFotoAccettata(const QString& nome, bool conMarcatori) {
  if (HaEstensione(nome, u".jpg")) return true;
  return conMarcatori && (HaEstensione(nome, u".png") || HaEstensione(nome, u".psd"));
}

bool FileFotoAmmesso(const QString& percorso) {
  if (percorso.isEmpty()) return false;
  // With an error_code the queries report a missing or unreadable entry as an error, refused here,
  // instead of throwing.
  std::error_code ec;
  const std::filesystem::path p(percorso.toStdString());
  const auto stato = std::filesystem::status(p, ec);  // follows links
  if (ec || !std::filesystem::is_regular_file(stato)) return false;
  const auto dimensione = std::filesystem::file_size(p, ec);
  // Both ends count: 1 byte and 268435456 bytes pass, 0 and 268435457 do not.
  return !ec && dimensione > 0 && dimensione <= std::uintmax_t(DimensioneMassimaFoto);
}

QStringList ElencaFotoCartella(const QString& cartella, bool conMarcatori, int* voci) {
  QStringList foto;
  if (voci) *voci = 0;
  if (cartella.isEmpty()) return foto;
  const QDir dir(cartella);
  const QFileInfoList elenco = dir.entryInfoList(
      QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name | QDir::IgnoreCase);
  // Counted before the filter: three photos and two subfolders give 5, though three paths are
  // returned.
  if (voci) *voci = int(elenco.size());
  for (const QFileInfo& f : elenco)
    if (EstensioneFotoAccettata(f.fileName(), conMarcatori) &&
        FileFotoAmmesso(f.absoluteFilePath()))
      foto << QDir::toNativeSeparators(f.absoluteFilePath());
  return foto;
}

}  // namespace q4
