#pragma once
// Splitting a path into folder and file name. Both "\" and "/" count as separators, so the
// helpers serve desktop-style and native paths alike.
#include <QString>

namespace modPath {

// Up to and including the last separator of the trimmed path; "" when it has none.
QString ExtractFolder(const QString& Path);
// The characters after the last separator; the whole path when it has none.
QString ExtractFileName(const QString& Path);

}  // namespace modPath
