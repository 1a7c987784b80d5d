#pragma once
// The per-user settings store: application → section → key → text, one INI file per
// application in the user's config folder ("Velmord4" → <config>/Velmord4.ini).
// Names are matched without regard to letter case, as the system's store does.

#include <QString>

#include "platform/fs/Esito.h"

namespace q4::settings {

// The stored text, or `predefinito` when the key, the section or the file is missing (a
// success) or when the file cannot be read (the outcome says why: 70 unreadable, 75 damaged,
// 76 no config folder).
fs::Risultato<QString> GetSetting(const QString& applicazione, const QString& sezione,
                                  const QString& chiave, const QString& predefinito = {});
// Stores the text; the file is replaced whole. 70 when the file is read-only or cannot be
// written, 76 when there is no config folder, 5 for an empty name or one holding "/" or "\".
fs::Esito SaveSetting(const QString& applicazione, const QString& sezione, const QString& chiave,
                      const QString& valore);
// Removes one key, or the whole section when `chiave` is empty. 5 when it does not exist.
fs::Esito DeleteSetting(const QString& applicazione, const QString& sezione,
                        const QString& chiave = {});

// The INI file of an application (an existing file whose name differs only in letter case is
// the same application's); empty when the user has no config folder.
QString PercorsoImpostazioni(const QString& applicazione);

}  // namespace q4::settings
