// Wembrick driven as a user would: its window and lists, tracks of a tone played into a sink of
// its own in each format, Split Now!, the tags after a track, the stored folder, the folder
// picker, the about box and the messages.
#include "recorders/wembrick/Form1.h"
#include "recorders/wembrick/frnAbout.h"

#include "components/audio/device/WavImagePlayer.h"
#include "components/audio/device/tests/PrivateSink.h"
#include "components/audio/device/tests/PushInput.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/testing/UiTest.h"
#include "shared/FolderUtil.h"
#include "shared/MRegistry.h"
#include "testsupport/Signals.h"
#include "testsupport/SoundServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace platform::ui;
using namespace suite::test;
using wembrick::Form1;

namespace {

// Month, day, year, hour and minute, as in 07_04_2024_15_09.mp3. There are no seconds, so tracks
// begun within one minute need a number at the end, which this pattern does not admit.
const QRegularExpression kTrackName("^\\d{2}_\\d{2}_\\d{4}_\\d{2}_\\d{2}\\.(mp3|ogg|wma|wav)$");

// Holds the sink, the player and the window of a test. The window lists its endpoints when it
// opens, so a test calls playInto first, then open, and chooseOwnSink and setFolder after that,
// since these work on the open window.
class WembrickWindow : public test::UiTest {
protected:
  // The player goes before the sink it plays into, and so does the window, which may still be
  // recording from that sink's monitor.
  void TearDown() override {
    player_.reset();
    form_.reset();
    sink_.reset();
    UiTest::TearDown();
  }
  // A second call builds the new window before the assignment destroys the one before it, so a
  // reference from an earlier call must not be used afterwards.
  Form1& open() {
    form_ = std::make_unique<Form1>();
    form_->Show();
    return *form_;
  }
  Form1& f() { return *form_; }
  // A sink of the test's own playing a looped tone (or `image`), chosen as the endpoint.
  bool playInto(const Sound& s) {
    sink_ = std::make_unique<PrivateSink>();
    const QString wav = tempPath("played.wav");
    if (!writeWav(wav, s, 16)) return false;
    player_ = std::make_unique<audio::WavImagePlayer>();
    return player_->play(fileBytes(wav), true);
  }
  // Finds the sink by the source name of its monitor and not by the text in the list, as two sinks
  // can share a description. It relies on the list and the recorder's endpoints having the same
  // order, and gives false when the sink is not listed.
  bool chooseOwnSink() {
    auto& r = f().ActiveSoundRecorder1;
    for (int i = 0; i < f().ComboLoopbackDevices.ListCount(); ++i)
      if (r.EndpointSourceName(i) == sink_->monitor()) {
        f().ComboLoopbackDevices.setListIndex(i);
        return true;
      }
    return false;
  }
  // Lists the endpoints again (the sink came after the window).
  void relist() {
    auto& r = f().ActiveSoundRecorder1;
    int n = 0;
    r.loopbackDevices().DeviceCount(recorder::KindPlayback, n);
    f().ComboLoopbackDevices.Clear();
    for (int i = 0; i < n; ++i) f().ComboLoopbackDevices.AddItem(r.loopbackDevices().DeviceName(i, recorder::KindPlayback));
  }
  template <typename Pred>
  bool runUntil(Pred done) {
    // Recorder events are handed over in each round before the condition is looked at, because the
    // labels and buttons change in response to them. A plain wait would leave the window as it
    // was.
    return waitFor([&] {
      f().ActiveSoundRecorder1.deliverPendingEvents();
      return done();
    });
  }
  // Gives 0 without a session and also once recording has ended, so the count of a finished track
  // cannot satisfy a wait meant for a running one. At 44100 Hz, 44100 frames are one second.
  int64_t recorded() const {
    auto* s = form_->ActiveSoundRecorder1.currentSession();
    return s && form_->ActiveSoundRecorder1.Recording() ? s->frames() : 0;
  }
  // Records one track of about `seconds` with the current choices; its file.
  QString track(double seconds) {
    // The count must grow by exactly one, which catches a track written over an earlier one as
    // well as a stray file left beside it.
    const int before = QDir(folder()).entryList(QDir::Files).size();
    f().CommandStartRecordingLoopback.Click();
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that gives back a QString.
    EXPECT_TRUE(runUntil([&] { return recorded() >= int64_t(seconds * 44100); }));
    // Taken before Stop, while it names the file being written. With the tag switch on, Stop may
    // rename that file.
    const QString file = f().strRecordFile;
    f().Button6.Click();
    f().ActiveSoundRecorder1.deliverPendingEvents();
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), before + 1);
    return file;
  }
  QString folder() const { return tempPath("tracks"); }
  void setFolder() {
    QDir().mkpath(folder());
    // The separator is added here because the window joins the folder's text and the file name as
    // they stand.
    f().TextOutputPath.setText(folder() + "/");
  }
  // Tags of a file as mutagen reads them: "key=value" lines.
  QString tagsOf(const QString& path) {
    QString out;
    // Frames that carry a text member are unwrapped first, and several values are joined with
    // semicolons, so an artist comes out as TPE1=Artist in an MP3. A file without tags prints
    // nothing.
    runTool({"/usr/bin/python3", "-c",
             "import sys, mutagen\n"
             "f = mutagen.File(sys.argv[1])\n"
             "for k in sorted(f.tags.keys() if f and f.tags else []):\n"
             "    v = f.tags[k]\n"
             "    v = v.text if hasattr(v, 'text') else v\n"
             "    print('%s=%s' % (k, ';'.join(str(x) for x in (v if isinstance(v, list) else [v]))))\n",
             path},
            &out);
    return out;
  }

  std::unique_ptr<PrivateSink> sink_;
  std::unique_ptr<audio::WavImagePlayer> player_;
  std::unique_ptr<Form1> form_;
};

