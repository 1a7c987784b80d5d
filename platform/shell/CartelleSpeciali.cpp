/*
 * Finds a special folder's path and checks that it exists before giving it out. A replacement set
 * for a test takes precedence over the system's answer and then passes the same checks. The
 * replacements are shared state, read and written under the mutex from Guardia.
 */
#include "platform/shell/CartelleSpeciali.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <array>
#include <mutex>

namespace q4::shell {
namespace {

std::mutex& Guardia() {
  static std::mutex m;
  return m;
}

// One slot per folder, placed by Indice: nullopt asks the system, while an empty text is itself a
// replacement and ends in PercorsoNonTrovato.
std::array<std::optional<QString>, 3>& Sostituti() {
  static std::array<std::optional<QString>, 3> s;
  return s;
}

std::size_t Indice(CartellaSpeciale q) {
  switch (q) {
    case CartellaSpeciale::Desktop:
      return 0;
    case CartellaSpeciale::Documenti:
      return 1;
    case CartellaSpeciale::DatiApplicazione:
      return 2;
  }
  return 0;
}

QString DalSistema(CartellaSpeciale q) {
  switch (q) {
    case CartellaSpeciale::Desktop:
      return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case CartellaSpeciale::Documenti:
      return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case CartellaSpeciale::DatiApplicazione:
      // The user's own application-data root, in which programs make their folders.
      return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  }
  return {};
}

}  // namespace

fs::Risultato<QString> LeggiCartellaSpeciale(CartellaSpeciale quale) {
  std::optional<QString> sostituto;
  {
    // Held only while the slot is copied, so the system query and the disk checks run without the
    // lock.
    std::lock_guard<std::mutex> g(Guardia());
    sostituto = Sostituti()[Indice(quale)];
  }
  QString p = sostituto ? *sostituto : DalSistema(quale);
  fs::Risultato<QString> r;
  if (p.trimmed().isEmpty() || !QDir::isAbsolutePath(p)) {
    r.esito = fs::Esito::Errore(fs::PercorsoNonTrovato);
    return r;
  }
  // Drops a final separator, so "/home/u/Documenti/" becomes "/home/u/Documenti".
  p = QDir::cleanPath(p);
  if (!QFileInfo(p).isDir()) {
    r.esito = fs::Esito::Errore(fs::PercorsoNonTrovato, p);
    return r;
  }
  r.valore = p;
  return r;
}

fs::Risultato<QString> LeggiCartellaSpeciale(int numero) {
  // The number is matched before the cast, so 7, for example, gives ChiamataNonValida and does not
  // reach Indice, which would fall back to the Desktop slot.
  switch (numero) {
    case static_cast<int>(CartellaSpeciale::Desktop):
    case static_cast<int>(CartellaSpeciale::Documenti):
    case static_cast<int>(CartellaSpeciale::DatiApplicazione):
      return LeggiCartellaSpeciale(static_cast<CartellaSpeciale>(numero));
    default:
      return {QString(), fs::Esito::Errore(fs::ChiamataNonValida)};
  }
}

void ImpostaCartellaSpecialePerProva(CartellaSpeciale quale, std::optional<QString> percorso) {
  std::lock_guard<std::mutex> g(Guardia());
  Sostituti()[Indice(quale)] = std::move(percorso);
}

void AzzeraCartelleSpecialiPerProva() {
  std::lock_guard<std::mutex> g(Guardia());
  for (auto& s : Sostituti()) s.reset();
}

}  // namespace q4::shell
