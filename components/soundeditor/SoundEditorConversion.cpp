// The conversion list of the sound editor control: files converted in the catalogue's kind on a
// worker thread, each file's events queued to the caller's thread.
#include "components/soundeditor/ActiveSoundEditor.h"

#include "components/soundeditor/SoundConversion.h"
#include "components/soundeditor/SoundEditorConversionState.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>

using namespace soundeditor;

void ActiveSoundEditor::BatchAddFile(const QString& path) { conversion_->list << path; }

int ActiveSoundEditor::BatchAddFolder(const QString& folder, int) {
  const QString trimmed = QString(folder).replace('\\', '/');
  if (!QFileInfo(trimmed.size() > 1 && trimmed.endsWith('/') ? trimmed.chopped(1) : trimmed).isDir())
    return fail(ErrFileMissing);
  conversion_->list << soundFilesIn(folder);
  return ErrNone;
}

// While a run goes with the list emptied (ConvertFile, or a list cleared meanwhile), the list
// reports the run's files, so that its progress never reads "of 0".
int ActiveSoundEditor::BatchCount() const {
  const Conversion& c = *conversion_;
  return int((c.running && c.list.isEmpty() ? c.runFiles : c.list).size());
}

QString ActiveSoundEditor::BatchItem(int index) const {
  const Conversion& c = *conversion_;
  return (c.running && c.list.isEmpty() ? c.runFiles : c.list).value(index);
}

void ActiveSoundEditor::BatchClear() { conversion_->list.clear(); }

void ActiveSoundEditor::SetConversionOutput(const QString&, const QString&, const QString& folder, int keepTags) {
  conversion_->settings.folder = folder;
  conversion_->settings.keepTags = keepTags != 0;
}

void ActiveSoundEditor::SetConversionFormat(int rate, int channels, int bits) {
  conversion_->settings.rate = std::max(rate, 0);
  conversion_->settings.channels = std::max(channels, 0);
  conversion_->settings.bits = bits;
}

void ActiveSoundEditor::SetConversionProcessing(int normalise, float peakPercent, int removeDc) {
  conversion_->settings.normalise = normalise != 0;
  conversion_->settings.peakPercent = peakPercent;
  conversion_->settings.removeDc = removeDc != 0;
}

int ActiveSoundEditor::ConvertFile(const QString& path) { return startConversion({path}); }

int ActiveSoundEditor::BatchStart() { return startConversion(conversion_->list); }

void ActiveSoundEditor::StopConversion() { conversion_->stop = true; }

int ActiveSoundEditor::startConversion(const QStringList& files) {
  Conversion& c = *conversion_;
  if (c.running) return fail(ErrBusy);
  if (audio::EncodeFormats::extension(EncodeFormats().FormatKind).isEmpty()) return fail(ErrUnsupported);
  if (c.worker.joinable()) c.worker.join();
  c.settings.formats = EncodeFormats();
  c.running = true;
  c.runFiles = files;
  c.stop = false;
  c.worker = std::thread([this, files, settings = c.settings] {
    Conversion& conv = *conversion_;
    int converted = 0, failed = 0;
    for (int i = 0; i < files.size() && !conv.stop; ++i) {
      QMetaObject::invokeMethod(this, [this, i] { ConversionStart(i); }, Qt::QueuedConnection);
      int last = -1;
      const int rc = convertSoundFile(files[i], settings, conv.stop, [&](int p) {
        if (p <= last) return;
        last = p;
        QMetaObject::invokeMethod(this, [this, i, p] { ConversionPerc(i, p); }, Qt::QueuedConnection);
      });
      if (rc == ErrNone) {
        ++converted;
        QMetaObject::invokeMethod(this, [this, i] { ConversionPerc(i, 100); }, Qt::QueuedConnection);
      } else if (rc != ErrCancelled) {  // a stopped file is neither converted nor failed
        ++failed;
        QMetaObject::invokeMethod(this, [this, rc] { fail(rc); }, Qt::QueuedConnection);
      }
    }
    QMetaObject::invokeMethod(
        this,
        [this, converted, failed] {
          conversion_->running = false;
          ConversionDone(converted, failed);
        },
        Qt::QueuedConnection);
  });
  if (synchronous_) {
    // Served until the run has ended, so that its handlers (and StopConversion) run meanwhile.
    while (c.running) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return ErrNone;
}
