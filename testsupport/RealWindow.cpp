/*
 * Starts programs on a private X display and works them from outside as a user would: xdotool
 * sends keys and clicks, xcb does the rest, and a JSON snapshot written by the program tells what
 * is on screen. Finding controls, walking menus and reading texts each take a fresh snapshot
 * through probe. With no window manager on the display, RealApp itself raises windows and hands
 * out the focus. RealWindowTest gives the program a home folder inside the test's temporary folder
 * and owns the running program, while the display is shared by the tests of one executable.
 */
#include "testsupport/RealWindow.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sys/prctl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#ifndef SUITE_PROGRAM_DIR
// Stands in when the build sets no folder; an environment variable of the same name goes before
// either.
#define SUITE_PROGRAM_DIR ""
#endif
#ifndef SUITE_TEST_OUTPUT_DIR
#define SUITE_TEST_OUTPUT_DIR ""
#endif

namespace suite::test {

namespace {

// Short poll step: the programs answer within milliseconds, the deadline bounds the wait.
constexpr int kPollMs = 25;

// Events are handled first so that QProcess objects here can notice output and exits.
// processEvents returns early when nothing is left to do, so the sleep is what spaces the polls.
void pause(int ms) {
  QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
  QThread::msleep(ms);
}

QString envOr(const char* name, const QString& fallback) {
  QString v = qEnvironmentVariable(name);
  return v.isEmpty() ? fallback : v;
}

// The child ends with the test executable, even when that is killed.
void dieWithParent(QProcess& p) {
  // The modifier runs in the child between fork and exec, and the setting survives the exec. Linux
  // ties it to the thread that forked, so a program started from a passing thread would be ended
  // along with that thread.
  p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// A doubled ampersand stands for a real one and is parked as character 1 while the single ones go:
// "Cut && &Paste" becomes "Cut & Paste".
QString stripAmp(QString s) {
  s.replace(QLatin1String("&&"), QStringLiteral("\x01"));
  s.remove(QLatin1Char('&'));
  s.replace(QChar(1), QLatin1Char('&'));
  return s;
}

// A menu item's text as a user reads it: no access-key ampersands, no shortcut after the tab.
QString itemText(const QString& s) { return stripAmp(s.section(QLatin1Char('\t'), 0, 0)); }

}  // namespace

// The condition is tested before the deadline, so it runs at least once even with a timeout of 0,
// and once more after the last pause. A slow condition is not cut short and can run past the
// timeout.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (true) {
    if (condition()) return true;
    if (deadline.hasExpired()) return false;
    pause(kPollMs);
  }
}

// ---- XServer ----

XServer& XServer::shared() {
  static XServer s;
  return s;
}

XServer::XServer() {
  if (QStandardPaths::findExecutable("Xvfb").isEmpty()) return;
  // A display number of our own: the lock file decides between executables starting together.
  int base = 200 + int(::getpid() % 500);
  // Process id 1234 gives the numbers 434 to 473. A lock file rules a number out; when two
  // executables still pick the same one, the server that loses quits and its loop goes on to the
  // next number.
  for (int n = base; n < base + 40; ++n) {
    if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) continue;
    dieWithParent(proc_);
    proc_.setStandardOutputFile(QProcess::nullDevice());
    proc_.setStandardErrorFile(QProcess::nullDevice());
    proc_.start("Xvfb", {QStringLiteral(":%1").arg(n), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                         "-noreset"});
    if (!proc_.waitForStarted(5000)) return;
    QString sock = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
    // The wait also ends when Xvfb quits, so the state is asked again before the display is taken.
    bool up = waitUntil([&] { return proc_.state() != QProcess::Running || QFile::exists(sock); }, 10000);
    if (up && proc_.state() == QProcess::Running) {
      // Set before the wait below, whose client needs it in DISPLAY.
      display_ = QStringLiteral(":%1").arg(n);
      // Ready when a client can talk to it.
      waitUntil([&] {
        QProcess x;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        x.setProcessEnvironment(env);
        x.start("xdotool", {"getdisplaygeometry"});
        return x.waitForFinished(2000) && x.exitCode() == 0;
      }, 10000);
      return;
    }
    // The same process object is used for the next number and cannot be started while it still
    // runs.
    proc_.kill();
    proc_.waitForFinished(2000);
  }
}

