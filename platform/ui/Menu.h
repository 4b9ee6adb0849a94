#pragma once
// Menus as the programs declare them: a top-level item belongs to its form, a sub-item to its
// parent item. Caption "-" is a separator; "&" marks the access key, "&&" is an ampersand.
//   Menu mnuFile{this, "mnuFile"};
//   Menu mnuOpen{mnuFile, "mnuOpen"};        // in Design(): mnuOpen.setCaption("&Open..."); setShortcut("Ctrl+O")
//   mnuOpen.Click = [this] { mnuOpen_Click(); };
// A top-level item without sub-items runs Click when chosen; one with sub-items runs Click as it
// opens (refresh its items there). A shortcut works only while its item and every parent are
// visible and enabled; it runs before the form's key preview and takes the key.
#include "platform/ui/Control.h"

#include <QString>
#include <vector>

class QAction;
class QMenu;

namespace platform::ui {

class Menu : public Control {
public:
  Menu(Form* form, const QString& name, int index = -1);
  Menu(Menu& parent, const QString& name, int index = -1);
  ~Menu() override;

  QString Caption();
  void setCaption(const QString& caption);
  bool Checked();
  void setChecked(bool on);
  bool Enabled() override;
  void setEnabled(bool on) override;
  bool Visible() override;
  void setVisible(bool on) override;
  // "Ctrl+O", "F5", "Shift+Del", "" for none.
  QString Shortcut();
  void setShortcut(const QString& keys);

  Menu* ParentMenu() const { return parent_; }
  const std::vector<Menu*>& Items() const { return children_; }
  bool IsSeparator();
  // Chooses the item as the user would: runs Click when it and its parents are visible and enabled.
  // Returns true when Click ran.
  bool choose();
  // Chosen from a pop-up: the menu holding it may be hidden (pop-up menus usually are).
  bool choosePopupItem();
  // True when its shortcut matches the key and it may run now.
  bool matchesShortcut(int keyCode, int shift);
  // Whether this item and every parent are visible and enabled.
  bool usable();

  // Layer: builds the Qt menu for a pop-up of this item's sub-items.
  QMenu* buildPopup(QWidget* parent);
  QAction* action() const { return action_; }

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onUnload() override;

private:
  void attach();
  void refreshAction();
  QString displayText();
  Menu* parent_ = nullptr;
  std::vector<Menu*> children_;
  QAction* action_ = nullptr;
  QMenu* submenu_ = nullptr;
  QString caption_;
  QString shortcut_;
  int scKey_ = 0, scShift_ = 0;
  bool checked_ = false, enabled_ = true, visible_ = true;
};

}  // namespace platform::ui
