/*
 * Resolves program names, paths, addresses and desktop tools, then starts them detached or hands
 * them to the desktop. StartProgram and StartDesktopTool end in StartExecutable, OpenWebAddress
 * ends in OpenAddress; only those two launch anything, so only they look at the recording switch.
 * Both check their target before that point, so a recorded start has passed the same checks as a
 * real one. The switch, the log and the candidate overrides are shared by the whole process and
 * last until they are changed or cleared.
 */
#include "platform/ui/Launch.h"

#include "platform/core/Paths.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <map>

namespace platform::ui {

namespace {
bool g_recording = false;
// A static inside the function is built on first use, so the log is ready even for callers that
// run during static initialisation.
std::vector<StartLog::Entry>& log() {
  static std::vector<StartLog::Entry> v;
  return v;
}

// An entry here replaces the built-in list of its tool completely. An empty list counts too:
// StartDesktopTool then has nothing to try and fails.
std::map<DesktopTool, std::vector<QStringList>>& overrides() {
  static std::map<DesktopTool, std::vector<QStringList>> m;
  return m;
}

// In each candidate the first string is the program and the rest are its arguments. The order is
// the order of preference.
std::vector<QStringList> builtInCandidates(DesktopTool tool) {
  switch (tool) {
    case DesktopTool::SoundSettings:
      return {{"pavucontrol"}, {"pavucontrol-qt"}, {"gnome-control-center", "sound"}, {"kcmshell6", "kcm_pulseaudio"},
              {"kcmshell5", "kcm_pulseaudio"}};
    case DesktopTool::SystemMonitor:
      return {{"gnome-system-monitor"}, {"plasma-systemmonitor"}, {"ksysguard"}, {"mate-system-monitor"},
              {"xfce4-taskmanager"}, {"lxtask"}};
    case DesktopTool::SystemInformation:
      return {{"kinfocenter"}, {"hardinfo2"}, {"hardinfo"}, {"gnome-control-center", "about"}};
  }
  return {};
}

StartResult failed(const QString& why) { return StartResult{false, why}; }
}  // namespace

QString programExecutable(const QString& exeName) {
  QString name = exeName.trimmed();
  // Either kind of slash marks a path, so one with Windows separators is not mistaken for a bare
  // program name.
  if (name.contains('/') || name.contains('\\')) return platform::paths::toNative(name);
  if (name.endsWith(".exe", Qt::CaseInsensitive)) name.chop(4);
  return platform::paths::join(platform::paths::programFolder(), name);
}

StartResult StartProgram(const QString& exeName, const QStringList& args) {
  if (exeName.trimmed().isEmpty()) return failed("no program named");
  return StartExecutable(programExecutable(exeName), args);
}

StartResult StartExecutable(const QString& program, const QStringList& args) {
  if (program.isEmpty()) return failed("no program named");
  QString exe = program;
  // A bare name is searched on PATH. An empty result means no match and is caught by the check
  // below.
  if (!program.contains('/')) exe = QStandardPaths::findExecutable(program);
  QFileInfo fi(exe);
  // isFile is needed besides isExecutable because a folder normally carries the execute permission
  // as well.
  if (exe.isEmpty() || !fi.isFile() || !fi.isExecutable()) return failed(QString("%1: not found").arg(program));
  if (g_recording) {
    StartLog::add({StartLog::Entry::Program, fi.absoluteFilePath(), args, {}});
    return StartResult{true, {}};
  }
  qint64 pid = 0;
  // The program's own folder becomes its working directory, so relative paths in args resolve
  // there and not where the caller runs.
  if (!QProcess::startDetached(fi.absoluteFilePath(), args, fi.absolutePath(), &pid))
    return failed(QString("%1: could not be started").arg(program));
  return StartResult{true, {}};
}

StartResult OpenAddress(const QString& urlOrPath) {
  QString text = urlOrPath.trimmed();
  if (text.isEmpty()) return failed("no address");
  QUrl url(text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (url.isValid() && (scheme == "http" || scheme == "https" || scheme == "mailto")) {
    // keep as is
  } else if (url.isValid() && scheme == "file") {
    if (!QFileInfo::exists(url.toLocalFile())) return failed(QString("%1: not found").arg(text));
  } else if (scheme.size() > 1) {
    // A one-letter scheme is let through to the path branch, because "C:/Docs/a.txt" parses with
    // the scheme "c". An http address that strict parsing rejects has a longer scheme and is
    // refused here.
    return failed(QString("%1: not an address this program opens").arg(text));
  } else {
    QString native = platform::paths::toNative(text);
    if (!QFileInfo::exists(native)) return failed(QString("%1: not found").arg(text));
    // The path is made absolute first, since a relative one would give a URL that the desktop
    // handler cannot place.
    url = QUrl::fromLocalFile(QFileInfo(native).absoluteFilePath());
  }
  if (g_recording) {
    StartLog::add({StartLog::Entry::Address, {}, {}, url.toString()});
    return StartResult{true, {}};
  }
  if (!QDesktopServices::openUrl(url)) return failed(QString("%1: no program opens it").arg(text));
  return StartResult{true, {}};
}

bool isWebAddress(const QString& address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

StartResult OpenWebAddress(const QString& address) {
  if (!isWebAddress(address)) return failed(QString("%1: not a web address").arg(address.trimmed()));
  return OpenAddress(address);
}

std::vector<QStringList> desktopToolCandidates(DesktopTool tool) {
  auto it = overrides().find(tool);
  return it != overrides().end() ? it->second : builtInCandidates(tool);
}
void setDesktopToolCandidates(DesktopTool tool, std::vector<QStringList> c) { overrides()[tool] = std::move(c); }
void resetDesktopToolCandidates() { overrides().clear(); }

StartResult StartDesktopTool(DesktopTool tool) {
  for (const QStringList& c : desktopToolCandidates(tool)) {
    // Skipping empty candidates also protects first(), which needs at least one element.
    if (c.isEmpty()) continue;
    QString exe = c.first().contains('/') ? c.first() : QStandardPaths::findExecutable(c.first());
    if (exe.isEmpty() || !QFileInfo(exe).isExecutable()) continue;
    // The first candidate that is installed settles the result: if it fails to start, the later
    // ones are not tried.
    return StartExecutable(exe, c.mid(1));
  }
  return failed("not installed");
}

// Switching the recording on or off leaves earlier entries in place; only clear() removes them.
void StartLog::setRecording(bool on) { g_recording = on; }
bool StartLog::recording() { return g_recording; }
const std::vector<StartLog::Entry>& StartLog::entries() { return log(); }
void StartLog::clear() { log().clear(); }
void StartLog::add(Entry e) { log().push_back(std::move(e)); }

}  // namespace platform::ui