TEST_F(WembrickWindow, OpensWithItsPartsListsAndChoices) {
  Form1& w = open();
  EXPECT_EQ(w.Caption(), "Wembrick");
  EXPECT_EQ(w.BorderStyle(), vbBSNone);
  EXPECT_EQ(w.Width(), 4515);
  EXPECT_EQ(w.Height(), 7680);
  // Button2 switches between the full and the compact height, so a second click must bring back
  // the height the window opened with.
  w.Button2.Click();
  EXPECT_EQ(w.Height(), 2970);
  w.Button2.Click();
  EXPECT_EQ(w.Height(), 7680);
  struct Place {
    Control* c;
    int left, top;
    QString tip;
  };
  for (const Place& p : {Place{&w.Button8, 0, 0, "About"}, Place{&w.Label11, 720, 120, ""},
                         Place{&w.Button3, 3675, 0, "Min screen"}, Place{&w.Button1, 4080, 0, "Exit"},
                         Place{&w.CommandStartRecordingLoopback, 120, 2520, "Start recording"},
                         Place{&w.Button11, 1200, 2520, "Split the recording - continue recording the next track..."},
                         Place{&w.Button6, 2280, 2520, "Stop recording"},
                         Place{&w.Button2, 3360, 2520, "Configure recording values..."},
                         Place{&w.Button9, 3840, 5760, "Set path/ folder for recording..."},
                         Place{&w.ComboOutputFormats, 120, 7080, ""}, Place{&w.ComboEncodeModes, 2460, 7080, ""}}) {
    // Names the control in a failure message, as the checks below are shared by the whole table.
    SCOPED_TRACE(p.c->Name().toStdString());
    EXPECT_EQ(p.c->Left(), p.left);
    EXPECT_EQ(p.c->Top(), p.top);
    EXPECT_EQ(p.c->ToolTipText(), p.tip);
  }
  EXPECT_EQ(w.Label11.Caption(), "Wembrick v3.5");
  EXPECT_EQ(w.Button11.Caption(), "Split Now!");
  EXPECT_EQ(w.Check1.Caption(), "Apply ID Tags when Track is Split or Stopped");
  EXPECT_EQ(w.Label14.Caption(), "Recording size in bytes: -");
  EXPECT_EQ(w.LabelDuration.Caption(), "Recording duration: -");
  EXPECT_EQ(w.Label13.Caption(), "Recording (temp) saved as:");
  EXPECT_FALSE(w.PictureVuMeterLeft.Visible());
  EXPECT_GT(w.lngMeterLeft, 0);
  EXPECT_GT(w.lngMeterRight, 0);
  // lngMeterLeft is the key under which the meter is found. The hidden picture box only marks its
  // place, and the pointer is asserted because the next checks go through it.
  auto* meter = w.ActiveSoundRecorder1.vuMeters().meter(w.lngMeterLeft);
  ASSERT_TRUE(meter);
  EXPECT_EQ(meter->geometry(), QRect(40, 88, 217, 9));
  EXPECT_EQ(meter->settings.Segmented, 1);
  EXPECT_EQ(meter->maximum, 32767);
  EXPECT_EQ(w.ComboInputDevices.ListCount(), 0);

  // The formats: MP3 at Standard, and each choice with its default mode and extension.
  ASSERT_EQ(w.ComboOutputFormats.ListCount(), 4);
  EXPECT_EQ(w.ComboOutputFormats.Text(), "MP3 (MP3)");
  EXPECT_EQ(w.ComboEncodeModes.Text(), "Standard - 128kbps");
  EXPECT_EQ(w.strFileExt, ".mp3");
  // The list positions used throughout these tests are 0 for WAV, 1 for MP3, 2 for WMA and 3 for
  // Ogg Vorbis.
  w.ComboOutputFormats.setListIndex(3);
  EXPECT_EQ(w.ComboEncodeModes.Text(), "Quailty = 4 standard");
  EXPECT_EQ(w.strFileExt, ".ogg");
  w.ComboEncodeModes.setListIndex(3);
  // The format is 3 already, yet setting it again has to count as a choice: the mode goes from 3
  // back to its default, 1.
  w.ComboOutputFormats.setListIndex(3);
  EXPECT_EQ(w.ComboEncodeModes.ListIndex(), 1) << "a new choice of format resets the mode";
  w.ComboOutputFormats.setListIndex(2);
  EXPECT_EQ(w.ComboEncodeModes.ListIndex(), 3);
  EXPECT_EQ(w.strFileExt, ".wma");
  w.ComboOutputFormats.setListIndex(0);
  EXPECT_EQ(w.ComboEncodeModes.Text(), "PCM 16 bit");
  EXPECT_EQ(w.strFileExt, ".wav");

  // Record without a folder; the tag switch without a title.
  w.TextOutputPath.setText("");
  // The answer is queued before the click, because the message box comes up inside the click and
  // needs its answer there.
  script().answerMsgBox(vbOK);
  w.CommandStartRecordingLoopback.Click();
  EXPECT_EQ(script().last().text, "Please select the folder path for recording to reside!");
  // A missing folder is found before the lists are disabled, so a refused Record leaves the
  // choices open without a Stop.
  EXPECT_TRUE(w.ComboOutputFormats.Enabled());
  script().answerMsgBox(vbOK);
  w.Check1.setValue(vbChecked);
  EXPECT_EQ(script().last().text, "It is required that you have at least the 'Title' text field entered!");
  // Setting the value runs the click handler, which takes the tick back when the title is empty.
  EXPECT_EQ(w.Check1.Value(), vbUnchecked);
  w.txtTitle.setText("Song");
  w.Check1.setValue(vbChecked);
  EXPECT_EQ(w.Check1.Value(), vbChecked);

  // The folder picker: a cancel leaves the folder; a folder gets one separator more.
  script().answerFolder(tempDir());
  w.Button9.Click();
  EXPECT_EQ(script().last().text, "Choose destination folder for converted files");
  EXPECT_EQ(w.TextOutputPath.Text(), tempDir() + "/");
  script().answerFolder("");
  w.Button9.Click();
  EXPECT_EQ(w.TextOutputPath.Text(), tempDir() + "/");
  // strPath is empty after the cancel although the text box keeps its folder, so strPath cannot be
  // taken for the folder in use.
  EXPECT_EQ(w.strPath, "");
}

