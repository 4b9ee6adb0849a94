// Custom DSPs (callbacks of our own and our two DSP libraries) and LV2 plug-ins through the
// effects object, on generated sounds: exact frames for the sample routines, levels in dB for
// the filters and plug-ins, codes for what cannot be used.
#include "components/soundeditor/tests/SoundEditorFixture.h"

#include "components/dsp/Biquad.h"
#include "components/dsp/CustomDspSamples.h"
#include "components/soundeditor/effects/Effects.h"
#include "components/soundeditor/effects/Lv2Effect.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/Form.h"
#include "platform/ui/Controls.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <QWidget>

#include <cmath>
#include <cstring>

using namespace suite::test;
using namespace soundeditor;

namespace {

constexpr int kRate = 44100;

// The internal DSPs of these tests: the same routines the batch programs register.
dsp::CrossEcho* echo = nullptr;
// The callbacks receive no pointer to data of their own, so the balance and the echo have to be
// reachable as globals. A test sets them before it applies the DSP.
int16_t balance = 0;
// The length comes in bytes. A stereo frame is two floats of 4 bytes, hence the division by 8:
// 24000 bytes are 3000 frames. The routine works on the samples in place.
void echoCallback(float* samples, int32_t bytes, int32_t) { echo->process(samples, bytes / 8); }
void balanceCallback(float* samples, int32_t bytes, int32_t) { dsp::balanceStereo(samples, bytes / 8, balance); }

// A stereo sound with the given frames at its start and silence after them. total must be at least
// the number of frames given, since they are written without a check.
Sound frames(std::initializer_list<std::pair<float, float>> first, int64_t total) {
  Sound s = silence(double(total) / kRate, kRate, 2);
  // The length passed to silence went through seconds and may be rounded; this sets the exact
  // number of frames, which the tests on single frames rely on.
  s.samples.resize(size_t(2 * total), 0.f);
  size_t i = 0;
  for (auto [l, r] : first) {
    s.samples[i++] = l;
    s.samples[i++] = r;
  }
  return s;
}

// A form with a label that marks where a DSP editor is to appear.
class HostForm : public platform::ui::Form {
public:
  HostForm() : Form("frmHost") {}
  platform::ui::Label reference{this, "LabelDspUIPosition"};

protected:
  void Design() override {
    setClientSize(5205, 3510);
    // Positions are in twips, 15 to a pixel, so the label stands at pixel (16, 72).
    reference.Move(240, 1080, 1500, 255);
  }
};

class PluginsTest : public SoundEditorFixture {
protected:
  // Each test gets a new echo, because the echo keeps its delayed samples from one call to the
  // next and would carry sound from one test into another.
  void SetUp() override {
    SoundEditorFixture::SetUp();
    echoMemory = std::make_unique<dsp::CrossEcho>();
    echo = echoMemory.get();
  }
  void load(const Sound& s) { ASSERT_EQ(ed.LoadSound(wavOf(s, QString("s%1.wav").arg(++files_), -32)), 0); }
  Effects& fx() { return ed.Effects(); }
  // Reads a single frame as left and right. The arguments of samplesOf count frames, so one frame
  // gives two samples.
  std::pair<float, float> frame(int64_t i) {
    const std::vector<float> v = samplesOf(i, 1);
    return {v[0], v[1]};
  }
  // Our DSP libraries in a program folder of the test's own, which the test may change.
  QString ownProgramFolder() {
    const QString dir = tempPath("program");
    QDir().mkpath(dir);
    for (const char* lib : {"MyCustomDSP.so", "MyCustomDSPWithUI.so"})
      EXPECT_TRUE(QFile::copy(QString(SUITE_PROGRAM_DIR) + "/" + lib, dir + "/" + lib)) << lib;
    // The libraries are looked up through this variable, so it must be set before a test loads one
    // from the copy. TearDown sets it back.
    qputenv("SUITE_PROGRAM_DIR", dir.toLocal8Bit());
    return dir;
  }
  void TearDown() override {
    // Done after each test, also one that kept the usual folder, so that no later test looks in a
    // temporary one.
    qputenv("SUITE_PROGRAM_DIR", SUITE_PROGRAM_DIR);
    SoundEditorFixture::TearDown();
  }
  // Loads a library and binds the names to slots 0, 1, 2 and on, in the order given. The order
  // matters: slot 0 is the sample callback, followed by reading parameters, setting them,
  // commands, and the two editor functions.
  int32_t bound(const char* library, std::initializer_list<const char*> exports) {
    const int32_t h = fx().CustomDspLoadFromDll(library);
    EXPECT_NE(h, 0) << library;
    int slot = 0;
    for (const char* name : exports) EXPECT_EQ(fx().CustomDspBindFunction(h, slot++, name), 0) << name;
    return h;
  }
  // Owns the echo that the global pointer refers to. Whoever replaces it must set the pointer
  // again, or the callback would use a deleted object.
  std::unique_ptr<dsp::CrossEcho> echoMemory;
  int files_ = 0;
};

TEST_F(PluginsTest, CrossEchoReturnsEachChannelInTheOtherAtHalfLevel) {
  const int32_t h = fx().CustomDspCreateInternal();
  ASSERT_NE(h, 0);
  ASSERT_EQ(fx().CustomDspSetCallback(h, echoCallback), 0);
  ASSERT_EQ(fx().CustomDspEnable(1), 0);
  // A single full-scale frame, so each return of the echo can be read at an exact frame: half
  // after 1200 frames, a quarter after 2400, and nothing one frame beside them.
  load(frames({{1, 1}}, 3000));
  ASSERT_EQ(fx().ApplyCustomDsp(0, -1, h, 0), 0);
  EXPECT_EQ(frame(0), std::make_pair(1.f, 1.f));
  EXPECT_EQ(frame(1200), std::make_pair(0.5f, 0.5f));
  EXPECT_EQ(frame(2400), std::make_pair(0.25f, 0.25f));
  EXPECT_EQ(frame(1201), std::make_pair(0.f, 0.f));

  // Drops what the first run left in the delay, which would otherwise sound in the next one.
  echoMemory = std::make_unique<dsp::CrossEcho>();
  echo = echoMemory.get();
  // 1201 frames end exactly with the first return. Only the left was fed, so it must come out on
  // the right.
  load(frames({{1, 0}}, 1201));
  ASSERT_EQ(fx().ApplyCustomDsp(0, -1, h, 0), 0);
  EXPECT_EQ(frame(1200), std::make_pair(0.f, 0.5f));
  // The echo of the last application comes out at the start of the next one.
  load(frames({}, 1300));
  ASSERT_EQ(fx().ApplyCustomDsp(0, -1, h, 0), 0);
  // Counted on from the previous sound of 1201 frames, this is frame 2400, the second return: back
  // on the left at a quarter.
  EXPECT_EQ(frame(1199), std::make_pair(0.25f, 0.f));
}

TEST_F(PluginsTest, BalanceScalesOneSideAndTheLibraryGivesTheSameFrames) {
  const int32_t internal = fx().CustomDspCreateInternal();
  ASSERT_EQ(fx().CustomDspSetCallback(internal, balanceCallback), 0);
  const int32_t external = bound("MyCustomDSP.dll", {"fnBalanceCallback", "fnBalanceGetParameters",
                                                     "fnBalanceSetParameters", "fnBalanceSendCommand"});
  // A negative balance lowers the right channel and a positive one the left: -50 leaves the right
  // at 0.5, and 25 leaves the left at 0.75.
  struct Case {
    int16_t b;
    float l, r;
  };
  for (const Case& c : {Case{-50, 1, 0.5f}, Case{25, 0.75f, 1}, Case{0, 1, 1}, Case{-100, 1, 0}, Case{100, 0, 1}}) {
    balance = c.b;
    // The second frame has a negative sample and values that are not exact in binary, which makes
    // the comparison of the two routines stricter.
    load(frames({{1, 1}, {0.3f, -0.7f}}, 10));
    ASSERT_EQ(fx().ApplyCustomDsp(0, -1, internal, 0), 0);
    EXPECT_EQ(frame(0), std::make_pair(c.l, c.r)) << c.b;
    const std::vector<float> mine = samplesOf();
    load(frames({{1, 1}, {0.3f, -0.7f}}, 10));
    // The library does not see the global balance. It gets the value through the function bound to
    // slot 2, as a pointer to a 16-bit integer.
    ASSERT_EQ(fx().CustomDspSetParameters(external, &c.b), 0);
    ASSERT_EQ(fx().ApplyCustomDsp(0, -1, external, 0), 0);
    EXPECT_EQ(samplesOf(), mine) << c.b;
  }
}

TEST_F(PluginsTest, TheLibraryReverbGivesTheSameFramesAsTheInternalOne) {
  const int32_t internal = fx().CustomDspCreateInternal();
  ASSERT_EQ(fx().CustomDspSetCallback(internal, echoCallback), 0);
  const int32_t external = bound("MyCustomDSP.dll", {"fnReverbCallback"});
  // The silence gives the echo room to die away inside the sound, so the tail is compared as well.
  // Equal frames need both echoes to start empty; SetUp sees to that for the internal one.
  const Sound s = concat({stereoTones(440, 660, 0.1, kRate, 0.4), silence(0.1, kRate, 2)});
  load(s);
  ASSERT_EQ(fx().ApplyCustomDsp(0, -1, internal, 0), 0);
  const std::vector<float> mine = samplesOf();
  load(s);
  ASSERT_EQ(fx().ApplyCustomDsp(0, -1, external, 0), 0);
  EXPECT_EQ(samplesOf(), mine);
}

TEST_F(PluginsTest, LibrariesComeOnlyFromTheProgramFolderAndAMissingOneIsTriedAgain) {
  const QString dir = ownProgramFolder();
  // The library is asked for as .dll but lies on disk as .so, so it is the .so that has to be
  // moved away.
  ASSERT_TRUE(QFile::rename(dir + "/MyCustomDSP.so", dir + "/MyCustomDSP.so.away"));
  EXPECT_EQ(fx().CustomDspLoadFromDll("MyCustomDSP.dll"), 0);
  ASSERT_TRUE(QFile::rename(dir + "/MyCustomDSP.so.away", dir + "/MyCustomDSP.so"));
  // The failed attempt must not be remembered: the same name works once the file is back.
  EXPECT_NE(fx().CustomDspLoadFromDll("MyCustomDSP.dll"), 0);
  // Folders, climbing up and the library search path are never used.
  for (const char* name : {"../MyCustomDSP.dll", "/usr/lib/x86_64-linux-gnu/libm.so.6", "libm.so.6", ""})
    EXPECT_EQ(fx().CustomDspLoadFromDll(name), 0) << name;

  const int32_t h = fx().CustomDspLoadFromDll("MyCustomDSP.dll");
  // An unknown export gives a code other than a bad slot. Slots run from 0 to 5, so both 6 and -1
  // are refused.
  EXPECT_EQ(fx().CustomDspBindFunction(h, 0, "fnNoSuchExport"), ErrUnsupported);
  EXPECT_EQ(fx().CustomDspBindFunction(h, 6, "fnReverbCallback"), ErrInvalidArgument);
  EXPECT_EQ(fx().CustomDspBindFunction(h, -1, "fnReverbCallback"), ErrInvalidArgument);
  load(frames({{1, 1}}, 100));
  const std::vector<float> before = samplesOf();
  EXPECT_EQ(fx().ApplyCustomDsp(0, -1, h, 0), ErrUnsupported);  // slot 0 empty: nothing called
  EXPECT_EQ(fx().ApplyCustomDsp(0, -1, 0, 0), ErrInvalidArgument);
  EXPECT_EQ(fx().ApplyCustomDsp(0, -1, 12345, 0), ErrInvalidArgument);
  EXPECT_EQ(samplesOf(), before);
}

TEST_F(PluginsTest, BassBoostRaisesTheBassAndPutsItsEditorAtTheReferenceLabel) {
  const int32_t h = bound("MyCustomDSPWithUI.dll", {"fnBassBoostCallback", "fnBassBoostGetParameters",
                                                    "fnBassBoostSetParameters", "fnBassBoostSendCommand",
                                                    "fnBassBoostEditorDisplay", "fnBassBoostEditorGetInfo"});
  // The block is handed over as raw memory, so the order and size of its fields must match what
  // the library reads: 4 bytes of rate, then 2 for the corner and 2 for the boost.
  struct {
    int32_t rate = kRate;
    int16_t corner = 200, boost = 12;
  } block;
  ASSERT_EQ(fx().CustomDspSetParameters(h, &block), 0);
  dsp::FilterShape shelf;
  shelf.kind = dsp::FilterKind::LowShelf;
  shelf.frequencyHz = 200;
  shelf.gainDb = 12;
  // The expected gain comes from our own low shelf with the same corner and boost, not from a
  // fixed number. The check after it makes sure that the boost at 60 Hz is large enough to prove
  // something.
  const double expected60 = dsp::responseDb(dsp::designBiquad(shelf, kRate), 60, kRate);
  EXPECT_GT(expected60, 10);
  for (auto [hz, gain, tolerance] : {std::tuple{60.0, expected60, 0.2}, std::tuple{5000.0, 0.0, 0.5}}) {
    load(sine(hz, 1.0, kRate, 2, 0.1));
    ASSERT_EQ(fx().ApplyCustomDsp(0, -1, h, 0), 0);
    // Half a second taken from the middle of the sound, after the filter has settled.
    const std::vector<float> v = samplesOf(kRate / 2, kRate / 2);
    std::vector<float> left;
    for (size_t i = 0; i < v.size(); i += 2) left.push_back(v[i]);
    EXPECT_NEAR(toDb(toneAmplitude(left, kRate, hz) / 0.1), gain, tolerance) << hz;
  }

  HostForm host;
  host.Show();
  // Twips to pixels: 240 / 15 = 16 and 1080 / 15 = 72, the position expected of the editor below.
  const int left = int(std::lround(host.reference.Left() / 15.0)), top = int(std::lround(host.reference.Top() / 15.0));
  ASSERT_EQ(fx().CustomDspEditorShow(h, 1, &host, left, top), 0);
  auto* editor = host.window()->findChild<QWidget*>("BassBoostEditor");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->pos(), QPoint(16, 72));
  EXPECT_TRUE(editor->isVisible());
  ASSERT_EQ(fx().CustomDspSendCommand(h, &host, "AboutBox"), 0);
  EXPECT_NE(host.window()->findChild<QWidget*>("CustomDspAboutBox"), nullptr);
  host.Unload();
}

