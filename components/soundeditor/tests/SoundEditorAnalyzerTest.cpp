// The waveform analyser: its settings block, analysis events, range and zoom, the selection by
// call and by mouse, vertical lines, and DrawToDC's picture.
#include "components/soundeditor/analyzer/WaveAnalyzer.h"
#include "components/soundeditor/tests/SoundEditorFixture.h"
#include "platform/ui/Ui.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <limits>

using namespace suite::test;
using namespace soundeditor;

namespace {

// The parent widget for the mouse test. The other tests here paint through DrawToDC into an image
// and make no view, so they need no form.
class HostForm : public platform::ui::Form {
public:
  HostForm() : Form("frmHost") {}

protected:
  void Design() override { setClientSize(6000, 4000); }
};

// Every analyser event as a line, in order.
struct AnalyzerTrace {
  QStringList lines;
  // The handlers capture this, so the trace must stay at its address for as long as the editor can
  // raise events.
  void attach(ActiveSoundEditor& ed) {
    ed.WaveAnalysisStart = [this] { lines << "Start"; };
    ed.WaveAnalysisPerc = [this](int p) { lines << QString("Perc %1").arg(p); };
    ed.WaveAnalysisDone = [this](int r, int len, int res, int z) { lines << QString("Done %1 %2 %3 %4").arg(r).arg(len).arg(res).arg(z); };
    ed.SelectionChanged = [this](int a, int b, int e) { lines << QString("Selection %1 %2 %3").arg(a).arg(b).arg(e); };
    ed.RangeChanged = [this](int b, int e) { lines << QString("Range %1 %2").arg(b).arg(e); };
    // Just the kind is recorded; the other arguments are dropped, so expectations don't depend on
    // them.
    ed.AnalyzerNotification = [this](int kind, int, int, int, int, int) { lines << QString("Notify %1").arg(kind); };
  }
  // Returns the lines and empties the list, so an expectation sees just the events since the
  // previous take. The tests also call it bare to throw away events they don't care about.
  QStringList take() { return std::exchange(lines, {}); }
};

// Magenta differs from the black background, so pixels that a drawing leaves untouched count as
// ink. An ink count of 0 therefore proves that the background was painted too.
QImage blank(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::magenta);
  return img;
}

// Pixels of a column that differ from the background.
int inkInColumn(const QImage& img, int x, QRgb background) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y) n += img.pixel(x, y) != background;
  return n;
}

// Counts over the half-open column range from x0 up to but not including x1.
int ink(const QImage& img, int x0, int x1, QRgb background) {
  int n = 0;
  for (int x = x0; x < x1; ++x) n += inkInColumn(img, x, background);
  return n;
}

