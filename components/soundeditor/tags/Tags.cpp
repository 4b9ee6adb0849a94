/*
 * Keeps one audio file open as a view for reading and edits its tags through recorded changes. The
 * public methods mostly fix a tag kind and pass on to shared helpers. A load has to come first;
 * after that source() checks each request against the view, and hold() runs an edit on the view
 * and stores it as a function in its kind's list. A save replays those functions on a fresh copy
 * of the file through rewrite(), and reopen() then rebuilds the view from the new file. The last
 * result is kept in lastError_, which callers read after methods that return text or counts.
 */
#include "components/soundeditor/tags/Tags.h"

#include "components/audio/Encoder.h"
#include "components/soundeditor/tags/BitmapHandles.h"
#include "components/soundeditor/tags/PictureFiles.h"
#include "components/soundeditor/tags/TagFields.h"
#include "components/soundeditor/tags/TagPictures.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace soundeditor {

namespace {

// Room a save may need beyond the copy and the held pictures (tag growth, padding).
constexpr qint64 kSaveHeadroom = 1024 * 1024;

// Gives the position of a kind in held_ and heldBytes_. A new kind needs a number here, an entry
// in kKinds and larger arrays in the class.
size_t slot(Kind k) {
  switch (k) {
    case Kind::Id3v1: return 0;
    case Kind::Id3v2: return 1;
    case Kind::Ogg: return 2;
    case Kind::Wma: return 3;
    case Kind::Mp4: return 4;
    case Kind::Ape: return 5;
    case Kind::Flac: return 6;
  }
  return 0;
}

// Also sets the order in which reopen() replays the kinds.
constexpr Kind kKinds[] = {Kind::Id3v1, Kind::Id3v2, Kind::Ogg, Kind::Wma, Kind::Mp4, Kind::Ape, Kind::Flac};

bool writePermitted(const QFileInfo& info) {
  // The mode bits, not access(): root may write anywhere, yet a file marked read-only stays so.
  const auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  // Both parts are needed: mode 0444 fails the first even for root, and a 0644 file of another
  // user fails the second for an ordinary user.
  return (info.permissions() & anyWrite) && info.isWritable();
}

}  // namespace

Tags::Tags(std::function<QString()> soundPath) : soundPath_(std::move(soundPath)) {}

Tags::~Tags() = default;

// Records the result and hands it back, so that a method can end with one return statement and
// LastError() agrees with what the caller got.
int32_t Tags::done(int32_t result) {
  lastError_ = result;
  return result;
}

QString Tags::text(int32_t result, const QString& value) {
  lastError_ = result;
  return value;
}

// The callback is asked at each load, so the path is the one in use at that moment. Without a
// callback the path is empty, which load() reports as ErrNoSound.
int32_t Tags::LoadFromSound() { return load(soundPath_ ? soundPath_() : QString(), true); }

int32_t Tags::LoadFromFile(const QString& path) { return load(path, false); }

// Returns the mask of kinds found, not an error code; the reason for a failure is in lastError_.
int32_t Tags::load(const QString& path, bool fromSound) {
  // Held changes refer to the previous file, for example by picture index, and must not be
  // replayed on another one.
  for (auto& changes : held_) changes.clear();
  heldBytes_.fill(0);
  view_.reset();
  // Stored even if opening fails below, because source() uses it later to find out why there is no
  // view.
  path_ = path;
  if (path.isEmpty()) {
    done(fromSound ? ErrNoSound : ErrFileMissing);
    return TagKindNone;
  }
  int32_t error = ErrNone;
  view_ = TagFile::open(path, false, error);
  done(error);
  return view_ ? view_->mask() : TagKindNone;
}

// The gate in front of the tag operations. On success it sets lastError_ to ErrNone, so the
// getters need not do so themselves. The returned pointer belongs to view_ and becomes invalid
// with the next load() or reopen().
TagFile* Tags::source(Kind k) {
  if (!view_) {
    int32_t error = ErrNoSound;
    // The opened file is dropped at once; only the error matters. If the file opens now although
    // the load failed, the answer is ErrNoSound, since nothing has been loaded from it.
    if (!path_.isEmpty()) TagFile::open(path_, false, error);  // say why: missing, unreadable, …
    done(error == ErrNone ? ErrNoSound : error);
    return nullptr;
  }
  if (!view_->supports(k)) {
    done(ErrUnsupported);
    return nullptr;
  }
  done(ErrNone);
  return view_.get();
}

