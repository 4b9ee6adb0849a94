#pragma once
// Field texts of the seven kinds: the numbered fields of ID3v1, APE, MP4 and Ogg Vorbis, the ID3v2
// text frames, the Windows Media attributes and the FLAC comments. Reads of an absent field give
// ""; writes of an empty text remove the field. Each write returns 0 or a SoundEditorError.
#include "components/soundeditor/tags/TagFile.h"

#include <QString>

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
int32_t numberedFieldSet(TagFile& f, Kind k, int32_t field, const QString& text);

// ID3v2 text frames by four-letter id. "TYER" and "TORY" reach the date frames TagLib keeps.
QString id3v2TextGet(TagFile& f, const QString& id);
int32_t id3v2TextSet(TagFile& f, const QString& id, const QString& text);
int16_t id3v2FrameCount(TagFile& f, const QString& id);

// Windows Media attributes by name ("Title", "Author", "Description", "Copyright" and "Rating"
// live in the content description; every other name is an extended attribute).
QString wmaAttributeGet(TagFile& f, const QString& name);
int32_t wmaAttributeSet(TagFile& f, const QString& name, const QString& text);

// FLAC Vorbis comments by name (case-insensitive).
QString flacFieldGet(TagFile& f, const QString& name);
int32_t flacFieldSet(TagFile& f, const QString& name, const QString& text);

}  // namespace soundeditor
