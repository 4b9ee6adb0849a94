// The effect, filter and tools menus of the real main window and the effects row of its toolbar:
// each item shows its window with its effect code (and caption), the toolbar runs the same item,
// Cancel clears the code, and applying from the menus changes the open document measurably.
#include "WindowFixture.h"

#include "shared/effects/frmChorus_Effects.h"
#include "editor/effects/frmComp_Effects.h"
#include "editor/effects/frmDelay_Effects.h"
#include "shared/effects/frmEcho_Effects.h"
#include "shared/effects/frmEffects.h"
#include "editor/effects/frmExpander_Effects.h"
#include "editor/effects/frmFadeIn.h"
#include "editor/effects/frmFadeOut.h"
#include "shared/effects/frmFlanger_Effects.h"
#include "editor/effects/frmMix_Effects.h"
#include "shared/effects/frmVibrato_Effects.h"
#include "components/editor/BuiltInEffects.h"
#include "editor/tools/windows/frmT2A.h"
#include "editor/tools/windows/frmToolsMenu.h"

#include <algorithm>
#include <cmath>

namespace quorvel::test {
namespace {

using editor::filters::frmFilterForm;

// Runs the effect, filter and tools commands on a real main window and checks both the bookkeeping
// and the sound. One table of rows feeds a single check that runs an item from the menu and, where
// it has a button, from the toolbar; the later tests press the effect windows' own buttons and
// measure the samples. Two pieces of state tie this together: the global editor::nEffectCode,
// which menu items set and Apply or Cancel clears, and original_, the snapshot that results are
// compared with. Scripted answers must be queued before the command that asks for them.
constexpr int kRate = 44100;
// One 16-bit step of the work file, with room for rounding twice.
constexpr float kQuantum = 2.0f / 32768;
// A code no menu sets: a window that leaves the code alone leaves this.
constexpr int kUntouched = 77;

// Adds sample by sample and keeps the rate and channel count of `a`. `b` needs at least as many
// samples, and nothing is clamped, so the levels passed in must add up to less than full scale, as
// 0.2 + 0.2 does.
Sound mixOf(const Sound& a, const Sound& b) {
  Sound out = a;
  for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] += b.samples[i];
  return out;
}

// The stride is fixed at 2, so this suits interleaved stereo alone: ch 0 starts at index 0 for the
// left channel, ch 1 at index 1 for the right.
std::vector<float> channel(const std::vector<float>& interleaved, int ch) {
  std::vector<float> out;
  for (size_t i = size_t(ch); i < interleaved.size(); i += 2) out.push_back(interleaved[i]);
  return out;
}

class EffectCommandsTest : public WindowTest {
protected:
  // The effect code is a global that outlives the fixture, so a code left by one test would
  // otherwise be the starting value of the next.
  void SetUp() override {
    WindowTest::SetUp();
    editor::nEffectCode = 0;
  }
  // The reset comes after the base teardown, so a code changed while that runs does not survive
  // either.
  void TearDown() override {
    WindowTest::TearDown();
    editor::nEffectCode = 0;
  }

  // The window with `sound` open as its document.
  frmMainForm& opened(const Sound& sound) {
    const QString path = tempPath("doc.wav");
    EXPECT_TRUE(writeWav(path, sound));
    frmMainForm& w = win();
    script().answerOpen({path});
    w.mnuOpen.choose();
    EXPECT_EQ(w.editor().Position().TotalSamples(), int64_t(sound.samples.size() / size_t(sound.channels)));
    // The snapshot is read back from the document and not copied from `sound`, so rounding from
    // writing and loading the file is already in it and later differences come from the effect.
    original_ = samples();
    return w;
  }
  frmMainForm& opened() { return opened(stereoTones(440, 660, 1.0, kRate, 0.25)); }

  std::vector<float> samples() {
    auto& doc = win().editor().document();
    std::vector<float> v(size_t(doc.frames() * doc.channels()));
    doc.read(0, doc.frames(), v.data());
    return v;
  }
  // Every sample of the document against `gain` times the original's.
  void expectScaled(double gain) {
    const std::vector<float> now = samples();
    // ASSERT leaves just this helper, which keeps the loop from running past the shorter vector;
    // the calling test goes on.
    ASSERT_EQ(now.size(), original_.size());
    float worst = 0;
    // Collecting the largest deviation gives one failure with one figure, where a check per sample
    // could report tens of thousands.
    for (size_t i = 0; i < now.size(); ++i) worst = std::max(worst, std::abs(now[i] - float(gain) * original_[i]));
    EXPECT_LE(worst, kQuantum) << "gain " << gain;
  }

