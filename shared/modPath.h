#pragma once
// Splitting a path into folder and file name. Both "\" and "/" count as separators, so the
// helpers serve desktop-style and native paths alike.
#include <QString>
#include <QStringList>

namespace modPath {

// Up to and including the last separator of the trimmed path; "" when it has none.
QString ExtractFolder(const QString& Path);
// The characters after the last separator; the whole path when it has none.
QString ExtractFileName(const QString& Path);
// The paths an open dialog's result names: several files come as folder NUL name NUL name ...;
// each name is joined to the folder with exactly one separator. One path comes back as it is.
QStringList pathsOfOpenResult(const QString& fileName, QChar separator = QLatin1Char('/'));

}  // namespace modPath
