/*
 * Hands a target to the desktop through one replaceable opener, held in Attuale and built on first
 * use by Apritore.
 */
#include "platform/shell/Apertura.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace q4::shell {
namespace {

class ApritoreSistema : public ApriConProgramma {
 public:
  bool Apri(const QString& bersaglio) override {
    if (bersaglio.isEmpty()) return false;
    QUrl url;
    if (bersaglio.startsWith(u"http://", Qt::CaseInsensitive) ||
        bersaglio.startsWith(u"https://", Qt::CaseInsensitive)) {
      // Strict parsing makes an address with a raw space invalid, so Apri returns false instead of
      // repairing it.
      url = QUrl(bersaglio, QUrl::StrictMode);
    } else {
      // Anything else is a path: never another scheme that would run something.
      if (!QFileInfo::exists(bersaglio)) return false;
      url = QUrl::fromLocalFile(QFileInfo(bersaglio).absoluteFilePath());
    }
    return url.isValid() && QDesktopServices::openUrl(url);
  }
};

std::unique_ptr<ApriConProgramma>& Attuale() {
  static std::unique_ptr<ApriConProgramma> a;
  return a;
}

}  // namespace

ApriConProgramma& Apritore() {
  if (!Attuale()) Attuale() = std::make_unique<ApritoreSistema>();
  return *Attuale();
}

// Destroys the opener in place, so a reference taken earlier from Apritore must not be used
// afterwards. An empty pointer makes the next Apritore build the system's.
void ImpostaApritore(std::unique_ptr<ApriConProgramma> apritore) {
  Attuale() = std::move(apritore);
}

bool ApriConProgrammaPredefinito(const QString& bersaglio) { return Apritore().Apri(bersaglio); }

}  // namespace q4::shell
