#include "platform/shell/IstanzaUnica.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace q4::shell {

IstanzaUnica::IstanzaUnica(QString nome) : nome_(std::move(nome)) {}

IstanzaUnica::~IstanzaUnica() { Rilascia(); }

IstanzaUnica::Stato IstanzaUnica::Acquisisci() {
  if (lock_ && lock_->isLocked()) return Stato::Unica;
  esito_ = fs::Esito::Ok();
  if (nome_.trimmed().isEmpty() || nome_.contains(u'/') || nome_.contains(u'\\')) {
    esito_ = fs::Esito::Errore(fs::ChiamataNonValida, nome_);
    return Stato::Errore;
  }
  // The runtime folder the session names, read here rather than through Qt: without one Qt makes
  // a folder of its own under the temporary folder and warns at every start.
  QString cartella = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!QDir::isAbsolutePath(cartella) || !QFileInfo(cartella).isDir())
    cartella = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (cartella.isEmpty() || !QDir().mkpath(cartella)) {
    esito_ = fs::Esito::Errore(fs::PercorsoNonTrovato, cartella);
    return Stato::Errore;
  }
  percorso_ = QDir(cartella).filePath(nome_ + QStringLiteral(".lock"));
  lock_ = std::make_unique<QLockFile>(percorso_);
  // Only a lock whose program no longer runs is stale, however old it is.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) return Stato::Unica;
  switch (lock_->error()) {
    case QLockFile::LockFailedError:
      return Stato::AltraIstanza;
    case QLockFile::PermissionError:
      esito_ = fs::Esito::Errore(fs::AutorizzazioneNegata, percorso_);
      return Stato::Errore;
    default:
      esito_ = fs::Esito::Errore(fs::ErroreAccessoPercorso, percorso_);
      return Stato::Errore;
  }
}

void IstanzaUnica::Rilascia() {
  if (lock_) lock_->unlock();
  lock_.reset();
}

}  // namespace q4::shell
