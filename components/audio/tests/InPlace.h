#pragma once
// Whether a WAV in `folder` can be read in place here: a local file system that grants a read
// lease. Elsewhere (an overlay or network folder, leases switched off) files are copied at open,
// and tests that check the in-place reading have nothing to check.
#include "components/audio/BlockPool.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace audio::test {

inline bool readsInPlaceIn(const QString& folder) {
  const QString probe = QDir(folder).filePath(".lease-probe");
  {
    QFile f(probe);
    if (!f.open(QIODevice::WriteOnly) || f.write("x", 1) != 1) return false;
  }
  const int fd = ::open(QFile::encodeName(probe).constData(), O_RDONLY | O_CLOEXEC);
  bool ok = false;
  if (fd >= 0) {
    ok = BlockPool::borrow(fd, folder) != nullptr;  // the pool closes fd when it took it
    if (!ok) ::close(fd);
  }
  QFile::remove(probe);
  return ok;
}

}  // namespace audio::test
