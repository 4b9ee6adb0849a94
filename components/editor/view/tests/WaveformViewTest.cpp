// The view as a user meets it, on the offscreen platform: mouse, zoom, lanes, rulers, colours,
// the spectrum and the saved image.
#include "components/editor/view/WaveformView.h"
#include "testsupport/RealWindow.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTest>
#include <cmath>

namespace {

constexpr int kRate = 44100;
// Over the fixture's 400-pixel width the whole document gives 441000 / 400 = 1102.5 frames per
// column. The pixel positions used below are even, so they land on whole frames.
constexpr int64_t kFrames = 441000;  // ten seconds
// Counting compares colours exactly, so these stay distinct from one another: a row of waveform
// cannot be taken for background or for selected background.
const QColor kBack(0, 0, 0), kWave(255, 255, 255), kWaveAlt(0, 255, 0), kContrast(90, 90, 90);

// Packs red into the low byte and blue into the third, the reverse of QRgb: kContrast (90, 90, 90)
// becomes 5921370, and pure red becomes 255.
uint32_t number(const QColor& c) { return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16; }

// Gives each test a 400 x 200 view on a ten-second stereo document, and records what the view
// signals. Tests call plain() when they need to turn pixels into frames or amplitudes, feed input
// through mouse() or drag(), then compare the view's state, the recorded signals and the pixels of
// viewImage().
class WaveformViewTest : public suite::test::SuiteTest {
protected:
  void SetUp() override {
    SuiteTest::SetUp();
    store = std::make_unique<audio::SampleStore>(kRate, 2, tempDir());
    // Left a loud 440 Hz tone, right a quiet 5 kHz one.
    const auto left = suite::test::sine(440, 10, kRate, 1, 0.8), right = suite::test::sine(5000, 10, kRate, 1, 0.2);
    std::vector<float> both(size_t(kFrames) * 2);
    // The store takes interleaved samples: frame i has its left value at 2 * i and its right value
    // at 2 * i + 1.
    for (int64_t i = 0; i < kFrames; ++i) {
      both[size_t(2 * i)] = left.samples[size_t(i)];
      both[size_t(2 * i + 1)] = right.samples[size_t(i)];
    }
    ASSERT_EQ(store->insert(0, both.data(), kFrames), 0);
    view.resize(400, 200);
    view.setDocument(store.get());
    // Neither connection names a receiver object, so the lambdas run inside the emit. The vectors
    // are therefore already filled when mouse() returns, without an event loop.
    QObject::connect(&view, &WaveformView::selectionEdited, [this](const ViewSelection& s) { edits.push_back(s); });
    QObject::connect(&view, &WaveformView::mouseClicked, [this](int b, int shift, int x, int y) {
      clicks.push_back({b, shift, x, y});
    });
  }

  // Plain colours and no rulers, so pixels map straight onto frames and amplitudes.
  void plain() {
    // Without rulers the two lanes share all 200 rows, 100 each, and column x starts at frame x *
    // 1102.5 while the whole document is in view.
    view.HorizontalScale().setEnabled(false);
    view.VerticalScale().setEnabled(false);
    view.Colors().setBackground(number(kBack));
    view.Colors().setBackgroundAlt(number(kBack));
    view.Colors().setWaveform(number(kWave));
    view.Colors().setWaveformAlt(number(kWaveAlt));
    view.Colors().setContrast(number(kContrast));
    view.Colors().setAccent(number(kBack));  // the cursor out of the way
  }

