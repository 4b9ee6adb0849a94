#pragma once
// Text of the programs' own files: written as UTF-8; read as UTF-8 where the bytes are valid
// UTF-8, otherwise as the old 8-bit code page (Windows-1252), so lists written by older versions
// still read.
#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform::text {

// One Windows-1252 byte as a character.
QChar cp1252(unsigned char b);
// The bytes as UTF-8 when valid, else as Windows-1252. A byte-order mark in front is dropped,
// or with `keepMark` kept as a character.
QString decode8Bit(const QByteArray& data, bool keepMark = false);
// The raw lines of `data`, ended by CR LF, a lone LF or a lone CR; a last line without an end
// counts, an end at the very end adds no empty line. A UTF-8 byte-order mark at the start is dropped.
QList<QByteArray> splitLines(const QByteArray& data);
// Lines ended by CR LF, a lone LF or a lone CR, each decoded on its own (a file may mix both
// encodings); a last line without an end counts, an end at the very end adds no empty line.
// A UTF-8 byte-order mark at the start is dropped; one starting a later line is dropped too,
// or with `keepMarks` kept as part of the line (a list whose lines are names).
QStringList decodeLines(const QByteArray& data, bool keepMarks = false);

}  // namespace platform::text
