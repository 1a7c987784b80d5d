// The answer a test gives to the message window when a modal hook meets it: OK or Annulla, in
// the order the test queued them, OK once the queue is used up. For tests that link the program.
#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/FormMsg.h"
#include "foundation/StatoFondazione.h"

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

}  // namespace q4::prova
