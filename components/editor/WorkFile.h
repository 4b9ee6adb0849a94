#pragma once
// The work file the programs read through TempDirectory: a complete 16-bit WAV of the whole
// document, named "*.tmp" in the work folder. It is written when asked for, and again only when
// the document has changed or the file under that name is no longer the one we wrote (the
// programs rename it to P + ".wav" for the player and rename it back later). The document never
// reads it.
#include "components/audio/SampleStore.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <sys/types.h>

namespace platform {
class NotedFile;
}

class WorkFile {
public:
  WorkFile();
  ~WorkFile();
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;

  void setFolder(const QString& nativeFolder);
  const QString& folder() const { return folder_; }
  // Path of a WAV equal to the document now; "" when it cannot be written.
  QString path(const audio::SampleStore& doc, const audio::ProgressFn& progress = {});
  // True when `path` names our work file (in any of its two names).
  bool isWorkFile(const QString& path) const;
  // The file on disk no longer matches (e.g. a save replaced it).
  void invalidate() { revision_ = UINT64_MAX; }

private:
  bool upToDate(const audio::SampleStore& doc) const;
  void removeOurs();

  QString folder_;
  QString path_;
  uint64_t revision_ = UINT64_MAX;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::unique_ptr<platform::NotedFile> notes_[2];
};
