#pragma once
// Starting things: programs of the suite, other executables, web pages and documents, and the
// desktop's own tools. Always an argument vector, never a shell command line: nothing in a path
// or an argument is interpreted. Failures come back to the caller, who decides (most ignore them).
// In tests (StartLog::setRecording(true)) nothing starts: each start that would have happened is
// recorded instead; a program that does not exist still fails.
#include <QString>
#include <QStringList>
#include <vector>

namespace platform::ui {

struct StartResult {
  bool ok = false;
  QString error;  // why it failed (for callers that report it)
  explicit operator bool() const { return ok; }
};

// The executable behind a program name of the suite: "Tessomar.exe" -> <program folder>/Tessomar.
// ".exe" is stripped in any case, the rest keeps its case. A path with a folder is taken as is.
QString programExecutable(const QString& exeName);

// Starts a suite program from the program folder, detached, with a normal window.
StartResult StartProgram(const QString& exeName, const QStringList& args = {});
// Starts an executable (native path, or a name found on PATH), detached.
StartResult StartExecutable(const QString& program, const QStringList& args = {});
// Opens a web address (http, https, mailto) or a document (native path or file URL) in the
// desktop's default handler. Other URL schemes are refused.
StartResult OpenAddress(const QString& urlOrPath);
// An http or https address with a host: the only kind a link built from a setting, a list, a tag
// or a server's reply may open (a file:// address, a script or a relative path never).
bool isWebAddress(const QString& address);
// Opens such an address in the desktop's browser; anything else is refused and nothing opens.
StartResult OpenWebAddress(const QString& address);

// Desktop tools: the first one installed of a list of candidates (each a program + arguments).
enum class DesktopTool { SoundSettings, SystemMonitor, SystemInformation };
StartResult StartDesktopTool(DesktopTool tool);
// The candidates tried, in order (tests may replace them).
std::vector<QStringList> desktopToolCandidates(DesktopTool tool);
void setDesktopToolCandidates(DesktopTool tool, std::vector<QStringList> candidates);
void resetDesktopToolCandidates();

class StartLog {
public:
  struct Entry {
    enum Kind { Program, Address } kind;
    QString program;  // resolved executable (Program)
    QStringList args;
    QString address;  // Address: the URL as opened
  };
  static void setRecording(bool on);
  static bool recording();
  static const std::vector<Entry>& entries();
  static void clear();
  static void add(Entry e);
};

}  // namespace platform::ui
