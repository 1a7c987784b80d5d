#pragma once
// The fields of the installation's small text files (category menus, layout templates) as a
// sequential field reader gives them: every line, and every comma inside a line, ends a field;
// a field written in double quotes loses them (a comma inside the quotes stays in it). Blanks
// are kept as they stand. An empty line is one empty field; the line end at the very end of the
// file adds none.
#include <QString>
#include <QStringList>
#include <QStringView>

namespace q4 {

QStringList CampiSequenziali(QStringView contenuto);
// The whole file read so; false when it cannot be opened.
bool LeggiCampiSequenziali(const QString& percorso, QStringList& campi);

}  // namespace q4
