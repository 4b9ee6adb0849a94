/*
 * Checks the order of steps by which a chosen file becomes the open document, without a real
 * window, player or decoder. A fake host records steps as strings in one list, and the tests
 * compare that list, or its end, with what they expect. The fixture owns the host, the state
 * (change counter, recent list, current path) and the road built on both, so a test sets fields,
 * calls an entry point and then reads trace and state. A decode takes two calls: an open starts
 * it, and the test itself calls decodeDone to finish it.
 */
#include "editor/main/OpenRoad.h"

#include "MainTestFixture.h"
#include "editor/main/WorkFolder.h"

#include <map>

using namespace quorvel;
using Entry = OpenRoad::Entry;

namespace {

// The content does not matter, because the fake editor never reads it; what counts is that a file
// exists at the target, as decodeDone(0) without one ends in error 53. The folder must be there
// already, or the open fails and nothing is written.
void writeTarget(const QString& path) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(44, '\0'));
}

// The window and its controls, as a trace of the steps the road runs.
class FakeHost : public OpenHost {
public:
  QStringList trace;
  bool answerYes = false;
  QString openChoice, convertChoice;
  std::map<QString, int32_t> loadResult, openResult;  // default 0
  bool decoderWrites = true;                           // the player writes the target
  QString decodingTo;

  void stopTransport() override { trace << "stop"; }
  bool askYesNo(const QString& text, const QString& title) override {
    trace << "ask " + title + "|" + text;
    return answerYes;
  }
  void saveAs() override { trace << "saveAs"; }
  // The comma operator records the step first and then returns the prepared choice; an empty
  // choice stands for a cancelled dialog.
  QString chooseOpenFile() override { return trace << "openDialog", openChoice; }
  QString chooseConvertWav() override { return trace << "convertDialog", convertChoice; }
  void showMessage(const QString& text) override { trace << "message " + text; }
  void setBusy(bool on) override { trace << (on ? "busy" : "normal"); }
  void doEvents() override { trace << "doEvents"; }
  void showVoxWindow(const QString& path) override { trace << "vox " + path; }
  void hideVoxWindow() override { trace << "hideVox"; }
  int32_t playerLoad(const QString& path) override {
    trace << "playerLoad " + path;
    return result(loadResult, path);
  }
  // The target is on disk as soon as this returns, yet for the road the decode still runs until
  // the test calls decodeDone.
  void playerDecode(const QString& target) override {
    trace << "decode " + target;
    decodingTo = target;
    if (decoderWrites) writeTarget(target);
  }
  void playerCancelDecode() override { trace << "cancelDecode"; }
  int32_t editorOpen(const QString& path) override {
    trace << "open " + path;
    return result(openResult, path);
  }
  int32_t editorOpenVox(const QString& path, int rate) override {
    trace << QString("openVox %1 %2").arg(path).arg(rate);
    return result(openResult, path);
  }
  void setCaption(const QString& c) override { trace << "caption " + c; }
  void setFileName(const QString& p) override { trace << "fileName " + p; }
  void clearMarkers() override { trace << "clearMarkers"; }
  void cursorToStart() override { trace << "cursor0"; }
  bool damagedLoad = false;
  // Leaves no trace entry, so the expected lists do not show when the road asks for it.
  bool editorLoadDamaged() override { return damagedLoad; }

private:
  static int32_t result(const std::map<QString, int32_t>& m, const QString& p) {
    auto it = m.find(p);
    return it == m.end() ? 0 : it->second;
  }
};

}  // namespace

class OpenRoadTest : public MainTest {
protected:
  // The base SetUp comes first because the work folder and tempDir belong to the environment it
  // prepares. The work folder has to exist before a decode, since the fake player writes its
  // target there.
  void SetUp() override {
    MainTest::SetUp();
    createWorkFolder("C");
    work = workFolderNative("C");
    music = tempDir() + "/Music";
    road = std::make_unique<OpenRoad>(host, state, work, "/prog/dummy.wav");
  }
  // The file has to be real: the road reports error 53 for an absent path without asking the host
  // to open it. The bytes are filler, as the fake host decides the outcome.
  QString song(const QString& name, qint64 size = 1000) {
    QString p = music + "/" + name;
    writeFile(p, QByteArray(size, 'x'));
    return p;
  }
  // The steps that follow a successful load on the plain and decode roads. Pass the file the
  // editor opened, which after a decode is the work WAV and not the source. The vox road has no
  // doEvents between fileName and clearMarkers and spells out its own list.
  QStringList loadedSteps(const QString& captionPrefix, const QString& path) {
    return {"caption " + captionPrefix + QFileInfo(path).fileName(), "fileName " + path, "doEvents", "clearMarkers"};
  }

