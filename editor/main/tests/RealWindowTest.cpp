// The real Quorvel on its own X server, driven with keys, clicks and typed paths as a user would;
// results read from saved files (sox), the window and the program's probe.
#include "MenuTable.h"
#include "testsupport/RealWindow.h"
#include "testsupport/Signals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

using namespace suite::test;

namespace {

// Window titles are matched as regular expressions. The main caption starts with this text, while
// message boxes are titled just Quorvel, so ^Quorvel$ finds a box and not the main window.
const QString kMain = QStringLiteral("^Quorvel PRO");

// startEditor has to run first in a test, as it finds the main window that the other helpers bring
// to the front through main_. A run then goes through real dialogs and keys, and quit ends it with
// the common checks on exit code, warnings and leftover files.
class QuorvelWindow : public RealWindowTest {
protected:
  RealApp& startEditor() {
    RealApp& app = start("Quorvel");
    main_ = app.waitForWindow(kMain, 60000);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return the app.
    EXPECT_FALSE(main_.isEmpty()) << "the main window did not show";
    // Ready when the status line is there.
    EXPECT_TRUE(app.waitFor([&] { return !app.statusText(1).isEmpty(); }));
    return app;
  }

  // Answers the open file dialog the way a user does: types the path and presses Enter.
  void typeIntoFileDialog(RealApp& app, const QString& title, const QString& path) {
    ASSERT_TRUE(app.answerFileDialog(title, path)) << "no dialog " << title.toStdString();
  }

  void openFile(RealApp& app, const QString& path) {
    app.activate(main_);
    app.key("ctrl+o");
    typeIntoFileDialog(app, "^Open \\.\\.\\.$", path);
  }

  // Save As: the file dialog, then the format window's OK (the tag offer after an MP3 declined).
  void saveAs(RealApp& app, const QString& path) {
    // An older file at this path would satisfy waitForFile before anything has been saved.
    QFile::remove(path);
    app.activate(main_);
    app.key("ctrl+s");
    typeIntoFileDialog(app, "^Save as \\.\\.\\.$", path);
    ASSERT_FALSE(app.waitForWindow("^Save As - current sample type").isEmpty());
    ASSERT_TRUE(app.click("cmdOk"));
    // Only an MP3 waits for the tag offer. If it does not show up, the save goes on without the
    // Escape.
    if (path.endsWith(".mp3") && !app.waitForWindow("^Edit MP3 ID Tags\\?$", 20000).isEmpty()) app.key("Escape");
    ASSERT_TRUE(app.waitForFile(path)) << path.toStdString();
    // Waits until the caption names the saved file, so that the next keys do not arrive while the
    // save is still finishing; the result is not checked.
    app.waitFor([&] { return app.title(main_).contains(QFileInfo(path).fileName()); });
  }

  // Reads "Length: hh:mm:ss", perhaps with more behind it, while there is audio and "Cursor
  // Postions >>>" once the document is empty, so tests compare the start of the text.
  QString length(RealApp& app) { return app.statusText(1); }

  // Exit through Ctrl+Q: code 0, no Qt warning on the way, no work file left behind.
  void quit(RealApp& app) {
    app.activate(main_);
    app.key("ctrl+q");
    // finish gives the exit code. The leftover files are checked only after it, since scratch
    // files may exist while the program runs.
    EXPECT_EQ(app.finish(), 0);
    for (const char* warning : {"QObject::", "QWidget::", "QLayout", "QPainter::", "ERROR: AddressSanitizer"})
      EXPECT_FALSE(app.errors().contains(warning)) << app.errors().toStdString();
    const QDir work(QDir(driveC()).filePath("Quorvel_PRO"));
    EXPECT_EQ(work.entryList({"*.tmp", "*.tmp.wav"}, QDir::Files), QStringList());
  }

  QString fixture(const QString& name, const Sound& s) {
    QString p = tempPath(name);
    writeWav(p, s);
    return p;
  }

