#pragma once
// Pop-up menus: a tree of items built and changed at run time (captions, check marks,
// enabled, visible, separators, submenus), shown at the pointer. Popup() returns after the
// chosen item's Click handler has run, so the caller continues with its effects in place.
//
//   MnuOpzioni = std::make_unique<ui::PopupMenu>("MnuOpzioni");
//   auto* salva = MnuOpzioni->Add("Mn_opzione_Salva", "Salva quarnelo");
//   salva->Click = [this] { Mn_opzione_Salva_Click(); };
//   MnuOpzioni->Add("Mn6", "-");                     // a separator, which can be hidden too
//   MnuOpzioni->Popup();
// A control array of entries is a std::vector<ui::MenuItem*> of the application.

#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QWidget;

namespace ui {

class MenuItem {
 public:
  MenuItem(const QString& name, const QString& caption, MenuItem* parent = nullptr);
  virtual ~MenuItem();
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  std::function<void()> Click;

  QString Name() const { return name_; }
  QString Caption() const { return caption_; }
  // The caption "-" makes the item a separator.
  void SetCaption(const QString& c) { caption_ = c; }
  bool IsSeparator() const { return caption_ == QLatin1String("-"); }
  bool Checked() const { return checked_; }
  void SetChecked(bool on) { checked_ = on; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  bool Visible() const { return visible_; }
  void SetVisible(bool on) { visible_ = on; }

  // Sub-items: an item that has any is a submenu.
  MenuItem* Add(const QString& name, const QString& caption);
  MenuItem* Insert(int index, const QString& name, const QString& caption);
  void Remove(int index);
  void Remove(MenuItem* item);
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  MenuItem* Item(int index) const;
  // First item with that name (or caption), depth first; nullptr when none.
  MenuItem* Find(const QString& name) const;
  MenuItem* FindCaption(const QString& caption) const;
  MenuItem* Parent() const { return parent_; }
  // Visible and enabled along the whole path from the menu: the user can choose it.
  bool Choosable() const;

 private:
  QString name_, caption_;
  bool checked_ = false, enabled_ = true, visible_ = true;
  MenuItem* parent_;
  std::vector<std::unique_ptr<MenuItem>> items_;
};

class PopupMenu : public MenuItem {
 public:
  explicit PopupMenu(const QString& name = {}, const QString& caption = {});

  // Left: the menu's left edge at the pointer; Center: centred horizontally on it.
  enum class Align { Left, Center };
  // Shows the menu at the pointer and waits for a choice (or none: Esc, a click outside).
  // Returns the chosen item after its Click ran (gone if that handler removed it), nullptr
  // when nothing was chosen.
  MenuItem* Popup(Align align = Align::Left);
  MenuItem* PopupAt(QPoint globalPos, Align align = Align::Left);

  // Builds the Qt menu as the user would see it now (hidden and separator items as they
  // are); each action's data is the MenuItem*. For the test hook and for inspection.
  std::unique_ptr<QMenu> BuildMenu(QWidget* parent = nullptr) const;
};

}  // namespace ui
