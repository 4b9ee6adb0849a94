#pragma once
// Scripting of every box, dialog, pop-up menu and modal form in tests.
//
// While the script is active no real dialog opens: each one takes the next queued answer (first
// in, first out) and is recorded with its text, title, buttons and icon. A dialog shown with no
// answer queued, or with an answer of another kind at the front, is a failure: the failure
// handler runs (the UiTest fixture makes it a test failure) and the dialog returns its cancel
// value at once — nothing ever waits. Without a failure handler an UnscriptedDialog is thrown.
//
//   DialogScript::instance().answerMsgBox(vbYes);
//   form->Command1.Click();
//   EXPECT_EQ(DialogScript::instance().last().text, "Overwrite?");
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

namespace platform::ui {

class Form;

struct UnscriptedDialog : std::logic_error {
  using std::logic_error::logic_error;
};

class DialogScript {
public:
  enum class Kind { MsgBox, InputBox, Open, Save, Color, Folder, Popup, Modal };

  struct Shown {
    Kind kind;
    QString text;      // prompt / message
    QString title;     // title (dialog title, form name of a modal form, menu name of a pop-up)
    int buttons = 0;   // MsgBox: the button set (Buttons & 7)
    int icon = 0;      // MsgBox: vbCritical, vbQuestion, vbExclamation, vbInformation or 0
    int defaultButton = 0;  // 0, 1, 2 (from vbDefaultButton2/3)
    QString filter;    // common dialogs
    int filterIndex = 0;
    QString initDir;
    QString fileName;  // common dialogs: the name passed in; InputBox: the default text
    int flags = 0;
    QStringList items; // Popup: the captions of the visible items
    bool positioned = false;  // InputBox: placed at x, y (twips from the screen's top-left) rather than centred
    int x = 0, y = 0;
  };

  static DialogScript& instance();

  void activate();
  void deactivate();  // also clears answers, records and the handler
  bool active() const { return active_; }
  void setFailureHandler(std::function<void(const QString&)> handler);

  // ---- Answers ----
  DialogScript& answerMsgBox(int result);
  DialogScript& answerInput(const QString& text);
  DialogScript& cancelInput();
  // filterIndex 0 keeps the one the dialog was given.
  DialogScript& answerOpen(const QStringList& nativePaths, int filterIndex = 0);
  DialogScript& answerSave(const QString& nativePath, int filterIndex = 0);
  DialogScript& cancelFile();
  DialogScript& answerColor(uint32_t colour);
  DialogScript& cancelColor();
  DialogScript& answerFolder(const QString& nativePath);  // "" = Cancel
  DialogScript& answerPopup(const QString& menuName);     // "" = dismissed
  // A modal form: the action runs inside its modal loop (close it there: Hide or Unload).
  DialogScript& answerModal(std::function<void(Form&)> action);
  // Runs while the dialog of the last queued answer is open (before it answers): timers may tick.
  DialogScript& whileOpen(std::function<void()> action);

  // ---- Records ----
  const std::vector<Shown>& shown() const { return shown_; }
  const Shown& last() const;  // throws when nothing was shown
  std::vector<Shown> shownOf(Kind k) const;
  void clearShown() { shown_.clear(); }
  int pending() const { return int(queue_.size()); }

  // ---- Layer side ----
  struct Answer {
    Kind kind;
    bool cancel = false;
    int result = 0;
    QString text;
    QStringList paths;
    int filterIndex = 0;
    uint32_t colour = 0;
    std::function<void(Form&)> modal;
    std::function<void()> whileOpen;
  };
  // Records the dialog and takes its answer; nullopt-like: returns false after reporting failure.
  bool take(const Shown& shown, Answer& out);
  void fail(const QString& message);

private:
  DialogScript& push(Answer a);
  bool active_ = false;
  std::deque<Answer> queue_;
  std::vector<Shown> shown_;
  std::function<void(const QString&)> failure_;
};

// True when boxes must not open for real: the script is active, or Qt runs offscreen (where a real
// modal dialog could never be answered).
bool dialogsScripted();

const char* kindName(DialogScript::Kind k);

}  // namespace platform::ui