// A cancel gives an empty text, the root keeps its separator, and a longer folder loses the one at
// its end. That is why the window can add a separator itself after a pick.
TEST_F(WembrickWindow, PickFolderGivesTheFolderAsTheShellDoes) {
  script().answerFolder("");
  EXPECT_EQ(FolderUtil::PickFolder("x"), "");
  script().answerFolder("/");
  EXPECT_EQ(FolderUtil::PickFolder("x"), "/");
  QString deep = tempDir();
  while (deep.size() < 240) deep += "/abcdefghijklmnopqrstuvwxyz";
  // The loop adds 27 characters at a time until there are 240 or more, so from 239 it reaches 266
  // and is cut to 259. The cut falls inside the last name and never on its separator.
  deep = deep.left(259);
  ASSERT_TRUE(QDir().mkpath(deep));
  script().answerFolder(deep + "/");
  EXPECT_EQ(FolderUtil::PickFolder("x"), deep);
}

TEST_F(WembrickWindow, TheFolderIsStoredAtEveryCloseAndUsedAsStored) {
  MRegistry::SaveRegString("ZOPH", "Config", "Path", tempPath("stored"));  // no separator at the end
  Form1& w = open();
  EXPECT_EQ(w.TextOutputPath.Text(), tempPath("stored"));
  w.TextOutputPath.setText("");
  w.Unload();
  // The default "unset" tells an empty folder that was stored from one that was not stored at all.
  EXPECT_EQ(MRegistry::GetRegString("ZOPH", "Config", "Path", "unset"), "");
  // A stored folder without a separator joins the stamp as it is.
  MRegistry::SaveRegString("ZOPH", "Config", "Path", tempPath("pre"));
  // The first window was unloaded before "pre" was stored, since a close writes its own folder and
  // would have replaced it.
  Form1& again = open();
  PushInput* input = nullptr;
  // The pushed input takes the place of the real capture, so the file name can be checked without
  // sound being played.
  again.ActiveSoundRecorder1.setInputFactory(PushInput::factory<audio::Capture::InputFactory>(&input));
  // A fixed time makes the name predictable: 15:09:30 on 4 July 2024 becomes 07_04_2024_15_09,
  // with the seconds dropped.
  again.now = [] { return QDateTime(QDate(2024, 7, 4), QTime(15, 9, 30)); };
  if (again.ComboLoopbackDevices.ListCount() == 0) GTEST_SKIP() << "no playback endpoint";
  again.CommandStartRecordingLoopback.Click();
  EXPECT_EQ(again.strRecordFile, tempPath("pre") + "07_04_2024_15_09.mp3");
  // The label shows the stamp and extension alone. The last part of the path would have been
  // pre07_04_2024_15_09.mp3, so the label is not simply cut from the path.
  EXPECT_EQ(again.Label13.Caption(), "Recording (temp) saved as: 07_04_2024_15_09.mp3");
  again.Button6.Click();
}

