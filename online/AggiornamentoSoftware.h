#pragma once
// The update check and the link to the maker's site. The check serves the window it is given
// as a view, so it needs nothing of the page editor by name.
#include <QString>
#include <functional>
#include <optional>

namespace q4 {

// What the update check does to the window it runs from.
struct FinestraAggiornamento {
  // true: the window shown, its label cleared, the hourglass, the window disabled; false: the
  // normal pointer and the window enabled again.
  std::function<void(bool occupata)> Occupata;
  // The window's own exit, with its question over unsaved work; true when the program is ending.
  std::function<bool()> Esci;
  // What the window resets once it ends for the update (its progress bar).
  std::function<void()> PrimaDellaChiusura;
};

// The server's version number when its answer is a decimal number alone (digits with at most
// one "."), from 0 to 1 000 000; nothing for any other answer.
std::optional<double> NumeroVersioneServer(const QString& risposta);
// The download page's id: the whole part of the number followed by the edition digit "1".
QString IdDownload(double numero);
// "ita/_downloadaggiornamento.asp?id=" and the id.
QString PercorsoDownload(double numero);

// Asks the server whether a newer version exists; with the user's consent the program leaves
// through the window's exit and, once that went on, the download page opens. `MostraMessaggi`
// reports the outcomes that need no decision (no update, no connection).
void ControlloAggSoftware(bool MostraMessaggi, const FinestraAggiornamento& finestra);

// Opens the site's home page in the browser.
void ApreSitoWeb();

}  // namespace q4
