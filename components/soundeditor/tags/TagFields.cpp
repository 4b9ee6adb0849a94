/*
 * Reads and writes the text fields of ID3v1, APE, MP4, Vorbis, ID3v2 and ASF tags through TagLib.
 * The numbered calls choose a tag by Kind and translate the field number with that format's own
 * table, so one number can mean different fields in different formats; ID3v2, ASF and FLAC fields
 * go by name. Text getters return an empty string for an absent tag or field, while setters return
 * an error code. Setters change the tag objects that TagFile hands out; saving is not done here.
 */
#include "components/soundeditor/tags/TagFields.h"

#include "components/soundeditor/SoundEditorErrors.h"

#include <QRegularExpression>

#include <taglib/apetag.h>
#include <taglib/asftag.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4tag.h>
#include <taglib/textidentificationframe.h>
#include <taglib/xiphcomment.h>

#include <map>

namespace soundeditor {

// This and toTagString() both go through UTF-8, so characters outside Latin-1 survive the trip
// between TagLib and Qt.
QString toQString(const TagLib::String& s) { return QString::fromUtf8(s.toCString(true)); }

TagLib::String toTagString(const QString& s) { return TagLib::String(s.toUtf8().constData(), TagLib::String::UTF8); }

namespace {

// ID3v1 holds Latin-1 only: other characters are written as '?' rather than as garbled bytes.
class Latin1Handler : public TagLib::ID3v1::StringHandler {
public:
  TagLib::ByteVector render(const TagLib::String& s) const override {
    const QString text = toQString(s);
    QByteArray out;
    out.reserve(text.size());
    // Latin-1 equals the first 256 Unicode values, so a character with code 233 becomes the byte
    // 233. The loop sees UTF-16 units, so a character made of a surrogate pair becomes two
    // question marks.
    for (QChar c : text) out.append(c.unicode() < 256 ? char(c.unicode()) : '?');
    return TagLib::ByteVector(out.constData(), unsigned(out.size()));
  }
};

// TagLib keeps the pointer it is given, so the handler is static and lives as long as the program.
// The second static makes the installation run once, however often this is called.
void useLatin1Handler() {
  static Latin1Handler handler;
  static const bool installed = (TagLib::ID3v1::Tag::setStringHandler(&handler), true);
  (void)installed;
}

// The leading whole number of a text such as "7/12" or "1987-05-01"; 0 when it starts otherwise.
unsigned leadingNumber(const QString& text) {
  // At most nine digits are taken, so the value always fits an unsigned: "7/12" gives 7,
  // "1987-05-01" gives 1987 and "-3" gives 0.
  static const QRegularExpression digits("^\\s*(\\d{1,9})");
  const auto m = digits.match(text);
  return m.hasMatch() ? m.captured(1).toUInt() : 0;
}

// TagLib reports an unset year or track as 0, which is shown as no text.
QString numberOrEmpty(unsigned n) { return n ? QString::number(n) : QString(); }

// ---- ID3v1 ----------------------------------------------------------------------------------

QString id3v1Get(TagLib::ID3v1::Tag* t, int32_t field) {
  if (!t) return {};
  switch (field) {
    case 0: return toQString(t->title());
    case 1: return toQString(t->artist());
    case 2: return toQString(t->album());
    case 3: return numberOrEmpty(t->year());
    case 4: return toQString(t->comment());
    case 5: return numberOrEmpty(t->track());
    case 7: return toQString(t->genre());
    default: return {};
  }
}

int32_t id3v1Set(TagFile& f, int32_t field, const QString& text) {
  // Checked before a tag is requested for writing, so a rejected number leaves the file's tags as
  // they were.
  if (field < 0 || field > 7 || field == 6) return ErrInvalidArgument;
  useLatin1Handler();
  TagLib::ID3v1::Tag* t = f.id3v1(true);
  if (!t) return ErrUnsupported;
  const TagLib::String s = toTagString(text);
  switch (field) {
    case 0: t->setTitle(s); break;
    case 1: t->setArtist(s); break;
    case 2: t->setAlbum(s); break;
    case 3: t->setYear(leadingNumber(text)); break;
    case 4: t->setComment(s); break;
    case 5: t->setTrack(leadingNumber(text)); break;
    case 7: t->setGenre(s); break;  // by name; an unknown name stores "no genre"
  }
  return ErrNone;
}

// ---- APE ------------------------------------------------------------------------------------

const char* apeKey(int32_t field) {
  static const std::map<int32_t, const char*> keys = {{0, "Title"}, {1, "Artist"}, {2, "Album"},
                                                      {3, "Year"},  {4, "Comment"}, {5, "Track"},
                                                      {7, "Genre"}, {9, "Copyright"}};
  auto it = keys.find(field);
  return it == keys.end() ? nullptr : it->second;
}

QString apeGet(TagLib::APE::Tag* t, int32_t field) {
  const char* key = apeKey(field);
  if (!t || !key) return {};
  const auto& items = t->itemListMap();
  // TagLib files APE items under upper-case keys, so the lookup must use the same form. Several
  // values are joined: "A" and "B" read as "A/B".
  auto it = items.find(TagLib::String(key).upper());
  return it == items.end() ? QString() : toQString(it->second.values().toString("/"));
}

int32_t apeSet(TagFile& f, int32_t field, const QString& text) {
  const char* key = apeKey(field);
  if (!key) return ErrInvalidArgument;
  TagLib::APE::Tag* t = f.ape(true);
  if (!t) return ErrUnsupported;
  // Passing true to addValue() replaces the item's earlier values instead of adding one more.
  if (text.isEmpty()) t->removeItem(key);
  else t->addValue(key, toTagString(text), true);
  return ErrNone;
}

// ---- MP4 ------------------------------------------------------------------------------------

const char* mp4Atom(int32_t field) {
  // "\251" is the octal escape of byte 0xA9, which starts these atom names. An octal escape ends
  // after three digits, whereas a hexadecimal one would swallow a following letter such as the A
  // of "ART".
  static const std::map<int32_t, const char*> atoms = {{22, "\251nam"}, {1, "\251ART"}, {0, "\251alb"},
                                                       {13, "\251day"}, {32, "trkn"},   {31, "\251gen"},
                                                       {8, "\251cmt"},  {12, "cprt"}};
  auto it = atoms.find(field);
  return it == atoms.end() ? nullptr : it->second;
}

// Latin-1 keeps byte 0xA9 as one character; alone it is not valid UTF-8.
TagLib::String atomKey(const char* atom) { return TagLib::String(atom, TagLib::String::Latin1); }

QString mp4Get(TagLib::MP4::Tag* t, int32_t field) {
  const char* atom = mp4Atom(field);
  if (!t || !atom || !t->contains(atomKey(atom))) return {};
  const TagLib::MP4::Item item = t->item(atomKey(atom));
  // The track atom holds a pair of numbers rather than text: (7, 12) reads as "7/12", (7, 0) as
  // "7", and a track of 0 as empty.
  if (field == 32) {
    const auto pair = item.toIntPair();
    if (pair.first <= 0) return {};
    return pair.second > 0 ? QString("%1/%2").arg(pair.first).arg(pair.second) : QString::number(pair.first);
  }
  return toQString(item.toStringList().toString("/"));
}

int32_t mp4Set(TagFile& f, int32_t field, const QString& text) {
  const char* atom = mp4Atom(field);
  if (!atom) return ErrInvalidArgument;
  TagLib::MP4::Tag* t = f.mp4();
  if (!t) return ErrUnsupported;
  if (text.isEmpty()) {
    t->removeItem(atomKey(atom));
    // Both genre atoms have to go, or the numeric one would still give the file a genre.
    if (field == 31) t->removeItem("gnre");
    return ErrNone;
  }
  if (field == 32) {
    static const QRegularExpression pair("^\\s*(\\d{1,5})\\s*(?:/\\s*(\\d{1,5}))?\\s*$");
    const auto m = pair.match(text);
    if (!m.hasMatch()) return ErrInvalidArgument;  // trkn holds numbers only
    // Without a total the second capture is empty and toInt() makes it 0, so "7" is stored as (7,
    // 0), which mp4Get() shows as "7" again.
    t->setItem(atomKey(atom), TagLib::MP4::Item(m.captured(1).toInt(), m.captured(2).toInt()));
    return ErrNone;
  }
  if (field == 31) t->removeItem("gnre");  // a numeric genre would shadow the text
  t->setItem(atomKey(atom), TagLib::StringList(toTagString(text)));
  return ErrNone;
}

// ---- Vorbis comments (Ogg and FLAC) -----------------------------------------------------------

const char* oggKey(int32_t field) {
  static const std::map<int32_t, const char*> keys = {{13, "TITLE"}, {1, "ARTIST"},      {0, "ALBUM"},
                                                      {5, "DATE"},   {14, "TRACKNUMBER"}, {7, "GENRE"},
                                                      {2, "COMMENT"}, {4, "COPYRIGHT"}};
  auto it = keys.find(field);
  return it == keys.end() ? nullptr : it->second;
}

// TagLib keeps comment names in upper case, so the name is converted before the search. A name may
// have several values; the first is returned.
QString xiphGet(TagLib::Ogg::XiphComment* c, const QString& name) {
  if (!c) return {};
  const auto& fields = c->fieldListMap();
  auto it = fields.find(toTagString(name.toUpper()));
  return it == fields.end() || it->second.isEmpty() ? QString() : toQString(it->second.front());
}

// A comment name is printable ASCII without '='.
bool validXiphName(const QString& name) {
  // The two ranges cover 0x20 to 0x7D except 0x3D, the '=' that divides name from value in a
  // stored comment. An empty name fails as well.
  static const QRegularExpression valid("^[\\x20-\\x3C\\x3E-\\x7D]+$");
  return valid.match(name).hasMatch();
}

// The name is judged before the tag, so a bad name gives ErrInvalidArgument even with a null
// comment; flacFieldSet() passes null for files without FLAC support.
int32_t xiphSet(TagLib::Ogg::XiphComment* c, const QString& name, const QString& text) {
  if (!validXiphName(name)) return ErrInvalidArgument;
  if (!c) return ErrUnsupported;
  const TagLib::String key = toTagString(name.toUpper());
  // Removes every value under the name, so a repeated field ends up with the one new value, or
  // with none for empty text.
  c->removeFields(key);
  if (!text.isEmpty()) c->addField(key, toTagString(text), true);
  return ErrNone;
}

int32_t oggSet(TagFile& f, int32_t field, const QString& text, EmptyText empty) {
  const char* key = oggKey(field);
  if (!key) return ErrInvalidArgument;
  const int32_t result = xiphSet(f.xiph(Kind::Ogg), key, text);
  // The flag is passed on for either outcome, so real text written after a kept empty one passes
  // false.
  if (result == ErrNone) f.keepEmpty(Kind::Ogg, key, text.isEmpty() && empty == EmptyText::Kept);
  return result;
}

// ---- ID3v2 ----------------------------------------------------------------------------------

bool validFrameId(const QString& id) {
  // One capital letter, then three capitals or digits, all ASCII; the code that builds frame IDs
  // with a fixed length of 4 relies on this check.
  static const QRegularExpression valid("^[A-Z][A-Z0-9]{3}$");
  return valid.match(id).hasMatch();
}

// TagLib keeps v2.3 dates in their v2.4 frames; these ids reach them.
QByteArray storedFrameId(const QString& id) {
  if (id == "TYER") return "TDRC";
  if (id == "TORY") return "TDOR";
  return id.toLatin1();
}

bool isYearAlias(const QString& id) { return id == "TYER" || id == "TORY"; }

// The cast skips frames that carry the ID but that TagLib does not represent as text frames.
TagLib::ID3v2::TextIdentificationFrame* firstTextFrame(TagLib::ID3v2::Tag* t, const QByteArray& id) {
  const auto& frames = t->frameList(TagLib::ByteVector(id.constData(), unsigned(id.size())));
  for (auto* frame : frames)
    if (auto* text = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frame)) return text;
  return nullptr;
}

// Genres may be stored as ID3v1 numbers ("17", "(17)"); show their names.
QString genreText(const TagLib::StringList& fields) {
  QStringList names;
  for (const auto& field : fields) {
    QString s = toQString(field);
    bool numeric = false;
    // Brackets are dropped before the number test, so "17" and "(17)" both become "Rock", while
    // "Jazz" fails the test and stays as it is. The duplicate check then shows a genre stored both
    // as number and as name once.
    const int n = QString(s).remove('(').remove(')').toInt(&numeric);
    if (numeric) s = toQString(TagLib::ID3v1::genre(n));
    if (!s.isEmpty() && !names.contains(s)) names << s;
  }
  return names.join(" / ");
}

}  // namespace

