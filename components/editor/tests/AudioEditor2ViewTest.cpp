// The control hosts its view: what the user does on the view reaches Position and the events,
// and what the program sets on Position shows in the view.
#include "components/editor/AudioEditor2.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QMouseEvent>
#include <QApplication>
#include <QImage>

using namespace suite::test;

// Each test starts from the same state: a fresh two-second stereo WAV open in a visible view 800
// pixels wide, so the x positions below lie well inside it.
class AudioEditor2ViewTest : public SuiteTest {
protected:
  void SetUp() override {
    SuiteTest::SetUp();
    editor.setTempDirectory(tempPath("work/"));
    ASSERT_TRUE(writeWav(tempPath("tone.wav"), stereoTones(440, 880, 2.0), 16));
    // A fatal failure during set-up makes gtest skip the test body, so no test runs without a
    // loaded document.
    ASSERT_EQ(editor.Open(tempPath("tone.wav")), 0);
    editor.view()->resize(800, 200);
    editor.view()->show();
  }
  // sendEvent delivers synchronously, so the handlers have run when this returns and a test can
  // check its counters at once. `button` is the one that changed; `buttons` are those held after
  // the event.
  void mouse(QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QPointF p(x, 100);
    QMouseEvent e(type, p, editor.view()->mapToGlobal(p), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(editor.view(), &e);
  }
  AudioEditor2 editor;
};

TEST_F(AudioEditor2ViewTest, DragOnTheViewSelectsAndRaisesSelectionChanged) {
  int changes = 0;
  QObject::connect(&editor, &AudioEditor2::SelectionChanged, [&] { ++changes; });
  mouse(QEvent::MouseButtonPress, 200, Qt::LeftButton, Qt::LeftButton);
  // No button changes state during a move, hence NoButton; the held left button is what makes it a
  // drag.
  mouse(QEvent::MouseMove, 400, Qt::NoButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, 400, Qt::LeftButton, Qt::NoButton);
  EXPECT_GT(changes, 0);
  EXPECT_TRUE(editor.Position().Selected());
  EXPECT_LT(editor.Position().StartSelect(), editor.Position().EndSelect());
  // The press at x 200 is away from the left edge, so a selection starting at frame 0 would mean
  // the position was ignored.
  EXPECT_GT(editor.Position().StartSelect(), 0);
}

TEST_F(AudioEditor2ViewTest, RightClickRaisesMouseClickTwo) {
  int button = 0;
  QObject::connect(&editor, &AudioEditor2::MouseClick, [&](int b, int, int, int) { button = b; });
  mouse(QEvent::MouseButtonPress, 300, Qt::RightButton, Qt::RightButton);
  mouse(QEvent::MouseButtonRelease, 300, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(button, 2);
}

TEST_F(AudioEditor2ViewTest, RangeAndZoomShowInTheView) {
  editor.Position().setRangeStart(22050);
  editor.Position().setRangeEnd(44100);
  EXPECT_EQ(editor.view()->rangeStart(), 22050);
  EXPECT_EQ(editor.view()->rangeEnd(), 44100);
  editor.ZoomFull();
  EXPECT_EQ(editor.Position().RangeStart(), 0);
  EXPECT_EQ(editor.Position().RangeEnd(), editor.Position().TotalSamples());
  editor.Colors().setBackground(255);
  EXPECT_EQ(editor.Colors().Background(), 255u);
  ASSERT_EQ(editor.SaveViewImage(tempPath("view.bmp")), 0);
  // An unreadable file gives a null QImage of size 0 by 0, so this also proves that the image
  // loads.
  EXPECT_EQ(QImage(tempPath("view.bmp")).size(), editor.view()->size());
}
