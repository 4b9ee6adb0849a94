// The view's plain logic: the visible range and its zoom limits, ruler marks, spectrum levels.
#include "components/editor/view/PeakOverview.h"
#include "components/editor/view/ScaleTicks.h"
#include "components/editor/view/ShortTimeFft.h"
#include "components/editor/view/ViewRange.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

namespace {

ViewRange rangeOf(int64_t total) {
  ViewRange r;
  r.setTotal(total);
  return r;
}

TEST(ViewRange, ShowsWhatIsAskedInsideTheDocumentAndNoLessThanTheLeastZoom) {
  struct Case {
    int64_t total, a, b, wantStart, wantEnd;
  } cases[] = {
      {1000, 100, 300, 100, 300},  // as asked
      {1000, 300, 100, 100, 300},  // either order
      {1000, -50, 2000, 0, 1000},  // clamped to the document
      {1000, 500, 502, 493, 509},  // widened to 16 frames around its middle
      {1000, 998, 999, 984, 1000}, // widened, then moved inside
      {10, 2, 3, 0, 10},           // a document shorter than the least zoom shows whole
      {0, 5, 9, 0, 0},             // nothing loaded
  };
  for (const Case& c : cases) {
    ViewRange r = rangeOf(c.total);
    r.show(c.a, c.b);
    EXPECT_EQ(r.start(), c.wantStart) << c.total << " " << c.a << ".." << c.b;
    EXPECT_EQ(r.end(), c.wantEnd) << c.total << " " << c.a << ".." << c.b;
  }
}

TEST(ViewRange, ZoomStopsAtItsLimits) {
  ViewRange r = rangeOf(441000);
  EXPECT_FALSE(r.zoomOut());  // already whole
  EXPECT_FALSE(r.zoomFull());
  int steps = 0;
  while (r.zoomIn(100000)) ASSERT_LT(++steps, 64);
  EXPECT_EQ(r.frames(), ViewRange::kMinFrames);
  EXPECT_LE(r.start(), 100000);
  EXPECT_GE(r.end(), 100000);
  EXPECT_EQ(steps, 15);  // 441000 halved down to 16
  while (r.zoomOut()) ASSERT_LT(++steps, 128);
  EXPECT_TRUE(r.isFull());
}

TEST(ViewRange, ZoomInNearTheEndStaysInside) {
  ViewRange r = rangeOf(1000);
  r.zoomIn(995);
  EXPECT_EQ(r.start(), 500);
  EXPECT_EQ(r.end(), 1000);
}

TEST(ViewRange, EdgesSetOneAfterTheOtherShowEachLaterStretch) {
  ViewRange r = rangeOf(100000);
  // Pieces from markers at 0, 1000, 3000, 9000: start then end of each.
  const int64_t marks[] = {1, 1000, 3000, 9000};
  for (int i = 0; i + 1 < 4; ++i) {
    r.setStart(marks[i]);
    r.setEnd(marks[i + 1]);
    EXPECT_EQ(r.start(), marks[i]);
    EXPECT_EQ(r.end(), marks[i + 1]);
  }
  r.setEnd(500);  // before the start: the start moves back with the view's length
  EXPECT_EQ(r.end(), 500);
  EXPECT_EQ(r.start(), 0);
}

TEST(ViewRange, FollowsTheDocumentLength) {
  ViewRange r = rangeOf(1000);
  r.setTotal(5000);  // a whole view stays whole
  EXPECT_TRUE(r.isFull());
  r.show(4000, 4800);
  r.setTotal(2000);  // a view past the new end moves inside, keeping its length
  EXPECT_EQ(r.start(), 1200);
  EXPECT_EQ(r.end(), 2000);
  r.setTotal(0);
  EXPECT_EQ(r.frames(), 0);
}

TEST(ViewRange, PixelsAndFrames) {
  ViewRange r = rangeOf(44100);
  r.show(1000, 2000);
  EXPECT_EQ(frameAtPixel(r, 0, 100), 1000);
  EXPECT_EQ(frameAtPixel(r, 50, 100), 1500);
  EXPECT_EQ(frameAtPixel(r, 100, 100), 2000);
  EXPECT_EQ(frameAtPixel(r, 500, 100), 2000);  // clamped to the view
  EXPECT_DOUBLE_EQ(pixelOfFrame(r, 1250, 100), 25);
}

std::vector<QString> labels(const std::vector<Tick>& ticks) {
  std::vector<QString> out;
  for (const Tick& t : ticks) out.push_back(t.label);
  return out;
}

TEST(ScaleTicks, HorizontalMarksInEachUnit) {
  // Two seconds at 44100 Hz over 800 pixels, marks at least 100 pixels apart (8 of them at most).
  const auto samples = horizontalTicks(1, 0, 88200, 44100, 800, 100);
  ASSERT_FALSE(samples.empty());
  EXPECT_EQ(samples[0].label, "0");
  EXPECT_EQ(samples[1].label, "20000");
  EXPECT_DOUBLE_EQ(samples[1].value, 20000);

  const auto ms = horizontalTicks(2, 0, 88200, 44100, 800, 100);
  EXPECT_EQ(labels(ms), (std::vector<QString>{"0", "500", "1000", "1500", "2000"}));
  EXPECT_DOUBLE_EQ(ms[1].value, 22050);

  const auto time = horizontalTicks(3, 0, 88200, 44100, 800, 100);
  EXPECT_EQ(labels(time), (std::vector<QString>{"0:00.0", "0:00.5", "0:01.0", "0:01.5", "0:02.0"}));
  // An unknown type draws as the default.
  EXPECT_EQ(labels(horizontalTicks(0, 0, 88200, 44100, 800, 100)), labels(time));

  // An hour-long view counts in clock steps with hours.
  const auto hour = horizontalTicks(3, 0, int64_t(44100) * 3600 * 2, 44100, 800, 100);
  EXPECT_EQ(hour[1].label, "0:15:00");
  EXPECT_EQ(hour.back().label, "2:00:00");
}

TEST(ScaleTicks, MarksOfAScrolledViewStartAtTheFirstMultiple) {
  const auto ms = horizontalTicks(2, 30000, 44100, 44100, 400, 100);  // 680 ms to 1680 ms
  ASSERT_FALSE(ms.empty());
  EXPECT_EQ(ms.front().label, "1000");
  EXPECT_GE(ms.front().value, 30000);
}

TEST(ScaleTicks, VerticalMarksInEachUnit) {
  const auto samples = verticalTicks(1, 1.0, 200, 40);  // 16-bit values, full scale 32768
  EXPECT_EQ(labels(samples), (std::vector<QString>{"-20000", "0", "20000"}));
  EXPECT_NEAR(samples[2].value, 20000 / 32768.0, 1e-12);

  const auto normal = verticalTicks(2, 1.0, 200, 40);
  EXPECT_EQ(labels(normal), (std::vector<QString>{"-1.0", "-0.5", "0.0", "0.5", "1.0"}));
  // Half the span (a vertical zoom of 50) gives finer marks.
  EXPECT_EQ(labels(verticalTicks(2, 0.5, 200, 40)), (std::vector<QString>{"-0.4", "-0.2", "0.0", "0.2", "0.4"}));

  const auto db = verticalTicks(3, 1.0, 200, 20);
  const auto dbl = labels(db);
  EXPECT_EQ(dbl.front(), "-inf");
  EXPECT_NE(std::find(dbl.begin(), dbl.end(), "0"), dbl.end());
  EXPECT_NE(std::find(dbl.begin(), dbl.end(), "-6"), dbl.end());
  for (const Tick& t : db) {
    if (t.label == "-6") {
      EXPECT_NEAR(std::abs(t.value), 0.501, 0.001);
    }
  }
}

TEST(ScaleTicks, NiceStepsAndTimeText) {
  EXPECT_DOUBLE_EQ(niceStep(0.7), 1);
  EXPECT_DOUBLE_EQ(niceStep(1.1), 2);
  EXPECT_DOUBLE_EQ(niceStep(3), 5);
  EXPECT_DOUBLE_EQ(niceStep(600), 1000);
  EXPECT_EQ(timeText(61.5, 1), "1:01.5");
  EXPECT_EQ(timeText(3661, 0), "1:01:01");
  EXPECT_EQ(timeText(0.25, 2), "0:00.25");
}

TEST(ShortTimeFft, AFullScaleToneReadsZeroDbInItsBin) {
  const int rate = 44100, n = 512;
  const double hz = 44100.0 / n * 40;  // centred on bin 40
  const auto tone = suite::test::sine(hz, 0.1, rate, 1, 1.0);
  ShortTimeFft s(n);
  std::vector<float> db;
  s.levels(tone.samples.data(), 1, db);
  ASSERT_EQ(int(db.size()), n / 2);
  EXPECT_EQ(std::max_element(db.begin(), db.end()) - db.begin(), 40);
  EXPECT_NEAR(db[40], 0, 0.5);
  EXPECT_LT(db[100], -60);
}

class PeakOverviewTest : public suite::test::SuiteTest {};

TEST_F(PeakOverviewTest, WideColumnsMatchTheStoresOwnPeaks) {
  // Ten seconds of silence with a spike up in the left channel and down in the right, each in
  // the middle of one of 50 columns; a tone elsewhere would hide nothing, so keep it plain.
  audio::SampleStore doc(44100, 2, tempDir());
  const int64_t total = 441000, columns = 50, perColumn = total / columns;
  std::vector<float> s(size_t(total) * 2, 0.f);
  s[size_t(2 * (7 * perColumn + perColumn / 2))] = 0.9f;
  s[size_t(2 * (31 * perColumn + perColumn / 2) + 1)] = -0.7f;
  ASSERT_EQ(doc.insert(0, s.data(), total), 0);

  PeakOverview overview;
  ASSERT_TRUE(overview.covers(doc, total, columns));
  EXPECT_FALSE(overview.covers(doc, total, 400));  // too few entries per column: not used
  std::vector<audio::Peak> fromOverview, fromStore;
  for (int ch = 0; ch < 2; ++ch) {
    overview.columns(doc, 0, total, ch, columns, fromOverview);
    doc.peaks(0, total, ch, columns, fromStore);
    ASSERT_EQ(fromOverview.size(), fromStore.size());
    for (size_t c = 0; c < fromStore.size(); ++c) {
      EXPECT_NEAR(fromOverview[c].max, fromStore[c].max, 1e-4) << ch << " " << c;
      EXPECT_NEAR(fromOverview[c].min, fromStore[c].min, 1e-4) << ch << " " << c;
    }
  }
  EXPECT_NEAR(fromOverview[31].min, -0.7, 1e-3);

  // An edit is seen: the overview is made again.
  ASSERT_EQ(doc.remove(0, total / 2), 0);
  overview.columns(doc, 0, doc.frames(), 1, 10, fromOverview);
  EXPECT_NEAR(std::min_element(fromOverview.begin(), fromOverview.end(),
                               [](auto& a, auto& b) { return a.min < b.min; })->min, -0.7, 1e-3);
  overview.columns(doc, 0, doc.frames(), 0, 10, fromOverview);
  for (const audio::Peak& p : fromOverview) EXPECT_EQ(p.max, 0.f);  // the left spike was cut
}

}  // namespace
