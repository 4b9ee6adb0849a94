// The marker, chopper, album, loop and mail entries of the real main window show their windows,
// and adding a marker from the Edit menu marks the open document.
#include "WindowFixture.h"

#include "editor/tools/joiner/frmJoiner.h"
#include "editor/tools/joiner/frmJoiner2.h"
#include "editor/tools/mail/frmSendMail.h"
#include "editor/tools/markers/frmMarkers.h"
#include "editor/tools/markers/frmMarkersJust.h"
#include "editor/tools/windows/ToolsHost.h"

namespace quorvel::test {
namespace {

// Drives the real main window through its menu entries, with each file dialog or message box
// answered from a script that has to be loaded beforehand. The tests work on a document that
// opened() writes and loads: one second of stereo tones, 44100 frames, at amplitude 0.25. What an
// entry did is then read from the editor's markers, samples and dialogs, from the visibility of
// the other windows, or from the log of started addresses.
class CompanionMenusTest : public WindowTest {
protected:
  frmMainForm& opened() {
    const QString path = tempPath("doc.wav");
    EXPECT_TRUE(writeWav(path, stereoTones(440, 660, 1.0, 44100, 0.25)));
    frmMainForm& w = win();
    // The answer is queued before the entry is chosen, because the dialog opens inside choose()
    // and takes its path from the script.
    script().answerOpen({path});
    w.mnuOpen.choose();
    return w;
  }
};

TEST_F(CompanionMenusTest, AddAMarkerFromTheEditMenuAndShowTheList) {
  frmMainForm& w = opened();
  // Frame 22050 is the middle of the 44100-frame document, so a marker found there was placed at
  // the cursor and not at the start.
  w.editor().Position().setCurrentPosition(22050);
  ASSERT_TRUE(w.mnuMarkerADD.choose());
  EXPECT_EQ(w.editor().Markers().Count(), 1);
  EXPECT_EQ(w.editor().Markers().Position(), 22050);
  EXPECT_FALSE(frmMarkersJust->Visible());
  ASSERT_TRUE(w.mnuMarkersSHOW.choose());
  EXPECT_TRUE(frmMarkersJust->Visible());
  EXPECT_EQ(w.mnuMarkers2.Caption(), "Markers");
}

TEST_F(CompanionMenusTest, EachEntryShowsItsWindow) {
  struct Case {
    const char* name;
    // A pointer to member lets the table be built before opened() has returned a window to apply
    // it to.
    Menu frmMainForm::*item;
    std::function<Form&()> window;
  };
  const Case cases[] = {
      {"chopper", &frmMainForm::mnuSplit_it, [] () -> Form& { return frmMarkers.get(); }},
      {"sample and loop", &frmMainForm::mnuLoopSample, [] () -> Form& { return frmJoiner2.get(); }},
      {"marker list", &frmMainForm::mnuView, [] () -> Form& { return frmMarkersJust.get(); }},
      {"mail", &frmMainForm::mnuSendeMail, [] () -> Form& { return frmSendMail.get(); }},
  };
  frmMainForm& w = opened();
  for (const Case& c : cases) {
    ASSERT_TRUE((w.*c.item).choose()) << c.name;
    EXPECT_TRUE(c.window().Visible()) << c.name;
    // Unloaded after its check, so that no window stays open into the next case.
    c.window().Unload();
  }
}

TEST_F(CompanionMenusTest, PasteAndMixFromFileChangeTheDocumentOnlyWithADecodableFile) {
  frmMainForm& w = opened();
  auto all = [&] {
    const int64_t n = w.editor().Position().TotalSamples();
    std::vector<float> x(size_t(n * 2));
    // read() counts in frames while the vector holds interleaved stereo, hence n * 2 floats: 88200
    // for the opening document.
    w.editor().document().read(0, n, x.data());
    return x;
  };
  const std::vector<float> before = all();
  const QString clip = tempPath("clip.wav");
  ASSERT_TRUE(writeWav(clip, stereoTones(440, 660, 0.5, 44100, 0.9)));
  const QString junk = write(tempPath("junk.wav"), "RIFF nothing of a sound");

  // Cancelled dialogs and an undecodable file change nothing.
  script().cancelFile();
  w.mnuPasteFromFile.choose();
  script().cancelFile();
  w.mnuMixFromFile.choose();
  EXPECT_EQ(script().last().title, "Open ...");
  EXPECT_EQ(script().last().filter, "Wav Files (*.wav)|*.wav|MP3 Files (*.mp3)|*.mp3");
  script().answerOpen({junk});
  w.mnuPasteFromFile.choose();
  script().answerOpen({junk});
  w.mnuMixFromFile.choose();
  // One comparison covers both cancelled dialogs and both undecodable files, since a change by any
  // of the four would still show here.
  EXPECT_EQ(all(), before);

  // Paste inserts at the cursor: the length grows by the file's, the rest is sample-identical.
  w.editor().Position().setCurrentPosition(11025);
  script().answerOpen({clip});
  w.mnuPasteFromFile.choose();
  const std::vector<float> pasted = all();
  // The clip is half a second, 22050 frames or 44100 floats, so the document grows from 88200 to
  // 132300 floats.
  ASSERT_EQ(pasted.size(), before.size() + 22050 * 2);
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + 11025 * 2, pasted.begin()));
  // The old tail, from frame 11025 on, has to reappear 22050 frames later, at frame 33075.
  EXPECT_TRUE(std::equal(before.begin() + 11025 * 2, before.end(), pasted.begin() + (11025 + 22050) * 2));
  EXPECT_NEAR(peak(std::vector<float>(pasted.begin() + 11025 * 2, pasted.begin() + 33075 * 2)), 0.9, 0.01);

