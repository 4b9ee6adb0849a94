/*
 * Replaces files as a whole: the new content goes into a hidden temporary beside the target, is
 * synced to disk and then renamed over it, so a failed write leaves the old file in place. Each
 * temporary is recorded beforehand in a note whose name starts with the process id, in a folder
 * next to the settings. These notes are the state that processes share. Notes of running processes
 * tell which files are in use, and those of ended processes lead the clean-up to what they left
 * behind.
 */
#include "platform/core/AtomicFile.h"

#include "platform/core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A static inside the function exists from the first call on, and the returned reference lets the
// setter replace it.
std::function<void(const char*)>& probe() {
  static std::function<void(const char*)> p;
  return p;
}

void reach(const char* stage) {
  if (probe()) probe()(stage);
}

QString notesFolder() {
  return QFileInfo(SettingsStore::defaultLocation()).absolutePath() + QStringLiteral("/pending-saves");
}

// For "/a/b.txt" and suffix "wav" this gives a name like "/a/.b.txt.part-1x9k.wav". It stays in
// the target's folder because a rename cannot cross file systems.
QString temporaryNameFor(const QString& target, const QString& suffix = {}) {
  const QFileInfo fi(target);
  return fi.absolutePath() + "/." + fi.fileName() + ".part-" + QString::number(QRandomGenerator::global()->generate(), 36) +
         (suffix.isEmpty() ? QString() : "." + suffix);
}

// Only names this module makes, and names that carry the noting process's pid, are ever removed
// by the clean-up.
bool isOurTemporaryName(const QString& path, pid_t owner) {
  static const QRegularExpression rule(QStringLiteral("^\\..+\\.part-[0-9a-z]+(\\.[0-9A-Za-z]{1,8})?$"));
  // A name such as "take812-3.wav" matches with 812 captured, and counts only if process 812 wrote
  // the note.
  static const QRegularExpression owned(QStringLiteral("^[A-Za-z]+([0-9]+)-[0-9]+(\\.[0-9A-Za-z]{1,8}){1,2}$"));
  if (!QDir::isAbsolutePath(path)) return false;
  const QString name = QFileInfo(path).fileName();
  if (rule.match(name).hasMatch()) return true;
  const auto m = owned.match(name);
  return m.hasMatch() && m.captured(1) == QString::number(owner);
}

// "file" is the note itself, "path" the temporary it names, and "owner" comes from the note's file
// name.
struct Note {
  QString file;
  pid_t owner = 0;
  QString path;
};

// Every note with its owner; unreadable notes are skipped.
QList<Note> notes() {
  QList<Note> all;
  const QDir folder(notesFolder());
  for (const QFileInfo& note : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
    bool ok = false;
    // "812-k3f" yields 812; a name that does not start with a number is no note.
    const pid_t pid = pid_t(note.fileName().section('-', 0, 0).toLongLong(&ok));
    if (!ok) continue;
    QFile f(note.filePath());
    // A note that cannot be opened is listed with an empty path, which isOurTemporaryName rejects
    // as not absolute.
    all.push_back({note.filePath(), pid, f.open(QIODevice::ReadOnly) ? QFile::decodeName(f.read(4096)) : QString()});
  }
  return all;
}

// A process that has ended but is not yet reaped (a zombie) writes nothing any more.
bool running(pid_t pid) {
  if (pid == ::getpid()) return true;
  // Signal 0 sends nothing and only tests for existence. EPERM means the process exists but
  // belongs to another user.
  if (::kill(pid, 0) != 0 && errno != EPERM) return false;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  // Without a readable stat file the process counts as running, so its files are left alone.
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray line = stat.read(512);
  // The name may itself hold brackets, as in "812 (my (app)) S 1", so the last one is searched
  // for.
  const qsizetype name = line.lastIndexOf(')');  // the state follows the program name
  const char state = name >= 0 && name + 2 < line.size() ? line[name + 2] : 'R';
  return state != 'Z' && state != 'X';
}

// "<pid>-<random>" in the notes folder, holding the temporary's path.
QString noteTemporary(const QString& temporary) {
  // An empty result means there is no note; callers carry on without one.
  const QString folder = notesFolder();
  if (!QDir().mkpath(folder)) return {};
  const QString note = folder + QStringLiteral("/%1-%2").arg(::getpid()).arg(QRandomGenerator::global()->generate(), 0, 36);
  QFile f(note);
  if (!f.open(QIODevice::WriteOnly) || f.write(QFile::encodeName(temporary)) < 0 || !f.flush()) return {};
  return note;
}