// button is the one that changes and held is the state after the event: a press lists the button
// in both, a release passes NoButton as held. sendEvent delivers directly, so the handlers have
// run when this returns.
void sendMouse(QWidget* w, QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(x, 40), w->mapToGlobal(QPointF(x, 40)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

class SoundEditorAnalyzerTest : public SoundEditorFixture {
protected:
  WaveAnalyzer& an() { return ed.WaveAnalyzer(); }
  // ASSERT_EQ in a helper leaves the helper and not the test, so after a failed load the test body
  // still goes on.
  void load(const Sound& s) { ASSERT_EQ(ed.LoadSound(wavOf(s, "a.wav")), 0); }
  // Paints the frames from begin to end over a whole new image. An end of -1 stands for the end of
  // the sound. It uses EXPECT because ASSERT can't be used in a function that returns a value.
  QImage draw(int w, int h, int32_t begin, int32_t end, int stereoView = 3) {
    QImage img = blank(w, h);
    QPainter p(&img);
    EXPECT_EQ(an().DrawToDC(&p, 0, 0, w, h, stereoView, 1, 1, begin, end), 0);
    return img;
  }
  QRgb background() const { return qRgb(0, 0, 0); }  // the default block's
  AnalyzerTrace trace;
};

TEST_F(SoundEditorAnalyzerTest, SettingsBlockKeepsUnusedBytesAndDrawsAtTheNearestValidValues) {
  SettingsBlock b;
  an().GetSettings(b);
  EXPECT_EQ(b, defaultSettings());
  EXPECT_EQ(blockInt32(b, SetResolution), 100);
  // The value depends on the offset, so a byte stored in the wrong place shows up. The cast wraps
  // at 256: offset 2 gets 0xA2, offset 99 gets 259 - 256 = 3.
  for (int o : {2, 3, 74, 75, 80, 81, 82, 83, 84, 85, 86, 87, 90, 95, 99}) b[size_t(o)] = uint8_t(0xA0 + o);
  setBlockInt16(b, SetRulerTop, 1);  // on, though not -1
  setBlockInt32(b, SetResolution, 0);
  // The comparison of the blocks below still holds with a NaN inside, because it compares bytes;
  // as a float, NaN would not equal itself.
  setBlockFloat(b, SetVerticalZoom, std::numeric_limits<float>::quiet_NaN());
  setBlockFloat(b, SetHorizontalZoom, std::numeric_limits<float>::infinity());
  setBlockInt32(b, SetWaveformLine, int32_t(0x80000005u));  // a system colour number
  setBlockInt32(b, SetStereoView, 9);
  an().SetSettings(b);
  SettingsBlock back;
  an().GetSettings(back);
  EXPECT_EQ(back, b);  // byte for byte, the odd values too

  // lookOf does the correcting, on reading, while the stored block keeps what was set. Resolution
  // 0 reads as 100, the NaN zoom as 1.0 and infinity as 2.0. The colour keeps its low three bytes
  // with red lowest, so 0x80000005 gives red 5.
  const ViewLook look = lookOf(back);
  EXPECT_TRUE(look.rulerTop);
  EXPECT_EQ(look.resolution, 100);
  EXPECT_EQ(look.verticalZoom, 1.0);
  EXPECT_EQ(look.horizontalZoom, 2.0);
  EXPECT_EQ(look.waveform, QColor(5, 0, 0));
  EXPECT_EQ(look.stereoView, ViewMixedChannels);
  setBlockFloat(b, SetVerticalZoom, 9.0f);
  EXPECT_EQ(lookOf(b).verticalZoom, 5.0);
}

TEST_F(SoundEditorAnalyzerTest, VerticalZoomFiveDrawsPeaksFiveTimesTaller) {
  // The peak of 0.1 grows to 0.5 at zoom 5, still below full scale, so no clipping spoils the
  // ratio. The tolerance leaves room for rounding to whole pixels.
  load(sine(100, 1.0, 44100, 1, 0.1));
  SettingsBlock b;
  an().GetSettings(b);
  const QImage normal = draw(200, 201, 0, -1);
  setBlockFloat(b, SetVerticalZoom, 5.0f);
  an().SetSettings(b);
  const QImage tall = draw(200, 201, 0, -1);
  const double ratio = double(ink(tall, 0, 200, background())) / ink(normal, 0, 200, background());
  EXPECT_NEAR(ratio, 5.0, 0.3);
}

TEST_F(SoundEditorAnalyzerTest, AnalyzeReportsOnceAndRangeFollowsShowAndZoom) {
  trace.attach(ed);
  EXPECT_EQ(an().Analyze(), ErrNoSound);
  EXPECT_TRUE(trace.take().isEmpty());
  load(stereoTones(300, 500, 10.0, 44100, 0.5));
  trace.take();
  ASSERT_EQ(an().Analyze(), 0);
  QStringList l = trace.take();
  // At least Start, one Perc and Done. The percentages must rise strictly; last begins at -1 so
  // that a first report of 0 passes, and 100 has to be the final one.
  ASSERT_GE(l.size(), 3);
  EXPECT_EQ(l.first(), "Start");
  EXPECT_EQ(l.last(), "Done 1 441000 100 0");
  int last = -1;
  for (int i = 1; i + 1 < l.size(); ++i) {
    ASSERT_TRUE(l[i].startsWith("Perc ")) << l[i].toStdString();
    EXPECT_GT(l[i].mid(5).toInt(), last);
    last = l[i].mid(5).toInt();
  }
  EXPECT_EQ(last, 100);

  an().ShowRange(0, -1);
  EXPECT_EQ(trace.take(), QStringList{"Range 0 441000"});
  an().ZoomIn();
  EXPECT_EQ(trace.take(), QStringList{"Range 0 220500"});  // half the length, around the cursor at 0
  an().ZoomOut();
  EXPECT_EQ(trace.take(), QStringList{"Range 0 441000"});
  an().SetSelection(1, 1000, 5000);
  an().ZoomToSelection(1);
  EXPECT_EQ(an().RangeBegin(), 1000);
  EXPECT_EQ(an().RangeEnd(), 5000);
  an().ZoomToFull();
  EXPECT_EQ(an().RangeEnd(), 441000);

  // Asynchronous: the events come through the event loop.
  ed.SetSynchronousMode(0);
  // Drops the events of the selection and zoom calls, so that the empty list after Analyze shows
  // that nothing was raised from inside the call.
  trace.take();
  ASSERT_EQ(an().Analyze(), 0);
  EXPECT_TRUE(trace.lines.isEmpty());
  waitFor([&] { return trace.lines.join(",").contains("Done"); });
  EXPECT_EQ(trace.lines.last(), "Done 1 441000 100 0");
}

TEST_F(SoundEditorAnalyzerTest, SelectionCallsRaiseWhatGetSelectionThenGives) {
  load(sine(440, 1.0));
  trace.attach(ed);
  int32_t a, b, e;
  an().GetSelection(a, b, e);
  EXPECT_EQ(QList<int>({a, b, e}), QList<int>({0, 0, -1}));
  struct Case {
    int a, b, e;
    QString event;
  } cases[] = {
      {1, 0, -1, "Selection 1 0 44100"},       // select all
      {0, 0, -1, "Selection 0 0 -1"},          // remove, the cursor stays
      {1, 30000, 90000, "Selection 1 30000 44100"},  // clamped to the end
      {1, 500, 100, "Selection 1 100 500"},    // reversed
      {0, 0, 0, "Selection 0 0 -1"},           // clear, the cursor to 0
      {0, 700, 900, "Selection 0 700 -1"},     // no selection, the cursor to 700
      {0, 0, -1, "Selection 0 700 -1"},
  };
  // The cases run in order on one editor and build on each other. With flag 0, an end of -1 keeps
  // the cursor, while another end moves it to the given begin: that is why the last case still
  // reports 700 after the one before it.
  for (const Case& c : cases) {
    an().SetSelection(c.a, c.b, c.e);
    EXPECT_EQ(trace.take(), QStringList{c.event}) << c.a << " " << c.b << " " << c.e;
  }
  an().SetSelection(1, 10, 20);
  ed.CloseSound();
  an().GetSelection(a, b, e);
  EXPECT_EQ(QList<int>({a, b, e}), QList<int>({0, 0, -1}));
}

TEST_F(SoundEditorAnalyzerTest, MouseDragSelectsAndAPlainClickMovesTheCursor) {
  HostForm host;
  EXPECT_EQ(an().Create(nullptr, 0, 0, 100, 100), ErrInvalidArgument);
  // Beyond the client area, as the batch programs place it: still a working view.
  ASSERT_EQ(an().Create(&host, 700, 20, 440, 120), 0);
  QWidget* v = an().view();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->geometry(), QRect(700, 20, 440, 120));
  SettingsBlock b = defaultSettings();
  // Nothing may take width from the wave, or the pixel sums below no longer hold. One pixel is
  // 44100 / 440, about 100.2 frames: x 110 gives 11025 and x 330 gives 33075.
  for (int o : {SetAppearance3d, SetRulerLeft, SetRulerRight, SetScrollbarTop, SetScrollbarBottom}) setBlockFlag(b, o, false);
  an().SetSettings(b);  // the wave spans the whole width: pixel x = position * 440 / length
  load(sine(440, 1.0));
  trace.attach(ed);

  sendMouse(v, QEvent::MouseButtonPress, 110, Qt::LeftButton, Qt::LeftButton);
  sendMouse(v, QEvent::MouseMove, 200, Qt::NoButton, Qt::LeftButton);
  sendMouse(v, QEvent::MouseMove, 330, Qt::NoButton, Qt::LeftButton);
  sendMouse(v, QEvent::MouseButtonRelease, 330, Qt::LeftButton, Qt::NoButton);
  QStringList l = trace.take();
  // The moves may raise further Selection lines in between, so just the first line and the last
  // two are fixed.
  ASSERT_GE(l.size(), 3);
  EXPECT_EQ(l.first(), "Notify 1");
  EXPECT_EQ(l.last(), "Notify 2");
  EXPECT_EQ(l[l.size() - 2], "Selection 1 11025 33075");
  int32_t a, s, e;
  an().GetSelection(a, s, e);
  EXPECT_EQ(QList<int>({a, s, e}), QList<int>({1, 11025, 33075}));

  // One pixel of movement is still a click: it ends with Notify 3 and raises no Selection event.
  // The cursor goes to the release point, 221 * 44100 / 440 = 22150, not to the press at 22050.
  sendMouse(v, QEvent::MouseButtonPress, 220, Qt::LeftButton, Qt::LeftButton);
  sendMouse(v, QEvent::MouseButtonRelease, 221, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(trace.take(), QStringList({"Notify 1", "Notify 3"}));
  // Flag 0 with end -1 leaves the cursor alone, so GetSelection then gives the place the click
  // chose.
  an().SetSelection(0, 0, -1);
  an().GetSelection(a, s, e);
  EXPECT_EQ(QList<int>({a, s, e}), QList<int>({0, 22150, -1}));
}

TEST_F(SoundEditorAnalyzerTest, DrawToDCDrawsOnlyInsideTheSoundAndOnlyFromSummaries) {
  // Nothing loaded: background only; no target or no size draws nothing.
  QImage img = draw(221, 25, -5000, 5000);
  EXPECT_EQ(ink(img, 0, 221, background()), 0);
  int32_t b = -5000, e = 5000;
  EXPECT_EQ(an().DrawToDC(nullptr, 0, 0, 221, 25, 3, 1, 1, b, e), ErrInvalidArgument);
  QImage untouched = blank(10, 10);
  QPainter p(&untouched);
  EXPECT_EQ(an().DrawToDC(&p, 0, 0, 0, 25, 3, 1, 1, b, e), 0);
  // The painter has to finish before its image is compared. The image must still be all magenta,
  // so not even the background was painted.
  p.end();
  EXPECT_EQ(untouched, blank(10, 10));

  load(sine(1000, 2.0, 44100, 2, 0.8));
  img = draw(221, 25, -5000, 5000);
  // 10000 frames over 221 columns put frame 0 at x = 110.5. Column 110 is shared between silence
  // and sound, so neither this check nor the loop looks at it.
  EXPECT_EQ(ink(img, 0, 110, background()), 0);  // before the sound
  for (int x = 111; x < 221; ++x) EXPECT_GT(inkInColumn(img, x, background()), 5) << x;
  // These two variables went into the direct calls above; draw passes copies of its own.
  EXPECT_EQ(b, -5000);
  EXPECT_EQ(e, 5000);

  // Zoomed to 128 frames over 221 pixels: every column shows the summary it lies in, so the
  // picture is flat (a sample-level drawing would follow the sine).
  img = draw(221, 60, 1024, 1152);
  for (int x = 1; x < 221; ++x)
    for (int y = 0; y < 60; ++y) ASSERT_EQ(img.pixel(x, y), img.pixel(0, y)) << x << "," << y;
  // An empty picture would be flat as well, so the column must also hold ink in more than 40 of
  // its 60 rows.
  EXPECT_GT(inkInColumn(img, 0, background()), 40);
}

TEST_F(SoundEditorAnalyzerTest, VerticalLinesAddReplaceAndRemove) {
  load(silence(1.0));
  EXPECT_EQ(an().AddVerticalLine(0, 22050, 255, 2, 2), 0);
  EXPECT_EQ(an().AddVerticalLine(1, 33075, 0xFF0000, 1, 2), 0);
  QImage img = draw(100, 20, 0, 44100);
  // Frame 22050 of 44100 falls on column 50 of 100, and 33075 on column 75. Colours carry red in
  // the low byte, so 255 is red and 0xFF0000 blue.
  EXPECT_EQ(img.pixel(50, 3), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(75, 3), qRgb(0, 0, 255));
  EXPECT_EQ(an().RemoveVerticalLine(7), ErrInvalidArgument);
  EXPECT_EQ(an().RemoveVerticalLine(1), 0);
  img = draw(100, 20, 0, 44100);
  EXPECT_EQ(img.pixel(75, 3), background());
  // -1 stands for all lines, where an index that was never added, such as 7, is refused.
  EXPECT_EQ(an().RemoveVerticalLine(-1), 0);
  img = draw(100, 20, 0, 44100);
  EXPECT_EQ(img.pixel(50, 3), background());
}

}  // namespace