XServer::~XServer() {
  if (proc_.state() == QProcess::NotRunning) return;
  // Asked to terminate, Xvfb removes its lock file. After a kill the file stays, and the search
  // above would pass over that number from then on.
  proc_.terminate();
  if (!proc_.waitForFinished(3000)) {
    proc_.kill();
    proc_.waitForFinished(3000);
  }
}

// ---- RealApp ----

RealApp::RealApp(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                 const QString& outputPrefix)
    : outputPrefix_(outputPrefix) {
  // HOME must be set in env: the snapshot, both output files and the working directory are placed
  // there.
  QString home = env.value("HOME");
  probeFile_ = QDir(home).filePath("ui-probe.json");
  errFile_ = QDir(home).filePath("stderr.txt");
  QProcessEnvironment e = env;
  e.insert("SUITE_UI_PROBE", probeFile_);
  proc_.setProcessEnvironment(e);
  proc_.setStandardOutputFile(QDir(home).filePath("stdout.txt"));
  proc_.setStandardErrorFile(errFile_);
  dieWithParent(proc_);
  QString exe = QDir(env.value("SUITE_PROGRAM_DIR")).filePath(program);
  proc_.setWorkingDirectory(home);
  // A failed start is not reported from here; running() is false afterwards. An absolute program
  // path is used as it is, without the program folder.
  proc_.start(exe, args);
  proc_.waitForStarted(10000);
}

RealApp::~RealApp() {
  if (proc_.state() != QProcess::NotRunning) {
    proc_.kill();
    proc_.waitForFinished(5000);
  }
}

// Each call is one run of xdotool, in the program's own environment so that it reaches the same
// display. Callers take an empty list to mean that nothing was found; rc becomes -1 when xdotool
// crashed.
QStringList RealApp::xdo(const QStringList& args, int* rc) {
  QProcess x;
  auto env = proc_.processEnvironment();
  x.setProcessEnvironment(env);
  x.start("xdotool", args);
  x.waitForFinished(10000);
  if (rc) *rc = x.exitStatus() == QProcess::NormalExit ? x.exitCode() : -1;
  return QString::fromLocal8Bit(x.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QStringList RealApp::windows(const QString& titleRegex) {
  return xdo({"search", "--onlyvisible", "--name", titleRegex});
}

QString RealApp::waitForWindow(const QString& titleRegex, int timeoutMs) {
  // A program may show a window of the same title in passing while it starts (a form shown and
  // hidden as it loads); on a loaded machine that one can be seen first. Take the newest window
  // only once the matching windows have stayed the same over a few polls.
  QString id;
  QStringList last;
  int same = 0;
  waitUntil([&] {
    const QStringList w = windows(titleRegex);
    // The first sight of a window gives 0 and the sixth equal poll after it gives 6, so the list
    // must hold through seven polls in a row. A change or an empty list starts the count again.
    same = (!w.isEmpty() && w == last) ? same + 1 : 0;
    last = w;
    if (same >= 6) id = w.last();
    // Gives up early when the program has ended; the id is then empty.
    return !id.isEmpty() || !running();
  }, timeoutMs);
  if (!id.isEmpty()) activate(id);
  return id;
}

bool RealApp::waitWindowGone(const QString& titleRegex, int timeoutMs) {
  // Also true once the program has ended, since its windows go with it.
  return waitUntil([&] { return windows(titleRegex).isEmpty(); }, timeoutMs);
}

QString RealApp::title(const QString& windowId) {
  QStringList out = xdo({"getwindowname", windowId});
  return out.isEmpty() ? QString() : out.first();
}

QRect RealApp::geometry(const QString& windowId) {
  QStringList out = xdo({"getwindowgeometry", "--shell", windowId});
  // moveLeft and moveTop keep the size, where setLeft and setTop would change it, so the order of
  // the lines does not matter. With no output the rectangle stays empty.
  QRect r;
  for (const QString& l : out) {
    QString k = l.section('=', 0, 0), v = l.section('=', 1);
    if (k == "X") r.moveLeft(v.toInt());
    if (k == "Y") r.moveTop(v.toInt());
    if (k == "WIDTH") r.setWidth(v.toInt());
    if (k == "HEIGHT") r.setHeight(v.toInt());
  }
  return r;
}

namespace {

// A connection of our own to the program's X server, for what xdotool cannot do.
class XConnection {
public:
  explicit XConnection(const QString& display) : c_(xcb_connect(display.toLocal8Bit().constData(), nullptr)) {}
  ~XConnection() {
    if (c_) xcb_disconnect(c_);
  }
  // xcb_connect returns an object even when it fails, so the error state is what tells.
  bool ok() const { return c_ && !xcb_connection_has_error(c_); }
  xcb_atom_t atom(const char* name) {
    // The 0 asks the server to make the atom when no client has named it yet. Replies belong to
    // the caller and are released with free, here and below.
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
  }
  // The window a dialog is shown over (WM_TRANSIENT_FOR), 0 for none.
  xcb_window_t transientFor(xcb_window_t w) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t owner = 0;
    // A window without the property gives a reply of length 0 and a window that is gone gives no
    // reply; both leave the owner at 0.
    if (r && xcb_get_property_value_length(r) >= int(sizeof(xcb_window_t)))
      owner = *static_cast<xcb_window_t*>(xcb_get_property_value(r));
    std::free(r);
    return owner;
  }
  bool viewable(xcb_window_t w) {
    xcb_get_window_attributes_reply_t* attrs = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
    const bool onScreen = attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attrs);
    return onScreen;
  }
  // Sends the close request a window manager sends for the title bar's close button, and waits
  // for the server to take it (a connection closed at once may lose it). False when it refused.
  bool requestClose(xcb_window_t w) {
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = atom("WM_PROTOCOLS");
    ev.data.data32[0] = atom("WM_DELETE_WINDOW");
    ev.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server hands the event to the client that created the window,
    // whatever events that client selected.
    xcb_generic_error_t* error =
        xcb_request_check(c_, xcb_send_event_checked(c_, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev)));
    std::free(error);
    return error == nullptr;
  }

private:
  xcb_connection_t* c_;
};

}  // namespace

