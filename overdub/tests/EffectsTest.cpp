// The decks' effect windows through the real window: the four deck-1 slider windows and the two
// one-slider windows, opened from the Effects pop-ups, measured on the sound they change.
#include "PrundleFixture.h"

#include "overdub/DeckEffects.h"

#include <cmath>

namespace overdub::test {
namespace {

using editor::frmEffectsForm;
using editor::SliderEffectForm;

struct Row {
  QString caption;
  int min, max, value;
};

struct SliderCase {
  const char* name;
  Menu& (*entry)(frmMainForm&);
  SliderEffectForm& (*form)();
  QString caption;
  std::vector<Row> rows;
  int codeAfter;  // -1: unchanged
};

std::vector<SliderCase> sliderCases() {
  return {
      {"echo", [](frmMainForm& w) -> Menu& { return w.mnuEcho; },
       []() -> SliderEffectForm& { return *frmEcho_Effects; }, "Echo effect settings...",
       {{"Echo Rate:", 10, 95, 75}, {"Delay Rate:", 100, 9000, 5000}, {"Gain %:", 10, 95, 10},
        {"Depth %:", 10, 95, 40}, {"Delay Time:", 1, 10, 7}}, 12},
      {"flanger", [](frmMainForm& w) -> Menu& { return w.mnuFlanger; },
       []() -> SliderEffectForm& { return *frmFlanger_Effects; }, "Flanger effect settings...",
       {{"Delay Rate:", 1, 99, 50}, {"Mix Depth:", 1, 99, 30}, {"Feedback Gain:", 1, 99, 10},
        {"Sweep Depth %:", 1, 99, 50}, {"Sweep Rate %:", 1, 99, 5}}, -1},
      {"vibrato", [](frmMainForm& w) -> Menu& { return w.mnuVibrato; },
       []() -> SliderEffectForm& { return *frmVibrato_Effects; }, "Vibrato effect settings...",
       {{"Sweep Depth (%):", 1, 99, 40}, {"Sweep Freq (Hz):", 1, 99, 3}}, 10},
      {"chorus", [](frmMainForm& w) -> Menu& { return w.mnuChorus; },
       []() -> SliderEffectForm& { return *frmChorus_Effects; }, "Chorus effect settings...",
       {{"Delay Rate:", 1, 99, 50}, {"Mix Depth:", 1, 99, 30}, {"Feedback Gain:", 1, 99, 2},
        {"Sweep Depth %:", 1, 99, 40}, {"Sweep Rate %:", 1, 100, 100}}, 18},
  };
}

class EffectsTest : public PrundleTest {
protected:
  void TearDown() override {
    editor::nEffectCode = 0;
    PrundleTest::TearDown();
  }
  static bool same(const Sound& a, const Sound& b, int64_t from, int64_t to) {
    return std::equal(a.samples.begin() + from * a.channels, a.samples.begin() + to * a.channels,
                      b.samples.begin() + from * b.channels);
  }
  static double levelDb(const Sound& s) { return toDb(peak(s.samples)); }
};

TEST_F(EffectsTest, SliderWindowsOpenAtTheirDefaultsEveryTimeWithoutPresets) {
  frmMainForm& w = win();
  for (const SliderCase& c : sliderCases()) {
    SCOPED_TRACE(c.name);
    editor::nEffectCode = 77;
    for (int opening = 0; opening < 2; ++opening) {
      c.entry(w).choosePopupItem();
      SliderEffectForm& f = c.form();
      ASSERT_TRUE(f.Visible());
      EXPECT_EQ(f.Caption(), c.caption);
      EXPECT_TRUE(f.TopMost());
      EXPECT_EQ(editor::nEffectCode, c.codeAfter < 0 ? 77 : c.codeAfter);
      EXPECT_FALSE(f.PresetFrame.Visible());
      EXPECT_FALSE(f.Command3.Visible());
      EXPECT_EQ(f.Label1.Caption(), "Sliders are set to default values.");
      ASSERT_EQ(f.SliderCount(), int(c.rows.size()));
      for (int k = 1; k <= f.SliderCount(); ++k) {
        const Row& r = c.rows[size_t(k - 1)];
        EXPECT_EQ(f.RowCaption(k).Caption(), r.caption);
        EXPECT_EQ(f.Slider(k).Min(), r.min);
        EXPECT_EQ(f.Slider(k).Max(), r.max);
        EXPECT_EQ(f.Slider(k).Value(), r.value);
        EXPECT_EQ(f.Text(k).Caption(), QString::number(r.value));
      }
      // The value label follows its slider; Cancel (first) or Apply on an empty deck (second)
      // closes the window, and the next opening starts from the defaults again.
      f.Slider(1).setValue(c.rows[0].min);
      EXPECT_EQ(f.Text(1).Caption(), QString::number(c.rows[0].min));
      const int code = editor::nEffectCode;
      (opening == 0 ? f.Command2 : f.Command1).Click();
      EXPECT_FALSE(f.Loaded());
      EXPECT_EQ(editor::nEffectCode, code);
      EXPECT_EQ(pos(1).TotalSamples(), 0);
    }
  }
}

TEST_F(EffectsTest, ReverbCaptionsTheEchoWindowForThatOpeningOnly) {
  frmMainForm& w = win();
  w.mnuReverb.choosePopupItem();
  EXPECT_EQ(frmEcho_Effects->Caption(), "Reverb effect settings...");
  EXPECT_EQ(editor::nEffectCode, 12);
  frmEcho_Effects->Command2.Click();
  w.mnuEcho.choosePopupItem();
  EXPECT_EQ(frmEcho_Effects->Caption(), "Echo effect settings...");
}

// With a selection only it changes (the rest sample-identical), without one the whole sound;
// deck 2 is never touched and no selection is left.
TEST_F(EffectsTest, SliderWindowsChangeDeck1sSelectionOrWholeSound) {
  frmMainForm& w = win();
  load(2);
  const Sound two = document(2);
  for (const SliderCase& c : sliderCases()) {
    SCOPED_TRACE(c.name);
    load(1);
    const Sound before = document(1);
    select(1, 11025, 22050);
    c.entry(w).choosePopupItem();
    c.form().Command1.Click();
    Sound after = document(1);
    ASSERT_EQ(after.frames(), before.frames());
    EXPECT_TRUE(same(after, before, 0, 11025));
    EXPECT_TRUE(same(after, before, 22050, before.frames()));
    EXPECT_FALSE(same(after, before, 11025, 22050));
    EXPECT_FALSE(pos(1).Selected());

    load(1);
    c.entry(w).choosePopupItem();
    c.form().Command1.Click();
    after = document(1);
    EXPECT_FALSE(same(after, before, 0, 11025));
    EXPECT_FALSE(same(after, before, 33075, std::min(after.frames(), before.frames())));
    EXPECT_FALSE(pos(1).Selected());
  }
  EXPECT_EQ(document(2).samples, two.samples);
}

TEST_F(EffectsTest, EchosDelayRateIsShownButNotPassed) {
  frmMainForm& w = win();
  load(1);
  w.mnuEcho.choosePopupItem();
  frmEcho_Effects->Command1.Click();
  const Sound atDefault = document(1);
  ed(1).Undo();
  w.mnuEcho.choosePopupItem();
  frmEcho_Effects->Slider(2).setValue(100);
  frmEcho_Effects->Command1.Click();
  EXPECT_EQ(document(1).samples, atDefault.samples);
}

struct OneSliderCase {
  const char* name;
  int deck;
  Menu& (*entry)(frmMainForm&);
  QString caption;
  int min, max, value;
  QString label, unit;
  double amplitude;  // of the 440 Hz tone the deck holds
  double expectedDb;  // peak after Apply at the default; NaN: the time shift, measured by length
};

// At the defaults (the values passed are 55, 145, 50 and 75): amplify down scales by 0.55,
// amplify up raises by 3.23 dB, normalise brings the peak to -6.02 dBFS; the time shift makes the
// sound 100/75 as long at the same pitch. The other deck is never touched; with nothing selected
// and no playback the whole sound stays selected.
TEST_F(EffectsTest, OneSliderWindowsAtTheirDefaults) {
  frmMainForm& w = win();
  const std::vector<OneSliderCase> cases = {
      {"amplify down", 1, [](frmMainForm& w) -> Menu& { return w.mnuAmplify2; }, "Amplify - Effect setting...",
       10, 90, 45, "45", "%", 0.5, toDb(0.5 * 0.55)},
      {"amplify up", 1, [](frmMainForm& w) -> Menu& { return w.mnuAmplify1; }, "Amplify + Effect setting...",
       10, 90, 45, "45", "%", std::pow(10.0, -12 / 20.0), -12 + 3.23},
      {"normalise", 1, [](frmMainForm& w) -> Menu& { return w.noralize; }, "Normalize Effect setting...",
       10, 100, 50, "50", "%", 0.2, -6.02},
      {"deck 2 amplify down", 2, [](frmMainForm& w) -> Menu& { return w.mnuAmplify2_2; },
       "Amplify - Effect setting...", 10, 90, 45, "45", "%", 0.5, toDb(0.5 * 0.55)},
      {"deck 2 amplify up", 2, [](frmMainForm& w) -> Menu& { return w.mnuAmplify1_2; },
       "Amplify + Effect setting...", 10, 90, 45, "45", "%", std::pow(10.0, -12 / 20.0), -12 + 3.23},
      {"deck 2 normalise", 2, [](frmMainForm& w) -> Menu& { return w.noralize2; }, "Normalize Effect setting...",
       10, 100, 50, "50", "%", 0.2, -6.02},
      {"time shift", 1, [](frmMainForm& w) -> Menu& { return w.mnuTimeShift; }, "Time Shift Effect setting...",
       10, 190, 75, "125", "float", 0.5, NAN},
  };
  for (const OneSliderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int other = 3 - c.deck;
    loadTone(c.deck, 440, c.amplitude);
    load(other);
    const Sound untouched = document(other);
    c.entry(w).choosePopupItem();
    frmEffectsForm& f = c.deck == 1 ? static_cast<frmEffectsForm&>(*frmEffects) : *frmEffects2;
    ASSERT_TRUE(f.Visible());
    EXPECT_EQ(f.Caption(), c.caption);
    EXPECT_EQ(f.Slider1().Min(), c.min);
    EXPECT_EQ(f.Slider1().Max(), c.max);
    EXPECT_EQ(f.Slider1().Value(), c.value);
    EXPECT_EQ(f.Text1().Caption(), c.label);
    EXPECT_EQ(f.Label3.Caption(), c.unit);
    EXPECT_FALSE(f.Label4.Visible());
    EXPECT_FALSE(f.PresetFrame.Visible());
    f.Command1.Click();
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(editor::nEffectCode, 0);
    const Sound out = document(c.deck);
    if (!std::isnan(c.expectedDb)) EXPECT_NEAR(levelDb(out), c.expectedDb, 0.1);
    else {
      EXPECT_NEAR(double(out.frames()) / 44100, 100.0 / 75, 0.01 * 100 / 75);
      EXPECT_NEAR(dominantFrequency(out.channel(0), 44100), 440, 4.4);
    }
    EXPECT_TRUE(pos(c.deck).Selected());
    EXPECT_EQ(pos(c.deck).StartSelect(), 0);
    EXPECT_EQ(pos(c.deck).EndSelect(), pos(c.deck).TotalSamples());
    EXPECT_EQ(document(other).samples, untouched.samples);
    EXPECT_FALSE(w.deck(c.deck).playing());
  }
}

// A playing deck is stopped, changed, left without a selection and played again.
TEST_F(EffectsTest, ApplyOnAPlayingDeckStopsItAndPlaysAgain) {
  frmMainForm& w = win();
  struct Case {
    int deck;
    Menu& (*entry)(frmMainForm&);
    Form& (*form)();
  };
  const Case cases[] = {
      {1, [](frmMainForm& w) -> Menu& { return w.mnuAmplify2; }, []() -> Form& { return *frmEffects; }},
      {2, [](frmMainForm& w) -> Menu& { return w.mnuAmplify2_2; }, []() -> Form& { return *frmEffects2; }},
      {1, [](frmMainForm& w) -> Menu& { return w.mnuFlanger; }, []() -> Form& { return *frmFlanger_Effects; }},
  };
  for (const Case& c : cases) {
    Deck& d = w.deck(c.deck);
    loadTone(c.deck, 440, 0.5);
    const Sound before = document(c.deck);
    select(c.deck, 0, 4410);
    d.play.Click();
    play(80);
    ASSERT_TRUE(d.playing());
    c.entry(w).choosePopupItem();
    auto& apply = dynamic_cast<SliderEffectForm&>(c.form()).Command1;
    apply.Click();
    EXPECT_TRUE(d.playing());
    EXPECT_EQ(w.Mp3play1().GetPlayerStatus(d.player), 1);
    EXPECT_FALSE(pos(c.deck).Selected());
    EXPECT_NE(document(c.deck).samples, before.samples);
    d.stop.Click();
  }
}

// Each open one-slider window applies the effect it was opened for, whatever code was stored
// since; choosing another entry for an open window loads it again for that code.
TEST_F(EffectsTest, OneSliderWindowsKeepTheCodeTheyWereOpenedFor) {
  frmMainForm& w = win();
  loadTone(1, 440, 0.5);
  loadTone(2, 440, std::pow(10.0, -12 / 20.0));
  w.mnuAmplify2.choosePopupItem();
  w.mnuAmplify1_2.choosePopupItem();
  EXPECT_EQ(editor::nEffectCode, 2);
  EXPECT_TRUE(frmEffects->Visible());
  EXPECT_TRUE(frmEffects2->Visible());
  frmEffects->Command1.Click();
  EXPECT_NEAR(levelDb(document(1)), toDb(0.5 * 0.55), 0.1);
  EXPECT_TRUE(frmEffects2->Visible());
  frmEffects2->Command1.Click();
  EXPECT_NEAR(levelDb(document(2)), -12 + 3.23, 0.1);

  w.mnuAmplify2.choosePopupItem();
  frmEffects->Slider1().setValue(80);
  w.mnuTimeShift.choosePopupItem();
  EXPECT_EQ(frmEffects->Caption(), "Time Shift Effect setting...");
  EXPECT_EQ(frmEffects->Slider1().Max(), 190);
  EXPECT_EQ(frmEffects->Slider1().Value(), 75);
  EXPECT_EQ(frmEffects->openedCode(), 30);
  // Cancel sets the code to 0; the close box leaves it.
  frmEffects->Command2.Click();
  EXPECT_EQ(editor::nEffectCode, 0);
  w.noralize2.choosePopupItem();
  frmEffects2->Unload();
  EXPECT_EQ(editor::nEffectCode, 4);
}

// Every slider at either end of its range gives a finite sound within full scale.
TEST_F(EffectsTest, SlidersAtTheEndsOfTheirRanges) {
  frmMainForm& w = win();
  for (const SliderCase& c : sliderCases()) {
    for (bool top : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (top ? " max" : " min"));
      load(1, 0.3);
      c.entry(w).choosePopupItem();
      SliderEffectForm& f = c.form();
      for (int k = 1; k <= f.SliderCount(); ++k) f.Slider(k).setValue(top ? f.Slider(k).Max() : f.Slider(k).Min());
      f.Command1.Click();
      const Sound out = document(1);
      ASSERT_GT(out.frames(), 0);
      for (float v : out.samples) ASSERT_TRUE(std::isfinite(v) && std::abs(v) <= 1.0f);
    }
  }
}

// While deck 1 plays the player goes on with the sound it was given; the reduced sound is in the
// deck, both channels take later edits.
TEST_F(EffectsTest, VocalReducerWhileDeck1Plays) {
  frmMainForm& w = win();
  loadTone(1, 440, 0.3);
  w.BtnEnh20.Click();
  play(80);
  script().answerMsgBox(vbOK).answerMsgBox(vbYes);
  w.mnuVocalRemover.choosePopupItem();
  EXPECT_TRUE(w.deck(1).playing());
  EXPECT_EQ(w.Mp3play1().GetPlayerStatus(0), 1);
  const Sound out = document(1);
  EXPECT_EQ(out.channel(0), out.channel(1));
  EXPECT_EQ(ed(1).ChannelSelection().mask(), audio::kAllChannels);
  w.BtnEnh22.Click();
  EXPECT_EQ(document(1).samples, out.samples);
}

}  // namespace
}  // namespace overdub::test
