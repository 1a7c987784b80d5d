#pragma once
// Opening a file, a folder or a web address with the user's default program.

#include <QString>
#include <QStringList>
#include <memory>

namespace q4::shell {

class ApriConProgramma {
 public:
  virtual ~ApriConProgramma() = default;
  // `bersaglio`: a native path, or an "http://" / "https://" address. True when the
  // system took the request; nothing waits for the program it starts.
  virtual bool Apri(const QString& bersaglio) = 0;
};

// The opener in use: QDesktopServices unless a test put its own in place.
ApriConProgramma& Apritore();
// Puts an opener in place (a test's recorder); nullptr goes back to the system's.
void ImpostaApritore(std::unique_ptr<ApriConProgramma> apritore);
// Apritore().Apri(bersaglio).
bool ApriConProgrammaPredefinito(const QString& bersaglio);

// An opener that only records what it was asked to open.
class RegistroAperture : public ApriConProgramma {
 public:
  bool Apri(const QString& bersaglio) override {
    aperti.append(bersaglio);
    return risposta;
  }
  QStringList aperti;
  bool risposta = true;
};

}  // namespace q4::shell
