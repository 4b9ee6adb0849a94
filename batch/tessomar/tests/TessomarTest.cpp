// Tessomar's window offscreen on the test clock and the stepped file device: start-up, the file
// list, formats, tags and cover, GO's checks, the engine's events and timers, the strip and the
// engine's dialogs; and the batch rules that need no window.
#include "batch/engine/BatchRules.h"
#include "batch/engine/frmExport.h"
#include "batch/engine/frmOptions.h"
#include "batch/engine/frmWaveformOptions.h"
#include "batch/tessomar/frmMain.h"
#include "components/audio/device/ClockedOutput.h"
#include "components/audio/device/Devices.h"
#include "components/soundeditor/analyzer/WaveAnalyzer.h"
#include "platform/core/Paths.h"
#include "platform/ui/testing/UiTest.h"
#include "shared/modPath.h"
#include "testsupport/Signals.h"

#include <QFile>
#include <QImage>

using namespace platform::ui;
using namespace suite::test;
using namespace batch;
using platform::ui::roundHalfEven;
using tessomar::frmMain;

namespace {

// ---- rules ------------------------------------------------------------------------------------

TEST(BatchRulesTest, RoundingStripAndPercentArithmetic) {
  // Ties go to the even neighbour, not away from zero: 110.5 falls to 110 while 111.5 rises to
  // 112. The strip's centre depends on this, because 221 / 2 is exactly 110.5.
  EXPECT_EQ(roundHalfEven(110.5), 110);
  EXPECT_EQ(roundHalfEven(111.5), 112);
  EXPECT_EQ(roundHalfEven(-4999.5), -5000);
  // The window reaches 5000 to each side of the position and is not cut at the start of the sound,
  // so position 0 gives a negative begin.
  const StripWindow w = stripWindow(0);
  EXPECT_EQ(w.begin, -5000);
  EXPECT_EQ(w.end, 5000);
  EXPECT_EQ(stripCentreX(221), 110);
  // 10000 units over 221 pixels make 45.24887 units per pixel, the factor behind the seek and drag
  // figures below.
  EXPECT_NEAR(stripRatio(w, 221), 45.24887, 1e-4);
  // 45.24887 * 10 - 5000 is about -4548, which is raised to 0.
  EXPECT_EQ(rightPressTarget(w, 221, 10), 0);             // left of the start: 0
  EXPECT_EQ(rightPressTarget(w, 221, 200), 4050);         // 45.24887 * 200 - 5000
  // The window begins at 94000 and 45.24887 * 220 adds 9954.75, giving 103955 after rounding. The
  // function takes no length, so it has no upper bound to apply.
  EXPECT_EQ(rightPressTarget(stripWindow(99000), 221, 220), 103955);  // past the end stays
  // The arguments after the width are the x where the drag began, the x now, the position and the
  // length. 100 pixels are 4525 units, and 1000 + 4525 exceeds the length of 5000.
  EXPECT_EQ(dragTarget(w, 221, 100, 0, 1000, 5000), 5000);   // to the left moves on, held at the length
  EXPECT_EQ(dragTarget(w, 221, 0, 100, 1000, 5000), 0);      // to the right moves back, held at 0
  // One pixel to the left adds 45.25 to the position of 1000, which rounds to 1045.
  EXPECT_EQ(dragTarget(w, 221, 10, 9, 1000, 5000), 1045);
  // Far into a long sound: position x 100 passes 2^31.
  EXPECT_EQ(playbackPercent(2'000'000'000, 2'100'000'000, false), 95);
  // The last argument lifts the cap: 300 of 200 is 150 percent, held at 100 when it is false. A
  // length of zero yields 0 instead of a division.
  EXPECT_EQ(playbackPercent(300, 200, false), 100);
  EXPECT_EQ(playbackPercent(300, 200, true), 150);
  EXPECT_EQ(playbackPercent(5, 0, false), 0);
  // The slider runs backwards: all three results equal 550 minus the slider's value, so a smaller
  // value means a larger zoom.
  EXPECT_EQ(verticalZoomValue(50), 500);
  EXPECT_EQ(verticalZoomValue(450), 100);
  EXPECT_EQ(verticalZoomValue(500), 50);
}

TEST(BatchRulesTest, ListPathsEndingsTargetAndAddresses) {
  // The open dialog's result is one string: with several fields, the first is the folder and the
  // rest are names in it, parted by NUL characters.
  const QChar nul(0);
  // The root folder already ends in a separator, so joining must not produce "//a.mp3".
  EXPECT_EQ(modPath::pathsOfOpenResult(QString("/") + nul + "a.mp3" + nul + "b.mp3"), QStringList({"/a.mp3", "/b.mp3"}));
  EXPECT_EQ(modPath::pathsOfOpenResult(QString("/music") + nul + "a.mp3"), QStringList({"/music/a.mp3"}));
  // Without a NUL the string is one complete path and is returned as it stands.
  EXPECT_EQ(modPath::pathsOfOpenResult("/one/c.wav"), QStringList({"/one/c.wav"}));
  EXPECT_TRUE(modPath::pathsOfOpenResult("").isEmpty());
  for (const char* p : {"a.mp3", "b.wav", "c.ac3", "d.cda", "e.asx"}) EXPECT_TRUE(acceptedDropPath(p)) << p;
  // The comparison is case sensitive, so "X.MP3" is refused, and it does not ask for a dot, so the
  // bare word "mp3" is the one entry here that passes.
  for (const char* p : {"X.MP3", "y.flac", "z.aiff", "mp3", ""}) EXPECT_EQ(acceptedDropPath(p), QString(p) == "mp3") << p;
  // An empty path stays empty rather than becoming "/", so that GO can still tell that no target
  // was chosen.
  EXPECT_EQ(targetPathOf(""), "");
  EXPECT_EQ(targetPathOf("/out"), "/out/");
  EXPECT_EQ(targetPathOf("/"), "/");
  // Descriptions and patterns alternate between the bars, so 15 bars mean 16 fields, or eight
  // filter entries.
  EXPECT_EQ(addDialogFilter().count('|'), 15);
  EXPECT_TRUE(addDialogFilter().startsWith("Supported sound formats (*.mp3;*.mp2;*.wav;"));
  EXPECT_TRUE(addDialogFilter().endsWith("CD tracks (*.cda)|*.cda"));
}

// ---- the window -------------------------------------------------------------------------------

class TessomarTest : public platform::ui::test::UiTest {
protected:
  // The stepped output is installed before any test calls f(), so the engine finds it when the
  // window first loads.
  void SetUp() override {
    UiTest::SetUp();
    heard_ = tempPath("heard.wav");
    audio::useSteppedFileOutput(heard_);
  }
  // Shows the window on first use, so the first call in a test runs the whole start-up. A call
  // after Unload would load the window again.
  tessomar::frmMainForm& f() {
    if (!frmMain->Loaded()) frmMain->Show();
    return frmMain.get();
  }
  ActiveSoundEditor& engine() { return f().ActiveSoundEditor1; }
  QString wav(const QString& name, double seconds = 2.0) {
    const QString p = tempPath(name);
    EXPECT_TRUE(writeWav(p, sine(440, seconds, 44100, 2, 0.5)));
    return p;
  }
  // Synchronous mode makes LoadSound finish before it returns, so its result is the final one. The
  // timers that a load sets off still wait for the test clock.
  void loadIntoEngine(double seconds = 2.0) {
    engine().SetSynchronousMode(-1);
    ASSERT_EQ(engine().LoadSound(wav("song.wav", seconds)), 0);
  }
  QStringList files() {
    QStringList out;
    for (int i = 0; i < f().lstFiles.ListCount(); ++i) out << f().lstFiles.List(i);
    return out;
  }
  // Moves playback on by a number of frames. The order matters: the device consumes the frames,
  // the engine polls it, then DoEvents delivers what the poll queued. The test clock stays where
  // it is, so window timers need their own advance.
  void advanceDevice(int64_t frames) {
    auto* dev = dynamic_cast<audio::FileOutput*>(engine().playbackDevice());
    ASSERT_TRUE(dev);
    dev->advance(frames);
    engine().pollPlayback();
    DoEvents();
  }
  // The WAV file that the stepped device writes to in place of a sound card.
  QString heard_;
};

TEST_F(TessomarTest, StartUpSetsTheEngineWindowAndTimers) {
  EXPECT_EQ(f().Caption(), "Tessomar");
  // Sizes are in twips, 15 to the pixel: 7620 x 10590 is 508 x 706 pixels.
  EXPECT_EQ(f().ScaleWidth(), 7620);
  EXPECT_EQ(f().ScaleHeight(), 10590);
  EXPECT_TRUE(f().Option1.Value());
  EXPECT_FALSE(f().Label19.Visible());
  EXPECT_FALSE(f().Label20.Visible());
  EXPECT_TRUE(f().txtArtist.Visible());
  EXPECT_EQ(f().txtPath.Text(), "");
  EXPECT_EQ(f().Check19.Value(), vbChecked);
  EXPECT_EQ(f().ComboPresets.ListCount(), 18);
  EXPECT_EQ(f().ComboPresets.Text(), "None");
  // 450 is the slider's neutral place: 550 - 450 = 100, a vertical zoom of 1.0.
  EXPECT_EQ(f().engine.Slider1.Value(), 450);
  EXPECT_FALSE(f().engine.mnuFile.Visible());
  // The frame is parked well beyond the window's width of 7620 twips, so it is out of sight
  // without being hidden.
  EXPECT_GE(f().Frame3.Left(), 17760);

  // The analyser lies on Picture1's place, in pixels.
  QWidget* view = engine().WaveAnalyzer().view();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->geometry(), QRect(f().engine.Picture1.Left() / 15, f().engine.Picture1.Top() / 15,
                                    f().engine.Picture1.Width() / 15, f().engine.Picture1.Height() / 15));
  // Its block: 3D, the four rulers and both scrollbars off; every other byte as the engine had it.
  soundeditor::SettingsBlock block, want = soundeditor::defaultSettings();
  engine().WaveAnalyzer().GetSettings(block);
  for (int o : {soundeditor::SetAppearance3d, soundeditor::SetRulerLeft, soundeditor::SetRulerRight,
                soundeditor::SetRulerTop, soundeditor::SetRulerBottom, soundeditor::SetScrollbarTop,
                soundeditor::SetScrollbarBottom})
    soundeditor::setBlockFlag(want, o, false);
  // Comparing whole blocks also catches a start-up that changes a setting outside the seven flags.
  EXPECT_EQ(block, want);
  EXPECT_TRUE(frmWaveformOptions->Loaded());
  EXPECT_FALSE(frmWaveformOptions->Visible());
  EXPECT_EQ(frmWaveformOptions->m_nUserResponse, 1);