TEST_F(WembrickWindow, TracksOfATonePlayedInEachFormat) {
  if (!serverRunning() || !haveTool("ffprobe")) GTEST_SKIP() << "no PulseAudio server or ffprobe";
  ASSERT_TRUE(playInto(sine(1000, 2.0, 44100, 2, 0.5)));
  Form1& w = open();
  ASSERT_TRUE(chooseOwnSink());
  setFolder();
  TestClock::advance(1000);

  // The default: MP3 at 128 kbit/s, with the labels and controls following the events.
  w.CommandStartRecordingLoopback.Click();
  // These are disabled within the click itself and are checked before events are handed over. The
  // Record button follows the recorder's event, hence the wait for it below.
  for (Control* c : std::initializer_list<Control*>{&w.ComboOutputFormats, &w.ComboLoopbackDevices,
                                                    &w.ComboEncodeModes, &w.Button9})
    EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
  ASSERT_TRUE(runUntil([&] { return !w.CommandStartRecordingLoopback.Enabled(); }));
  ASSERT_TRUE(runUntil([&] { return recorded() >= 44100; }));
  ASSERT_TRUE(runUntil([&] { return w.LabelDuration.Caption() != "Recording duration: -"; }));
  EXPECT_TRUE(QRegularExpression("^Recording duration: \\d\\d:\\d\\d\\.\\d{3}$").match(w.LabelDuration.Caption()).hasMatch());
  EXPECT_TRUE(w.Label14.Caption().startsWith("Recording size in bytes: "));
  EXPECT_TRUE(w.Label13.Caption().startsWith("Recording (temp) saved as: "));
  const QString first = w.strRecordFile;
  w.Button6.Click();
  ASSERT_TRUE(runUntil([&] { return w.CommandStartRecordingLoopback.Enabled(); }));
  EXPECT_TRUE(w.ComboOutputFormats.Enabled());
  // After Stop the label has to agree with the finished file on disk, not with the last size
  // reported during the recording.
  EXPECT_EQ(w.Label14.Caption(), QString("Recording size in bytes: %1").arg(QFileInfo(first).size()));

  struct Case {
    int format, mode;
    QString codec;
    int bitrate;
  };
  // The first track joins the table with the choices it was made with, format 1 and mode 1. A
  // bitrate of 0 in the table means that the bitrate is not compared.
  std::vector<std::pair<QString, Case>> tracks{{first, {1, 1, "mp3", 128000}}};
  for (const Case& c : {Case{1, 2, "mp3", 192000}, Case{1, 3, "mp3", 320000}, Case{3, 1, "vorbis", 0},
                        Case{2, 3, "wmav2", 0}, Case{0, 1, "pcm_s16le", 0}}) {
    // The format has to be set before the mode, because choosing a format puts the mode back to
    // its default.
    w.ComboOutputFormats.setListIndex(c.format);
    w.ComboEncodeModes.setListIndex(c.mode);
    if (c.format == 1) EXPECT_EQ(w.ComboEncodeModes.Text(), c.mode == 2 ? "Extreme -192kbps" : "Insane - 320kbps");
    tracks.push_back({track(1.0), c});
  }
  for (const auto& [path, c] : tracks) {
    SCOPED_TRACE(path.toStdString());
    // Several MP3 tracks are likely to start within one minute, so a name with a number at its end
    // is accepted too, such as 07_04_2024_15_09_2.mp3.
    EXPECT_TRUE(kTrackName.match(QFileInfo(path).fileName()).hasMatch() ||
                QRegularExpression("^\\d{2}_\\d{2}_\\d{4}_\\d{2}_\\d{2}_\\d+\\.\\w+$").match(QFileInfo(path).fileName()).hasMatch());
    const auto p = probeAudio(path);
    EXPECT_EQ(p.value("codec_name"), c.codec);
    EXPECT_EQ(p.value("sample_rate"), "44100");
    EXPECT_EQ(p.value("channels"), "2");
    if (c.bitrate) EXPECT_EQ(p.value("bit_rate").toInt(), c.bitrate);
    const Sound back = decodeWithFfmpeg(path);
    // Asserted because the slice below reaches 22050 frames back from the end and would start
    // before the data of a shorter track.
    ASSERT_GT(back.frames(), 22050);
    const std::vector<float> left = back.channel(0);
    // The slice runs from 0.5 s to 0.1 s before the end, which is 17640 frames. Leaving out the
    // last 4410 keeps padding added by a codec from lowering the measured tone.
    const std::vector<float> tail(left.end() - 22050, left.end() - 4410);
    EXPECT_GT(toneAmplitude(tail, 44100, 1000), 0.2);
  }
  // Two tracks of one minute: the second is "_2", the first untouched.
  EXPECT_TRUE(QFileInfo::exists(first));
}

