// The tools menu: programs started by name from the program folder (recorded starts), missing ones
// ignored silently, the boxes before the album maker, click remover and half speed, the windows
// it opens, the normalise dialog, and speed conversions on a real document.
#include "editor/tools/tests/ToolsTestHost.h"
#include "editor/tools/windows/frmToolsMenu.h"

#include <QFile>

namespace quorvel::test {

using namespace suite::test;

namespace {
// Written in menu order, because the start test compares the recorded starts with this list as a
// whole. It has 15 names for the 18 entries of startEntries(); the disc burner, label maker and
// cover maker have none here.
const QStringList kSuitePrograms = {"Kalveth",  "Tessomar", "converter", "ripper",   "Trellic",
                                    "Zentova",  "Festoran", "Orsinade",  "Ulbrane",  "Plenvic",
                                    "Prundle",  "Sorvanne", "Haldrune",  "Wembrick", "Morquel"};
constexpr int kRate = 44100;
}  // namespace

// Fixture for the global frmToolsMenu. It points SUITE_PROGRAM_DIR at an empty folder, so a
// program counts as installed only if the test calls installProgram(). The variable and
// editor::nEffectCode outlive a single test and are therefore reset in TearDown.
class ToolsMenuTest : public platform::ui::test::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    savedProgramDir_ = qgetenv("SUITE_PROGRAM_DIR");
    programDir_ = tempPath("programs");
    QDir().mkpath(programDir_);
    qputenv("SUITE_PROGRAM_DIR", programDir_.toLocal8Bit());
    host_ = std::make_unique<TestHost>(tempPath("work"));
    // TestHost is passed twice because it implements both interfaces the menu needs, the effect
    // host and the tools host.
    frmToolsMenu->Attach(*host_, *host_);
    editor::nEffectCode = 0;
  }
  void TearDown() override {
    UiTest::TearDown();
    host_.reset();
    qputenv("SUITE_PROGRAM_DIR", savedProgramDir_);
    editor::nEffectCode = 0;
  }

  void installProgram(const QString& name) {
    QFile f(QDir(programDir_).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A script that ends at once with success, so even a real start would do nothing.
    f.write("#!/bin/sh\nexit 0\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
  }

  // Every entry that starts a program, in the menu's order.
  std::vector<Menu*> startEntries() {
    auto& m = frmToolsMenu.get();
    // Keep this in menu order: the tests choose the entries one after another and compare the
    // order of the starts.
    return {&m.mnuKalveth,  &m.mnuTessomar, &m.mnuConverter, &m.mnuDiscBurner, &m.mnuRipper,
            &m.mnuLabelMaker, &m.mnuCoverMaker, &m.mnuTrellic, &m.mnuZentova, &m.mnuFestoran,
            &m.mnuOrsinade, &m.mnuUlbrane,  &m.mnuPlenvic,   &m.mnuPrundle,    &m.mnuSorvanne,
            &m.mnuHaldrune, &m.mnuWembrick, &m.mnuMorquel};
  }

  // A mono tone of `seconds` as the document.
  void loadTone(double seconds) {
    const QString wav = tempPath("tone.wav");
    ASSERT_TRUE(writeWav(wav, sine(440, seconds, kRate)));
    ASSERT_EQ(doc().Open(wav), 0);
  }
  AudioEditor2& doc() { return host_->AudioEditor1(); }
  EditorPosition& pos() { return doc().Position(); }

  QString programDir_;
  QByteArray savedProgramDir_;
  std::unique_ptr<TestHost> host_;
};

TEST_F(ToolsMenuTest, StartsEachSuiteProgramByNameWithNoArguments) {
  for (const QString& p : kSuitePrograms) installProgram(p);
  // True is expected for the three entries without a program as well, so the result says that the
  // entry ran, not that something was started.
  for (Menu* m : startEntries()) EXPECT_TRUE(m->choosePopupItem()) << m->Name().toStdString();

  QStringList started;
  for (const auto& e : StartLog::entries()) {
    EXPECT_TRUE(e.args.isEmpty());
    started << QFileInfo(e.program).fileName();
    EXPECT_EQ(QFileInfo(e.program).absolutePath(), programDir_);
  }
  // Menu order; the maker's three outside programs are not installed and start nothing.
  EXPECT_EQ(started, kSuitePrograms);
  EXPECT_TRUE(script().shown().empty());
}

TEST_F(ToolsMenuTest, MissingProgramsAreIgnoredWithoutAMessage) {
  // The last entry of the list is the one installed, so its start also shows that the 17 missing
  // programs before it did not stop anything.
  installProgram("Morquel");
  for (Menu* m : startEntries()) m->choosePopupItem();
  ASSERT_EQ(StartLog::entries().size(), 1u);
  EXPECT_EQ(QFileInfo(StartLog::entries()[0].program).fileName(), "Morquel");
  EXPECT_TRUE(script().shown().empty());
  EXPECT_TRUE(host_->visibleWindows().isEmpty());
}

TEST_F(ToolsMenuTest, SameEntryTwiceStartsTwoInstances) {
  installProgram("Plenvic");
  frmToolsMenu->mnuPlenvic.choosePopupItem();
  frmToolsMenu->mnuPlenvic.choosePopupItem();
  // Starts are not limited to one instance; each choice is recorded separately.
  EXPECT_EQ(StartLog::entries().size(), 2u);
}

TEST_F(ToolsMenuTest, PoppedUpMenuRunsTheChosenEntry) {
  installProgram("Morquel");
  auto& m = frmToolsMenu.get();
  // The popup is answered by the entry's name, and the answer has to be waiting before PopupMenu
  // is called.
  script().answerPopup("mnuMorquel");
  StandInForm owner("frmMain", "Quorvel");
  owner.PopupMenu(m.mnuTools);
  EXPECT_EQ(script().last().kind, DialogScript::Kind::Popup);
  EXPECT_EQ(script().last().items.first(), "Audio File Conversion");
  ASSERT_EQ(StartLog::entries().size(), 1u);
  EXPECT_EQ(QFileInfo(StartLog::entries()[0].program).fileName(), "Morquel");
  owner.Unload();
}

TEST_F(ToolsMenuTest, CaptionsKeepTheirBlanks) {
  auto& m = frmToolsMenu.get();
  // The trailing and doubled blanks and the "&" access keys are part of the captions, so these
  // comparisons are exact on purpose.
  EXPECT_EQ(m.mnuRecorders.Caption(), "Recorders - Specialized ");
  EXPECT_EQ(m.mnuClickRemoval.Caption(), "Start 'big click' removal scrolling ");
  EXPECT_EQ(m.mnuFileChopper.Caption(), "File Chopper (visual method  to split audio files: uses the Editor)");
  EXPECT_EQ(m.mnuUlbrane.Caption(), "Playlist Player and Manager");
  EXPECT_EQ(m.mnuWembrick.Caption(), "Wembrick Recorder (Wins Vista, 7, 8 and 10 only!)");
  EXPECT_EQ(m.mnuChoppers.Caption(), "File Cho&ppers / Combining");
  std::vector<QString> top;
  // Goes through the direct children of mnuTools only, which checks their order as well as their
  // text.
  for (Menu* item : m.mnuTools.Items()) top.push_back(item->Caption());
  EXPECT_EQ(top, (std::vector<QString>{"Audio File Conversion", "CD Tools", "File Cho&ppers / Combining",
                                      "ID Tagging", "Players/ Playlist Managment", "Recorders - Specialized ",
                                      "Vinyl Stuff", "Morquel"}));
}

TEST_F(ToolsMenuTest, EntriesOpenTheirWindowsModeless) {
  auto& m = frmToolsMenu.get();
  const std::vector<std::pair<Menu*, QString>> cases = {{&m.mnuFileChopper, "frmMarkers"},
                                                        {&m.mnuSampleLoop, "frmJoiner2"},
                                                        {&m.mnuTimedRecording, "frmSetup"},
                                                        {&m.mnuCrackle, "frmCrakleFilter"}};
  for (auto& [entry, name] : cases) {
    entry->choosePopupItem();
    // Windows opened in earlier rounds stay visible, so the test asks whether the list contains
    // the name instead of comparing the whole list.
    EXPECT_TRUE(host_->visibleWindows().contains(name)) << name.toStdString();
  }
  EXPECT_TRUE(script().shown().empty());
}

TEST_F(ToolsMenuTest, AlbumMakerAsksFirstWithNoAsDefault) {
  script().answerMsgBox(vbNo);
  frmToolsMenu->mnuAlbumMaker.choosePopupItem();
  const auto& box = script().last();
  EXPECT_EQ(box.title, "Conformation");
  EXPECT_EQ(box.text, "This tool uses the editor to load selected files.\r\n"
                      "If any file is currently loaded - it will be included as the first file.\r\n\r\nReady?  ");
  EXPECT_EQ(box.buttons, vbYesNo);
  EXPECT_EQ(box.icon, vbExclamation);
  // Buttons are counted from 0, so 1 is No: pressing Enter by mistake does not start the album
  // maker.
  EXPECT_EQ(box.defaultButton, 1);
  // Checked between the two answers: No must open nothing, and the same entry followed by Yes
  // opens exactly one window.
  EXPECT_TRUE(host_->visibleWindows().isEmpty());

  script().answerMsgBox(vbYes);
  frmToolsMenu->mnuAlbumMaker.choosePopupItem();
  EXPECT_EQ(host_->visibleWindows(), QStringList{"frmJoiner"});
}

TEST_F(ToolsMenuTest, ClickRemoverAsksWhetherTheHelpWasRead) {
  script().answerMsgBox(vbNo);
  frmToolsMenu->mnuClickRemoval.choosePopupItem();
  EXPECT_EQ(script().last().title, "Ready?");
  EXPECT_EQ(script().last().icon, vbQuestion);
  EXPECT_EQ(script().last().text,
            "This function requires some action and understanding on your part.\r\n\r\n"
            "Have you read the Help (or reviewed the tutorial video) and ready to begin?  ");
  // As with the album maker, refusing leaves every window closed, so the one seen after Yes comes
  // from the second choice.
  EXPECT_TRUE(host_->visibleWindows().isEmpty());
  script().answerMsgBox(vbYes);
  frmToolsMenu->mnuClickRemoval.choosePopupItem();
  EXPECT_EQ(host_->visibleWindows(), QStringList{"frmSpeed"});
}

TEST_F(ToolsMenuTest, NormalizeShowsTheEffectWindowInNormaliseMode) {
  frmToolsMenu->mnuNormalize.choosePopupItem();
  EXPECT_EQ(editor::nEffectCode, 4);
  Form& effects = host_->window(ToolWindow::Effects);
  EXPECT_TRUE(effects.Visible());
  // The host created this window as "Effect setting...", so the new caption shows that the menu
  // entry set it up for normalising.
  EXPECT_EQ(effects.Caption(), "Normalize Effect setting...");
}

TEST_F(ToolsMenuTest, SpeedConversionsChangeTheWholeSoundWhenNothingIsSelected) {
  struct Case {
    Menu* entry;
    double percent;
    bool warns;
  };
  auto& m = frmToolsMenu.get();
  for (const Case& c : {Case{&m.mnuHalfSpeed, 50, true}, Case{&m.mnu78Convert, 173, false},
                        Case{&m.mnuDoubleSpeed, 200, false}}) {
    SCOPED_TRACE(c.percent);
    // Reloaded in every round, so each factor applies to a fresh two-second tone and the selection
    // left by the previous conversion is gone.
    loadTone(2.0);
    const int64_t before = pos().TotalSamples();
    ASSERT_FALSE(pos().Selected());
    // Only half speed shows a warning, so only that case queues an answer.
    if (c.warns) script().answerMsgBox(vbOK);
    c.entry->choosePopupItem();
    // Length changes inversely to speed. From 88200 samples, 50 percent gives 176400, 173 percent
    // about 50983 and 200 percent 44100.
    const double expected = before * 100.0 / c.percent;
    EXPECT_NEAR(double(pos().TotalSamples()), expected, expected * 0.01);
    EXPECT_TRUE(pos().Selected());
    EXPECT_EQ(pos().StartSelect(), 0);
    EXPECT_EQ(pos().EndSelect(), pos().TotalSamples());
    // Speed and pitch change together: the tone moves by the same factor.
    const QString saved = tempPath("converted.wav");
    ASSERT_EQ(doc().Save(saved), 0);
    const Sound out = readWav(saved);
    ASSERT_FALSE(out.samples.empty());
    // The 440 Hz tone must move to 220, about 761 and 880 Hz, within 3 percent. A change of length
    // that kept the pitch would fail here.
    EXPECT_NEAR(dominantFrequency(out.channel(0), out.rate), 440 * c.percent / 100, 440 * c.percent / 100 * 0.03);
  }
}

TEST_F(ToolsMenuTest, SpeedConversionWithASelectionChangesOnlyTheSelection) {
  loadTone(2.0);
  pos().setSelected(true);
  pos().setStartSelect(kRate / 2);
  pos().setEndSelect(kRate);
  const int64_t before = pos().TotalSamples();
  frmToolsMenu->mnuDoubleSpeed.choosePopupItem();
  // The selection from 22050 to 44100 holds 22050 samples and shrinks to 11025, which is kRate /
  // 4, so about 88200 - 11025 = 77175 remain. The tolerance is 441 samples.
  EXPECT_NEAR(double(pos().TotalSamples()), double(before - kRate / 4), kRate * 0.01);
  EXPECT_EQ(pos().StartSelect(), kRate / 2);
}

TEST_F(ToolsMenuTest, HalfSpeedCancelledLeavesTheDocumentAlone) {
  loadTone(1.0);
  // A selection smaller than the sound is set first, so the test would notice if the entry
  // selected everything before the user had agreed.
  pos().setSelected(true);
  pos().setStartSelect(100);
  pos().setEndSelect(2000);
  const int64_t before = pos().TotalSamples();
  script().answerMsgBox(vbCancel);
  frmToolsMenu->mnuHalfSpeed.choosePopupItem();
  const auto& box = script().last();
  EXPECT_EQ(box.title, "CAUTION!");
  EXPECT_EQ(box.buttons, vbOKCancel);
  EXPECT_EQ(box.icon, vbExclamation);
  EXPECT_TRUE(box.text.startsWith("This function requies LOT'S of computer power!\r\n\r\n"));
  EXPECT_TRUE(box.text.endsWith("\r\n\r\nProceed?  "));
  EXPECT_EQ(pos().TotalSamples(), before);
  EXPECT_EQ(pos().StartSelect(), 100);
  EXPECT_EQ(pos().EndSelect(), 2000);
}

}  // namespace quorvel::test
