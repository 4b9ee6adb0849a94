// The data shipped beside the programs: the Effects preset tree, dummy.wav and hot_keys.txt.
#include "MainTestFixture.h"

#include <QDataStream>
#include <QDirIterator>
#include <QRegularExpression>

#include <map>

namespace {

// SHIPPED_DATA_DIR has to be a string literal defined by the build, because QStringLiteral accepts
// nothing else.
const QString kShipped = QStringLiteral(SHIPPED_DATA_DIR);

// Both bounds are inclusive, as the GE and LE checks below use them.
struct Range {
  int min, max;
};

// Each preset folder with the range of each line, in the dialog's line order.
const std::map<QString, std::vector<Range>>& presetFolders() {
  // Built once, on the first call. The length of each vector is also the exact number of lines
  // that a preset in that folder must have.
  static const std::map<QString, std::vector<Range>> m = [] {
    std::map<QString, std::vector<Range>> f{
        {"Chorus", {{1, 99}, {1, 99}, {1, 99}, {1, 99}, {1, 100}}},
        {"Flanger", {{1, 99}, {1, 99}, {1, 99}, {1, 99}, {1, 99}}},
        {"Vibrato", {{1, 99}, {1, 99}}},
        {"Comp", {{-92, 0}, {1, 100}, {10, 1000}}},
        {"Expander", {{-92, 0}, {1, 100}, {1, 100}}},
        {"Delay", {{10, 900}, {1, 99}, {1, 99}}},
        {"Echo", {{10, 95}, {100, 9000}, {10, 95}, {10, 95}, {1, 10}}},
        {"FadeIn", {{0, 50}}},
        {"FadeOut", {{0, 50}}},
        {"Mix", {{1, 99}, {1, 99}, {1, 99}, {1, 99}}},
        {"1", {{10, 90}}}, {"2", {{10, 90}}}, {"4", {{10, 100}}},
        {"6", {{2, 60}}}, {"7", {{2, 60}}}, {"8", {{2, 60}}}, {"9", {{2, 60}}},
        {"11", {{100, 5000}}}, {"14", {{10, 90}}}, {"15", {{10, 90}}},
        {"19", {{-92, 0}}}, {"20", {{-92, 0}}}, {"30", {{10, 190}}},
        {"101", {{100, 44100}, {1, 100}}}, {"102", {{50, 44100}, {1, 100}}},
        {"103", {{100, 44100}, {1, 100}}}, {"104", {{-92, 0}, {100, 44100}}},
        {"105", {{-92, 0}, {100, 44100}}}, {"106", {{100, 44100}, {1, 100}}},
        {"107", {{100, 44100}, {0, 100}}}, {"Hiss", {{50, 44100}, {1, 100}}},
    };
    // The parentheses select the constructor that takes a count and a value, giving twelve equal
    // ranges.
    f["EQ"] = std::vector<Range>(12, Range{-20, 20});
    return f;
  }();
  return m;
}

// The defaults each dialog loads with, kept as the "Default" preset.
const std::map<QString, QByteArray>& defaults() {
  // Needs an entry for each folder in presetFolders, since the test looks them up with at(), which
  // throws on a missing key. The texts are compared byte for byte, so the spaces and CR LF pairs
  // matter.
  static const std::map<QString, QByteArray> m{
      {"Chorus", " 50 \r\n 30 \r\n 2 \r\n 40 \r\n 100 \r\n"}, {"Flanger", " 50 \r\n 30 \r\n 10 \r\n 50 \r\n 5 \r\n"},
      {"Vibrato", " 40 \r\n 3 \r\n"}, {"Comp", "-40 \r\n 50 \r\n 100 \r\n"}, {"Expander", "-50 \r\n 4 \r\n 100 \r\n"},
      {"Delay", " 300 \r\n 85 \r\n 10 \r\n"}, {"Echo", " 75 \r\n 5000 \r\n 10 \r\n 40 \r\n 7 \r\n"},
      {"FadeIn", " 10 \r\n"}, {"FadeOut", " 10 \r\n"}, {"Mix", " 30 \r\n 40 \r\n 30 \r\n 40 \r\n"},
      {"1", " 45 \r\n"}, {"2", " 45 \r\n"}, {"4", " 50 \r\n"}, {"6", " 20 \r\n"}, {"7", " 20 \r\n"},
      {"8", " 20 \r\n"}, {"9", " 20 \r\n"}, {"11", " 1000 \r\n"}, {"14", " 40 \r\n"}, {"15", " 40 \r\n"},
      {"19", "-50 \r\n"}, {"20", "-50 \r\n"}, {"30", " 75 \r\n"},
      {"101", " 100 \r\n 100 \r\n"}, {"102", " 50 \r\n 50 \r\n"}, {"103", " 100 \r\n 100 \r\n"},
      {"104", "-10 \r\n 100 \r\n"}, {"105", "-10 \r\n 100 \r\n"}, {"106", " 100 \r\n 50 \r\n"},
      {"107", " 100 \r\n 20 \r\n"}, {"Hiss", " 50 \r\n 50 \r\n"},
      {"EQ", QByteArray(" 0 \r\n").repeated(12)},
  };
  return m;
}

}  // namespace

