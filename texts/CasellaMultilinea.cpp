#include "texts/CasellaMultilinea.h"

#include <QTextBlock>
#include <QTextCursor>

namespace q4 {

CasellaMultilinea::CasellaMultilinea(QWidget* parent, const QString& name)
    : ui::Control<QPlainTextEdit>(parent) {
  setObjectName(name);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (ui::detail::Live(this) && Change) Change();
  });
}

int CasellaMultilinea::SelStart() const { return textCursor().selectionStart(); }

int CasellaMultilinea::SelLength() const {
  const QTextCursor c = textCursor();
  return c.selectionEnd() - c.selectionStart();
}

void CasellaMultilinea::SetSelection(int inizio, int lunghezza) {
  QTextCursor c = textCursor();
  const int fine = static_cast<int>(toPlainText().size());
  c.setPosition(std::clamp(inizio, 0, fine));
  c.setPosition(std::clamp(inizio + lunghezza, 0, fine), QTextCursor::KeepAnchor);
  setTextCursor(c);
}

void CasellaMultilinea::SetAlignment(ui::Alignment a) {
  Qt::Alignment al = Qt::AlignLeft;
  if (a == ui::Alignment::Right) al = Qt::AlignRight;
  if (a == ui::Alignment::Center) al = Qt::AlignHCenter;
  QTextOption o = document()->defaultTextOption();
  o.setAlignment(al);
  document()->setDefaultTextOption(o);
  // Blocks already laid out take the alignment through their format.
  QTextCursor c(document());
  c.select(QTextCursor::Document);
  QTextBlockFormat f;
  f.setAlignment(al);
  const bool bloccati = signalsBlocked();
  blockSignals(true);
  c.mergeBlockFormat(f);
  blockSignals(bloccati);
}

void CasellaMultilinea::SetBackColor(const QColor& c) {
  QPalette p = palette();
  p.setColor(QPalette::Base, c);
  setPalette(p);
}

}  // namespace q4