// The change must capture its values by copy: it runs here, again on the copy during a save, and
// possibly once more in each reopen() before that.
int32_t Tags::hold(Kind k, Change change) {
  TagFile* f = source(k);
  if (!f) return lastError_;
  const int32_t result = change(*f);
  // Kept only after it worked on the view, so a refused edit cannot make a later save fail. It has
  // to run before the move, which empties it.
  if (result == ErrNone) held_[slot(k)].push_back(std::move(change));
  return done(result);
}

namespace {
bool copyInto(const QString& from, const QString& to) {
  QFile in(from), out(to);
  // NewOnly makes the copy fail if the target already exists, so an existing file is not
  // overwritten.
  if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
  QByteArray block;
  // Reads in blocks of 1 MiB, so memory use does not grow with the length of the sound.
  while (!(block = in.read(1 << 20)).isEmpty())
    if (out.write(block) != block.size()) return false;
  // An empty block means either the end of the file or a read error, and only the error state
  // tells them apart. The flush brings out a write error, such as a full disk, that buffering had
  // delayed.
  return in.error() == QFileDevice::NoError && out.flush();
}
}  // namespace

// Needs a valid view_, which both callers ensure by calling source() first. It does not set
// lastError_; the callers pass the result to done().
int32_t Tags::rewrite(const std::function<bool(TagFile&)>& write, qint64 growth) {
  const QFileInfo info(path_);
  if (!info.exists()) return ErrFileMissing;
  // The folder must be writable too, because the copy is created there and then renamed.
  if (!writePermitted(info) || !QFileInfo(info.absolutePath()).isWritable()) return ErrWriteFailed;
  const QStorageInfo disk(info.absolutePath());
  // The original and the copy exist side by side for a while. For a 5000000 byte file with 200000
  // bytes of held pictures, 5000000 + 200000 + 1048576 = 6248576 bytes must be free. If the volume
  // cannot be queried, the test is skipped.
  if (disk.isValid() && disk.bytesAvailable() < info.size() + growth + kSaveHeadroom) return ErrWriteFailed;
  const TagFile::Format format = view_->format();
  const int rc = audio::writeAtomically(path_, [&](const QString& temp) {
    // Copied into the noted temporary itself: QFile::copy would go through a name of its own
    // that a kill leaves behind.
    if (!copyInto(path_, temp)) return int(audio::WriteFailed);
    int32_t error = ErrNone;
    {
      // The inner block destroys the writable copy before the file is opened again, so the check
      // below reads what is on disk and not a state still in memory.
      auto copy = TagFile::open(temp, true, error);
      if (!copy || !write(*copy)) return int(audio::WriteFailed);
    }
    // What TagLib wrote must read back as the same kind of file before it replaces the original.
    auto check = TagFile::open(temp, false, error);
    return check && check->format() == format ? int(audio::Ok) : int(audio::WriteFailed);
  });
  // Any failure inside the callback ends up as ErrWriteFailed; the more specific code of a change
  // or of opening the copy is not passed on.
  return rc == audio::Ok ? ErrNone : ErrWriteFailed;
}

// Needed after the file was replaced or held changes were dropped, as the view then no longer
// matches. If opening fails, view_ is null, the held changes stay, and the next source() call
// reports the cause.
void Tags::reopen() {
  int32_t error = ErrNone;
  view_ = TagFile::open(path_, false, error);
  if (!view_) return;
  // Changes of kinds that were not saved must stay visible: after saving ID3v1 a held ID3v2 title
  // still reads back. Order is kept within a kind, not between kinds.
  for (Kind k : kKinds)
    for (auto& change : held_[slot(k)]) change(*view_);
}

