// Tessomar's runs offscreen: the equaliser panel and dialog over the engine's bands, the export
// dialogs, the batch loop with its messages, outputs and tags (read back with ffprobe, sox and
// the file's own bytes), and the preview.
#include "batch/engine/BatchLoop.h"
#include "batch/engine/EqualizerBands.h"
#include "batch/engine/frmEqualizer.h"
#include "batch/engine/frmExport.h"
#include "batch/tessomar/frmMain.h"
#include "components/audio/device/ClockedOutput.h"
#include "components/audio/device/Devices.h"
#include "components/soundeditor/effects/Effects.h"
#include "components/soundeditor/tags/tests/TagFixtures.h"
#include "platform/core/Paths.h"
#include "platform/core/AtomicFile.h"
#include "platform/ui/testing/UiTest.h"
#include "testsupport/ChildJob.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QCryptographicHash>
#include <atomic>
#include <vector>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

using namespace platform::ui;
using namespace suite::test;
using namespace batch;
using tessomar::frmMain;

namespace {

// Allowance for a measured band gain: a 15 dB boost passes between 14.5 and 15.5.
constexpr double kLevelToleranceDb = 0.5;

// The output format drops section wrappers and key names, leaving one bare value per line. A
// missing entry gives an empty string, and so does a failed call, because the exit code is not
// read.
QString ffprobeValue(const QString& path, const QString& entries) {
  QString out;
  runTool({"ffprobe", "-v", "error", "-show_entries", entries, "-of", "default=nw=1:nk=1", path}, &out);
  return out.trimmed();
}

QByteArray sha256(const QString& path) { return QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256); }

// An Ogg file's hash without the stream's serial number and the page checksums that cover it:
// every encode draws a new serial, so two runs of one file differ there and only there.
QByteArray oggHashWithoutSerial(const QString& path) {
  QByteArray bytes = fileBytes(path);
  // Walks the file page by page. Byte 26 of the 27-byte header counts the segments, whose lengths
  // follow it and add up to the body: two segments of 255 and 45 make a page of 27 + 2 + 300 = 329
  // bytes. The walk ends where no further "OggS" header fits.
  for (qsizetype at = 0; at + 27 <= bytes.size() && bytes.mid(at, 4) == "OggS";) {
    // Bytes 14 to 17 hold the serial and 22 to 25 the checksum. Clearing the serial alone would
    // leave the hashes different.
    for (qsizetype i : {14, 15, 16, 17, 22, 23, 24, 25}) bytes[at + i] = 0;
    const int segments = uchar(bytes[at + 26]);
    qsizetype body = 0;
    // The second condition keeps the read inside the data when the last page is cut off in its
    // segment table.
    for (int k = 0; k < segments && at + 27 + k < bytes.size(); ++k) body += uchar(bytes[at + 27 + k]);
    at += 27 + segments + body;
  }
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// A run of the sources args[3..] into the folder args[2] as format args[0] ("wav", "mp3", "ogg" or
// "wma", with tags) on args[1] threads, every question answered Yes, each rename of a finished
// temporary reported as "rename-<n>".
const ChildJob batchJob("tessomar-batch", [](const QStringList& args) {
  DialogScript& script = DialogScript::instance();
  script.activate();
  // Script failures are swallowed in this child process; the job reports through its exit code
  // instead.
  script.setFailureHandler([](const QString&) {});
  // Outputs are encoded on worker threads, several at once.
  static std::atomic<int> renames{0};
  platform::setAtomicWriteProbe([](const char* stage) {
    // Reported before the rename happens, so a job killed at "rename-1" has a finished temporary
    // that has not yet replaced its destination. With several threads the numbers follow the order
    // of arrival, not the order of the list.
    if (QByteArray(stage) == "before-rename") reachPoint(QString("rename-%1").arg(++renames).toUtf8().constData());
  });
  tessomar::frmMainForm& f = frmMain.get();
  f.Show();
  for (const QString& source : args.mid(3)) {
    f.lstFiles.AddItem(source);
    script.answerMsgBox(vbYes);  // replace the existing target
  }
  // Answers are queued for the fullest case, a Yes for each source and an OK for the closing
  // message. A run into an empty folder asks nothing and needs just one of them.
  script.answerMsgBox(vbOK);
  // The folder is joined to the file name as it stands, so it must end with a slash.
  f.txtPath.setText(args.value(2) + "/");
  f.txtArtist.setText("The Artist");
  f.txtAlbum.setText("The Album");
  f.loop.setThreads(args.value(1).toInt());
  const QString format = args.value(0);
  (format == "mp3" ? f.Option1 : format == "ogg" ? f.Option2 : format == "wav" ? f.Option3 : f.Option4).setValue(true);
  // GO only opens the dialog for the chosen format; the OK below runs the batch and returns when
  // it is over, which is why the last message can be read straight after.
  f.Button6.Click();
  if (format == "mp3") frmMP3_Export->CommandOK.Click();
  else frmExport->CommandOK.Click();
  // A load failure, an export failure or a cancel ends with another text, so each of them gives
  // exit code 1.
  return script.last().text == BatchLoop::kCompleted ? 0 : 1;
});

// ---- rules ------------------------------------------------------------------------------------

TEST(BatchLoopRulesTest, EqualizerPositionsAndOutputNames) {
  // A slider's top is its negative end and one step is 0.01 dB, so the gain is the position
  // divided by -100: -1500 is +15 dB and 350 is -3.5 dB.
  EXPECT_FLOAT_EQ(gainOfPosition(-1500), 15.0f);
  EXPECT_EQ(gainText(gainOfPosition(-1500)), "15");
  EXPECT_EQ(gainText(gainOfPosition(350)), "-3.5");
  EXPECT_EQ(gainText(gainOfPosition(0)), "0");
  EXPECT_EQ(gainText(gainOfPosition(-1)), "0.01");
  // Gains beyond 15 dB either way are clamped, so 20 gives -1500. Halves round to the even step:
  // 0.125 is -12.5 and becomes -12, while -0.375 is 37.5 and becomes 38.
  for (auto [gain, position] : {std::pair{15.0f, -1500}, {-15.0f, 1500}, {20.0f, -1500}, {-31.0f, 1500},
                                {0.125f, -12}, {-0.375f, 38}, {3.5f, -350}})
    EXPECT_EQ(positionOfGain(gain), position) << gain;

  EXPECT_EQ(outputPathOf("/out/", "/in/song.wav", "mp3"), "/out/song.mp3");
  EXPECT_EQ(titleOf("/in/song.wav"), "song");
  EXPECT_EQ(outputPathOf("/out/", "/in/track.flac", "mp3"), "/out/track.mp3");
  EXPECT_EQ(titleOf("/in/track.flac"), "track");
  // Only the last suffix is replaced, so a dot inside the name survives.
  EXPECT_EQ(outputPathOf("/out/", "/in/a.b.ogg", "wav"), "/out/a.b.wav");
  EXPECT_EQ(titleOf("/in/noext"), "noext");
  // The caption is compared as the program spells it.
  EXPECT_EQ(bitrateCaption("128000"), "128 Kpbs");
}

// ---- the window -------------------------------------------------------------------------------

class BatchRunTest : public platform::ui::test::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    // Playback goes to a file, so the preview test needs no sound device.
    audio::useSteppedFileOutput(tempPath("heard.wav"));
    QDir().mkpath(tempPath("out"));
  }
  // Loads the window on first use and leaves a loaded one alone. Showing it again is a step with
  // an effect of its own: the bit rate test uses it to bring the MP3 dialog back to 128. After a
  // close, a call here would load the window again.
  tessomar::frmMainForm& f() {
    if (!frmMain->Loaded()) frmMain->Show();
    return frmMain.get();
  }
  soundeditor::Effects& fx() { return f().ActiveSoundEditor1.Effects(); }
  QString source(const QString& name, const Sound& s) {
    const QString p = tempPath(name);
    EXPECT_TRUE(writeWav(p, s));
    return p;
  }
  QString song(const QString& name = "in/song.wav", double seconds = 1.0) {
    return source(name, sine(440, seconds, 44100, 2, 0.3));
  }
  QString cover() {
    const QString p = tempPath("cover.jpg");
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::blue);
    EXPECT_TRUE(img.save(p, "JPG"));
    return p;
  }
  void target(const QString& folder) { f().txtPath.setText(folder); }
  // GO with the format, then OK in its dialog.
  void runAs(TargetFormat format, const std::function<void()>& choose = {}) {
    (format == TargetMp3 ? f().Option1 : format == TargetOgg ? f().Option2 : format == TargetWav ? f().Option3 : f().Option4)
        .setValue(true);
    // The choices are made between GO and OK, with the dialog open, because the MP3 dialog sets
    // its bit rate anew when it is shown from the main window. OK returns only after the whole
    // run, so a test must queue its message box answers before calling this.
    f().Button6.Click();
    if (choose) choose();
    if (format == TargetMp3) frmMP3_Export->CommandOK.Click();
    else frmExport->CommandOK.Click();
  }
  void fillTags() {
    f().txtArtist.setText("The Artist");
    f().txtAlbum.setText("The Album");
    f().txtYear.setText("1999");
    f().txtGerne.setText("Jazz");
  }
};

