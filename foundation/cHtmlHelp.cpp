/*
 * Turns each help request into a filled ChiamataGuida and sends it through Chiama, which prefers
 * the function set by ImpostaFunzioneGuida and falls back on ChiamataDellaPiattaforma. The
 * operations depend only on the owner window and HelpFile, which ImpostaGuidaHtml binds
 * beforehand. Topic, keyword and context number travel in the call, but the fallback reads just
 * the file, the popup and the owner window, so its display commands all open the file alike.
 */
#include "foundation/cHtmlHelp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QToolTip>
#include <QVariant>
#include <QWidget>
#include <cmath>

#include "foundation/CartellaProgramma.h"
#include "foundation/StatoFondazione.h"
#include "platform/forms/form.h"
#include "platform/shell/Apertura.h"

namespace q4 {

namespace {

std::int32_t ChiamataDellaPiattaforma(const ChiamataGuida& c) {
  switch (c.comando) {
    case ComandoGuida::DisplayTopic:
    case ComandoGuida::DisplayToc:
    case ComandoGuida::DisplayIndex:
    case ComandoGuida::DisplaySearch:
    case ComandoGuida::HelpContext: {
      // No help viewer here: the file opens in the user's program for it, at its start.
      QString file = c.file;
      // HelpContext may have added a window name, which is no part of the path: "guida.chm >main"
      // is cut back to "guida.chm", or the existence test below would fail.
      if (const int finestra = file.indexOf(QLatin1String(" >")); finestra >= 0)
        file.truncate(finestra);
      if (file.isEmpty() || !QFileInfo::exists(file)) return 0;
      return shell::ApriConProgrammaPredefinito(file) ? 1 : 0;
    }
    case ComandoGuida::DisplayTextPopup:
      // An empty text would make showText hide the current tip instead of showing one, so it
      // counts as a failed call.
      if (!c.popup || c.popup->pszText.isEmpty()) return 0;
      QToolTip::showText(c.popup->pt, c.popup->pszText, c.finestra);
      return 1;
    case ComandoGuida::ContextPopup:
      return 0;  // the controls carry no popup texts of their own here
  }
  return 0;
}

// A function-local static is built on first use, so it exists whenever the setter or Chiama
// reaches it.
FunzioneGuida& funzione() {
  static FunzioneGuida f;
  return f;
}

std::int32_t Chiama(const ChiamataGuida& c) {
  // Calling an empty std::function throws, hence the test first.
  if (funzione()) return funzione()(c);
  return ChiamataDellaPiattaforma(c);
}

}  // namespace

void ImpostaFunzioneGuida(FunzioneGuida f) { funzione() = std::move(f); }

QString cHtmlHelp::NomeFileGuida() const {
  const int i = HelpFile.indexOf(QLatin1String("::/"));
  if (i >= 0) return HelpFile.left(i).trimmed();
  return HelpFile;
}

std::int32_t cHtmlHelp::DisplayContext(std::int32_t TopicNum) const {
  ChiamataGuida c;
  c.finestra = hWnd;
  c.file = NomeFileGuida();
  c.comando = ComandoGuida::HelpContext;
  c.numero = TopicNum;
  return Chiama(c);
}

std::int32_t cHtmlHelp::HelpContext(std::int32_t TopicNum, const QString& laVentana) const {
  ChiamataGuida c;
  c.finestra = hWnd;
  c.file = NomeFileGuida();
  if (!laVentana.isEmpty()) c.file += QStringLiteral(" >") + laVentana;
  c.comando = ComandoGuida::HelpContext;
  c.numero = TopicNum;
  return Chiama(c);
}

std::int32_t cHtmlHelp::DisplayTopic(const QString& TopicName) const {
  ChiamataGuida c;
  c.finestra = hWnd;
  c.file = NomeFileGuida();
  c.comando = ComandoGuida::DisplayTopic;
  c.testo = TopicName;
  return Chiama(c);
}

std::int32_t cHtmlHelp::DisplayTOC() const {
  ChiamataGuida c;
  c.finestra = hWnd;
  c.file = NomeFileGuida();
  c.comando = ComandoGuida::DisplayToc;
  return Chiama(c);
}

std::int32_t cHtmlHelp::DisplayIndex(const QString& sKeyWord) const {
  ChiamataGuida c;
  c.finestra = hWnd;
  c.file = NomeFileGuida();
  c.comando = ComandoGuida::DisplayIndex;
  c.testo = sKeyWord;
  return Chiama(c);
}

std::int32_t cHtmlHelp::DisplaySearch() const {
  ChiamataGuida c;
  c.finestra = hWnd;
  c.file = NomeFileGuida();
  c.comando = ComandoGuida::DisplaySearch;
  // Engages the optional with the default record, an empty query with fExecute at 1.
  c.ricerca = RicercaGuida{};
  return Chiama(c);
}

std::int32_t cHtmlHelp::PopUp(const QString& Text) const {
  PopupGuida p;
  p.pszText = Text;
  // With no active window the point stays (0, 0). For a window at left 100, top 50 and height 601,
  // at 96 dpi, x is 100 + 24 = 124 and y is 50 + 301 + 16 = 367, the half height being rounded
  // away from zero.
  if (QWidget* attiva = QApplication::activeWindow()) {
    const QRect g = attiva->geometry();
    p.pt =
        QPoint(g.left() + ui::TwipsToPixels(360),
               g.top() + static_cast<int>(std::lround(g.height() / 2.0)) + ui::TwipsToPixels(240));
  }
  ChiamataGuida c;
  c.finestra = hWnd;
  c.file = HelpFile;
  c.comando = ComandoGuida::DisplayTextPopup;
  c.popup = p;
  return Chiama(c);
}

std::int32_t cHtmlHelp::HelpContextPop(QWidget* elControl) const {
  QWidget* controllo = elControl ? elControl : QApplication::focusWidget();
  if (!controllo) return 0;  // nothing to read the context from: no call
  ChiamataGuida c;
  c.finestra = controllo;
  c.file = HelpFile;
  c.comando = ComandoGuida::ContextPopup;
  // A property the control does not carry reads as 0, so the pairs are always filled.
  c.coppie = {controllo->property("IdControllo").toInt(),
              controllo->property("HelpContextID").toInt(), 0, 0};
  return Chiama(c);
}

void ImpostaGuidaHtml(QWidget* finestra) {
  StatoFondazione& s = fondazione();
  s.FileGuida = QDir(QString::fromStdString(CartellaInstallazione().string()))
                    .filePath(QStringLiteral("guida.chm"));
  // Only the pointer is kept, so the window must outlive the calls made through GuidaHtml.
  s.GuidaHtml.hWnd = finestra;
  s.GuidaHtml.HelpFile = s.FileGuida;
}

}  // namespace q4