// Syncing through a new descriptor is enough, since fsync covers the file's data whichever handle
// wrote it.
bool fsyncPath(const QByteArray& path, int flags) {
  const int fd = ::open(path.constData(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

void setAtomicWriteProbe(std::function<void(const char*)> p) { probe() = std::move(p); }

// A non-zero code from "write" is returned unchanged; "failed" reports the errors found here.
// Until the rename succeeds the target is not touched.
int writeAtomically(const QString& given, const std::function<int(const QString&)>& write, int failed) {
  // A link to a file keeps pointing at it: the file behind it is replaced, not the link.
  const QFileInfo link(given);
  // A link that leads nowhere is not followed, so the rename replaces the link itself.
  const QString target = link.isSymLink() && link.exists() ? link.canonicalFilePath() : given;
  const QFileInfo fi(target);
  if (!QFileInfo(fi.absolutePath()).isDir() || fi.isDir()) return failed;
  struct stat old {};
  const bool replacing = ::stat(QFile::encodeName(target).constData(), &old) == 0;
  // From here on, each return without moved() lets the destructor delete the temporary.
  NotedTemporary temp(target);
  const QByteArray tempName = QFile::encodeName(temp.path());
  reach("before-write");
  int rc = write(temp.path());
  // The mask drops the file type and keeps the permission bits: 0100644 becomes 0644.
  if (rc == 0 && replacing) ::chmod(tempName.constData(), old.st_mode & 07777);  // the old file's rights stay
  // The content must be on disk before the rename, or a power cut could leave the target's name on
  // incomplete data.
  if (rc == 0 && !fsyncPath(tempName, O_RDONLY)) rc = failed;
  if (rc == 0) reach("before-rename");
  if (rc == 0 && std::rename(tempName.constData(), QFile::encodeName(target).constData()) != 0) rc = failed;
  if (rc == 0) {
    temp.moved();
    // The result is ignored because the target has already been replaced.
    fsyncPath(QFile::encodeName(fi.absolutePath()), O_RDONLY | O_DIRECTORY);  // the rename itself
  }
  return rc;
}

bool writeFileAtomically(const QString& target, const QByteArray& bytes) {
  return writeAtomically(
             target,
             [&](const QString& temp) {
               QFile f(temp);
               if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return 1;
               // QFile buffers, so a full disk may show up only in flush.
               return f.write(bytes) == bytes.size() && f.flush() ? 0 : 1;
             },
             1) == 0;
}

// The note is written before the file exists, so a crash in between leaves a note without a file,
// not an unrecorded file. note_ is built from path_, which must therefore be initialised first.
NotedTemporary::NotedTemporary(const QString& target, const QString& suffix)
    : target_(target), suffix_(suffix), path_(temporaryNameFor(target, suffix)), note_(noteTemporary(path_)) {}

// The file goes before its note, so an interruption here still leaves the clean-up a trace.
NotedTemporary::~NotedTemporary() {
  if (!moved_) ::unlink(QFile::encodeName(path_).constData());
  if (!note_.isEmpty()) QFile::remove(note_);
}

// Returns a descriptor the caller must close, or -1. O_EXCL refuses an existing name; only that
// error is retried, with a new name and note, up to 16 times.
int NotedTemporary::create() {
  for (int attempt = 0; attempt < 16; ++attempt) {
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) reach("scratch-created");
    if (fd >= 0 || errno != EEXIST) return fd;
    // Someone else's file: its note goes first, so that no clean-up ever takes that file.
    if (!note_.isEmpty()) QFile::remove(note_);
    path_ = temporaryNameFor(target_, suffix_);
    note_ = noteTemporary(path_);
  }
  return -1;
}

bool NotedTemporary::open(QFile& file) {
  const int fd = create();
  if (fd < 0) return false;
  file.setFileName(path_);
  // On success the QFile owns the descriptor and closes it; otherwise it is closed here.
  if (file.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) return true;
  ::close(fd);
  return false;
}

// Marks a file as in use without ever deleting it. The path is made absolute because the processes
// reading the note may have another working folder.
NotedFile::NotedFile(const QString& path) : note_(noteTemporary(QFileInfo(path).absoluteFilePath())) {}

NotedFile::~NotedFile() {
  if (!note_.isEmpty()) QFile::remove(note_);
}

QSet<QString> filesInUseElsewhere() {
  QSet<QString> inUse;
  for (const Note& n : notes())
    if (n.owner != ::getpid() && running(n.owner)) {
      inUse.insert(n.path);
      // Both spellings go into the set; the canonical one is empty when the file does not exist.
      const QString real = QFileInfo(n.path).canonicalFilePath();  // the folder may be reached through a link
      if (!real.isEmpty()) inUse.insert(real);
    }
  return inUse;
}

int removeStaleTemporaries() {
  int removed = 0;
  for (const Note& n : notes()) {
    // A running process (this one included) may still be writing.
    if (running(n.owner)) continue;
    struct stat st {};
    // lstat does not follow links, so a link or folder under a matching name is left alone.
    if (isOurTemporaryName(n.path, n.owner) && ::lstat(QFile::encodeName(n.path).constData(), &st) == 0 &&
        S_ISREG(st.st_mode) && QFile::remove(n.path))
      ++removed;
    // The note of an ended process goes even when its file was not removed, and only removed files
    // are counted.
    QFile::remove(n.file);
  }
  return removed;
}

}  // namespace platform
