#pragma once
// Saves that survive a crash or a kill: the new content goes to a temporary file beside the
// target, is flushed to disk and renamed over the target, so the target is always either the
// complete old file or the complete new one. While a temporary exists it is noted in the user's
// settings folder; when the process dies before renaming or removing it, the next start of a
// program (removeStaleTemporaries) deletes it. Only temporaries noted this way are ever removed.
#include <QSet>
#include <QString>
#include <functional>

class QFile;

namespace platform {

// Runs `write` on a temporary name in the target's folder (".<name>.part-<random>", a name no
// purge of "*.wav" or "*.tmp" matches) and renames the result over `target` when `write` gave 0.
// Returns `write`'s own non-zero result, `failed` when the folder refuses the temporary or the
// flush or rename fails, else 0. The temporary is gone afterwards in every case.
int writeAtomically(const QString& target, const std::function<int(const QString& temporary)>& write, int failed);
// The whole file at once.
bool writeFileAtomically(const QString& target, const QByteArray& bytes);

// Deletes the noted temporaries of processes that are no longer running; returns how many.
// Every program runs it at start.
int removeStaleTemporaries();

// Any other temporary file a program writes beside a target, named by the same rule
// (".<name>.part-<random>", with `suffix` added when the writer needs one, e.g. "wav") and noted
// until it is moved into place or dropped, so that a kill leaves nothing the next start misses.
// A scratch file that replaces nothing takes a made-up target: NotedTemporary(folder + "/clip").
class NotedTemporary {
public:
  explicit NotedTemporary(const QString& target, const QString& suffix = {});
  ~NotedTemporary();  // removes the file unless it was moved into place, and the note
  NotedTemporary(const NotedTemporary&) = delete;
  NotedTemporary& operator=(const NotedTemporary&) = delete;
  const QString& path() const { return path_; }
  // Creates the file new, empty and for its owner only; never opens one that is already there
  // (in a shared folder someone may have put a link there), a taken name gives way to another.
  // The open descriptor (close-on-exec, the caller's to close) or -1.
  int create();
  // The same, opened in `file` for reading and writing.
  bool open(QFile& file);
  // The file was renamed into place: only the note goes.
  void moved() { moved_ = true; }

private:
  QString target_, suffix_, path_, note_;
  bool moved_ = false;
};

// A file of the program's own whose name others rely on, so that it cannot follow the rule
// above: noted while this object lives, removed by the clean-up once the program is gone. Its
// name must carry the owner's pid as "<letters><pid>-<digits>.<ext>[.<ext>]"; other names are
// never removed. Dropping the object leaves the file and removes only the note.
class NotedFile {
public:
  explicit NotedFile(const QString& path);
  ~NotedFile();
  NotedFile(const NotedFile&) = delete;
  NotedFile& operator=(const NotedFile&) = delete;

private:
  QString note_;
};

// The files that running programs other than this one have noted: a clean-up of a shared folder
// by pattern passes over them.
QSet<QString> filesInUseElsewhere();

// Test hook: called with "before-write" (temporary noted, nothing written), "before-rename"
// (written and flushed) and "scratch-created" (NotedTemporary::create made its file). Empty by
// default.
void setAtomicWriteProbe(std::function<void(const char* stage)> probe);

}  // namespace platform