  // Set by opened(). A test that applies a second effect takes the snapshot again first, so that
  // the second step is measured against the result of the first.
  std::vector<float> original_;
};

// ---------------------------------------------------------------------------------------------
// The command table

struct Row {
  const char* name;
  Menu frmMainForm::*item;
  CommandButton frmMainForm::*button;  // nullptr: no toolbar button
  int code;                            // kUntouched: the window leaves the code alone
  // Takes the main window because the filter and equaliser windows are reached through it; the
  // other rows ignore the argument.
  std::function<Form&(frmMainForm&)> window;
  // Left empty, the caption is not checked, as in the row for the fade out.
  QString caption;
  CheckBox frmFilterForm::*filterBox = nullptr;  // the filter entries: the one box ticked
  bool confirm = false;                          // a confirmation comes first (answered OK)
};

// Many commands share this one window, so the code and the caption are what tell them apart.
Form& oneSlider(frmMainForm&) { return editor::frmEffects.get(); }
template <class F>
std::function<Form&(frmMainForm&)> dedicated(platform::ui::DefaultForm<F>& f) {
  // Captures the holder by reference and calls get() when the check asks for the window, not when
  // the table is built. The holder must therefore outlive the row.
  return [&f](frmMainForm&) -> Form& { return f.get(); };
}
Form& filterWindow(frmMainForm& w) { return w.frmFilter(); }
Form& equaliser(frmMainForm& w) { return w.frmWme(); }

// The common tail of the slider window's captions: "Amplify - " + kSlider reads "Amplify - Effect
// setting...", and Insert silence shows it with nothing in front.
const QString kSlider = "Effect setting...";

// Two rows may name the same window and still differ: Echo and Reverb both open frmEcho_Effects,
// but Reverb sets code 12 while Echo leaves the code as it was.
std::vector<Row> commandRows() {
  using M = frmMainForm;
  return {
      {"Gaussian", &M::mnuGasNoice, nullptr, 19, oneSlider, "Gaussian " + kSlider},
      {"White", &M::mnuWhiteNioce, nullptr, 20, oneSlider, "White " + kSlider},
      {"Amplify -", &M::mnuAmplify2, &M::Button29, 1, oneSlider, "Amplify - " + kSlider},
      {"Amplify +", &M::mnuAmplify1, &M::Button31, 2, oneSlider, "Amplify + " + kSlider},
      {"Chorus", &M::mnuChorus, &M::Button32, 18, dedicated(editor::frmChorus_Effects), "Chorus effect settings..."},
      {"Compressor", &M::mnuCompressor, nullptr, kUntouched, dedicated(editor::frmComp_Effects),
       "Compressor effect settings..."},
      {"Delay", &M::mnuDelay, &M::Button33, 3, dedicated(editor::frmDelay_Effects), "Delay effect settings..."},
      {"Echo", &M::mnuEcho, &M::Button34, kUntouched, dedicated(editor::frmEcho_Effects), "Echo effect settings..."},
      {"Equalizer", &M::mnuEqualizer, nullptr, kUntouched, equaliser, "Equalizer effects"},
      {"Expander", &M::mnuExpander, nullptr, kUntouched, dedicated(editor::frmExpander_Effects),
       "Expander effect settings..."},
      {"Fade -", &M::mnuFade2, &M::Button35, kUntouched, dedicated(editor::frmFadeOut), {}},
      {"Fade +", &M::mnuFade1, &M::Button36, kUntouched, dedicated(editor::frmFadeIn), "Fade in (soft to load)"},
      {"Flanger", &M::mnuFlanger, nullptr, kUntouched, dedicated(editor::frmFlanger_Effects),
       "Flanger effect settings..."},
      {"Insert silence", &M::mnuSilenceSet, nullptr, 11, oneSlider, kSlider},
      {"Mix channels", &M::mix_chans, nullptr, kUntouched, dedicated(editor::frmMix_Effects),
       "Mix channels effect settings..."},
      {"Normalize", &M::noralize, &M::Button39, 4, oneSlider, "Normalize " + kSlider},
      {"Pitch -", &M::pitch_shift, nullptr, 14, oneSlider, "Pitch Shift - " + kSlider},
      {"Pitch +", &M::mnuPich_Plus, nullptr, 15, oneSlider, "Pitch Shift + " + kSlider},
      {"Reverb", &M::mnuReverb, &M::Button40, 12, dedicated(editor::frmEcho_Effects), "Reverb effect settings..."},
      {"Stretch +", &M::mnuStretch1, nullptr, 6, oneSlider, "Stretch + w/o freq change " + kSlider},
      {"Stretch -", &M::mnuStretch2, nullptr, 7, oneSlider, "Stretch - w/o freq change " + kSlider},
      {"Rate +", &M::rsp, nullptr, 8, oneSlider, "Stretch + w/ freq change " + kSlider},
      {"Rate -", &M::rsm, nullptr, 9, oneSlider, "Stretch - w/ freq change " + kSlider},
      {"Time shift", &M::mnuTimeShift, &M::Button42, 30, oneSlider, "Time Shift " + kSlider, nullptr, true},
      {"Vibrato", &M::mnuVibrato, &M::Button44, 10, dedicated(editor::frmVibrato_Effects), "Vibrato effect settings..."},
      {"Band pass", &M::mnuBandPass, &M::Button45, 101, filterWindow, "Advanced filter options...",
       &frmFilterForm::chBandPass},
      {"Low pass", &M::mnuLowPass, &M::Button46, 102, filterWindow, "Advanced filter options...",
       &frmFilterForm::chLowPass},
      {"High pass", &M::mnuHighPass, &M::Button47, 103, filterWindow, "Advanced filter options...",
       &frmFilterForm::chHighPass},
      {"Low shelf", &M::mnuLowShelf, &M::Button48, 104, filterWindow, "Advanced filter options...",
       &frmFilterForm::chLowShelf},
      {"High shelf", &M::mnuHighShelf, &M::Button49, 105, filterWindow, "Advanced filter options...",
       &frmFilterForm::chHighShelf},
      {"Notch", &M::mnuNotch, &M::Button50, 106, filterWindow, "Advanced filter options...", &frmFilterForm::chNotch},
      {"Peak EQ", &M::mnuPeakEQ, &M::Button51, 107, filterWindow, "Advanced filter options...", &frmFilterForm::chEQ},
  };
}

TEST_F(EffectCommandsTest, EachEffectAndFilterItemAndItsButtonShowItsWindowWithItsCode) {
  frmMainForm& w = opened();
  auto check = [&](const Row& r, const char* how, const std::function<void()>& run) {
    SCOPED_TRACE(std::string(r.name) + " from the " + how);
    // Planted before each run, so a row that expects kUntouched fails if its item writes any other
    // code, 0 included.
    editor::nEffectCode = kUntouched;
    if (r.confirm) script().answerMsgBox(vbOK);
    run();
    EXPECT_EQ(editor::nEffectCode, r.code);
    Form& shown = r.window(w);
    EXPECT_TRUE(shown.Visible());
    if (!r.caption.isEmpty()) {
      EXPECT_EQ(shown.Caption(), r.caption);
    }
    // For a filter row the seven boxes are compared as a set: the row's own box must be ticked and
    // the other six must not, which also catches a tick left by the previous filter.
    if (r.filterBox) {
      frmFilterForm& f = w.frmFilter();
      for (CheckBox* box : {&f.chBandPass, &f.chLowPass, &f.chHighPass, &f.chLowShelf, &f.chHighShelf, &f.chNotch,
                            &f.chEQ})
        EXPECT_EQ(box->Value() == vbChecked, box == &(f.*r.filterBox)) << box->Name().toStdString();
    }
    // Closed again so that the toolbar run has to show the window itself and cannot pass on the
    // one the menu left open.
    shown.Unload();
  };
  for (const Row& r : commandRows()) {
    check(r, "menu", [&] { EXPECT_TRUE((w.*r.item).choose()); });
    if (r.button) {
      check(r, "toolbar", [&] { (w.*r.button).Click(); });
    }
  }
  // The Time shift row is the one with `confirm` set, and it runs twice, from the menu and from
  // Button42.
  EXPECT_EQ(shownTexts().filter("CAUTION!").size(), 2);  // Time Shift asked each time
}

TEST_F(EffectCommandsTest, MenusCarryTheirCaptionsAndHiddenItemsStayHidden) {
  frmMainForm& w = opened();
  // Captions are compared to the letter, including double and trailing spaces.
  EXPECT_EQ(w.mnuStretch2.Caption(), "Speed/ tempo -  (w/o freq change)");
  EXPECT_EQ(w.mnuVocalRemover.Caption(), "Vocal Reducer/ Remover ");
  EXPECT_EQ(w.silence_selected.Caption(), "Within selected ");
  EXPECT_EQ(w.mnuTools_Real.Caption(), "&Tools");
  EXPECT_FALSE(w.mnuDelSilence.Visible());
  EXPECT_FALSE(w.mnuVinyl.Visible());
  EXPECT_TRUE(w.mnuTrim2.Visible());
  EXPECT_EQ(w.Button43.Caption(), "VR");
  EXPECT_EQ(w.Button36.ToolTipText(), "Creates a fading in (soft to loud) effect in the selected part of an audio file. ");
}

// Cancel is tried on three kinds of window: one with its own form, the shared slider and the
// filter window. Each time the code is first asserted to be set, since a 0 afterwards would
// otherwise prove nothing.
TEST_F(EffectCommandsTest, CancelClearsTheCodeAndTimeShiftCancelledShowsNothing) {
  frmMainForm& w = opened();
  w.mnuReverb.choose();
  ASSERT_EQ(editor::nEffectCode, 12);
  editor::frmEcho_Effects->Command2.Click();
  EXPECT_EQ(editor::nEffectCode, 0);
  // exists() is asked first, so the form is reached for just when there is one.
  EXPECT_FALSE(editor::frmEcho_Effects.exists() && editor::frmEcho_Effects->Visible());

  w.mnuAmplify1.choose();
  ASSERT_EQ(editor::nEffectCode, 2);
  editor::frmEffects->Command2.Click();
  EXPECT_EQ(editor::nEffectCode, 0);

  w.mnuNotch.choose();
  ASSERT_EQ(editor::nEffectCode, 106);
  w.frmFilter().Command2.Click();
  EXPECT_EQ(editor::nEffectCode, 0);
  EXPECT_FALSE(w.frmFilter().Visible());

  // A value other than 0 shows that the refused confirmation leaves the code alone: had the item
  // set or cleared it, 5 would be gone.
  editor::nEffectCode = 5;
  script().answerMsgBox(vbCancel);
  w.Button42.Click();
  EXPECT_EQ(script().last().title, "CAUTION!");
  EXPECT_EQ(script().last().icon, int(vbExclamation));
  EXPECT_EQ(editor::nEffectCode, 5);
  EXPECT_FALSE(editor::frmEffects.exists() && editor::frmEffects->Visible());
  EXPECT_EQ(samples(), original_);
}

// ---------------------------------------------------------------------------------------------
// Applying from the menus

TEST_F(EffectCommandsTest, AmplifyFromTheMenuAndTheToolbarChangesTheWholeSound) {
  frmMainForm& w = opened();
  w.mnuAmplify1.choose();
  // The start value 45 is a percentage added to or taken from the level, which explains the gains
  // below: 1 + 0.45 = 1.45 and 1 - 0.45 = 0.55.
  ASSERT_EQ(editor::frmEffects->Slider1().Value(), 45);
  editor::frmEffects->Command1.Click();
  EXPECT_EQ(editor::nEffectCode, 0);
  expectScaled(1.45);

  // Without a new snapshot the second gain would have to be 1.45 * 0.55, about 0.80, against the
  // opened document.
  original_ = samples();
  w.Button29.Click();  // Amplify -
  editor::frmEffects->Command1.Click();
  expectScaled(0.55);
}

TEST_F(EffectCommandsTest, LowPassFromTheFiltersMenuTakesTheHighToneDown) {
  frmMainForm& w = opened(mixOf(sine(200, 1.0, kRate, 2, 0.2), sine(5000, 1.0, kRate, 2, 0.2)));
  // Measuring the high tone relative to the low one cancels any change in overall level, so simply
  // turning the sound down would not pass as filtering.
  auto ratio = [&] {
    const std::vector<float> left = channel(samples(), 0);
    return toneAmplitude(left, kRate, 5000) / toneAmplitude(left, kRate, 200);
  };
  const double before = ratio();
  w.mnuLowPass.choose();
  w.frmFilter().Command1.Click();
  // Both tones start at 0.2, a ratio near 0 dB. Twelve decibels less means the 5000 Hz tone has
  // fallen to about a quarter of its share.
  EXPECT_LT(toDb(ratio()), toDb(before) - 12);
  EXPECT_FALSE(pos().Selected());
}

TEST_F(EffectCommandsTest, NormalizeFromTheToolsMenuBringsThePeakToTheChosenLevel) {
  frmMainForm& w = opened();
  script().answerPopup("");
  w.mnuTools_Real.choose();
  EXPECT_EQ(script().last().title, "mnuTools");
  // The popup is opened to check its name, and the entry is then chosen directly on the form that
  // holds it.
  frmToolsMenu->mnuNormalize.choosePopupItem();
  EXPECT_EQ(editor::nEffectCode, 4);
  EXPECT_EQ(editor::frmEffects->Caption(), "Normalize " + kSlider);
  editor::frmEffects->Command1.Click();  // at its start value, 50 %
  // The document peaks at 0.25, so reaching 0.5 takes a gain of 2; a command that did nothing
  // would miss by far more than the tolerance.
  EXPECT_NEAR(peak(samples()), 0.5, 0.001);
}

TEST_F(EffectCommandsTest, ToolsMenuStartsTheChosenProgram) {
  const QString programs = tempPath("programs");
  QDir().mkpath(programs);
  write(QDir(programs).filePath("Morquel"), "#!/bin/sh\nexit 0\n");
  // The execute permission is needed because the file is written as plain text and could not be
  // started as a program without it.
  QFile::setPermissions(QDir(programs).filePath("Morquel"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  QFile::copy(platform::paths::programFile("dummy.wav"), QDir(programs).filePath("dummy.wav"));
  // The variable is in place before this test first asks for the main window and chooses the tool,
  // so the lookup finds the script in the temporary directory.
  qputenv("SUITE_PROGRAM_DIR", programs.toLocal8Bit());
  frmMainForm& w = opened();
  script().answerPopup("mnuMorquel");
  w.mnuTools_Real.choose();
  ASSERT_EQ(StartLog::entries().size(), 1u);
  EXPECT_EQ(QFileInfo(StartLog::entries()[0].program).fileName(), "Morquel");
  EXPECT_TRUE(StartLog::entries()[0].args.isEmpty());
  EXPECT_FALSE(frmToolsMenu->Visible());
}

TEST_F(EffectCommandsTest, OpenTextFileHandsTheChosenFileToTheTextToAudioWindow) {
  frmMainForm& w = opened();
  script().cancelFile();
  w.mnuOpen_TextFile.choose();
  EXPECT_EQ(script().last().title, "Select txt or rtf file to convert and load into the editor...");
  EXPECT_EQ(script().last().filter, "All (*.txt; *.rtf)|*.txt; *.rtf");
  // A cancelled dialog must leave the text window hidden or not created at all; either passes.
  EXPECT_FALSE(frmT2A.exists() && frmT2A->Visible());

  const QString text = write(tempPath("words.txt"), "Hello from the editor.");
  script().answerOpen({text});
  w.mnuOpen_TextFile.choose();
  ASSERT_TRUE(frmT2A.exists());
  EXPECT_TRUE(frmT2A->Visible());
  EXPECT_TRUE(frmT2A->MainTxtBox.Text().contains("Hello from the editor."));
}

TEST_F(EffectCommandsTest, FadeInFromTheToolbarFadesOnlyTheSelection) {
  frmMainForm& w = opened();
  select(0, kRate / 2);
  w.Button36.Click();
  editor::frmFadeIn->Command1.Click();
  const std::vector<float> now = samples();
  // Covers the first 2000 frames of a fade that is 22050 frames long, where the level should still
  // be far below half.
  EXPECT_LT(rms(std::vector<float>(now.begin(), now.begin() + 2 * 2000)),
            0.5 * rms(std::vector<float>(original_.begin(), original_.begin() + 2 * 2000)));
  // The offsets count floats: kRate floats are 22050 stereo frames, exactly the end of the
  // selection. From there on the samples must be bit-identical.
  EXPECT_TRUE(std::equal(now.begin() + kRate, now.end(), original_.begin() + kRate));
  EXPECT_FALSE(pos().Selected());
}

TEST_F(EffectCommandsTest, AutomaticFadeFadesTheFirstAndLastSixthWhateverIsSelected) {
  frmMainForm& w = opened();
  // A short selection in the middle, which the command has to ignore; had it been used, the start
  // and end of the sound would keep their level.
  select(20000, 21000);
  w.Button37.Click();
  const std::vector<float> now = samples();
  const int64_t sixth = kRate / 6;  // 7350
  EXPECT_LE(std::abs(now[0]), kQuantum);
  EXPECT_LE(std::abs(now[now.size() - 1]), 0.01f);
  // Halfway into the fade in, half the level.
  EXPECT_NEAR(rms(std::vector<float>(now.begin() + 2 * (sixth / 2 - 200), now.begin() + 2 * (sixth / 2 + 200))),
              0.5 * rms(std::vector<float>(original_.begin() + 2 * (sixth / 2 - 200),
                                           original_.begin() + 2 * (sixth / 2 + 200))),
              0.02);
  // Between the fades, frames 7350 to 36750, nothing may change. The factor 2 turns frames into
  // interleaved floats.
  EXPECT_TRUE(std::equal(now.begin() + 2 * sixth, now.begin() + 2 * (kRate - sixth), original_.begin() + 2 * sixth));
  EXPECT_FALSE(pos().Selected());
}

TEST(AutoFadeRanges, RoundsToTheNearestWithHalvesToEven) {
  struct Case {
    int64_t total, inEnd, outStart;
  };
  // The ranges are total / 6 and total * 5 / 6. For 9 these are 1.5 and 7.5, which round to the
  // even 2 and 8; for 3 they are 0.5 and 2.5, giving 0 and 2, where rounding halves up would give
  // 1 and 3.
  for (const Case c : {Case{600, 100, 500}, Case{9, 2, 8}, Case{3, 0, 2}, Case{0, 0, 0}}) {
    const builtin::FadeRanges r = builtin::autoFadeRanges(c.total);
    EXPECT_EQ(r.inStart, 0);
    EXPECT_EQ(r.inEnd, c.inEnd) << c.total;
    EXPECT_EQ(r.outStart, c.outStart) << c.total;
    EXPECT_EQ(r.outEnd, c.total);
  }
}

TEST_F(EffectCommandsTest, ReverseTakesTheSelectionOrTheWholeSound) {
  frmMainForm& w = opened();
  w.reverse.choose();
  std::vector<float> now = samples();
  // Frame f trades places with frame 44099 - f, so 1234 takes its samples from 42865, while left
  // stays left and right stays right.
  for (int64_t f : {int64_t(0), int64_t(1234), int64_t(kRate - 1)})
    for (int ch = 0; ch < 2; ++ch)
      EXPECT_EQ(now[size_t(2 * f + ch)], original_[size_t(2 * (kRate - 1 - f) + ch)]) << f;
  EXPECT_FALSE(pos().Selected());

  original_ = samples();
  select(1000, 2000);
  w.Button41.Click();
  now = samples();
  // The end of a selection is exclusive: with 1000 to 2000 chosen, the last frame inside is 1999,
  // and that one moves to 1000.
  EXPECT_EQ(now[2 * 1000], original_[2 * 1999]);
  EXPECT_TRUE(std::equal(now.begin() + 2 * 2000, now.end(), original_.begin() + 2 * 2000));
  EXPECT_TRUE(std::equal(now.begin(), now.begin() + 2 * 1000, original_.begin()));
}

TEST_F(EffectCommandsTest, VocalReducerCancelsWhatBothChannelsShare) {
  // The "vocal" (440 Hz) is in both channels alike; the 660 Hz part only on the left.
  const Sound centre = sine(440, 1.0, kRate, 2, 0.3);
  Sound side = stereoTones(660, 660, 1.0, kRate, 0.2);
  // Odd indices are the right channel; clearing them leaves the 660 Hz tone on the left alone, so
  // it differs between the channels and has to survive.
  for (size_t i = 1; i < side.samples.size(); i += 2) side.samples[i] = 0;
  frmMainForm& w = opened(mixOf(centre, side));

  script().answerMsgBox(vbCancel);
  w.mnuVocalRemover.choose();
  EXPECT_EQ(script().last().title, "Vocal Reducer Info...");
  EXPECT_TRUE(script().last().text.startsWith("Notes:\r\n\r\n* The loaded file MUST"));
  EXPECT_EQ(samples(), original_);

  select(100, 200);  // the reducer works on the whole sound all the same
  script().answerMsgBox(vbOK);
  w.Button43.Click();
  const std::vector<float> now = samples();
  ASSERT_EQ(now.size(), original_.size());
  const std::vector<float> left = channel(now, 0), right = channel(now, 1);
  // Both channels must hold the same samples exactly, so measuring the left one below speaks for
  // both.
  EXPECT_EQ(left, right);
  // The shared tone went in at 0.3, and what is left of it is measured after normalising, which
  // raises any remainder along with the rest.
  EXPECT_LT(toneAmplitude(left, kRate, 440), 0.01);
  EXPECT_GT(toneAmplitude(left, kRate, 660), 0.9);  // normalised to full scale
  EXPECT_FALSE(pos().Selected());
  // The right channel takes edits again.
  EXPECT_EQ(w.editor().ChannelSelection().mask() & 2u, 2u);
}

TEST_F(EffectCommandsTest, TrimSilenceCutsTheQuietEnds) {
  frmMainForm& w = opened(concat({silence(0.25, kRate, 2), sine(440, 0.5, kRate, 2, 0.5), silence(0.25, kRate, 2)}));
  w.mnuTrim2.choose();
  // Half a second of tone is 22050 frames. The 200 frames of tolerance, about 4.5 ms, allow for
  // the cut not falling on the exact first and last frame of the tone.
  EXPECT_NEAR(double(pos().TotalSamples()), kRate * 0.5, 200);
  EXPECT_FALSE(pos().Selected());
}

TEST_F(EffectCommandsTest, TrimKeepsOnlyTheSelectionAfterItsQuestions) {
  frmMainForm& w = opened();
  // With nothing selected the command stops at an error box, so this OK acknowledges the error and
  // does not confirm a trim.
  script().answerMsgBox(vbOK);
  w.mnuTrim.choose();
  EXPECT_EQ(script().last().text, "ERROR: Nothing selected.");
  EXPECT_EQ(pos().TotalSamples(), kRate);

  select(1000, 3000);
  script().answerMsgBox(vbCancel);
  w.mnuTrim.choose();
  EXPECT_EQ(script().last().title, "You sure?");
  EXPECT_EQ(pos().TotalSamples(), kRate);

  script().answerMsgBox(vbOK);
  w.mnuTrim.choose();
  // Frames 1000 up to but not including 3000 remain, 2000 in all, and they must match the original
  // from frame 1000 on.
  EXPECT_EQ(pos().TotalSamples(), 2000);
  const std::vector<float> now = samples();
  EXPECT_TRUE(std::equal(now.begin(), now.end(), original_.begin() + 2 * 1000));
  EXPECT_TRUE(w.Caption().startsWith("Quorvel PRO v2018.1> "));

  // One step: Undo gives back the document, Redo trims again; a second Undo finds nothing more.
  w.mnuUndo2.choose();
  // original_ still holds the document as opened, since no snapshot was taken after the trim.
  EXPECT_EQ(samples(), original_);
  w.mnuRedo2.choose();
  EXPECT_EQ(samples(), now);
  w.mnuUndo2.choose();
  w.mnuUndo2.choose();
  EXPECT_EQ(samples(), original_);
}

}  // namespace
}  // namespace quorvel::test