// Works for one or several kinds with a single replacement of the file. The file is rewritten even
// when nothing is held.
int32_t Tags::save(std::initializer_list<Kind> kinds) {
  qint64 growth = 0;
  for (Kind k : kinds) {
    // Each kind is checked before anything is written, so one unsupported kind refuses the whole
    // save.
    if (!source(k)) return lastError_;
    growth += heldBytes_[slot(k)];
  }
  const int32_t result = rewrite(
      [&](TagFile& copy) {
        for (Kind k : kinds) {
          // Replays the edits in the order they were made, on a copy that has none of them yet.
          // The first failure abandons the copy and leaves the source file as it was.
          for (auto& change : held_[slot(k)])
            if (change(copy) != ErrNone) return false;
          if (!copy.save(k)) return false;
        }
        return true;
      },
      growth);
  // Held changes are cleared only after the file was replaced; after a failed save they remain,
  // and the caller can try again.
  if (result == ErrNone) {
    for (Kind k : kinds) {
      held_[slot(k)].clear();
      heldBytes_[slot(k)] = 0;
    }
    reopen();
  }
  return done(result);
}

int32_t Tags::removeTag(Kind k) {
  if (!source(k)) return lastError_;
  // When the file lacks this kind, rewrite() is not called, so a file that has disappeared would
  // otherwise go unnoticed.
  if (!QFileInfo::exists(path_)) return done(ErrFileMissing);
  // Dropped before the write, so these edits are gone even if removing the tag fails.
  held_[slot(k)].clear();
  heldBytes_[slot(k)] = 0;
  int32_t result = ErrNone;
  // A kind the file does not hold needs no write; its held changes are dropped all the same.
  if (view_->mask() & bit(k)) result = rewrite([&](TagFile& copy) { return copy.strip(k); }, 0);
  // Runs after a failure as well, because the view still shows the changes dropped above.
  reopen();
  return done(result);
}

QString Tags::numberedGet(Kind k, int32_t field) {
  TagFile* f = source(k);
  if (!f) return {};
  // An unknown field number sets ErrInvalidArgument, which lets a caller tell it from a known
  // field that is empty.
  return text(knownField(k, field) ? ErrNone : ErrInvalidArgument, numberedFieldGet(*f, k, field));
}

int32_t Tags::numberedSet(Kind k, int32_t field, const QString& value) {
  // The value is captured by copy since the function outlives this call.
  return hold(k, [k, field, value](TagFile& f) { return numberedFieldSet(f, k, field, value); });
}

QString Tags::ID3V1_FieldGet(int32_t field) { return numberedGet(Kind::Id3v1, field); }
int32_t Tags::ID3V1_FieldSet(int32_t field, const QString& value) { return numberedSet(Kind::Id3v1, field, value); }
int32_t Tags::ID3V1_SaveChanges() { return save({Kind::Id3v1}); }
// Listing both kinds in one save is what gives a single rename. It fails as a whole if the file
// does not support one of them.
int32_t Tags::ID3_SaveBoth() { return save({Kind::Id3v2, Kind::Id3v1}); }
int32_t Tags::ID3V1_RemoveTag() { return removeTag(Kind::Id3v1); }

QString Tags::APE_FieldGet(int32_t field) { return numberedGet(Kind::Ape, field); }
int32_t Tags::APE_FieldSet(int32_t field, const QString& value) { return numberedSet(Kind::Ape, field, value); }
int32_t Tags::APE_SaveChanges() { return save({Kind::Ape}); }
int32_t Tags::APE_RemoveTag() { return removeTag(Kind::Ape); }

QString Tags::MP4_FieldGet(int32_t field) { return numberedGet(Kind::Mp4, field); }
int32_t Tags::MP4_FieldSet(int32_t field, const QString& value) { return numberedSet(Kind::Mp4, field, value); }
int32_t Tags::MP4_SaveChanges() { return save({Kind::Mp4}); }
int32_t Tags::MP4_RemoveTag() { return removeTag(Kind::Mp4); }

QString Tags::OGG_FieldGet(int32_t field) { return numberedGet(Kind::Ogg, field); }
int32_t Tags::OGG_FieldSet(int32_t field, const QString& value) { return OGG_FieldSet(field, value, EmptyText::Removes); }
int32_t Tags::OGG_FieldSet(int32_t field, const QString& value, EmptyText empty) {
  // Goes to hold() directly, as numberedSet() has no way to pass on the choice for empty text.
  return hold(Kind::Ogg, [field, value, empty](TagFile& f) { return numberedFieldSet(f, Kind::Ogg, field, value, empty); });
}
int32_t Tags::OGG_SaveChanges() { return save({Kind::Ogg}); }
int32_t Tags::OGG_RemoveTag() { return removeTag(Kind::Ogg); }

