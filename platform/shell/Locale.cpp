/*
 * Asks the system locale for its decimal separator on each call, unless a process-wide override,
 * empty until it is set, holds a text to answer with.
 */
#include "platform/shell/Locale.h"

#include <QLocale>

namespace q4::shell {
namespace {

std::optional<QString>& Sostituto() {
  static std::optional<QString> s;
  return s;
}

}  // namespace

QString SeparatoreDecimale() {
  if (Sostituto()) return *Sostituto();
  return QLocale::system().decimalPoint();
}

bool SeparatoreDecimaleVirgola() { return SeparatoreDecimale() == u","; }

void ImpostaSeparatoreDecimalePerProva(std::optional<QString> separatore) {
  Sostituto() = std::move(separatore);
}

}  // namespace q4::shell