  // Mix adds both at 100 %, held at full scale (the file's tone is the document's, 3.6 times louder).
  w.editor().Position().setSelected(false);
  w.editor().Position().setCurrentPosition(0);
  script().answerOpen({clip});
  w.mnuMixFromFile.choose();
  const std::vector<float> mixed = all();
  ASSERT_EQ(mixed.size(), pasted.size());
  // The indices count floats and stay below 22050, where the pasted document still equals the
  // original. Beyond that the clip itself lies underneath and the factor 3.6 (0.9 / 0.25) would no
  // longer describe the sum.
  for (size_t i : {size_t(101), size_t(5000), size_t(20000)})
    EXPECT_NEAR(mixed[i], std::clamp(pasted[i] + before[i] * 3.6f, -1.0f, 1.0f), 2e-3) << i;
  // Unclamped, the sum would peak at 0.25 + 0.9 = 1.15, so a peak of 1.0 proves the limit was
  // applied.
  EXPECT_NEAR(peak(std::vector<float>(mixed.begin(), mixed.begin() + 20000)), 1.0, 1e-4);
}

TEST_F(CompanionMenusTest, VerticalZoomItemsCarryNoCheckAndWebItemsOpenOnlyTheirWebAddress) {
  frmMainForm& w = opened();
  Menu* items[] = {&w.mnuZoomNormal, &w.mnuZoomVert25, &w.mnuZoomVertical50, &w.mnuZoomVert100};
  for (Menu* chosen : items) {
    chosen->Click();
    for (Menu* m : items) EXPECT_FALSE(m->Checked()) << m->Caption().toStdString();
  }

  // Empty settings: nothing opens. Only http and https go to the desktop's opener.
  for (Menu* m : {&w.mnuTuts, &w.mnuOnlineSupport, &w.mnuMembers}) m->Click();
  script().answerMsgBox(vbOK);
  w.mnuPublish.Click();
  EXPECT_TRUE(StartLog::entries().empty());
  setConfig("TutorialsPage", "https://example.org/tutorials");
  setConfig("SupportPage", "file:///etc/passwd");
  setConfig("MembershipPage", "javascript:alert(1)");
  setConfig("PublishPage", "http://example.org/publish");
  for (Menu* m : {&w.mnuTuts, &w.mnuOnlineSupport, &w.mnuMembers}) m->Click();
  script().answerMsgBox(vbOK);
  w.mnuPublish.Click();
  // Four addresses are set but the file: and javascript: ones are dropped, which leaves two
  // entries in click order: tutorials, then publish.
  ASSERT_EQ(StartLog::entries().size(), 2u);
  EXPECT_EQ(StartLog::entries()[0].address, "https://example.org/tutorials");
  EXPECT_EQ(StartLog::entries()[1].address, "http://example.org/publish");
}

}  // namespace
}  // namespace quorvel::test