QString Tags::ID3V2_TextFrameGet(const QString& id) {
  TagFile* f = source(Kind::Id3v2);
  return f ? text(ErrNone, id3v2TextGet(*f, id)) : QString();
}

int32_t Tags::ID3V2_TextFrameSet(const QString& id, const QString& value) {
  return ID3V2_TextFrameSet(id, value, EmptyText::Removes);
}

int32_t Tags::ID3V2_TextFrameSet(const QString& id, const QString& value, EmptyText empty) {
  return hold(Kind::Id3v2, [id, value, empty](TagFile& f) { return id3v2TextSet(f, id, value, empty); });
}

int16_t Tags::ID3V2_FrameCount(const QString& id) {
  TagFile* f = source(Kind::Id3v2);
  // A result of 0 can also mean that the view or the kind is missing; LastError() tells the two
  // apart.
  return f ? id3v2FrameCount(*f, id) : 0;
}

QString Tags::ID3V2_CommentFrameInfo(int16_t index, int32_t infoKind) {
  TagFile* f = source(Kind::Id3v2);
  if (!f) return {};
  const auto c = id3v2CommentAt(*f, index);
  // The three kinds are the consecutive numbers 0 to 2, so a range test is enough; the picture
  // kinds have gaps and need a switch.
  if (!c || infoKind < CommentInfoLanguage || infoKind > CommentInfoText) {
    done(ErrInvalidArgument);
    return {};
  }
  return infoKind == CommentInfoLanguage ? c->language : infoKind == CommentInfoDescription ? c->description : c->text;
}

int32_t Tags::ID3V2_CommentFrameAdd(const QString& language, const QString& description, const QString& text) {
  // The three texts are packed into one CommentFrame inside the function, ready for the replay.
  return hold(Kind::Id3v2, [c = CommentFrame{language, description, text}](TagFile& f) { return id3v2CommentAdd(f, c); });
}

int32_t Tags::ID3V2_CommentFrameModify(int16_t index, const QString& text) {
  // The index counts the comments as they stand after the edits held so far, and the replay in the
  // same order gives it the same meaning on the copy.
  return hold(Kind::Id3v2, [index, text](TagFile& f) { return id3v2CommentSetText(f, index, text); });
}

int32_t Tags::ID3V2_CommentFrameRemove(int16_t index) {
  return hold(Kind::Id3v2, [index](TagFile& f) { return id3v2CommentRemove(f, index); });
}

int32_t Tags::ID3V2_SaveChanges(int32_t version, int32_t option) {
  (void)option;  // both options write the same v2.3 tag
  // A refused version leaves the file and the held changes alone.
  if (version != 2) return done(ErrInvalidArgument);
  return save({Kind::Id3v2});
}

int32_t Tags::ID3V2_RemoveTag() { return removeTag(Kind::Id3v2); }

QString Tags::WMA_AttributeGet(const QString& name) {
  TagFile* f = source(Kind::Wma);
  // LastError() was already set by source(): ErrNone here means that the kind was available, not
  // that the attribute exists.
  return f ? wmaAttributeGet(*f, name) : QString();
}

int32_t Tags::WMA_AttributeSet(const QString& name, const QString& value) {
  return WMA_AttributeSet(name, value, EmptyText::Removes);
}

int32_t Tags::WMA_AttributeSet(const QString& name, const QString& value, EmptyText empty) {
  return hold(Kind::Wma, [name, value, empty](TagFile& f) { return wmaAttributeSet(f, name, value, empty); });
}

int32_t Tags::WMA_SaveChanges() { return save({Kind::Wma}); }
int32_t Tags::WMA_RemoveTag() { return removeTag(Kind::Wma); }

QString Tags::FLAC_FieldGet(const QString& name) {
  TagFile* f = source(Kind::Flac);
  return f ? flacFieldGet(*f, name) : QString();
}

int32_t Tags::FLAC_FieldSet(const QString& name, const QString& value) {
  return hold(Kind::Flac, [name, value](TagFile& f) { return flacFieldSet(f, name, value); });
}

int32_t Tags::FLAC_SaveChanges() { return save({Kind::Flac}); }
int32_t Tags::FLAC_RemoveTag() { return removeTag(Kind::Flac); }