class ShippedDataTest : public MainTest {};

TEST_F(ShippedDataTest, EveryPresetFolderOpensOnItsDefaultsAndHoldsValidPresets) {
  QDir effects(kShipped + "/Effects");
  // Both lists are sorted by the same comparison before they are compared, so a missing folder and
  // an extra one both fail, whatever order the directory listing came in.
  QStringList expected;
  for (const auto& [name, _] : presetFolders()) expected << name;
  QStringList present = effects.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  std::sort(expected.begin(), expected.end());
  std::sort(present.begin(), present.end());
  EXPECT_EQ(present, expected);

  // A minus sign takes the place of the leading space, and one space must follow the digits. " 50
  // " and "-40 " match; "50 ", " -40 " and " 050 " do not.
  static const QRegularExpression lineForm(R"(^(-[1-9]\d*| (0|[1-9]\d*)) $)");
  for (const auto& [folder, ranges] : presetFolders()) {
    QStringList files = QDir(effects.filePath(folder)).entryList(QDir::Files, QDir::Name);
    // Stops here on an empty folder, because first() needs at least one element.
    ASSERT_FALSE(files.isEmpty()) << folder.toStdString();
    // The dialogs select the first file by name when they open: the defaults come first.
    EXPECT_EQ(files.first(), "Default") << folder.toStdString();
    EXPECT_EQ(read(effects.filePath(folder + "/Default")), defaults().at(folder)) << folder.toStdString();
    for (const QString& f : files) {
      QByteArray bytes = read(effects.filePath(folder + "/" + f));
      std::string where = (folder + "/" + f).toStdString();
      ASSERT_TRUE(bytes.endsWith("\r\n")) << where;
      // Removing the final CR LF first keeps split from adding an empty last piece: " 40 \r\n 3
      // \r\n" becomes " 40 \r" and " 3 ".
      QList<QByteArray> lines = bytes.chopped(2).split('\n');
      // Has to hold before the loop, which indexes lines by the position in ranges.
      ASSERT_EQ(lines.size(), qsizetype(ranges.size())) << where;
      for (size_t i = 0; i < ranges.size(); ++i) {
        // The last line already lost its CR to chopped(2). On an earlier line with a bare LF this
        // cuts the trailing space instead, and the pattern then fails.
        QByteArray l = i + 1 < ranges.size() ? lines[i].chopped(1) : lines[i];  // drop the CR
        ASSERT_TRUE(lineForm.match(QString::fromLatin1(l)).hasMatch()) << where << " line " << i + 1;
        int v = l.trimmed().toInt();
        EXPECT_GE(v, ranges[i].min) << where << " line " << i + 1;
        EXPECT_LE(v, ranges[i].max) << where << " line " << i + 1;
      }
    }
  }
}

