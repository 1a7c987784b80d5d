// The answer a test gives to the message window when a modal hook meets it: OK or Annulla, in
// the order the test queued them, OK once the queue is used up. For tests that link the program.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QTest>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/FormMsg.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/form.h"
#include "platform/forms/testhook.h"

namespace q4::prova {

// When `form` is the message window: clicks the first answer of `risposte` (taken off) and gives
// the two lines it showed. Nothing, and no click, for any other window.
inline std::optional<std::pair<QString, QString>> RispondiMessaggio(ui::Form& form,
                                                                    std::vector<bool>& risposte) {
  auto* msg = dynamic_cast<FormMsg*>(&form);
  if (!msg) return std::nullopt;
  const StatoFondazione& s = fondazione();
  std::pair<QString, QString> righe{s.MsgRiga1, s.MsgRiga2};
  bool ok = true;
  if (!risposte.empty()) {
    ok = risposte.front();
    risposte.erase(risposte.begin());
  }
  QTest::mouseClick(ok ? msg->PictOK : msg->PictAnnulla, Qt::LeftButton);
  return righe;
}

// A dialog test's hold on the modal windows. The message window is answered from `risposte`,
// its two lines kept in `messaggi`; any other window has its name kept in `finestre`, runs the
// `azione` given for it (once) and is closed when it is still open after it.
struct ModaliDiProva {
  struct Messaggio {
    QString riga1, riga2;
  };
  std::vector<Messaggio> messaggi;
  std::vector<bool> risposte;
  std::vector<QString> finestre;
  std::function<void(ui::Form&)> azione;

  void InstallaModali() {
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
  static void TogliModali() { ui::testing::SetModalHook({}); }

  // Runs `passi` inside the next dialog of type F shown.
  template <class F>
  void Dentro(std::function<void(F&)> passi) {
    azione = [passi](ui::Form& f) {
      auto* w = dynamic_cast<F*>(&f);
      ASSERT_NE(w, nullptr) << f.objectName().toStdString();
      passi(*w);
    };
  }
};

}  // namespace q4::prova
