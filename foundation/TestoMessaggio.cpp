#include "foundation/TestoMessaggio.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace q4 {

namespace {

// The break points a long text is given where its words do not fit the box: after each path
// separator, then anywhere; the line breaks the callers put become line separators.
QString ConPuntiDiRottura(const QString& testo) {
  QString t;
  t.reserve(testo.size() + testo.size() / 8);
  for (const QChar c : testo) {
    if (c == QLatin1Char('\n')) {
      t += QChar(QChar::LineSeparator);
      continue;
    }
    t += c;
    if (c == QLatin1Char('/') || c == QLatin1Char('\\')) t += QChar(0x200B);  // zero width space
  }
  return t;
}

// Lays out `testo` in lines of `larghezza`, centred, from y 0; gives the height taken.
qreal Impagina(QTextLayout& layout, int larghezza) {
  QTextOption opzione(Qt::AlignHCenter);
  opzione.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(opzione);
  layout.beginLayout();
  qreal y = 0;
  while (true) {
    QTextLine riga = layout.createLine();
    if (!riga.isValid()) break;
    riga.setLineWidth(larghezza);
    riga.setPosition(QPointF(0, y));
    y += riga.height();
  }
  layout.endLayout();
  return y;
}

}  // namespace

int TestoMessaggio::AltezzaTesto() const {
  if (text().isEmpty()) return 0;
  if (ParoleStanno()) return Misura().height();
  QTextLayout layout(ConPuntiDiRottura(text()), font());
  return int(std::ceil(Impagina(layout, width())));
}

void TestoMessaggio::paintEvent(QPaintEvent* e) {
  if (ParoleStanno()) {
    ui::Label::paintEvent(e);
    return;
  }
  QPainter p;
  if (!p.begin(this)) return;  // no surface could be had (memory short)
  p.setPen(palette().color(QPalette::WindowText));
  QTextLayout layout(ConPuntiDiRottura(text()), font());
  Impagina(layout, width());
  layout.draw(&p, QPointF(0, 0));
}

QRect TestoMessaggio::Misura() const {
  return fontMetrics().boundingRect(QRect(0, 0, std::max(1, width()), 100000),
                                    Qt::TextWordWrap | Qt::AlignHCenter, text());
}

bool TestoMessaggio::ParoleStanno() const { return Misura().width() <= width(); }

int AltezzaTesto(const ui::Label* l) {
  if (const auto* t = dynamic_cast<const TestoMessaggio*>(l)) return t->AltezzaTesto();
  return 0;
}

}  // namespace q4
