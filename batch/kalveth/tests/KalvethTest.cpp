// Kalveth's window offscreen on the test clock: its layout and start-up, the "Apply Equalizer"
// box with its plain dialog, runs through the shared loop with filters, tags read back with
// mutagen, and the about box's help link.
#include "batch/engine/frmACMCodecs.h"
#include "batch/engine/frmEqualizer.h"
#include "batch/engine/frmExport.h"
#include "batch/engine/frmFilters.h"
#include "batch/engine/frmRawCodecSettings.h"
#include "batch/engine/frmWaveformOptions.h"
#include "batch/kalveth/frmMain.h"
#include "components/audio/device/Devices.h"
#include "components/soundeditor/analyzer/AnalyzerSettings.h"
#include "components/soundeditor/analyzer/WaveAnalyzer.h"
#include "components/soundeditor/SoundEditorErrors.h"
#include "components/soundeditor/effects/Effects.h"
#include "platform/core/Paths.h"
#include "platform/ui/Launch.h"
#include "platform/ui/testing/UiTest.h"
#include "shared/frnAbout.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QColor>
#include <QFile>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

using namespace platform::ui;
using namespace suite::test;
using namespace batch;
using kalveth::frmMain;

namespace {

// Artist|album|title|pictures of a written file, read by mutagen.
QString tagsOf(const QString& path) {
  static const char* script = R"(
import sys, mutagen
t = mutagen.File(sys.argv[1]).tags
def g(*keys):
    for k in keys:
        if k in t:
            v = t[k]
            return str(v[0] if isinstance(v, list) else v)
    return ''
pics = sum(1 for k in t.keys() if k.startswith('APIC')) + (len(t['WM/Picture']) if 'WM/Picture' in t else 0)
print('|'.join([g('TPE1', 'artist', 'Author'), g('TALB', 'album', 'WM/AlbumTitle'), g('TIT2', 'title', 'Title'), str(pics)]))
)";
  QString out;
  runTool({"/usr/bin/python3", "-c", script, path}, &out);
  return out.trimmed();
}

class KalvethTest : public platform::ui::test::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    audio::useSteppedFileOutput(tempPath("heard.wav"));
    QDir().mkpath(tempPath("out"));
  }
  kalveth::frmMainForm& f() {
    if (!frmMain->Loaded()) frmMain->Show();
    return frmMain.get();
  }
  soundeditor::Effects& fx() { return f().ActiveSoundEditor1.Effects(); }
  QString song(const QString& name, int rate = 44100) {
    const QString p = tempPath(name);
    EXPECT_TRUE(writeWav(p, sine(440, 0.3, rate, 2, 0.3)));
    return p;
  }
  void tick(CheckBox& box, std::function<void(Form&)> answer) {
    script().answerModal(std::move(answer));
    box.setValue(vbChecked);
  }
};

