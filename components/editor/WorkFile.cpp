#include "components/editor/WorkFile.h"

#include "platform/core/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int> nextInstance{1};

bool statFile(const QString& path, struct stat& st) {
  return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

}  // namespace

WorkFile::WorkFile() {
  const int instance = nextInstance++;
  path_ = QStringLiteral("qv%1-%2.tmp").arg(QCoreApplication::applicationPid()).arg(instance);
  setFolder(QDir::tempPath());
}

WorkFile::~WorkFile() { removeOurs(); }

void WorkFile::setFolder(const QString& nativeFolder) {
  const QString name = QFileInfo(path_).fileName();
  if (!folder_.isEmpty()) removeOurs();
  folder_ = nativeFolder;
  path_ = QDir(folder_).filePath(name);
  // Both names are noted, so that the file a kill leaves is removed at the next start of a
  // program, also while a player held it as P + ".wav".
  notes_[0] = std::make_unique<platform::NotedFile>(path_);
  notes_[1] = std::make_unique<platform::NotedFile>(path_ + ".wav");
  invalidate();
}

bool WorkFile::isWorkFile(const QString& path) const {
  const QString p = QFileInfo(path).absoluteFilePath();
  const QString ours = QFileInfo(path_).absoluteFilePath();
  return p == ours || p == ours + ".wav";
}

bool WorkFile::upToDate(const audio::SampleStore& doc) const {
  struct stat st {};
  return revision_ == doc.revision() && statFile(path_, st) && st.st_dev == device_ && st.st_ino == inode_;
}

void WorkFile::removeOurs() {
  struct stat st {};
  if (statFile(path_, st) && st.st_dev == device_ && st.st_ino == inode_)
    ::unlink(QFile::encodeName(path_).constData());
}

QString WorkFile::path(const audio::SampleStore& doc, const audio::ProgressFn& progress) {
  if (upToDate(doc)) return path_;
  QDir().mkpath(folder_);
  // Written under another name and renamed, so P is always a complete file.
  platform::NotedTemporary temp(path_);
  if (doc.writeWav16(temp.path(), 0, doc.frames(), progress, false) != audio::Ok ||
      std::rename(QFile::encodeName(temp.path()).constData(), QFile::encodeName(path_).constData()) != 0) {
    invalidate();
    return {};
  }
  temp.moved();
  struct stat st {};
  statFile(path_, st);
  device_ = st.st_dev;
  inode_ = st.st_ino;
  revision_ = doc.revision();
  return path_;
}
