#pragma once
// A message for the message dialog, as the logic of project storage hands it to the window
// that shows it: line 1, line 2 (OK alone unless the caller says otherwise).
#include <QString>

namespace q4 {

struct Messaggio {
  QString MsgRiga1;
  QString MsgRiga2;

  bool vuoto() const { return MsgRiga1.isEmpty() && MsgRiga2.isEmpty(); }
  bool operator==(const Messaggio&) const = default;
};

}  // namespace q4