  // Sends one event straight to the view and returns once it is handled. The height is fixed at
  // row 50, inside the first lane. As in Qt's own events, `button` is the one that changed (none
  // for a move) and `held` is the state after the change.
  void mouse(QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(x, 50), view.mapToGlobal(QPointF(x, 50)), button, held, mods);
    QApplication::sendEvent(&view, &e);
  }
  // Presses at `from`, moves in steps of 10 pixels and releases at `to`. The loop ends only when x
  // equals `to` exactly, so the distance must be a multiple of 10.
  void drag(int from, int to) {
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int x = from; x != to; x += (to > from ? 10 : -10))
      mouse(QEvent::MouseMove, x, Qt::NoButton, Qt::LeftButton);
    // The loop stops before `to`, so this last move brings the pointer there ahead of the release.
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }

  // Rows of column x (within rows [top, bottom)) that have colour c.
  static int rowsOf(const QImage& img, int x, int top, int bottom, const QColor& c) {
    int n = 0;
    // A QColor made from a QRgb ignores alpha, so only red, green and blue decide. Blended edge
    // pixels do not count.
    for (int y = top; y < bottom; ++y) n += QColor(img.pixel(x, y)) == c;
    return n;
  }

  struct Click {
    int button, shift, x, y;
  };
  // Declared before the view and so destroyed after it: the view keeps a plain pointer to the
  // store and does not own it.
  std::unique_ptr<audio::SampleStore> store;
  WaveformView view;
  std::vector<ViewSelection> edits;
  std::vector<Click> clicks;
};

TEST_F(WaveformViewTest, DragSelectsTheDraggedFramesInEitherDirection) {
  plain();
  const double perPixel = double(kFrames) / 400;
  for (auto [from, to] : {std::pair{100, 300}, std::pair{300, 100}}) {
    edits.clear();
    drag(from, to);
    ASSERT_FALSE(edits.empty());
    const ViewSelection s = view.selection();
    EXPECT_TRUE(s.selected);
    // Pixel 100 is frame 110250 and pixel 300 is frame 330750, whichever of them was pressed
    // first.
    EXPECT_EQ(s.start, std::llround(100 * perPixel));
    EXPECT_EQ(s.end, std::llround(300 * perPixel));
    // Dragging leftwards presses at the right end, yet the cursor must still stand at the lower
    // frame.
    EXPECT_EQ(s.cursor, s.start);
    EXPECT_EQ(edits.back(), s);  // the last change told is the one shown
  }
}

TEST_F(WaveformViewTest, ClickPutsTheCursorAndClearsTheSelection) {
  plain();
  drag(50, 150);
  edits.clear();
  mouse(QEvent::MouseButtonPress, 200, Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, 200, Qt::LeftButton, Qt::NoButton);
  // Press and release together make one edit, not two. Pixel 200 is frame 220500, which is kFrames
  // / 2.
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(view.selection(), (ViewSelection{kFrames / 2, kFrames / 2, kFrames / 2, false}));
  ASSERT_EQ(clicks.size(), 2u);  // one for the drag's press, one for the click
  EXPECT_EQ(clicks.back().button, 1);

  // Shift + click extends from the cursor.
  mouse(QEvent::MouseButtonPress, 300, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  // The click before left the cursor at frame 220500, so the selection runs from there to pixel
  // 300, frame 330750.
  mouse(QEvent::MouseButtonRelease, 300, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
  EXPECT_EQ(view.selection().start, kFrames / 2);
  EXPECT_EQ(view.selection().end, std::llround(300 * double(kFrames) / 400));
  EXPECT_EQ(clicks.back().shift, 1);
}

TEST_F(WaveformViewTest, RightClickReportsButtonTwoAndLeavesTheSelection) {
  plain();
  drag(100, 200);
  const ViewSelection before = view.selection();
  edits.clear();
  clicks.clear();
  mouse(QEvent::MouseButtonPress, 250, Qt::RightButton, Qt::RightButton);
  mouse(QEvent::MouseButtonRelease, 250, Qt::RightButton, Qt::NoButton);
  // Only the press is reported; the release adds no second click.
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].button, 2);
  EXPECT_EQ(clicks[0].x, 250);
  EXPECT_EQ(clicks[0].y, 50);
  EXPECT_TRUE(edits.empty());
  EXPECT_EQ(view.selection(), before);
}