  EXPECT_EQ(f().Label14.Caption(), "");
  EXPECT_FALSE(f().engine.mnuEffects.Enabled());
  EXPECT_FALSE(frmOptions->Loaded());
  // One millisecond short of the 3000 ms timer nothing may have happened yet; the next millisecond
  // fires it, which writes the count, loads frmOptions and enables the effects menu.
  TestClock::advance(2999);
  EXPECT_EQ(f().Label14.Caption(), "");
  TestClock::advance(1);
  EXPECT_EQ(f().Label14.Caption(), "0");
  EXPECT_TRUE(frmOptions->Loaded());
  EXPECT_TRUE(frmOptions->OptionTempFile.Value());
  EXPECT_TRUE(f().engine.mnuEffects.Enabled());
}

TEST_F(TessomarTest, AddDropRemoveAndClearKeepTheListAndSelectTheFirstEntry) {
  // Answers are queued before the click, because the dialog opens and is answered while Click() is
  // still running.
  script().answerOpen({"/a.mp3", "/b.mp3", "/c.mp3"});
  f().Button38.Click();
  EXPECT_EQ(files(), QStringList({"/a.mp3", "/b.mp3", "/c.mp3"}));
  EXPECT_EQ(f().lstFiles.ListIndex(), 0);
  EXPECT_EQ(script().last().title, "Open ...");
  EXPECT_EQ(script().last().flags, kAddDialogFlags);
  script().cancelFile();
  f().Button38.Click();
  EXPECT_EQ(files().size(), 3);

  // Selecting another entry first gives the later check its meaning: index 0 can then come only
  // from the drop handler.
  f().lstFiles.setListIndex(2);
  f().lstFiles_OLEDragDrop({"X.MP3", "y.flac", "z.wav"});
  EXPECT_EQ(files(), QStringList({"/a.mp3", "/b.mp3", "/c.mp3", "z.wav"}));
  EXPECT_EQ(f().lstFiles.ListIndex(), 0);
  f().lstFiles.setListIndex(1);
  f().Button2.Click();
  EXPECT_EQ(files(), QStringList({"/a.mp3", "/c.mp3", "z.wav"}));
  TestClock::advance(3000);
  EXPECT_EQ(f().Label14.Caption(), "3");
  // The second click runs on an empty list and must do no harm.
  f().Button3.Click();
  f().Button3.Click();
  EXPECT_TRUE(files().isEmpty());
}

