// The converter's window driven as a user would: format choices, the list, runs with their
// progress and stop, and the files they write, read back with ffprobe, sox and mutagen.
#include "rip_convert/converter/FormatChoice.h"
#include "rip_convert/converter/frmMain.h"

#include "components/soundeditor/SoundConversion.h"
#include "platform/ui/testing/UiTest.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace converter::test {
namespace {

using namespace platform::ui;
using namespace suite::test;
using platform::ui::test::UiTest;

// What `sox <file> -n stats` says for a field of the whole file ("Pk lev dB", "DC offset").
double soxStat(const QString& path, const QString& field) {
  QString out;
  // sox prints its statistics on stderr, so the shell joins that to stdout. The path goes in as $0
  // rather than inside the command text, which keeps spaces and quotes in it from being parsed by
  // the shell.
  runTool({"sh", "-c", "sox \"$0\" -n stats 2>&1", path}, &out);
  for (const QString& line : out.split('\n'))
    if (line.startsWith(field)) return line.mid(field.size()).simplified().section(' ', 0, 0).toDouble();
  // NaN fails every EXPECT_NEAR, so a field that sox did not print cannot pass for a measured 0.
  return qQNaN();
}

// Title and artist as mutagen reads them ("title|artist"; "|" when there are none).
QString tagsByMutagen(const QString& path) {
  QString out;
  // mutagen.File gives None for a file it does not recognise, and tags can be None too; both
  // become an empty set here and print as "|". The easy mode gives the same two keys for MP3, OGG
  // and M4A.
  runTool({"/usr/bin/python3", "-c",
           "import sys, mutagen\n"
           "f = mutagen.File(sys.argv[1], easy=True)\n"
           "t = (f.tags or {}) if f else {}\n"
           "print('|'.join((t.get(k) or [''])[0] for k in ('title', 'artist')))\n",
           path},
          &out);
  return out.trimmed();
}

QByteArray sha256(const QString& path) { return QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256); }

class ConverterTest : public UiTest {
protected:
  void TearDown() override {
    // The window goes first, while what the base class has set up is still in place.
    form.reset();
    UiTest::TearDown();
  }

  frmMainForm& open() {
    form = std::make_unique<frmMainForm>();
    form->Show();
    // The control's reports pass through the window's handlers; the labels are noted at each.
    auto& ed = form->ActiveSoundEditor1;
    // These assignments take the place of the callbacks, so each one must call the form's own
    // handler itself or the window would not react to the run. The handler comes first, so that
    // note() reads the captions after the update.
    ed.ConversionStart = [this](int i) {
      form->ActiveSoundEditor1_ConversionStart(i);
      note();
    };
    ed.ConversionPerc = [this](int i, int p) {
      form->ActiveSoundEditor1_ConversionPerc(i, p);
      note();
      // The test's hook runs last, when the window already shows this report. A test can therefore
      // press STOP in it and check the state the user would see.
      if (onPerc) onPerc(i, p);
    };
    ed.ConversionDone = [this](int ok, int failed) {
      // The counter is what runAll waits on. There is no note() here, so the captions left by the
      // reset at the end of a run do not get into seen.
      ++doneCount;
      form->ActiveSoundEditor1_ConversionDone(ok, failed);
    };
    return *form;
  }
  // The file line is noted at each report and the total line right after it, but only while it is
  // visible. Tests use this order to pair a file line with its total, and a run of one file leaves
  // no total lines at all.
  void note() {
    seen << form->LabelStatusFile.Caption();
    if (form->LabelStatusTotal.Visible()) seen << form->LabelStatusTotal.Caption();
  }

