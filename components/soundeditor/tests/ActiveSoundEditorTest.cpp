/*
 * Drives one ActiveSoundEditor through loading, the load modes, clipboard, edits, undo, bad input
 * and the file dialogs. Test sounds are generated tones, saved as files and loaded, and the result
 * is read back as interleaved samples that are compared exactly or measured for tone strength and
 * pitch. Trace records the editor's events so that their order can be checked. Positions and
 * lengths are in frames, so a stereo sound has two floats for each one. Many tests build on the
 * state left by the step before, so the order of calls within a test matters.
 */
#include "components/soundeditor/tests/SoundEditorFixture.h"

#include "components/editor/DesktopClipboard.h"
#include "components/soundeditor/SoundFormatCode.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Timer.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <cmath>

using namespace suite::test;
using namespace soundeditor;

namespace {

// Starts at sample c and steps by the channel count: {L0, R0, L1, R1} with 2 channels and c = 1
// gives {R0, R1}. channels must be at least 1, or the loop would not advance.
std::vector<float> channelOf(const std::vector<float>& interleaved, int channels, int c) {
  std::vector<float> out;
  for (size_t i = size_t(c); i < interleaved.size(); i += size_t(channels)) out.push_back(interleaved[i]);
  return out;
}

// Every event as a line, in order.
struct Trace {
  QStringList lines;
  QList<int> ops;  // the op number of each edit event
  // Replaces whatever handlers were set before. They hold a pointer to this Trace, so a test
  // attaches only when it wants to record what follows.
  void attach(ActiveSoundEditor& ed) {
    ed.LoadStart = [this] { lines << "LoadStart"; };
    ed.LoadPerc = [this](int p) { lines << QString("LoadPerc %1").arg(p); };
    ed.LoadDone = [this](int r) { lines << QString("LoadDone %1").arg(r); };
    // The comma runs both appends. The op goes to its own list and not into the text, so that edit
    // lines have the same shape as load lines and expectRun can check either.
    ed.EditStart = [this](int op) { lines << "EditStart", ops << op; };
    ed.EditPerc = [this](int op, int p) { lines << QString("EditPerc %1").arg(p), ops << op; };
    ed.EditDone = [this](int op, int r) { lines << QString("EditDone %1").arg(r), ops << op; };
    ed.SoundClosed = [this] { lines << "SoundClosed"; };
  }
  // Matches by prefix because most lines end in a number: "LoadDone" finds "LoadDone 1" whatever
  // the result.
  bool has(const QString& prefix) const {
    for (const QString& l : lines)
      if (l.startsWith(prefix)) return true;
    return false;
  }
  // Start, then percentages that rise without repeats and end at 100, then done.
  void expectRun(const QString& kind, int result) const {
    // Three lines are the least a run can have: start, one percentage and done. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    ASSERT_GE(lines.size(), 3) << lines.join(", ").toStdString();
    EXPECT_EQ(lines.first(), kind + "Start");
    EXPECT_EQ(lines.last(), QString("%1Done %2").arg(kind).arg(result));
    // Starting below zero lets 0 be the first percentage and still count as a rise.
    int last = -1;
    for (int i = 1; i + 1 < lines.size(); ++i) {
      ASSERT_TRUE(lines[i].startsWith(kind + "Perc")) << lines[i].toStdString();
      // Takes the part after the last space, so "LoadPerc 40" gives 40.
      const int p = lines[i].section(' ', -1).toInt();
      EXPECT_GT(p, last);
      last = p;
    }
    EXPECT_EQ(last, 100);
  }
};

class SoundEditorTest : public SoundEditorFixture {
protected:
  // Saves the tone as a WAV under a new number and loads it through the normal path, so the held
  // sound has a real file name. The first call in a test makes tone1.wav, a name that the insert
  // test relies on.
  void loadTone(double hz, double seconds, int rate = 44100, int channels = 1, double amplitude = 0.5) {
    Sound s = sine(hz, seconds, rate, channels, amplitude);
    ASSERT_EQ(ed.LoadSound(wavOf(s, QString("tone%1.wav").arg(++files_))), 0);
  }
  int files_ = 0;
};

// --- formats -------------------------------------------------------------------------------

struct FormatCase {
  const char* name;
  const char* file;
  QStringList ffmpegArgs;  // empty: written by writeWav with `bits`
  // Decides how the file is made: nonzero goes to writeWav, with -32 for the float case, and 0
  // goes to ffmpeg. With 0 and no arguments, as for flac, ffmpeg picks the encoder from the file
  // extension.
  int bits;
  int code;
  // Lossy codecs work in blocks and may pad or trim the ends, so the length may differ from the
  // reference by up to 2048 frames. The others must match to the frame.
  bool lossy;
};

// The expected values come from ffmpeg decoding the same file, not from the generated sound, so
// whatever the encoder did to the length or rate is already part of the reference.
TEST_F(SoundEditorTest, LoadsEveryFormatWithLengthRateAndChannelsAsFfmpegSays) {
  if (!haveTool("ffmpeg") || !haveTool("ffprobe")) GTEST_SKIP() << "ffmpeg needed";
  const Sound s = stereoTones(440, 660, 1.5, 44100);
  const std::vector<FormatCase> cases = {
      {"wav8", "a.wav", {}, 8, FormatWav, false},
      {"wav16", "b.wav", {}, 16, FormatWav, false},
      {"wav24", "c.wav", {}, 24, FormatWav, false},
      {"wav32", "d.wav", {}, 32, FormatWav, false},
      {"wavfloat", "e.wav", {}, -32, FormatWav, false},
      {"mulaw", "f.wav", {"-c:a", "pcm_mulaw"}, 0, FormatWavOther, false},
      {"mp3", "g.mp3", {"-c:a", "libmp3lame", "-b:a", "128k"}, 0, FormatMp3, true},
      {"ogg", "h.ogg", {"-c:a", "libvorbis"}, 0, FormatOgg, true},
      {"flac", "i.flac", {}, 0, FormatFlac, false},
      {"m4a", "j.m4a", {"-c:a", "aac"}, 0, FormatMp4, true},
      {"wma", "k.wma", {"-c:a", "wmav2"}, 0, FormatWma, true},
      {"aiff", "l.aiff", {}, 0, FormatAiff, false},
      {"au", "m.au", {}, 0, FormatAu, false},
      {"w64", "n.w64", {"-f", "w64"}, 0, FormatW64, false},
      {"caf", "o.caf", {"-f", "caf"}, 0, FormatCaf, false},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = tempPath(c.file);
    if (c.bits != 0) ASSERT_TRUE(writeWav(path, s, c.bits));
    else ASSERT_TRUE(encodeWithFfmpeg(s, path, c.ffmpegArgs));
    const Sound reference = decodeWithFfmpeg(path);
    ASSERT_GT(reference.frames(), 0);
    ASSERT_EQ(ed.LoadSound(path), 0);
    EXPECT_EQ(ed.SampleRate(), reference.rate);
    EXPECT_EQ(ed.Channels(), reference.channels);
    EXPECT_NEAR(ed.SoundLength(), reference.frames(), c.lossy ? 2048 : 0);
    EXPECT_EQ(ed.SoundFormat(), c.code);
    EXPECT_EQ(ed.SoundPathname(0), QFileInfo(path).absoluteFilePath());
  }
  // mu-law WAV: code 20 and its sub-format named.
  ASSERT_EQ(ed.LoadSound(tempPath("f.wav")), 0);
  // The mu-law file shares its extension with the plain WAV files, so the sub-format has to come
  // from the file's content.
  EXPECT_EQ(ed.SoundInfo(2), "mu-law");
  EXPECT_EQ(ed.SoundInfo(0), "WAV mu-law");
}

TEST_F(SoundEditorTest, InformationWithAndWithoutASound) {
  // With no sound held the queries still answer: length 0, a default of 48000 Hz stereo, format -1
  // and no path.
  EXPECT_EQ(ed.SoundLength(), 0);
  EXPECT_EQ(ed.SampleRate(), 48000);
  EXPECT_EQ(ed.Channels(), 2);
  EXPECT_EQ(ed.SoundFormat(), -1);
  EXPECT_EQ(ed.SoundPathname(0), "");
  loadTone(440, 1.0, 44100, 1);
  EXPECT_EQ(ed.SoundLength(), 44100);
  EXPECT_EQ(ed.SoundInfo(3), "44100");
  EXPECT_EQ(ed.SoundInfo(4), "1");
  EXPECT_EQ(ed.SoundInfo(5), "16");
  EXPECT_EQ(ed.SoundInfo(0), "WAV");
  EXPECT_EQ(ed.FormattedDuration(0, 1), "00:00:01.000");
  // 3723 seconds are 1 h, 2 min and 3 s, and half of 44100 frames adds 500 ms. The position lies
  // far beyond the one-second sound, so formatting uses its rate but does not clamp to its length.
  EXPECT_EQ(ed.FormatPosition(44100 * 3723 + 44100 / 2, 1, 1), "01:02:03.500");
  EXPECT_EQ(ed.FormatPosition(44100, 0, 0), "00:00:01");
}

// --- events and modes ----------------------------------------------------------------------

TEST_F(SoundEditorTest, SynchronousLoadRaisesItsEventsBeforeItReturns) {
  Trace trace;
  trace.attach(ed);
  loadTone(440, 3.0);
  // Success is 1 in the LoadDone event but 0 as the return value of LoadSound, so the two must not
  // be compared with each other.
  trace.expectRun("Load", 1);

  trace.lines.clear();
  const QString truncated = tempPath("cut.wav");
  QByteArray bytes = fileBytes(wavOf(sine(440, 1.0), "whole.wav"));
  // 30 bytes end inside the WAV header, before any sample data, so the file is recognisable but
  // cannot be loaded.
  writeFile(truncated, bytes.left(30));
  EXPECT_EQ(ed.LoadSound(truncated), ErrDamaged);
  EXPECT_EQ(ed.LastError(), ErrDamaged);
  EXPECT_FALSE(trace.has("LoadDone"));
  EXPECT_EQ(ed.SoundLength(), 3 * 44100);  // the held sound stays
}

TEST_F(SoundEditorTest, AsynchronousLoadReturnsAtOnceAndRaisesTheSameEventsLater) {
  ed.SetSynchronousMode(0);
  Trace trace;
  trace.attach(ed);
  const QString path = wavOf(sine(440, 4.0), "long.wav");
  ASSERT_EQ(ed.LoadSound(path), 0);
  // No event may come before the call has returned; a caller can rely on finishing its own setup
  // first.
  EXPECT_TRUE(trace.lines.isEmpty());
  // The first load is still pending here because no events have been processed since it began.
  EXPECT_EQ(ed.LoadSound(path), ErrBusy);
  waitFor([&] { return trace.has("LoadDone"); });
  trace.expectRun("Load", 1);
  EXPECT_EQ(ed.SoundLength(), 4 * 44100);

  // A failure found before any work: the code at once, and no event at all.
  trace.lines.clear();
  EXPECT_EQ(ed.LoadSound(tempPath("missing.wav")), ErrFileMissing);
  // Gives a wrongly queued event the chance to arrive. Without it the empty list would prove
  // nothing.
  QCoreApplication::processEvents();
  EXPECT_TRUE(trace.lines.isEmpty());
}

// A handler that processes events lets other code call the editor in the middle of a load. Calls
// that would change the sound must return ErrBusy, while queries go on answering from the old
// sound until the new one is complete.
TEST_F(SoundEditorTest, CallsFromAYieldingHandlerAreRefusedWhileALoadRuns) {
  loadTone(440, 1.0);
  const QString other = wavOf(sine(880, 3.0, 44100, 2), "other.wav");
  // -1 means that the call has not been made yet. It also guards the handler, so the calls are
  // tried at the first percentage only.
  int closeRc = -1, loadRc = -1, deleteRc = -1, lengthSeen = -1;
  ed.LoadPerc = [&](int) {
    platform::ui::DoEvents();
    if (closeRc != -1) return;
    closeRc = ed.CloseSound();
    loadRc = ed.LoadSound(other);
    deleteRc = ed.DeleteRange(0, -1);
    lengthSeen = ed.SoundLength();
  };
  ASSERT_EQ(ed.LoadSound(other), 0);
  EXPECT_EQ(closeRc, ErrBusy);
  EXPECT_EQ(loadRc, ErrBusy);
  EXPECT_EQ(deleteRc, ErrBusy);
  EXPECT_EQ(lengthSeen, 44100);  // queries answer with the sound as it was
  EXPECT_EQ(ed.SoundLength(), 3 * 44100);
  EXPECT_EQ(ed.Channels(), 2);
  // Looks at the second channel of the new stereo sound, which shows that the refused calls did
  // not disturb the load around them.
  EXPECT_NEAR(toneAmplitude(channelOf(samplesOf(), 2, 1), 44100, 880), 0.5, 0.01);
}

TEST_F(SoundEditorTest, CloseSoundRaisesSoundClosedAndForgetsTheSound) {
  Trace trace;
  loadTone(440, 1.0);
  // Attached after the load, so the list holds the events of the close alone.
  trace.attach(ed);
  EXPECT_EQ(ed.CloseSound(), 0);
  EXPECT_EQ(trace.lines, QStringList{"SoundClosed"});
  EXPECT_EQ(ed.SoundLength(), 0);
  EXPECT_EQ(ed.SampleRate(), 48000);
}

// --- load modes ----------------------------------------------------------------------------

TEST_F(SoundEditorTest, AppendAndInsertPutTheLoadedSoundInPlace) {
  loadTone(440, 2.0);
  const std::vector<float> held = samplesOf();
  const QString b = wavOf(sine(1000, 1.0), "b.wav");
  const std::vector<float> loaded = sine(1000, 1.0).samples;
  ASSERT_EQ(ed.SetLoadMode(1), 0);
  ASSERT_EQ(ed.LoadSound(b), 0);
  EXPECT_EQ(ed.SoundLength(), 3 * 44100);
  // The second argument of samplesOf is a count, not an end position. The held two seconds must be
  // unchanged to the sample, while the loaded part is only measured as a tone.
  EXPECT_EQ(samplesOf(0, 88200), held);
  EXPECT_NEAR(toneAmplitude(samplesOf(88200), 44100, 1000), 0.5, 0.01);

  // Takes the sound back to 88200 frames, so the insert starts from the same state as the append
  // did.
  ASSERT_EQ(ed.Undo(), 0);
  ASSERT_EQ(ed.SetLoadMode(3), 0);
  ed.SetInsertPosition(44100);
  ASSERT_EQ(ed.LoadSound(b), 0);
  EXPECT_EQ(ed.SoundLength(), 3 * 44100);
  // The insert at 44100 splits the held sound: its first second stays in front, the loaded second
  // follows, and its second half moves to 88200.
  EXPECT_EQ(samplesOf(0, 44100), std::vector<float>(held.begin(), held.begin() + 44100));
  EXPECT_NEAR(toneAmplitude(samplesOf(44100, 44100), 44100, 1000), 0.5, 0.01);
  EXPECT_EQ(samplesOf(88200), std::vector<float>(held.begin() + 44100, held.end()));
  // Adding to a sound does not rename it: the path is still that of the first load and not of
  // b.wav.
  EXPECT_EQ(ed.SoundPathname(0), QFileInfo(tempPath("tone1.wav")).absoluteFilePath());
}

TEST_F(SoundEditorTest, MixAddsWithSaturationAndLoopsOverTheRange) {
  loadTone(440, 5.0, 44100, 1, 0.8);
  const std::vector<float> held = samplesOf();
  const QString one = wavOf(sine(440, 1.0, 44100, 1, 0.8), "one.wav");
  ed.SetLoadMode(2);
  ed.SetMixRange(0, -1);
  // With 0 as the second argument the one-second sound is mixed in once. The later call passes -1,
  // and the sound then repeats to the end of the range.
  ed.SetMixParameters(0, 0, 100, 100, 0);
  ASSERT_EQ(ed.LoadSound(one), 0);
  EXPECT_EQ(ed.SoundLength(), 5 * 44100);
  const std::vector<float> once = samplesOf();
  EXPECT_NEAR(peak(std::vector<float>(once.begin(), once.begin() + 44100)), 1.0, 1e-3);  // 0.8 + 0.8 saturates
  // Past the first second nothing was mixed in, so these samples must be equal exactly and not
  // just close.
  EXPECT_EQ(std::vector<float>(once.begin() + 44100, once.end()), std::vector<float>(held.begin() + 44100, held.end()));

  ASSERT_EQ(ed.Undo(), 0);
  EXPECT_EQ(samplesOf(), held);
  const QString quiet = wavOf(sine(1000, 1.0, 44100, 1, 0.25), "quiet.wav");
  ed.SetMixParameters(0, -1, 100, 100, 0);
  ASSERT_EQ(ed.LoadSound(quiet), 0);
  // Measures each second on its own, so a repeat that is missing or too weak is reported with its
  // number.
  for (int second = 0; second < 5; ++second)
    EXPECT_NEAR(toneAmplitude(samplesOf(second * 44100, 44100), 44100, 1000), 0.25, 0.01) << second;
}

TEST_F(SoundEditorTest, OverwriteKeepsTheLengthAndAnotherFormatIsConverted) {
  loadTone(440, 3.0, 44100, 2);
  ed.SetLoadMode(4);
  // The range is half a second long and the loaded sound two seconds. Only the part that fits is
  // used, so the length stays at three seconds.
  ed.SetOverwriteRange(44100, 66150);
  ASSERT_EQ(ed.LoadSound(wavOf(sine(1000, 2.0, 44100, 2), "two.wav")), 0);
  EXPECT_EQ(ed.SoundLength(), 3 * 44100);
  const std::vector<float> left = channelOf(samplesOf(), 2, 0);
  EXPECT_NEAR(toneAmplitude({left.begin() + 44100, left.begin() + 66150}, 44100, 1000), 0.5, 0.01);
  EXPECT_NEAR(toneAmplitude({left.begin() + 66150, left.end()}, 44100, 440), 0.5, 0.01);

  // 22050 Hz mono appended to 44100 Hz stereo: same duration, same pitch, on both channels.
  ed.SetLoadMode(1);
  ASSERT_EQ(ed.LoadSound(wavOf(sine(1000, 1.0, 22050, 1), "low.wav")), 0);
  // The 22050 loaded frames become about 44100 at the held rate. Two frames of slack allow for
  // rounding in the rate conversion.
  EXPECT_NEAR(ed.SoundLength(), 4 * 44100, 2);
  // Begins 1000 frames after the join, so that any transition there does not affect the measured
  // pitch.
  const std::vector<float> tail = samplesOf(3 * 44100 + 1000, 40000);
  for (int c = 0; c < 2; ++c) EXPECT_NEAR(dominantFrequency(channelOf(tail, 2, c), 44100), 1000, 2);
}

TEST_F(SoundEditorTest, ModesWithNoSoundHeldLoadANewSound) {
  ed.SetLoadMode(2);
  ASSERT_EQ(ed.LoadSound(wavOf(sine(440, 1.0, 22050, 1), "a.wav")), 0);
  // The new sound keeps its own rate and channel count. Had it been converted to the 48000 Hz
  // reported while empty, the length would not be 22050.
  EXPECT_EQ(ed.SoundLength(), 22050);
  EXPECT_EQ(ed.SampleRate(), 22050);
  EXPECT_EQ(ed.LoadModeValue(), 2);  // the mode stays
  // A refused mode leaves the one in force unchanged, as the next check shows.
  EXPECT_EQ(ed.SetLoadMode(5), ErrInvalidArgument);
  EXPECT_EQ(ed.LoadModeValue(), 2);
}

TEST_F(SoundEditorTest, MemoryLoadEqualsFileLoad) {
  const QString path = wavOf(stereoTones(440, 550, 1.0), "m.wav");
  ASSERT_EQ(ed.LoadSound(path), 0);
  const std::vector<float> fromFile = samplesOf();
  QByteArray bytes = fileBytes(path);
  ASSERT_EQ(ed.LoadFromMemory(bytes.constData(), bytes.size()), 0);
  bytes.fill('\0');  // the control kept a copy, not the pointer
  EXPECT_EQ(samplesOf(), fromFile);
  // A sound from memory has no file, so the path of the earlier file load must be gone as well.
  EXPECT_EQ(ed.SoundPathname(0), "");
  EXPECT_EQ(ed.SoundFormat(), FormatWav);
}

// --- clipboard and edits -------------------------------------------------------------------

TEST_F(SoundEditorTest, CopyThenPasteAppendsTheRangeSampleExact) {
  loadTone(440, 2.0, 44100, 2);
  const std::vector<float> part = samplesOf(10000, 20000);
  // CopyRange takes start and end, with the end left out, while samplesOf takes start and count:
  // 10000 to 30000 is the same 20000 frames as the line above.
  ASSERT_EQ(ed.CopyRange(10000, 30000), 0);
  ed.SetLoadMode(1);
  Trace trace;
  trace.attach(ed);
  ASSERT_EQ(ed.PasteFromClipboard(), 0);
  trace.expectRun(QString("Edit"), 1);
  // Builds a list of equal length filled with OpPaste, so one event with another op number would
  // make the lists differ.
  EXPECT_EQ(trace.ops, QList<int>(trace.ops.size(), ActiveSoundEditor::OpPaste));
  EXPECT_EQ(ed.SoundLength(), 88200 + 20000);
  EXPECT_EQ(samplesOf(88200), part);

  // Paste with no sound makes a new sound of the clipboard's format.
  ASSERT_EQ(ed.CloseSound(), 0);
  ASSERT_EQ(ed.PasteFromClipboard(), 0);
  EXPECT_EQ(samplesOf(), part);
  EXPECT_EQ(ed.Channels(), 2);

  // Puts text in place of the copied audio. The paste must report that and leave the held sound
  // alone.
  QGuiApplication::clipboard()->setText("just text");
  EXPECT_EQ(ed.PasteFromClipboard(), ErrNoClipboardAudio);
  EXPECT_EQ(samplesOf(), part);
}

TEST_F(SoundEditorTest, EditsAndUndoRestoreTheSoundExactly) {
  loadTone(440, 3.0, 44100, 2);
  const std::vector<float> original = samplesOf();
  ASSERT_EQ(ed.DeleteRange(44100, 88200), 0);
  EXPECT_EQ(ed.SoundLength(), 88200);
  ASSERT_EQ(ed.ReduceToRange(1000, 2000), 0);
  // The cut at 44100 lies behind this range, so frames 1000 to 2000 are still the original ones.
  // With two floats for each frame they are samples 2000 to 4000.
  EXPECT_EQ(samplesOf(), std::vector<float>(original.begin() + 2000, original.begin() + 4000));
  // The position is in frames but the length in milliseconds: 1000 ms at 44100 Hz adds 44100
  // frames after frame 500.
  ASSERT_EQ(ed.InsertSilence(500, 1000), 0);
  EXPECT_EQ(ed.SoundLength(), 1000 + 44100);
  EXPECT_EQ(peak(samplesOf(500, 44100)), 0.0);
  // One undo for each of the three edits: silence, reduce, delete. Comparing exactly shows that
  // undo restores the samples and does not recompute them.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(ed.Undo(), 0);
  EXPECT_EQ(samplesOf(), original);

  // Out of range: clamped, reversed: empty.
  ASSERT_EQ(ed.DeleteRange(88200 * 5, -1), 0);
  ASSERT_EQ(ed.DeleteRange(1000, 10), 0);
  EXPECT_EQ(samplesOf(), original);
  // The start is clamped to 0, so exactly 44100 of the 132300 frames go and 88200 remain.
  ASSERT_EQ(ed.DeleteRange(-50, 44100), 0);
  EXPECT_EQ(ed.SoundLength(), 88200);
}

TEST_F(SoundEditorTest, RemoveSilenceTakesOutLongQuietPassagesOnly) {
  const Sound tone = sine(440, 1.0, 44100, 1, 0.5);
  // The sound lasts 5.2 s in total. One gap is longer than the 500 ms limit and the other shorter,
  // so the call has to tell them apart by length.
  const Sound s = concat({tone, silence(2.0), tone, silence(0.2), tone});
  ASSERT_EQ(ed.LoadSound(wavOf(s, "gaps.wav")), 0);
  ASSERT_EQ(ed.RemoveSilence(0, -1, 1000, 500), 0);
  // The 2 s gap goes (and the quiet start and end of each tone near the zero crossings stay:
  // they are far shorter than 500 ms); the 0.2 s gap stays.
  EXPECT_NEAR(ed.SoundLength(), s.frames() - 2 * 44100, 441);
  EXPECT_EQ(ed.RemoveSilence(0, -1, 0, 500), ErrInvalidArgument);
}

// --- bad input -----------------------------------------------------------------------------

TEST_F(SoundEditorTest, BadInputGivesItsCodeAndKeepsTheSound) {
  loadTone(440, 1.0);
  const std::vector<float> held = samplesOf();
  // The name promises MP3 but the content is text, which gives ErrUnsupported. The empty file
  // below gives ErrDamaged instead, although its name also looks right.
  const QString text = writeFile(tempPath("text.mp3"), "this is not a sound file at all, just words\n");
  const QString empty = writeFile(tempPath("empty.wav"), QByteArray());
  const QString unicode = wavOf(sine(440, 0.5), QString::fromUtf8("t\u00f6ne \u266b.wav"));
  struct Case {
    QString path;
    int code;
  };
  // An empty path and a folder count as missing files. The held sound is compared after each case,
  // so a failure that destroys it is tied to the path that caused it.
  for (const Case& c : {Case{tempPath("missing.wav"), ErrFileMissing}, Case{"", ErrFileMissing},
                        Case{tempDir(), ErrFileMissing}, Case{empty, ErrDamaged}, Case{text, ErrUnsupported}}) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(ed.LoadSound(c.path), c.code);
    EXPECT_EQ(ed.LastError(), c.code);
    EXPECT_EQ(samplesOf(), held);
  }
  EXPECT_EQ(ed.LoadFromMemory("x", 0), ErrInvalidArgument);
  EXPECT_EQ(ed.LoadFromMemory(nullptr, 10), ErrInvalidArgument);
  EXPECT_EQ(samplesOf(), held);
  // A good load after the run of failures shows that the editor is still usable, and also that a
  // path with non-ASCII letters works.
  ASSERT_EQ(ed.LoadSound(unicode), 0);
  EXPECT_EQ(ed.SoundLength(), 22050);
  ASSERT_EQ(ed.CloseSound(), 0);
  EXPECT_EQ(ed.DeleteRange(0, -1), ErrNoSound);
  EXPECT_EQ(ed.CopyRange(0, -1), ErrNoSound);
}

TEST_F(SoundEditorTest, OwnDialogsAnswerThePathAndFilterNumber) {
  platform::ui::DialogScript& script = platform::ui::DialogScript::instance();
  // While the script is active it answers the dialogs, so no window waits for a user. It is one
  // shared instance, so it has to be switched off again at the end or it would go on answering in
  // later tests.
  script.activate();
  const QString filter = "MP3 (*.mp3)|*.mp3|WAV (*.wav)|*.wav";
  script.answerSave(tempPath("out.wav"), 2);
  int index = 0;
  // The chosen filter number comes back through index, which starts at 0 so that the 2 can only
  // have come from the answer.
  EXPECT_EQ(ed.ShowSaveDialog("Select name and target path...", "", filter, index), tempPath("out.wav"));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(script.last().title, "Select name and target path...");
  EXPECT_EQ(script.last().filter, filter);
  script.cancelFile();
  index = 0;
  // Cancelling gives an empty path and not an error code, so callers have to test for that.
  EXPECT_EQ(ed.ShowOpenDialog("Load a sound file", "", filter, index), "");
  script.deactivate();
}

}  // namespace