  QString main_;
};

// Drops the fraction and splits the rest: 3725.9 becomes 3725, that is 1 hour, 62 % 60 = 2 minutes
// and 5 seconds, giving "Length: 01:02:05".
QString mmss(double seconds) {
  const int s = int(seconds);
  return QStringLiteral("Length: %1:%2:%3")
      .arg(s / 3600, 2, 10, QLatin1Char('0'))
      .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Exit leaves the work folder without the document's scratch files.
TEST_F(QuorvelWindow, OpensAWavAndExitsCleanly) {
  QString wav = fixture("tone.wav", sine(440, 2.0, 44100, 2));
  RealApp& app = startEditor();
  openFile(app, wav);
  EXPECT_TRUE(app.waitFor([&] { return length(app).startsWith("Length: 00:00:02"); })) << length(app).toStdString();
  EXPECT_TRUE(app.waitFor([&] { return app.title(main_).contains("tone.wav"); })) << app.title(main_).toStdString();
  quit(app);
}

TEST_F(QuorvelWindow, DamagedFileGivesItsMessageAndTheProgramLives) {
  // 28 is the length of the text without its final zero, so repeated(40) gives 1120 bytes that
  // begin like an ID3 tag but hold no MP3 audio.
  QString bad = writeFile(tempPath("broken.mp3"), QByteArray("ID3 not really an mp3 at all", 28).repeated(40));
  RealApp& app = startEditor();
  openFile(app, bad);
  QString box = app.waitForWindow("^Quorvel$", 20000);
  ASSERT_FALSE(box.isEmpty()) << "no message about the damaged file";
  app.key("Return");
  EXPECT_TRUE(app.waitWindowGone("^Quorvel$"));
  EXPECT_TRUE(app.running());
  quit(app);
}

// The close box clicked while a message box is up, or just as one opens or closes, ends the program
// at that one request: the close waits for the box to be answered and is never lost.
TEST_F(QuorvelWindow, TheCloseBoxWhileAMessageBoxOpensOrClosesEndsTheProgram) {
  QString bad = writeFile(tempPath("broken.mp3"), QByteArray("ID3 not really an mp3 at all", 28).repeated(40));
  const QString box = QStringLiteral("^Quorvel$");
  // The moments differ in what is waited for: WhileUp closes with the box on screen, AsItCloses
  // sends Return and the close back to back, and AsItOpens sends the close right after the path is
  // typed, without waiting for the box.
  enum Moment { WhileUp, AsItCloses, AsItOpens };
  for (Moment moment : {WhileUp, AsItCloses, AsItOpens}) {
    SCOPED_TRACE(int(moment));
    RealApp& app = startEditor();
    openFile(app, bad);  // the box about the damaged file follows
    if (moment == AsItOpens) {
      ASSERT_TRUE(app.closeWindow(main_));
    } else {
      ASSERT_FALSE(app.waitForWindow(box, 20000).isEmpty());
      if (moment == AsItCloses) app.key("Return");
      ASSERT_TRUE(app.closeWindow(main_));
    }
    // The box still up (or just opened) is answered; nothing else is done to end the program.
    app.waitFor([&] { return !app.running() || !app.boxText(box).isEmpty(); });
    if (app.running() && !app.boxText(box).isEmpty()) app.key("Return");
    // quit is not used here: its Ctrl+Q would be a second request to end and would hide a lost
    // close.
    EXPECT_EQ(app.finish(), 0);
  }
}

// A named pipe must not hang the open: the refusal comes at once, the document stays.
TEST_F(QuorvelWindow, APipeIsRefusedAtOnceAndTheDocumentStays) {
  QString wav = fixture("tone.wav", sine(440, 2.0, 44100, 2));
  const QString fifo = tempPath("x.wav");
  // A pipe without a writer blocks a plain open for reading until one appears. The .wav name makes
  // it look like a file the editor loads.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  RealApp& app = startEditor();
  openFile(app, wav);
  ASSERT_TRUE(app.waitFor([&] { return length(app).startsWith("Length: 00:00:02"); }));
  openFile(app, fifo);
  // The short limit is the point: an open that waits on the pipe would run past it.
  ASSERT_TRUE(app.waitFor([&] { return app.boxText("^Quorvel$").startsWith("Cannot load file " + fifo); }, 5000))
      << app.boxText("^Quorvel$").toStdString();
  app.key("Return");
  EXPECT_TRUE(app.waitWindowGone("^Quorvel$"));
  EXPECT_TRUE(app.title(main_).contains("tone.wav")) << app.title(main_).toStdString();
  EXPECT_TRUE(length(app).startsWith("Length: 00:00:02")) << length(app).toStdString();
  quit(app);
}

TEST_F(QuorvelWindow, SelectAllDeleteUndoGivesBackTheSameSamples) {
  // Different tones left and right, so swapped channels or one channel restored twice would show
  // up in the comparison.
  QString wav = fixture("tone.wav", stereoTones(440, 660, 2.0));
  RealApp& app = startEditor();
  openFile(app, wav);
  ASSERT_TRUE(app.waitFor([&] { return length(app).startsWith("Length: 00:00:02"); }));
  app.key("ctrl+a");
  app.key("Delete");
  EXPECT_TRUE(app.waitFor([&] { return length(app) == "Cursor Postions >>>"; })) << length(app).toStdString();
  app.key("ctrl+z");
  EXPECT_TRUE(app.waitFor([&] { return length(app).startsWith("Length: 00:00:02"); })) << length(app).toStdString();
  QString saved = tempPath("back.wav");
  saveAs(app, saved);
  EXPECT_TRUE(soxChannel(saved, 1) == soxChannel(wav, 1));
  EXPECT_TRUE(soxChannel(saved, 2) == soxChannel(wav, 2));
  quit(app);
}

// Where `part` lies in `whole` (every sample equal), or -1.
int64_t offsetOf(const Sound& part, const Sound& whole) {
  const size_t n = part.samples.size(), ch = size_t(whole.channels);
  // An empty part would match at 0, so it counts as not found, like one longer than the whole.
  if (n == 0 || n > whole.samples.size()) return -1;
  // Steps by whole frames, so a left sample is compared with a left one, and returns frames and
  // not samples: a stereo match at sample index 88200 gives 88200 / 2 = 44100, one second at 44100
  // Hz. Both sounds need the same number of channels. The first match wins.
  for (size_t at = 0; at + n <= whole.samples.size(); at += ch)
    if (std::equal(part.samples.begin(), part.samples.end(), whole.samples.begin() + long(at))) return int64_t(at / ch);
  return -1;
}

// Trim keeps the selection as a 44100 Hz stereo document; it is one step, so Undo gives back the
// document as it was and Redo trims again.
TEST_F(QuorvelWindow, TrimIsOneStepThatUndoTakesBackAndRedoRepeats) {
  const QString wav = fixture("five.wav", stereoTones(440, 661, 5.0));
  const Sound original = readWav(wav);
  RealApp& app = startEditor();
  openFile(app, wav);
  ASSERT_TRUE(app.waitFor([&] { return length(app).startsWith("Length: 00:00:05"); }));
  // Drag over the waveform from about 1 s to about 3 s (the scale takes the left edge).
  const auto view = app.control("AudioEditor1");
  ASSERT_TRUE(view);
  // The 45 pixels skip the scale, and the remaining width shows 5 seconds, so a fifth is 1 s and
  // three fifths 3 s. With a width of 1000 the drag runs from left + 200 to left + 600.
  const int left = view->rect.left() + 45, width = view->rect.right() - left;
  const int y = view->rect.top() + view->rect.height() / 2;
  app.drag({left + width / 5, y}, {left + width * 3 / 5, y});
  ASSERT_TRUE(app.waitFor([&] { return app.statusText(5).startsWith("Selected: 00:00:0") &&
                                       app.statusText(5) != "Selected: 00:00:00"; }))
      << app.statusText(5).toStdString();
  ASSERT_TRUE(app.chooseMenu({"&Edit", "Trim - opposite of delete selected"}));
  ASSERT_FALSE(app.waitForWindow("^You sure\\?$").isEmpty());
  app.key("Return");
  ASSERT_TRUE(app.waitFor([&] { return !length(app).startsWith("Length: 00:00:05"); })) << length(app).toStdString();
  EXPECT_TRUE(app.waitFor([&] { return app.title(main_).contains("five.wav"); })) << "the caption still names the file";
  const QString trimmed = tempPath("trimmed.wav");
  saveAs(app, trimmed);
  const Sound kept = readWav(trimmed);
  EXPECT_EQ(kept.rate, 44100);
  EXPECT_EQ(kept.channels, 2);
  // A drag lands on whole pixels and the scale width is approximate, so length and start get a
  // margin of 0.3 s.
  EXPECT_NEAR(kept.seconds(), 2.0, 0.3);
  const int64_t at = offsetOf(kept, original);
  // 0.3 * 44100 = 13230 frames, so a start from 30870 to 57330 passes; the -1 of a failed search
  // does not.
  EXPECT_NEAR(double(at), 44100.0, 0.3 * 44100) << "the selection, sample for sample";

  app.key("ctrl+z");
  ASSERT_TRUE(app.waitFor([&] { return length(app).startsWith("Length: 00:00:05"); })) << length(app).toStdString();
  const QString undone = tempPath("undone.wav");
  saveAs(app, undone);
  const Sound back = readWav(undone);
  EXPECT_EQ(back.rate, 44100);
  EXPECT_EQ(back.channels, 2);
  EXPECT_TRUE(back.samples == original.samples) << back.frames() << " frames";

  app.key("ctrl+y");
  ASSERT_TRUE(app.waitFor([&] { return !length(app).startsWith("Length: 00:00:05"); })) << length(app).toStdString();
  const QString again = tempPath("again.wav");
  saveAs(app, again);
  EXPECT_TRUE(readWav(again).samples == kept.samples);
  quit(app);
}

// Stopping the playback of a selection gives the selection back whole, so the next edit takes it all.
TEST_F(QuorvelWindow, SelectAllSpaceSpaceDeleteLeavesNothing) {
  const QString wav = fixture("five.wav", stereoTones(440, 660, 5.0));
  RealApp& app = startEditor();
  openFile(app, wav);
  ASSERT_TRUE(app.waitFor([&] { return length(app).startsWith("Length: 00:00:05"); }));
  app.activate(main_);
  app.key("ctrl+a");
  app.key("space");
  // Record is disabled during playback, so its state tells when playing has started and stopped.
  // The control is looked up anew in each poll and may be absent, hence the check before enabled.
  auto record = [&] { return app.control("Image54"); };
  ASSERT_TRUE(app.waitFor([&] { return record() && !record()->enabled; }));
  app.key("space");
  ASSERT_TRUE(app.waitFor([&] { return record() && record()->enabled; }));
  // The end has to be back at the full 5 s before Delete, or only part of the audio would go.
  EXPECT_TRUE(becomes([&] { return app.statusText(3); }, QString("End: 00:00:05:00")));
  app.key("Delete");
  ASSERT_TRUE(app.waitFor([&] { return length(app) == "Cursor Postions >>>"; })) << length(app).toStdString();
  const QString saved = tempPath("empty.wav");
  saveAs(app, saved);
  EXPECT_EQ(readWav(saved).frames(), 0);
  quit(app);
}

// A take recorded into a new document and not saved: closing asks; Cancel keeps the window, No
// closes it.
TEST_F(QuorvelWindow, ClosingWithAnUnsavedTakeAsksFirst) {
  RealApp& app = startEditor();
  app.activate(main_);
  ASSERT_TRUE(app.click("Image54"));  // Record
  ASSERT_TRUE(app.waitFor([&] { return app.title(main_).contains(">>> New File"); }));
  auto time = [&] {
    auto c = app.control("TimeDisplay");
    return c ? c->text : QString();
  };
  // Comparing text works because the fields have a fixed width with leading zeros: "00:00:02:10"
  // sorts after "00:00:02". An absent control gives an empty string, which sorts before it.
  ASSERT_TRUE(app.waitFor([&] { return time() >= "00:00:02"; }, 20000)) << time().toStdString();
  ASSERT_TRUE(app.click("Image3"));  // Stop
  ASSERT_TRUE(app.waitFor([&] { return length(app).startsWith("Length: 00:00:0"); })) << length(app).toStdString();

  ASSERT_TRUE(app.closeWindow(main_));
  ASSERT_TRUE(app.waitFor([&] { return app.boxText("^Save file\\.\\.\\.$").startsWith("Save any changes"); }))
      << app.shownWindows().toStdString();
  app.key("Escape");
  ASSERT_TRUE(app.waitWindowGone("^Save file\\.\\.\\.$"));
  EXPECT_TRUE(app.running());
  EXPECT_TRUE(app.waitFor([&] { return !app.windows(kMain).isEmpty(); })) << "Cancel keeps the window";
  EXPECT_TRUE(app.waitFor([&] { return length(app).startsWith("Length: 00:00:0"); })) << "and the take";

  ASSERT_TRUE(app.closeWindow(main_));
  ASSERT_FALSE(app.waitForWindow("^Save file\\.\\.\\.$").isEmpty());
  app.key("alt+n");
  // finish without Ctrl+Q, because No has to end the program by itself.
  EXPECT_EQ(app.finish(), 0);
}

TEST_F(QuorvelWindow, AnEffectFromItsButtonAndUndo) {
  QString wav = fixture("tone.wav", stereoTones(440, 660, 1.0));
  RealApp& app = startEditor();
  openFile(app, wav);
  ASSERT_TRUE(app.waitFor([&] { return length(app).startsWith("Length: 00:00:01"); }));
  app.key("ctrl+a");
  ASSERT_TRUE(app.click("Button38"));  // Invert
  QString inverted = tempPath("inverted.wav");
  saveAs(app, inverted);
  EXPECT_TRUE(soxChannel(inverted, 1) != soxChannel(wav, 1));
  app.key("ctrl+z");
  QString undone = tempPath("undone.wav");
  saveAs(app, undone);
  EXPECT_TRUE(soxChannel(undone, 1) == soxChannel(wav, 1));
  quit(app);
}

TEST_F(QuorvelWindow, SpacePlaysAndSpaceStops) {
  // Twenty seconds are long enough that Record comes back through the second space and not through
  // the end of the file.
  QString wav = fixture("tone.wav", sine(440, 20.0, 44100, 2));
  RealApp& app = startEditor();
  openFile(app, wav);
  ASSERT_TRUE(app.waitFor([&] { return length(app).startsWith("Length: 00:00:20"); }));
  app.key("space");
  auto time = [&] {
    auto c = app.control("TimeDisplay");
    return c ? c->text : QString();
  };
  EXPECT_TRUE(app.waitFor([&] { return time() != "00:00:00:00" && !time().isEmpty(); })) << time().toStdString();
  auto record = [&] { return app.control("Image54"); };
  EXPECT_TRUE(app.waitFor([&] { return record() && !record()->enabled; }));  // Record is off while playing
  app.key("space");
  EXPECT_TRUE(app.waitFor([&] { return record() && record()->enabled; }));
  quit(app);
}

TEST_F(QuorvelWindow, SaveAsMp3ThroughItsConversionWindow) {
  QString wav = fixture("tone.wav", sine(440, 2.0, 44100, 2));
  RealApp& app = startEditor();
  openFile(app, wav);
  ASSERT_TRUE(app.waitFor([&] { return length(app).startsWith("Length: 00:00:02"); }));
  QString mp3 = tempPath("out.mp3");
  saveAs(app, mp3);
  // MP3 stores whole frames of 1152 samples, about 0.026 s at 44100 Hz, so the length need not be
  // exact.
  EXPECT_NEAR(soxSeconds(mp3), 2.0, 0.1);
  quit(app);
}

TEST_F(QuorvelWindow, AfterSavingOneChannelTheNextStereoFileTakesEffectsOnBoth) {
  QString wav = fixture("tone.wav", stereoTones(440, 660, 1.0));
  RealApp& app = startEditor();
  openFile(app, wav);
  ASSERT_TRUE(app.waitFor([&] { return length(app).startsWith("Length: 00:00:01"); }));
  ASSERT_TRUE(app.chooseMenu({"&File", "Save Right channel As"}));
  QString right = tempPath("right.wav");
  typeIntoFileDialog(app, "^Save channel as \\.\\.\\.$", right);
  ASSERT_TRUE(app.waitForFile(right));
  QString other = fixture("other.wav", stereoTones(330, 550, 1.0));
  openFile(app, other);
  ASSERT_TRUE(app.waitFor([&] { return app.title(main_).contains("other.wav"); }));
  app.key("ctrl+a");
  ASSERT_TRUE(app.click("Button38"));  // Invert
  QString out = tempPath("out.wav");
  saveAs(app, out);
  // The left channel is the telling one: if the choice of the right channel outlived the new file,
  // the effect would pass it by.
  EXPECT_TRUE(soxChannel(out, 1) != soxChannel(other, 1));
  EXPECT_TRUE(soxChannel(out, 2) != soxChannel(other, 2));
  quit(app);
}

// Each menu opened from the bar shows the table's visible items, in order, with their shortcuts.
TEST_F(QuorvelWindow, EveryMenuShowsItsItems) {
  RealApp& app = startEditor();
  QStringList bar;
  for (const auto& r : quorvel::test::menuTable())
    if (QString(r.parent).isEmpty() && r.visible) bar << r.caption;
  EXPECT_TRUE(becomes([&] { return app.menuBar(); }, bar));
  for (const QString& title : bar) {
    if (title == "&Tools" || title == "About") continue;  // a pop-up and the about box, not menus
    SCOPED_TRACE(title.toStdString());
    QString name;
    QStringList expected;
    // Items point to their menu by name, not by caption, so the caption from the bar is first
    // turned into a name.
    for (const auto& r : quorvel::test::menuTable())
      if (r.caption == title && QString(r.parent).isEmpty()) name = r.name;
    for (const auto& r : quorvel::test::menuTable()) {
      if (r.parent != name || !r.visible) continue;
      QString cap = QString(r.caption);
      // A caption made only of dashes is a separator: "---" has 3 dashes in 3 characters and
      // becomes "-". The empty check is needed because an empty caption has 0 of 0 and would match
      // as well.
      if (!cap.isEmpty() && cap.count('-') == cap.size()) cap = "-";
      expected << (QString(r.shortcut).isEmpty() ? cap : cap + "\t" + r.shortcut);
    }
    ASSERT_TRUE(app.chooseMenu({title}));
    QStringList shown;
    app.waitFor([&] {
      // Emptied in each poll, or a second try would add the same items again.
      shown.clear();
      for (const auto& item : app.openMenu())
        if (item.visible) shown << item.text;
      return !shown.isEmpty();
    });
    EXPECT_EQ(shown, expected);
    app.key("Escape");
    app.waitFor([&] { return app.openMenu().isEmpty(); });
  }
  quit(app);
}

TEST_F(QuorvelWindow, ClickOnTheSeekBarsTrackMovesTheStart) {
  QString wav = fixture("tone.wav", sine(440, 10.0, 44100, 2));
  RealApp& app = startEditor();
  openFile(app, wav);
  ASSERT_TRUE(app.waitFor([&] { return length(app).startsWith("Length: 00:00:10"); }));
  auto seek = app.control("SeekBar");
  ASSERT_TRUE(seek);
  // The middle of a 10 s file is about 5 s; the check accepts any start above zero and below 10 s,
  // so it does not depend on the exact pixel.
  app.clickAt({seek->rect.left() + seek->rect.width() / 2, seek->rect.center().y()});
  EXPECT_TRUE(app.waitFor([&] { return app.statusText(2).startsWith("Start: 00:00:0") &&
                                       app.statusText(2) != "Start: 00:00:00:00"; }))
      << app.statusText(2).toStdString();
  quit(app);
}

TEST_F(QuorvelWindow, TextToAudioRefreshesTheStatusLine) {
  if (!haveTool("espeak-ng")) GTEST_SKIP() << "no speech synthesiser";
  // Thirty seconds, far longer than two spoken words, so the old length cannot pass for the new
  // one.
  QString wav = fixture("long.wav", sine(440, 30.0, 44100, 2));
  QString text = writeFile(tempPath("hello.txt"), "Hello there.");
  RealApp& app = startEditor();
  openFile(app, wav);
  ASSERT_TRUE(app.waitFor([&] { return length(app).startsWith("Length: 00:00:30"); }));
  ASSERT_TRUE(app.chooseMenu({"&File", "Open/ Convert TXT or RTF File to Audio"}));
  typeIntoFileDialog(app, "^Select txt or rtf file", text);
  ASSERT_FALSE(app.waitForWindow("^Text 2 Audio Converter$").isEmpty());
  ASSERT_TRUE(app.click("BtnEnh17"));
  // "This will load the converted file into the editor": OK.
  ASSERT_FALSE(app.waitForWindow("^Confirm\\.\\.\\.$").isEmpty());
  app.key("Return");
  QString speech = QDir(driveC()).filePath("Quorvel_PRO/t2a.wav");
  ASSERT_TRUE(app.waitForFile(speech, 30000));
  // The duration is read again in each poll, because the file may still be growing when it first
  // appears.
  EXPECT_TRUE(app.waitFor([&] { return length(app).startsWith(mmss(soxSeconds(speech))); }, 30000))
      << length(app).toStdString() << " vs " << soxSeconds(speech);
  quit(app);
}

}  // namespace
