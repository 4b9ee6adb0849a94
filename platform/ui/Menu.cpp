/*
 * Keeps a tree of menu items and mirrors it in Qt actions and submenus. The fields of an item are
 * the truth: setters call ensureLoaded, store the value, and refreshAction pushes all of it to the
 * action. Click is reached from a triggered action, a submenu about to open, choose or
 * choosePopupItem. An item must be attached after its parent, because attach hangs it on the
 * parent's action.
 */
#include "platform/ui/Menu.h"

#include "platform/ui/Form.h"
#include "platform/ui/Internal.h"
#include "platform/ui/Keys.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

namespace platform::ui {

namespace {
// A caption of hyphens alone ("-", "-------") draws a separator line.
bool isSeparatorCaption(const QString& c) { return !c.isEmpty() && c.count(QLatin1Char('-')) == c.size(); }
}  // namespace


Menu::Menu(Form* form, const QString& name, int index) : Control(form, name, index) {
  if (form_) form_->registerMenu(this);
}

// Sub-items are kept in the order of their construction, which is also the order buildPopup shows
// them in.
Menu::Menu(Menu& parent, const QString& name, int index) : Control(parent.Parent(), name, index), parent_(&parent) {
  parent.children_.push_back(this);
  if (form_) form_->registerMenu(this);
}

// Links are cut in both directions, so parent and sub-items may be destroyed in either order
// without leaving a dangling pointer.
Menu::~Menu() {
  if (parent_) parent_->children_.erase(std::remove(parent_->children_.begin(), parent_->children_.end(), this), parent_->children_.end());
  for (Menu* c : children_) c->parent_ = nullptr;
  if (form_) form_->unregisterMenu(this);
  // A sub-item's action is not deleted here, as it has the parent's QMenu for its Qt owner.
  if (action_ && !parent_ && form_ && form_->existingWindow()) delete action_;
}

// Puts the fields back to their defaults for a new load. A menu has no widget of its own, hence
// the null result. submenu_ must be null before the sub-items attach, since the first of them
// creates the QMenu only then.
QWidget* Menu::createWidget(QWidget*) {
  caption_.clear();
  shortcut_.clear();
  scKey_ = scShift_ = 0;
  checked_ = false;
  enabled_ = visible_ = true;
  submenu_ = nullptr;
  attach();
  return nullptr;
}

void Menu::attach() {
  if (!parent_) {
    QMenuBar* bar = form_->menuBar();
    action_ = new QAction(bar);
    bar->addAction(action_);
  } else {
    // Only the first sub-item gets here, so an item without any keeps a null submenu_. The
    // triggered handler uses that to tell the two kinds apart.
    if (!parent_->submenu_) {
      parent_->submenu_ = new QMenu(parent_->action_->parentWidget());
      parent_->action_->setMenu(parent_->submenu_);
      Menu* p = parent_;
      QObject::connect(parent_->submenu_, &QMenu::aboutToShow, p->context(), [p] {
        Dispatch d;
        p->Click();  // a menu that opens runs its Click first, so it can refresh its items
      });
    }
    action_ = new QAction(parent_->submenu_);
    parent_->submenu_->addAction(action_);
  }
  QObject::connect(action_, &QAction::triggered, context(), [this] {
    Dispatch d;
    // Qt has already toggled a checkable action when triggered arrives, so the mark is put back
    // before Click can read or change it.
    if (action_) action_->setChecked(checked_);  // Checked changes only by code
    if (!submenu_) Click();
  });
}

// The pointers are only forgotten, not deleted. From here refreshAction does nothing until attach
// has made a new action.
void Menu::onUnload() {
  action_ = nullptr;
  submenu_ = nullptr;
}

// Qt shows the text after a tab in the shortcut column. No shortcut is set on the action itself,
// so Qt does not act on the key; matchesShortcut is there for that.
QString Menu::displayText() {
  return shortcut_.isEmpty() ? caption_ : caption_ + "\t" + QKeySequence(shortcut_, QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

void Menu::refreshAction() {
  if (!action_) return;
  action_->setSeparator(isSeparatorCaption(caption_));
  action_->setText(displayText());
  // Checkable only while checked, so an unchecked item looks like a plain one without an empty
  // box.
  action_->setCheckable(checked_);
  action_->setChecked(checked_);
  action_->setEnabled(enabled_);
  action_->setVisible(visible_);
  if (!parent_) relayoutForm(form_);
}

QString Menu::Caption() {
  form_->ensureLoaded();
  return caption_;
}
void Menu::setCaption(const QString& c) {
  form_->ensureLoaded();
  caption_ = c;
  refreshAction();
}
bool Menu::Checked() {
  form_->ensureLoaded();
  return checked_;
}
void Menu::setChecked(bool on) {
  form_->ensureLoaded();
  checked_ = on;
  refreshAction();
}
bool Menu::Enabled() {
  form_->ensureLoaded();
  return enabled_;
}
void Menu::setEnabled(bool on) {
  form_->ensureLoaded();
  enabled_ = on;
  refreshAction();
}
bool Menu::Visible() {
  form_->ensureLoaded();
  return visible_;
}
void Menu::setVisible(bool on) {
  form_->ensureLoaded();
  visible_ = on;
  refreshAction();
}
QString Menu::Shortcut() {
  form_->ensureLoaded();
  return shortcut_;
}
void Menu::setShortcut(const QString& keys) {
  form_->ensureLoaded();
  shortcut_ = keys;
  // Unreadable keys leave code 0, which matchesShortcut never accepts, while the text itself stays
  // readable through Shortcut().
  if (!parseShortcut(keys, scKey_, scShift_)) scKey_ = scShift_ = 0;
  refreshAction();
}
bool Menu::IsSeparator() { return isSeparatorCaption(Caption()); }

bool Menu::usable() {
  if (!form_->Loaded()) return false;
  // Reads the fields directly up to the top-level item; one hidden or disabled ancestor is enough
  // to block it.
  for (Menu* m = this; m; m = m->parent_)
    if (!m->visible_ || !m->enabled_) return false;
  return true;
}

bool Menu::choose() {
  form_->ensureLoaded();
  if (!usable() || isSeparatorCaption(caption_)) return false;
  Dispatch d;
  Click();
  return true;
}

bool Menu::choosePopupItem() {
  form_->ensureLoaded();
  if (!visible_ || !enabled_ || isSeparatorCaption(caption_)) return false;
  Dispatch d;
  Click();
  return true;
}

bool Menu::matchesShortcut(int keyCode, int shift) {
  // The mask must match exactly: an item with Ctrl+O (mask 2) does not answer Shift+Ctrl+O (mask
  // 3).
  return scKey_ != 0 && scKey_ == keyCode && scShift_ == shift;
}

// Builds a separate QMenu from the current fields, calling itself for nested items, so later
// changes to the items do not reach a pop-up already built. The result belongs to parent, or to
// the caller when parent is null.
QMenu* Menu::buildPopup(QWidget* parent) {
  form_->ensureLoaded();
  auto* m = new QMenu(parent);
  for (Menu* child : children_) {
    if (!child->visible_) continue;
    if (isSeparatorCaption(child->caption_)) {
      m->addSeparator();
      continue;
    }
    if (!child->children_.empty()) {
      QMenu* sub = child->buildPopup(m);
      sub->setTitle(child->caption_);
      sub->setEnabled(child->enabled_);
      m->addMenu(sub);
      continue;
    }
    QAction* a = m->addAction(child->displayText());
    a->setEnabled(child->enabled_);
    a->setCheckable(child->checked_);
    a->setChecked(child->checked_);
    // With m as the context object the connection ends when the pop-up is deleted.
    QObject::connect(a, &QAction::triggered, m, [child] { child->choosePopupItem(); });
  }
  return m;
}

}  // namespace platform::ui