TEST_F(WaveformViewTest, MouseOnAnEmptyDocumentOnlyReportsTheClick) {
  audio::SampleStore empty(kRate, 2, tempDir());
  view.setDocument(&empty);
  drag(10, 300);
  EXPECT_TRUE(edits.empty());
  EXPECT_EQ(clicks.size(), 1u);
  view.ZoomIn();
  view.ZoomOut();
  EXPECT_EQ(view.rangeEnd(), 0);
  EXPECT_FALSE(view.viewImage().isNull());  // draws empty lanes
  // `empty` is destroyed when this test returns, while the view lives on in the fixture, so the
  // view has to let go of it here.
  view.setDocument(nullptr);
  EXPECT_FALSE(view.viewImage().isNull());
  view.ZoomFull();
}

TEST_F(WaveformViewTest, ZoomChangesTheVisibleRangeAndStopsAtItsLimits) {
  int64_t changes = 0;
  QObject::connect(&view, &WaveformView::rangeChanged, [&](int64_t, int64_t) { ++changes; });
  EXPECT_EQ(view.rangeStart(), 0);
  EXPECT_EQ(view.rangeEnd(), kFrames);
  view.ZoomOut();  // already whole
  EXPECT_EQ(changes, 0);

  view.setSelection({1000, 1000, 1000, false});
  view.ZoomIn();  // halves around the cursor
  // Half the document centred on frame 1000 would begin before 0, so the view is moved inside and
  // starts at 0 with its length kept.
  EXPECT_EQ(view.rangeEnd() - view.rangeStart(), kFrames / 2);
  EXPECT_EQ(view.rangeStart(), 0);
  // 15 halvings bring 441000 frames down to the least zoom of 16; the remaining calls must change
  // nothing.
  for (int i = 0; i < 40; ++i) view.ZoomIn();
  EXPECT_EQ(view.rangeEnd() - view.rangeStart(), ViewRange::kMinFrames);
  EXPECT_LE(view.rangeStart(), 1000);
  EXPECT_GE(view.rangeEnd(), 1000);
  const int64_t atLimit = changes;
  view.ZoomIn();
  EXPECT_EQ(changes, atLimit);

  view.ZoomFull();
  EXPECT_EQ(view.rangeEnd(), kFrames);
  // With a selection, zoom in shows the selection.
  view.setSelection({20000, 20000, 60000, true});
  view.ZoomIn();
  // The selection does not fill the view yet, so it is shown exactly instead of the view being
  // halved.
  EXPECT_EQ(view.rangeStart(), 20000);
  EXPECT_EQ(view.rangeEnd(), 60000);
  view.ZoomOut();
  // Zooming out doubles the 40000 frames around their middle, frame 40000, which gives 0 to 80000.
  EXPECT_EQ(view.rangeStart(), 0);
  EXPECT_EQ(view.rangeEnd(), 80000);
  view.showRange(-5, kFrames * 3);
  EXPECT_EQ(view.rangeEnd(), kFrames);
}

TEST_F(WaveformViewTest, StereoShowsTwoLanesAndVerticalZoomScalesThem) {
  plain();
  // Lane 1 (rows 0-99) carries 0.8, lane 2 (rows 100-199) 0.2 of full scale.
  auto heights = [&] {
    const QImage img = view.viewImage();
    int top = 0, bottom = 0;
    // Takes the tallest column of each lane, so a column that misses a tone's peak does not lower
    // the result.
    for (int x = 0; x < 400; ++x) {
      top = std::max(top, rowsOf(img, x, 0, 100, kWave));
      bottom = std::max(bottom, rowsOf(img, x, 100, 200, kWave));
    }
    return std::pair{top, bottom};
  };
  auto [loud, quiet] = heights();
  // Full scale is taken as 98 of a lane's 100 rows, so 0.8 should fill about 78 rows and 0.2 about
  // 20.
  EXPECT_NEAR(loud, 0.8 * 98, 3);
  EXPECT_NEAR(quiet, 0.2 * 98, 3);

  view.ZoomVertical(50);  // half of full scale fills the lane
  std::tie(loud, quiet) = heights();
  // At 50 percent the amplitudes double: 0.2 covers 0.4 of the lane, while 0.8 would need 1.6 and
  // is cut off.
  EXPECT_NEAR(quiet, 0.4 * 98, 3);
  EXPECT_GE(loud, 97);  // clipped at the lane's edges

  view.ZoomVertical(0);  // the loudest visible peak fills the lane
  EXPECT_EQ(view.verticalZoom(), 0);
  std::tie(loud, quiet) = heights();
  EXPECT_NEAR(loud, 98, 3);
  // One gain serves both lanes. Raising 0.8 to full height raises 0.2 to 0.2 / 0.8 = 0.25, so the
  // channels stay comparable.
  EXPECT_NEAR(quiet, 0.25 * 98, 3);

  view.ZoomVertical(250);
  EXPECT_EQ(view.verticalZoom(), 100);
}

