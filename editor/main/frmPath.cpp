/*
 * Moves the temp work folder to another drive without risking the presets in it. The dialog takes
 * the old folder from the path it displays, and carryWorkFolderOver creates, fills and verifies
 * the new one. After a verified copy the editor and the stored setting switch to the new drive,
 * and after that the old folder is deleted. That order is what keeps one complete copy on disk at
 * every moment, so the steps must not be swapped.
 */
#include "editor/main/frmPath.h"

#include "editor/main/Guarded.h"
#include "editor/main/PresetsCopy.h"
#include "editor/main/WorkFolder.h"
#include "editor/main/frmMain.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Paths.h"
#include "platform/core/VbError.h"
#include "shared/MRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace quorvel {

namespace {

const QString kConfigFile = QStringLiteral("2009_config.dat");
const QString kEffects = QStringLiteral("Effects");

const QString kConfirmText = QStringLiteral("Please confirm that you want to set the 'temp path' to the selected drive.  ");
const QString kDoneText = QStringLiteral("New temp path has been created and is now active.");
const QString kImportantText = QStringLiteral(
    "IMPORTANT: if you have a file loaded within the editor do NOT set a new temp path until finished with the "
    "file and have cleared the editor's waveform!");

QString cannotTakeText(const QString& drive) {
  return QString("Drive %1: cannot take the temp folder. The temp path has not been changed.").arg(drive);
}
QString copyFailedText(const QString& drive) {
  return QString("Your presets could not be copied to drive %1:. The temp path has not been changed.").arg(drive);
}
QString alreadyThereText(const QString& drive) {
  return QString("The temp path is already on drive %1:.").arg(drive);
}

// The path with every existing part resolved (links, "..") and the missing tail appended, so that
// two drive letters on one folder, or a folder inside another, are seen as such.
QString resolved(const QString& path) {
  // Works upwards until a part exists, resolves that part, then adds the missing names back on the
  // way out. If /a/link points to /b, then /a/link/new, not made yet, becomes /b/new.
  QFileInfo fi(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
  if (fi.exists()) return fi.canonicalFilePath();
  const QString parent = fi.absolutePath();
  // A root is its own parent, so this ends the recursion when not even the root exists.
  if (parent == fi.absoluteFilePath()) return parent;
  return platform::paths::join(resolved(parent), fi.fileName());
}

// The added slash keeps siblings apart: /x/Temp2 starts with /x/Temp but does not lie inside it.
// Equal paths give false, so the caller tests for those first. Both arguments must already be
// resolved.
bool inside(const QString& folder, const QString& outer) { return folder.startsWith(outer + "/"); }

// Creates a real file instead of reading permission bits, which would miss a read-only mount or
// similar refusal.
bool writable(const QString& folder) {
  platform::NotedTemporary probe(platform::paths::join(folder, "probe"));
  const int fd = probe.create();
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

bool sameBytes(const QString& a, const QString& b) {
  QFile fa(a), fb(b);
  // Different sizes settle the matter without reading any data, and a file that cannot be opened
  // counts as different.
  if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size()) return false;
  constexpr qint64 kChunk = 1 << 16;
  while (!fa.atEnd()) {
    if (fa.read(kChunk) != fb.read(kChunk)) return false;
  }
  // A failed read returns less data and raises nothing, so matching chunks count as proof only
  // when neither file reports an error.
  return fa.error() == QFileDevice::NoError && fb.error() == QFileDevice::NoError;
}

// Every plain file below `source` has an equal file at the same place below `target`.
bool treeCopied(const QString& source, const QString& target) {
  // Symbolic links are left out, so a link in the source cannot fail the check. The comparison
  // runs one way: extra files already in the target do not matter, which suits a merging copy.
  QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
  const QDir root(source);
  while (it.hasNext()) {
    const QString file = it.next();
    if (!sameBytes(file, platform::paths::join(target, root.relativeFilePath(file)))) return false;
  }
  return true;
}

// One file, written under a temporary name and renamed over the target.
bool copyOneFile(const QString& from, const QString& to) {
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) return false;
  // QSaveFile leaves an existing target as it was until commit() succeeds, so each early return
  // below drops the partial data and keeps the old file.
  QSaveFile out(to);
  if (!out.open(QIODevice::WriteOnly)) return false;
  constexpr qint64 kChunk = 1 << 16;
  while (!in.atEnd()) {
    const QByteArray block = in.read(kChunk);
    if (in.error() != QFileDevice::NoError || out.write(block) != block.size()) return false;
  }
  return out.commit();
}

bool copyContents(const QString& oldFolder, const QString& newFolder) {
  const QString oldConfig = platform::paths::join(oldFolder, kConfigFile);
  const QString newConfig = platform::paths::join(newFolder, kConfigFile);
  // A missing config file is no failure, as there is then nothing to carry. One that exists must
  // be copied and also read back equal before the old copy may be given up.
  if (QFileInfo(oldConfig).isFile() && !(copyOneFile(oldConfig, newConfig) && sameBytes(oldConfig, newConfig)))
    return false;
  const QString oldEffects = platform::paths::join(oldFolder, kEffects);
  const QString newEffects = platform::paths::join(newFolder, kEffects);
  // The same rule for the presets: no Effects folder passes, and an existing one must pass the
  // file-by-file check as well as the copy.
  if (QFileInfo(oldEffects).isDir() &&
      !(CopyFolder(oldEffects, newEffects, true) && treeCopied(oldEffects, newEffects)))
    return false;
  return true;
}

QString withoutTrailingSeparator(QString p) {
  if (p.endsWith('\\') || p.endsWith('/')) p.chop(1);
  return p;
}

}  // namespace

