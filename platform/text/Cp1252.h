#pragma once
// Windows-1252, the single-byte code page of the stored text files (project file, logs,
// menus of the installation data) and of names handed to the ZIP library.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace q4::text {

// Every character the code page holds becomes its byte; any other character (a surrogate
// pair counts as one) becomes "?".
QByteArray CodificaCp1252(QStringView testo);
// Every byte becomes its character. The five bytes the code page leaves unassigned (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number, as the system
// decodes them, so any byte string survives a decode and an encode unchanged.
QString DecodificaCp1252(QByteArrayView byte);
// True when every character of the text has a byte in the code page.
bool RappresentabileCp1252(QStringView testo);

}  // namespace q4::text
