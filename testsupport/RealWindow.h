#pragma once
// Real-window tests: the real executable from the program folder on its own X server (Xvfb),
// driven with xdotool as a user would, read back through the window titles, the files it writes
// and the program's probe (platform/ui/Probe.h). One Xvfb serves every scenario of a test
// executable; each scenario gets its own home, settings, drive C and scratch folders.
//
//   class EditorWindow : public suite::test::RealWindowTest {};
//   TEST_F(EditorWindow, OpensAFile) {
//     auto& app = start("Quorvel");
//     QString w = app.waitForWindow("^Quorvel");
//     app.key("ctrl+o");
//     app.waitForWindow("Open");  app.type(path);  app.key("Return");
//     EXPECT_TRUE(app.waitFor([&] { return app.statusText(1).contains("Length"); }));
//     app.key("ctrl+q");
//     EXPECT_EQ(app.finish(), 0);
//   }
// A failing scenario leaves a screenshot and the program's output in the test output folder
// ($SUITE_TEST_OUTPUT_DIR, else <build>/test-output).
#include "testsupport/TestEnvironment.h"

#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace suite::test {

// Polls `condition` every few milliseconds until it holds or `timeoutMs` passes; Qt events are
// processed between polls. True when it held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 15000);

namespace detail {
inline std::string printable(const QString& s) { return '"' + s.toStdString() + '"'; }
inline std::string printable(const QStringList& l) { return printable(l.join(QLatin1Char('|'))); }
template <class T>
std::string printable(const T& v) { return ::testing::PrintToString(v); }
}  // namespace detail

