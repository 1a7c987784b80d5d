#pragma once
// Conversions shared by the file-system sources.

#include <QFile>
#include <QString>
#include <filesystem>
#include <system_error>

namespace q4::fs::interno {

namespace stdfs = std::filesystem;

inline stdfs::path P(const QString& s) { return stdfs::path(QFile::encodeName(s).toStdString()); }
inline QString Q(const stdfs::path& p) {
  return QFile::decodeName(QByteArray::fromStdString(p.native()));
}

// The runtime's number for a failure the system reported; `seMancante` is the number for
// "no such entry" (53 for a file, 76 for a folder of the path).
int NumeroDaSistema(const std::error_code& ec, int seMancante);
int NumeroDaErrno(int err, int seMancante);

// The read-only mark: no owner-write bit.
bool SolaLettura(const stdfs::file_status& st);

// A hidden name beside `a` that nothing uses, for a file written whole before it takes its name.
stdfs::path NomeProvvisorio(const stdfs::path& a);

}  // namespace q4::fs::interno