TEST_F(WembrickWindow, SplitNowLeavesNoGapAndEachTrackGetsItsTags) {
  if (!serverRunning() || !haveTool("ffprobe")) GTEST_SKIP() << "no PulseAudio server or ffprobe";
  // The left channel counts samples, so a gap at the join shows as a jump of the count.
  Sound counter;
  counter.channels = 2;
  // The 65536 frames run through each 16-bit value once: 32767 is followed by -32768, and the last
  // value, -1, by the 0 at the start of the next round. The loop therefore counts on without a
  // jump of its own.
  for (int i = 0; i < 65536; ++i) {
    const float v = float(int16_t(uint16_t(i))) / 32768.0f;
    counter.samples.push_back(v);
    counter.samples.push_back(0.25f);
  }
  ASSERT_TRUE(playInto(counter));
  Form1& w = open();
  ASSERT_TRUE(chooseOwnSink());
  setFolder();
  TestClock::advance(1000);
  w.ComboOutputFormats.setListIndex(0);  // WAV: the samples as they came
  w.CommandStartRecordingLoopback.Click();
  ASSERT_TRUE(runUntil([&] { return recorded() >= 44100; }));
  const QString a = w.strRecordFile;
  w.Button11.Click();
  // The new name must be there as soon as the click returns, without events being handed over in
  // between.
  const QString b = w.strRecordFile;
  ASSERT_NE(a, b);
  ASSERT_TRUE(runUntil([&] { return recorded() >= 44100; }));
  w.Button6.Click();
  const Sound one = readWav(a), two = readWav(b);
  ASSERT_GT(one.frames(), 0);
  ASSERT_GT(two.frames(), 0);
  // Undoes the scaling of the counter: a sample of -1.0 becomes -32768 and then 32768. Rounding
  // keeps a small float error from shifting the count by one.
  auto count = [](float v) { return int(uint16_t(int16_t(std::lrint(v * 32768.0f)))); };
  const int last = count(one.channel(0).back()), next = count(two.channel(0).front());
  // Counts the lost frames across the wrap. With last at 65530 and next at 4 the result is 9, for
  // 65531 to 65535 and 0 to 3. A repeated frame gives 65535 and fails the check as well.
  const int missing = (next - last - 1 + 65536) % 65536;
  EXPECT_LT(missing, 2205) << "more than 50 ms lost at the split";

  // Tags: the title names the track, the fields of the moment of the tags go in.
  w.ComboOutputFormats.setListIndex(1);
  // The slash cannot stand in a file name, so the track is expected as First_Song.mp3.
  w.txtTitle.setText("First/Song");
  w.txtArtist.setText("Artist");
  w.txtAlbum.setText("Album");
  w.txtGenre.setText("Genre");
  w.Check1.setValue(vbChecked);
  w.CommandStartRecordingLoopback.Click();
  ASSERT_TRUE(runUntil([&] { return recorded() >= 22050; }));
  w.Button11.Click();  // the first track is renamed at once
  EXPECT_TRUE(QFileInfo::exists(folder() + "/First_Song.mp3"));
  // The first track has its new name by now but not its tags. Those are read from the fields when
  // the delay ends, so this later album must turn up in it.
  w.txtAlbum.setText("Changed within the second");
  ASSERT_TRUE(runUntil([&] { return recorded() >= 22050; }));
  w.txtTitle.setText("Second");
  w.Button6.Click();  // within the second: both tracks get tags, each under its own name
  // Moves the test's clock by the 1000 ms of kTagDelayMs, so the waiting tags are written now.
  // Reading them before this step would be too early.
  TestClock::advance(1000);
  const QString tagsA = tagsOf(folder() + "/First_Song.mp3"), tagsB = tagsOf(folder() + "/Second.mp3");
  EXPECT_TRUE(tagsA.contains("TPE1=Artist")) << tagsA.toStdString();
  EXPECT_TRUE(tagsA.contains("TALB=Changed within the second")) << tagsA.toStdString();
  EXPECT_TRUE(tagsA.contains("TCON=Genre")) << tagsA.toStdString();
  EXPECT_TRUE(tagsB.contains("TIT2=Second")) << tagsB.toStdString();

  // Ogg Vorbis and WMA tracks: their own kinds of tags; a WAV track is renamed only.
  w.txtTitle.setText("Vorbis");
  w.ComboOutputFormats.setListIndex(3);
  w.CommandStartRecordingLoopback.Click();
  ASSERT_TRUE(runUntil([&] { return recorded() >= 22050; }));
  w.Button6.Click();
  w.txtTitle.setText("Media");
  w.ComboOutputFormats.setListIndex(2);
  w.CommandStartRecordingLoopback.Click();
  ASSERT_TRUE(runUntil([&] { return recorded() >= 22050; }));
  w.Button6.Click();
  TestClock::advance(1000);
  const QString ogg = tagsOf(folder() + "/Vorbis.ogg"), wma = tagsOf(folder() + "/Media.wma");
  // Names of Vorbis comments do not depend on upper or lower case, so both spellings are accepted.
  EXPECT_TRUE(ogg.contains("artist=Artist") || ogg.contains("ARTIST=Artist")) << ogg.toStdString();
  EXPECT_TRUE(ogg.toLower().contains("genre=genre")) << ogg.toStdString();
  EXPECT_TRUE(wma.contains("Author=Artist")) << wma.toStdString();
  EXPECT_TRUE(wma.contains("WM/AlbumTitle=Changed within the second")) << wma.toStdString();

  // A rename target that exists is left byte for byte; the track keeps its dated name and its tags.
  const QByteArray before = fileBytes(folder() + "/Media.wma");
  // Title and format are still "Media" and WMA, so the rename would aim at the Media.wma made
  // above.
  w.CommandStartRecordingLoopback.Click();
  ASSERT_TRUE(runUntil([&] { return recorded() >= 22050; }));
  const QString dated = w.strRecordFile;
  w.Button6.Click();
  TestClock::advance(1000);
  EXPECT_EQ(fileBytes(folder() + "/Media.wma"), before);
  EXPECT_TRUE(tagsOf(dated).contains("Title=Media"));

  // Stop and Split Now! with nothing recorded since touch no file.
  QStringList files = QDir(folder()).entryList(QDir::Files);
  // The tag switch is still on and the title is filled in, so it is the lack of a new track that
  // must keep this Stop from renaming or tagging a file.
  w.Button6.Click();
  TestClock::advance(1000);
  EXPECT_EQ(QDir(folder()).entryList(QDir::Files), files);
}