void RealApp::activate(const QString& windowId) {
  // No window manager: raising and giving the focus is ours to do. As a window manager would, the
  // dialogs shown over the window stay above it and the newest of them takes the focus.
  xdo({"windowraise", windowId});
  QString focus = windowId;
  XConnection x(proc_.processEnvironment().value("DISPLAY"));
  if (x.ok()) {
    for (const QString& w : xdo({"search", "--onlyvisible", "--pid", QString::number(proc_.processId())})) {
      // Only dialogs directly over this window count. Each one raised goes above the one before,
      // so the last in the list ends up on top and with the focus.
      if (w == windowId || x.transientFor(xcb_window_t(w.toULong())) != xcb_window_t(windowId.toULong())) continue;
      xdo({"windowraise", w});
      focus = w;
    }
  }
  xdo({"windowfocus", focus});
}

bool RealApp::closeWindow(const QString& windowId) {
  bool ok = false;
  const xcb_window_t window = windowId.toUInt(&ok);
  // An empty id, which waitForWindow returns when nothing came, is turned away here.
  if (!ok) return false;
  XConnection x(XServer::shared().display());
  // A request to a window that is not on screen is lost without a word: say so instead.
  return x.ok() && x.viewable(window) && x.requestClose(window);
}

// With no window manager nobody hands the focus back when a dialog closes, nor gives it to a
// dialog shown over the focused window: keys go to one of the program's windows, the newest shown,
// and to the dialog over it, as a desktop would do.
void RealApp::ensureFocus() {
  const QStringList ours = xdo({"search", "--onlyvisible", "--pid", QString::number(proc_.processId())});
  if (ours.isEmpty()) return;
  const QStringList focus = xdo({"getwindowfocus"});
  // The focus is nowhere or on a window that is not the program's: the last window listed gets it.
  if (focus.isEmpty() || !ours.contains(focus.first())) {
    activate(ours.last());
    return;
  }
  XConnection x(XServer::shared().display());
  if (!x.ok()) return;
  const xcb_window_t focused = xcb_window_t(focus.first().toULong());
  for (const QString& w : ours)
    if (x.transientFor(xcb_window_t(w.toULong())) == focused) {
      // The focused window is passed on, not the dialog: activate finds the dialogs over it and
      // gives the focus to the newest.
      activate(focus.first());
      return;
    }
}

