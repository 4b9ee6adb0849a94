/*
 * Fills the drive, folder and file lists from the drive map and the disk, and tells the form about
 * changes through events. A setter checks its argument first, then updates the box and raises its
 * event last, so a handler already reads the new value. The boxes don't know each other: going
 * from drive to folder to files is the work of the form's Change handlers. Each fill rebuilds its
 * list from nothing, so a selection does not outlast it.
 */
#include "platform/ui/FileControls.h"

#include "platform/core/Paths.h"
#include "platform/core/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Internal.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QSignalBlocker>

namespace platform::ui {

namespace {
[[noreturn]] void pathNotFound() { throw platform::VbError(76, "Path not found"); }

// Keys such as "c:" in letter order, lower case. They are stored as item data, so setDrive must
// lower its letter to find them.
QStringList mappedDrives() {
  QStringList out;
  for (char l = 'A'; l <= 'Z'; ++l)
    if (!platform::paths::driveRoot(QChar(l)).isEmpty()) out << QString("%1:").arg(QChar(l).toLower());
  return out;
}

// Cleaning drops a trailing separator and resolves "..", so "/music/rock/../jazz/" and
// "/music/jazz" compare equal in DirListBox::setPath.
QString cleanFolder(const QString& p) {
  QString n = platform::paths::toNative(p);
  return QDir::cleanPath(n);
}
}  // namespace

// ---- DriveListBox ----
QWidget* DriveListBox::createWidget(QWidget* parent) { return new QComboBox(parent); }
void DriveListBox::onCreated() {
  fill();
  // The activated signal comes from the user's choice and not from setCurrentIndex, so setDrive
  // has to run Change itself.
  QObject::connect(w<QComboBox>(), QOverload<int>::of(&QComboBox::activated), context(), [this](int) {
    Dispatch d;
    Change();
  });
}
void DriveListBox::fill() {
  auto* c = static_cast<QComboBox*>(existingWidget());
  QSignalBlocker b(c);
  c->clear();
  for (const QString& d : mappedDrives()) {
    QString root = platform::paths::driveRoot(d[0].toUpper());
    c->addItem(QString("%1 [%2]").arg(d, QDir(root).dirName()), d);
  }
  // Starts on c: where it is mapped, else on the first drive; with no drives the box stays at
  // index -1.
  int i = c->findData("c:");
  c->setCurrentIndex(i >= 0 ? i : 0);
}
QString DriveListBox::Drive() {
  auto* c = w<QComboBox>();
  return c ? c->currentData().toString() : QString();
}
void DriveListBox::setDrive(const QString& drive) {
  auto* c = w<QComboBox>();
  if (!c || drive.isEmpty()) return;
  // Only the first letter counts: "D", "d:" and "D:\Music" all look for "d:".
  QString key = QString("%1:").arg(drive[0].toLower());
  int i = c->findData(key);
  if (i < 0) throw platform::VbError(68, "Device unavailable");
  if (i == c->currentIndex()) return;
  {
    QSignalBlocker b(c);
    c->setCurrentIndex(i);
  }
  Change();
}
int DriveListBox::ListCount() { return w<QComboBox>() ? w<QComboBox>()->count() : 0; }
QString DriveListBox::List(int i) {
  auto* c = w<QComboBox>();
  return c && i >= 0 && i < c->count() ? c->itemData(i).toString() : QString();
}
int DriveListBox::ListIndex() { return w<QComboBox>() ? w<QComboBox>()->currentIndex() : -1; }
void DriveListBox::setListIndex(int i) {
  // Unlike the folder box, -1 is refused here; a valid index goes through setDrive and so runs
  // Change when the drive differs.
  if (i < 0 || i >= ListCount()) invalidProperty();
  setDrive(List(i));
}

// ---- DirListBox ----
QWidget* DirListBox::createWidget(QWidget* parent) { return new QListWidget(parent); }
void DirListBox::onCreated() {
  // Set directly and not through setPath, so the start folder raises no Change.
  path_ = platform::paths::driveRoot('C');
  fill();
  auto* l = w<QListWidget>();
  QObject::connect(l, &QListWidget::itemDoubleClicked, context(), [this](QListWidgetItem* item) {
    Dispatch d;
    // setPath checks the folder again, so one deleted since the list was filled raises error 76.
    setPath(item->data(Qt::UserRole).toString());
  });
}
void DirListBox::fill() {
  auto* l = static_cast<QListWidget*>(existingWidget());
  QSignalBlocker b(l);
  l->clear();
  QDir dir(path_);
  const auto subs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& fi : subs) {
    auto* item = new QListWidgetItem(fi.fileName());
    item->setData(Qt::UserRole, fi.absoluteFilePath());
    l->addItem(item);
  }
}
QString DirListBox::Path() {
  widget();
  return path_;
}
void DirListBox::setPath(const QString& p) {
  if (!widget()) return;
  QString folder = cleanFolder(p);
  if (!QFileInfo(folder).isDir()) pathNotFound();
  // Setting the folder already shown neither rereads it nor runs Change.
  if (folder == path_) return;
  path_ = folder;
  fill();
  Change();
}
int DirListBox::ListCount() { return w<QListWidget>() ? w<QListWidget>()->count() : 0; }
QString DirListBox::List(int i) {
  auto* l = w<QListWidget>();
  return l && i >= 0 && i < l->count() ? l->item(i)->data(Qt::UserRole).toString() : QString();
}
int DirListBox::ListIndex() { return w<QListWidget>() ? w<QListWidget>()->currentRow() : -1; }
void DirListBox::setListIndex(int i) {
  auto* l = w<QListWidget>();
  if (!l) return;
  // -1 is allowed and clears the selection.
  if (i < -1 || i >= l->count()) invalidProperty();
  QSignalBlocker b(l);
  l->setCurrentRow(i);
}