// Must agree with the setters: ID3v1 repeats the range test of id3v1Set(), the others ask the same
// tables. Kinds whose fields go by name have no numbers and give false.
bool knownField(Kind k, int32_t field) {
  switch (k) {
    case Kind::Id3v1: return field >= 0 && field <= 7 && field != 6;
    case Kind::Ape: return apeKey(field) != nullptr;
    case Kind::Mp4: return mp4Atom(field) != nullptr;
    case Kind::Ogg: return oggKey(field) != nullptr;
    default: return false;
  }
}

QString numberedFieldGet(TagFile& f, Kind k, int32_t field) {
  switch (k) {
    case Kind::Id3v1: return id3v1Get(f.id3v1(false), field);
    case Kind::Ape: return apeGet(f.ape(false), field);
    case Kind::Mp4: return mp4Get(f.mp4(), field);
    // The number is tested first because oggKey() returns null for an unknown one.
    case Kind::Ogg: return oggKey(field) ? xiphGet(f.xiph(Kind::Ogg), oggKey(field)) : QString();
    default: return {};
  }
}

// `empty` matters for Ogg only: APE and MP4 remove the field on empty text, and ID3v1 sets it to
// the empty text.
int32_t numberedFieldSet(TagFile& f, Kind k, int32_t field, const QString& text, EmptyText empty) {
  switch (k) {
    case Kind::Id3v1: return id3v1Set(f, field, text);
    case Kind::Ape: return apeSet(f, field, text);
    case Kind::Mp4: return mp4Set(f, field, text);
    case Kind::Ogg: return oggSet(f, field, text, empty);
    default: return ErrInvalidArgument;
  }
}

