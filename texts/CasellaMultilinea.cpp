#include "texts/CasellaMultilinea.h"

#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "texts/DialogoTesto.h"

namespace q4 {

CasellaMultilinea::CasellaMultilinea(QWidget* parent, const QString& name)
    : ui::Control<QPlainTextEdit>(parent) {
  setObjectName(name);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // Where the last edit put its characters, for the cut that keeps the text within MaxLength.
  QObject::connect(document(), &QTextDocument::contentsChange, this, [this](int da, int, int n) {
    inizioModifica_ = da;
    aggiuntiModifica_ = n;
  });
  QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (tagliando_) return;
    if (!daCodice_) TagliaOltreIlMassimo();
    if (ui::detail::Live(this) && Change) Change();
  });
}

void CasellaMultilinea::SetText(const QString& t) {
  diPartenza_ = TestoDaCasella(t).size();
  daCodice_ = true;
  setPlainText(t);
  daCodice_ = false;
}

void CasellaMultilinea::SetMaxLength(int n) { massimo_ = std::max(n, 0); }

void CasellaMultilinea::TagliaOltreIlMassimo() {
  if (massimo_ <= 0) return;
  const QString testo = toPlainText();
  const qsizetype oltre = TestoDaCasella(testo).size() - std::max<qsizetype>(massimo_, diPartenza_);
  if (oltre <= 0) return;
  const int fine = static_cast<int>(testo.size());
  const int da = std::clamp(inizioModifica_, 0, fine);
  const int a = std::clamp(inizioModifica_ + aggiuntiModifica_, da, fine);
  const QString aggiunto = testo.mid(da, a - da);
  // The longest head of what the edit added that fits: the text's stored length is the sum of
  // its parts', the box holding no carriage return of its own.
  const qsizetype spazio = TestoDaCasella(aggiunto).size() - oltre;
  qsizetype basso = 0, alto = aggiunto.size();
  while (basso < alto) {
    const qsizetype m = (basso + alto + 1) / 2;
    if (TestoDaCasella(aggiunto.left(m)).size() <= spazio)
      basso = m;
    else
      alto = m - 1;
  }
  if (basso > 0 && aggiunto[basso - 1].isHighSurrogate()) --basso;
  QTextCursor c(document());
  // One step with the edit it cuts, for the undo.
  c.joinPreviousEditBlock();
  c.setPosition(da + static_cast<int>(basso));
  c.setPosition(a, QTextCursor::KeepAnchor);
  tagliando_ = true;
  c.removeSelectedText();
  tagliando_ = false;
  c.endEditBlock();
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
