#pragma once
// One running program per user: a lock file in the user's runtime folder (the config
// folder where there is none), held for as long as this object lives.

#include <QString>
#include <memory>

#include "platform/fs/Esito.h"

class QLockFile;

namespace q4::shell {

class IstanzaUnica {
 public:
  enum class Stato { Unica, AltraIstanza, Errore };

  // `nome`: the program's name, which names the lock file ("QUARNELO4" → "QUARNELO4.lock").
  explicit IstanzaUnica(QString nome);
  ~IstanzaUnica();
  IstanzaUnica(const IstanzaUnica&) = delete;
  IstanzaUnica& operator=(const IstanzaUnica&) = delete;

  // Unica: this is the only instance and now holds the lock. AltraIstanza: a running program
  // holds it (a lock left by a program that no longer runs is taken over). Errore: no folder
  // for the lock could be found or written; `esito()` says why.
  Stato Acquisisci();
  // Gives the lock up before the object goes.
  void Rilascia();

  fs::Esito esito() const { return esito_; }
  QString percorsoLock() const { return percorso_; }

 private:
  QString nome_;
  QString percorso_;
  fs::Esito esito_;
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace q4::shell