TEST_F(ShippedDataTest, DummyWavIsAShortSilentPcmWav) {
  QByteArray w = read(kShipped + "/dummy.wav");
  // The reads below assume the plain 44-byte header: 12 bytes of RIFF header, 24 of format chunk
  // and 8 of data chunk header, with the samples straight after.
  ASSERT_GE(w.size(), 44);
  QDataStream s(w);
  // QDataStream reads big-endian by default, while RIFF numbers are little-endian.
  s.setByteOrder(QDataStream::LittleEndian);
  char riff[4], wave[4], fmt[4], data[4];
  quint32 riffSize, fmtSize, rate, byteRate, dataSize;
  quint16 format, channels, align, bits;
  s.readRawData(riff, 4);
  s >> riffSize;
  s.readRawData(wave, 4);
  s.readRawData(fmt, 4);
  s >> fmtSize >> format >> channels >> rate >> byteRate >> align >> bits;
  s.readRawData(data, 4);
  s >> dataSize;
  EXPECT_EQ(QByteArray(riff, 4), "RIFF");
  EXPECT_EQ(QByteArray(wave, 4), "WAVE");
  // The RIFF size leaves out the tag and the size field itself, 8 bytes together.
  EXPECT_EQ(riffSize, quint32(w.size() - 8));
  EXPECT_EQ(format, 1);
  // For example, 44100 Hz stereo at 16 bits has an align of 4 and a byte rate of 176400.
  EXPECT_EQ(byteRate, rate * align);
  EXPECT_EQ(align, channels * bits / 8);
  EXPECT_EQ(QByteArray(data, 4), "data");
  EXPECT_EQ(dataSize, quint32(w.size() - 44));
  EXPECT_GT(dataSize, 0u);
  // Integer division drops the fraction, so the limit is anything under two seconds.
  EXPECT_LE(dataSize / byteRate, 1u) << "short";
  // As many zero bytes as data bytes means that no sample byte differs from zero.
  EXPECT_EQ(w.mid(44).count('\0'), qsizetype(dataSize)) << "silent";
  // The second opinion from soxi is taken only where the tool is installed; the header checks
  // above stand without it.
  if (suite::test::haveTool("soxi")) {
    QString out;
    ASSERT_EQ(suite::test::runTool({"soxi", "-t", kShipped + "/dummy.wav"}, &out), 0);
    EXPECT_EQ(out.trimmed(), "wav");
  }
}

TEST_F(ShippedDataTest, HotKeyTextListsEveryKeyWithCrLfLineEnds) {
  QByteArray t = read(kShipped + "/hot_keys.txt");
  ASSERT_FALSE(t.isEmpty());
  EXPECT_TRUE(t.endsWith("\r\n"));
  // Each CR LF pair holds one LF and one CR, so equal counts here and in the next check leave no
  // room for a lone one.
  EXPECT_EQ(t.count('\n'), t.count("\r\n")) << "no bare LF";
  EXPECT_EQ(t.count('\r'), t.count("\r\n")) << "no bare CR";
  // A key must start its line after two spaces and be followed by a space, so a mention inside a
  // description does not count. The leading LF also means that a key on the very first line would
  // not be found.
  for (const char* key : {"Space", "Ctrl+R", "Alt+B", "Delete", "F1", "Ctrl+C", "Ctrl+A", "Ctrl+V", "Ctrl+X",
                          "Ctrl+N", "Ctrl+O", "Ctrl+P", "Ctrl+S", "Ctrl+Z", "Alt+Q", "Alt+Left", "Alt+Right",
                          "Ctrl+Left", "Ctrl+Right", "Ctrl+Up", "Ctrl+Down", "Ctrl+Y", "Ctrl+B", "Ctrl+E"})
    EXPECT_TRUE(t.contains(QByteArray("\n  ") + key + " ")) << key;
  EXPECT_TRUE(t.contains("\n  M ") && t.contains("\n  C ")) << "marker keys";
}