  FakeHost host;
  OpenState state;
  QString work, music;
  // Declared after host and state, so it is destroyed before the objects it works on.
  std::unique_ptr<OpenRoad> road;

public:
  static void writeFile(const QString& p, const QByteArray& b) { write(p, b); }
};

TEST_F(OpenRoadTest, RoutesByTheExactCaseEnding) {
  // The last three characters decide, in all lower or all upper case and without needing a dot:
  // "/m/xm4a" ends in m4a and is decoded, "a.aiff" ends in iff and is plain, and "4a" is too short
  // to match.
  const struct {
    const char* path;
    OpenRoute route;
  } cases[] = {
      {"/m/a.mp4", OpenRoute::Decode}, {"/m/a.MP4", OpenRoute::Decode}, {"/m/a.Mp4", OpenRoute::Plain},
      {"/m/a.m4a", OpenRoute::Decode}, {"/m/a.M4A", OpenRoute::Decode}, {"/m/a.wmv", OpenRoute::Decode},
      {"/m/a.WMV", OpenRoute::Decode}, {"/m/t.cda", OpenRoute::Decode}, {"/m/a.ASF", OpenRoute::Decode},
      {"/m/a.aif", OpenRoute::Decode}, {"/m/a.AIF", OpenRoute::Decode}, {"/m/a.aiff", OpenRoute::Plain},
      {"/m/a.vox", OpenRoute::Vox},    {"/m/a.VOX", OpenRoute::Vox},    {"/m/a.Vox", OpenRoute::Plain},
      {"/m/a.wav", OpenRoute::Plain},  {"/m/a.mp3", OpenRoute::Plain},  {"/m/xm4a", OpenRoute::Decode},
      {"4a", OpenRoute::Plain},
  };
  for (const auto& c : cases) EXPECT_EQ(routeFor(c.path), c.route) << c.path;
  EXPECT_TRUE(isConvertibleWav("/a.wav"));
  EXPECT_TRUE(isConvertibleWav("/a.WAV"));
  EXPECT_FALSE(isConvertibleWav("/a.Wav"));
  EXPECT_EQ(decodeTarget("/w/Quorvel_PRO", "/m/Live Set.m4a"), "/w/Quorvel_PRO/Live Set.wav");
  EXPECT_EQ(decodeTarget("/w/Quorvel_PRO", "/m/a.b.aif"), "/w/Quorvel_PRO/a.b.wav");
  // A name that is nothing but the ending leaves an empty stem, so only .wav remains.
  EXPECT_EQ(decodeTarget("/w/Quorvel_PRO", "/m/cda"), "/w/Quorvel_PRO/.wav");
}

TEST_F(OpenRoadTest, PlainOpenThroughTheMenu) {
  QString p = song("take 1.wav");
  host.openChoice = p;
  // Two is the highest count that passes without a question; three asks.
  state.intChanges = 2;
  road->open(Entry::Menu);
  QStringList expected{"stop", "openDialog", "busy", "open " + p, "normal", "doEvents"};
  expected << loadedSteps(kCaptionPrefix, p) << "cursor0";
  EXPECT_EQ(host.trace, expected) << "two changes: no question";
  EXPECT_EQ(state.intChanges, 0);
  EXPECT_EQ(state.strFilePath, p);
  EXPECT_EQ(state.strFileExt, "wav");
  EXPECT_EQ(state.recent.caption(1), p);
}

// The editor returns 0 here, so the load counts as a success and the document is set up in full;
// the message comes only after that and before the cursor moves.
TEST_F(OpenRoadTest, ADamagedFileLoadsItsReadablePartAndSaysSo) {
  QString p = song("cut short.mp3");
  host.openChoice = p;
  host.damagedLoad = true;
  road->open(Entry::Menu);
  QStringList expected{"stop", "openDialog", "busy", "open " + p, "normal", "doEvents"};
  expected << loadedSteps(kCaptionPrefix, p) << "message " + kDamagedText << "cursor0";
  EXPECT_EQ(host.trace, expected);
  EXPECT_EQ(state.strFilePath, p);
}