TEST_F(KalvethTest, WindowShowsTheEffectBoxesAndStartsWithoutBands) {
  auto& w = f();
  EXPECT_EQ(w.Caption(), "Kalveth");
  EXPECT_NEAR(w.Width(), 11805, 60);  // whole pixels and the frame's allowance
  EXPECT_NEAR(w.Height(), 8805, 60);
  // The boxes on screen, in their two columns; the equaliser's box among them, unticked.
  EXPECT_EQ(w.Check19.Caption(), "Apply Equalizer");
  EXPECT_EQ(w.Check19.Value(), vbUnchecked);
  for (auto [box, left, top] : {std::tuple{&w.Check1, 240, 240}, {&w.Check19, 240, 600}, {&w.Check10, 240, 2400},
                                {&w.Check15, 2280, 240}, {&w.Check20, 2280, 600}, {&w.Check14, 2280, 2400},
                                {&w.Check42, 1680, 240}, {&w.Check12, 240, 240}}) {
    EXPECT_EQ(box->Left(), left) << box->Name().toStdString();
    EXPECT_EQ(box->Top(), top) << box->Name().toStdString();
    EXPECT_TRUE(box->Visible()) << box->Name().toStdString();
  }
  for (Frame* fr : {&w.Frame3, &w.Frame6, &w.Frame2, &w.Frame8, &w.Frame7}) {
    EXPECT_EQ(fr->Left(), 7320);
    EXPECT_LT(fr->Left() + fr->Width(), w.ScaleWidth() + 1) << fr->Name().toStdString();  // inside the window
  }
  EXPECT_FALSE(w.Check4.Visible());
  EXPECT_TRUE(w.Option1.Value());
  // None of Tessomar's panel, presets, hidden box or membership button.
  for (const char* name : {"Frame9", "ComboPresets", "Slider1000Hz", "Button11", "Button12"})
    for (const Control* c : w.controls()) EXPECT_NE(c->Name(), name);

  // Start-up: the two rulers off and applied, the engine's strip state, and no band anywhere.
  EXPECT_EQ(frmWaveformOptions->CheckRulerLeft.Value(), vbUnchecked);
  EXPECT_EQ(frmWaveformOptions->CheckRulerTop.Value(), vbUnchecked);
  soundeditor::SettingsBlock block;
  w.ActiveSoundEditor1.WaveAnalyzer().GetSettings(block);
  EXPECT_FALSE(soundeditor::blockFlag(block, soundeditor::SetRulerTop));
  EXPECT_FALSE(soundeditor::blockFlag(block, soundeditor::SetRulerLeft));
  EXPECT_EQ(w.engine.Slider1.Value(), 450);
  EXPECT_EQ(w.engine.m_idDspReverbInternal, 0);
  EXPECT_EQ(fx().EqBandsCount(), 0);
  EXPECT_FALSE(frmEqualizer->Loaded());
}

// A picture dropped on the cover list shows inside its grey frame: the frame never paints over it.
TEST_F(KalvethTest, ADroppedCoverShowsInsideItsFrame) {
  const QString cover = tempPath("cover.png");
  QImage red(64, 64, QImage::Format_RGB32);
  red.fill(QColor(220, 20, 30));
  ASSERT_TRUE(red.save(cover));
  auto& w = f();
  auto pixelAt = [&](Control& c) {
    const QImage shot = w.window()->grab().toImage();
    const QPoint centre = c.widget()->mapTo(w.window(), c.widget()->rect().center());
    return shot.pixelColor(centre * shot.devicePixelRatio());
  };
  const QColor before = pixelAt(w.Image1);
  w.List2.OLEDragDrop({cover});
  EXPECT_TRUE(w.Image1.HasPicture());
  const QColor after = pixelAt(w.Image1);
  EXPECT_NE(after, before);
  EXPECT_EQ(after, QColor(220, 20, 30)) << after.name().toStdString();
  // The frame itself still shows around the picture.
  const QImage shot = w.window()->grab().toImage();
  const QPoint corner = w.Shape1.widget()->mapTo(w.window(), QPoint(0, 0));
  EXPECT_EQ(shot.pixelColor(corner), QColor(128, 128, 128));
}

TEST_F(KalvethTest, ApplyEqualizerOpensAFlatPlainDialogThatCreatesTheBands) {
  auto& w = f();
  tick(w.Check19, [this](Form&) {
    auto& d = frmEqualizer.get();
    EXPECT_EQ(d.ComboPresets.Text(), "None");
    EXPECT_EQ(d.Frame1.BorderStyle(), 0);
    EXPECT_NEAR(d.Slider80Hz.Left(), 217, 15);
    for (Slider* s : d.view.sliders()) EXPECT_EQ(s->Value(), 0);
    EXPECT_EQ(fx().EqBandsCount(), 10);
    for (int i = 0; i < 10; ++i) {
      float width = 0, gain = 1;
      fx().EqBandGet(kBandCentres[i], width, gain);
      EXPECT_FLOAT_EQ(width, 12.0f);
      EXPECT_EQ(gain, 0.0f);
    }
    d.Slider3000Hz.setValue(-600);
    d.CommandCancel.Click();
  });
  EXPECT_EQ(w.Check19.Value(), vbUnchecked);
  // Ticked again: the dialog as it was left, not loaded afresh ("None" would flatten it).
  tick(w.Check19, [](Form&) {
    EXPECT_EQ(frmEqualizer->Slider3000Hz.Value(), -600);
    frmEqualizer->CommandOK.Click();
  });
  EXPECT_EQ(w.Check19.Value(), vbChecked);
  EXPECT_EQ(fx().EqBandsCount(), 10);

  // The upper sliders by the rate held when the dialog loads.
  for (auto [rate, visible] : {std::pair{11025, 6}, {22050, 7}, {44100, 9}, {48000, 10}}) {
    frmEqualizer->Unload();
    w.ActiveSoundEditor1.SetSynchronousMode(1);
    ASSERT_EQ(w.ActiveSoundEditor1.LoadSound(song(QString("r%1.wav").arg(rate), rate)), 0);
    w.Check19.setValue(vbUnchecked);
    int shown = 0;
    tick(w.Check19, [&shown](Form&) {
      for (Slider* s : frmEqualizer->view.sliders()) shown += s->Visible() ? 1 : 0;
      frmEqualizer->CommandOK.Click();
    });
    EXPECT_EQ(shown, visible) << rate;
  }
}