QString id3v2TextGet(TagFile& f, const QString& id) {
  TagLib::ID3v2::Tag* t = f.id3v2(false);
  if (!t || !validFrameId(id) || !id.startsWith('T')) return {};
  auto* frame = firstTextFrame(t, storedFrameId(id));
  if (!frame) return {};
  if (id == "TCON") return genreText(frame->fieldList());
  const QString text = toQString(frame->fieldList().toString("/"));
  // The date frame may hold more than a year: with "1987-05-01" stored, TYER reads "1987" and TDRC
  // the whole text.
  return isYearAlias(id) ? text.left(4) : text;
}

int32_t id3v2TextSet(TagFile& f, const QString& id, const QString& text, EmptyText empty) {
  // TXXX is refused because such a frame carries a description beside its text, and there is no
  // argument for one here.
  if (!validFrameId(id) || !id.startsWith('T') || id == "TXXX") return ErrInvalidArgument;
  TagLib::ID3v2::Tag* t = f.id3v2(true);
  if (!t) return ErrUnsupported;
  const QByteArray stored = storedFrameId(id);
  // Frames are removed before the new one is added, since addFrame() appends and would leave the
  // old text in front. For TYER this clears TDRC, and the next line clears TYER itself.
  t->removeFrames(TagLib::ByteVector(stored.constData(), unsigned(stored.size())));
  t->removeFrames(TagLib::ByteVector(id.toLatin1().constData(), 4));  // an empty year kept earlier
  if (text.isEmpty()) {
    // An empty year cannot go through the date frame, which the v2.3 writer drops when empty.
    if (empty == EmptyText::Kept) {
      auto* frame = new TagLib::ID3v2::TextIdentificationFrame(TagLib::ByteVector(id.toLatin1().constData(), 4),
                                                               TagLib::String::Latin1);
      frame->setText(TagLib::String());
      t->addFrame(frame);
    }
    return ErrNone;
  }
  const TagLib::ByteVector frameId(stored.constData(), unsigned(stored.size()));
  // Latin-1 where it holds the text; the v2.3 writer turns anything else into UTF-16.
  auto* frame = new TagLib::ID3v2::TextIdentificationFrame(frameId, TagLib::String::Latin1);
  frame->setText(toTagString(text));
  // The tag takes ownership of the frame, so it is not deleted here.
  t->addFrame(frame);
  return ErrNone;
}