TEST_F(OpenRoadTest, AsksToSaveFromThreeChanges) {
  QString p = song("b.wav");
  host.openChoice = p;
  state.intChanges = 3;
  road->open(Entry::Menu);
  ASSERT_GE(host.trace.size(), 2);
  EXPECT_EQ(host.trace[1], "ask Save file...|Save any changes made to the loaded file before opening new? ");
  EXPECT_TRUE(host.trace.contains("open " + p)) << "No: the file opens";
  EXPECT_EQ(state.intChanges, 0);

  host.trace.clear();
  host.answerYes = true;
  state.intChanges = 5;
  road->open(Entry::Menu);
  // Yes ends this open after saveAs: no file dialog appears and nothing is loaded.
  EXPECT_EQ(host.trace, QStringList({"stop", "ask Save file...|" + kAskSaveText, "saveAs"}));
  EXPECT_EQ(state.intChanges, 5) << "Yes leaves the counter to the save";
}

// A cancelled dialog, an empty recent entry and a refused file each leave the counter at 4. With 4
// changes the question does come up, and answerYes is false, so the road goes on to each case.
TEST_F(OpenRoadTest, NothingLoadedKeepsTheChangeCounter) {
  state.intChanges = 4;
  host.openChoice = "";
  road->open(Entry::Menu);  // cancelled dialog
  EXPECT_EQ(host.trace.last(), "normal");
  road->open(Entry::Recent2);  // empty recent entry
  EXPECT_EQ(state.intChanges, 4);
  EXPECT_EQ(state.recent.caption(1), "");

  QString bad = song("noise.mp3");
  host.openResult[bad] = -13;
  host.openChoice = bad;
  road->open(Entry::Menu);
  EXPECT_EQ(state.intChanges, 4);
  EXPECT_EQ(host.trace.mid(host.trace.size() - 2),
            QStringList({"message The file format is not supported: cancelled action.", "normal"}));
  EXPECT_FALSE(host.trace.contains("clearMarkers"));
  EXPECT_EQ(state.recent.caption(1), bad) << "a refused file stays in the recent list";
}

TEST_F(OpenRoadTest, AnyOpenFailureShowsTheLoadMessageAndChangesNothing) {
  QString bad = song("fake.wav");
  host.openResult[bad] = 321;
  host.openChoice = bad;
  road->open(Entry::Menu);
  EXPECT_EQ(host.trace.mid(host.trace.size() - 2),
            QStringList({"message Cannot load file " + bad + " due to error 321", "normal"}));
  for (const QString& step : host.trace)
    EXPECT_FALSE(step.startsWith("caption") || step.startsWith("fileName") || step == "clearMarkers" ||
                 step == "cursor0")
        << step.toStdString();
}

// Neither busy nor open is in the trace: the road finds the file absent by itself and uses error
// 53.
TEST_F(OpenRoadTest, AMissingRecentFileShowsTheLoadMessage) {
  QString gone = music + "/gone.wav";
  state.recent.setCaption(1, gone);
  state.recent.setCaption(2, "/two.wav");
  road->open(Entry::Recent1);
  EXPECT_EQ(host.trace, QStringList({"stop", "message Cannot load file " + gone + " due to error 53", "normal"}));
  EXPECT_EQ(state.recent.caption(1), gone);
  EXPECT_EQ(state.recent.caption(2), "/two.wav") << "recent entries do not shift";
}

TEST_F(OpenRoadTest, RecentListShiftsForMenuAndDropOnly) {
  QString a = song("a.wav"), b = song("b.wav"), c = song("c.wav");
  host.openChoice = a;
  road->open(Entry::Menu);
  road->open(Entry::Menu);
  road->dropFiles({b, c, a});
  // The space in the filter keeps openDialog out of the result.
  EXPECT_EQ(host.trace.filter("open ").last(), "open " + b) << "a drop of three opens the first";
  // Opening a twice through the menu gives a, a, as duplicates are kept; the drop then puts b in
  // front: b, a, a. Opening from Recent2 leaves that order as it is.
  EXPECT_EQ(QStringList({state.recent.caption(1), state.recent.caption(2), state.recent.caption(3)}),
            QStringList({b, a, a}));
  road->open(Entry::Recent2);
  EXPECT_EQ(host.trace.filter("open ").last(), "open " + a);
  EXPECT_EQ(QStringList({state.recent.caption(1), state.recent.caption(2), state.recent.caption(3)}),
            QStringList({b, a, a}));
  host.trace.clear();
  EXPECT_FALSE(road->dropFiles({}));
  EXPECT_TRUE(host.trace.isEmpty()) << "a drop without files does nothing";
}

