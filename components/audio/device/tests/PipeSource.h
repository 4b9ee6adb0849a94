#pragma once
// A capture source of its own on the test command's PulseAudio server, fed from the test: a
// pipe source (16-bit stereo or mono) whose FIFO the test writes generated sound into. The
// server takes what is written as fast as it comes, so a test needs not wait in real time.
#include "components/audio/PcmConvert.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QFile>
#include <QString>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace suite::test {

class PipeSource {
public:
  PipeSource(const QString& folder, int rate = 44100, int channels = 2) : rate_(rate), channels_(channels) {
    name_ = "pipe_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    fifo_ = folder + "/" + name_ + ".fifo";
    QString out;
    if (runTool({"pactl", "load-module", "module-pipe-source", "source_name=" + name_, "file=" + fifo_,
                 "format=s16le", QString("rate=%1").arg(rate), QString("channels=%1").arg(channels)},
                &out) == 0)
      module_ = out.trimmed();
  }
  ~PipeSource() {
    join();
    unload();
  }
  bool ok() const { return !module_.isEmpty(); }
  const QString& name() const { return name_; }
  // Removes the source from the server (as an unplugged device goes).
  void unload() {
    if (!module_.isEmpty()) runTool({"pactl", "unload-module", module_});
    module_.clear();
  }
  // Writes `s` (at the source's rate and channels) into the pipe from a thread of its own.
  void feed(const Sound& s) {
    join();
    std::vector<int16_t> pcm(s.samples.size());
    audio::toPcm16(s.samples.data(), pcm.data(), int64_t(pcm.size()));
    writer_ = std::thread([this, pcm = std::move(pcm)] {
      const int fd = ::open(QFile::encodeName(fifo_).constData(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) return;
      const char* p = reinterpret_cast<const char*>(pcm.data());
      size_t left = pcm.size() * sizeof(int16_t);
      while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0) break;
        p += n;
        left -= size_t(n);
      }
      ::close(fd);
    });
  }
  void join() {
    if (writer_.joinable()) writer_.join();
  }

private:
  int rate_, channels_;
  QString name_, fifo_, module_;
  std::thread writer_;
};

}  // namespace suite::test
