#pragma once
// The editor's work drive and work folder: where it comes from, the paths built from it, the
// file test the main window offers, and the clean-ups at start and at exit.
#include <QSet>
#include <QString>

namespace quorvel {

// Where the editor keeps its settings (registry key and section).
inline const QString kAppKey = QStringLiteral("Nolvaric\\Quorvel_PRO");
inline const QString kConfigSection = QStringLiteral("Config");

// strTempDrive from the stored `Path` value: its drive letter, or "" when the value names none
// (empty, or not starting with a letter), so that the caller falls back to the program's drive.
QString driveFromPathSetting(const QString& value);
// strTempDrive at start-up: the `Path` setting, else the drive of the program folder. A setting
// that cannot be read counts as empty.
QString readWorkDrive();

// "<drive>:\Quorvel_PRO" (no backslash at the end), as the editor builds every work path.
QString workFolderPath(const QString& drive);
// The same with a backslash at the end: the editor control's TempDirectory.
QString editorTempDirectory(const QString& drive);
// Native forms of the above.
QString workFolderNative(const QString& drive);
QString workFileNative(const QString& drive, const QString& name);

// Creates the work folder; an existing folder is no failure.
bool createWorkFolder(const QString& drive);
// Deletes the files of a folder that match a wildcard pattern ("*.tmp"; case-insensitive as on
// the desktop; files only, no sub-folders), except the `kept` paths. Returns the number deleted;
// no match is no failure.
int deleteMatching(const QString& nativeFolder, const QString& pattern, const QSet<QString>& kept = {});
// Start-up step: stale *.tmp of the work folder (not those another running program has noted).
void deleteStaleTemp(const QString& drive);
// Shut-down steps: make sure the folder exists, then delete its *.wav and *.tmp (again not those
// another running program has noted). The presets below Effects and the two settings files stay.
void cleanWorkFolderAtExit(const QString& drive);

// frmMain.FileExists: False for "" or a name ending in a separator; otherwise True when a
// directory search finds a plain file (hidden files and folders do not match; * and ? in the
// name part match as wildcards). Drive paths ("C:\...") and native paths are both taken.
// A search that fails (a folder that cannot be read, a name the file system refuses) raises
// platform::VbError, as the callers expect.
bool FileExists(const QString& fname);

}  // namespace quorvel