TEST_F(OpenRoadTest, FilesOfTwoGibibytesAndMoreAreRefusedWithTheSizeText) {
  QString big = music + "/big.wav";
  writeFile(big, "");
  QFile f(big);
  ASSERT_TRUE(f.resize(qint64(1) << 31));  // sparse
  host.openChoice = big;
  road->open(Entry::Menu);
  EXPECT_EQ(host.trace, QStringList({"stop", "openDialog",
                                     "message This Audio Editor supports files up to 2GB.\r\n"
                                     "It has been determined that the file you are attempting to load is "
                                     "over that limit.\r\n\r\nAction has been cancelled.",
                                     "normal"}));
  // The recent list is updated before the size check, so the refused file is in it.
  EXPECT_EQ(state.recent.caption(1), big);
  ASSERT_TRUE(f.resize((qint64(1) << 31) - 1));
  EXPECT_FALSE(refusedForSize(big));
  // 2^32 cut to 32 bits would be 0 and pass as an empty file.
  ASSERT_TRUE(f.resize(qint64(1) << 32));
  EXPECT_TRUE(refusedForSize(big)) << "4 GiB does not wrap back to small";
}

TEST_F(OpenRoadTest, DecodeRoadEndsWithTheWorkWavAsDocument) {
  QString src = song("Live Set.m4a");
  QString tf = work + "/Live Set.wav";
  host.openChoice = src;
  state.intChanges = 1;
  road->open(Entry::Menu);
  EXPECT_EQ(host.trace, QStringList({"stop", "openDialog", "playerLoad " + src, "busy", "decode " + tf}));
  EXPECT_TRUE(road->decodePending());
  EXPECT_EQ(state.intChanges, 1) << "nothing loaded yet";
  host.trace.clear();
  // Second half of the road: the editor opens the work WAV, and afterwards the player is given the
  // dummy file in place of the source.
  road->decodeDone();
  QStringList expected{"open " + tf, "normal", "doEvents"};
  expected << loadedSteps(kCaptionPrefix, tf) << "cursor0" << "playerLoad /prog/dummy.wav" << "normal";
  EXPECT_EQ(host.trace, expected);
  // Spelled out in full, so a change of kCaptionPrefix itself fails here.
  EXPECT_TRUE(host.trace.contains("caption Quorvel PRO v2018.1> Live Set.wav"));
  EXPECT_EQ(state.intChanges, 0);
  EXPECT_EQ(state.recent.caption(1), src);
  // The document's path remains the source, while caption and file name show the decoded WAV.
  EXPECT_EQ(state.strFilePath, src);
  EXPECT_EQ(state.tf, tf);
}

TEST_F(OpenRoadTest, MixedCaseEndingsTakeThePlainRoad) {
  QString mp4 = song("clip.Mp4");
  host.openChoice = mp4;
  road->open(Entry::Menu);
  EXPECT_TRUE(host.trace.contains("open " + mp4));
  EXPECT_FALSE(host.trace.contains("playerLoad " + mp4));
  QString vox = song("call.Vox");
  host.openChoice = vox;
  road->open(Entry::Menu);
  EXPECT_FALSE(host.trace.contains("vox " + vox));
  EXPECT_TRUE(host.trace.contains("open " + vox));
}

TEST_F(OpenRoadTest, FailedDecodesShowTheLoadMessage) {
  QString src = song("broken.m4a");
  host.openChoice = src;
  host.loadResult[src] = -6;  // the player cannot read it
  road->open(Entry::Menu);
  EXPECT_EQ(host.trace.mid(host.trace.size() - 2),
            QStringList({"message Cannot load file " + src + " due to error -6", "normal"}));
  EXPECT_FALSE(road->decodePending());

  host.loadResult.clear();
  host.decoderWrites = false;
  host.trace.clear();
  state.intChanges = 2;
  road->open(Entry::Menu);
  road->decodeDone(-100);  // the decode itself failed
  EXPECT_EQ(host.trace.mid(host.trace.size() - 4),
            QStringList({"message Cannot load file " + src + " due to error -100", "normal",
                         "playerLoad /prog/dummy.wav", "normal"}));
  EXPECT_EQ(state.intChanges, 2);
  EXPECT_FALSE(host.trace.contains("open " + work + "/broken.wav"));

  host.trace.clear();
  road->open(Entry::Menu);
  road->decodeDone(0);  // reported done, but nothing written
  EXPECT_TRUE(host.trace.contains("message Cannot load file " + src + " due to error 53"));
}