void RealApp::key(const QString& keys) {
  ensureFocus();
  xdo({"key", "--clearmodifiers", keys});
}
// The key stays down until keyUp is called with the same name.
void RealApp::keyDown(const QString& k) {
  ensureFocus();
  xdo({"keydown", k});
}
// Does not call ensureFocus, so the focus stays wherever the held key has taken it.
void RealApp::keyUp(const QString& k) { xdo({"keyup", k}); }
void RealApp::type(const QString& text) {
  ensureFocus();
  xdo({"type", "--delay", "5", text});
}

// The point is in screen coordinates, as no window is given to mousemove; the rectangles and
// centres from the probe are used here unchanged.
void RealApp::clickAt(QPoint p, int button) {
  xdo({"mousemove", QString::number(p.x()), QString::number(p.y())});
  xdo({"click", QString::number(button)});
}

void RealApp::drag(QPoint from, QPoint to, int button) {
  xdo({"mousemove", QString::number(from.x()), QString::number(from.y())});
  xdo({"mousedown", QString::number(button)});
  constexpr int kSteps = 8;
  for (int i = 1; i <= kSteps; ++i) {
    // Moving in steps with the button held lets the program see a drag and not one jump.
    // Multiplying before dividing makes the last step land exactly on the target: from (0,0) to
    // (80,40) the third step is (30,15) and the eighth (80,40).
    const QPoint at = from + (to - from) * i / kSteps;
    xdo({"mousemove", QString::number(at.x()), QString::number(at.y())});
  }
  xdo({"mouseup", QString::number(button)});
}

bool RealApp::click(const QString& controlName, int button) {
  auto c = control(controlName);
  // A control without an area has no point to click.
  if (!c || c->rect.isEmpty()) return false;
  clickAt(c->rect.center(), button);
  return true;
}

bool RealApp::answerFileDialog(const QString& titleRegex, const QString& path) {
  if (waitForWindow(titleRegex).isEmpty()) return false;
  // Keys sent sooner would go to another control, so the name field gets up to 5 s to take the
  // focus.
  waitUntil([&] { return focusName() == "fileNameEdit"; }, 5000);
  // Selects the name already in the field, so that the typed path replaces it.
  key("ctrl+a");
  type(path);
  key("Return");
  return waitWindowGone(titleRegex);
}

bool RealApp::chooseMenu(const QStringList& path) {
  if (path.isEmpty()) return false;
  QJsonObject snap = probe();
  for (const auto& wv : snap["windows"].toArray()) {
    for (const auto& iv : wv.toObject()["menubar"].toArray()) {
      QJsonObject it = iv.toObject();
      // Both sides lose their ampersands, so a path may say "File" or "&File". An item without cx
      // has no place to click.
      if (stripAmp(it["text"].toString()) != stripAmp(path.first()) || !it.contains("cx")) continue;
      clickAt({it["cx"].toInt(), it["cy"].toInt()});
      // For {"File", "Save"} the bar item has been clicked and {"Save"} is left to find in the
      // first open menu.
      return walkMenus(path.mid(1), 1);
    }
  }
  return false;
}

bool RealApp::choosePopup(const QStringList& path) { return walkMenus(path, 1); }

// Clicks path[k] in the (firstLevel + k)-th open menu, waiting for each to show.
bool RealApp::walkMenus(const QStringList& path, int firstLevel) {
  for (int k = 0; k < path.size(); ++k) {
    const int level = firstLevel + k;
    QPoint target;
    bool found = waitUntil([&] {
      QJsonArray menus = probe()["menus"].toArray();
      // After a click that opens a submenu the parent is still the last menu for a moment. Asking
      // for as many open menus as the level keeps the search from clicking an item of the same
      // name in the parent.
      if (menus.size() < level) return false;
      for (const auto& mi : menus[menus.size() - 1].toObject()["items"].toArray()) {
        QJsonObject m = mi.toObject();
        // A menu text of "&Save", a tab and "Ctrl+S" matches the path entry "Save".
        if (itemText(m["text"].toString()) == stripAmp(path[k]) && m.contains("cx")) {
          target = {m["cx"].toInt(), m["cy"].toInt()};
          return true;
        }
      }
      return false;
    }, 5000);
    if (!found) {
      // An open menu takes the keys and clicks that follow, so a failed walk backs out.
      key("Escape");
      return false;
    }
    clickAt(target);
  }
  return true;
}

