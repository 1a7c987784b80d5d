#pragma once
// The folder tree: the user's folders (folders only, hidden ones left out), starting at the
// home folder. The dialogs set and read CurrentFolder and act on SelChanged with the chosen
// folder's path.

#include <QTreeView>
#include <functional>

#include "platform/forms/control.h"

class QFileSystemModel;

namespace ui {

class CnTreeView : public Control<QTreeView> {
 public:
  explicit CnTreeView(QWidget* parent, const QString& name = {});

  // Runs whenever the current folder changes, by the user or by SetCurrentFolder, with its
  // full native path (no trailing separator).
  std::function<void(const QString& path)> SelChanged;

  // The selected folder; the root folder while none is selected.
  QString CurrentFolder() const;
  // Selects the folder and opens the tree down to it. A path that is not a folder under the
  // root (for instance the system's "C:\") selects the root folder.
  void SetCurrentFolder(const QString& path);
  // The top of the tree: the user's home folder unless set.
  QString RootFolder() const { return root_; }
  void SetRootFolder(const QString& path);

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  bool viewportEvent(QEvent* e) override;

 private:
  QFileSystemModel* model_;
  QString root_;
  QString lastReported_;
};

}  // namespace ui