TEST_F(TessomarTest, GoChecksThePathAndTheListThenOffersTheFormatsDialog) {
  script().answerMsgBox(vbOK);
  // Path and list are both empty here, yet the path message is the one shown: GO checks the path
  // first and stops there.
  f().Button6.Click();
  EXPECT_EQ(script().last().text, "ERROR: the target path must be set.");
  script().answerFolder("");
  f().Button4.Click();
  EXPECT_EQ(f().txtPath.Text(), "");  // a cancelled browser never leaves a lone separator
  EXPECT_EQ(script().last().text, "Select Target Folder...");
  script().answerFolder(tempDir());
  f().Button4.Click();
  EXPECT_EQ(f().txtPath.Text(), tempDir() + "/");
  script().answerMsgBox(vbOK);
  f().Button6.Click();
  EXPECT_EQ(script().last().text, "ERROR: there are no files added to the list to transform.");

  // With a path and one entry both checks pass. For the MP3 choice frmExport is loaded and set to
  // format 1 but stays hidden behind frmMP3_Export; for Option4 it is shown itself, at format 2.
  f().lstFiles.AddItem("/x.wav");
  f().Button6.Click();
  EXPECT_TRUE(frmMP3_Export->Visible());
  EXPECT_TRUE(frmExport->Loaded());
  EXPECT_FALSE(frmExport->Visible());
  EXPECT_EQ(frmExport->ComboFormats.ListIndex(), 1);
  f().Option4.setValue(true);
  f().Button6.Click();
  EXPECT_TRUE(frmExport->Visible());
  EXPECT_EQ(frmExport->ComboFormats.ListIndex(), 2);
}

