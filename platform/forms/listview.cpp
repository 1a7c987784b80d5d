/*
 * Shows a flat table through a QTreeWidget: the tree's look is switched off and each row is a
 * top-level item. Columns should be added before rows, because a row takes its cell alignments
 * from the columns known when it is added. Events of the viewport pass through a guard against
 * running out of memory.
 */
#include "platform/forms/listview.h"

#include <QHeaderView>

#include "platform/forms/delivery_p.h"
#include "platform/forms/outofmemory.h"

namespace ui {

namespace {
Qt::Alignment align(Alignment a) {
  switch (a) {
    case Alignment::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case Alignment::Center:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case Alignment::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}
}  // namespace

ListView::ListView(QWidget* parent, const QString& name) : Control<QTreeWidget>(parent) {
  setObjectName(name);
  setRootIsDecorated(false);
  setIndentation(0);
  // Lets Qt measure one row and use its height for all, which keeps long lists quick.
  setUniformRowHeights(true);
  setSortingEnabled(false);
  setColumnCount(0);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  detail::RouteViewport(this, viewport(), *this, true);
}

bool ListView::viewportEvent(QEvent* e) {
  detail::DeliveryScope delivering;
  // When memory runs out the event counts as handled.
  return Delivered([&] { return Control<QTreeWidget>::viewportEvent(e); }, true);
}

void ListView::AddColumn(const QString& text, int width, Alignment a) {
  const int col = columnCount();
  setColumnCount(col + 1);
  aligns_.push_back(a);
  QTreeWidgetItem* h = headerItem();
  h->setText(col, text);
  h->setTextAlignment(col, align(a));
  SetColumnWidth(col, width);
}

void ListView::ClearColumns() {
  // Rows go along with the columns; the alignments are emptied too, so that the next column added
  // starts again at index 0.
  clear();
  setColumnCount(0);
  aligns_.clear();
}

void ListView::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= columnCount()) return;
  // A hidden column keeps its index, so cell numbers don't shift; a positive width shows it again.
  if (width <= 0) {
    setColumnHidden(col, true);
  } else {
    setColumnHidden(col, false);
    setColumnWidth(col, width);
  }
}

QString ListView::ColumnHeader(int col) const { return headerItem()->text(col); }

int ListView::AddRow(const QString& text, const QStringList& subItems) {
  auto* item = new QTreeWidgetItem(this);
  for (int c = 0; c < static_cast<int>(aligns_.size()); ++c)
    item->setTextAlignment(c, align(aligns_[c]));
  item->setText(0, text);
  for (int k = 0; k < subItems.size(); ++k) item->setText(k + 1, subItems.at(k));
  // Looked up after the texts are set, because with sorting on the row may not be the last one.
  return indexOfTopLevelItem(item);
}

void ListView::SetSubItem(int row, int subItem, const QString& text) {
  // Column 0 is refused here: it holds the row's own text.
  if (QTreeWidgetItem* it = topLevelItem(row); it && subItem >= 1 && subItem < columnCount())
    it->setText(subItem, text);
}

QString ListView::Cell(int row, int col) const {
  if (QTreeWidgetItem* it = topLevelItem(row)) return it->text(col);
  return {};
}

}  // namespace ui