// SIGUSR1 ends a process that has no handler for it, so the program must have set up its own
// before the first probe. Waiting for a window first needs no probe. The result is empty when the
// program is not running or does not answer in time, and callers then find no windows, controls or
// menus.
QJsonObject RealApp::probe() {
  if (!running()) return {};
  // With the old snapshot gone, a file found after the signal is a new one.
  QFile::remove(probeFile_);
  ::kill(pid_t(proc_.processId()), SIGUSR1);
  QJsonObject result;
  waitUntil([&] {
    QFile f(probeFile_);
    // No file yet means wait on, unless the program has ended and none will come.
    if (!f.open(QIODevice::ReadOnly)) return !running();
    QJsonDocument d = QJsonDocument::fromJson(f.readAll());
    // A file read while still being written does not parse as an object and is read again at the
    // next poll.
    if (!d.isObject()) return false;
    result = d.object();
    return true;
  }, 10000);
  return result;
}

std::optional<ProbedControl> RealApp::control(const QString& name, const QString& windowTitleRegex) {
  QJsonObject snap = probe();
  const QRegularExpression window(windowTitleRegex);
  for (const auto& wv : snap["windows"].toArray()) {
    // The expression is not anchored, so a part of the title is enough. Without one the first
    // control of that name in any window is taken, which matters when two windows use the same
    // name.
    if (!windowTitleRegex.isEmpty() && !window.match(wv.toObject()["title"].toString()).hasMatch()) continue;
    for (const auto& cv : wv.toObject()["controls"].toArray()) {
      QJsonObject c = cv.toObject();
      if (c["name"].toString() != name) continue;
      ProbedControl p;
      p.name = name;
      p.className = c["class"].toString();
      p.text = c["text"].toString();
      QJsonObject r = c["rect"].toObject();
      p.rect = QRect(r["x"].toInt(), r["y"].toInt(), r["w"].toInt(), r["h"].toInt());
      p.enabled = c["enabled"].toBool();
      p.focus = c["focus"].toBool();
      p.icon = c["icon"].toBool();
      // Fields the probe does not give for this control keep their defaults.
      if (c.contains("checked")) p.checked = c["checked"].toBool();
      if (c.contains("value")) p.value = c["value"].toInt();
      for (const auto& t : c["texts"].toArray()) p.texts << t.toString();
      for (const auto& t : c["items"].toArray()) p.items << t.toString();
      return p;
    }
  }
  return std::nullopt;
}

QString RealApp::statusText(int panel, const QString& statusBarName) {
  auto c = control(statusBarName);
  // Panels count from 1, so panel 1 reads texts[0]; a number out of range gives an empty text.
  if (!c || panel < 1 || panel > c->texts.size()) return {};
  return c->texts[panel - 1];
}

QString RealApp::focusName() { return probe()["focus"].toString(); }

QString RealApp::boxText(const QString& titleRegex) {
  const QRegularExpression re(titleRegex);
  for (const auto& wv : probe()["windows"].toArray()) {
    const QJsonObject w = wv.toObject();
    // Windows without a boxText are passed over even when their title matches.
    if (w.contains("boxText") && re.match(w["title"].toString()).hasMatch()) return w["boxText"].toString();
  }
  return {};
}

QList<ProbedMenuItem> RealApp::openMenu() {
  QList<ProbedMenuItem> items;
  QJsonArray menus = probe()["menus"].toArray();
  if (menus.isEmpty()) return items;
  // The last menu is the one opened most recently. Hidden and disabled items are listed too, with
  // their flags, and an item without a position gets the centre (0,0).
  for (const auto& mi : menus.last().toObject()["items"].toArray()) {
    QJsonObject m = mi.toObject();
    ProbedMenuItem p;
    p.text = m["text"].toString();
    p.shortcut = m["shortcut"].toString();
    p.checked = m["checked"].toBool();
    p.enabled = m["enabled"].toBool();
    p.visible = m["visible"].toBool();
    p.submenu = m["submenu"].toBool();
    p.centre = {m["cx"].toInt(), m["cy"].toInt()};
    items << p;
  }
  return items;
}