TEST_F(WaveformViewTest, SelectionAndCursorAreDrawnInTheirColours) {
  plain();
  view.setSelection({kFrames / 2, kFrames / 2, kFrames, true});
  const QImage img = view.viewImage();
  // The 0.8 tone leaves the top rows of the lane free, so row 2 shows the background even where
  // the waveform is tall.
  EXPECT_EQ(QColor(img.pixel(100, 2)), kBack);      // outside: background
  EXPECT_EQ(QColor(img.pixel(300, 2)), kContrast);  // inside: the selection's background
  EXPECT_EQ(rowsOf(img, 300, 0, 100, kWave), 0);    // and the waveform in its other colour
  EXPECT_GT(rowsOf(img, 300, 0, 100, kWaveAlt), 50);

  view.Colors().setAccent(number(QColor(255, 0, 0)));
  view.setSelection({kFrames / 4, kFrames / 4, kFrames / 4, false});
  // Frame 110250 falls on column 100, where the cursor line now covers the background.
  EXPECT_EQ(QColor(view.viewImage().pixel(100, 2)), QColor(255, 0, 0));
}

TEST_F(WaveformViewTest, ColoursReadBackAndPaintTheView) {
  struct Role {
    // Pointers to member functions let one loop run the same check on each getter and setter pair.
    uint32_t (ViewColors::*get)() const;
    void (ViewColors::*set)(uint32_t);
  } roles[] = {{&ViewColors::Background, &ViewColors::setBackground},
               {&ViewColors::BackgroundAlt, &ViewColors::setBackgroundAlt},
               {&ViewColors::Scales, &ViewColors::setScales},
               {&ViewColors::Waveform, &ViewColors::setWaveform},
               {&ViewColors::WaveformAlt, &ViewColors::setWaveformAlt},
               {&ViewColors::Contrast, &ViewColors::setContrast},
               {&ViewColors::Accent, &ViewColors::setAccent}};
  uint32_t value = 16306102;  // #B6CFF8
  for (const Role& r : roles) {
    (view.Colors().*r.set)(value);
    EXPECT_EQ((view.Colors().*r.get)(), value);
    // A new value for each role makes a getter that returns another role's colour fail.
    value += 12345;
  }
  // Red is the low byte: 255 paints pure red.
  plain();
  view.Colors().setBackground(255);
  view.Colors().setBackgroundAlt(8388736);  // #800080
  const QImage img = view.viewImage();
  EXPECT_EQ(QColor(img.pixel(10, 2)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(img.pixel(10, 102)), QColor(128, 0, 128));
}

TEST_F(WaveformViewTest, ScaleTypesReadBackAndShowAtOnce) {
  EXPECT_TRUE(view.HorizontalScale().Enabled());
  EXPECT_EQ(view.HorizontalScale().ScaleType(), 3);
  EXPECT_EQ(view.VerticalScale().ScaleType(), 3);
  QImage before = view.viewImage();
  for (int type : {1, 2, 3}) {
    view.HorizontalScale().setScaleType(type);
    EXPECT_EQ(view.HorizontalScale().ScaleType(), type);
    view.VerticalScale().setScaleType(type);
    EXPECT_EQ(view.VerticalScale().ScaleType(), type);
    const QImage now = view.viewImage();
    if (type != 3) {
      EXPECT_NE(now, before) << type;  // the ruler texts changed
    }
    // Each type is compared with the one drawn before it. After the loop `before` holds the image
    // for type 3, which the unknown type 7 must reproduce.
    before = now;
  }
  view.HorizontalScale().setScaleType(7);  // kept as given, drawn as the default
  EXPECT_EQ(view.HorizontalScale().ScaleType(), 7);
  EXPECT_EQ(view.viewImage(), before);

  // A hidden ruler gives its room to the waveform.
  plain();
  const QImage wide = view.viewImage();
  view.HorizontalScale().setEnabled(true);
  EXPECT_TRUE(view.HorizontalScale().Enabled());
  EXPECT_NE(view.viewImage(), wide);
}

TEST_F(WaveformViewTest, FullZoomDrawsFromSummariesAndDeepZoomReadsOnlyTheVisibleSamples) {
  view.viewImage();
  // At 1102.5 frames per column the view is far above the 256 frames of a summary, so no samples
  // may be read.
  EXPECT_EQ(view.framesReadForDrawing(), 0);
  view.showRange(200000, 200100);  // 100 frames on 400 pixels
  plain();
  const QImage img = view.viewImage();
  EXPECT_GT(view.framesReadForDrawing(), 0);
  // 101 is the 100 visible frames plus the one after them, to which the line is drawn at the right
  // edge.
  EXPECT_LE(view.framesReadForDrawing(), 101);
  int drawn = 0;
  for (int x = 0; x < 400; ++x) drawn += rowsOf(img, x, 0, 100, kWave) > 0;
  EXPECT_GT(drawn, 390);  // the line through the samples covers the lane
}

TEST_F(WaveformViewTest, AnEditShowsWithoutBeingToldAndRefreshShowsAtOnce) {
  plain();
  const QImage before = view.viewImage();
  const std::vector<float> silence(size_t(kFrames) * 2, 0.f);
  ASSERT_EQ(store->insert(0, silence.data(), kFrames), 0);  // twice as long, silent first half
  // The view's poll notices the edit (a whole view stays whole).
  EXPECT_TRUE(suite::test::becomes([&] { return view.rangeEnd(); }, int64_t(2 * kFrames)));
  const QImage after = view.viewImage();
  EXPECT_NE(after, before);
  // The view now spans 882000 frames, so column 100 is frame 220500, well inside the inserted
  // silence.
  EXPECT_EQ(rowsOf(after, 100, 0, 100, kWave), 1);  // silence: the zero line only

  ASSERT_TRUE(store->undo());
  view.refresh();
  EXPECT_EQ(view.rangeEnd(), kFrames);
  // The same content and range must give the same pixels again, so nothing cached for the edited
  // document may be drawn.
  EXPECT_EQ(view.viewImage(), before);
}

TEST_F(WaveformViewTest, SpectralViewShowsEachChannelsToneAtItsHeight) {
  plain();
  view.Colors().setAccent(number(kWave));  // louder = lighter all the way
  view.setViewMode(1);
  EXPECT_EQ(view.ViewMode(), 1);
  const QImage img = view.viewImage();
  // Brightest row of a middle column in each lane, as a frequency (bottom of the lane = 0 Hz).
  auto toneHz = [&](int top, int bottom) {
    int best = top, bestGray = -1;
    for (int y = top; y < bottom; ++y) {
      const int g = qGray(img.pixel(200, y));
      if (g > bestGray) bestGray = g, best = y;
    }
    // The lane's bottom row is 0 Hz and its top row 22050 Hz, 99 steps apart. A brightest row two
    // above the bottom reads 2 / 99 * 22050 = 445.5 Hz.
    return double(bottom - 1 - best) / (bottom - top - 1) * kRate / 2;
  };
  // The tolerance is one bin of 512 points (about 86 Hz) plus one row (about 223 Hz), since the
  // tone can only be placed that finely.
  const double binHz = double(kRate) / 512, rowHz = kRate / 2.0 / 99;
  EXPECT_NEAR(toneHz(0, 100), 440, binHz + rowHz);
  EXPECT_NEAR(toneHz(100, 200), 5000, binHz + rowHz);
  view.setViewMode(0);
  EXPECT_NE(view.viewImage(), img);
}

TEST_F(WaveformViewTest, SaveViewImageWritesABmpOfTheViewsSize) {
  view.resize(321, 147);
  const QString path = tempPath("out/view.bmp");
  // Removes any earlier file, so the checks below can only pass on what this call writes.
  QFile::remove(path);
  ASSERT_EQ(view.SaveViewImage(path), 0);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.read(2), QByteArray("BM"));
  QImage back;
  ASSERT_TRUE(back.load(path, "BMP"));
  EXPECT_EQ(back.size(), QSize(321, 147));
  // The loaded file may use another pixel format, so it is converted before the exact comparison.
  EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), view.viewImage());
  // Over an old file; nothing else is left in the folder.
  ASSERT_EQ(view.SaveViewImage(path), 0);
  // Saving goes through a temporary file in the same folder; this listing fails if one stays
  // behind.
  EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{"view.bmp"});
}