// Three files with High Pass and Low Pass: six filter dialogs, High Pass first for each file;
// the working caption during the run, Kalveth's after it; tags and cover read by mutagen.
TEST_F(KalvethTest, RunsApplyTheTickedFiltersAndWriteTaggedOutputs) {
  auto& w = f();
  for (const char* n : {"in/a.wav", "in/b.wav", "in/c.wav"}) w.lstFiles.AddItem(song(n));
  w.txtPath.setText(tempPath("out") + "/");
  w.txtArtist.setText("The Artist");
  w.txtAlbum.setText("The Album");
  const QString cover = tempPath("cover.jpg");
  QImage img(16, 16, QImage::Format_RGB32);
  img.fill(Qt::blue);
  ASSERT_TRUE(img.save(cover, "JPG"));
  w.List2_OLEDragDrop({cover});
  w.Check42.setValue(vbChecked);
  w.Check43.setValue(vbChecked);
  QStringList seen;
  for (int i = 0; i < 6; ++i)
    script().answerModal([&seen, &w](Form&) {
      seen << frmFilters->Caption() + " / " + w.Caption();
      frmFilters->CommandOK.Click();
    });
  script().answerMsgBox(vbOK);
  w.Button6.Click();
  frmMP3_Export->CommandOK.Click();
  const QString step = "HIGH-PASS Filter / Kalveth - WORKING...";
  const QString low = "LOW-PASS Filter / Kalveth - WORKING...";
  EXPECT_EQ(seen, QStringList({step, low, step, low, step, low}));
  EXPECT_EQ(script().last().text, "Transformation completed.");
  EXPECT_EQ(w.Caption(), "Kalveth");
  EXPECT_EQ(tagsOf(tempPath("out/b.mp3")), "The Artist|The Album|b|1");

  // OGG and WMA of one file, no filters.
  w.Check42.setValue(vbUnchecked);
  w.Check43.setValue(vbUnchecked);
  w.Button3.Click();
  w.lstFiles.AddItem(tempPath("in/a.wav"));
  for (auto [option, ext, want] : {std::tuple{&w.Option2, "ogg", "The Artist|The Album|a|0"},
                                   {&w.Option4, "wma", "The Artist|The Album|a|1"}}) {
    if (option == &w.Option4) w.List2_OLEDragDrop({cover});  // OGG dropped the cover
    option->setValue(true);
    option->Click();
    script().answerMsgBox(vbOK);
    w.Button6.Click();
    frmExport->CommandOK.Click();
    EXPECT_EQ(script().last().text, "Transformation completed.");
    EXPECT_EQ(tagsOf(tempPath(QString("out/a.") + ext)), want) << ext;
  }

  // A cancel takes effect before the next file; the idle caption comes before its message.
  w.lstFiles.AddItem(tempPath("in/b.wav"));
  QString captionAtMessage;
  script().answerMsgBox(vbYes).whileOpen([&w] { w.Button7.Click(); });  // a.wma exists: overwrite
  script().answerMsgBox(vbOK).whileOpen([&] { captionAtMessage = w.Caption(); });
  w.Button6.Click();
  frmExport->CommandOK.Click();
  EXPECT_EQ(script().last().text, "Cancelled Transformation Process.");
  EXPECT_EQ(captionAtMessage, "Kalveth");
  EXPECT_FALSE(QFile::exists(tempPath("out/b.wma")));
}

