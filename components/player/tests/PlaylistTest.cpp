// Playlists of the control: positions and codes, M3U and PLS files read and written.
#include "components/player/tests/PlayerFixture.h"

#include "components/audio/Decoder.h"
#include "components/audio/TimeFormat.h"
#include "components/player/PlaylistFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <sys/stat.h>

namespace player::test {
namespace {

// Runs player 0's playlist through edits, loads and saves, and reads the items back by position
// and field. What it expects comes where possible from another reader of the same files: the
// decoder, TagLib, ffprobe or Python. A load puts its rows in place at once and the fields from
// the files follow later, so tests that need those fields wait until PlayListGetWaitingCount() is
// 0. Refusals are checked from both sides, by the code and by the list being as it was.
class PlaylistTest : public PlayerTest {
protected:
  // The paths of player 0's items, in order.
  QStringList paths() {
    QStringList out;
    for (int i = 0; i < amp().PlayListGetCount(0); ++i) out << amp().PlayListGetItemString(0, int16_t(i), FieldPath);
    return out;
  }
  QStringList names() {
    QStringList out;
    for (int i = 0; i < amp().PlayListGetCount(0); ++i) out << amp().PlayListGetItemString(0, int16_t(i), FieldName);
    return out;
  }
  // Appends paths under music/ without writing the files: a missing file is accepted as an item,
  // and the position tests need only the names.
  void insertNamed(const QStringList& files) {
    for (const QString& f : files)
      ASSERT_EQ(amp().PlayListInsertItem(0, tempPath("music/" + f), int16_t(amp().PlayListGetCount(0))), 0);
  }
};

TEST_F(PlaylistTest, InsertRemoveAndMovePositionsWithTheirCodes) {
  // For "insert" and "remove" only `a` counts, as the position; "move" takes the item at `a` to
  // `b`. The text in `after` is the whole list once the step is done, also for a refused one.
  struct Step { const char* op; int a, b; int code; const char* after; };
  // Starting from a, b, c each time.
  const Step steps[] = {
      {"insert", 0, 0, 0, "x a b c"},     {"insert", 3, 0, 0, "a b c x"},
      {"insert", 1, 0, 0, "a x b c"},     {"insert", 4, 0, ErrInvalidDestinationPosition, "a b c"},
      {"insert", -1, 0, ErrInvalidDestinationPosition, "a b c"},
      {"remove", 0, 0, 0, "b c"},         {"remove", 2, 0, 0, "a b"},
      {"remove", 3, 0, ErrInvalidSourcePosition, "a b c"},
      {"remove", -1, 0, ErrInvalidSourcePosition, "a b c"},
      {"move", 0, 2, 0, "b c a"},         {"move", 2, 0, 0, "c a b"},     {"move", 1, 1, 0, "a b c"},
      {"move", 3, 0, ErrInvalidSourcePosition, "a b c"},
      {"move", 0, 3, ErrInvalidDestinationPosition, "a b c"},
  };
  for (const Step& s : steps) {
    // An empty list file replaces the items with none, so each step starts from the same a, b, c
    // whatever the step before did.
    amp().PlayListLoad(0, writeFile(tempPath("empty.m3u"), ""), 1);
    insertNamed({"a.wav", "b.wav", "c.wav"});
    int r = 0;
    if (QString(s.op) == "insert") r = amp().PlayListInsertItem(0, tempPath("music/x.wav"), int16_t(s.a));
    if (QString(s.op) == "remove") r = amp().PlayListRemoveItem(0, int16_t(s.a));
    // The destination counts in the finished list: moving 0 to 2 turns a b c into b c a. So 2 is
    // the highest one for three items, while an insertion may also name 3, just past the end.
    if (QString(s.op) == "move") r = amp().PlayListMoveItem(0, int16_t(s.a), int16_t(s.b));
    EXPECT_EQ(r, s.code) << s.op << " " << s.a << " " << s.b;
    EXPECT_EQ(names().join(' ').remove(".wav"), s.after) << s.op << " " << s.a << " " << s.b;
  }
}

TEST_F(PlaylistTest, ItemFieldsComeFromTheFileAndTheTitleTag) {
  const QString plain = fixture(sine(440, 2.5), "Plain Song.wav");
  const QString tagged = tempPath("tagged.mp3");
  ASSERT_TRUE(encodeWithFfmpeg(sine(440, 1.0), tagged, {"-metadata", "title=Tagged Title"}));
  ASSERT_EQ(amp().PlayListInsertItem(0, plain, 0), 0);
  ASSERT_EQ(amp().PlayListInsertItem(0, tagged, 1), 0);
  ASSERT_EQ(amp().PlayListInsertItem(0, tempPath("gone.ogg"), 2), 0);  // missing: still an item
  EXPECT_EQ(amp().PlayListGetItemString(0, 0, FieldPath), plain);
  EXPECT_EQ(amp().PlayListGetItemString(0, 0, FieldName), "Plain Song.wav");
  EXPECT_EQ(amp().PlayListGetItemString(0, 0, FieldTitle), "Plain Song");
  // 2.5 s shows as two: the text drops the part of a second instead of rounding up.
  EXPECT_EQ(amp().PlayListGetItemString(0, 0, FieldDuration), "00:02");
  EXPECT_EQ(amp().PlayListGetItemString(0, 1, FieldTitle), "Tagged Title");
  EXPECT_EQ(amp().PlayListGetItemString(0, 2, FieldDuration), "");
  // Reading past the last item, or asking for a field that does not exist, gives an empty text and
  // not an error code.
  EXPECT_EQ(amp().PlayListGetItemString(0, 3, FieldPath), "");
  EXPECT_EQ(amp().PlayListGetItemString(0, 0, 5), "");
  // Empties the log, so that the check below speaks only for the two refused plays.
  takeEvents();
  EXPECT_EQ(amp().PlayListPlayItem(0, 2), ErrInvalidFile);
  EXPECT_EQ(amp().PlayListPlayItem(0, 3), ErrInvalidSourcePosition);
  EXPECT_TRUE(takeEvents().isEmpty());
  // No path at all is refused, unlike the path of a missing file above.
  EXPECT_EQ(amp().PlayListInsertItem(0, "", 0), ErrInvalidFile);
}

TEST_F(PlaylistTest, ACutMp3IsListedAtTheLengthItPlays) {
  // The header of a file cut to a quarter still announces the whole: the list shows what plays.
  const struct { const char* name; QStringList args; } kinds[] = {{"cbr.mp3", {"-b:a", "128k"}},
                                                                   {"vbr.mp3", {"-q:a", "2"}}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    const QString whole = tempPath(k.name), cut = tempPath(QString("cut-") + k.name);
    ASSERT_TRUE(encodeWithFfmpeg(concat({sine(440, 2.5), sine(880, 2.5)}), whole, k.args + QStringList{"-id3v2_version", "3"}));
    const QByteArray bytes = fileBytes(whole);
    // A quarter of the bytes is about 1.25 s of the 5 s, while the start of the file, with its
    // announced length, stays as it was.
    writeFile(cut, bytes.left(bytes.size() / 4));
    int64_t played = 0;
    auto d = audio::Decoder::open(cut);
    ASSERT_TRUE(d);
    std::vector<float> buf(size_t(4096) * size_t(d->info().channels));
    // read() returns frames, not samples, so `played` counts frames whatever the number of
    // channels, and the buffer needs room for 4096 of them times the channels. 55125 frames at
    // 44100 Hz would make 1250 ms.
    for (int64_t r; (r = d->read(buf.data(), 4096)) > 0;) played += r;
    const int64_t playedMs = played * 1000 / d->info().sampleRate;
    EXPECT_NEAR(double(probePlaylistItem(cut).durationMs), double(playedMs), 100) << "plays " << playedMs << " ms";
    // Without this, a decoder that believed the header too would agree with the probe at 5 s and
    // the test would pass.
    EXPECT_LT(playedMs, 2000);
    EXPECT_NEAR(double(probePlaylistItem(whole).durationMs), 5000, 60);
  }
}

TEST_F(PlaylistTest, TheHeaderGivesTheDecodersLengthOrLeavesItToTheDecoder) {
  // A minimal ID3v2.3 tag with a title, of `pad` bytes of padding.
  auto id3 = [](int pad) {
    // The leading zero byte names the text encoding, Latin-1, and counts in the frame's size.
    const QByteArray text = QByteArray(1, '\0') + "Tagged";
    // A frame header is the name, a size of four bytes with the highest first, and two flag bytes.
    // The single size byte added here is enough because the text has 7 bytes.
    QByteArray frame = "TIT2" + QByteArray::fromHex("000000") + char(text.size()) + QByteArray(2, '\0') + text;
    frame += QByteArray(pad, '\0');
    const int n = int(frame.size());
    // The tag's size is stored in four groups of 7 bits and leaves out the 10 header bytes. With
    // 300000 bytes of padding it is 300017, stored as 0, 18, 39, 113. The explicit length 6 keeps
    // the zero bytes of the literal, where a plain C string would end.
    return QByteArray("ID3\x03\x00\x00", 6) + char((n >> 21) & 0x7F) + char((n >> 14) & 0x7F) + char((n >> 7) & 0x7F) +
           char(n & 0x7F) + frame;
  };
  // An APEv2 tag (footer only) of a title of `value` bytes.
  auto ape = [](int value) {
    QByteArray item;
    item += QByteArray::fromRawData("\0\0\0\0", 4);
    qToLittleEndian<quint32>(quint32(value), item.data());
    // Six bytes for "Title": the key has to carry its closing zero, which parts it from the value.
    item += QByteArray(4, '\0') + QByteArray("Title", 6) + QByteArray(value, 'x');
    QByteArray footer = "APETAGEX" + QByteArray(24, '\0');
    qToLittleEndian<quint32>(2000, footer.data() + 8);
    // The size counts the item and the 32 footer bytes: a value of 300 bytes makes an item of 314
    // and a size of 346.
    qToLittleEndian<quint32>(quint32(item.size() + 32), footer.data() + 12);
    qToLittleEndian<quint32>(1, footer.data() + 16);
    return item + footer;
  };
  // Gives the offset of the first byte after a leading ID3v2 tag, or 0 without one: the 10 header
  // bytes plus the size put together from its 7-bit groups. For id3(40) that is 10 + 57 = 67. The
  // groups stay below 128, so a signed char does no harm.
  auto id3End = [](const QByteArray& b) {
    return b.startsWith("ID3") ? 10 + (int(b[6]) << 21 | int(b[7]) << 14 | int(b[8]) << 7 | int(b[9])) : 0;
  };
  // What is done to the encoded file before it is measured. These are the shapes in which the
  // announced length, the place of the audio or the size of the file no longer fit together.
  enum Edit { None, Cut, AppendApe, AppendBigApe, Joined, JunkAfterTag, PrependTag, BigTagInFront };
  // `seconds`, `rate` and `channels` describe the tone given to the encoder, before any edit, so a
  // Cut case is shorter than its `seconds`. `fromHeader` is part of the check: a header that
  // answers where it should pass the file on fails as well.
  const struct {
    const char* name;
    double seconds;
    int rate, channels;
    QStringList args;
    Edit edit;
    bool fromHeader;  // the header decides (else the decoder is opened)
  } cases[] = {
      {"cbr.mp3", 3, 44100, 2, {"-b:a", "128k", "-metadata", "title=Cbr"}, None, true},
      {"cbr320-48k.mp3", 2, 48000, 2, {"-b:a", "320k"}, None, true},
      {"cbr-32k.mp3", 2.2, 32000, 1, {"-b:a", "64k"}, None, true},
      {"vbr.mp3", 3, 44100, 2, {"-q:a", "2"}, None, true},
      {"vbr-mono-22k.mp3", 2.7, 22050, 1, {"-q:a", "5"}, None, true},
      {"mpeg25-8k.mp3", 4, 8000, 1, {"-b:a", "16k"}, None, true},
      {"no-id3.mp3", 3, 44100, 2, {"-b:a", "128k", "-id3v2_version", "0"}, None, true},
      {"id3v1.mp3", 3, 44100, 2, {"-b:a", "96k", "-id3v2_version", "0", "-write_id3v1", "1", "-metadata", "title=End"}, None, true},
      {"big-tag.mp3", 3, 44100, 2, {"-q:a", "4"}, BigTagInFront, true},
      {"ape.mp3", 3, 44100, 2, {"-b:a", "128k"}, AppendApe, true},
      {"cut-cbr.mp3", 5, 44100, 2, {"-b:a", "128k"}, Cut, true},
      {"cut-vbr.mp3", 5, 44100, 1, {"-q:a", "2"}, Cut, true},
      // Timed by the bit rate, or read past junk: the decoder's.
      {"big-ape.mp3", 3, 44100, 2, {"-b:a", "128k"}, AppendBigApe, false},
      {"joined.mp3", 3, 44100, 2, {"-b:a", "128k"}, Joined, false},
      {"junk.mp3", 3, 44100, 2, {"-b:a", "128k"}, JunkAfterTag, false},
      {"cbr-no-xing.mp3", 3, 44100, 2, {"-b:a", "128k", "-write_xing", "0"}, None, false},
      {"vbr-no-xing.mp3", 3, 44100, 2, {"-q:a", "2", "-write_xing", "0"}, None, false},
      {"short.mp3", 0.08, 44100, 2, {"-b:a", "128k"}, None, false},
      {"layer2.mp2", 2, 44100, 2, {"-c:a", "mp2"}, None, false},
      {"flac.flac", 3, 44100, 2, {"-metadata", "title=Flac"}, None, true},
      {"flac24-48k-mono.flac", 2.5, 48000, 1, {"-sample_fmt", "s32"}, None, true},
      {"id3-flac.flac", 2, 96000, 2, {}, PrependTag, true},
      {"cut.flac", 4, 44100, 2, {}, Cut, true},
      {"flac-11025.flac", 2, 11025, 1, {}, None, false},
      {"ogg.ogg", 2, 44100, 2, {"-c:a", "libvorbis", "-metadata", "title=Ogg"}, None, false},
      {"pcm24.wav", 2, 44100, 2, {"-c:a", "pcm_s24le"}, None, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = tempPath(c.name);
    ASSERT_TRUE(encodeWithFfmpeg(sine(440, c.seconds, c.rate, c.channels), path, c.args));
    const QByteArray b = fileBytes(path);
    switch (c.edit) {
      case None: break;
      case Cut: writeFile(path, b.left(b.size() / 3)); break;
      case AppendApe: writeFile(path, b + ape(300)); break;
      // An eighth of the file, against 300 bytes in the small case: enough that taking the tag for
      // audio would clearly lengthen the song.
      case AppendBigApe: writeFile(path, b + ape(int(b.size() / 8))); break;
      // The second copy goes in without its tag, so the audio runs straight on, but the length
      // announced at the front covers the first copy only.
      case Joined: writeFile(path, b + b.mid(id3End(b))); break;
      // Three zero bytes between tag and audio: the first frame is not where the tag's size says.
      case JunkAfterTag: writeFile(path, b.left(id3End(b)) + QByteArray(3, '\0') + b.mid(id3End(b))); break;
      case PrependTag: writeFile(path, id3(40) + b); break;
      // Puts a tag of about 300 kB in place of the file's own, so the audio starts far behind the
      // first bytes of the file.
      case BigTagInFront: writeFile(path, id3(300000) + b.mid(id3End(b))); break;
    }
    // An empty result is an answer, not a failure: it leaves the file to the decoder.
    const std::optional<HeaderLength> header = headerLength(path);
    const std::optional<HeaderLength> decoder = decoderLength(path);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(header.has_value(), c.fromHeader);
    if (header) {
      // Compared in frames and without a margin; lengths in milliseconds would hide an error of a
      // few frames.
      EXPECT_EQ(header->frames, decoder->frames);
      EXPECT_EQ(header->sampleRate, decoder->sampleRate);
    }
    // The title read through the probe's own open is TagLib's, as from the file by name.
    TagLib::FileRef ref(QFile::encodeName(path).constData(), false);
    ASSERT_FALSE(ref.isNull());
    const QString title = QString::fromStdString(ref.tag()->title().to8Bit(true)).trimmed();
    // A title that is missing or blank falls back to the file name without its last ending, as in
    // "cbr320-48k".
    EXPECT_EQ(probePlaylistItem(path).title, title.isEmpty() ? QFileInfo(path).completeBaseName() : title);
  }
}

TEST_F(PlaylistTest, ALoadedListFillsInBehindTheCallAsTheFilesAreProbed) {
  // Files of several lengths, tagged MP3s, and missing entries, over and over.
  QStringList files;
  for (int k = 1; k <= 4; ++k) files << fixture(sine(440, k + 0.5), QString("w%1.wav").arg(k));
  for (int k = 1; k <= 2; ++k) {
    const QString mp3 = tempPath(QString("m%1.mp3").arg(k));
    ASSERT_TRUE(encodeWithFfmpeg(sine(440, k + 0.5), mp3, {"-metadata", QString("title=Tag %1").arg(k)}));
    files << mp3;
  }
  // Seven paths now: four WAVs at 0 to 3, the tagged MP3s at 4 and 5 and the missing file at 6.
  // The indices used below rest on this order.
  files << tempPath("gone.mp3");
  auto makeList = [&](const QString& name, int n) {
    QByteArray text = "#EXTM3U\n";
    for (int i = 0; i < n; ++i) {
      // Every fifth entry brings a title and a length of its own, and the paths repeat every
      // seven. So each kind of file occurs with and without listed fields within 35 entries.
      if (i % 5 == 0) text += "#EXTINF:9," + QByteArray("Listed ") + QByteArray::number(i) + "\n";
      text += files[i % files.size()].toUtf8() + "\n";
    }
    return writeFile(tempPath(name), text);
  };
  // What each entry showed when every file was probed in the call, in order.
  auto reference = [&](const QString& list) {
    std::vector<PlaylistEntry> entries;
    EXPECT_EQ(readPlaylistFile(list, &entries), 0);
    QStringList rows;
    for (const PlaylistEntry& e : entries) {
      const PlaylistItem item = probePlaylistItem(e.path, e.title, e.durationMs);
      rows << item.path + "|" + item.title + "|" + (item.durationMs < 0 ? QString() : audio::formatDuration(item.durationMs));
    }
    return rows;
  };
  auto rows = [&] {
    QStringList out;
    for (int i = 0; i < amp().PlayListGetCount(0); ++i)
      out << amp().PlayListGetItemString(0, int16_t(i), FieldPath) + "|" +
                 amp().PlayListGetItemString(0, int16_t(i), FieldTitle) + "|" +
                 amp().PlayListGetItemString(0, int16_t(i), FieldDuration);
    return out;
  };
  // The lengths differ, so rows left over from the first list would show in the count.
  const QString first = makeList("first.m3u", 500), second = makeList("second.m3u", 700);
  QStringList expected = reference(second);
  int changed = 0;
  QObject::connect(&amp(), &Amp3dj::PlayListItemChanged, [&](short p, int) { changed += p == 0; });

  // A new list while the first is probed: only the second's fields arrive, onto its own items,
  // also across edits made while they are on their way. The sound playing meanwhile plays on.
  ASSERT_EQ(amp().LoadSound(0, files[3]), 0);
  ASSERT_EQ(amp().PlaySound(0), 0);
  ASSERT_EQ(amp().PlayListLoad(0, first, 1), 0);
  EXPECT_EQ(amp().PlayListGetCount(0), 500);
  ASSERT_EQ(amp().PlayListLoad(0, second, 1), 0);
  ASSERT_EQ(amp().PlayListGetCount(0), 700);
  EXPECT_GT(amp().PlayListGetWaitingCount(0), 0);
  ASSERT_EQ(amp().PlayListRemoveItem(0, 3), 0);
  // Each edit of the control is repeated on `expected` at the same position. A late field that
  // went by its old row number instead of its item would then land in the wrong row.
  expected.removeAt(3);
  ASSERT_EQ(amp().PlayListMoveItem(0, 600, 1), 0);
  expected.move(600, 1);
  ASSERT_EQ(amp().PlayListInsertItem(0, files[0], 2), 0);
  // The expected row comes from a list of one entry without listed fields, just as the inserted
  // path has none.
  expected.insert(2, reference(writeFile(tempPath("one.m3u"), files[0].toUtf8()))[0]);
  // Inserted to be probed later, among the list's probes and after them: nothing is dropped.
  ASSERT_EQ(amp().PlayListInsertItemLater(0, files[4], 5), 0);
  expected.insert(5, reference(writeFile(tempPath("two.m3u"), files[4].toUtf8()))[0]);
  // Lets fields that are ready arrive before the next insertion moves all the rows down by one.
  QCoreApplication::processEvents();
  ASSERT_EQ(amp().PlayListInsertItemLater(0, files[6], 0), 0);
  expected.insert(0, reference(writeFile(tempPath("three.m3u"), files[6].toUtf8()))[0]);
  // Until its probe is done, an item shows the title taken from its file name.
  EXPECT_EQ(amp().PlayListGetItemString(0, 0, FieldTitle), "gone");
  // 700 items, less one removed and with three inserted, are 702, so 800 lies past the end.
  EXPECT_EQ(amp().PlayListInsertItemLater(0, files[0], 800), ErrInvalidDestinationPosition);
  ASSERT_TRUE(waitFor([&] { return amp().PlayListGetWaitingCount(0) == 0; }));
  EXPECT_EQ(rows(), expected);
  advance(200);
  EXPECT_EQ(amp().GetPlayerStatus(0), 1);
  EXPECT_GT(amp().GetPosition(0), 100);
  // Nearly every item of the second list must report its change. The upper limit leaves room for
  // fields of the first list that came in before it was replaced.
  EXPECT_GE(changed, 690);
  EXPECT_LE(changed, 700 + 500);

  // Saved while the probes run: the file gets the files' own fields all the same (a listed
  // length stays only for a missing file).
  ASSERT_EQ(amp().PlayListLoad(0, first, 1), 0);
  ASSERT_EQ(amp().PlayListInsertItemLater(0, files[4], 0), 0);
  const QString saved = tempPath("saved.m3u");
  ASSERT_EQ(amp().PlayListSave(0, saved, FormatM3u), 0);
  // Saving has to finish the outstanding probes itself, since its lines need their results; none
  // is left waiting.
  EXPECT_EQ(amp().PlayListGetWaitingCount(0), 0);
  const QString text = QString::fromUtf8(fileBytes(saved));
  // The 1.5 s of this MP3 are written rounded, as 2. With equal counts, no entry of the file kept
  // its "Listed" title or the listed 9 s.
  EXPECT_EQ(text.count("#EXTINF:2,Tag 1\n"), text.count(files[4] + "\n"));
  int listedMissing = 0;
  // Counts the entries that are both listed with 9 s and missing: i = 20, 55 and so on in steps of
  // 35 up to 475, which makes 14.
  for (int i = 0; i < 500; ++i) listedMissing += i % 5 == 0 && i % files.size() == files.size() - 1;
  EXPECT_EQ(text.count("#EXTINF:9,"), listedMissing);
}

TEST_F(PlaylistTest, SavedListsReadBackAndOpenInOtherReaders) {
  const QString a = fixture(sine(440, 1.0), "a.wav");
  const QString b = fixture(sine(440, 1.0), "Bär & Söhne.wav");  // a non-ASCII path
  const QString c = fixture(sine(440, 1.0), "c.wav");
  // Names a plain line would read back as other files: written as file URLs.
  const QString d = fixture(sine(440, 1.0), "ends in a blank.wav ");
  const QString e = fixture(sine(440, 1.0), "back\\slash.wav");
  // Not in the order of the names, so a reader or writer that sorted them would be noticed.
  for (const QString& p : {c, a, b, d, e})
    ASSERT_EQ(amp().PlayListInsertItem(0, p, int16_t(amp().PlayListGetCount(0))), 0);
  const QStringList order = paths();
  ASSERT_EQ(order, QStringList({c, a, b, d, e}));

  // PLS by format even under an .m3u name; Python's configparser reads it.
  const QString pls = tempPath("x.m3u");
  ASSERT_EQ(amp().PlayListSave(0, pls, FormatPls), 0);
  if (haveTool("python3")) {
    QString out;
    ASSERT_EQ(runTool({"python3", "-c",
                       "import configparser,sys\n"
                       "c=configparser.ConfigParser(interpolation=None)\n"
                       "c.read(sys.argv[1],encoding='utf-8')\n"
                       "p=c['playlist']\n"
                       "import urllib.parse as u\n"
                       "print(p['NumberOfEntries'])\n"
                       "for i in range(1,int(p['NumberOfEntries'])+1):\n"
                       "  v=p['File%d'%i]\n"
                       "  print(repr(u.unquote(u.urlparse(v).path) if v.startswith('file://') else v))",
                       pls},
                      &out),
              0);
    QStringList expected{"5"};
    // Python prints each path with repr(), which adds quotes and doubles the backslash. The quotes
    // also keep the blank at the end of a name visible.
    for (const QString& p : order) expected << "'" + QString(p).replace("\\", "\\\\") + "'";
    EXPECT_EQ(out.trimmed().split('\n'), expected);
  }
  // Empties the list first, so the paths read back below can only come from the saved file.
  ASSERT_EQ(amp().PlayListLoad(0, writeFile(tempPath("empty.m3u"), ""), 1), 0);
  EXPECT_EQ(amp().PlayListGetCount(0), 0);  // an empty list loads as no items
  // The name ends in .m3u but the content is PLS, so loading has to go by the content. The M3U
  // saved under a .pls name below asks the same the other way round.
  ASSERT_EQ(amp().PlayListLoad(0, pls, 1), 0);
  EXPECT_EQ(paths(), order);
  EXPECT_EQ(amp().PlayListGetItemString(0, 2, FieldTitle), "Bär & Söhne");

  // M3U: every entry line opens in ffprobe (a URL once decoded by Python's URL reader).
  const QString m3u = tempPath("lists/y.pls");
  ASSERT_EQ(amp().PlayListSave(0, m3u, FormatM3u), 0);
  const QStringList lines = QString::fromUtf8(fileBytes(m3u)).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(lines.first(), "#EXTM3U");
  int entries = 0;
  for (const QString& line : lines) {
    if (line.startsWith('#')) continue;
    ++entries;
    QString file = line;
    if (line.startsWith("file://") && haveTool("python3")) {
      ASSERT_EQ(runTool({"python3", "-c", "import sys,urllib.parse as u; sys.stdout.write(u.unquote(u.urlparse(sys.argv[1]).path))", line},
                        &file),
                0);
    }
    if (haveTool("ffprobe")) {
      EXPECT_EQ(runTool({"ffprobe", "-v", "error", file}), 0) << line.toStdString();
    }
  }
  // Also makes sure that the loop above had entries to look at.
  EXPECT_EQ(entries, 5);
  ASSERT_EQ(amp().PlayListLoad(0, m3u, 1), 0);
  EXPECT_EQ(paths(), order);
  // 2 is neither of the two formats.
  EXPECT_EQ(amp().PlayListSave(0, m3u, 2), ErrOutOfRange);
}

TEST_F(PlaylistTest, EntriesReadAsOutsideInput) {
  const QString song = fixture(sine(440, 1.0), "sub/song.wav");
  const QString drive = mapDrive('M');
  ASSERT_TRUE(QDir().mkpath(drive + "/Music"));
  ASSERT_TRUE(writeWav(drive + "/Music/track.wav", sine(440, 1.0)));
  // Relative with a backslash, a drive letter, a URL, a missing file, Windows-1252, LF only.
  QByteArray m3u = "#EXTM3U\n#EXTINF:1,Relative One\nsub\\song.wav\nM:\\Music\\track.wav\n"
                   "http://example.invalid/stream.mp3\nnot-there.mp3\ncaf\xE9.wav\n";
  const QString list = writeFile(tempPath("list.m3u"), m3u);
  ASSERT_EQ(amp().PlayListLoad(0, list, 1), 0);
  // Four items from five entries: the web address is left out, while the missing files stay. The
  // byte E9 alone is not valid UTF-8 and is read as the é of Windows-1252.
  EXPECT_EQ(paths(), QStringList({song, QFileInfo(drive + "/Music/track.wav").absoluteFilePath(),
                                  tempPath("not-there.mp3"), tempPath("café.wav")}));
  EXPECT_EQ(amp().PlayListGetItemString(0, 0, FieldTitle), "Relative One");
  EXPECT_EQ(amp().PlayListGetItemString(0, 2, FieldTitle), "not-there");

  // PLS with CR LF, entries out of order, a URL skipped.
  const QString pls = writeFile(tempPath("list.pls"),
                                "[playlist]\r\nFile2=sub/song.wav\r\nTitle2=Second\r\nFile1=https://x.invalid/a\r\n"
                                "File3=/abs/missing.flac\r\nNumberOfEntries=3\r\nVersion=2\r\n");
  ASSERT_EQ(amp().PlayListLoad(0, pls, 1), 0);
  // The order follows the numbers and not the lines. File1 is a web address and drops out, so
  // File2 comes first and keeps Title2, although it is now item 0.
  EXPECT_EQ(paths(), QStringList({song, "/abs/missing.flac"}));
  EXPECT_EQ(amp().PlayListGetItemString(0, 0, FieldTitle), "Second");
}

TEST_F(PlaylistTest, RefusedFilesChangeNothing) {
  insertNamed({"keep.wav"});
  QByteArray binary("#EXTM3U\nsong.wav\n");
  // The zero byte is what marks this file as binary; the lines before it would make a valid list.
  binary.append('\0').append("junk");
  QByteArray huge(int(kMaxPlaylistFileBytes) + 10, 'a');
  // A pipe and a link to an endless device are refused before anything reads from them.
  const QString fifo = tempPath("pipe.m3u"), zero = tempPath("zero.m3u");
  // Opening a pipe that nobody writes to would block, so a loader that did not look at the kind of
  // file first would hang here.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // The device reports no size and never ends, so a limit on the reported size alone would not
  // stop the reading.
  ASSERT_TRUE(QFile::link("/dev/zero", zero));
  for (const QString& bad : {tempPath("missing.m3u"), writeFile(tempPath("bin.m3u"), binary),
                             writeFile(tempPath("huge.m3u"), huge), tempDir(), fifo, zero}) {
    EXPECT_EQ(amp().PlayListLoad(0, bad, 1), ErrInvalidPlaylistFile) << bad.toStdString();
    EXPECT_EQ(names(), QStringList({"keep.wav"}));
  }

  // Saving where no file can be made (the folder is a plain file; the same as a folder without
  // write access, which root would not notice): -8, and nothing is left behind.
  const QString notAFolder = writeFile(tempPath("plain"), "x");
  EXPECT_EQ(amp().PlayListSave(0, notAFolder + "/out.m3u", FormatM3u), ErrCannotCreateFile);
  EXPECT_EQ(fileBytes(notAFolder), "x");
  // A list saved over an older one replaces it whole.
  const QString older = writeFile(tempPath("saves/old.m3u"), QByteArray(5000, '#'));
  ASSERT_EQ(amp().PlayListSave(0, older, FormatM3u), 0);
  EXPECT_FALSE(fileBytes(older).contains("###"));
  // Hidden files are listed too, so a temporary file left by the save would show.
  EXPECT_EQ(QDir(tempPath("saves")).entryList(QDir::Files | QDir::Hidden), QStringList({"old.m3u"}));
}

TEST_F(PlaylistTest, HostileListsEndInRowsOrTheMessage) {
  insertNamed({"keep.wav"});
  const QString self = tempPath("self.m3u");
  // The list names itself twice, relative to its folder and by its full path.
  writeFile(self, "#EXTM3U\nself.m3u\n" + self.toUtf8() + "\n");
  QByteArray manyComments, manyEntries, garbage;
  for (int i = 0; i < 100000; ++i) manyComments += "# note " + QByteArray::number(i) + "\r\n";
  // Each line ends in a lone CR. If that did not count as a line end, the file would be one long
  // entry and miss the item limit.
  for (int i = 0; i < 100000; ++i) manyEntries += "/x/" + QByteArray::number(i) + ".mp3\r";
  // A fixed seed gives the same bytes in every run, so a failure can be repeated.
  uint32_t seed = 7;
  // Adding 1 after the remainder keeps the bytes within 1 to 255. A zero byte would have the file
  // refused as binary, and its lines would not be read at all.
  for (int i = 0; i < 200000; ++i) garbage += char(1 + ((seed = seed * 1664525u + 1013904223u) >> 24) % 255);
  const QByteArray longLine = QByteArray(1024 * 1024, 'a') + ".mp3\n";
  // The length is given because the text is full of zero bytes: nine characters of two bytes each.
  const QByteArray utf16 = QByteArray("\xFF\xFE") + QByteArray("s\0o\0n\0g\0.\0w\0a\0v\0\n\0", 18);
  // `rows` is the count expected after the load, with -1 for not checked. A refused list leaves
  // the one row of keep.wav.
  const struct { const char* name; QByteArray text; int code; int rows; } cases[] = {
      {"comments.m3u", manyComments, Ok, 0},
      {"entries.m3u", manyEntries, ErrInvalidPlaylistFile, 1},  // over the item limit
      {"garbage.m3u", garbage, Ok, -1},                       // whatever lines it makes: rows
      {"long.m3u", longLine + longLine, Ok, 2},
      {"utf16.m3u", utf16, ErrInvalidPlaylistFile, 1},
      {"mixed.pls", "[playlist]\rFile1=a.mp3\nFile2=caf\xE9.mp3\r\nFile3=\xC3\xA9t\xC3\xA9.mp3", Ok, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the one row back before each case, as an accepted list replaces it.
    amp().PlayListLoad(0, writeFile(tempPath("keep.m3u"), tempPath("music/keep.wav").toUtf8()), 1);
    EXPECT_EQ(amp().PlayListLoad(0, writeFile(tempPath(c.name), c.text), 1), c.code);
    // Waits for the probes too, so that odd names are followed through to the end and not just
    // read as lines.
    ASSERT_TRUE(waitFor([&] { return amp().PlayListGetWaitingCount(0) == 0; }));
    if (c.rows >= 0) EXPECT_EQ(amp().PlayListGetCount(0), c.rows);
    if (c.code != Ok) EXPECT_EQ(names(), QStringList({"keep.wav"}));
  }
  // A list naming itself: its entries stay rows that cannot be played.
  ASSERT_EQ(amp().PlayListLoad(0, self, 1), 0);
  ASSERT_TRUE(waitFor([&] { return amp().PlayListGetWaitingCount(0) == 0; }));
  EXPECT_EQ(paths(), QStringList({self, self}));
  EXPECT_EQ(amp().PlayListGetItemString(0, 0, FieldTitle), "self");
  EXPECT_EQ(amp().PlayListGetItemString(0, 0, FieldDuration), "");
  EXPECT_EQ(amp().PlayListPlayItem(0, 0), ErrInvalidFile);
  // No item here can play, so Next ends with the item's code instead of going round the list.
  EXPECT_EQ(amp().PlayListNext(0), ErrInvalidFile);
  EXPECT_EQ(amp().PlayListGetItemString(0, 2, FieldTitle), "");
  EXPECT_EQ(paths(), QStringList({self, self}));
}

TEST_F(PlaylistTest, ThePlaylistHoldsAtMost32767Items) {
  // One list file of 32767 missing entries (quick to probe), then one more insertion.
  QByteArray text;
  // Exactly as many entries as fit. The limit is also the highest value of the int16_t that the
  // calls take as a position.
  for (int i = 0; i < Playlist::kMaxItems; ++i) text += "/none/" + QByteArray::number(i) + ".mp3\n";
  ASSERT_EQ(amp().PlayListLoad(0, writeFile(tempPath("full.m3u"), text), 1), 0);
  EXPECT_EQ(amp().PlayListGetCount(0), Playlist::kMaxItems);
  EXPECT_EQ(amp().PlayListInsertItem(0, "/none/extra.mp3", 0), ErrOutOfRange);
  // One entry more makes 32768. The list is then refused as a whole, not cut to what fits, and the
  // full one stays.
  text += "/none/one-more.mp3\n";
  EXPECT_EQ(amp().PlayListLoad(0, writeFile(tempPath("over.m3u"), text), 1), ErrInvalidPlaylistFile);
  EXPECT_EQ(amp().PlayListGetCount(0), Playlist::kMaxItems);
}

}  // namespace
}  // namespace player::test
