#pragma once
// The binding of the program's help file "guida.chm": a window opens it at a topic, a context
// number, the contents, the index or the search page, or shows a short text or a control's
// context help in a popup. The page editor window binds one instance (GuidaHtml) at start-up;
// no command of the program calls its operations.
//
// Each operation builds the help command and its data and hands them to the help call in use
// (ChiamataGuida). The help viewer of the system is not on this platform: the call in use
// opens the help file with the user's default program for the display commands and shows the
// popup text as a tool tip; a test puts a recorder in its place.
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace q4 {

// Help commands, numbered as the help system numbers them.
enum class ComandoGuida : std::int32_t {
  DisplayTopic = 0,
  DisplayToc = 1,
  DisplayIndex = 2,
  DisplaySearch = 3,
  DisplayTextPopup = 14,
  HelpContext = 15,
  ContextPopup = 17,
};

// The full-text query record of the search page (32 bytes in the system's layout).
struct RicercaGuida {
  std::int32_t cbStruct = 32;
  std::int32_t fUniCodeStrings = 0;
  QString pszSearchQuery;
  std::int32_t iProximity = 0;
  std::int32_t fStemmedSearch = 0;
  std::int32_t fTitleOnly = 0;
  std::int32_t fExecute = 1;
  QString pszWindow;
};

// The popup record of a text popup (52 bytes in the system's layout). The position is in
// screen pixels; -1 colours and margins mean "the default".
struct PopupGuida {
  std::int32_t cbStruct = 52;
  std::int32_t hinst = 0;
  std::int32_t idString = 0;
  QString pszText;
  QPoint pt;
  std::int32_t clrForeground = -1;
  std::int32_t clrBackground = -1;
  QRect rcMargins{QPoint(-1, -1), QPoint(-1, -1)};  // left, top, right, bottom all -1
  QString pszFont = QStringLiteral("Verdana,8");
};

// One call of the help system: the owner window, the file (with a window name after " >" for
// a named help window), the command and its data.
struct ChiamataGuida {
  QWidget* finestra = nullptr;
  QString file;
  ComandoGuida comando = ComandoGuida::DisplayTopic;
  QString testo;            // topic or keyword; empty: none
  std::int32_t numero = 0;  // context number
  std::optional<RicercaGuida> ricerca;
  std::optional<PopupGuida> popup;
  std::array<std::int32_t, 4> coppie{};  // context popup: control id, context number, 0, 0
};

// The help call in use; returns the call's result, 0 when it failed.
using FunzioneGuida = std::function<std::int32_t(const ChiamataGuida&)>;
// A test's recorder in place of the call; an empty function puts the platform's back.
void ImpostaFunzioneGuida(FunzioneGuida f);

class cHtmlHelp {
 public:
  QWidget* hWnd = nullptr;  // the window that owns the help window
  QString HelpFile;         // the help file, optionally followed by "::/" and a topic path

  std::int32_t DisplayContext(std::int32_t TopicNum) const;
  // As DisplayContext; a non-empty window name is passed after the file as " >" + laVentana.
  std::int32_t HelpContext(std::int32_t TopicNum, const QString& laVentana) const;
  std::int32_t DisplayTopic(const QString& TopicName) const;
  std::int32_t DisplayTOC() const;
  std::int32_t DisplayIndex(const QString& sKeyWord) const;
  std::int32_t DisplaySearch() const;
  // A short text beside the active window: x = its left + 360 twips, y = its top + half its
  // height + 240 twips, both in pixels. Passes the whole HelpFile.
  std::int32_t PopUp(const QString& Text) const;
  // The context help of a control (the focused control when none is given), through the
  // control's own window. Controls carry their help context number in the property
  // "HelpContextID" and their identifier in "IdControllo".
  std::int32_t HelpContextPop(QWidget* elControl = nullptr) const;

  // HelpFile without its topic suffix: the part before "::/", trimmed; else the whole.
  QString NomeFileGuida() const;
};

// The page editor's start-up: binds GuidaHtml to "guida.chm" of the program folder and the
// owner window, and records that path as the application's help file (FileGuida).
void ImpostaGuidaHtml(QWidget* finestra);

}  // namespace q4