QStringList RealApp::menuBar() {
  QStringList out;
  // Hidden items are left out. The texts keep their access-key ampersands, unlike those compared
  // in chooseMenu.
  for (const auto& wv : probe()["windows"].toArray())
    for (const auto& iv : wv.toObject()["menubar"].toArray())
      if (iv.toObject()["visible"].toBool()) out << iv.toObject()["text"].toString();
  return out;
}

bool RealApp::waitForFile(const QString& path, int timeoutMs) {
  // A file exists before its first bytes are written, hence the size. QFileInfo remembers what it
  // has read, so each poll makes new ones.
  return waitUntil([&] { return QFileInfo(path).isFile() && QFileInfo(path).size() > 0; }, timeoutMs);
}

bool RealApp::running() const { return proc_.state() != QProcess::NotRunning; }

int RealApp::finish(int timeoutMs) {
  finished_ = true;
  // waitForFinished(0) lets QProcess notice an exit without blocking.
  bool ended = waitUntil([&] { return proc_.state() == QProcess::NotRunning || proc_.waitForFinished(0); }, timeoutMs);
  if (!ended) {
    // Taken before the kill, which would clear the window that kept the program from ending.
    screenshot("did-not-exit");
    proc_.kill();
    proc_.waitForFinished(5000);
    return -1;
  }
  return proc_.exitStatus() == QProcess::NormalExit ? proc_.exitCode() : -1;
}

void RealApp::kill() {
  finished_ = true;
  proc_.kill();
  // Waits for the process to be gone, so that a test can then look at the files it left.
  proc_.waitForFinished(10000);
}

