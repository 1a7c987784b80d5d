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

// The longest name an album is given, in characters (the blanks at its ends left out). A name
// on disk holds 255 bytes, and a character takes three at most there (one outside the basic
// plane counts two here and takes four): 65 leave room for the longest names made from the
// album's, once an import has added the time to it (21 bytes: "-21-dic-2026-23.59.58") and the
// result is saved (".salvataggio " before it), printed (the hidden
// ".<nome>.precedente.<8 signs>" beside the prints' folder) or exported: the archive is first
// written beside the album as "<nome>.zip.parziale-<process>-<counter>", and the zip library
// writes that under a name 7 bytes longer still, 39 bytes more in all.
inline constexpr int CaratteriMassimiNomeAlbum = 65;

// Why `nome` cannot name an album, or nothing when it can: empty (also when only blanks),
// "." or "..", a path separator, a refused character, a control character, the name of the
// working folder "Temp" in any letter case, or longer than CaratteriMassimiNomeAlbum.
std::optional<QString> MotivoNomeAlbumNonValido(const QString& nome);
inline bool NomeAlbumValido(const QString& nome) { return !MotivoNomeAlbumNonValido(nome); }
// Why `nome` cannot name the folder of an album that stands in "progetti" already (the album
// opened, saved again under its own name, or exported): empty, "." or "..", a path separator, a
// control character, "Temp" in any letter case. The refused characters and the length of a
// typed name are not looked at there: the program itself names an imported album with the time
// as "h.m.s", after the name.
std::optional<QString> MotivoCartellaAlbumNonValida(const QString& nome);
// The message for a refused name; a name too long to read there is not repeated in it.
Messaggio MessaggioNomeAlbumNonValido(const QString& nome, const QString& motivo);

}  // namespace q4