// ---- pictures ---------------------------------------------------------------------------------

int16_t Tags::count(Kind k) {
  TagFile* f = source(k);
  return f ? pictureCount(*f, k) : 0;
}

// Works on the view, so pictures that were added but not yet saved can be queried too.
QString Tags::info(Kind k, int16_t index, int32_t infoKind) {
  TagFile* f = source(k);
  if (!f) return {};
  const auto p = pictureAt(*f, k, index);
  if (!p) return text(ErrInvalidArgument, {});
  // The kinds are 1, 3 and 4; another number, such as 2, gives an empty text and
  // ErrInvalidArgument.
  switch (infoKind) {
    case PictureInfoDescription: return text(ErrNone, p->description);
    case PictureInfoType: return text(ErrNone, pictureTypeText(p->type));
    case PictureInfoFormat: return text(ErrNone, pictureFormatText(*p));
    default: return text(ErrInvalidArgument, {});
  }
}

int32_t Tags::size(Kind k, int16_t index, int32_t& size) {
  TagFile* f = source(k);
  if (!f) return lastError_;
  const auto p = pictureAt(*f, k, index);
  if (!p) return done(ErrInvalidArgument);
  // Set only on success; after an error the caller's variable keeps its old value.
  size = int32_t(p->data.size());
  return done(ErrNone);
}