// A file that cannot be loaded ends the run with its message and the idle caption; what was
// written before it stays.
TEST_F(KalvethTest, AnUnreadableFileEndsTheRunAndKeepsEarlierOutputs) {
  auto& w = f();
  w.lstFiles.AddItem(song("in/good.wav"));
  const QString bad = tempPath("in/bad.wav");
  writeFile(bad, "not a sound");
  w.lstFiles.AddItem(bad);
  w.txtPath.setText(tempPath("out") + "/");
  w.Option3.setValue(true);
  script().answerMsgBox(vbOK);
  w.Button6.Click();
  frmExport->CommandOK.Click();
  EXPECT_TRUE(script().last().text.contains(bad));
  EXPECT_EQ(w.Caption(), "Kalveth");
  EXPECT_TRUE(QFile::exists(tempPath("out/good.wav")));
}

TEST_F(KalvethTest, HelpFilesStartsTheHelpProgramFromTheProgramFolder) {
  const QString dir = tempPath("program");
  QDir().mkpath(dir);
  qputenv("SUITE_PROGRAM_DIR", dir.toLocal8Bit());
  StartLog::setRecording(true);
  // Missing: nothing starts, nothing is said, the box closes.
  f().Button5.Click();
  EXPECT_EQ(frnAbout->Label4.Caption(), "HELP FILES...");
  frnAbout->Label4.Click();
  EXPECT_TRUE(StartLog::entries().empty());
  EXPECT_FALSE(frnAbout->Loaded());
  EXPECT_TRUE(script().shown().empty());

  writeFile(QDir(dir).filePath("Quorvel_Help"), "#!/bin/sh\n");
  QFile::setPermissions(QDir(dir).filePath("Quorvel_Help"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  f().Button5.Click();
  frnAbout->Label4.Click();
  ASSERT_EQ(StartLog::entries().size(), 1u);
  EXPECT_EQ(StartLog::entries()[0].program, QDir(dir).filePath("Quorvel_Help"));
  EXPECT_TRUE(StartLog::entries()[0].args.isEmpty());
  EXPECT_FALSE(frnAbout->Loaded());
  StartLog::setRecording(false);
  qunsetenv("SUITE_PROGRAM_DIR");
}

// The engine's two format dialogs: the raw format's defaults, choices and Escape; the codec
// chooser over the encoder's list.
TEST_F(KalvethTest, RawFormatAndCodecDialogs) {
  auto& raw = frmRawCodecSettings.get();
  raw.engine = &f().ActiveSoundEditor1;
  raw.Load();
  EXPECT_EQ(raw.Caption(), "Codec settings");
  EXPECT_EQ(raw.ComboEncodeModes.ListCount(), f().ActiveSoundEditor1.EncodeFormats().RAW.EncodeModesCount());
  raw.CommandOK.Click();
  EXPECT_EQ(raw.m_nUserResponse, 1);
  EXPECT_EQ(std::tuple(raw.m_nEncodeMode, raw.m_nSamplerate, raw.m_nChannels, raw.m_bIsBigEndian), std::tuple(0, 6000, 1, 0));
  EXPECT_FALSE(raw.Loaded());
  raw.Load();
  raw.ComboSampleRates.setListIndex(10);
  EXPECT_EQ(raw.ComboSampleRates.Text(), "96000");
  raw.ComboChannels.setListIndex(1);
  EXPECT_EQ(raw.ComboChannels.Text(), "2 - Stereo");
  raw.CheckBigEndian.setValue(vbChecked);
  raw.CommandOK.Click();
  EXPECT_EQ(std::tuple(raw.m_nSamplerate, raw.m_nChannels, raw.m_bIsBigEndian), std::tuple(96000, 2, 1));
  // Escape cancels; the answers of the last OK stay.
  script().answerModal([](Form&) {
    EXPECT_TRUE(frmRawCodecSettings->CommandCancel.Cancel());  // Escape presses it
    frmRawCodecSettings->CommandCancel.Click();
  });
  raw.Show(vbModal);
  EXPECT_EQ(raw.m_nUserResponse, 2);
  EXPECT_EQ(raw.m_nSamplerate, 96000);
  EXPECT_FALSE(raw.Loaded());

  auto& codecs = frmACMCodecs.get();
  codecs.engine = &f().ActiveSoundEditor1;
  codecs.Load();
  EXPECT_EQ(codecs.Caption(), "choose an encoder and format...");
  auto& acm = f().ActiveSoundEditor1.EncodeFormats().ACM;
  ASSERT_EQ(codecs.ComboCodecs.ListCount(), acm.CodecsCount());
  for (int c = acm.CodecsCount() - 1; c >= 0; --c) {
    codecs.ComboCodecs.setListIndex(c);
    EXPECT_EQ(codecs.ComboCodecFormats.ListCount(), acm.FormatsCount(c)) << c;
    EXPECT_EQ(codecs.ComboCodecFormats.ListIndex(), acm.FormatsCount(c) > 0 ? 0 : -1) << c;
  }
  codecs.CommandOK.Click();
  EXPECT_FALSE(codecs.Loaded());
}

// The engine's hidden commands, driven through their (hidden) menu items.
class EngineCommandsTest : public KalvethTest {
protected:
  EngineWindow& w() { return f().engine; }
  ActiveSoundEditor& e() { return f().ActiveSoundEditor1; }
  void loaded() {
    e().SetSynchronousMode(1);
    ASSERT_EQ(e().LoadSound(song("held.wav")), 0);
  }
};

TEST_F(EngineCommandsTest, LoadCommandsAskFirstAndReportFailuresWithThePath) {
  loaded();
  const int32_t length = e().SoundLength();
  // No keeps the sound; each command has its question.
  for (auto [menu, question] : {std::pair{&w().mnuFileLoad, "A file is currently loaded: do you want to clear the wave form and replace?"},
                                {&w().mnuFileLoadRaw, "A file is currently loaded: do you want to clear the wave form and replace?"},
                                {&w().mnuFileLoadFromMemory, "An editing session is actually in memory: do you want to create a new one?"}}) {
    script().answerMsgBox(vbNo);
    menu->Click();
    EXPECT_EQ(script().last().text, question);
    EXPECT_EQ(e().SoundLength(), length);
  }
  // Yes closes the sound first; a cancelled open dialog leaves none.
  script().answerMsgBox(vbYes).cancelFile();
  w().mnuFileLoad.Click();
  EXPECT_EQ(e().SoundLength(), 0);

  // Memory loads: an empty file, a vanished one, one past 2 GiB (never read).
  const QString empty = tempPath("empty.wav");
  writeFile(empty, "");
  script().answerOpen({empty}).answerMsgBox(vbOK);
  w().mnuFileLoadFromMemory.Click();
  EXPECT_EQ(script().last().text, QString("Cannot load file %1 due to error %2").arg(empty).arg(e().LastError()));
  EXPECT_EQ(w().m_byteBuffer.size(), 1);
  const QString gone = tempPath("gone.wav");
  script().answerOpen({gone}).answerMsgBox(vbOK);
  w().mnuFileLoadFromMemory.Click();
  EXPECT_EQ(script().last().text, QString("Cannot load file %1 due to error %2").arg(gone).arg(soundeditor::ErrFileMissing));
  const QString huge = tempPath("huge.raw");
  {
    QFile big(huge);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(qint64(1) << 31));  // sparse
  }
  script().answerOpen({huge}).answerMsgBox(vbOK);
  w().mnuFileRawLoadFromMemory.Click();
  EXPECT_EQ(script().last().text, QString("Cannot load file %1 due to error %2").arg(huge).arg(soundeditor::ErrTooLong));
  EXPECT_TRUE(w().m_byteBuffer.isEmpty());

  // A sound file through memory, then a raw one with the dialog's answers; Escape loads nothing.
  const QString good = song("memory.wav", 22050);
  script().answerOpen({good});
  w().mnuFileLoadFromMemory.Click();
  EXPECT_EQ(w().m_byteBuffer.size(), QFileInfo(good).size() + 1);
  EXPECT_EQ(e().SampleRate(), 22050);
  const QString rawFile = tempPath("tone.raw");
  writeFile(rawFile, QByteArray(8000, '\x10'));
  script().answerMsgBox(vbYes).answerOpen({rawFile}).answerModal([](Form&) { frmRawCodecSettings->CommandCancel.Click(); });
  w().mnuFileRawLoadFromMemory.Click();
  EXPECT_EQ(e().SoundLength(), 0);
  EXPECT_EQ(w().m_byteBuffer.size(), 8001);  // read before the question
  script().answerOpen({rawFile}).answerModal([](Form&) {
    frmRawCodecSettings->ComboSampleRates.setListIndex(1);  // 8000
    frmRawCodecSettings->ComboChannels.setListIndex(1);
    frmRawCodecSettings->CommandOK.Click();
  });
  w().mnuFileLoadRaw.Click();
  EXPECT_EQ(e().SampleRate(), 8000);
  EXPECT_EQ(e().Channels(), 2);
}

TEST_F(EngineCommandsTest, PastesMarksAndExport) {
  QGuiApplication::clipboard()->clear();
  script().answerMsgBox(vbOK);
  w().mnuEditPaste.Click();
  EXPECT_EQ(script().last().text, "Cannot load from system clipboard");
  loaded();
  const int32_t length = e().SoundLength();
  for (auto [menu, verb] : {std::pair{&w().mnuEditPasteInsert, "pastes"}, {&w().mnuEditPasteMix, "mixes"}}) {
    script().answerMsgBox(vbNo);
    menu->Click();
    const auto q = script().last();
    EXPECT_EQ(q.title, "Conformation...");
    EXPECT_EQ(q.buttons, vbYesNoCancel);
    EXPECT_EQ(q.icon, vbExclamation);
    EXPECT_EQ(q.text, QString("This function inserts/ %1 a section (at cursor point of the loaded file)\r\n that you have "
                              "previsously copied into the Wins clipboard.\r\n\r\nDo you have a portion copied?").arg(verb));
    script().answerMsgBox(vbYes).answerMsgBox(vbOK);
    menu->Click();
    EXPECT_EQ(script().last().text, "Cannot paste from system clipboard");
  }
  EXPECT_EQ(e().SoundLength(), length);
  // Copy, then Paste appends; Undo takes it back.
  w().mnuEditSelectAll.Click();
  w().mnuEditCopy.Click();
  w().mnuEditRemoveSel.Click();
  w().mnuEditPaste.Click();
  EXPECT_EQ(e().SoundLength(), 2 * length);
  w().mnuUndo2.Click();
  EXPECT_EQ(e().SoundLength(), length);

  // Mark at position 0: no line. Clear Marks while playing (the File menu disabled) does not
  // analyse again; when idle it does.
  w().mnuMark.Click();
  EXPECT_EQ(w().intMarkCount, 0);
  // The status label shows whether an analysis ran.
  w().LabelStatus.setCaption("before");
  w().mnuFile.setEnabled(false);
  w().mnuClear.Click();
  EXPECT_EQ(w().LabelStatus.Caption(), "before");
  w().mnuFile.setEnabled(true);
  w().mnuClear.Click();
  EXPECT_NE(w().LabelStatus.Caption(), "before");

  // Export: index 1 names an MP3 and shows its dialog; 3 fills the export dialog with OGG.
  script().answerSave(tempPath("x"), 1);
  w().mnuFileExport.Click();
  EXPECT_EQ(w().strExportFile, tempPath("x") + ".mp3");
  EXPECT_TRUE(frmMP3_Export->Visible());
  frmMP3_Export->Hide();
  script().answerSave(tempPath("y.ogg"), 3);
  w().mnuFileExport.Click();
  EXPECT_EQ(frmExport->txtFullPath.Text(), tempPath("y.ogg"));
  EXPECT_EQ(frmExport->ComboFormats.ListIndex(), 3);
  EXPECT_TRUE(frmExport->Visible());
}

}  // namespace
