/*
 * Holds a menu as a tree of items owned by their parents, and builds a fresh QMenu from it each
 * time it is shown. Every action carries a pointer back to its item, which is how a click finds
 * the item chosen. Showing a menu blocks until it closes, then runs the item's handler and returns
 * the item, or null if nothing was chosen. In headless runs a test hook answers the menu instead
 * of the event loop.
 */
#include "platform/forms/popupmenu.h"

#include <QAction>
#include <QCursor>
#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <optional>

#include "platform/forms/delivery_p.h"
#include "platform/forms/testhook_p.h"

namespace ui {

MenuItem::MenuItem(const QString& name, const QString& caption, MenuItem* parent)
    : name_(name), caption_(caption), parent_(parent) {}

MenuItem::~MenuItem() = default;

MenuItem* MenuItem::Add(const QString& name, const QString& caption) {
  return Insert(Count(), name, caption);
}

MenuItem* MenuItem::Insert(int index, const QString& name, const QString& caption) {
  // An index out of range appends: with 3 items, both -1 and 9 become 3.
  if (index < 0 || index > Count()) index = Count();
  auto item = std::make_unique<MenuItem>(name, caption, this);
  MenuItem* raw = item.get();
  items_.insert(items_.begin() + index, std::move(item));
  return raw;
}

void MenuItem::Remove(int index) {
  // Erasing destroys the item with all its sub-items, so pointers to any of them are dead
  // afterwards.
  if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}

void MenuItem::Remove(MenuItem* item) {
  // Searches direct children only; an item deeper in the tree is left alone.
  for (int i = 0; i < Count(); ++i)
    if (items_[i].get() == item) {
      Remove(i);
      return;
    }
}

void MenuItem::Clear() { items_.clear(); }

MenuItem* MenuItem::Item(int index) const {
  return index >= 0 && index < Count() ? items_[index].get() : nullptr;
}

// Goes depth first, so an item's whole submenu is searched before its next sibling, and the first
// match wins.
MenuItem* MenuItem::Find(const QString& name) const {
  for (const auto& i : items_) {
    if (i->name_ == name) return i.get();
    if (MenuItem* f = i->Find(name)) return f;
  }
  return nullptr;
}

MenuItem* MenuItem::FindCaption(const QString& caption) const {
  for (const auto& i : items_) {
    if (i->caption_ == caption) return i.get();
    if (MenuItem* f = i->FindCaption(caption)) return f;
  }
  return nullptr;
}

bool MenuItem::Choosable() const {
  if (IsSeparator() || Count() > 0) return false;
  // One hidden or disabled ancestor is enough to rule the item out. The walk stops before the
  // root, whose own flags don't count.
  for (const MenuItem* i = this; i && i->parent_; i = i->parent_)
    if (!i->visible_ || !i->enabled_) return false;
  return true;
}

PopupMenu::PopupMenu(const QString& name, const QString& caption) : MenuItem(name, caption) {}

namespace {
// Copies the state of the items as it is now; later changes to them don't reach a menu already
// built.
void fill(QMenu* menu, const MenuItem& from) {
  for (int i = 0; i < from.Count(); ++i) {
    MenuItem* it = from.Item(i);
    QAction* a;
    if (it->IsSeparator()) {
      a = menu->addSeparator();
    } else if (it->Count() > 0) {
      QMenu* sub = menu->addMenu(it->Caption());
      fill(sub, *it);
      a = sub->menuAction();
    } else {
      a = menu->addAction(it->Caption());
      // Only a ticked item shows a mark, as the system draws its menus.
      a->setCheckable(it->Checked());
      a->setChecked(it->Checked());
    }
    a->setObjectName(it->Name());
    a->setEnabled(it->Enabled());
    a->setVisible(it->Visible());
    // The pointer isn't owned, so the items must outlive the built menu for as long as this is
    // read.
    a->setData(QVariant::fromValue(static_cast<void*>(it)));
  }
}
}  // namespace

std::unique_ptr<QMenu> PopupMenu::BuildMenu(QWidget* parent) const {
  auto menu = std::make_unique<QMenu>(parent);
  menu->setObjectName(Name());
  fill(menu.get(), *this);
  return menu;
}

MenuItem* PopupMenu::Popup(Align align) { return PopupAt(QCursor::pos(), align); }

MenuItem* PopupMenu::PopupAt(QPoint pos, Align align) {
  std::unique_ptr<QMenu> menu = BuildMenu();
  MenuItem* chosen = nullptr;
  // A lambda can't call itself by name, so it is passed to itself to go down into submenus.
  const auto connectAll = [&](auto&& self, QMenu* m) -> void {
    for (QAction* a : m->actions()) {
      if (a->menu()) {
        self(self, a->menu());
      } else if (!a->isSeparator()) {
        // The top menu is the context, so the connections end with it, before the local they write
        // to goes out of scope.
        QObject::connect(a, &QAction::triggered, menu.get(), [&chosen, a] {
          chosen = static_cast<MenuItem*>(a->data().value<void*>());
        });
      }
    }
  };
  connectAll(connectAll, menu.get());
  // Moves the left edge so that the menu is centred on the point: a width of 120 at x = 300 opens
  // at 240.
  if (align == Align::Center) pos.rx() -= menu->sizeHint().width() / 2;

  QEventLoop loop;
  bool looping = false;
  QObject::connect(menu.get(), &QMenu::aboutToHide, menu.get(), [&] {
    // Hiding matters only once the loop below is about to run; a headless menu closes without one.
    if (looping) loop.quit();
  });
  // The menu takes the keys and clicks while it is open, also one opened from a key's handler.
  std::optional<detail::InputLoopScope> ownLoop(std::in_place);
  menu->popup(pos);
  if (Headless()) {
    if (auto hook = detail::CurrentPopupHook()) {
      hook(*this, *menu);
      if (menu->isVisible())
        detail::Unhandled(
            QStringLiteral("Popup: menu %1 still open after the popup hook").arg(Name()));
    } else {
      detail::Unhandled(QStringLiteral("Popup: menu %1 shown with no popup hook set; a test "
                                       "must answer every menu (ui::testing::SetPopupHook)")
                            .arg(Name()));
    }
    // Closes a menu the hook left open, so that the run can go on.
    menu->close();
  } else if (menu->isVisible()) {
    looping = true;
    loop.exec();
  }
  // Destroying the menu doesn't harm the choice, which points at an item of this tree and not at
  // an action.
  menu.reset();
  // Ended by hand because the handler below must run outside this scope and may open windows or
  // menus of its own.
  ownLoop.reset();
  // The choice runs after the menu has gone, and before the caller goes on.
  // A copy, since a handler may rebuild the very menu it belongs to.
  if (chosen && chosen->Click) {
    const std::function<void()> click = chosen->Click;
    click();
  }
  return chosen;
}

}  // namespace ui
