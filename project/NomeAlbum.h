#pragma once
// Album names and the folder "progetti" that holds the albums: a name is checked whole before
// it becomes a folder, and nothing is deleted with its content unless it lies inside "progetti".
#include <QString>
#include <optional>

#include "platform/fs/Esito.h"
#include "project/Messaggio.h"

namespace q4 {

// The characters refused in album names (CarattereVietato): ! " % ' * , . / : ; < > ? [ \ ] |.
bool CarattereVietatoNome(QChar c);

// Why `nome` cannot name an album, or nothing when it can: empty (also when only blanks),
// "." or "..", a path separator, a refused character, a control character, or the name of the
// working folder "Temp" in any letter case.
std::optional<QString> MotivoNomeAlbumNonValido(const QString& nome);
inline bool NomeAlbumValido(const QString& nome) { return !MotivoNomeAlbumNonValido(nome); }
// Why `nome` cannot name the folder of an album that stands in "progetti" already (the album
// opened, saved again under its own name, or exported): empty, "." or "..", a path separator, a
// control character, "Temp" in any letter case. The refused characters of a typed name are not
// looked at there: the program itself names an imported album with the time as "h.m.s".
std::optional<QString> MotivoCartellaAlbumNonValida(const QString& nome);
// The message for a refused name.
Messaggio MessaggioNomeAlbumNonValido(const QString& nome, const QString& motivo);

}  // namespace q4
