#include "app/ApritorePdf.h"

#include <QByteArray>
#include <QFile>
#include <string>

#include "pdfwriter/clsScrittorePDF.h"
#include "platform/shell/Apertura.h"

namespace q4 {

void InstallaApritorePdf() {
  clsScrittorePDF::SetApriDocumentoPredefinito([](const std::string& percorso) {
    // The writer keeps the path as the bytes it opened the file with.
    return shell::ApriConProgrammaPredefinito(
        QFile::decodeName(QByteArray::fromStdString(percorso)));
  });
}

}  // namespace q4