TEST_F(WembrickWindow, MessagesOfTheLoopbackPaths) {
  // Loopback not supported: the message, and the window goes.
  platform::SettingsStore::instance().setValue("SOFTWARE\\AudioSuite\\Recorder", "SystemSupport", {4, "-155"});
  // Queued before the window opens, because the message comes up while it loads.
  script().answerMsgBox(vbOK);
  Form1& old = open();
  EXPECT_EQ(script().last().text,
            "This software can only work on Windows Vista or higher versions. The program will now close.");
  // The window goes when pending events are handled, not inside open(). form_ still owns the
  // object, so it can be asked whether it is loaded.
  DoEvents();
  EXPECT_FALSE(old.Loaded());
  platform::SettingsStore::instance().setValue("SOFTWARE\\AudioSuite\\Recorder", "SystemSupport", {4, "0"});

  // An endpoint in exclusive use: the lists stay disabled until Stop.
  platform::SettingsStore::instance().setValue("SOFTWARE\\AudioSuite\\Recorder", "ExclusiveEndpoint", {4, "1"});
  Form1& w = open();
  w.TextOutputPath.setText(tempDir() + "/");
  // Without an endpoint Record fails with a different message, so this part needs at least one in
  // the list.
  if (w.ComboLoopbackDevices.ListCount() > 0) {
    script().answerMsgBox(vbOK);
    w.CommandStartRecordingLoopback.Click();
    EXPECT_EQ(script().last().text, "Device " + w.ComboLoopbackDevices.Text() +
                                        " failed to start because already started in exclusive mode by another process");
    EXPECT_FALSE(w.ComboOutputFormats.Enabled());
    w.Button6.Click();
    EXPECT_TRUE(w.ComboOutputFormats.Enabled());
  }
  platform::SettingsStore::instance().setValue("SOFTWARE\\AudioSuite\\Recorder", "ExclusiveEndpoint", {4, "0"});
  // The window is destroyed before the server address changes, so that it does not live on across
  // the switch.
  form_.reset();

  // No playback endpoint at all: the message with an empty name.
  const QByteArray saved = qgetenv("PULSE_SERVER");
  // Points the sound client at a socket that does not exist. This has to precede open(), as the
  // window fills its endpoint list while opening.
  qputenv("PULSE_SERVER", QString("unix:" + tempDir() + "/no-server").toUtf8());
  Form1& none = open();
  EXPECT_EQ(none.ComboLoopbackDevices.ListCount(), 0);
  none.TextOutputPath.setText(tempDir() + "/");
  script().answerMsgBox(vbOK);
  none.CommandStartRecordingLoopback.Click();
  // The two spaces are right: the empty device name stands between them.
  EXPECT_EQ(script().last().text, QString("Device  failed to start due to error %1").arg(audio::NoDevice));
  EXPECT_TRUE(QDir(tempDir()).entryList({"*.mp3"}).isEmpty());
  form_.reset();
  // qgetenv gives an empty text for a variable that is not set, so an empty one is removed again
  // instead of being set to nothing.
  if (saved.isEmpty()) qunsetenv("PULSE_SERVER");
  else qputenv("PULSE_SERVER", saved);
}