TEST_F(WaveformViewTest, SaveViewImageFailuresAreReported) {
  EXPECT_EQ(view.SaveViewImage(""), audio::BadArgument);
  EXPECT_EQ(view.SaveViewImage(tempDir() + "/missing/folder/view.bmp"), audio::WriteFailed);
  view.resize(0, 0);
  // The path is usable here, so the error comes from the view having no size.
  EXPECT_EQ(view.SaveViewImage(tempPath("zero.bmp")), audio::BadArgument);
}

TEST_F(WaveformViewTest, GeometryInTwips) {
  view.setTopTwips(720);
  view.setHeightTwips(3000);
  EXPECT_EQ(view.y(), 48);
  EXPECT_EQ(view.height(), 200);
  EXPECT_EQ(view.topTwips(), 720);
  EXPECT_EQ(view.heightTwips(), 3000);
  view.setTopTwips(0);
  view.setHeightTwips(3720);  // the toolbar band covered: the bottom edge stays
  // 3720 twips are 248 pixels, so with the top at 0 the bottom edge is still at 248.
  EXPECT_EQ(view.y() + view.height(), 48 + 200);
}

TEST_F(WaveformViewTest, MarkersAreDrawnAndLocatingOneBringsItIntoView) {
  plain();
  const QColor red(255, 0, 0);
  view.Colors().setAccent(number(red));
  view.setMarkers({{kFrames / 4, 0}, {kFrames / 2, kFrames / 4}});
  const QImage img = view.viewImage();
  // The first marker has no length and gives one line, at column 100. The second starts at column
  // 200 and ends at frame 330750, column 300.
  for (int x : {100, 200, 300}) EXPECT_GT(rowsOf(img, x, 20, 200, red), 20) << x;  // dashed
  // Between a marker's start and end nothing is filled in.
  EXPECT_EQ(rowsOf(img, 250, 20, 200, red), 0);

  view.showRange(0, 1000);
  view.ensureVisible(kFrames / 2);
  EXPECT_EQ(view.rangeEnd() - view.rangeStart(), 1000);  // the zoom is kept
  // The target was out of view, so the 1000-frame range is centred on it: 220500 - 500 = 220000.
  EXPECT_EQ(view.rangeStart(), kFrames / 2 - 500);
  view.ensureVisible(kFrames / 2 + 100);  // already in view: nothing moves
  EXPECT_EQ(view.rangeStart(), kFrames / 2 - 500);
}

}  // namespace