// --- LV2 plug-ins --------------------------------------------------------------------------

class Lv2Test : public PluginsTest {
protected:
  // The plug-ins of the distribution may be absent; tests that need one skip themselves and do not
  // fail.
  static bool installed(const char* file) { return QFile::exists(file); }
};

TEST_F(Lv2Test, AMonoPluginRunsOncePerChannel) {
  const char* amp = "/usr/lib/lv2/amp-swh.lv2/plugin-linux.so";
  if (!installed(amp)) GTEST_SKIP() << "swh-lv2 not installed";
  const int32_t h = fx().VstLoad(amp);
  ASSERT_NE(h, 0);
  EXPECT_EQ(fx().VstGetName(h, 0), "Simple amplifier");
  EXPECT_EQ(fx().VstGetName(h, 1), "Steve Harris");
  // The block is read by byte offset: a 16-bit flag at 0 tells whether there is an editor, one at
  // 2 whether it is shown, and the width stands at 8. memcpy avoids reading through a pointer of
  // the wrong type.
  char info[12] = {};
  ASSERT_EQ(fx().VstGetEditorInfo(h, info), 0);
  int16_t has = 0, width = 0;
  std::memcpy(&has, info, 2);
  std::memcpy(&width, info + 8, 2);
  EXPECT_EQ(has, 1);
  EXPECT_GT(width, 0);
  // Sets the first control, the gain, to 6 dB. The plug-in has a single channel, so both channels
  // of the sound rise by 6 dB only if it runs on each of them.
  fx().pluginEffect(h)->setValue(0, 6);
  const Sound s = stereoTones(440, 660, 0.5, kRate, 0.2);
  load(s);
  ASSERT_EQ(fx().ApplyVst(0, -1, h), 0);
  const std::vector<float> v = samplesOf();
  for (int c = 0; c < 2; ++c) {
    std::vector<float> now;
    for (size_t i = size_t(c); i < v.size(); i += 2) now.push_back(v[i]);
    EXPECT_NEAR(rmsDb(now) - rmsDb(s.channel(c)), 6, 0.1) << c;
  }
}