TEST_F(BatchRunTest, PanelSlidersPresetsAndRatesActOnTheEngineBands) {
  EXPECT_EQ(fx().EqBandsCount(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(fx().EqBandFrequency(i), kBandCentres[i]);

  // Setting the value alone must reach the engine, with no Scroll event.
  f().Slider1000Hz.setValue(-1500);
  float width = 0, gain = 0;
  fx().EqBandGet(1000, width, gain);
  EXPECT_FLOAT_EQ(gain, 15.0f);
  EXPECT_FLOAT_EQ(width, 12.0f);
  EXPECT_EQ(f().Slider1000Hz.ToolTipText(), "15");
  // This slider also raises Scroll, the event of a drag; both ways must leave the same kind of
  // result in the band and the tooltip.
  f().Slider80Hz.setValue(350);
  f().Slider80Hz.Scroll();
  fx().EqBandGet(80, width, gain);
  EXPECT_FLOAT_EQ(gain, -3.5f);
  EXPECT_EQ(f().Slider80Hz.ToolTipText(), "-3.5");

  // A preset sets every slider to its gain rounded to 0.01 dB, and the band follows the slider.
  f().ComboPresets.setListIndex(4);  // "Full Bass": built-in preset 3
  const float* want = soundeditor::Effects::presetGains(3);
  const auto sliders = f().eqPanel.sliders();
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(sliders[size_t(i)]->Value(), positionOfGain(want[i])) << i;
    fx().EqBandGet(kBandCentres[i], width, gain);
    // The band gets the slider's whole step, not the preset's exact gain, so it may be off by half
    // a step: 0.005 dB.
    EXPECT_NEAR(gain, want[i], 0.005) << i;
  }
  // "None" zeroes every band, also one no slider shows.
  fx().EqBandAdd(500, 12, 4);
  f().ComboPresets.setListIndex(0);
  // The loop takes its count from the engine instead of using 10, so the added 500 Hz band is
  // checked as well.
  for (int i = 0; i < fx().EqBandsCount(); ++i) {
    fx().EqBandGet(fx().EqBandFrequency(i), width, gain);
    EXPECT_EQ(gain, 0.0f) << fx().EqBandFrequency(i);
  }
  for (Slider* s : sliders) EXPECT_EQ(s->Value(), 0);

  // The upper sliders by the rate of the sound held.
  for (auto [rate, visible] : {std::pair{11025, 6}, {22050, 7}, {44100, 9}, {48000, 10}}) {
    // The load must be finished when LoadSound returns, since the next step asks for the rate of
    // the sound held.
    f().ActiveSoundEditor1.SetSynchronousMode(1);
    ASSERT_EQ(f().ActiveSoundEditor1.LoadSound(source(QString("r%1.wav").arg(rate), sine(440, 0.1, rate, 2))), 0);
    f().eqPanel.showUpperSlidersByRate();
    int shown = 0;
    for (Slider* s : sliders) shown += s->Visible() ? 1 : 0;
    EXPECT_EQ(shown, visible) << rate;
    // Sliders disappear from the high end: with six shown, index 5 (3000 Hz) must be one of them.
    EXPECT_EQ(sliders[size_t(visible - 1)]->Visible(), true) << rate;
  }
}

TEST_F(BatchRunTest, EqualizerDialogReadsTheBandsAndItsCancelUnticksTheBox) {
  f().Slider3000Hz.setValue(-600);
  // Loaded without being shown. The -600 set on the panel has to turn up here through the engine's
  // bands, which both sets of sliders share.
  frmEqualizer->Load();
  EXPECT_EQ(fx().EqBandsCount(), 10);  // the panel's bands: none added
  EXPECT_EQ(frmEqualizer->Slider3000Hz.Value(), -600);
  EXPECT_EQ(frmEqualizer->ComboPresets.ListCount(), 18);
  // No preset is selected, because the gains are taken from the bands and not from a list entry.
  EXPECT_EQ(frmEqualizer->ComboPresets.ListIndex(), -1);
  EXPECT_EQ(frmEqualizer->Caption(), "equalizer settings...");
  frmEqualizer->Slider3000Hz.setValue(300);
  // The slider has already changed the band at this point, so Cancel only records response 2,
  // unticks the box and hides the dialog. It does not undo: 300 stays in force as -3 dB.
  frmEqualizer->CommandCancel.Click();
  EXPECT_EQ(frmEqualizer->m_nUserResponse, 2);
  EXPECT_EQ(f().Check19.Value(), vbUnchecked);
  EXPECT_FALSE(frmEqualizer->Visible());
  float width = 0, gain = 0;
  fx().EqBandGet(3000, width, gain);
  EXPECT_FLOAT_EQ(gain, -3.0f);  // Cancel keeps what the slider set
  frmEqualizer->CommandOK.Click();
  EXPECT_EQ(frmEqualizer->m_nUserResponse, 1);
}

TEST_F(BatchRunTest, ExportDialogsDefaultsFormatRuleAndBitRates) {
  auto& e = frmExport.get();
  e.engine = &f().ActiveSoundEditor1;
  e.ComboFormats.setListIndex(0);
  EXPECT_TRUE(e.Option44100.Value());
  EXPECT_TRUE(e.OptionStereo.Value());
  EXPECT_TRUE(e.Option16bits.Value());
  EXPECT_TRUE(e.FrameBitsPerSample.Visible());
  EXPECT_TRUE(e.OptionExportFull.Value());
  EXPECT_FALSE(e.OptionExportSelection.Enabled());
  // Three choices that WMA does not offer are made first, so that the change of format has to move
  // each of them to 44100, stereo and 16 bits.
  e.Option11025.setValue(true);
  e.OptionMono.setValue(true);
  e.Option8bits.setValue(true);
  e.ComboFormats.setListIndex(2);  // WMA
  for (Control* c : std::initializer_list<Control*>{&e.Option22050, &e.Option11025, &e.OptionMono, &e.Option8bits})
    EXPECT_FALSE(c->Enabled());
  EXPECT_TRUE(e.Option44100.Value());
  EXPECT_TRUE(e.OptionStereo.Value());
  EXPECT_TRUE(e.Option16bits.Value());
  EXPECT_FALSE(e.FrameBitsPerSample.Visible());
  e.ComboFormats.setListIndex(0);
  // The button for 22050 is disabled under WMA just like 11025, yet a rate already chosen there is
  // kept and settings() still returns it. Only 11025 is moved to 44100.
  e.Option22050.setValue(true);
  e.ComboFormats.setListIndex(2);
  EXPECT_TRUE(e.Option22050.Value());  // 22050 stays
  EXPECT_EQ(e.settings().rate, 22050);

  auto& m = frmMP3_Export.get();
  m.engine = &f().ActiveSoundEditor1;
  f().Show();
  m.Show();
  // Two lists run in parallel: Combo1 shows captions and ComboOutputCBR holds the plain bits per
  // second at the same index.
  EXPECT_EQ(m.Combo1.Text(), "128 Kpbs");
  EXPECT_EQ(m.ComboOutputCBR.Text(), "128000");
  const auto& mp3 = f().ActiveSoundEditor1.EncodeFormats().MP3;
  m.Option48000.setValue(true);
  // A change of sample rate refills both lists from the encoder's own table for that rate.
  ASSERT_EQ(m.Combo1.ListCount(), mp3.BitratesCount(48000));
  EXPECT_EQ(m.ComboOutputCBR.List(0), QString::number(mp3.BitrateItem(48000, 0)));
  EXPECT_EQ(m.Combo1.Text(), "128 Kpbs");
  m.Option44100.setValue(true);
  // An equal count shows that the lists were emptied before being filled again; appending would
  // have left the 48000 entries in front.
  EXPECT_EQ(m.Combo1.ListCount(), mp3.BitratesCount(44100));  // listed once each
  EXPECT_EQ(m.ComboOutputCBR.Text(), QString::number(mp3.BitrateItem(44100, 0)));
  EXPECT_EQ(m.Combo1.Text(), bitrateCaption(QString::number(mp3.BitrateItem(44100, 0))));
  m.Combo1.setListIndex(2);
  EXPECT_EQ(m.ComboOutputCBR.Text(), QString::number(mp3.BitrateItem(44100, 2)));
  // Back from the main window: 128 again.
  f().Show();
  m.Show();
  EXPECT_EQ(m.Combo1.Text(), "128 Kpbs");
  EXPECT_EQ(m.ComboOutputCBR.Text(), "128000");
  // A typed rate leaves the hidden list without text; OK takes it when the encoder lists it.
  m.Combo1.setText("192");
  EXPECT_EQ(m.ComboOutputCBR.Text(), "");
  EXPECT_EQ(m.chosenBitrate(), 192000);
  m.Combo1.setText("192 Kpbs");
  EXPECT_EQ(m.chosenBitrate(), 192000);
  m.Combo1.setText("fast");
  EXPECT_EQ(m.chosenBitrate(), 0);
  m.Combo1.setText("100");
  EXPECT_EQ(m.chosenBitrate(), 0);
}

TEST_F(BatchRunTest, Mp3RunWritesTheTagsAndThePicture) {
  const QString in = song("in/song.wav");
  const QString pic = cover();
  f().lstFiles.AddItem(in);
  target(tempPath("out") + "/");
  fillTags();
  f().List2_OLEDragDrop({pic});
  QStringList captions;
  // The caption is read while the closing message is open, because the run's title is what counts
  // here. A single entry also proves that the callback ran once.
  script().answerMsgBox(vbOK).whileOpen([&] { captions << f().Caption(); });
  runAs(TargetMp3);
  EXPECT_EQ(script().last().text, "Transformation completed.");
  EXPECT_EQ(captions, QStringList{"Tessomar v2.1"});
  EXPECT_FALSE(frmMP3_Export->Visible());

  const QString out = tempPath("out/song.mp3");
  const auto p = probeAudio(out);
  EXPECT_EQ(p.value("codec_name"), "mp3");
  EXPECT_EQ(p.value("sample_rate"), "44100");
  EXPECT_EQ(p.value("channels"), "2");
  EXPECT_EQ(p.value("bit_rate"), "128000");
  const QByteArray bytes = fileBytes(out);
  ASSERT_TRUE(bytes.startsWith("ID3"));
  // The byte after "ID3" is the major version. TYER below belongs to version 2.3; version 2.4
  // replaced it with another frame.
  EXPECT_EQ(int(bytes[3]), 3);  // ID3v2.3
  EXPECT_TRUE(bytes.contains("TYER"));
  EXPECT_EQ(ffprobeValue(out, "format_tags=artist"), "The Artist");
  EXPECT_EQ(ffprobeValue(out, "format_tags=title"), "song");
  EXPECT_EQ(ffprobeValue(out, "format_tags=album"), "The Album");
  EXPECT_EQ(ffprobeValue(out, "format_tags=genre"), "Jazz");
  EXPECT_EQ(ffprobeValue(out, "format_tags=date"), "1999");
  // One picture, type "Other", described "My Picture", holding the cover's bytes.
  EXPECT_EQ(ffprobeValue(out, "stream_disposition=attached_pic").count("1"), 1);
  EXPECT_EQ(ffprobeValue(out, "stream_tags=comment"), "Other");
  EXPECT_EQ(ffprobeValue(out, "stream_tags=title"), "My Picture");
  const QString extracted = tempPath("pic.jpg");
  // The picture stream is copied, not encoded again, so its bytes can be compared with the cover
  // file.
  ASSERT_EQ(runTool({"ffmpeg", "-v", "error", "-i", out, "-an", "-c:v", "copy", "-f", "image2", extracted}), 0);
  EXPECT_EQ(fileBytes(extracted), fileBytes(pic));
}

TEST_F(BatchRunTest, WavWidthsOggAndWmaOutputs) {
  f().lstFiles.AddItem(song("in/song.wav"));
  target(tempPath("out") + "/");
  fillTags();
  f().List2_OLEDragDrop({cover()});
  for (auto [option, codec] : {std::pair{0, "pcm_u8"}, {1, "pcm_s16le"}, {2, "pcm_s32le"}}) {
    // Without the old output no overwrite question appears, and the single OK goes to the closing
    // message.
    QFile::remove(tempPath("out/song.wav"));
    script().answerMsgBox(vbOK);
    // The width is captured by an initialiser because a structured binding cannot be captured by
    // plain name in C++17.
    runAs(TargetWav, [&, option = option] {
      OptionButton* widths[] = {&frmExport->Option8bits, &frmExport->Option16bits, &frmExport->Option32Bits};
      widths[option]->setValue(true);
    });
    EXPECT_EQ(probeAudio(tempPath("out/song.wav")).value("codec_name"), codec);
    EXPECT_EQ(ffprobeValue(tempPath("out/song.wav"), "format_tags=artist"), "");  // WAV gets no tags
  }

  script().answerMsgBox(vbOK);
  runAs(TargetOgg);
  const QString ogg = tempPath("out/song.ogg");
  EXPECT_EQ(probeAudio(ogg).value("codec_name"), "vorbis");
  EXPECT_EQ(ffprobeValue(ogg, "stream_tags=artist"), "The Artist");
  EXPECT_EQ(ffprobeValue(ogg, "stream_tags=title"), "song");
  EXPECT_EQ(ffprobeValue(ogg, "stream_tags=album"), "The Album");
  EXPECT_EQ(ffprobeValue(ogg, "stream_tags=genre"), "Jazz");
  EXPECT_EQ(ffprobeValue(ogg, "stream_tags=date"), "1999");
  EXPECT_FALSE(fileBytes(ogg).contains("METADATA_BLOCK_PICTURE"));

  f().List2_OLEDragDrop({cover()});  // OGG dropped the cover
  script().answerMsgBox(vbOK);
  runAs(TargetWma);
  const QString wma = tempPath("out/song.wma");
  const auto p = probeAudio(wma);
  EXPECT_EQ(p.value("codec_name"), "wmav2");
  // The reported WMA rate lies near the nominal one, not exactly on it, hence the margin of 8000.
  EXPECT_NEAR(p.value("bit_rate").toDouble(), 128000, 8000);
  EXPECT_EQ(ffprobeValue(wma, "format_tags=artist"), "The Artist");
  EXPECT_EQ(ffprobeValue(wma, "format_tags=title"), "song");
  EXPECT_EQ(ffprobeValue(wma, "format_tags=album"), "The Album");
  EXPECT_EQ(ffprobeValue(wma, "format_tags=genre"), "Jazz");
  EXPECT_EQ(ffprobeValue(wma, "format_tags=WM/Year"), "1999");
  // ASF stores names in UTF-16, low byte first: the ten characters of "WM/Picture" take 20 bytes.
  // The length is given because the zero bytes would otherwise end the string at its first letter.
  EXPECT_TRUE(fileBytes(wma).contains(QByteArray("W\0M\0/\0P\0i\0c\0t\0u\0r\0e\0", 20)));
}

// Empty boxes are written as empty values, in each of the three tagged formats.
TEST_F(BatchRunTest, EmptyTagBoxesAreWrittenAsEmptyValues) {
  f().lstFiles.AddItem(song("in/song.wav"));
  target(tempPath("out") + "/");
  f().txtArtist.setText("");
  f().txtAlbum.setText("");
  f().txtYear.setText("");
  f().txtGerne.setText("");
  struct Case {
    TargetFormat format;
    const char* file;
    const char* kind;
    QStringList empty;
  };
  // Each format has its own names for year, artist, album and genre, listed here in that order.
  const Case cases[] = {{TargetMp3, "out/song.mp3", "id3v2", {"TYER", "TPE1", "TALB", "TCON"}},
                        {TargetOgg, "out/song.ogg", "vorbis", {"DATE", "ARTIST", "ALBUM", "GENRE"}},
                        {TargetWma, "out/song.wma", "asf", {"WM/Year", "Author", "WM/AlbumTitle", "WM/Genre"}}};
  for (const Case& c : cases) {
    script().answerMsgBox(vbOK);
    runAs(c.format);
    const QJsonObject fields = tagtest::mutagenRead(tempPath(c.file), c.kind).toObject()["fields"].toObject();
    for (const QString& name : c.empty) {
      // Presence is checked first, because a missing field also reads as an empty string and would
      // pass the comparison below.
      ASSERT_TRUE(fields.contains(name)) << c.file << " " << name.toStdString() << " in "
                                         << QJsonDocument(fields).toJson().toStdString();
      const QJsonValue v = fields[name];
      // A field may come back as a list or as a plain string; for a list the first entry is
      // compared.
      EXPECT_EQ(v.isArray() ? v.toArray()[0].toString() : v.toString(), "") << c.file << " " << name.toStdString();
    }
    const QJsonValue title = fields[c.format == TargetMp3 ? "TIT2" : c.format == TargetOgg ? "TITLE" : "Title"];
    EXPECT_EQ(title.isArray() ? title.toArray()[0].toString() : title.toString(), "song") << c.file;
    if (c.format == TargetWma) EXPECT_FALSE(fields.contains("Rating")) << "nothing the run did not set";
  }
}

TEST_F(BatchRunTest, TheBandsShapeTheOutput) {
  // The tone is quiet on purpose: 15 dB multiplies the amplitude by about 5.6, taking 0.03 to
  // 0.17. The usual 0.3 would reach about 1.7 and clip, spoiling the measured gain.
  const QString in = source("in/tone.wav", sine(1000, 1.0, 44100, 2, 0.03));
  f().lstFiles.AddItem(in);
  target(tempPath("out") + "/");
  script().answerMsgBox(vbOK);
  runAs(TargetWav);
  const Sound flat = readWav(tempPath("out/tone.wav"));
  const Sound src = readWav(in);
  // Equal lengths are needed for the sample by sample difference below, which would also show a
  // shift in time.
  ASSERT_EQ(flat.samples.size(), src.samples.size());
  std::vector<float> diff(src.samples.size());
  for (size_t i = 0; i < diff.size(); ++i) diff[i] = flat.samples[i] - src.samples[i];
  // With flat bands the remaining difference must be more than 60 dB under the source, less than a
  // thousandth of its level.
  EXPECT_LT(rmsDb(diff) - rmsDb(src.samples), -60.0);

  f().Slider1000Hz.setValue(-1500);
  // The first run left tone.wav in place, so this one asks before replacing it.
  script().answerMsgBox(vbYes).answerMsgBox(vbOK);
  runAs(TargetWav);
  const Sound raised = readWav(tempPath("out/tone.wav"));
  const auto middle = [](const Sound& s) {
    const std::vector<float> l = s.channel(0);
    // A quarter of a second is cut from each end, leaving the middle 22050 of 44100 samples, so
    // that the filter's start and end do not count in the level.
    return std::vector<float>(l.begin() + 11025, l.end() - 11025);
  };
  EXPECT_NEAR(rmsDb(middle(raised)) - rmsDb(middle(src)), 15.0, kLevelToleranceDb);
}

TEST_F(BatchRunTest, OverwriteQuestionNoKeepsTheFileAndSameNamesAskForTheSecond) {
  f().lstFiles.AddItem(song("a/song.wav"));
  f().lstFiles.AddItem(song("b/song.wav", 0.5));
  target(tempPath("out") + "/");
  // Only the second item meets an existing target, the one the first has just written, so there is
  // one question and one closing message.
  script().answerMsgBox(vbNo).answerMsgBox(vbOK);
  runAs(TargetWav);
  const auto boxes = script().shownOf(DialogScript::Kind::MsgBox);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, overwriteQuestion());
  EXPECT_EQ(boxes[0].title, "Confirm");
  EXPECT_EQ(boxes[0].buttons, vbYesNo);
  // The first source lasts 1.0 s and the second 0.5 s, so the length tells whose output was kept.
  EXPECT_NEAR(soxSeconds(tempPath("out/song.wav")), 1.0, 0.001);  // the first one's

  const QString out = tempPath("out/song.wav");
  const QByteArray before = sha256(out);
  const QDateTime stamp = QFileInfo(out).lastModified();
  script().clearShown();
  // Now both items find the target in place, hence two refusals. The time stamp is compared along
  // with the hash, since writing the same bytes again would leave the hash unchanged.
  script().answerMsgBox(vbNo).answerMsgBox(vbNo).answerMsgBox(vbOK);
  runAs(TargetWav);
  EXPECT_EQ(sha256(out), before);
  EXPECT_EQ(QFileInfo(out).lastModified(), stamp);
}

