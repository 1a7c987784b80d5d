#pragma once
// The file-command dialogs under test: a temporary home with its data folder, every shared state
// reset, an installation folder of the test's own, and a modal hook that answers the message
// dialog and hands every other dialog to the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <functional>

#include "album/DatiAlbum.h"
#include "foundation/FormMsg.h"
#include "foundation/Forms.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/testhook.h"
#include "project/StatoProgetto.h"
#include "tests/support/RispostaMessaggio.h"
#include "tests/support/TempHome.h"

namespace q4::prova {

struct MessaggioVisto {
  QString riga1, riga2;
};

class AmbienteFile : public ConTempHome {
 protected:
  void SetUp() override {
    ConTempHome::SetUp();
    resetForms();
    resetFondazione();
    resetAlbum();
    resetProgetto();
    precedente_ = qgetenv("QUARNELO4_PROGRAMMA");
    installazione = casa->percorso(u"installazione");
    QDir().mkpath(installazione);
    qputenv("QUARNELO4_PROGRAMMA", installazione.toUtf8());
    StatoFondazione& f = fondazione();
    f.PercorsoDati = casa->documenti() + QStringLiteral("/QUARNELO4");
    f.PercorsoLavoro = f.PercorsoDati + QStringLiteral("/progetti/Temp");
    QDir().mkpath(f.PercorsoLavoro);
    ui::testing::SetModalHook([this](ui::Form& form) {
      QApplication::processEvents();
      if (auto righe = RispondiMessaggio(form, risposte)) {
        messaggi.push_back({righe->first, righe->second});
        return;
      }
      finestre.push_back(form.objectName());
      if (azione) {
        auto a = std::move(azione);
        azione = nullptr;
        a(form);
      }
      if (form.isVisible()) form.Unload();
    });
  }
  void TearDown() override {
    ui::testing::SetModalHook({});
    resetForms();
    qputenv("QUARNELO4_PROGRAMMA", precedente_);
    ConTempHome::TearDown();
  }

  // Runs `passi` inside the next dialog of type F shown.
  template <class F>
  void Dentro(std::function<void(F&)> passi) {
    azione = [passi](ui::Form& f) {
      auto* w = dynamic_cast<F*>(&f);
      ASSERT_NE(w, nullptr) << f.objectName().toStdString();
      passi(*w);
    };
  }

  QString progetti() const { return fondazione().PercorsoDati + QStringLiteral("/progetti"); }

  QString installazione;
  std::vector<MessaggioVisto> messaggi;
  std::vector<bool> risposte;
  std::vector<QString> finestre;
  std::function<void(ui::Form&)> azione;

 private:
  QByteArray precedente_;
};

inline QByteArray LeggiFile(const QString& p) {
  QFile f(p);
  if (!f.open(QIODevice::ReadOnly)) return "<mancante>";
  return f.readAll();
}

inline void ScriviFile(const QString& p, const QByteArray& d) {
  QDir().mkpath(QFileInfo(p).absolutePath());
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(d);
}

}  // namespace q4::prova