TEST_F(Lv2Test, PresetsAreThePrograms) {
  const char* thru = "/usr/lib/lv2/mda.lv2/ThruZero.so";
  if (!installed(thru)) GTEST_SKIP() << "mda-lv2 not installed";
  const int32_t h = fx().VstLoad(thru);
  ASSERT_NE(h, 0);
  EXPECT_EQ(fx().VstGetName(h, 0), "MDA ThruZero");
  ASSERT_GE(fx().VstProgramsCount(h), 2);
  QStringList names;
  for (int i = 0; i < fx().VstProgramsCount(h); ++i) names << fx().VstProgramName(h, i);
  EXPECT_TRUE(names.contains("Thru-Zero Flanger")) << names.join(", ").toStdString();
  std::vector<float> seen;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(fx().VstProgramSelect(h, int16_t(i)), 0);
    std::vector<float> values;
    for (const auto& c : fx().pluginEffect(h)->controls()) values.push_back(c.value);
    // The first program has nothing to be compared with. The second must have changed at least one
    // control.
    if (i == 1) {
      EXPECT_NE(values, seen);
    }
    seen = values;
  }
  EXPECT_EQ(fx().VstProgramSelect(h, 99), ErrInvalidArgument);
  load(sine(440, 0.2, kRate, 1, 0.2));
  EXPECT_EQ(fx().ApplyVst(0, -1, h), ErrUnsupported);  // a stereo plug-in on a mono sound
}