WorkFolderCopy carryWorkFolderOver(const QString& oldFolder, const QString& newFolder) {
  // The resolved forms serve the comparisons alone; creating and copying use the paths as given.
  const QString from = resolved(oldFolder);
  const QString to = resolved(newFolder);
  if (from == to) return WorkFolderCopy::SameFolder;
  // Removing the old folder would take the new one with it, or the copy would feed on itself.
  if (inside(to, from) || inside(from, to)) return WorkFolderCopy::CannotCreate;
  // Must be read before mkpath creates the folder, because the clean-up below depends on it.
  const bool existed = QFileInfo::exists(newFolder);
  if (!QDir().mkpath(newFolder) || !writable(newFolder)) return WorkFolderCopy::CannotCreate;
  if (copyContents(oldFolder, newFolder)) return WorkFolderCopy::Done;
  // A folder that was there before may hold the user's own files, so it stays, along with whatever
  // was already copied into it. One made by this call is removed whole.
  if (!existed) QDir(newFolder).removeRecursively();
  return WorkFolderCopy::CopyFailed;
}

void removeOldWorkFolder(const QString& oldFolder) {
  // The result is not checked: if part of the tree remains, the rmdir at the end finds the folder
  // not empty and leaves it.
  KillFolder(platform::paths::join(oldFolder, kEffects));
  deleteMatching(oldFolder, "*", platform::filesInUseElsewhere());
  QFile::setPermissions(oldFolder, QFile::permissions(oldFolder) | QFileDevice::WriteOwner);
  QDir().rmdir(oldFolder);  // only an empty folder goes
}

bool KillFolder(const QString& FullPath) {
  const QString folder = withoutTrailingSeparator(FullPath);
  try {
    QFileInfo fi(folder);
    // The empty test matters because QDir takes an empty path as the current directory, and "/"
    // becomes empty once its separator is dropped. A symbolic link is refused so that the contents
    // of the folder it points to are not deleted.
    if (folder.isEmpty() || !fi.isDir() || fi.isSymLink()) return false;
    const bool removed = QDir(folder).removeRecursively();
    return removed && !QFileInfo::exists(folder);
  } catch (...) {
    return false;
  }
}