TEST_F(BatchRunTest, CancelDuringARunEndsItAndTheNextRunRunsWhole) {
  for (const char* n : {"in/one.wav", "in/two.wav", "in/three.wav"}) f().lstFiles.AddItem(song(n, 0.2));
  target(tempPath("out") + "/");
  // The old file makes item 2 ask, which gives the test a moment inside the run at which to press
  // Cancel.
  writeFile(tempPath("out/two.wav"), "old");
  // During item 2 (its overwrite question) the user presses Cancel.
  script().answerMsgBox(vbYes).whileOpen([&] { f().Button7.Click(); }).answerMsgBox(vbOK);
  runAs(TargetWav);
  EXPECT_EQ(script().last().text, "Cancelled Transformation Process.");
  EXPECT_TRUE(QFile::exists(tempPath("out/one.wav")));
  // Cancel takes effect between items: the one in progress is still written whole and the third is
  // not begun.
  EXPECT_NEAR(soxSeconds(tempPath("out/two.wav")), 0.2, 0.001);
  EXPECT_FALSE(QFile::exists(tempPath("out/three.wav")));
  EXPECT_EQ(f().lstFiles.ListIndex(), 0);
  EXPECT_EQ(f().Caption(), "Tessomar v2.1");
  EXPECT_TRUE(f().Button9.Enabled());

  // A Cancel pressed while idle does not stop the next run.
  f().Button7.Click();
  // The two outputs of the cancelled run are removed, so the next run asks nothing and its single
  // OK is for the closing message.
  for (const char* n : {"one", "two"}) QFile::remove(tempPath(QString("out/%1.wav").arg(n)));
  script().answerMsgBox(vbOK);
  runAs(TargetWav);
  EXPECT_EQ(script().last().text, "Transformation completed.");
  EXPECT_TRUE(QFile::exists(tempPath("out/three.wav")));
}