TEST_F(TessomarTest, FormatsShowTheirFieldsAndTheCoverDropChecksThePicture) {
  const QString cover = tempPath("cover.png");
  QImage img(8, 8, QImage::Format_RGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(img.save(cover));
  f().txtArtist.setText("Artist");
  // The first path of a drop is the one taken. The second is never written to disk and leaves no
  // trace in the list.
  f().List2_OLEDragDrop({cover, tempPath("other.png")});
  EXPECT_EQ(f().Text2.Text(), cover);
  EXPECT_EQ(f().List2.ListCount(), 1);
  f().Option3.setValue(true);  // WAV hides tags and cover, keeps them
  EXPECT_FALSE(f().txtArtist.Visible());
  EXPECT_FALSE(f().Image1.Visible());
  EXPECT_TRUE(f().Label19.Visible());
  f().Option1.setValue(true);
  EXPECT_TRUE(f().txtArtist.Visible());
  EXPECT_EQ(f().txtArtist.Text(), "Artist");
  EXPECT_EQ(f().Text2.Text(), cover);
  EXPECT_TRUE(f().Image1.HasPicture());
  f().Option2.setValue(true);  // OGG drops the cover
  EXPECT_EQ(f().Text2.Text(), "");
  EXPECT_EQ(f().List2.ListCount(), 0);
  EXPECT_TRUE(f().Label20.Visible());
  EXPECT_FALSE(f().Image1.Visible());

  // The switch to OGG emptied the cover, so it is dropped again to give the refused file something
  // to clear.
  f().Option1.setValue(true);
  f().List2_OLEDragDrop({cover});
  const QString notPicture = tempPath("notes.txt");
  QFile t(notPicture);
  ASSERT_TRUE(t.open(QIODevice::WriteOnly));
  t.write("not a picture");
  t.close();
  script().answerMsgBox(vbOK);
  f().List2_OLEDragDrop({notPicture});
  EXPECT_EQ(script().last().text, "Oooops... wrong format?\r\n\r\n Will accept BMP, JPG and GIF format only.");
  EXPECT_EQ(f().List2.ListCount(), 0);
  EXPECT_EQ(f().Text2.Text(), "");
  EXPECT_TRUE(f().Image1.HasPicture());  // the old picture stays on view
  f().Button8.Click();
  EXPECT_FALSE(f().Image1.HasPicture());
  EXPECT_EQ(f().txtArtist.Text(), "");
}

// The engine's events are callable members, so the test raises them by hand and checks the
// window's handlers without a real load, edit or export.
TEST_F(TessomarTest, EngineEventsWriteTheStatusAndFollowTheProgressRule) {
  auto& e = engine();
  auto& w = f().engine;
  e.LoadStart();
  EXPECT_EQ(w.LabelStatus.Caption(), "Status: Loading... 0%");
  e.LoadPerc(40);
  EXPECT_EQ(w.LabelStatus.Caption(), "Status: Loading... 40%");
  e.EditStart(100);
  EXPECT_EQ(w.LabelStatus.Caption(), "Status: Editing...  0%");
  e.WaveAnalysisStart();
  e.WaveAnalysisPerc(50);
  EXPECT_EQ(w.LabelStatus.Caption(), "Status: Analyzing waveform... 50%");
  // A caption that no handler writes makes a rewrite visible, which repeating the same percentage
  // could not show otherwise.
  w.LabelStatus.setCaption("marker");
  e.WaveAnalysisPerc(50);  // the bar shows 50 already: nothing changes
  EXPECT_EQ(w.LabelStatus.Caption(), "marker");
  e.ExportPerc(37);
  EXPECT_EQ(w.LabelStatus.Caption(), "Status: Exporting... 37%");
  e.ExportPerc(37);  // export percentages always rewrite
  EXPECT_EQ(w.LabelStatus.Caption(), "Status: Exporting... 37%");
  e.ExportDone(1);
  EXPECT_EQ(w.LabelStatus.Caption(), "Status: Idle");
  EXPECT_FALSE(f().ProgressBar1.Visible());

  // A damaged asynchronous load: the message, the sound closed, the labels reset 100 ms later.
  loadIntoEngine();
  // Set by hand because the clock has not yet run the reload step; the zeros checked below
  // therefore come from the reset.
  w.LabelTotalDuration.setCaption("00:00:02.000");
  e.fail(soundeditor::ErrDamaged);
  script().answerMsgBox(vbOK);
  e.LoadDone(0);
  EXPECT_EQ(script().last().text, "Cannot complete the operation due to the following error: 4");
  EXPECT_EQ(e.PlayerStatus(), 0);
  TestClock::advance(100);
  EXPECT_EQ(w.LabelTotalDuration.Caption(), "00:00:00.000");

  script().answerMsgBox(vbOK);
  // The error set above is still held, so the edit reports 4 too. A failed edit must not start the
  // reload timer.
  e.EditDone(100, 0);
  EXPECT_EQ(script().last().text, "Editing failed due to error 4");
  EXPECT_FALSE(w.TimerReload.Enabled());

  // Begin and end are equal, so the selection is empty although it lies one second into the sound.
  e.SelectionChanged(1, 44100, 44100);
  EXPECT_FALSE(w.CommandPlaySelection.Enabled());
  EXPECT_EQ(w.LabelSelectionDuration.Caption(), "00:00:00.000");
}

TEST_F(TessomarTest, ALoadRunsTheReloadAnalysisAndPlaybackTimers) {
  auto& w = f().engine;
  loadIntoEngine();
  TestClock::advance(100);  // the reload step: total duration, analysis
  EXPECT_EQ(w.LabelTotalDuration.Caption(), "00:00:02.000");
  EXPECT_TRUE(w.TimerHighRes.Enabled());
  EXPECT_TRUE(w.CommandPlay.Enabled());
  TestClock::advance(100);  // the whole sound in view
  EXPECT_EQ(w.LabelRangeEnd.Caption(), "00:00:02.000");

  w.CommandPlay.Click();
  DoEvents();
  EXPECT_TRUE(f().ProgressBar1.Visible());
  EXPECT_FALSE(w.mnuFile.Enabled());
  // 44100 of the 88200 frames are played, hence 50 percent and one second. The 100 ms that follow
  // let the playback timer read that position.
  advanceDevice(44100);
  TestClock::advance(100);
  EXPECT_EQ(f().ProgressBar1.Value(), 50);
  EXPECT_EQ(w.LabelStatus.Caption(), "Status: Playing...00:00:01.000");
  w.CommandPause.Click();
  DoEvents();
  EXPECT_EQ(w.CommandPause.Caption(), "Resume");
  TestClock::advance(100);
  EXPECT_EQ(w.LabelStatus.Caption(), "Status: Paused at 00:00:01.000");
  w.CommandPause.Click();
  DoEvents();
  EXPECT_EQ(w.CommandPause.Caption(), "Pause");
  w.CommandStop.Click();
  DoEvents();
  EXPECT_EQ(w.LabelStatus.Caption(), "Status: Idle");
  EXPECT_TRUE(w.mnuFile.Enabled());
  EXPECT_FALSE(f().ProgressBar1.Visible());
}

TEST_F(TessomarTest, StripDrawsAroundThePositionAndTheMouseSeeksAndScrubs) {
  auto& w = f().engine;
  loadIntoEngine(1.0);
  w.DrawScrollingWaveform();
  EXPECT_EQ(w.m_nStripBegin, -5000);
  EXPECT_EQ(w.m_nStripEnd, 5000);
  const QImage strip = w.PictureWaveformScroll.Image();
  ASSERT_EQ(strip.width(), 221);
  // Column 110 is the strip's centre, where the position lies. Column 50 stands for about frame
  // -2738, before the sound begins, and shows the bare background.
  EXPECT_EQ(strip.pixel(110, 12), qRgb(255, 255, 255));
  EXPECT_EQ(strip.pixel(50, 3), qRgb(0, 0, 0));

  // Mouse coordinates are twips, hence the factor 15. Button 1 is the left, 2 the right and 4 the
  // middle one.
  w.PictureWaveformScroll.MouseDown(2, 0, 10 * 15, 5);  // right press left of the start
  EXPECT_EQ(engine().PlaybackPosition(), 0);
  // A right press at this x would seek to 4050, so a position still at 0 shows that the button was
  // ignored.
  w.PictureWaveformScroll.MouseDown(4, 0, 200 * 15, 5);  // middle button: nothing
  EXPECT_EQ(engine().PlaybackPosition(), 0);

  engine().PlaySound();
  DoEvents();
  advanceDevice(22050);
  // Redrawing centres the strip on frame 22050 before the drag begins.
  w.DrawScrollingWaveform();
  w.PictureWaveformScroll.MouseDown(1, 0, 100 * 15, 5);
  EXPECT_EQ(engine().PlayerStatus(), 2);  // the press paused it
  // 120 * 45.24887 is 5429.9, rounded to 5430, which leaves the position at 16620.
  w.PictureWaveformScroll.MouseMove(1, 0, 220 * 15, 5);  // 120 pixels right: 5430 back
  EXPECT_EQ(engine().PlaybackPosition(), 22050 - 5430);
  w.PictureWaveformScroll.MouseMove(1, 0, 1000 * 15, 5);  // far right: held at the start
  EXPECT_EQ(engine().PlaybackPosition(), 0);
  w.PictureWaveformScroll.MouseMove(1, 0, -20000 * 15, 5);  // far left: held at the length
  EXPECT_EQ(engine().PlaybackPosition(), 44100);
  w.PictureWaveformScroll.MouseUp(1, 0, 0, 5);
  EXPECT_EQ(engine().PlayerStatus(), 1);  // the release resumes what the press paused
  // Paused before the press, so the press has nothing to pause and the release nothing to resume.
  engine().PauseSound();
  w.PictureWaveformScroll.MouseDown(1, 0, 100 * 15, 5);
  w.PictureWaveformScroll.MouseUp(1, 0, 100 * 15, 5);
  EXPECT_EQ(engine().PlayerStatus(), 2);  // a paused sound stays paused
}

TEST_F(TessomarTest, AnalyserOptionsZoomAndDeviceDialogs) {
  loadIntoEngine();
  f().engine.Slider1.setValue(50);
  f().engine.Slider1_Scroll();
  soundeditor::SettingsBlock b;
  engine().WaveAnalyzer().GetSettings(b);
  EXPECT_FLOAT_EQ(soundeditor::blockFloat(b, soundeditor::SetVerticalZoom), 5.0f);
  // The loop ends at zoom 0.5 on purpose or not, but the later check for 1.0 relies on it: that
  // value can then come only from the dialog's own copy.
  for (auto [value, zoom] : {std::pair{450, 1.0f}, std::pair{500, 0.5f}}) {
    f().engine.Slider1.setValue(value);
    f().engine.Slider1_Scroll();
    engine().WaveAnalyzer().GetSettings(b);
    EXPECT_FLOAT_EQ(soundeditor::blockFloat(b, soundeditor::SetVerticalZoom), zoom);
  }

  QStringList analysis;
  // Assigning replaces the window's own handler, so the list records how often an analysis starts:
  // one OK must start exactly one.
  engine().WaveAnalysisStart = [&] { analysis << "Start"; };
  frmWaveformOptions->ComboResolution.setListIndex(3);  // "Middle"
  frmWaveformOptions->TextZoom.setText("abc");          // not a number: the zoom stays
  frmWaveformOptions->CommandOK_Click();
  engine().WaveAnalyzer().GetSettings(b);
  EXPECT_EQ(soundeditor::blockInt32(b, soundeditor::SetResolution), 103);
  EXPECT_FLOAT_EQ(soundeditor::blockFloat(b, soundeditor::SetHorizontalZoom), 2.0f);
  EXPECT_EQ(analysis, QStringList{"Start"});
  // The dialog writes its load-time copy: the vertical zoom goes back to what it read.
  EXPECT_FLOAT_EQ(soundeditor::blockFloat(b, soundeditor::SetVerticalZoom), 1.0f);

  audio::forceNoOutputDevices(true);
  // Points the sound server's address at a socket that does not exist, so no device can be found
  // that way either.
  qputenv("PULSE_SERVER", QFile::encodeName("unix:" + tempPath("none")));
  // The clock has not moved in this test, so the 3 s timer has not loaded frmOptions; it is given
  // its engine and loaded by hand.
  frmOptions->engine = &engine();
  frmOptions->Load();
  EXPECT_EQ(frmOptions->ComboOutputDevices.ListCount(), 0);
  EXPECT_EQ(frmOptions->ComboOutputDevices.ListIndex(), -1);
  // OK must work with no device selected and still apply the storage mode.
  frmOptions->CommandOK_Click();
  EXPECT_EQ(engine().StorageMode(), 1);
  // Both settings hold for the whole process and would reach later tests if left in place.
  audio::forceNoOutputDevices(false);
  qunsetenv("PULSE_SERVER");
}

TEST_F(TessomarTest, CloseDeletesTheScratchFilesAndUnloadsTheOtherWindows) {
  f();
  for (const char* name : {"mixer.mp3", "temp.wav"}) {
    QFile file(platform::paths::scratchFile(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // Shares its name with a scratch file but lies in another folder, which shows that closing
  // deletes by full path.
  QFile outside(tempPath("temp.wav"));
  ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
  outside.close();
  // Loaded by hand, since the timer that would do it has not run; otherwise the check that it is
  // unloaded would prove nothing.
  frmOptions->Load();
  EXPECT_TRUE(f().Unload());
  EXPECT_FALSE(QFile::exists(platform::paths::scratchFile("mixer.mp3")));
  EXPECT_FALSE(QFile::exists(platform::paths::scratchFile("temp.wav")));
  EXPECT_TRUE(QFile::exists(tempPath("temp.wav")));
  EXPECT_FALSE(frmOptions->Loaded());
  EXPECT_FALSE(frmWaveformOptions->Loaded());
}

}  // namespace