TEST_F(Lv2Test, APluginWithoutControlsHasNoEditorAndRuns) {
  const int32_t h = fx().VstLoad(QString(SUITE_TEST_LV2_DIR) + "/halve.so");
  ASSERT_NE(h, 0);
  EXPECT_EQ(fx().VstGetName(h, 0), "Halve");
  EXPECT_EQ(fx().VstGetName(h, 1), "Audio suite tests");
  char info[32] = {};
  ASSERT_EQ(fx().VstGetInfo(h, info), 0);
  int32_t version = 0;
  std::memcpy(&version, info + 4, 4);
  EXPECT_EQ(version, 2005);
  // Starts at 1, so the 0 checked below must have been written by the call.
  char editor[12] = {1};
  ASSERT_EQ(fx().VstGetEditorInfo(h, editor), 0);
  EXPECT_EQ(editor[0], 0);
  EXPECT_EQ(fx().VstProgramsCount(h), 0);
  const Sound s = sine(440, 0.3, kRate, 2, 0.4);
  load(s);
  ASSERT_EQ(fx().ApplyVst(0, -1, h), 0);
  // Half the amplitude is -6.02 dB.
  EXPECT_NEAR(rmsDb(samplesOf()) - rmsDb(s.samples), -6.02, 0.01);
  EXPECT_EQ(fx().VstFree(h), 0);
  // After VstFree the handle is dead: applying it and freeing it again are both refused with a
  // code.
  EXPECT_EQ(fx().ApplyVst(0, -1, h), ErrInvalidArgument);
  EXPECT_EQ(fx().VstFree(h), ErrInvalidArgument);
  EXPECT_EQ(fx().VstFree(0), ErrInvalidArgument);
  EXPECT_EQ(fx().VstGetName(0, 0), "");
}