TEST_F(WembrickWindow, ASinkRemovedOrAWindowClosedMidTrackLeavesAPlayableFile) {
  if (!serverRunning() || !haveTool("ffprobe")) GTEST_SKIP() << "no PulseAudio server or ffprobe";
  ASSERT_TRUE(playInto(sine(1000, 2.0, 44100, 2, 0.5)));
  Form1& w = open();
  ASSERT_TRUE(chooseOwnSink());
  setFolder();
  w.txtTitle.setText("Closed");
  w.Check1.setValue(vbChecked);
  w.CommandStartRecordingLoopback.Click();
  ASSERT_TRUE(runUntil([&] { return recorded() >= 22050; }));
  const QString path = w.strRecordFile;
  w.Unload();  // the window system's close: a complete file, no tag step
  EXPECT_TRUE(decodesCleanly(path));
  // The tag switch and the title were both set, so a tag step would have renamed the track to
  // Closed.mp3. Its absence shows that a close skips that step.
  EXPECT_FALSE(QFileInfo::exists(folder() + "/Closed.mp3"));

  Form1& again = open();
  ASSERT_TRUE(chooseOwnSink());
  setFolder();
  again.CommandStartRecordingLoopback.Click();
  ASSERT_TRUE(runUntil([&] { return recorded() >= 22050; }));
  const QString cut = again.strRecordFile;
  // Removing the sink ends the recording, and the message comes up while runUntil hands over the
  // events, so the answer must be ready before that.
  script().answerMsgBox(vbOK);
  player_.reset();
  sink_.reset();
  ASSERT_TRUE(runUntil([&] { return again.CommandStartRecordingLoopback.Enabled(); }));
  EXPECT_EQ(script().last().text, QString("Recording session failed due to error %1").arg(audio::DeviceLost));
  EXPECT_TRUE(decodesCleanly(cut));
}

TEST_F(WembrickWindow, AFolderRemovedMidTrackStopsItAndTheTrackIsKeptWhereTheMessageSays) {
  if (!serverRunning() || !haveTool("ffprobe")) GTEST_SKIP() << "no PulseAudio server or ffprobe";
  ASSERT_TRUE(playInto(sine(1000, 4.0, 44100, 2, 0.5)));
  Form1& w = open();
  ASSERT_TRUE(chooseOwnSink());
  setFolder();
  w.CommandStartRecordingLoopback.Click();
  ASSERT_TRUE(runUntil([&] { return recorded() >= 22050; }));
  const QString path = w.strRecordFile;
  script().answerMsgBox(vbOK);
  ASSERT_TRUE(QDir(folder()).removeRecursively());
  ASSERT_TRUE(runUntil([&] { return w.CommandStartRecordingLoopback.Enabled(); }));
  // The message names the same path as before, so the removed folder has to exist again with the
  // track in it.
  EXPECT_EQ(script().last().text, "Recording stopped: the file " + path +
                                      " (or its folder) was removed while recording. What was recorded is saved in " +
                                      path + ".");
  const auto* session = w.ActiveSoundRecorder1.currentSession();
  // The length in the file is compared with the frames of the session, so losing what was recorded
  // before the removal would show. The cast keeps the division from dropping the fraction of a
  // second.
  EXPECT_NEAR(probeAudio(path).value("duration").toDouble(), double(session->frames()) / session->settings().sampleRate,
              0.1);
  EXPECT_TRUE(decodesCleanly(path));
}