TEST_F(BatchRunTest, FailuresEndTheRunWithTheirMessage) {
  // An item that does not load: its message, the first output stays, no closing message.
  const QString bad = writeFile(tempPath("in/bad.wav"), "not a sound at all");
  f().lstFiles.AddItem(song("in/one.wav", 0.2));
  f().lstFiles.AddItem(bad);
  f().lstFiles.AddItem(song("in/three.wav", 0.2));
  target(tempPath("out") + "/");
  // One answer is enough, as the error message is the only box. A closing message after it would
  // need a second one.
  script().answerMsgBox(vbOK);
  runAs(TargetMp3);
  EXPECT_TRUE(script().last().text.startsWith("Cannot load file " + bad + " due to error "));
  EXPECT_EQ(script().pending(), 0);
  EXPECT_TRUE(QFile::exists(tempPath("out/one.mp3")));
  EXPECT_FALSE(QFile::exists(tempPath("out/three.mp3")));
  EXPECT_EQ(f().Caption(), "Tessomar v2.1");
  // After a failure the selection marks the item at fault, while a cancelled run puts it back on
  // the first.
  EXPECT_EQ(f().lstFiles.ListIndex(), 1);  // the failing item stays selected
  EXPECT_TRUE(f().Button9.Enabled());

  // A target that cannot be written: the export's message, the run ends.
  f().lstFiles.Clear();
  f().lstFiles.AddItem(song("in/one.wav", 0.2));
  const QString locked = unwritableFolder(tempPath("locked"));
  target(locked + "/");
  script().answerMsgBox(vbOK);
  runAs(TargetWav);
  EXPECT_TRUE(script().last().text.startsWith("Cannot export file " + locked + "/one.wav due to error "))
      << script().last().text.toStdString();
  restoreWritable(tempPath("locked"));

  // An empty list: completed at once.
  f().lstFiles.Clear();
  script().answerMsgBox(vbOK);
  // The dialog's OK is pressed without GO: it starts the run by itself, and with no items the loop
  // goes straight to its closing message.
  frmExport->CommandOK.Click();
  EXPECT_EQ(script().last().text, "Transformation completed.");
}