  // START, then the reports until the run is done.
  void runAll() {
    // The count is taken before the click, so a run that ends inside Click() is noticed too, and a
    // second run in the same test is not mistaken for the first.
    const int before = doneCount;
    form->CommandStart.Click();
    QDeadlineTimer deadline(120000);
    // Events are handled in waits of at most 50 ms until the counter moves. The deadline of 120 s
    // turns a stuck run into a failed test instead of a hang.
    while (doneCount == before && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    // A failed ASSERT leaves this function but not the test that called it, so the checks after
    // runAll() still run. The noted captions in the message show how far the run came.
    ASSERT_GT(doneCount, before) << "the run did not end: " << seen.join(" / ").toStdString();
  }

  // The content is a WAV whatever extension the name carries: source("music/c.mp3") writes a WAV
  // under an MP3 name. The default is half a second of stereo at half level.
  QString source(const QString& name, const Sound& s = sine(440, 0.5, 44100, 2, 0.5)) {
    const QString path = tempPath(name);
    EXPECT_TRUE(writeWav(path, s));
    return path;
  }
  QString folder(const QString& name) {
    QDir().mkpath(tempPath(name));
    return tempPath(name);
  }
  // Setting the text has the same effect on the option buttons as picking the entry, which the
  // format table test relies on.
  void choose(const QString& format) { form->ComboFormats.setText(format); }
  // Hidden files are included, so a leftover partial file under a dotted name would upset the
  // comparison. The order by name makes the lists comparable.
  static QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
  QStringList items() {
    QStringList out;
    for (int i = 0; i < form->List1.ListCount(); ++i) out << form->List1.List(i);
    return out;
  }

  std::unique_ptr<frmMainForm> form;
  // Captions pile up over all runs of a test; one that looks at a later run by itself has to clear
  // this first.
  QStringList seen;
  int doneCount = 0;
  // Empty unless a test sets it, hence the check before the call.
  std::function<void(int, int)> onPerc;
};

TEST_F(ConverterTest, StartUpAndTheFormatChoiceTable) {
  frmMainForm& f = open();
  EXPECT_EQ(f.Caption(), "converter");
  ASSERT_EQ(f.ComboFormats.ListCount(), 7);
  EXPECT_EQ(f.ComboFormats.List(2), "Windows Media Audio (WMA)");
  EXPECT_EQ(f.ComboFormats.Text(), "Microsoft WAV");
  EXPECT_TRUE(f.Option44100.Value() && f.OptionStereo.Value() && f.Option16bits.Value());
  EXPECT_FALSE(f.Option32BitsFloat.Visible());
  // START may still be enabled just after the window shows, since a timer keeps it in step with
  // the list. If so, 100 ms on the test clock must turn it off for the empty list.
  EXPECT_FALSE(f.CommandStart.Enabled() && (TestClock::advance(100), f.CommandStart.Enabled()));

  // The first five flags are the expected Enabled state of single options, the last three the
  // expected Visible state of the frames. The two are independent: for MP3 the 8 bit option is
  // enabled inside a hidden frame.
  struct Row {
    const char* format;
    bool r48, r22, r11, mono, b8, freq, chan, bits;
  };
  // The rows run one after another on the same form, so they also check that a format gives back
  // what the one before took away: WMA disables Mono and the OGG row after it expects it enabled
  // again.
  for (const Row& r : {Row{"Microsoft WAV", 1, 1, 1, 1, 1, 1, 1, 1}, Row{"MP3", 1, 1, 1, 1, 1, 1, 1, 0},
                       Row{"Windows Media Audio (WMA)", 1, 1, 0, 0, 0, 1, 1, 0}, Row{"OGG Vorbis", 1, 1, 1, 1, 1, 1, 1, 0},
                       Row{"AAC/MP4", 1, 0, 0, 1, 1, 1, 0, 0}, Row{"Apple/SGI AIFF", 1, 1, 1, 1, 1, 1, 1, 1},
                       Row{"Sun/NeXT AU", 1, 1, 1, 1, 1, 1, 1, 1}}) {
    SCOPED_TRACE(r.format);
    choose(r.format);
    EXPECT_EQ(f.Option48000.Enabled(), r.r48);
    EXPECT_EQ(f.Option22050.Enabled(), r.r22);
    EXPECT_EQ(f.Option11025.Enabled(), r.r11);
    EXPECT_EQ(f.OptionMono.Enabled(), r.mono);
    EXPECT_EQ(f.Option8bits.Enabled(), r.b8);
    // These four stay enabled for each of the seven formats, which is why they have no column in
    // the table.
    EXPECT_TRUE(f.Option44100.Enabled() && f.OptionStereo.Enabled() && f.Option16bits.Enabled() && f.Option32Bits.Enabled());
    EXPECT_EQ(f.FrameFrequencies.Visible(), r.freq);
    EXPECT_EQ(f.FrameChannels.Visible(), r.chan);
    EXPECT_EQ(f.FrameBitsPerSample.Visible(), r.bits);
  }

  // WMA takes neither 11025, Mono nor 8 bits: they move to 44100, Stereo and 16 bits.
  choose("Microsoft WAV");
  f.Option11025.setValue(true);
  f.OptionMono.setValue(true);
  f.Option8bits.setValue(true);
  choose("Windows Media Audio (WMA)");
  EXPECT_TRUE(f.Option44100.Value() && f.OptionStereo.Value() && f.Option16bits.Value());
  // A chosen 48000 stays.
  f.Option48000.setValue(true);
  choose("Windows Media Audio (WMA)");
  EXPECT_TRUE(f.Option48000.Value());
}

TEST_F(ConverterTest, AacKeepsADisabledRateAndAHiddenMonoForTheRun) {
  if (!haveTool("ffprobe")) GTEST_SKIP() << "ffprobe missing";
  frmMainForm& f = open();
  const QString out = folder("out");
  f.List1.AddItem(source("in/tone.wav"));
  f.Option22050.setValue(true);
  f.OptionMono.setValue(true);
  choose("AAC/MP4");
  // AAC does not move a choice that it disables, as WMA does. The run goes by the option's value,
  // not by whether it is enabled or visible, so 22050 and one channel must come out in the file.
  EXPECT_TRUE(f.Option22050.Value());
  EXPECT_FALSE(f.Option22050.Enabled());
  EXPECT_FALSE(f.FrameChannels.Visible());
  f.TextOutputPath.setText(out);
  runAll();
  const auto probe = probeAudio(out + "/tone.m4a");
  EXPECT_EQ(probe.value("codec_name"), "aac");
  EXPECT_EQ(probe.value("sample_rate"), "22050");
  EXPECT_EQ(probe.value("channels"), "1");
}

TEST_F(ConverterTest, EveryKindThroughTheWindowWithItsRateChannelsAndWidth) {
  if (!haveTool("ffprobe")) GTEST_SKIP() << "ffprobe missing";
  frmMainForm& f = open();
  f.List1.AddItem(source("in/tone.wav", stereoTones(440, 660, 0.5)));
  struct Case {
    const char* format;
    // These point at the form's own buttons, so the table is usable as long as the form is open.
    OptionButton* rate;
    OptionButton* channels;
    OptionButton* bits;
    const char* file;
    const char* codec;
    const char* sampleRate;
    const char* channelCount;
  };
  // The codec names carry the sample layout: 8 bits are unsigned in WAV but signed in AIFF and AU,
  // and the wider samples are little-endian in WAV and big-endian in the other two. For OGG, MP3
  // and AAC the width button is set as well, but it does not show in the codec name.
  const Case cases[] = {
      {"Microsoft WAV", &f.Option48000, &f.OptionMono, &f.Option8bits, "tone.wav", "pcm_u8", "48000", "1"},
      {"Microsoft WAV", &f.Option44100, &f.OptionStereo, &f.Option16bits, "tone.wav", "pcm_s16le", "44100", "2"},
      {"Microsoft WAV", &f.Option22050, &f.OptionStereo, &f.Option32Bits, "tone.wav", "pcm_s32le", "22050", "2"},
      {"Apple/SGI AIFF", &f.Option11025, &f.OptionMono, &f.Option8bits, "tone.aif", "pcm_s8", "11025", "1"},
      {"Apple/SGI AIFF", &f.Option44100, &f.OptionStereo, &f.Option16bits, "tone.aif", "pcm_s16be", "44100", "2"},
      {"Apple/SGI AIFF", &f.Option44100, &f.OptionStereo, &f.Option32Bits, "tone.aif", "pcm_s32be", "44100", "2"},
      {"Sun/NeXT AU", &f.Option22050, &f.OptionMono, &f.Option8bits, "tone.au", "pcm_s8", "22050", "1"},
      {"Sun/NeXT AU", &f.Option44100, &f.OptionStereo, &f.Option16bits, "tone.au", "pcm_s16be", "44100", "2"},
      {"Sun/NeXT AU", &f.Option48000, &f.OptionStereo, &f.Option32Bits, "tone.au", "pcm_s32be", "48000", "2"},
      {"OGG Vorbis", &f.Option48000, &f.OptionMono, &f.Option16bits, "tone.ogg", "vorbis", "48000", "1"},
      {"MP3", &f.Option22050, &f.OptionStereo, &f.Option16bits, "tone.mp3", "mp3", "22050", "2"},
      {"AAC/MP4", &f.Option44100, &f.OptionStereo, &f.Option16bits, "tone.m4a", "aac", "44100", "2"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 %2 %3").arg(c.format, c.bits->Caption(), c.rate->Caption()).toStdString());
    choose("Microsoft WAV");  // every option enabled while choosing
    c.rate->setValue(true);
    c.channels->setValue(true);
    c.bits->setValue(true);
    choose(c.format);
    // Each case gets a folder of its own, out0 to out11. Several cases write the same name, such
    // as tone.wav, and in a shared folder the later one would be written as "tone (2).wav" while
    // the probe read the earlier file.
    const QString out = folder(QString("out%1").arg(n++));
    f.TextOutputPath.setText(out);
    runAll();
    const auto probe = probeAudio(out + "/" + c.file);
    EXPECT_EQ(probe.value("codec_name"), c.codec);
    EXPECT_EQ(probe.value("sample_rate"), c.sampleRate);
    EXPECT_EQ(probe.value("channels"), c.channelCount);
  }

  // WMA: 128 kbit/s at 44100 and 48000, 32 kbit/s below.
  for (auto [rate, kbps] : {std::pair{&f.Option44100, 128}, std::pair{&f.Option22050, 32}}) {
    choose("Microsoft WAV");
    rate->setValue(true);
    choose("Windows Media Audio (WMA)");
    const QString out = folder(QString("wma%1").arg(kbps));
    f.TextOutputPath.setText(out);
    runAll();
    const auto probe = probeAudio(out + "/tone.wma");
    EXPECT_EQ(probe.value("codec_name"), "wmav2");
    // The button's caption is the bare number, so it can be compared with what ffprobe reports.
    EXPECT_EQ(probe.value("sample_rate"), rate->Caption());
    // The tolerance is 10 %: 128 allows 115.2 to 140.8 kbit/s and 32 allows 28.8 to 35.2.
    EXPECT_NEAR(probe.value("bit_rate").toDouble() / 1000, kbps, kbps * 0.1) << rate->Caption().toStdString();
  }
}

TEST_F(ConverterTest, NormaliseDcOffsetAndKeptTags) {
  if (!haveTool("sox") || !haveTool("ffprobe")) GTEST_SKIP() << "sox or ffprobe missing";
  frmMainForm& f = open();
  const QString quiet = source("in/quiet.wav", sine(440, 1.0, 44100, 1, 0.25));
  Sound offset = sine(440, 1.0, 44100, 1, 0.3);
  // A constant 0.1 on a tone with a peak of 0.3 reaches 0.4 at most, well short of full scale, so
  // nothing clips and the mean of the file is the offset itself.
  for (float& s : offset.samples) s += 0.1f;
  const QString dc = source("in/dc.wav", offset);

  // Unticked: nothing changes the level.
  f.List1.AddItem(quiet);
  f.TextOutputPath.setText(folder("plain"));
  runAll();
  // A peak of 0.25 is about -12.04 dB, and the plain run must keep it.
  EXPECT_NEAR(soxStat(tempPath("plain/quiet.wav"), "Pk lev dB"), toDb(0.25), 0.05);

  f.CheckNormalize.setValue(1);
  f.TextOutputPath.setText(folder("loud"));
  runAll();
  // 20 * log10(0.98) is about -0.175 dB. The tolerance of 0.02 lets through peaks of roughly 97.7
  // to 98.2 %, so a normalisation to full scale would fail.
  EXPECT_NEAR(soxStat(tempPath("loud/quiet.wav"), "Pk lev dB"), -0.18, 0.02);  // 98 %

  f.CheckNormalize.setValue(0);
  f.CheckRemoveDCOffset.setValue(1);
  f.List1.Clear();
  f.List1.AddItem(dc);
  f.TextOutputPath.setText(folder("dc"));
  runAll();
  EXPECT_NEAR(soxStat(tempPath("dc/dc.wav"), "DC offset"), 0.0, 0.001);
  // The source is measured as well: it shows that there was an offset to remove and that the run
  // did not change the source.
  EXPECT_NEAR(soxStat(dc, "DC offset"), 0.1, 0.001);

  // Tags of an MP3 go into OGG and M4A outputs while the box is ticked, and only then.
  const QString tagged = tempPath("in/tagged.mp3");
  // The artist has a letter outside ASCII, so the comparison also covers the text encoding on the
  // way from the MP3 to both outputs.
  ASSERT_TRUE(encodeWithFfmpeg(sine(440, 0.5), tagged, {"-metadata", "title=Night Train", "-metadata", "artist=Ärne"}));
  f.CheckRemoveDCOffset.setValue(0);
  f.CheckKeepTags.setValue(1);
  f.List1.Clear();
  f.List1.AddItem(tagged);
  f.TextOutputPath.setText(folder("tags"));
  // Both outputs go into one folder and differ by extension. AAC/MP4 stays chosen after the loop,
  // which is why the untagged run below is read back as an .m4a.
  for (const char* format : {"OGG Vorbis", "AAC/MP4"}) {
    choose(format);
    runAll();
  }
  EXPECT_EQ(tagsByMutagen(tempPath("tags/tagged.ogg")), QString::fromUtf8("Night Train|Ärne"));
  EXPECT_EQ(tagsByMutagen(tempPath("tags/tagged.m4a")), QString::fromUtf8("Night Train|Ärne"));
  f.CheckKeepTags.setValue(0);
  f.TextOutputPath.setText(folder("untagged"));
  runAll();
  EXPECT_EQ(tagsByMutagen(tempPath("untagged/tagged.m4a")), "|");
}

TEST_F(ConverterTest, ProgressOfThreeFilesAndOfOne) {
  frmMainForm& f = open();
  for (int i = 0; i < 3; ++i) f.List1.AddItem(source(QString("in/s%1.wav").arg(i)));
  f.TextOutputPath.setText(folder("out"));
  choose("OGG Vorbis");
  runAll();
  ASSERT_GE(seen.size(), 4);
  // The first report writes the file line and then, as there is more than one file, the total
  // line; note() keeps them in that order.
  EXPECT_EQ(seen[0], "Sound file conversion started...");
  EXPECT_EQ(seen[1], "Total automation advancement 0%");
  // The total counts the files before the current one: 0 of 3 is 0 %, 1 of 3 is 33 % and 2 of 3 is
  // 67 %. It does not reach 100 % while a file is being converted.
  EXPECT_TRUE(seen.contains("Total automation advancement 33%"));
  EXPECT_TRUE(seen.contains("Total automation advancement 67%"));
  EXPECT_FALSE(seen.contains("Total automation advancement 100%"));
  EXPECT_TRUE(seen.contains("Conversion of file 2 of 3 advancement 100%"));
  // The total holds still within a file: every line of file 2 comes with 33 %.
  for (int k = 0; k + 1 < seen.size(); ++k)
    if (seen[k].startsWith("Conversion of file 2 of 3")) EXPECT_EQ(seen[k + 1], "Total automation advancement 33%");
  EXPECT_EQ(filesIn(tempPath("out")), (QStringList{"s0.ogg", "s1.ogg", "s2.ogg"}));
  // Done: both lines and bars hidden and reset, START again.
  EXPECT_FALSE(f.LabelStatusFile.Visible() || f.LabelStatusTotal.Visible() || f.ProgressBarFilePerc.Visible() ||
               f.ProgressBarTotalPerc.Visible());
  EXPECT_EQ(f.LabelStatusFile.Caption(), "-");
  EXPECT_EQ(f.ProgressBarTotalPerc.Value(), 0);
  EXPECT_EQ(f.CommandStart.Caption(), "START Automation");

  // Starts the record afresh, or the total lines of the first run would spoil the check on the
  // second.
  seen.clear();
  f.CommandRemove1.Click();  // nothing selected: nothing removed
  EXPECT_EQ(f.List1.ListCount(), 3);
  f.List1.setListIndex(0);
  f.CommandRemove1.Click();
  // After a removal the next entry moves up to index 0, so choosing 0 twice removes s0 and then s1
  // and leaves s2.
  f.List1.setListIndex(0);
  f.CommandRemove1.Click();
  ASSERT_EQ(items(), QStringList{tempPath("in/s2.wav")});
  f.TextOutputPath.setText(folder("one"));
  runAll();
  // With one file the total line stays hidden, and note() therefore skips it.
  EXPECT_FALSE(seen.filter("Total").size());
  EXPECT_TRUE(seen.contains("Conversion of file 1 of 1 advancement 100%"));
  EXPECT_FALSE(seen.filter(" of 0 ").size());
}

TEST_F(ConverterTest, StopInTheSecondOfThreeEndsTheRunAndResetsTheWindow) {
  frmMainForm& f = open();
  const QString out = folder("out");
  // Three seconds of sound give the second file time to report progress before it is finished.
  for (int i = 0; i < 3; ++i) f.List1.AddItem(source(QString("in/s%1.wav").arg(i), sine(440, 3.0, 44100, 2)));
  f.TextOutputPath.setText(out);
  choose("OGG Vorbis");
  onPerc = [&](int i, int p) {
    // The index counts from 0, so 1 is the second file, and a percentage above 0 means it is under
    // way. The caption test keeps later reports from clicking again once the button no longer
    // reads STOP, which would start a new run.
    if (i == 1 && p > 0 && f.CommandStart.Caption() == "STOP") {
      f.CommandStart.Click();
      f.CommandStart.Click();  // twice: still one stop
      // The click only asks for the stop: the window is put back when the run reports its end, so
      // inside this report the total line still shows.
      EXPECT_TRUE(f.LabelStatusTotal.Visible());
    }
  };
  runAll();
  // The first file was finished and stays. The second leaves no partial file behind and the third
  // is not started.
  EXPECT_EQ(filesIn(out), QStringList{"s0.ogg"});
  EXPECT_EQ(f.CommandStart.Caption(), "START Automation");
  EXPECT_FALSE(f.LabelStatusTotal.Visible() || f.ProgressBarFilePerc.Visible());
  EXPECT_EQ(f.LabelStatusTotal.Caption(), "-");
  EXPECT_EQ(f.ProgressBarFilePerc.Value(), 0);
  // Gives a second end report, if one were still queued, the chance to arrive before the count is
  // checked.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(doneCount, 1);
  EXPECT_TRUE(script().shownOf(DialogScript::Kind::MsgBox).empty());  // a stop is no failure
}

TEST_F(ConverterTest, ListButtonsDialogsAndTheTimer) {
  frmMainForm& f = open();
  const QString a = source("in/a.wav");

  // "Add file...": the control's open dialog with its title and the thirteen filter entries.
  script().answerOpen({a}).cancelFile();
  f.CommandAddSong1.Click();
  f.CommandAddSong1.Click();
  const auto opens = script().shownOf(DialogScript::Kind::Open);
  ASSERT_EQ(opens.size(), 2u);
  EXPECT_EQ(opens[0].title, "Choose a sound file to add");
  const QStringList filter = opens[0].filter.split('|');
  // Labels and patterns alternate, so thirteen entries make 26 parts. Even positions are labels
  // and odd ones patterns; position 24 is the label of the thirteenth entry.
  ASSERT_EQ(filter.size(), 26);
  EXPECT_TRUE(filter[0].startsWith("Supported sound formats (*.mp3;*.mp2;"));
  EXPECT_TRUE(filter[0].contains("*.svx ;*.it"));
  EXPECT_TRUE(filter[1].contains("*.svx;*.ape;*.mpc;*.spx;*.it"));
  EXPECT_EQ(filter[24], "CD tracks (*.cda)");
  EXPECT_EQ(items(), QStringList{a});

  // START follows the list within 100 ms, both ways.
  TestClock::advance(100);
  EXPECT_TRUE(f.CommandStart.Enabled());
  f.List1.setListIndex(0);
  f.CommandRemove1.Click();
  // The timer runs on the test clock, so the 100 ms pass without waiting.
  TestClock::advance(100);
  EXPECT_FALSE(f.CommandStart.Enabled());

  // "Add folder...": the earlier entries, then the folder's sound files as the control lists them.
  const QString music = folder("music");
  source("music/b.wav");
  source("music/c.mp3");
  // A text file among the sounds, which must not be listed.
  writeFile(music + "/notes.txt", "words");
  script().answerFolder("");
  f.CommandAddFolder.Click();  // cancelled
  EXPECT_TRUE(items().isEmpty());
  script().answerFolder(music);
  f.CommandAddFolder.Click();
  EXPECT_EQ(script().last().text, "Select the folder to add to the list");
  EXPECT_EQ(items(), soundeditor::soundFilesIn(music));
  // Adding a folder must leave no files behind in the control's own batch.
  EXPECT_EQ(f.ActiveSoundEditor1.BatchCount(), 0);
  f.List1.AddItem(a);
  script().answerFolder(music);
  f.CommandAddFolder.Click();
  // A second addition goes to the end and is not checked for duplicates: the folder's two files
  // stand before and after the entry added by hand.
  EXPECT_EQ(items(), QStringList({music + "/b.wav", music + "/c.mp3", a, music + "/b.wav", music + "/c.mp3"}));
  f.Button1.Click();
  EXPECT_TRUE(items().isEmpty());

  // "...": the folder as chosen, no separator added; a cancel keeps what is there.
  script().answerFolder(music).answerFolder("");
  f.CommandBrowseFolder.Click();
  EXPECT_EQ(script().last().text, "Choose destination folder for converted files");
  EXPECT_EQ(f.TextOutputPath.Text(), music);
  f.CommandBrowseFolder.Click();
  EXPECT_EQ(f.TextOutputPath.Text(), music);
}

TEST_F(ConverterTest, AnEmptyOutputBoxWritesBesideTheSourcesAndLeavesThemAlone) {
  frmMainForm& f = open();
  const QString a = source("in/a.wav"), b = source("in/b.wav");
  // The contents are hashed before the run, so even a rewrite of the same length would show.
  const QByteArray ha = sha256(a), hb = sha256(b);
  f.List1.AddItem(a);
  f.List1.AddItem(b);
  runAll();  // WAV into WAV beside the sources
  // Converting WAV to WAV in the same folder gives the output the source's own name. The output
  // therefore takes " (2)" and the source is left in place.
  EXPECT_EQ(filesIn(tempPath("in")), (QStringList{"a (2).wav", "a.wav", "b (2).wav", "b.wav"}));
  EXPECT_EQ(sha256(a), ha);
  EXPECT_EQ(sha256(b), hb);
}

TEST_F(ConverterTest, FilesThatCannotBeConvertedAreCountedOnce) {
  frmMainForm& f = open();
  const QString out = folder("out");
  const QString a = source("in/a.wav");
  const QString text = writeFile(tempPath("in/words.mp3"), "not a sound at all, only words in a file\n");
  const QString gone = source("in/gone.wav");
  const QString empty = writeFile(tempPath("in/empty.wav"), "");
  // An MP3 whose first 20 KB of 160 are all there: it decodes short of the length it declares.
  const QString whole = tempPath("whole/cut.mp3");
  ASSERT_TRUE(encodeWithFfmpeg(sine(440, 10.0, 44100), whole, {"-c:a", "libmp3lame", "-b:a", "128k"}));
  // At 128 kbit/s a second takes 16000 bytes, so 20000 bytes hold about 1.25 of the 10 seconds.
  // The start decodes well, yet the file must count as failed and leave no output.
  const QString cut = writeFile(tempPath("in/cut.mp3"), fileBytes(whole).left(20000));
  // Six entries: the good file twice, and four that fail because they are text, deleted, empty or
  // cut short.
  for (const QString& p : {a, text, gone, a, empty, cut}) f.List1.AddItem(p);
  QFile::remove(gone);  // deleted between adding and START
  f.TextOutputPath.setText(out);
  choose("OGG Vorbis");
  // The answer must be queued before the run, because the box appears while runAll() is still
  // handling events.
  script().answerMsgBox(vbOK);
  runAll();
  EXPECT_EQ(script().last().text, "Conversion completed: 4 file(s) could not be converted.");
  EXPECT_EQ(filesIn(out), (QStringList{"a (2).ogg", "a.ogg"}));  // the same file twice: two outputs; nothing of cut.mp3

  // A missing output folder: every file fails, one message, nothing written anywhere.
  f.TextOutputPath.setText(tempPath("nowhere"));
  f.List1.Clear();
  f.List1.AddItem(a);
  f.List1.AddItem(a);
  script().answerMsgBox(vbOK);
  runAll();
  EXPECT_EQ(script().last().text, "Conversion completed: 2 file(s) could not be converted.");
  // One box for each of the two runs so far, however many files failed in them.
  EXPECT_EQ(int(script().shownOf(DialogScript::Kind::MsgBox).size()), 2);
  EXPECT_FALSE(QFileInfo::exists(tempPath("nowhere")));

  // An unwritable one: the same, and no partial file inside.
  const QString locked = unwritableFolder(tempPath("locked"));
  f.TextOutputPath.setText(locked);
  script().answerMsgBox(vbOK);
  // The list still holds the same file twice, so two failures are expected again.
  runAll();
  EXPECT_EQ(script().last().text, "Conversion completed: 2 file(s) could not be converted.");
  // The second pattern looks for hidden names too, where a half-written file could have stayed.
  EXPECT_TRUE(QDir(locked).entryList({"a*", ".a*"}, QDir::Files | QDir::Hidden).isEmpty());
  restoreWritable(locked);
}

TEST_F(ConverterTest, NonAsciiFoldersConvertLikeAnyOther) {
  if (!haveTool("ffprobe")) GTEST_SKIP() << "ffprobe missing";
  frmMainForm& f = open();
  // The note sign is outside Latin-1, so a path that went through an 8-bit Latin-1 string would no
  // longer find the file.
  const QString src = source(QString::fromUtf8("Über Straße/Ünïcode ♪.wav"));
  const QString out = folder(QString::fromUtf8("Ausgabe ë"));
  script().answerFolder(QFileInfo(src).absolutePath());
  f.CommandAddFolder.Click();
  ASSERT_EQ(items(), QStringList{src});
  f.TextOutputPath.setText(out);
  choose("MP3");
  runAll();
  EXPECT_EQ(probeAudio(out + QString::fromUtf8("/Ünïcode ♪.mp3")).value("codec_name"), "mp3");
}

TEST(ConverterChoices, TotalPercentRoundsHalvesToEven) {
  struct Case {
    int index, count, percent;
  };
  // The halves go to the even neighbour: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38,
  // 1 of 200 is 0.5 and gives 0, 3 of 200 is 1.5 and gives 2. A count of 0 must give 0 and not
  // divide.
  for (const Case& c : {Case{0, 3, 0}, Case{1, 3, 33}, Case{2, 3, 67}, Case{1, 8, 12}, Case{3, 8, 38},
                        Case{5, 8, 62}, Case{1, 200, 0}, Case{3, 200, 2}, Case{0, 0, 0}})
    EXPECT_EQ(totalPercent(c.index, c.count), c.percent) << c.index << " of " << c.count;
}

}  // namespace
}  // namespace converter::test