int16_t id3v2FrameCount(TagFile& f, const QString& id) {
  TagLib::ID3v2::Tag* t = f.id3v2(false);
  if (!t || !validFrameId(id)) return 0;
  const QByteArray stored = storedFrameId(id);
  // The count is capped at 32767 before narrowing, so it cannot turn negative.
  return int16_t(std::min<unsigned>(t->frameList(TagLib::ByteVector(stored.constData(), unsigned(stored.size()))).size(),
                                    INT16_MAX));
}

namespace {

TagLib::ID3v2::FrameList commentFrames(TagFile& f) {
  TagLib::ID3v2::Tag* t = f.id3v2(false);
  return t ? t->frameList("COMM") : TagLib::ID3v2::FrameList();
}

// The index counts the COMM frames in tag order. Null covers an index outside the list as well as
// a frame TagLib did not read as a comment; the frame returned still belongs to the tag.
TagLib::ID3v2::CommentsFrame* commentFrame(TagFile& f, int index) {
  const TagLib::ID3v2::FrameList frames = commentFrames(f);
  if (index < 0 || index >= int(frames.size())) return nullptr;
  return dynamic_cast<TagLib::ID3v2::CommentsFrame*>(frames[unsigned(index)]);
}

bool needsUnicode(const QString& s) {
  for (QChar c : s)
    if (c.unicode() > 255) return true;
  return false;
}

}  // namespace

