#pragma once
// Opening a user's file for reading without ever blocking: a named pipe, device, socket or folder
// given where a file is expected is refused before anything reads from it (opening a pipe for
// reading waits for a writer that may never come). A symbolic link to a regular file is followed.
#include <QByteArray>
#include <QString>

class QFile;

namespace platform {

enum class FileCheck { Regular, Missing, NotRegular, Unreadable };

// What the path holds, checked with a non-blocking open.
FileCheck checkRegularFile(const QString& path);

// A read-only descriptor of a regular file (close-on-exec, blocking reads), or -1 with errno set
// (ENOENT, EACCES, … ; EINVAL for anything that is not a regular file).
int openRegularFile(const QString& path);

// Opens `file` read-only on the path when it is a regular file; false otherwise (the file stays closed).
bool openRegularFile(QFile& file, const QString& path);

enum class ReadResult { Ok, Missing, NotRegular, Unreadable, TooLarge };

// The whole content of a regular file of at most `maxBytes` bytes into *out (left untouched on
// failure). A file that grows past the limit while it is read counts as too large.
ReadResult readRegularFile(const QString& path, qint64 maxBytes, QByteArray* out);

}  // namespace platform
