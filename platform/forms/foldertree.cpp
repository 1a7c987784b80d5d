/*
 * Shows a directory tree over a file system model and reports the chosen folder as a native path.
 * Paths are turned to forward slashes for the model and back to native ones for root_,
 * CurrentFolder and SelChanged. Clicks and SetCurrentFolder both end in currentChanged, which
 * compares with lastReported_ before it calls SelChanged.
 */
#include "platform/forms/foldertree.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>

#include "platform/forms/delivery_p.h"
#include "platform/forms/outofmemory.h"

namespace ui {

namespace {
QString clean(const QString& path) {
  QString p = QDir::cleanPath(QDir::fromNativeSeparators(path));
  return QDir::toNativeSeparators(p);
}

bool under(const QString& path, const QString& root) {
  const QString p = QDir::cleanPath(path), r = QDir::cleanPath(root);
  // The added slash keeps "/home/ann2" from passing as under "/home/ann"; a root of "/" already
  // ends in one, and "//" would match nothing.
  return p == r || p.startsWith(r.endsWith('/') ? r : r + '/');
}
}  // namespace

CnTreeView::CnTreeView(QWidget* parent, const QString& name) : Control<QTreeView>(parent) {
  setObjectName(name);
  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
  model_->setReadOnly(true);
  setModel(model_);
  setHeaderHidden(true);
  for (int c = 1; c < model_->columnCount(); ++c) setColumnHidden(c, true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  detail::RouteViewport(this, viewport(), *this, true);
  // Comes after setModel, because the view accepts a root index only from its own model.
  SetRootFolder(QDir::homePath());
}

void CnTreeView::SetRootFolder(const QString& path) {
  root_ = clean(path);
  // Forgets the last report, so the next folder chosen is reported even if its path is the same as
  // before.
  lastReported_.clear();
  // The root's folders are the top items; with none selected, the root is the current folder.
  setRootIndex(model_->setRootPath(QDir::fromNativeSeparators(root_)));
}

QString CnTreeView::CurrentFolder() const {
  const QModelIndex i = currentIndex();
  if (!i.isValid()) return root_;
  return clean(model_->filePath(i));
}

void CnTreeView::SetCurrentFolder(const QString& path) {
  QString p = QDir::fromNativeSeparators(path);
  const QFileInfo fi(p);
  if (p.isEmpty() || !fi.isDir() ||
      !under(fi.absoluteFilePath(), QDir::fromNativeSeparators(root_)))
    p = QDir::fromNativeSeparators(root_);
  const QModelIndex i = model_->index(QDir::cleanPath(QFileInfo(p).absoluteFilePath()));
  // With no index for the path, the selection stays as it was.
  if (!i.isValid()) return;
  for (QModelIndex up = i.parent(); up.isValid(); up = up.parent()) expand(up);
  setCurrentIndex(i);
  scrollTo(i);
}

bool CnTreeView::viewportEvent(QEvent* e) {
  // Clicks on the folders arrive through the viewport, not through event().
  detail::DeliveryScope delivering;
  return Delivered([&] { return Control<QTreeView>::viewportEvent(e); }, true);
}

void CnTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  Control<QTreeView>::currentChanged(current, previous);
  if (!current.isValid() || !detail::Live(this)) return;
  const QString path = clean(model_->filePath(current));
  if (path == lastReported_) return;
  // Stored before the call, so a handler that selects this same folder again does not run itself
  // twice.
  lastReported_ = path;
  if (SelChanged) SelChanged(path);
}

}  // namespace ui