TEST_F(Lv2Test, WhatIsNoUsablePluginLoadsNothing) {
  const QString notPlugin = writeFile(tempPath("junk/readme.txt"), "no plug-in here");
  EXPECT_EQ(fx().VstLoad(notPlugin), 0);
  EXPECT_EQ(fx().VstLoad(tempPath("nowhere/x.so")), 0);
  // Three audio channels: declared in a bundle of its own over the test plug-in's binary.
  const QString bundle = tempPath("three.lv2");
  QDir().mkpath(bundle);
  // The manifest names a binary that exists, so the refusal must come from the declared ports and
  // not from a missing file.
  const QString binary = QUrl::fromLocalFile(QString(SUITE_TEST_LV2_DIR) + "/halve.so").toString();
  writeFile(bundle + "/manifest.ttl",
            QString("@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                    "<urn:audiosuite:test:three> a lv2:Plugin ; lv2:binary <%1> .\n")
                .arg(binary)
                .toUtf8());
  QByteArray ports;
  // Ports 0 to 2 are inputs and 3 to 5 outputs. They are appended to the manifest as a second
  // statement about the same plug-in.
  for (int i = 0; i < 6; ++i)
    ports += QString("%1[ a lv2:AudioPort , lv2:%2 ; lv2:index %3 ; lv2:symbol \"p%3\" ; lv2:name \"P%3\" ]")
                 .arg(i ? " , " : "")
                 .arg(i < 3 ? "InputPort" : "OutputPort")
                 .arg(i)
                 .toUtf8();
  writeFile(bundle + "/manifest.ttl",
            fileBytes(bundle + "/manifest.ttl") + "<urn:audiosuite:test:three> lv2:port " + ports + " .\n");
  EXPECT_EQ(fx().VstLoad(bundle + "/manifest.ttl"), 0);
  QString why;
  // VstLoad gives only 0, so the loader is called directly to check the reason it reports.
  EXPECT_EQ(Lv2Effect::fromFile(bundle, &why), nullptr);
  EXPECT_TRUE(why.contains("audio inputs")) << why.toStdString();
  // A bare name that neither the settings nor the program folder know.
  EXPECT_EQ(fx().VstLoad("Nothing Here.dll"), 0);
}

TEST_F(Lv2Test, BareNamesGoThroughTheSettingsOrToTheProgramFolder) {
  const QString dir = ownProgramFolder();
  // For the bare name Halve.dll the program folder is searched for a bundle called Halve.lv2. It
  // needs its two .ttl descriptions beside the binary.
  QDir().mkpath(dir + "/Halve.lv2");
  for (const char* f : {"halve.so", "manifest.ttl", "halve.ttl"})
    ASSERT_TRUE(QFile::copy(QString(SUITE_TEST_LV2_DIR) + "/" + f, dir + "/Halve.lv2/" + f));
  int32_t h = fx().VstLoad("Halve.dll");
  ASSERT_NE(h, 0);
  EXPECT_EQ(fx().VstGetName(h, 0), "Halve");
  if (!installed("/usr/lib/lv2/amp-swh.lv2/plugin-linux.so")) GTEST_SKIP() << "swh-lv2 not installed";
  // The entry maps the bare name to the URI of an installed plug-in, so no file called My Amp.dll
  // has to exist.
  platform::SettingsStore::instance().setValue("SOFTWARE\\AudioSuite\\SoundEditor\\Plugins", "My Amp.dll",
                                               {1, "http://plugin.org.uk/swh-plugins/amp"});
  h = fx().VstLoad("My Amp.dll");
  ASSERT_NE(h, 0);
  EXPECT_EQ(fx().VstGetName(h, 0), "Simple amplifier");
  h = fx().VstLoad(Effects::kDefaultEqualizerName);  // no entry: the default equaliser
  ASSERT_NE(h, 0);
  EXPECT_EQ(fx().VstGetName(h, 0), "Multiband EQ");
}

TEST_F(Lv2Test, TheEditorIsMadeOnceAndShownWhereAsked) {
  const char* amp = "/usr/lib/lv2/amp-swh.lv2/plugin-linux.so";
  if (!installed(amp)) GTEST_SKIP() << "swh-lv2 not installed";
  const int32_t h = fx().VstLoad(amp);
  HostForm host;
  host.Show();
  ASSERT_EQ(fx().VstEditorShow(h, 1, &host, 8, 96), 0);
  // Showing it again must reuse the editor; a second one would make the count below 2.
  ASSERT_EQ(fx().VstEditorShow(h, 1, &host, 8, 96), 0);
  EXPECT_EQ(host.window()->findChildren<QWidget*>("PluginEditor").size(), 1);
  auto* panel = host.window()->findChild<QWidget*>("PluginEditor");
  EXPECT_EQ(panel->pos(), QPoint(8, 96));
  char info[12] = {};
  fx().VstGetEditorInfo(h, info);
  EXPECT_EQ(info[2], 1);
  // Hiding needs neither a host nor a position. The editor stays, and only its flag in the info
  // block goes to 0.
  ASSERT_EQ(fx().VstEditorShow(h, 0, nullptr, 0, 0), 0);
  fx().VstGetEditorInfo(h, info);
  EXPECT_EQ(info[2], 0);
  // Freed while the host form is still open, which shows that the plug-in and not the form takes
  // the editor away.
  ASSERT_EQ(fx().VstFree(h), 0);  // the editor goes with its plug-in
  EXPECT_EQ(host.window()->findChild<QWidget*>("PluginEditor"), nullptr);
  host.Unload();
}

}  // namespace