std::optional<CommentFrame> id3v2CommentAt(TagFile& f, int index) {
  const TagLib::ID3v2::CommentsFrame* c = commentFrame(f, index);
  if (!c) return std::nullopt;
  const TagLib::ByteVector lang = c->language();
  return CommentFrame{QString::fromLatin1(lang.data(), int(lang.size())), toQString(c->description()),
                      toQString(c->text())};
}

int32_t id3v2CommentAdd(TagFile& f, const CommentFrame& c) {
  static const QRegularExpression kLanguage(QStringLiteral("^[A-Za-z]{3}$"));
  // A COMM frame has room for exactly three language bytes, which setLanguage() below is given.
  if (!kLanguage.match(c.language).hasMatch()) return ErrInvalidArgument;
  TagLib::ID3v2::Tag* t = f.id3v2(true);
  if (!t) return ErrUnsupported;
  // One encoding serves both the description and the text of the frame, so either of them can make
  // UTF-16 necessary.
  const bool wide = needsUnicode(c.description) || needsUnicode(c.text);
  auto* frame = new TagLib::ID3v2::CommentsFrame(wide ? TagLib::String::UTF16 : TagLib::String::Latin1);
  const QByteArray lang = c.language.toLatin1();
  frame->setLanguage(TagLib::ByteVector(lang.constData(), 3));
  frame->setDescription(toTagString(c.description));
  frame->setText(toTagString(c.text));
  t->addFrame(frame);
  return ErrNone;
}

int32_t id3v2CommentSetText(TagFile& f, int index, const QString& text) {
  TagLib::ID3v2::CommentsFrame* c = commentFrame(f, index);
  if (!c) return ErrInvalidArgument;
  // The encoding is only widened: the description shares it and may need UTF-16 even when the new
  // text does not.
  if (needsUnicode(text)) c->setTextEncoding(TagLib::String::UTF16);
  c->setText(toTagString(text));
  return ErrNone;
}

int32_t id3v2CommentRemove(TagFile& f, int index) {
  TagLib::ID3v2::CommentsFrame* c = commentFrame(f, index);
  if (!c) return ErrInvalidArgument;
  // Passing true also deletes the frame, so `c` must not be used afterwards. The indexes of later
  // comments drop by one. The tag cannot be null here, since `c` was found in it.
  f.id3v2(false)->removeFrame(c, true);
  return ErrNone;
}

