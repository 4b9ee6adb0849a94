/*
 * Keeps a queue of prepared answers and a list of the dialogs that asked for one, so that dialogs
 * can run without a user. A test fills the queue through the chained answer and cancel calls. Code
 * about to show a dialog checks dialogsScripted() and passes a Shown record to take(), which hands
 * over the front answer if its kind fits. Everything goes through the single object from
 * instance(), so queue and records carry over until deactivate() clears them.
 */
#include "platform/ui/DialogScript.h"

#include <QGuiApplication>

namespace platform::ui {

const char* kindName(DialogScript::Kind k) {
  switch (k) {
    case DialogScript::Kind::MsgBox: return "message box";
    case DialogScript::Kind::InputBox: return "input box";
    case DialogScript::Kind::Open: return "open dialog";
    case DialogScript::Kind::Save: return "save dialog";
    case DialogScript::Kind::Color: return "colour dialog";
    case DialogScript::Kind::Folder: return "folder browser";
    case DialogScript::Kind::Popup: return "pop-up menu";
    case DialogScript::Kind::Modal: return "modal form";
  }
  return "dialog";
}

DialogScript& DialogScript::instance() {
  static DialogScript s;
  return s;
}

void DialogScript::activate() { active_ = true; }
void DialogScript::deactivate() {
  active_ = false;
  queue_.clear();
  shown_.clear();
  failure_ = nullptr;
}
void DialogScript::setFailureHandler(std::function<void(const QString&)> h) { failure_ = std::move(h); }

DialogScript& DialogScript::push(Answer a) {
  queue_.push_back(std::move(a));
  return *this;
}
DialogScript& DialogScript::answerMsgBox(int result) {
  Answer a{Kind::MsgBox};
  a.result = result;
  return push(a);
}
DialogScript& DialogScript::answerInput(const QString& text) {
  Answer a{Kind::InputBox};
  a.text = text;
  return push(a);
}
DialogScript& DialogScript::cancelInput() {
  Answer a{Kind::InputBox};
  a.cancel = true;
  return push(a);
}
DialogScript& DialogScript::answerOpen(const QStringList& paths, int filterIndex) {
  Answer a{Kind::Open};
  a.paths = paths;
  a.filterIndex = filterIndex;
  // An empty list is queued as a cancel, so the dialog code never receives an accepted answer
  // without a file.
  a.cancel = paths.isEmpty();
  return push(a);
}
DialogScript& DialogScript::answerSave(const QString& path, int filterIndex) {
  Answer a{Kind::Save};
  a.paths = QStringList{path};
  a.filterIndex = filterIndex;
  a.cancel = path.isEmpty();
  return push(a);
}
DialogScript& DialogScript::cancelFile() {
  Answer a{Kind::Open};
  a.cancel = true;
  // take() looks for this marker text to let the answer serve a save dialog too, although its kind
  // is Open.
  a.text = "any-file";
  return push(a);
}
DialogScript& DialogScript::answerColor(uint32_t colour) {
  Answer a{Kind::Color};
  a.colour = colour;
  return push(a);
}
DialogScript& DialogScript::cancelColor() {
  Answer a{Kind::Color};
  a.cancel = true;
  return push(a);
}
DialogScript& DialogScript::answerFolder(const QString& path) {
  Answer a{Kind::Folder};
  a.text = path;
  a.cancel = path.isEmpty();
  return push(a);
}
DialogScript& DialogScript::answerPopup(const QString& menuName) {
  Answer a{Kind::Popup};
  a.text = menuName;
  return push(a);
}
DialogScript& DialogScript::answerModal(std::function<void(Form&)> action) {
  Answer a{Kind::Modal};
  a.modal = std::move(action);
  return push(a);
}
DialogScript& DialogScript::whileOpen(std::function<void()> action) {
  // Attaches to the newest answer still queued, so it must follow the answer call directly; with
  // an empty queue the action is dropped.
  if (!queue_.empty()) queue_.back().whileOpen = std::move(action);
  return *this;
}

// The reference points into shown_, so the next recorded dialog or a clear may invalidate it; copy
// what must last longer.
const DialogScript::Shown& DialogScript::last() const {
  if (shown_.empty()) throw std::logic_error("no dialog was shown");
  return shown_.back();
}

std::vector<DialogScript::Shown> DialogScript::shownOf(Kind k) const {
  std::vector<Shown> out;
  for (const Shown& s : shown_)
    if (s.kind == k) out.push_back(s);
  return out;
}

bool DialogScript::take(const Shown& shown, Answer& out) {
  // Recorded before any check, so a dialog that fails for lack of an answer still appears in
  // shown().
  shown_.push_back(shown);
  QString what = QString("%1 \"%2\" (%3)").arg(kindName(shown.kind), shown.text, shown.title);
  if (queue_.empty()) {
    fail("no answer queued for " + what);
    return false;
  }
  Answer& front = queue_.front();
  // A cancelled file dialog answers open and save alike.
  bool anyFile = front.text == "any-file" && (shown.kind == Kind::Open || shown.kind == Kind::Save);
  // On a mismatch the answer stays at the front, and a later dialog of its kind can still take it.
  if (front.kind != shown.kind && !anyFile) {
    fail(QString("a %1 answer is queued but %2 was shown").arg(kindName(front.kind), what));
    return false;
  }
  out = std::move(front);
  queue_.pop_front();
  return true;
}

void DialogScript::fail(const QString& message) {
  // With a handler set this returns normally, so callers must go on to give their cancel value.
  if (failure_) failure_(message);
  else throw UnscriptedDialog(message.toStdString());
}

bool dialogsScripted() {
  // Offscreen, this holds even before activate(); the dialog then reaches take() and fails there
  // if nothing is queued.
  return DialogScript::instance().active() || QGuiApplication::platformName() == QLatin1String("offscreen");
}

}  // namespace platform::ui
