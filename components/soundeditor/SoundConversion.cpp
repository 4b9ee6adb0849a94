/*
 * Converts one sound file into another format, and finds the sources in a folder and free names
 * for the results. A conversion decodes the whole source into a private float store first, because
 * the channel means and the peak must be known before the first sample is written. It then encodes
 * from that store into a temporary, adds tags and pictures there, and renames it to a free name.
 * The stop flag is polled on each block read while decoding and encoding, and errors leave the
 * target name untouched.
 */
#include "components/soundeditor/SoundConversion.h"

#include "components/audio/Decoder.h"
#include "components/audio/SampleStore.h"
#include "components/soundeditor/SoundEditorErrors.h"
#include "components/soundeditor/tags/TagFile.h"
#include "components/soundeditor/tags/TagPictures.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <vector>
#include <unistd.h>

namespace soundeditor {
namespace {

// Endings of the files we decode.
const QStringList kSoundEndings{"wav", "mp3", "mp2", "mp1", "ogg", "oga", "wma", "asf", "m4a", "mp4", "aac",
                                "flac", "aiff", "aif", "aifc", "au", "snd", "w64", "caf", "ac3", "wv",
                                "ape", "mpc", "voc", "spx", "opus"};

bool holdsTags(int kind) {
  return kind == audio::KindMp3 || kind == audio::KindOgg || kind == audio::KindWma || kind == audio::KindAac;
}

// Numbering starts at 2, and below that the name stays as it is: song.mp3, then song (2).mp3.
QString nameWithNumber(const QFileInfo& target, int n) {
  if (n < 2) return target.filePath();
  return target.dir().filePath(QStringLiteral("%1 (%2).%3").arg(target.completeBaseName()).arg(n).arg(target.suffix()));
}

// One probe for the whole process, built on first use. There is no lock around it, so set it while
// no conversion runs.
std::function<void(const QString&, int)>& progressProbe() {
  static std::function<void(const QString&, int)> probe;
  return probe;
}

// The samples of a file in a private store, with the mean of each channel.
struct Decoded {
  // The rate and channel count are only starting values; decodeInto resets the store to those of
  // the source.
  audio::SampleStore store{44100, 2, platform::paths::scratchFolder()};
  std::vector<double> mean;
};

int decodeInto(audio::Decoder& decoder, Decoded& out, const std::atomic<bool>& stop,
               const std::function<void(int)>& progress) {
  const audio::StreamInfo& info = decoder.info();
  out.store.setSampleWidth(audio::SampleWidth::Float32);
  out.store.reset(info.sampleRate, info.channels);
  std::vector<double> sum(size_t(info.channels), 0.0);
  // Decoding counts as the first 40 percent of the conversion, so 50 from the store is reported as
  // 20.
  const int rc = out.store.replace(
      0, 0,
      [&](float* buf, int64_t maxFrames) -> int64_t {
        if (stop) return audio::Cancelled;
        const int64_t n = decoder.read(buf, maxFrames);
        // Samples are interleaved, so the remainder picks the channel: in stereo, sample 5 adds to
        // channel 1. A negative n is an error code; the loop then does not run and the code is
        // passed on.
        for (int64_t i = 0; i < n * info.channels; ++i) sum[size_t(i % info.channels)] += buf[i];
        return n;
      },
      audio::kAllChannels, info.frames, [&](int p) { progress(p * 40 / 100); });
  if (rc != audio::Ok) return fromAudioError(rc);
  // A decode without frames ends here, which also keeps the means below from dividing by zero.
  if (out.store.frames() == 0) return ErrDamaged;
  out.mean.resize(sum.size());
  for (size_t c = 0; c < sum.size(); ++c) out.mean[c] = sum[c] / double(out.store.frames());
  return ErrNone;
}

// Finds the largest absolute sample as it will be after the DC step, so the gain fits what is
// really written: with a mean of 0.1, a sample of 0.5 counts as 0.4.
double peakOf(const Decoded& d, bool removeDc) {
  const int ch = d.store.channels();
  std::vector<float> buf(size_t(audio::SampleStore::kBlockFrames) * ch);
  double peak = 0;
  for (int64_t pos = 0; pos < d.store.frames();) {
    const int64_t n = d.store.read(pos, audio::SampleStore::kBlockFrames, buf.data());
    for (int64_t i = 0; i < n * ch; ++i)
      peak = std::max(peak, std::fabs(buf[i] - (removeDc ? d.mean[size_t(i % ch)] : 0.0)));
    pos += n;
  }
  return peak;
}

void copyTags(const QString& from, const QString& to) {
  TagLib::FileRef source(QFile::encodeName(from).constData());
  TagLib::FileRef target(QFile::encodeName(to).constData());
  // Tags are an extra: a file TagLib cannot open is skipped and the conversion still succeeds.
  if (source.isNull() || target.isNull() || !source.file() || !target.file()) return;
  target.file()->setProperties(source.file()->properties());
  target.file()->save();
}

// The kind of tag that holds pictures in a file of this format.
std::optional<Kind> pictureKindOf(TagFile::Format format) {
  switch (format) {
    case TagFile::Format::Mpeg: return Kind::Id3v2;
    case TagFile::Format::Mp4: return Kind::Mp4;
    case TagFile::Format::Asf: return Kind::Wma;
    case TagFile::Format::Ogg: return Kind::Ogg;
    case TagFile::Format::Flac: return Kind::Flac;
    default: return std::nullopt;
  }
}

// Cover pictures go with the text tags: those of the first kind of the source that holds any,
// each added to the target's picture kind (MP4 keeps no picture type: its covers count as front).
void copyPictures(const QString& from, const QString& to) {
  int32_t error = 0;
  const auto source = TagFile::open(from, false, error);
  if (!source) return;
  std::vector<StoredPicture> pictures;
  for (Kind k : {Kind::Id3v2, Kind::Flac, Kind::Mp4, Kind::Wma, Kind::Ogg}) {
    for (int i = 0; i < pictureCount(*source, k); ++i)
      if (auto p = pictureAt(*source, k, i)) {
        if (k == Kind::Mp4) p->type = 3;
        pictures.push_back(std::move(*p));
      }
    if (!pictures.empty()) break;
  }
  if (pictures.empty()) return;
  const auto target = TagFile::open(to, true, error);
  // A target that does not open, or whose format has no picture kind, ends the copy here without
  // an error.
  const std::optional<Kind> kind = target ? pictureKindOf(target->format()) : std::nullopt;
  if (!kind) return;
  int added = 0;
  for (const StoredPicture& p : pictures) added += addPicture(*target, *kind, p) == ErrNone ? 1 : 0;
  if (added > 0) target->save(*kind);
}

// Moves the finished file to the first free name from `target` on, never over an existing one.
int moveIntoPlace(const QString& temporary, const QString& target, QString* written) {
  // The contents are flushed to disk before the rename, so that a crash cannot leave the final
  // name on a file whose data was not yet written.
  const int fd = ::open(QFile::encodeName(temporary).constData(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!synced) return ErrWriteFailed;
  const QFileInfo fi(target);
  for (int n = 1; n < 10000; ++n) {
    const QString candidate = nameWithNumber(fi, n);
    // RENAME_NOREPLACE checks and renames in one step, so a file created since the target was
    // chosen is kept. EEXIST moves on to the next number, and other errors end the search. Numbers
    // are added to the given name: if song (2).mp3 is taken by now, song (2) (2).mp3 is tried.
    if (::renameat2(AT_FDCWD, QFile::encodeName(temporary).constData(), AT_FDCWD,
                    QFile::encodeName(candidate).constData(), RENAME_NOREPLACE) == 0) {
      if (written) *written = candidate;
      return ErrNone;
    }
    if (errno != EEXIST) return ErrWriteFailed;
  }
  return ErrWriteFailed;
}

}  // namespace

// A missing folder and one without sound files both give an empty list, so a caller that must tell
// them apart has to check the folder itself. Trailing separators are cut, but a lone "/" stays.
QStringList soundFilesIn(const QString& folder) {
  QString path = folder;
  while (path.size() > 1 && (path.endsWith('\\') || path.endsWith('/'))) path.chop(1);
  QDir dir(path);
  if (path.isEmpty() || !dir.exists()) return {};
  QStringList out;
  for (const QFileInfo& fi : dir.entryInfoList(QDir::Files, QDir::Name))
    if (kSoundEndings.contains(fi.suffix().toLower())) out << fi.absoluteFilePath();
  return out;
}

// Picks a name that is free at the moment of the call, without reserving it; moveIntoPlace settles
// a later clash. An empty result means the kind has no file ending.
QString conversionTarget(const QString& source, const QString& folder, int kind) {
  const QString ext = audio::EncodeFormats::extension(kind);
  if (ext.isEmpty()) return {};
  const QFileInfo src(source);
  const QString dir = folder.isEmpty() ? src.absolutePath() : folder;
  QString candidate = QDir(dir).filePath(src.completeBaseName() + ext);
  const QString own = src.canonicalFilePath();  // "" for a source that has gone
  // Each round numbers the plain name again, so the numbers do not pile up: song (2), then song
  // (3).
  for (int n = 2; QFileInfo::exists(candidate) || (!own.isEmpty() && QFileInfo(candidate).canonicalFilePath() == own);
       ++n)
    candidate = nameWithNumber(QFileInfo(QDir(dir).filePath(src.completeBaseName() + ext)), n);
  return candidate;
}

void setConversionProgressProbe(std::function<void(const QString& source, int percent)> probe) {
  progressProbe() = std::move(probe);
}

int convertSoundFile(const QString& source, const ConversionSettings& settings, const std::atomic<bool>& stop,
                     const std::function<void(int)>& reportProgress, QString* written) {
  const std::function<void(int)> progress = [&](int p) {
    if (progressProbe()) progressProbe()(source, p);
    reportProgress(p);
  };
  const QString target = conversionTarget(source, settings.folder, settings.formats.FormatKind);
  if (target.isEmpty()) return ErrUnsupported;
  if (!QFileInfo(QFileInfo(target).absolutePath()).isDir()) return ErrWriteFailed;
  int rc = audio::Ok;
  auto decoder = audio::Decoder::open(source, &rc);
  // A decoder that is missing without an error code counts as a corrupt file, so the failure
  // cannot pass as success.
  if (!decoder) return fromAudioError(rc != audio::Ok ? rc : audio::FileCorrupt);
  decoder->decodeOnThreads();
  Decoded decoded;
  if (int e = decodeInto(*decoder, decoded, stop, progress)) return e;
  // A source that breaks off or skips damaged data would give a shortened copy under a real name.
  if (decoder->damaged()) return ErrDamaged;
  decoder.reset();  // the source is closed before anything is written

  const audio::SampleStore& s = decoded.store;
  const int rate = settings.rate > 0 ? settings.rate : s.sampleRate();
  const int channels = settings.channels > 0 ? settings.channels : s.channels();
  const std::optional<audio::EncodeSettings> encode = settings.formats.settingsFor(rate, channels);
  if (!encode) return ErrUnsupported;
  const double peak = settings.normalise ? peakOf(decoded, settings.removeDc) : 0;
  // Peak is 0 when normalising is off or the sound is all zero, and the gain then stays 1.
  // Otherwise peakPercent 90 with a peak of 0.45 gives a gain of 2.
  const float gain = peak > 0 ? float(settings.peakPercent / 100.0 / peak) : 1.0f;
  const int ch = s.channels();
  int64_t pos = 0;
  // Noted, so that the next start of any program removes it after a kill mid-conversion.
  platform::NotedTemporary noted(target, QFileInfo(target).suffix());
  const QString& temporary = noted.path();
  // Encoding moves the progress on from 40 to at most 98, since 99 * 59 / 100 is 58 in whole
  // numbers; tagging and the rename are still to come then.
  rc = fromAudioError(audio::encodeTo(
      temporary, *encode, s.sampleRate(), ch, s.frames(),
      [&](float* out, int64_t maxFrames) -> int64_t {
        if (stop) return audio::Cancelled;
        const int64_t n = s.read(pos, maxFrames, out);
        // The mean is taken off before the gain is applied, in the same order as peakOf measured
        // it; the other way round the peak would miss its goal.
        for (int64_t i = 0; i < n * ch; ++i)
          out[i] = float((out[i] - (settings.removeDc ? decoded.mean[size_t(i % ch)] : 0.0)) * gain);
        pos += n;
        return n;
      },
      [&](int p) { progress(40 + std::min(p, 99) * 59 / 100); }));
  // The output flag alone decides: a catalogue flag left over from an earlier run must not.
  if (rc == ErrNone && settings.keepTags && holdsTags(settings.formats.FormatKind)) {
    // Tags go into the temporary before the rename, so the final name appears with a finished
    // file. Neither copy returns a result, so a tag that cannot be copied does not fail the
    // conversion.
    copyTags(source, temporary);
    copyPictures(source, temporary);
  }
  if (rc == ErrNone) rc = moveIntoPlace(temporary, target, written);
  // Called only once the rename has succeeded, when the temporary's name no longer exists.
  if (rc == ErrNone) noted.moved();
  return rc;
}

}  // namespace soundeditor