// Waits until `read()` gives `expected`; when it never does, the failure names the last value read:
//   EXPECT_TRUE(becomes([&] { return text("Label8"); }, QString("0%")));
template <class Read, class T>
::testing::AssertionResult becomes(Read read, const T& expected, int timeoutMs = 15000) {
  auto last = read();
  if (waitUntil([&] { return (last = read()) == expected; }, timeoutMs)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "still " << detail::printable(last) << " after " << timeoutMs
                                       << " ms, not " << detail::printable(decltype(last)(expected));
}

// The X server of this test executable, started on first use and stopped when the executable
// ends. Empty display when Xvfb is not installed.
class XServer {
public:
  static XServer& shared();
  QString display() const { return display_; }
  bool ok() const { return !display_.isEmpty(); }
  ~XServer();

private:
  XServer();
  QProcess proc_;
  QString display_;
};

// One control of a window as the probe saw it.
struct ProbedControl {
  QString name, className, text;
  QRect rect;  // on screen
  bool enabled = false, focus = false, icon = false;
  std::optional<bool> checked;
  std::optional<int> value;  // sliders; list boxes, list views and combo boxes: the current row (-1 for none)
  QStringList texts;  // unnamed labels inside (status panels)
  QStringList items;  // list boxes and combo boxes: the items; list views: the rows, columns joined by tabs
};

// One item of an open menu as the probe saw it.
struct ProbedMenuItem {
  QString text, shortcut;
  bool checked = false, enabled = false, visible = false, submenu = false;
  QPoint centre;  // on screen, when the menu is shown
};

class RealApp {
public:
  RealApp(const QString& program, const QStringList& args, const QProcessEnvironment& env,
          const QString& outputPrefix);
  ~RealApp();

  // ---- Windows ----
  // The id of the first visible window whose title matches the regular expression, waiting up
  // to timeoutMs; empty when none came.
  QString waitForWindow(const QString& titleRegex, int timeoutMs = 20000);
  // Waits until no visible window matches.
  bool waitWindowGone(const QString& titleRegex, int timeoutMs = 15000);
  QStringList windows(const QString& titleRegex);
  QString title(const QString& windowId);
  QRect geometry(const QString& windowId);
  void activate(const QString& windowId);
  // The window's close box: asks the window to close as a window manager does (WM_DELETE_WINDOW).
  bool closeWindow(const QString& windowId);

  // ---- Input (to the focused window; xdotool key names: "ctrl+a", "Delete", "space") ----
  void key(const QString& keys);
  void keyDown(const QString& key);
  void keyUp(const QString& key);
  void type(const QString& text);
  // Clicks at a point on screen (button 1 left, 3 right).
  void clickAt(QPoint screen, int button = 1);
  // Presses `button` at `from`, moves to `to` in steps while holding it, and lets go there.
  void drag(QPoint from, QPoint to, int button = 1);
  // Clicks the middle of a control named as the program names it ("Image5", "HS(2)").
  bool click(const QString& controlName, int button = 1);
  // Answers an open, save or folder dialog as a user does: types the path into its name box and
  // presses Enter. False when no window matching the title came or it stayed open.
  bool answerFileDialog(const QString& titleRegex, const QString& path);
  // Opens a top-level menu by clicking its title, then chooses an item by its text (access-key
  // ampersands ignored); submenus are walked with further texts.
  bool chooseMenu(const QStringList& path);
  // Chooses an item of the pop-up menu that opens (after a click that pops it up) by its text;
  // submenus are walked with further texts.
  bool choosePopup(const QStringList& path);

  // ---- Reading the program's state (through its probe) ----
  QJsonObject probe();
  // A control by name; with `windowTitleRegex`, only in the windows whose title matches.
  std::optional<ProbedControl> control(const QString& name, const QString& windowTitleRegex = {});
  // Text of a status bar's panel n (from 1), read through the probe.
  QString statusText(int panel, const QString& statusBarName = QStringLiteral("StatusBar1"));
  QString focusName();
  // The message of the first visible message or input box whose title matches; empty when none.
  QString boxText(const QString& titleRegex);
  // Items of the open menu whose title or items match; the last opened when title is empty.
  QList<ProbedMenuItem> openMenu();
  QStringList menuBar();

  // ---- Waiting ----
  bool waitFor(const std::function<bool()>& condition, int timeoutMs = 15000) {
    return waitUntil(condition, timeoutMs);
  }
  bool waitForFile(const QString& path, int timeoutMs = 15000);

  // ---- Ending ----
  bool running() const;
  // Waits for the program to end by itself; its exit code, or -1 when it had to be killed or
  // crashed.
  int finish(int timeoutMs = 20000);
  // Ends the program at once (SIGKILL), as a crash or a power cut would, and waits for it.
  void kill();
  // Standard error so far.
  QString errors() const;
  // Screenshot of the whole screen into the output folder; returns the path.
  QString screenshot(const QString& tag);
  // One line per shown window: its title and, for a message box, its text (for failure reports).
  QString shownWindows();
  // The folders the program uses.
  QString home() const;
  // Where this scenario's screenshots and output go ("<folder>/<suite>.<test>").
  QString outputPrefix() const { return outputPrefix_; }

private:
  QStringList xdo(const QStringList& args, int* rc = nullptr);
  bool walkMenus(const QStringList& path, int firstLevel);
  void ensureFocus();
  QProcess proc_;
  QString probeFile_, outputPrefix_, errFile_;
  bool finished_ = false;
};

// Fixture: a RealApp per scenario, with this test's own folders; skips when Xvfb or xdotool is
// missing. On failure it saves a screenshot and the program's output.
class RealWindowTest : public SuiteTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // Starts a program from the program folder ("Quorvel").
  RealApp& start(const QString& program, const QStringList& args = {});
  // Gives the programs of this scenario a program folder of their own (links to the programs, a
  // copy of their data), for programs that write beside themselves; call before start(). Returns
  // its path.
  QString ownProgramFolder();
  // The folder holding the home, settings, drive C and scratch folders of the program.
  QString homeDir() const;
  QString settingsFile() const;
  // Where a failing scenario's files go.
  static QString outputDir();

private:
  std::unique_ptr<RealApp> app_;
  QString programDir_;
};

}  // namespace suite::test