// Several files in work at once write byte for byte what one file at a time writes, for each
// encoded format and for settings that change the encoder's input (rate, channels, the bands).
TEST_F(BatchRunTest, OverlappedRunsWriteWhatOneAtATimeWrites) {
  const QStringList names = {"one", "two", "three", "four", "five"};
  // Pitch and length differ from file to file, 220 to 1100 Hz and 0.4 to 1.0 s. Files in work
  // together finish at different times, and an output written under another item's name would
  // change the hashes.
  for (int i = 0; i < names.size(); ++i)
    f().lstFiles.AddItem(source("in/" + names[i] + ".wav", sine(220.0 * (i + 1), 0.4 + 0.15 * i, 44100, 2, 0.3)));
  fillTags();
  f().List2_OLEDragDrop({cover()});
  f().Slider1000Hz.setValue(-600);
  struct Case {
    TargetFormat format;
    const char* extension;
    std::function<void()> choose;
  };
  const Case cases[] = {
      {TargetMp3, "mp3", {}},
      {TargetMp3, "mp3", [] { frmMP3_Export->OptionMono.setValue(true); }},
      {TargetOgg, "ogg", [] { frmExport->Option22050.setValue(true); }},
      {TargetWma, "wma", {}},
  };
  int run = 0;
  for (const Case& c : cases) {
    QMap<QString, QByteArray> hashes[2];
    ++run;
    for (int threads : {1, 4}) {
      // Each run has a fresh folder, so no overwrite question can take the answer meant for the
      // closing message.
      const QString folder = tempPath(QString("out%1-%2/").arg(run).arg(threads));
      QDir().mkpath(folder);
      target(folder);
      f().loop.setThreads(threads);
      script().answerMsgBox(vbOK);
      runAs(c.format, c.choose);
      ASSERT_EQ(script().last().text, "Transformation completed.") << c.extension << " " << threads;
      for (const QString& n : names) {
        const QString out = folder + n + "." + c.extension;
        // Ogg files are hashed without serial and checksums, as two encodes never agree on those.
        // The hex form keeps a failed comparison readable.
        hashes[threads == 1 ? 0 : 1][n] = (c.format == TargetOgg ? oggHashWithoutSerial(out) : sha256(out)).toHex();
      }
      EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), names.size());  // no temporaries left
    }
    EXPECT_EQ(hashes[0], hashes[1]) << c.extension;
    EXPECT_EQ(hashes[0].size(), names.size());
  }
}

