#pragma once
// A recording's file that is removed while it is written (the file itself, or its folder) keeps
// its sound on the disk as long as a descriptor is open on it, and loses it at close. The watch
// holds a descriptor of its own on the file, tells when the file has no name left, and copies
// what it holds back to a place the user can reach.
#include <QString>
#include <QStringList>

namespace audio {

class RemovalWatch {
public:
  RemovalWatch() = default;
  ~RemovalWatch();
  RemovalWatch(const RemovalWatch&) = delete;
  RemovalWatch& operator=(const RemovalWatch&) = delete;

  // Watches `path` (just created); false when it cannot be opened (nothing is watched then).
  bool watch(const QString& path);
  void reset();
  // The watched file has no name left in any folder.
  bool removed() const;
  // Copies the file as it stands to its old path, its folder made again, or else into the
  // first of `fallbackFolders` that takes it, under a name no file there has. The path
  // written, or "" when no place took it.
  QString rescue(const QStringList& fallbackFolders = defaultFallbacks());
  // The user's home folder, then the temporary folder.
  static QStringList defaultFallbacks();

  // The message a recorder shows: `original` was removed and what was recorded is in `rescued`
  // (or could not be kept when `rescued` is empty).
  static QString message(const QString& original, const QString& rescued);

private:
  int fd_ = -1;
  QString path_;
};

}  // namespace audio
