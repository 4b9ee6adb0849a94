/*
 * Holds the batch windows' rules as free functions that take plain values and touch no window, so
 * a window reads its controls, asks here and applies the answer. The strip functions form a chain:
 * stripWindow turns a playback position into a begin and end, stripRatio turns that window and a
 * pixel width into positions per pixel, and the press and drag functions turn mouse pixels back
 * into a position to seek to.
 */
#include "batch/engine/BatchRules.h"

#include <QUrl>
#include <algorithm>
#include <cmath>

namespace batch {

using platform::ui::roundHalfEven;

// The text alternates label and pattern list, parted by "|". The pieces are joined with nothing
// between them, so each one has to carry its own trailing ";" or "|".
QString addDialogFilter() {
  return QStringList{
      "Supported sound formats (*.mp3;*.mp2;*.wav;*.ogg;*.wma;*.wmv;*.asx;*.asf;",
      "*.m4a;*.mp4;*.aac;*.ac3;",
      "*.aif;*.w64;*.voc;*.paf;*.pvf;*.caf;*.svx ;",
      "*.s3m;*.mod;*.mtm;*.mo3;*.cda)|",
      "*.mp3;*.mp2;*.wav;*.ogg;*.aiff;*.wma;*.wmv;*.asx;*.asf;",
      "*.m4a;*.mp4;*.flac;*.aac;*.ac3;",
      "*.aif;*.w64;*.voc;*.paf;*.pvf;*.caf;*.svx ;",
      "*.s3m;*.mod;*.mtm;*.mo3;*.cda|",
      "MP3 and MP2 sounds (*.mp3;*.mp2)|*.mp3;*.mp2|",
      "AAC and MP4 sounds (*.aac;*.mp4)|*.aac;*.mp4|",
      "WAV sounds (*.wav)|*.wav|",
      "OGG Vorbis sounds (*.ogg)|*.ogg|",
      "Windows Media sounds (*.wma;*.wmv;*.asx;*.asf)|*.wma;*.wmv;*.asx;*.asf|",
      "AC3 sounds (*.ac3)|*.ac3|",
      "CD tracks (*.cda)|*.cda",
  }.join(QString());
}

QString soundFileFilter(bool forMemoryLoad) {
  // Pieces 0 to 3 make the first entry's label and 4 to 7 its patterns. Index 6 below therefore
  // changes what is matched, not the label, and a piece inserted before it would shift that index.
  QStringList pieces{
      "Supported sound formats (*.mp3;*.mp2;*.wav;*.ogg;*.aiff;*.wma;*.wmv;*.asx;*.asf;",
      "*.m4a;*.mp4;*.flac;*.aac;*.ac3;*.wv;",
      "*.au;*.aif;*.w64;*.voc;*.sf;*.paf;*.pvf;*.caf;*.svx ;",
      "*.it;*.xm;*.s3m;*.mod;*.mtm;*.mo3;*.cda)|",
      "*.mp3;*.mp2;*.wav;*.ogg;*.aiff;*.wma;*.wmv;*.asx;*.asf;",
      "*.m4a;*.mp4;*.flac;*.aac;*.ac3;*.wv;",
      "*.au;*.aif;*.w64;*.voc;*.sf;*.paf;*.pvf;*.caf;*.svx ;",
      "*.it;*.xm;*.s3m;*.mod;*.mtm;*.mo3;*.cda|",
      "MP3 and MP2 sounds (*.mp3;*.mp2)|*.mp3;*.mp2|",
      "AAC and MP4 sounds (*.aac;*.mp4)|*.aac;*.mp4|",
      "WAV sounds (*.wav)|*.wav|",
      "OGG Vorbis sounds (*.ogg)|*.ogg|",
      "AIFF sounds (*.aiff)|*.aiff|",
      "Windows Media sounds (*.wma;*.wmv;*.asx;*.asf)|*.wma;*.wmv;*.asx;*.asf|",
      "AC3 sounds (*.ac3)|*.ac3|",
      "ALAC sounds (*.m4a)|*.m4a|",
      "FLAC sounds (*.flac)|*.flac|",
      "WavPack sounds (*.wv)|*.wv|",
      "MOD music (*.it;*.xm;*.s3m;*.mod;*.mtm;*.mo3)|*.it;*.xm;*.s3m;*.mod;*.mtm;*.mo3|",
      "CD tracks (*.cda)|*.cda",
  };
  // The memory load's filter offers three more endings in its seventh piece.
  if (forMemoryLoad) pieces[6] = "*.au;*.aif;*.w64;*.voc;*.sf;*.paf;*.pvf;*.caf;*.svx;*.ape;*.mpc;*.spx;";
  return pieces.join(QString());
}

bool acceptedDropPath(const QString& path) {
  static const QStringList endings{"mp3", "mp2", "aac", "mp4", "wav", "ogg", "wma", "wmv", "asx", "asf", "ac3", "cda"};
  return endings.contains(path.right(3));  // case-sensitive, as written
}

FormatFields fieldsFor(TargetFormat format) {
  FormatFields f;
  switch (format) {
    case TargetOgg:
      f.cover = false;
      f.oggNote = true;
      f.dropsCover = true;
      break;
    case TargetWav:
      f.cover = false;
      f.tags = false;
      f.wavNote = true;
      break;
    default: break;
  }
  return f;
}

// A value outside the enum falls through to 1, the MP3 entry.
int exportFormatIndex(TargetFormat format) {
  switch (format) {
    case TargetMp3: return 1;
    case TargetOgg: return 3;
    case TargetWav: return 0;
    case TargetWma: return 2;
  }
  return 1;
}

// The path is tested first, so when both are missing only the path message is returned.
QString goCheck(const QString& targetPath, int fileCount) {
  if (targetPath.isEmpty()) return kNoTargetPath;
  if (fileCount <= 0) return kNoFiles;
  return {};
}

QString targetPathOf(const QString& chosenFolder, QChar separator) {
  if (chosenFolder.isEmpty()) return {};
  return chosenFolder.endsWith(separator) ? chosenFolder : chosenFolder + separator;
}

// Position 300 against base 200 gives 150, returned as 100, or as 150 with playFrom. A base of 0
// or less gives 0 before the division.
int playbackPercent(int64_t position, int64_t base, bool playFrom) {
  if (base <= 0) return 0;
  const int64_t p = roundHalfEven(double(position) * 100.0 / double(base));
  return int(playFrom ? p : std::min<int64_t>(p, 100));
}

// Position 20000 with span 10000 gives 15000..25000; position 0 gives -5000..5000, so begin may be
// negative.
StripWindow stripWindow(int64_t position, int32_t span) {
  const double half = span / 2.0;
  return {int32_t(roundHalfEven(double(position) - half)), int32_t(roundHalfEven(double(position) + half))};
}

float stripRatio(const StripWindow& w, int width) {
  return width > 0 ? float(double(w.end - w.begin) / double(width)) : 0.f;
}

int stripCentreX(int width) { return int(roundHalfEven(width / 2.0)); }

// With window 15000..25000 over 200 pixels the ratio is 50, and x = 100 gives 20000, the centre.
int64_t rightPressTarget(const StripWindow& w, int width, int x) {
  const int64_t target = roundHalfEven(double(stripRatio(w, width)) * x + w.begin);
  return std::max<int64_t>(target, 0);
}

// At ratio 50, a drag from 120 to 100 adds 1000: moving left goes forward. The inner max keeps the
// clamp's upper bound from falling below 0.
int64_t dragTarget(const StripWindow& w, int width, int lastX, int x, int64_t position, int64_t length) {
  const int64_t delta = roundHalfEven(double(stripRatio(w, width)) * (lastX - x));
  return std::clamp<int64_t>(position + delta, 0, std::max<int64_t>(length, 0));
}

}  // namespace batch