TEST_F(OpenRoadTest, ANewOpenDuringADecodeCancelsIt) {
  QString first = song("first.m4a"), second = song("second.wav");
  host.openChoice = first;
  road->open(Entry::Menu);
  host.openChoice = second;
  host.trace.clear();
  road->open(Entry::Menu);
  EXPECT_EQ(host.trace.mid(0, 4), QStringList({"stop", "openDialog", "cancelDecode", "busy"}));
  host.trace.clear();
  // The fake player has already written first.wav, so it is the road's own record of the cancel,
  // not an absent file, that keeps this event from opening it.
  road->decodeDone();  // late event of the cancelled decode
  EXPECT_TRUE(host.trace.isEmpty()) << "a stale decode opens nothing";
}

TEST_F(OpenRoadTest, VoxOpensThroughTheRateWindowWithItsOwnPath) {
  QString vox = song("call.VOX");
  host.openChoice = vox;
  state.intChanges = 1;
  road->open(Entry::Menu);
  // The road pauses here; counter and document change only once confirmVox is called.
  EXPECT_EQ(host.trace.last(), "vox " + vox);
  EXPECT_EQ(state.intChanges, 1);
  // Another open meanwhile changes strFilePath; the window confirms the path it was shown for.
  host.openChoice = "";
  road->open(Entry::Menu);
  host.trace.clear();
  road->confirmVox(vox, 8000);
  // This road has its own caption prefix, v2014.2, and moves no cursor.
  EXPECT_EQ(host.trace, QStringList({"openVox " + vox + " 8000", "normal", "doEvents",
                                     "caption Quorvel PRO v2014.2> call.VOX", "fileName " + vox, "clearMarkers",
                                     "hideVox"}));
  EXPECT_EQ(state.intChanges, 0);
}

TEST_F(OpenRoadTest, AFailedVoxOpenShowsTheLoadMessage) {
  QString vox = song("bad.vox");
  host.openResult[vox] = 7;
  state.intChanges = 6;
  road->confirmVox(vox, 6000);
  // The first normal follows the open attempt, the second the message, and the window is hidden on
  // failure too.
  EXPECT_EQ(host.trace, QStringList({"openVox " + vox + " 6000", "normal", "doEvents",
                                     "message Cannot load file " + vox + " due to error 7", "normal", "hideVox"}));
  EXPECT_EQ(state.intChanges, 6);
}

TEST_F(OpenRoadTest, ConvertWavRoadDecodesWithoutAskingOrTouchingTheRecentList) {
  QString w24 = song("studio.wav");
  host.convertChoice = w24;
  state.intChanges = 9;
  // The ending .wav would take the plain road in open; this entry sends it through the player and
  // decoder instead. With 9 changes there is still no question.
  road->openConvertWav();
  QString notice =
      "The software will ATTEMPT to convert  selected 24-bit or 32-bit WAV file to 16-bit then load into the "
      "editor.\r\n\r\nThese function will not work correctly on certain type WAV files and may crash if the file "
      "format is not supported.\r\n\r\nDEPENDING ON THE SIZE OF THE FILE: CONVERSION WILL TAKE A FEW MINUTES - "
      "PLEASE BE PATIENCE!";
  EXPECT_EQ(host.trace, QStringList({"message " + notice, "convertDialog", "playerLoad " + w24, "busy",
                                     "decode " + work + "/studio.wav"}));
  road->decodeDone();
  EXPECT_TRUE(host.trace.contains("caption Quorvel PRO v2018.1> studio.wav"));
  EXPECT_EQ(state.intChanges, 9) << "this road leaves the counter alone";
  EXPECT_EQ(state.recent.caption(1), "");

  host.trace.clear();
  // Mixed case is not a convertible ending, so the road stops after the notice and the dialog,
  // before the player is asked.
  host.convertChoice = music + "/x.Wav";
  road->openConvertWav();
  EXPECT_EQ(host.trace.size(), 2) << "other endings end without a message";
  host.trace.clear();
  host.convertChoice = "";
  road->openConvertWav();
  EXPECT_EQ(host.trace.size(), 2);
}

TEST_F(OpenRoadTest, ANonAsciiPathOpens) {
  QString p = song("Żółw – 音.wav");
  host.openChoice = p;
  road->open(Entry::Menu);
  EXPECT_TRUE(host.trace.contains("caption Quorvel PRO v2018.1> Żółw – 音.wav"));
}
