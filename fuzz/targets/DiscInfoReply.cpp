#include "components/discinfo/Xmcd.h"
#include "fuzz/targets/Readers.h"
#include "fuzz/targets/Scratch.h"

namespace readerfuzz {

// A CDDB server's reply: the first byte picks the disc's track count, the rest is the reply.
int DiscInfoReply(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int tracks = 1 + data[0] % 99;
  const QString reply = discinfo::decodeReply(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
  const int status = discinfo::statusOf(reply);
  check(status >= 0 && status <= 999);
  // The match names the entry to ask for next: one word each.
  if (const auto m = discinfo::pickMatch(reply))
    check(!m->category.isEmpty() && !m->discId.isEmpty() && !m->category.contains(QLatin1Char(' ')) && !m->discId.contains(QLatin1Char(' ')));
  const auto entry = discinfo::parseXmcd(reply, tracks, QStringLiteral("misc"));
  if (!entry) return 0;
  check(entry->titles.size() == tracks);
  // The entry kept in the local store reads back as itself.
  cd::Toc toc;
  for (int i = 0; i < tracks; ++i) {
    toc.audio.append(cd::AudioTrack{i + 1, i * 1000, 1000, {}, {}});
    toc.trackStartsLba.append(150 + i * 1000);
  }
  toc.leadOutLba = 150 + tracks * 1000;
  const auto back = discinfo::parseXmcd(discinfo::toXmcd(discinfo::discId(toc), toc, *entry), tracks, QStringLiteral("misc"));
  check(back.has_value());
  // The store keeps each field on one line: a lone carriage return inside one becomes a blank.
  auto oneLine = [](QString s) { return s.replace(QLatin1Char('\r'), QLatin1Char(' ')); };
  QStringList titles;
  for (const QString& t : entry->titles) titles << oneLine(t);
  check(back->titles == titles && back->genre == oneLine(entry->genre) && back->year == oneLine(entry->year));
  return 0;
}

}  // namespace readerfuzz