namespace {

enum class WmaField { Title, Author, Description, Copyright, Rating, Attribute };

// Five names have accessors of their own in TagLib's ASF tag; everything else is looked up as an
// attribute. The comparison is case-sensitive, so "title" counts as an attribute.
WmaField wmaField(const QString& name) {
  if (name == "Title") return WmaField::Title;
  if (name == "Author") return WmaField::Author;
  if (name == "Description") return WmaField::Description;
  if (name == "Copyright") return WmaField::Copyright;
  if (name == "Rating") return WmaField::Rating;
  return WmaField::Attribute;
}

QString attributeText(const TagLib::ASF::Attribute& a) {
  switch (a.type()) {
    case TagLib::ASF::Attribute::UnicodeType: return toQString(a.toString());
    case TagLib::ASF::Attribute::BoolType: return a.toBool() ? "1" : "0";
    case TagLib::ASF::Attribute::DWordType: return QString::number(a.toUInt());
    case TagLib::ASF::Attribute::QWordType: return QString::number(a.toULongLong());
    case TagLib::ASF::Attribute::WordType: return QString::number(a.toUShort());
    default: return {};  // bytes and GUIDs are no text
  }
}

}  // namespace

QString wmaAttributeGet(TagFile& f, const QString& name) {
  TagLib::ASF::Tag* t = f.asf();
  if (!t || name.isEmpty()) return {};
  switch (wmaField(name)) {
    case WmaField::Title: return toQString(t->title());
    case WmaField::Author: return toQString(t->artist());
    case WmaField::Description: return toQString(t->comment());
    case WmaField::Copyright: return toQString(t->copyright());
    case WmaField::Rating: return toQString(t->rating());
    case WmaField::Attribute: break;
  }
  const TagLib::String key = toTagString(name);
  if (!t->contains(key)) return {};
  const auto list = t->attribute(key);
  // An attribute can hold several values; the first is shown.
  return list.isEmpty() ? QString() : attributeText(list.front());
}

int32_t wmaAttributeSet(TagFile& f, const QString& name, const QString& text, EmptyText empty) {
  // WM/Picture holds binary picture data, which a text value would replace.
  if (name.isEmpty() || name == "WM/Picture") return ErrInvalidArgument;
  TagLib::ASF::Tag* t = f.asf();
  if (!t) return ErrUnsupported;
  const TagLib::String value = toTagString(text);
  const bool keep = text.isEmpty() && empty == EmptyText::Kept;
  // Only the five fixed fields need this mark; an ordinary attribute can hold an empty string
  // itself, as the last step below does.
  if (wmaField(name) != WmaField::Attribute) f.keepEmpty(Kind::Wma, name, keep);
  switch (wmaField(name)) {
    case WmaField::Title: t->setTitle(value); return ErrNone;
    case WmaField::Author: t->setArtist(value); return ErrNone;
    case WmaField::Description: t->setComment(value); return ErrNone;
    case WmaField::Copyright: t->setCopyright(value); return ErrNone;
    case WmaField::Rating: t->setRating(value); return ErrNone;
    case WmaField::Attribute: break;
  }
  // With `keep` set, empty text goes on to setAttribute(), which stores an empty text value and
  // replaces what was there.
  if (text.isEmpty() && !keep) t->removeItem(toTagString(name));
  else t->setAttribute(toTagString(name), TagLib::ASF::Attribute(value));
  return ErrNone;
}

QString flacFieldGet(TagFile& f, const QString& name) {
  return f.supports(Kind::Flac) ? xiphGet(f.xiph(Kind::Flac), name) : QString();
}

int32_t flacFieldSet(TagFile& f, const QString& name, const QString& text) {
  // The null for a file without FLAC support becomes ErrUnsupported in xiphSet(), provided the
  // name is valid.
  return xiphSet(f.supports(Kind::Flac) ? f.xiph(Kind::Flac) : nullptr, name, text);
}

}  // namespace soundeditor