// A file that cannot be loaded in the middle of an overlapped run ends it there: the outputs
// before it complete with their tags, none after it appears, no temporary stays, and the failing
// item stays selected. Two items of one name still meet the overwrite question, and an item that
// an earlier item writes is read as written.
TEST_F(BatchRunTest, OverlappedRunEndsAtADamagedFileAsOneAtATime) {
  f().loop.setThreads(4);
  for (const char* n : {"in/a.wav", "in/b.wav", "in/c.wav", "in/d.wav"}) f().lstFiles.AddItem(song(n, 0.3));
  // The text starts like a WAV header but holds no usable sound, so the failure has to come from
  // the load itself.
  const QString bad = writeFile(tempPath("in/bad.wav"), "RIFF1234WAVEfmt damaged");
  f().lstFiles.AddItem(bad);
  f().lstFiles.AddItem(song("in/e.wav", 0.3));
  target(tempPath("out") + "/");
  fillTags();
  script().answerMsgBox(vbOK);
  runAs(TargetMp3);
  const auto boxes = script().shownOf(DialogScript::Kind::MsgBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.startsWith("Cannot load file " + bad + " due to error ")) << boxes[0].text.toStdString();
  for (const char* n : {"a", "b", "c", "d"}) {
    const QString out = tempPath(QString("out/%1.mp3").arg(n));
    EXPECT_TRUE(decodesCleanly(out)) << n;
    EXPECT_EQ(ffprobeValue(out, "format_tags=artist"), "The Artist") << n;
    EXPECT_EQ(ffprobeValue(out, "format_tags=title"), n);
  }
  EXPECT_FALSE(QFile::exists(tempPath("out/e.mp3")));
  // Hidden files are counted too, so a temporary left by an item that was read or encoded ahead
  // would make the number more than four.
  EXPECT_EQ(QDir(tempPath("out")).entryList(QDir::Files | QDir::Hidden).size(), 4);
  // Index 4 is the damaged fifth item.
  EXPECT_EQ(f().lstFiles.ListIndex(), 4);
  EXPECT_EQ(f().Caption(), "Tessomar v2.1");

  // The second "song" waits for the first one's output and asks before replacing it.
  f().lstFiles.Clear();
  f().lstFiles.AddItem(song("x/song.wav", 0.3));
  f().lstFiles.AddItem(song("y/song.wav", 0.6));
  // Clears the record of the first part, so that the boxes below are counted from zero.
  script().clearShown();
  script().answerMsgBox(vbYes).answerMsgBox(vbOK);
  runAs(TargetMp3);
  ASSERT_EQ(script().shown().size(), 2u);
  EXPECT_EQ(script().shown()[0].text, overwriteQuestion());
  EXPECT_EQ(script().last().text, "Transformation completed.");
  // 0.6 s is the second source's length, so the Yes replaced the first output. MP3 works in frames
  // of 1152 samples, about 26 ms here, and padding adds a little to the length.
  EXPECT_NEAR(probeAudio(tempPath("out/song.mp3")).value("duration").toDouble(), 0.6, 0.06);

  // An item that is the output of the one before it is read as that output, not as it was when
  // the run read ahead.
  f().lstFiles.Clear();
  f().lstFiles.AddItem(song("in/x.wav", 1.0));
  f().lstFiles.AddItem(tempPath("out/x.mp3"));
  // The second item has to exist before the run, with a length of its own: 0.2 s against the 1.0 s
  // that the first item will write over it.
  ASSERT_TRUE(encodeWithFfmpeg(sine(440, 0.2, 44100, 2, 0.3), tempPath("out/x.mp3")));
  script().clearShown();
  // x.mp3 is the target of both items and is there each time, so both ask.
  script().answerMsgBox(vbYes).answerMsgBox(vbYes).answerMsgBox(vbOK);
  runAs(TargetMp3);
  EXPECT_EQ(script().last().text, "Transformation completed.");
  // About 1.0 s means that the new file was read; a copy read ahead would give about 0.2 s. The
  // margin is wider because the sound has been through the MP3 encoder twice.
  EXPECT_NEAR(probeAudio(tempPath("out/x.mp3")).value("duration").toDouble(), 1.0, 0.12);
}

