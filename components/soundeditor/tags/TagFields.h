#pragma once
// Field texts of the seven kinds: the numbered fields of ID3v1, APE, MP4 and Ogg Vorbis, the ID3v2
// text frames, the Windows Media attributes and the FLAC comments. Reads of an absent field give
// ""; writes of an empty text remove the field unless asked to keep it as an empty value. Each
// write returns 0 or a SoundEditorError.
#include "components/soundeditor/tags/TagFile.h"

#include <QString>
#include <optional>

namespace TagLib {
class String;
}

namespace soundeditor {

QString toQString(const TagLib::String& s);
TagLib::String toTagString(const QString& s);

// ID3v1, APE, MP4, Ogg: the field numbers of the suite's vocabulary; other numbers read "" and
// are refused on write.
bool knownField(Kind k, int32_t field);
QString numberedFieldGet(TagFile& f, Kind k, int32_t field);
int32_t numberedFieldSet(TagFile& f, Kind k, int32_t field, const QString& text,
                         EmptyText empty = EmptyText::Removes);

// ID3v2 text frames by four-letter id. "TYER" and "TORY" reach the date frames TagLib keeps.
QString id3v2TextGet(TagFile& f, const QString& id);
int32_t id3v2TextSet(TagFile& f, const QString& id, const QString& text, EmptyText empty = EmptyText::Removes);
int16_t id3v2FrameCount(TagFile& f, const QString& id);

// ID3v2 comment frames ("COMM"), in stored order: each a three-letter language, a description
// and a text.
struct CommentFrame {
  QString language, description, text;
};
std::optional<CommentFrame> id3v2CommentAt(TagFile& f, int index);
// A language that is not three letters, or an out-of-range index, is refused.
int32_t id3v2CommentAdd(TagFile& f, const CommentFrame& c);
int32_t id3v2CommentSetText(TagFile& f, int index, const QString& text);
int32_t id3v2CommentRemove(TagFile& f, int index);

// Windows Media attributes by name ("Title", "Author", "Description", "Copyright" and "Rating"
// live in the content description; every other name is an extended attribute).
QString wmaAttributeGet(TagFile& f, const QString& name);
int32_t wmaAttributeSet(TagFile& f, const QString& name, const QString& text,
                        EmptyText empty = EmptyText::Removes);

// FLAC Vorbis comments by name (case-insensitive).
QString flacFieldGet(TagFile& f, const QString& name);
int32_t flacFieldSet(TagFile& f, const QString& name, const QString& text);

}  // namespace soundeditor
