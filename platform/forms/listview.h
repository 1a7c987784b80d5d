#pragma once
// List view in details mode: column headers and rows of cells (the row's text, then its
// sub-items), over QTreeWidget. Rows keep the order in which they are added unless Sorted.

#include <QTreeWidget>

#include "platform/forms/control.h"

namespace ui {

class ListView : public Control<QTreeWidget> {
 public:
  explicit ListView(QWidget* parent, const QString& name = {});

  // Columns: widths in pixels; a width of 0 hides the column.
  void AddColumn(const QString& header, int width, ui::Alignment align = ui::Alignment::Left);
  void ClearColumns();
  int ColumnCount() const { return columnCount(); }
  int ColumnWidth(int col) const { return columnWidth(col); }
  void SetColumnWidth(int col, int width);
  QString ColumnHeader(int col) const;

  // Adds a row with its text (column 0) and returns its index (0 for the first row).
  int AddRow(const QString& text, const QStringList& subItems = {});
  // Sub-item k (1 for the second column) of a row.
  void SetSubItem(int row, int subItem, const QString& text);
  // Cell text: column 0 is the row's text, column k its sub-item k.
  QString Cell(int row, int col) const;
  int RowCount() const { return topLevelItemCount(); }
  void ClearRows() { clear(); }

  bool Sorted() const { return isSortingEnabled(); }
  void SetSorted(bool on) { setSortingEnabled(on); }

 protected:
  bool viewportEvent(QEvent* e) override;

 private:
  std::vector<ui::Alignment> aligns_;
};

}  // namespace ui