TEST_F(BatchRunTest, TargetEqualToTheSourceAndAMissingCover) {
  const QString in = song("in/song.wav", 0.5);
  f().lstFiles.AddItem(in);
  // Same folder, name and format: the output replaces the file it is made from, so the whole sound
  // must have been read before the replacement.
  target(tempPath("in") + "/");
  f().Slider1000Hz.setValue(-600);
  script().answerMsgBox(vbYes).answerMsgBox(vbOK);
  runAs(TargetWav);
  EXPECT_NEAR(soxSeconds(in), 0.5, 0.001);  // replaced whole
  EXPECT_TRUE(decodesCleanly(in));

  // The cover deleted after the drop: the audio and text tags are written, the run goes on.
  const QString pic = cover();
  f().List2_OLEDragDrop({pic});
  // The drop has already been accepted, so the picture is found missing only when the run comes to
  // write the tags.
  QFile::remove(pic);
  target(tempPath("out") + "/");
  fillTags();
  script().answerMsgBox(vbOK);
  runAs(TargetMp3);
  EXPECT_EQ(script().last().text, "Transformation completed.");
  EXPECT_EQ(ffprobeValue(tempPath("out/song.mp3"), "format_tags=artist"), "The Artist");
  EXPECT_EQ(ffprobeValue(tempPath("out/song.mp3"), "stream_disposition=attached_pic").count("1"), 0);
}

TEST_F(BatchRunTest, TypedBitRateAndOneRunAtATime) {
  f().lstFiles.AddItem(song("in/song.wav", 0.3));
  target(tempPath("out") + "/");
  // This OK answers the refusal of the typed rate; no run starts and no closing message follows.
  script().answerMsgBox(vbOK);
  runAs(TargetMp3, [] { frmMP3_Export->Combo1.setText("fast"); });
  EXPECT_EQ(script().last().text, "Please choose an MP3 bit rate from the list.");
  EXPECT_FALSE(QFile::exists(tempPath("out/song.mp3")));
  // The dialog stays open after the refusal, so the corrected rate can be confirmed below without
  // another GO.
  EXPECT_TRUE(frmMP3_Export->Visible());

  // During the run (its closing message open) GO, OK and Preview do nothing.
  frmMP3_Export->Combo1.setText("192");
  int shownBefore = 0;
  script().answerMsgBox(vbOK).whileOpen([&] {
    // Counted with the closing message already open. The same number after the run means that none
    // of the four clicks brought up a box.
    shownBefore = int(script().shown().size());
    f().Button6.Click();
    frmMP3_Export->CommandOK.Click();
    frmExport->CommandOK.Click();
    f().Button9.Click();
  });
  frmMP3_Export->CommandOK.Click();
  EXPECT_EQ(int(script().shown().size()), shownBefore);
  EXPECT_EQ(probeAudio(tempPath("out/song.mp3")).value("bit_rate"), "192000");
}

