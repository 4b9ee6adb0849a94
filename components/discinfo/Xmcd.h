#pragma once
// The CDDB protocol as data: the disc id of a table of contents, the query and read commands,
// and the replies (query lists, xmcd entries). Nothing here touches the network or the disk.
#include "components/cd/CdToc.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace discinfo {

// The standard CDDB disc id ("8-digit lowercase hex") of a table of contents.
QString discId(const cd::Toc& toc);
// "cddb query <id> <n> <offset>... <seconds>" (offsets in frames, every track).
QString queryCommand(const cd::Toc& toc);

struct Match {
  QString category, discId, title;
};
// A "cddb query" reply: the first exact match, else the first of several inexact ones; none for
// "202 No match", an error code or a malformed reply.
std::optional<Match> pickMatch(const QString& reply);

struct DiscEntry {
  QString artist, album, year = "0", genre;
  QStringList titles;  // one per track of the disc (data tracks too), in disc order
};
// An xmcd entry (the body of a "cddb read" reply, or a stored file): DTITLE "artist / album"
// (lines continue a field; without " / " artist and album are both the whole text), DYEAR,
// DGENRE (else `category`), TTITLEn for the disc's `tracks` tracks; missing titles read
// "Track " and two digits. None when the text has no DTITLE.
std::optional<DiscEntry> parseXmcd(const QString& text, int tracks, const QString& category = {});
// The entry written back as xmcd (for the local store).
QString toXmcd(const QString& discId, const cd::Toc& toc, const DiscEntry& entry);

// Protocol level 6 sends UTF-8; older servers send Windows-1252.
QString decodeReply(const QByteArray& bytes);
// The three-digit status of a reply's first line; 0 when there is none.
int statusOf(const QString& reply);

}  // namespace discinfo