// The box arguments are input and output, and they keep their input values on failure. For a
// 600x300 picture and a 100x100 box, width and height return 600 and 300 and the box returns 100
// and 50.
int32_t Tags::bitmap(Kind k, int16_t index, int32_t& handle, int32_t& width, int32_t& height, int32_t& boxWidth,
                     int32_t& boxHeight) {
  handle = 0;  // the handle passed in stays its owner's to release
  width = height = 0;
  TagFile* f = source(k);
  if (!f) return lastError_;
  const auto p = pictureAt(*f, k, index);
  if (!p || boxWidth <= 0 || boxHeight <= 0) return done(ErrInvalidArgument);
  QImage image;
  // Pictures already in a file may come from any program and were not checked by readPictureFile,
  // so decoding can fail here.
  if (!image.loadFromData(p->data)) return done(ErrDamaged);
  const QSize drawn = fittedSize(image.size(), {boxWidth, boxHeight});
  // drawn already has the picture's proportions, so Qt is told not to adjust them again. The
  // handle is created after the last check, so a failing call leaves none for the caller to
  // release.
  handle = storeBitmap(image.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  width = image.width();
  height = image.height();
  boxWidth = drawn.width();
  boxHeight = drawn.height();
  return done(ErrNone);
}

int32_t Tags::exportTo(Kind k, int16_t index, const QString& path, int32_t format, int32_t quality) {
  TagFile* f = source(k);
  if (!f) return lastError_;
  const auto p = pictureAt(*f, k, index);
  if (!p) return done(ErrInvalidArgument);
  return done(exportPicture(*p, path, format, quality));
}

int32_t Tags::add(Kind k, const QString& path, const QString& description, int32_t type) {
  // Asked first, so the picture file is not read for a kind the sound file cannot hold.
  if (!source(k)) return lastError_;
  if (type < 0 || type > 20) return done(ErrInvalidArgument);
  int32_t error = ErrNone;
  auto picture = readPictureFile(path, error);
  if (!picture) return done(error);
  picture->description = description;
  picture->type = type;
  const qint64 bytes = picture->data.size();
  // The function carries the picture itself, so the picture file may change or vanish before the
  // save.
  const int32_t result = hold(k, [k, p = *picture](TagFile& f) { return addPicture(f, k, p); });
  // Counted only if the picture was accepted; save() adds this number to the disk space it
  // requires.
  if (result == ErrNone) heldBytes_[slot(k)] += bytes;
  return result;
}

int32_t Tags::remove(Kind k, int16_t index) {
  // Indexes shift with each removal: with three pictures, removing index 0 twice leaves the third.
  // heldBytes_ is not lowered when a held picture is removed, so the space estimate can only be
  // too high.
  return hold(k, [k, index](TagFile& f) { return removePicture(f, k, index); });
}

QString Tags::ID3V2_PictureFrameInfo(int16_t i, int32_t kind) { return info(Kind::Id3v2, i, kind); }
int32_t Tags::ID3V2_PictureFrameSize(int16_t i, int32_t& s) { return size(Kind::Id3v2, i, s); }
int32_t Tags::ID3V2_PictureFrameBitmap(int16_t i, int32_t& h, int32_t& w, int32_t& ht, int32_t& bw, int32_t& bh) {
  return bitmap(Kind::Id3v2, i, h, w, ht, bw, bh);
}
int32_t Tags::ID3V2_PictureFrameExport(int16_t i, const QString& path, int32_t format, int32_t quality) {
  return exportTo(Kind::Id3v2, i, path, format, quality);
}
int32_t Tags::ID3V2_PictureFrameAdd(const QString& path, const QString& d, int32_t type) {
  return add(Kind::Id3v2, path, d, type);
}
int32_t Tags::ID3V2_PictureFrameRemove(int16_t i) { return remove(Kind::Id3v2, i); }

int16_t Tags::WMA_PictureCount() { return count(Kind::Wma); }
QString Tags::WMA_PictureInfo(int16_t i, int32_t kind) { return info(Kind::Wma, i, kind); }
int32_t Tags::WMA_PictureSize(int16_t i, int32_t& s) { return size(Kind::Wma, i, s); }
int32_t Tags::WMA_PictureBitmap(int16_t i, int32_t& h, int32_t& w, int32_t& ht, int32_t& bw, int32_t& bh) {
  return bitmap(Kind::Wma, i, h, w, ht, bw, bh);
}
int32_t Tags::WMA_PictureExport(int16_t i, const QString& path, int32_t format, int32_t quality) {
  return exportTo(Kind::Wma, i, path, format, quality);
}
int32_t Tags::WMA_PictureAdd(const QString& path, const QString& d, int32_t type) { return add(Kind::Wma, path, d, type); }
int32_t Tags::WMA_PictureRemove(int16_t i) { return remove(Kind::Wma, i); }

int16_t Tags::MP4_PictureCount() { return count(Kind::Mp4); }
// The kind of information is fixed because MP4 covers have neither a description nor a type.
QString Tags::MP4_PictureInfo(int16_t i) { return info(Kind::Mp4, i, PictureInfoFormat); }
int32_t Tags::MP4_PictureSize(int16_t i, int32_t& s) { return size(Kind::Mp4, i, s); }
int32_t Tags::MP4_PictureBitmap(int16_t i, int32_t& h, int32_t& w, int32_t& ht, int32_t& bw, int32_t& bh) {
  return bitmap(Kind::Mp4, i, h, w, ht, bw, bh);
}
int32_t Tags::MP4_PictureExport(int16_t i, const QString& path, int32_t format, int32_t quality) {
  return exportTo(Kind::Mp4, i, path, format, quality);
}
// The empty description and type 0 are placeholders that pass the range check in add(); addPicture
// does not store them for MP4.
int32_t Tags::MP4_PictureAdd(const QString& path) { return add(Kind::Mp4, path, {}, 0); }
int32_t Tags::MP4_PictureRemove(int16_t i) { return remove(Kind::Mp4, i); }

int16_t Tags::FLAC_PictureCount() { return count(Kind::Flac); }
QString Tags::FLAC_PictureInfo(int16_t i, int32_t kind) { return info(Kind::Flac, i, kind); }
int32_t Tags::FLAC_PictureSize(int16_t i, int32_t& s) { return size(Kind::Flac, i, s); }
int32_t Tags::FLAC_PictureBitmap(int16_t i, int32_t& h, int32_t& w, int32_t& ht, int32_t& bw, int32_t& bh) {
  return bitmap(Kind::Flac, i, h, w, ht, bw, bh);
}
int32_t Tags::FLAC_PictureExport(int16_t i, const QString& path, int32_t format, int32_t quality) {
  return exportTo(Kind::Flac, i, path, format, quality);
}
// FLAC blocks also store the dimensions, depth and colour count that readPictureFile took from the
// decoded image.
int32_t Tags::FLAC_PictureAdd(const QString& path, const QString& d, int32_t type) {
  return add(Kind::Flac, path, d, type);
}
// Held like any other edit, so the block stays in the file on disk until FLAC_SaveChanges().
int32_t Tags::FLAC_PictureRemove(int16_t i) { return remove(Kind::Flac, i); }

}  // namespace soundeditor