frmPathForm::frmPathForm() : Form("frmPath") {
  Button1.Click = [this] { Button1_Click(); };
  Button2.Click = [this] { Button2_Click(); };
}

void frmPathForm::Design() {
  setCaption("Set drive for temp folder...");
  setBorderStyle(vbFixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(vbStartUpWindowsDefault);
  setClientSize(5400, 2760);
  Label1.Move(120, 120, 2400, 255);
  Label1.setCaption("Current Temp Path:");
  Label2.Move(120, 420, 5160, 255);
  Label3.Move(120, 780, 5160, 840);
  Label3.setCaption(kImportantText);
  Drive1.Move(120, 1740, 2880, 315);
  Button1.Move(3120, 1740, 1020, 375);
  Button1.setCaption("Set");
  Button2.Move(4260, 1740, 1020, 375);
  Button2.setCaption("Cancel");
}

void frmPathForm::Form_Activate() {
  // Runs on each activation, so the dialog picks up the stored drive again every time. If the
  // setting can be read it replaces strTempDrive; if no drive results, the program folder's drive
  // is used.
  frmMainForm& main = frmMain.get();
  QString stored;
  bool readable = true;
  try {
    stored = MRegistry::GetRegString(kAppKey, kConfigSection, "Path", "");
  } catch (const platform::VbError&) {
    readable = false;  // an unreadable setting leaves the drive as it is
  }
  if (readable) main.strTempDrive = driveFromPathSetting(stored);
  if (main.strTempDrive.isEmpty())
    main.strTempDrive = QString(platform::paths::driveOf(platform::paths::programFolder()));
  guarded([&] { Drive1.setDrive(main.strTempDrive); });  // an unavailable drive keeps the list's own choice
  // This caption is more than display: Button1_Click takes the old folder from it, so it must hold
  // the bare path of the folder now in use.
  Label2.setCaption(workFolderPath(main.strTempDrive));
}

void frmPathForm::Button1_Click() {
  // Just the letter is kept, so "d:" becomes "D".
  const QString drive = Drive1.Drive().left(1).toUpper();
  if (MsgBox(kConfirmText, vbOKCancel | vbExclamation, "Confirm...") != vbOK) return;
  if (drive.isEmpty()) return;
  // Read before anything switches, since the caption still names the folder to move away from.
  const QString oldFolder = platform::paths::toNative(Label2.Caption());
  switch (carryWorkFolderOver(oldFolder, workFolderNative(drive))) {
    case WorkFolderCopy::CannotCreate:
      MsgBox(cannotTakeText(drive), vbOKOnly | vbExclamation, App::Title());
      return;
    case WorkFolderCopy::CopyFailed:
      MsgBox(copyFailedText(drive), vbOKOnly | vbExclamation, App::Title());
      return;
    // Two drive letters can lead to one folder. The chosen letter is still stored, but nothing is
    // removed, because the old folder is also the new one.
    case WorkFolderCopy::SameFolder:
      useWorkDrive(drive);
      MsgBox(alreadyThereText(drive), vbOKOnly, App::Title());
      break;
    case WorkFolderCopy::Done:
      // The editor has to leave the old folder before its files are deleted on the next line.
      useWorkDrive(drive);
      removeOldWorkFolder(oldFolder);
      MsgBox(kDoneText, vbOKOnly, App::Title());
      break;
  }
  // Reached after a successful switch or an unchanged folder; the failing cases returned above and
  // leave the dialog open for another choice.
  Label2.setCaption(workFolderPath(drive));
  Unload();
}

void frmPathForm::Button2_Click() { Unload(); }

void frmPathForm::useWorkDrive(const QString& drive) {
  frmMainForm& main = frmMain.get();
  main.strTempDrive = drive;
  // The directory and the stored setting are guarded separately, so trouble with the first does
  // not skip the second.
  guarded([&] { main.editor().setTempDirectory(editorTempDirectory(drive)); });
  guarded([&] { MRegistry::SaveRegString(kAppKey, kConfigSection, "Path", drive); });
}

}  // namespace quorvel
