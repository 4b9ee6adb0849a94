/*
 * Turns a file's own tags into a "track:title" entry, and later writes such an entry back together
 * with the values shared by a whole run. Reading goes by the tag kinds the load reports, while
 * FormatKey picks the writer branch from the file name alone. TagFile loads its file again before
 * writing, so it does not depend on which file the Tags object held before. Within a branch the
 * setters run first and one save at the end puts their changes on disk, with Calls deciding
 * whether that save may run.
 */
#include "tagging/zentova/BatchTagger.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Paths.h"
#include "shared/modPath.h"

#include <QFile>

namespace zentova {

using namespace soundeditor;

int16_t Check(const QString& chtext, const QString& charchk) {
  // An empty search text would match at every position, so it is answered with 0 before the loop.
  if (charchk.isEmpty()) return 0;
  int16_t n = 0;
  // The start moves on by one even after a match: "aa" in "aaa" matches at 0 and 1 and gives 2. A
  // search text longer than the text ends the loop before its first pass.
  for (qsizetype i = 0; i + charchk.size() <= chtext.size(); ++i)
    if (QStringView(chtext).mid(i, charchk.size()) == charchk) ++n;
  return n;
}

QString AddBackslash(const QString& text) { return text.endsWith('\\') ? text : text + '\\'; }

TrackTitle SplitTrackTitle(const QString& entry) {
  const qsizetype colon = entry.indexOf(':');
  // Without a colon the whole entry is taken as the track and the title stays empty, so TitleFor
  // then falls back on the file name. "3:Intro: Live" gives track "3" and title "Intro: Live".
  if (colon < 0) return {entry, {}};
  return {entry.left(colon), entry.mid(colon + 1)};
}

TitleRead ReadTitleEntry(Tags& tags, const QString& path) {
  TitleRead r;
  r.kinds = tags.LoadFromFile(path);
  // Taken straight after the load, before the getters below, so that it is the load's own code.
  r.error = tags.LastError();
  // The first kind that matches wins: a file with both ID3v2 and ID3v1 tags is read from ID3v2
  // alone. The colon is added even when a value is empty, so a missing track gives ":Title" and
  // still splits correctly.
  if (r.kinds & TagKindId3v2) {
    r.entry = tags.ID3V2_TextFrameGet("TRCK") + ':' + tags.ID3V2_TextFrameGet("TIT2");
  } else if (r.kinds & TagKindWma) {
    QString track = tags.WMA_AttributeGet("WM/TrackNumber");
    if (track.isEmpty()) track = tags.WMA_AttributeGet("WM/Track");
    r.entry = track + ':' + tags.WMA_AttributeGet("Title");
  } else if (r.kinds & TagKindOggVorbis) {
    r.entry = tags.OGG_FieldGet(14) + ':' + tags.OGG_FieldGet(13);
  } else if (r.kinds & TagKindFlac) {
    r.entry = tags.FLAC_FieldGet("TRACKNUMBER") + ':' + tags.FLAC_FieldGet("TITLE");
  } else if (r.kinds & TagKindId3v1) {
    r.entry = tags.ID3V1_FieldGet(5) + ':' + tags.ID3V1_FieldGet(0);
  }
  return r;
}

// Three characters are compared whatever the length of the extension, which is why "song.flac" has
// the key "LAC".
QString FormatKey(const QString& path) { return modPath::ExtractFileName(path).right(3).toUpper(); }

bool HasWriter(const QString& path) {
  static const QStringList keys{"MP3", "WMA", "OGG", "LAC"};
  return keys.contains(FormatKey(path));
}

QString TitleFor(const QString& path, const TrackTitle& entry) {
  if (!entry.title.isEmpty()) return entry.title;
  const QString name = modPath::ExtractFileName(path);
  // "song.mp3" has 8 characters and keeps the first 4, "song". The lower bound of 0 matters for
  // names under four characters, because left() with a negative length would return the whole
  // name.
  return name.left(std::max<qsizetype>(0, name.size() - 4));
}

namespace {

// Runs the calls in order and keeps the first failure. A save runs only while every call before
// it worked, so a refused cover never leaves a file with its old pictures removed and no new one.
struct Calls {
  int32_t first = ErrNone;
  // The argument is already evaluated when this runs, so setters after a failure are still called;
  // their results no longer change the kept code.
  void operator()(int32_t result) {
    if (first == ErrNone) first = result;
  }
  // Takes a callable, not a result: a result would mean that the save had already run before the
  // check.
  template <class Save>
  void save(Save&& s) {
    if (first == ErrNone) first = s();
  }
};

// A stored FLAC picture with the cover's bytes means the cover is already there.
bool flacHoldsCover(Tags& tags, const QString& cover) {
  QFile in(cover);
  // A cover that cannot be opened counts as not held, so TagFile goes on to the add call and keeps
  // whatever code that returns.
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = in.readAll();
  for (int16_t i = 0; i < tags.FLAC_PictureCount(); ++i) {
    const platform::NotedTemporary out(platform::paths::scratchFile("cover"));
    if (tags.FLAC_PictureExport(i, out.path(), PictureFileStored, 0) != ErrNone) continue;
    QFile stored(out.path());
    if (stored.open(QIODevice::ReadOnly) && stored.readAll() == bytes) return true;
  }
  return false;
}

}  // namespace

int32_t TagFile(Tags& tags, const QString& path, const QString& entry, const SharedValues& v) {
  const QString key = FormatKey(path);
  // Tested before the existence check, so a missing file of a kind without a writer also counts as
  // done, not as failed.
  if (!HasWriter(path)) return ErrNone;
  if (!QFile::exists(path)) return ErrFileMissing;
  // Having no tags is not an error by itself: a file that loads cleanly but holds none goes on and
  // gets its first tags here.
  if (tags.LoadFromFile(path) == TagKindNone && tags.LastError() != ErrNone) return tags.LastError();
  const TrackTitle parts = SplitTrackTitle(entry);
  const QString title = TitleFor(path, parts);
  const bool cover = !v.coverPath.isEmpty();
  Calls c;
  if (key == "MP3") {
    if (cover)
      for (int16_t i = tags.ID3V2_FrameCount("APIC") - 1; i >= 0; --i) c(tags.ID3V2_PictureFrameRemove(i));
    c(tags.ID3V2_TextFrameSet("TYER", v.year));
    c(tags.ID3V2_TextFrameSet("TRCK", parts.track));
    c(tags.ID3V2_TextFrameSet("TPE1", v.artist));
    c(tags.ID3V2_TextFrameSet("TIT2", title));
    c(tags.ID3V2_TextFrameSet("TALB", v.album));
    c(tags.ID3V2_TextFrameSet("TCON", v.genre));
    c(tags.ID3V1_FieldSet(4, kComment));
    if (cover) c(tags.ID3V2_PictureFrameAdd(v.coverPath, " ", 0));
    // Both tags in one save, so a kill never leaves a file with one of them written.
    c.save([&] { return tags.ID3_SaveBoth(); });
  } else if (key == "WMA") {
    if (cover)
      for (int16_t i = tags.WMA_PictureCount() - 1; i >= 0; --i) c(tags.WMA_PictureRemove(i));
    c(tags.WMA_AttributeSet("WM/Year", v.year));
    c(tags.WMA_AttributeSet("WM/TrackNumber", parts.track));
    c(tags.WMA_AttributeSet("Author", v.artist));
    c(tags.WMA_AttributeSet("Title", title));
    c(tags.WMA_AttributeSet("WM/AlbumTitle", v.album));
    c(tags.WMA_AttributeSet("WM/Genre", v.genre));
    c(tags.WMA_AttributeSet("Description", kComment));
    if (cover) c(tags.WMA_PictureAdd(v.coverPath, " ", 0));
    c.save([&] { return tags.WMA_SaveChanges(); });
  } else if (key == "OGG") {
    c(tags.OGG_FieldSet(5, v.year));
    c(tags.OGG_FieldSet(14, parts.track));
    c(tags.OGG_FieldSet(1, v.artist));
    c(tags.OGG_FieldSet(13, title));
    c(tags.OGG_FieldSet(0, v.album));
    c(tags.OGG_FieldSet(7, v.genre));
    c(tags.OGG_FieldSet(2, kComment));
    c.save([&] { return tags.OGG_SaveChanges(); });
  } else {
    // HasWriter has let through four keys and three are handled above, so this branch is reached
    // for "LAC" only. A new key in HasWriter needs its own branch, or its files would be handled
    // as FLAC.
    c(tags.FLAC_FieldSet("TITLE", title));
    c(tags.FLAC_FieldSet("DATE", v.year));
    c(tags.FLAC_FieldSet("ARTIST", v.artist));
    c(tags.FLAC_FieldSet("ALBUM", v.album));
    c(tags.FLAC_FieldSet("GENRE", v.genre));
    c(tags.FLAC_FieldSet("COMMENT", kComment));
    if (cover && !flacHoldsCover(tags, v.coverPath)) c(tags.FLAC_PictureAdd(v.coverPath, " ", 0));
    c.save([&] { return tags.FLAC_SaveChanges(); });
  }
  return c.first;
}

QString CompletedMessage(int failed) {
  QString text = QStringLiteral("Notice: batch tagging process completed.");
  if (failed > 0) text += "\r\n" + QString::number(failed) + " file(s) could not be tagged.";
  return text;
}

}  // namespace zentova