TEST_F(WembrickWindow, TheServerStoppedMidTrackIsToldAndARecordWithoutItLeavesNoFile) {
  OwnSoundServer own;
  if (!own.ok() || !haveTool("ffprobe")) GTEST_SKIP() << "no pulseaudio or ffprobe";
  // Comes before pactl and the window, so that both talk to this server and the list holds its two
  // sinks alone.
  own.use();
  // A second sink named like the first: the list tells them apart.
  ASSERT_EQ(runTool({"pactl", "load-module", "module-null-sink", "sink_name=own_other"}), 0);
  Form1& w = open();
  ASSERT_EQ(w.ComboLoopbackDevices.ListCount(), 2);
  // Both sinks are described as "Null Output", so the sink's own name is added in brackets.
  EXPECT_EQ(w.ComboLoopbackDevices.List(0), "Null Output (own_null)");
  EXPECT_EQ(w.ComboLoopbackDevices.List(1), "Null Output (own_other)");
  ASSERT_EQ(w.ComboLoopbackDevices.ListIndex(), 0);
  setFolder();
  w.CommandStartRecordingLoopback.Click();
  ASSERT_TRUE(runUntil([&] { return recorded() >= 44100; }));
  const QString path = w.strRecordFile;
  script().answerMsgBox(vbOK);
  own.kill();
  ASSERT_TRUE(runUntil([&] { return w.CommandStartRecordingLoopback.Enabled(); }));
  EXPECT_EQ(script().last().text, QString("Recording session failed due to error %1").arg(audio::DeviceLost));
  // One second was recorded before the server was killed. The limit of 0.9 allows for a little
  // sound lost at the end.
  EXPECT_GE(probeAudio(path).value("duration").toDouble(), 0.9);
  EXPECT_TRUE(decodesCleanly(path));
  // The loss enables Record again by itself, but the check below is made after a Stop, which must
  // work with no recording running.
  w.Button6.Click();
  EXPECT_TRUE(w.ComboLoopbackDevices.Enabled() && w.Button9.Enabled()) << "as after Stop";

  const QByteArray before = fileBytes(path);
  script().answerMsgBox(vbOK);
  // The server is gone by now, so this attempt must fail with a message. The first track has to
  // remain the one file in the folder, with its bytes unchanged.
  w.CommandStartRecordingLoopback.Click();
  EXPECT_FALSE(script().last().text.startsWith("Recording session failed")) << "a message of its own";
  EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()}) << "no empty file";
  EXPECT_EQ(fileBytes(path), before);
}

TEST_F(WembrickWindow, TheAboutBoxHelpsAndLinks) {
  Form1& w = open();
  w.Button8.Click();
  ASSERT_TRUE(w.frnAbout && w.frnAbout->Visible());
  wembrick::frnAboutForm& about = *w.frnAbout;
  EXPECT_EQ(about.BorderStyle(), vbBSNone);
  EXPECT_EQ(about.ScaleWidth(), 6450);
  EXPECT_EQ(about.ScaleHeight(), 4125);
  EXPECT_EQ(about.BackColor(), vbBlack);
  EXPECT_EQ(about.Button9.Caption(), "Help...");
  EXPECT_EQ(about.Button9.ToolTipText(), "Activate mini help...");
  EXPECT_EQ(about.Button1.ToolTipText(), "Exit this screen...");
  script().answerMsgBox(vbOK);
  about.Button9.Click();
  const QStringList blocks = script().last().text.split("\r\n\r\n");
  ASSERT_EQ(blocks.size(), 5);
  EXPECT_EQ(blocks[0], "Mini Help...");
  EXPECT_TRUE(blocks[2].contains("'Split Now!'"));
  // Kept before the click, as the box is unloaded by the time the opened address is compared.
  const QString address = about.Label3.Caption();
  EXPECT_TRUE(address.startsWith("http"));
  about.Label3.Click();
  // The box is unloaded but not destroyed, since the main window's frnAbout still owns it, so the
  // reference remains usable here.
  EXPECT_FALSE(about.Loaded());
  // The log must hold exactly one start, so the mini help and the opening of the box have started
  // nothing, and the link has done so once.
  ASSERT_EQ(StartLog::entries().size(), 1u);
  EXPECT_EQ(StartLog::entries()[0].address, address);
}

}  // namespace