// ---- FileListBox ----
QString FileListBox::Path() {
  widget();
  return path_.isEmpty() ? platform::paths::driveRoot('C') : path_;
}
void FileListBox::setPath(const QString& p) {
  if (!widget()) return;
  QString folder = cleanFolder(p);
  if (!QFileInfo(folder).isDir()) pathNotFound();
  // Setting the same folder again rereads it and raises PathChange, unlike the folder box.
  path_ = folder;
  fill();
  PathChange();
}
QString FileListBox::Pattern() {
  widget();
  return pattern_;
}
void FileListBox::setPattern(const QString& pattern) {
  if (!widget()) return;
  // A blank pattern would name no files, so it becomes "*.*".
  pattern_ = pattern.trimmed().isEmpty() ? "*.*" : pattern;
  fill();
  PatternChange();
}
QString FileListBox::FileName() { return Text(); }
void FileListBox::setFileName(const QString& name) {
  if (!widget()) return;
  QString native = platform::paths::toNative(name);
  QFileInfo fi(native);
  // The order matters: an existing folder is taken first, then a pattern, and only then a file of
  // the current list.
  if (fi.isDir()) {
    setPath(native);
    return;
  }
  if (name.contains('*') || name.contains('?')) {
    setPattern(name);
    return;
  }
  // Only the name part is compared, ignoring case; a name not in the list leaves the selection as
  // it was.
  for (int i = 0; i < ListCount(); ++i)
    if (List(i).compare(fi.fileName(), Qt::CaseInsensitive) == 0) {
      setListIndex(i);
      return;
    }
}
void FileListBox::Refresh() {
  if (widget()) fill();
}
bool FileListBox::Archive() { return true; }
void FileListBox::setArchive(bool) {}
void FileListBox::fill() {
  if (path_.isEmpty()) path_ = platform::paths::driveRoot('C');
  // Patterns use the filter reader, so "*.wav; *.MP3" matches case-insensitively.
  std::vector<FilterEntry> f = parseFilter("files|" + pattern_);
  // The pattern makes one entry; a "|" inside it would start further ones, which front() ignores.
  FilterEntry entry = f.empty() ? FilterEntry{"", {"*"}} : f.front();
  QStringList names;
  const auto files = QDir(path_).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& fi : files)
    if (matchesFilter(fi.fileName(), entry)) names << fi.fileName();
  Clear();
  for (const QString& n : names) AddItem(n);
}

}  // namespace platform::ui