QString RealApp::errors() const {
  // Can be read while the program still runs; it then holds what has been written so far.
  QFile f(errFile_);
  return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

QString RealApp::screenshot(const QString& tag) {
  // The prefix "out/Suite.Case" and the tag "failed" give "out/Suite.Case-failed.png". The path is
  // returned whether or not the picture could be taken.
  QString path = outputPrefix_ + "-" + tag + ".png";
  QDir().mkpath(QFileInfo(path).absolutePath());
  QProcess p;
  p.setProcessEnvironment(proc_.processEnvironment());
  p.start("import", {"-window", "root", path});
  p.waitForFinished(15000);
  return path;
}

QString RealApp::shownWindows() {
  QString out;
  // Needs a probe, so the text is empty once the program has ended.
  for (const auto& wv : probe()["windows"].toArray()) {
    const QJsonObject w = wv.toObject();
    out += QStringLiteral("  window \"%1\"").arg(w["title"].toString());
    if (w.contains("boxText")) out += QStringLiteral(": \"%1\"").arg(w["boxText"].toString());
    out += QLatin1Char('\n');
  }
  return out;
}

QString RealApp::home() const { return proc_.processEnvironment().value("HOME"); }

// ---- RealWindowTest ----

namespace {
// The screen at the moment of a scenario's first failure, while the program still shows it.
RealApp* g_current = nullptr;
// One picture per test: SetUp clears it, and the first failure that finds the program running sets
// it.
bool g_shot = false;

class ShotOnFailure : public ::testing::EmptyTestEventListener {
  void OnTestPartResult(const ::testing::TestPartResult& r) override {
    // Assertions call this as they fail, before the test goes on and changes the screen. A program
    // that has ended has nothing left to show.
    if (!r.failed() || g_shot || !g_current || !g_current->running()) return;
    g_shot = true;
    std::cerr << "screenshot: " << g_current->screenshot("failed").toStdString() << "\n"
              << g_current->shownWindows().toStdString();
  }
};
}  // namespace

QString RealWindowTest::outputDir() {
  return envOr("SUITE_TEST_OUTPUT_DIR", QStringLiteral(SUITE_TEST_OUTPUT_DIR));
}

void RealWindowTest::SetUp() {
  SuiteTest::SetUp();
  // googletest owns an appended listener and keeps it for the whole run, so one serves all the
  // tests.
  static bool listening = false;
  if (!listening) {
    listening = true;
    ::testing::UnitTest::GetInstance()->listeners().Append(new ShotOnFailure);
  }
  g_shot = false;
  if (QStandardPaths::findExecutable("xdotool").isEmpty() || !XServer::shared().ok())
    GTEST_SKIP() << "Xvfb and xdotool are needed for real-window tests";
}

QString RealWindowTest::homeDir() const { return QDir(tempDir()).filePath("home"); }

QString RealWindowTest::settingsFile() const {
  return QDir(qEnvironmentVariable("SUITE_SETTINGS_DIR")).filePath("settings.json");
}

RealApp& RealWindowTest::start(const QString& program, const QStringList& args) {
  QString home = homeDir();
  QDir().mkpath(home);
  QString runtime = QDir(tempDir()).filePath("runtime");
  QDir().mkpath(runtime);
  // The XDG rules ask for a runtime folder that only its owner can enter, and Qt warns about other
  // permissions.
  QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", XServer::shared().display());
  env.insert("HOME", home);
  env.insert("XDG_CONFIG_HOME", QDir(home).filePath(".config"));
  env.insert("XDG_RUNTIME_DIR", runtime);
  // The test process may itself run on another Qt platform, which the program would inherit; real
  // windows need xcb.
  env.insert("QT_QPA_PLATFORM", "xcb");
  // Keeps the program from joining the session of the desktop the tests are run from.
  env.remove("SESSION_MANAGER");
  // The X keyboard library hands strndup a buffer without a terminator (with its length): strict
  // string checks would stop every program at its first connection to the X server.
  QString asan = env.value("ASAN_OPTIONS");
  asan.replace(QLatin1String("strict_string_checks=1"), QLatin1String("strict_string_checks=0"));
  if (!asan.isEmpty()) env.insert("ASAN_OPTIONS", asan);
  QString programDir =
      programDir_.isEmpty() ? envOr("SUITE_PROGRAM_DIR", QStringLiteral(SUITE_PROGRAM_DIR)) : programDir_;
  // RealApp takes the folder of the executable from this variable, so it must be set before the
  // object is made.
  env.insert("SUITE_PROGRAM_DIR", programDir);
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  QString prefix = QDir(outputDir()).filePath(QStringLiteral("%1.%2").arg(info->test_suite_name(), info->name()));
  // A second start in one test launches the new program first; the assignment then destroys the
  // old RealApp, which kills its process. A reference from the earlier start must not be used
  // after that.
  app_ = std::make_unique<RealApp>(program, args, env, prefix);
  g_current = app_.get();
  return *app_;
}

QString RealWindowTest::ownProgramFolder() {
  // Later calls in the same test return the same folder, with whatever the test has changed in it.
  // Call this before start, which looks at programDir_ when it launches the program.
  if (!programDir_.isEmpty()) return programDir_;
  const QDir real(envOr("SUITE_PROGRAM_DIR", QStringLiteral(SUITE_PROGRAM_DIR)));
  programDir_ = QDir(tempDir()).filePath("programs");
  // The programs are linked; their data is copied, so that nothing written there reaches the
  // real folder through a link.
  const std::function<void(const QDir&, const QString&)> copy = [&](const QDir& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& e : from.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
      const QString target = QDir(to).filePath(e.fileName());
      // Only executables at the top of the real folder are linked; one inside a subfolder is
      // copied like data.
      if (e.isDir()) copy(QDir(e.filePath()), target);
      else if (e.isExecutable() && from == real) QFile::link(e.absoluteFilePath(), target);
      else QFile::copy(e.filePath(), target);
    }
  };
  copy(real, programDir_);
  return programDir_;
}

void RealWindowTest::TearDown() {
  // TearDown also runs after a skip in SetUp or when the test started no program, and then there
  // is nothing to collect.
  if (app_) {
    if (HasFailure()) {
      // Catches failures at which the listener took no picture, such as those found after the
      // program had ended.
      if (!g_shot) std::cerr << "screenshot: " << app_->screenshot("failed").toStdString() << "\n";
      const QString prefix = app_->outputPrefix();
      // QFile::copy does not replace an existing file, so the one from an earlier run has to go
      // first.
      QFile::remove(prefix + "-stderr.txt");
      QFile::copy(QDir(app_->home()).filePath("stderr.txt"), prefix + "-stderr.txt");
    }
    // Cleared before the object goes, so that a failure reported later does not reach a destroyed
    // RealApp through the listener.
    g_current = nullptr;
    app_.reset();
  }
  programDir_.clear();
  SuiteTest::TearDown();
}

}  // namespace suite::test
