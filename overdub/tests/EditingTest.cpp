// The decks' command surface through the real window: the pop-ups' entries, clipboard between
// the decks, the silence, reverse and fade commands (measured on the sound), undo and redo, deck
// 1's keys, progress and the selection tool tip, and the mixdown panel.
#include "PrundleFixture.h"

#include "overdub/frmContolPanel.h"

namespace overdub::test {
namespace {

// Drives the decks' commands through the real window by pop-up entries, buttons and keys, then
// reads the result from the deck's document, its position object and the script's record of
// dialogs. Positions and lengths are in frames, and the loaded sounds run at 44100 Hz, so 44100 is
// one second; sample vectors are interleaved, so a stereo frame takes two entries. An answer must
// be queued in the script before the command that shows its dialog. The mixdown tests build on the
// same class and add a helper that opens the mix panel.
class EditingTest : public PrundleTest {
protected:
  // The answer is queued before the click because the click itself shows the menu. The script's
  // latest record is then that menu, and its entries are returned in order, so callers compare
  // captions, order and separators at once.
  QStringList popup(SMButton& b) {
    script().answerPopup("");
    b.Click();
    return script().last().items;
  }
};

TEST_F(EditingTest, PopupsOfferExactlyTheirEntries) {
  frmMainForm& w = win();
  EXPECT_EQ(popup(w.BtnEnh3), (QStringList{"Open", "New", "Save", "Save As", "Save Selected As"}));
  EXPECT_EQ(popup(w.Button4), (QStringList{"Open", "New", "Save", "Save As", "Save Selected As"}));
  EXPECT_EQ(popup(w.BtnEnh2), (QStringList{"Copy", "Cut", "Delete Selected", "Paste", "Paste from File", "Select All",
                                           "-", "Mix", "Mix from File", "-"}));
  EXPECT_EQ(popup(w.Button5), (QStringList{"Copy", "Cut", "Delete Selected", "Paste", "Paste from file", "Select All",
                                           "-", "Mix", "Mix from File", "-"}));
  EXPECT_EQ(popup(w.BtnEnh6),
            (QStringList{"Amplify -", "Amplify +", "Chorus", "Echo", "Fade - (loud to soft)", "Fade + (soft to loud)",
                         "Fade + and - / automatic", "Flanger", "Insert Silence", "Normalize", "Reverb", "Reverse",
                         "Time Shift", "Vibrato", "Vocal Reducer"}));
  EXPECT_EQ(popup(w.Button6), (QStringList{"Amplify -", "Amplify +", "Fade - (loud to soft)", "Fade + (soft to loud)",
                                           "Insert Silence", "Normalize"}));
  EXPECT_EQ(w.mnuInsSilence.Items().size(), 2u);
  EXPECT_EQ(w.silence_selected.Caption(), "Within selected ");
}

TEST_F(EditingTest, OneClipboardForBothDecksAndSelectAll) {
  frmMainForm& w = win();
  loadTone(1, 440, 0.5);
  load(2);
  select(1, 0, 4410);
  w.mnuCopy.choosePopupItem();
  // With no selection and the position at 0, the pasted frames land at the very start, which is
  // what lets the next check compare frames 0 to 4410 of both decks directly.
  pos(2).setSelected(false);
  pos(2).setCurrentPosition(0);
  w.mnuPaste2.choosePopupItem();
  EXPECT_EQ(pos(2).TotalSamples(), 44100 + 4410);
  EXPECT_EQ(document(2, 0, 4410).samples, document(1, 0, 4410).samples);
  w.mnuSelectAll2.choosePopupItem();
  EXPECT_TRUE(pos(2).Selected());
  EXPECT_EQ(pos(2).EndSelect(), 44100 + 4410);
  // The cut puts all 48510 frames of deck 2 on the shared clipboard, replacing the 4410 copied
  // earlier. Pasting them into deck 1 gives 44100 + 48510 = 92610 frames, the 44100 * 2 + 4410
  // expected below.
  w.mnuCut2.choosePopupItem();
  EXPECT_EQ(pos(2).TotalSamples(), 0);
  pos(1).setSelected(false);
  pos(1).setCurrentPosition(0);
  w.mnuPaste.choosePopupItem();
  EXPECT_EQ(pos(1).TotalSamples(), 44100 * 2 + 4410);
  // Zoom + shows less of the sound; Zoom - all of it.
  select(1, 0, 4410);
  w.BtnEnh9.Click();
  EXPECT_LT(pos(1).RangeEnd() - pos(1).RangeStart(), pos(1).TotalSamples());
  w.BtnEnh10.Click();
  EXPECT_EQ(pos(1).RangeEnd() - pos(1).RangeStart(), pos(1).TotalSamples());
}

TEST_F(EditingTest, SilenceReverseAndFadesMeasuredOnTheSound) {
  frmMainForm& w = win();
  loadTone(1, 440, 0.5);
  pos(1).setCurrentPosition(22050);
  // The silence goes in at the current position, frame 22050, and adds 88200 frames (two seconds).
  // The 441 frames just before it, 10 ms, must still hold the tone at nearly its 0.5 peak.
  w.mnuSilenceSet.choosePopupItem();
  EXPECT_EQ(pos(1).TotalSamples(), 44100 + 88200);
  EXPECT_EQ(peak(document(1, 22050, 88200).samples), 0.0);
  EXPECT_GT(peak(document(1, 22050 - 441, 441).samples), 0.4);
  EXPECT_FALSE(pos(1).Selected());

  loadTone(1, 440, 0.5);
  const Sound before = document(1);
  select(1, 1000, 2000);
  w.silence_selected.choosePopupItem();
  const Sound after = document(1);
  EXPECT_EQ(peak(document(1, 1000, 1000).samples), 0.0);
  // Only frames 1000 to 2000 may change. In interleaved stereo these are entries 2000 to 4000, so
  // everything before 2000 and from 4000 on must equal the earlier copy exactly.
  EXPECT_TRUE(std::equal(after.samples.begin(), after.samples.begin() + 2000, before.samples.begin()));
  EXPECT_TRUE(std::equal(after.samples.begin() + 4000, after.samples.end(), before.samples.begin() + 4000));
  EXPECT_FALSE(pos(1).Selected());

  // The two-tone sound is used here rather than a single tone because its frames differ from one
  // another, so a misplaced frame shows up in the comparison.
  load(1);
  const Sound fwd = document(1);
  select(1, 100, 1100);
  w.reverse.choosePopupItem();
  const Sound rev = document(1, 100, 1000);
  // Frame i of the reversed range must be frame 1099 - i of the original: i = 0 takes frame 1099
  // and i = 999 takes frame 100, as the selection's end is exclusive. The left channel is
  // compared.
  for (int64_t i = 0; i < 1000; ++i)
    ASSERT_EQ(rev.samples[size_t(i * 2)], fwd.samples[size_t((1099 - i) * 2)]) << i;
  EXPECT_FALSE(pos(1).Selected());

  loadTone(2, 440, 0.5);
  w.mnuFade_plus2.choosePopupItem();
  EXPECT_LT(peak(document(2, 0, 441).samples), 0.02);
  EXPECT_NEAR(peak(document(2, 44100 - 441, 441).samples), 0.5, 0.02);

  loadTone(1, 440, 0.5, 1.2);
  const Sound flat = document(1);
  w.mnuFadeFunction.choosePopupItem();
  const Sound faded = document(1);
  // The sound is 1.2 s long, 52920 frames, so a sixth is 8820 frames or 17640 entries. The fades
  // may touch only the first and last sixth; one extra frame (two entries) is left out at each
  // edge of the unchanged middle.
  const size_t sixth = size_t(44100 * 1.2 / 6) * 2;
  EXPECT_TRUE(std::equal(faded.samples.begin() + sixth + 2, faded.samples.end() - sixth - 2, flat.samples.begin() + sixth + 2));
  EXPECT_LT(std::abs(faded.samples[2]), 0.01);
  EXPECT_FALSE(pos(1).Selected());
}

TEST_F(EditingTest, WhilePlayingDeck1StopsActsOnTheWholeSoundAndPlaysAgain) {
  frmMainForm& w = win();
  loadTone(1, 440, 0.5);
  w.BtnEnh20.Click();
  play(80);
  // Nothing is selected, so the command that otherwise silences a selection takes the whole sound.
  // The timer and the player's status then show that playback was started again after the edit.
  w.silence_selected.choosePopupItem();
  EXPECT_EQ(peak(document(1).samples), 0.0);
  EXPECT_TRUE(w.TimerPosition.Enabled());
  EXPECT_EQ(w.Mp3play1().GetPlayerStatus(0), 1);
  // Fades are refused while playing.
  select(1, 0, 100);
  script().answerMsgBox(vbOK);
  w.mnuFade1.choosePopupItem();
  EXPECT_EQ(script().last().text, "Can not apply this effect while playing.");
  EXPECT_EQ(script().last().icon, 0);
  // The refused fade still drops the selection made just before it.
  EXPECT_FALSE(pos(1).Selected());
  w.BtnEnh22.Click();
}

TEST_F(EditingTest, UndoRedoRestoreTheSoundAndDeck2KeepsPlaying) {
  frmMainForm& w = win();
  load(1);
  const Sound original = document(1);
  select(1, 0, 1000);
  w.mnuDeleteSelected.choosePopupItem();
  const Sound cut = document(1);
  w.BtnEnh12.Click();
  EXPECT_EQ(document(1).samples, original.samples);
  w.BtnEnh13.Click();
  EXPECT_EQ(document(1).samples, cut.samples);

  load(2);
  select(2, 0, 1000);
  w.mnuDelete2.choosePopupItem();
  w.Button21.Click();
  play(80);
  // Undo on deck 2 while it plays brings back the 1000 deleted frames, and the running timer shows
  // that playback was not ended by it.
  w.Button10.Click();
  EXPECT_TRUE(w.TimerPosition2.Enabled());
  EXPECT_EQ(pos(2).TotalSamples(), 44100);
  w.Button24.Click();
}

TEST_F(EditingTest, Deck1KeysWhateverHasTheFocus) {
  frmMainForm& w = win();
  load(1);
  load(2);
  // Each key is sent with the lyrics pane as the focused control, yet must act on deck 1. The
  // lengths follow step by step: pasting at 0 doubles 44100 to 88200, then each removal of a
  // 100-frame selection gives 88100 and 88000.
  w.sendKey('A', vbCtrlMask, &w.Rich);
  EXPECT_TRUE(pos(1).Selected());
  EXPECT_EQ(pos(1).EndSelect(), 44100);
  w.sendKey('C', vbCtrlMask, &w.Rich);
  pos(1).setSelected(false);
  pos(1).setCurrentPosition(0);
  w.sendKey('V', vbCtrlMask, &w.Rich);
  EXPECT_EQ(pos(1).TotalSamples(), 88200);
  select(1, 0, 100);
  w.sendKey('X', vbCtrlMask, &w.Rich);
  EXPECT_EQ(pos(1).TotalSamples(), 88100);
  select(1, 0, 100);
  w.sendKey(46, vbShiftMask | vbCtrlMask, &w.Rich);
  EXPECT_EQ(pos(1).TotalSamples(), 88000);
  select(1, 0, 100);
  // A selection is in place, so a cut would show in the length. Ctrl+X with Shift or Alt added
  // must not count as Ctrl+X, and the length stays 88000.
  w.sendKey('X', vbCtrlMask | vbShiftMask, &w.Rich);
  w.sendKey('X', vbCtrlMask | vbAltMask, &w.Rich);
  EXPECT_EQ(pos(1).TotalSamples(), 88000);
  EXPECT_EQ(pos(2).TotalSamples(), 44100);
  script().cancelFile().cancelFile();
  w.sendKey('O', vbCtrlMask, &w.Rich);
  w.sendKey('S', vbCtrlMask, &w.Rich);
  EXPECT_EQ(script().shownOf(DialogScript::Kind::Open).size(), 1u);
  EXPECT_EQ(script().shownOf(DialogScript::Kind::Save).size(), 1u);
}

TEST_F(EditingTest, ProgressAndTheSelectionToolTip) {
  frmMainForm& w = win();
  // A value of 40 is shown as it is with the hourglass; 100 means finished, so the bar goes back
  // to 0 and the pointer to its default instead of staying full.
  w.editorProgress(40);
  EXPECT_EQ(w.Bar.Value(), 40);
  EXPECT_EQ(w.MousePointer(), int(vbHourglass));
  w.editorProgress(100);
  EXPECT_EQ(w.Bar.Value(), 0);
  EXPECT_EQ(w.MousePointer(), int(vbDefault));
  EXPECT_EQ(frmMainForm::selectionTip(0, 90000),
            "Start: 00:00:00:00 -  End: 00:01:30:00  - Duration(hh:mm:ss): 00:01:30");
  // An empty deck leaves the tool tip alone.
  w.AudioEditor2->setToolTipText("mine");
  w.selectionChanged(w.deck(2));
  EXPECT_EQ(w.AudioEditor2->ToolTipText(), "mine");
  load(2);
  // Frames 22050 and 44100 at 44100 Hz are 500 and 1000 ms. The tool tip and the time display work
  // in milliseconds, while the selection is set in frames.
  select(2, 22050, 44100);
  EXPECT_EQ(w.AudioEditor2->ToolTipText(), frmMainForm::selectionTip(500, 1000));
  EXPECT_EQ(w.s2, 500);
  EXPECT_EQ(w.TimeDisplay2.Time(), 500);
}

TEST_F(EditingTest, PasteAndMixFromFileAndTheirCancels) {
  frmMainForm& w = win();
  load(1);
  script().cancelFile();
  w.mnuPasteFromFile.choosePopupItem();
  EXPECT_EQ(pos(1).TotalSamples(), 44100);
  script().answerOpen({tempPath("deck2.wav")});
  // This load writes the deck2.wav named in the answer queued above, so it must come before the
  // paste. It opens the file directly without a dialog and leaves that answer waiting.
  load(2);
  pos(1).setSelected(false);
  w.mnuPasteFromFile.choosePopupItem();
  EXPECT_EQ(pos(1).TotalSamples(), 88200);
  const QString mp3 = tempPath("in.mp3");
  ASSERT_TRUE(encodeWithFfmpeg(sine(1000, 0.5, 44100, 2, 0.25), mp3));
  script().answerOpen({mp3});
  w.mnuMixeFile2.choosePopupItem();
  EXPECT_EQ(script().last().title, "Open ...");
  EXPECT_EQ(script().last().filter, "Wav Files (*.wav)|*.wav|MP3 Files (*.mp3)|*.mp3|WMA Files (*.wma)|*.wma");
  // Deck 2's own tones lie at 3 and 1234.5 Hz, so a clear 1000 Hz tone in the first half second
  // can only come from the mixed MP3.
  EXPECT_GT(toneAmplitude(document(2, 0, 22050).channel(0), 44100, 1000), 0.05);
  const Sound before = document(2);
  script().answerOpen({writeFile(tempPath("bad.wav"), "not sound")});
  w.mnuMixeFile2.choosePopupItem();
  EXPECT_EQ(document(2).samples, before.samples);
}

TEST_F(EditingTest, VocalReducerCancelsWhatBothChannelsShare) {
  frmMainForm& w = win();
  const QString p = tempPath("voice.wav");
  Sound s = sine(440, 1.0, 44100, 2, 0.3);
  const Sound left = sine(1000, 1.0, 44100, 1, 0.3);
  // The 440 Hz tone is the same in both channels, while the 1000 Hz tone is added to the left
  // alone. Taking one channel from the other therefore removes the first and leaves the second.
  for (int64_t i = 0; i < s.frames(); ++i) s.samples[size_t(i * 2)] += left.samples[size_t(i)];
  ASSERT_TRUE(writeWav(p, s));
  ASSERT_EQ(ed(1).Open(p), 0);
  const Sound before = document(1);
  // Two message boxes follow each other: the notice, then the question. Answering No to the second
  // must leave the sound as it was.
  script().answerMsgBox(vbOK).answerMsgBox(vbNo);
  w.mnuVocalRemover.choosePopupItem();
  EXPECT_EQ(script().shown()[0].text.left(9), "Notice:\r\n");
  EXPECT_EQ(script().last().text, "Proceed with function?  ");
  EXPECT_EQ(script().last().title, "Conformation...");
  EXPECT_EQ(document(1).samples, before.samples);

  // The short selection must not limit the effect: the measurements below run over the whole
  // channel, and the selection is gone afterwards.
  select(1, 100, 200);
  script().answerMsgBox(vbOK).answerMsgBox(vbYes);
  w.mnuVocalRemover.choosePopupItem();
  const Sound out = document(1);
  EXPECT_EQ(out.rate, 44100);
  ASSERT_EQ(out.channels, 2);
  EXPECT_EQ(out.channel(0), out.channel(1));
  const std::vector<float> l = out.channel(0);
  EXPECT_LT(toDb(toneAmplitude(l, 44100, 440)) - toDb(toneAmplitude(l, 44100, 1000)), -40);
  // A peak near 0 dB shows that the result is raised to full scale, as the tone left over went in
  // at only 0.3.
  EXPECT_NEAR(toDb(peak(l)), 0, 0.2);
  EXPECT_FALSE(pos(1).Selected());

  // A mono 8-bit 22050 Hz sound comes out stereo at 44100 Hz.
  const QString mono = tempPath("mono.wav");
  ASSERT_TRUE(writeWav(mono, sine(440, 0.5, 22050, 1, 0.3), 8));
  ASSERT_EQ(ed(1).Open(mono), 0);
  script().answerMsgBox(vbOK).answerMsgBox(vbYes);
  w.mnuVocalRemover.choosePopupItem();
  EXPECT_EQ(document(1).rate, 44100);
  EXPECT_EQ(document(1).channels, 2);
}

class MixdownTest : public EditingTest {
protected:
  // A failed ASSERT here leaves only this helper, not the test that called it.
  void openPanel() {
    win().Button7.Click();
    ASSERT_TRUE(frmContolPanel->Visible());
  }
};

TEST_F(MixdownTest, LevelsOfTheSlider) {
  // Each row holds the slider, then the expected master and source levels. Apart from 50 and 90,
  // the master equals the slider and the source is 90 minus it, so 30 gives 30 and 60. At 50 both
  // are 100, and at 90 the source is 10 rather than 0.
  const int table[][3] = {{10, 10, 80}, {30, 30, 60}, {49, 49, 41}, {50, 100, 100}, {80, 80, 10}, {89, 89, 1}, {90, 90, 10}};
  for (const auto& r : table) {
    const MixLevels l = mixLevels(r[0]);
    EXPECT_EQ(l.master, r[1]) << r[0];
    EXPECT_EQ(l.source, r[2]) << r[0];
  }
}

TEST_F(MixdownTest, Deck2IntoDeck1At30AndAt50) {
  frmMainForm& w = win();
  loadTone(1, 440, 0.5);
  loadTone(2, 1000, 0.5);
  openPanel();
  frmContolPanel->Check1.setValue(vbChecked);
  TestClock::advance(100);
  EXPECT_FALSE(frmContolPanel->Frame2.Enabled());
  frmContolPanel->Value_Slider.setValue(30);
  script().answerMsgBox(vbOK);
  frmContolPanel->BtnEnh2.Click();
  EXPECT_EQ(script().last().text, "You can now 'Play', 'Refine' or 'Save As' the mixed file in the Deck you selected...");
  EXPECT_FALSE(frmContolPanel.exists() && frmContolPanel->Loaded());
  const std::vector<float> mixed = document(1).channel(0);
  // Slider 30 gives deck 1 a level of 30 and deck 2 a level of 60. Both tones start at 0.5, so the
  // 1000 Hz one ends up 60 / 30 = 2 times as strong.
  EXPECT_NEAR(toneAmplitude(mixed, 44100, 1000) / toneAmplitude(mixed, 44100, 440), 2.0, 0.2);
  EXPECT_FALSE(pos(1).Selected());
  EXPECT_FALSE(pos(2).Selected());

  // At 50 both go in at full level: saturated, never wrapped.
  loadTone(1, 440, 0.5);
  // Deck 1 was loaded afresh because the first mix changed it; deck 2 was only the source and
  // still holds its pure tone.
  openPanel();
  frmContolPanel->Check1.setValue(vbChecked);
  script().answerMsgBox(vbOK);
  frmContolPanel->BtnEnh2.Click();
  const std::vector<float> full = document(1).channel(0);
  EXPECT_LE(peak(full), 1.0);
  EXPECT_NEAR(toneAmplitude(full, 44100, 440), toneAmplitude(full, 44100, 1000), 0.05);
  EXPECT_GT(toneAmplitude(full, 44100, 440), 0.4);
}

TEST_F(MixdownTest, IntoAnEmptyDeckTheTargetIsTheSourceAndChoicesAreChecked) {
  frmMainForm& w = win();
  load(1);
  openPanel();
  EXPECT_FALSE(frmContolPanel->Check1.Enabled());  // deck 2 is empty: no source
  // Nothing ticked: said, and the panel stays.
  script().answerMsgBox(vbOK);
  frmContolPanel->BtnEnh2.Click();
  EXPECT_EQ(script().last().text, "Please tick the deck to mix into.");
  EXPECT_TRUE(frmContolPanel->Visible());
  // The stale name is set so that the mix can be seen to clear it: the target's new sound no
  // longer belongs to that file.
  w.txtFile_Name2.setText("old.wav");
  frmContolPanel->Check4.setValue(vbChecked);
  TestClock::advance(100);
  EXPECT_FALSE(frmContolPanel->Frame1.Enabled());
  script().answerMsgBox(vbOK);
  frmContolPanel->BtnEnh2.Click();
  EXPECT_EQ(document(2).samples, document(1).samples);
  EXPECT_EQ(w.txtFile_Name2.Text(), "");

  // A source emptied after the panel opened: the failure is reported, the target unchanged.
  openPanel();
  frmContolPanel->Check1.setValue(vbChecked);
  // Deck 2 holds the sound from the mix above when the panel opens, so it can be ticked as a
  // source; closing it only now makes the mix itself fail.
  ed(2).Close();
  const Sound before = document(1);
  script().answerMsgBox(vbOK);
  frmContolPanel->BtnEnh2.Click();
  EXPECT_TRUE(script().last().text.startsWith("Cannot mix: "));
  EXPECT_EQ(document(1).samples, before.samples);
}

}  // namespace
}  // namespace overdub::test
