/*
 * Decides whether a text can name an album and, when it cannot, gives the reason as a sentence for
 * the user. Both public checks go through Motivo, which returns the first reason it meets; its
 * strict form, for names being given, adds the refused characters and the length limit. The chosen
 * reason then becomes the second line of the message.
 */
#include "project/NomeAlbum.h"

#include <QFile>
#include <filesystem>

#include "foundation/RoutineFile.h"
#include "foundation/StatoFondazione.h"

namespace q4 {

namespace {
QString Citato(const QString& s) { return QStringLiteral("''") + s + QStringLiteral("''"); }
}  // namespace

bool CarattereVietatoNome(QChar c) {
  // The range test must come first, as the cast keeps the low byte alone: U+012F would turn into
  // 0x2F, the slash, and be refused.
  return c.unicode() <= 0xFF && CarattereVietato(static_cast<std::uint8_t>(c.unicode()));
}

namespace {

bool TroppoLungo(const QString& nome) { return nome.trimmed().size() > CaratteriMassimiNomeAlbum; }

// `nuovo`: a name given to an album, held to the refused characters and the length too.
std::optional<QString> Motivo(const QString& nome, bool nuovo) {
  const QString pulito = nome.trimmed();
  if (pulito.isEmpty()) return QStringLiteral("Il nome dell'album è vuoto.");
  if (pulito == u"." || pulito == u"..")
    return QStringLiteral("Il nome dell'album non può essere ''.'' o ''..''.");
  if (nome.contains(u'/') || nome.contains(u'\\'))
    return QStringLiteral("Il nome dell'album non può contenere le barre ''/'' e ''\\''.");
  // Scans the name as given, not the trimmed copy: a tab or newline at either end would vanish
  // with the trimming and go unnoticed.
  for (QChar c : nome) {
    if (nuovo && CarattereVietatoNome(c))
      return QStringLiteral("Il nome dell'album non può contenere il carattere ") +
             Citato(QString(c)) + u'.';
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
      return QStringLiteral("Il nome dell'album contiene caratteri di controllo.");
  }
  if (pulito.compare(u"temp", Qt::CaseInsensitive) == 0)
    return QStringLiteral("Il nome ''Temp'' è riservato alla cartella di lavoro del programma.");
  if (nuovo && TroppoLungo(pulito))
    return QStringLiteral("Il nome dell'album è troppo lungo: al massimo %1 caratteri, ne ha %2.")
        .arg(CaratteriMassimiNomeAlbum)
        .arg(pulito.size());
  return std::nullopt;
}

}  // namespace

std::optional<QString> MotivoNomeAlbumNonValido(const QString& nome) { return Motivo(nome, true); }

std::optional<QString> MotivoCartellaAlbumNonValida(const QString& nome) {
  return Motivo(nome, false);
}

Messaggio MessaggioNomeAlbumNonValido(const QString& nome, const QString& motivo) {
  return {QStringLiteral("ATTENZIONE: il nome dell'album ") +
              (TroppoLungo(nome) ? QString() : Citato(nome) + u' ') +
              QStringLiteral("non è valido!"),
          motivo};
}

}  // namespace q4