TEST_F(BatchRunTest, CloseDuringARunClosesAfterIt) {
  for (const char* n : {"in/one.wav", "in/two.wav"}) f().lstFiles.AddItem(song(n, 0.2));
  target(tempPath("out") + "/");
  // As in the cancel test, an old target makes the first item ask, and the close request comes
  // while that question is open.
  writeFile(tempPath("out/one.wav"), "old");
  // Unload is refused during the run, but the request is remembered: the current item is finished
  // and the window closes later.
  script().answerMsgBox(vbYes).whileOpen([&] { EXPECT_FALSE(f().Unload()); });
  runAs(TargetWav);
  EXPECT_FALSE(QFile::exists(tempPath("out/two.wav")));  // stopped before the next file
  // The postponed close is carried out from the event queue, after the run has returned.
  DoEvents();
  // Asked of frmMain directly, because f() would load the window again.
  EXPECT_FALSE(frmMain->Loaded());
}

TEST_F(BatchRunTest, PreviewWritesTheScratchFileAndPlays) {
  script().answerMsgBox(vbOK);
  f().Button9.Click();
  EXPECT_EQ(script().last().text, "ERROR: there is no file selected to preview.");

  // Mono at 22050 Hz, so the checks below can tell that the preview converts to 44100 Hz stereo
  // and does not just copy the source.
  f().lstFiles.AddItem(source("in/low.wav", sine(440, 0.5, 22050, 1, 0.3)));
  f().lstFiles.setListIndex(0);
  f().Button9.Click();
  const QString temp = platform::paths::scratchFile("temp.wav");
  const auto p = probeAudio(temp);
  EXPECT_EQ(p.value("sample_rate"), "44100");
  EXPECT_EQ(p.value("channels"), "2");
  EXPECT_EQ(p.value("codec_name"), "pcm_s16le");
  // Events are processed before the player's status is read.
  DoEvents();
  EXPECT_EQ(f().ActiveSoundEditor1.PlayerStatus(), 1);
  // The caption still has the text given by Design; a run would have left the one with the
  // version.
  EXPECT_EQ(f().Caption(), "Tessomar");  // the preview changes no caption
}

// A batch killed anywhere: each target is its old self byte for byte or the complete new file
// (encoded outputs with their tags), and no temporary outlives the next start.
TEST_F(BatchRunTest, AKilledBatchLeavesEachTargetOldOrWhole) {
  QStringList sources;
  // Three seconds of sound keep each encode busy long enough for a kill to land inside it.
  for (int i = 0; i < 3; ++i) sources << source(QString("in/s%1.wav").arg(i), sine(300 + 200 * i, 3.0, 44100, 2, 0.3));
  const QString out = tempPath("out");
  const QByteArray old = "an old target";
  struct Kill {
    const char* point;
    // With pause the job waits at the point until it is killed; without it the job runs on and the
    // kill lands somewhere after the point.
    bool pause;
  };
  const struct {
    const char* format;
    const char* threads;
    std::vector<Kill> kills;  // an encoded output's tags are saved into its temporary: two renames each
  } runs[] = {
      {"wav", "1", {{"rename-1", true}, {"rename-2", true}, {"rename-1", false}}},
      {"mp3", "4", {{"rename-1", true}, {"rename-2", true}, {"rename-3", true}, {"rename-4", true}, {"rename-1", false}}},
      {"ogg", "1", {{"rename-2", true}, {"rename-3", true}, {"rename-1", false}}},
      {"wma", "4", {{"rename-2", true}, {"rename-4", true}}},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.format);
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    const QStringList args = QStringList{run.format, run.threads, out} + sources;
    // A run left undisturbed supplies the complete files that later outputs are compared with.
    ASSERT_EQ(runJob("tessomar-batch", args), 0);
    // Ogg streams draw a new serial number per encode.
    const auto contents = [&](const QString& path) {
      return QByteArray(run.format) == "ogg" ? oggHashWithoutSerial(path) : fileBytes(path);
    };
    QMap<QString, QByteArray> fresh;
    for (const QString& t : QDir(out).entryList(QDir::Files)) fresh[t] = contents(out + "/" + t);
    ASSERT_EQ(fresh.size(), 3);
    for (const Kill& k : run.kills) {
      SCOPED_TRACE(std::string(k.point) + (k.pause ? "" : " (kill while running)"));
      // Each kill starts with old content in every target, so nothing finished by an earlier round
      // can pass for this one's result.
      for (const QString& t : fresh.keys()) writeFile(out + "/" + t, old);
      const bool killed = killJobAt("tessomar-batch", args, k.point, k.pause);
      // Without the pause the job may end before the kill reaches it, so being killed is required
      // only with it.
      if (k.pause) {
        EXPECT_TRUE(killed);
      }
      for (const QString& t : fresh.keys()) {
        const QByteArray now = fileBytes(out + "/" + t);
        // A partly written target would equal neither the old text nor the reference, and so fails
        // here whatever its size.
        EXPECT_TRUE(now == old || contents(out + "/" + t) == fresh[t]) << t.toStdString() << " " << now.size();
      }
      // The same clean-up that main() runs at start-up, standing in for the next start of the
      // program.
      platform::removeStaleTemporaries();
      // Both lists are sorted by name and can be compared directly; hidden files are included so
      // that a leftover temporary shows.
      EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), fresh.keys());
    }
  }
}

}  // namespace
