#pragma once
// A temporary home for one test: HOME with "Documents" and "Desktop", and the XDG folders
// (config, data, cache, state, runtime) inside it, so nothing a test does touches the real
// user's files. The environment is restored and the folder removed when it goes.

#include <gtest/gtest.h>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace q4::prova {

class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  // False when the folders could not be made (the test should stop).
  bool valido() const { return valido_; }

  QString home() const { return home_; }
  QString documenti() const;         // HOME/Documents
  QString desktop() const;           // HOME/Desktop
  QString config() const;            // XDG_CONFIG_HOME = HOME/.config
  QString datiApplicazione() const;  // XDG_DATA_HOME = HOME/.local/share
  QString runtime() const;           // XDG_RUNTIME_DIR = HOME/.run (mode 0700)
  // HOME followed by a relative path ("Documents/QUARNELO4").
  QString percorso(QStringView relativo) const;

 private:
  void Imposta(const char* nome, const QString& valore);

  QString radice_;
  QString home_;
  bool valido_ = false;
  std::vector<std::pair<QByteArray, std::optional<QByteArray>>> ambientePrecedente_;
};

// A fixture that gives every test its own TempHome.
class ConTempHome : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::unique_ptr<TempHome> casa;
};

}  // namespace q4::prova
