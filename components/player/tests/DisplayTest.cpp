// The level displays: drawn into the widget handed over, shown and hidden per player, in the
// colours given, and moving with the sound.
#include "components/player/tests/PlayerFixture.h"

#include <QEvent>
#include <QImage>
#include <QWidget>

namespace player::test {
namespace {

class DisplayTest : public PlayerTest {};

bool hasColour(const QImage& img, QColor c) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == c) return true;
  return false;
}

TEST_F(DisplayTest, CreateShowHideAndColoursPerPlayer) {
  QWidget host;
  host.resize(60, 160);
  host.show();
  EXPECT_EQ(amp().VuMeter().Show(0, -1), ErrVisualNotCreated);
  EXPECT_EQ(amp().VuMeter().Create(0, nullptr), ErrInvalidWindow);
  EXPECT_EQ(amp().VuMeter().Create(5, &host), ErrInvalidPlayer);
  ASSERT_EQ(amp().VuMeter().Create(0, &host), 0);
  QWidget* w = amp().VuMeter().widget(0);
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(amp().VuMeter().Show(0, -1), 0);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->size(), host.size());
  host.resize(80, 200);
  EXPECT_EQ(w->size(), host.size());
  EXPECT_EQ(amp().VuMeter().Show(0, 0), 0);
  EXPECT_FALSE(w->isVisible());

  amp().Waveform().setForeColor(0, 0x00CD0000);  // RGB(0, 0, 205)
  amp().Waveform().setBackColor(1, 16306102);
  EXPECT_EQ(amp().Waveform().ForeColor(0), 0x00CD0000);
  EXPECT_EQ(amp().Waveform().BackColor(1), 16306102);
  EXPECT_NE(amp().Waveform().BackColor(0), 16306102);
  EXPECT_EQ(DisplayObject::toQColor(16306102), QColor(182, 207, 248));
}

TEST_F(DisplayTest, MeterDrawsTheSoundInItsColours) {
  QWidget host;
  host.resize(40, 100);
  host.show();
  ASSERT_EQ(amp().VuMeter().Create(0, &host), 0);
  amp().VuMeter().setBackColor(0, 0);           // black
  amp().VuMeter().setForeColor2(0, 0x0000FF00);  // green
  amp().VuMeter().setForeColor1(0, 0x000000FF);  // red
  ASSERT_EQ(amp().VuMeter().Show(0, -1), 0);
  QWidget* w = amp().VuMeter().widget(0);
  EXPECT_FALSE(hasColour(w->grab().toImage(), Qt::green));
  ASSERT_EQ(amp().LoadSound(0, fixture(sine(440, 2.0, 44100, 1, 0.9))), 0);
  ASSERT_EQ(amp().PlaySound(0), 0);
  advance(300);
  waitFor([] { return false; }, 100);  // a refresh of the display
  const QImage img = w->grab().toImage();
  EXPECT_TRUE(hasColour(img, Qt::green));
  EXPECT_TRUE(hasColour(img, Qt::red));  // 0.9 of full scale reaches the loud part
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int paints = 0;

protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// At rest a display draws its quiet picture once and then costs nothing; a new colour and a
// play still show.
TEST_F(DisplayTest, AQuietDisplayStopsRepaintingUntilItsLookOrTheSoundChanges) {
  QWidget host;
  host.resize(40, 100);
  host.show();
  ASSERT_EQ(amp().VuMeter().Create(0, &host), 0);
  amp().VuMeter().setBackColor(0, 0);
  amp().VuMeter().setForeColor2(0, 0x0000FF00);  // green
  ASSERT_EQ(amp().VuMeter().Show(0, -1), 0);
  QWidget* w = amp().VuMeter().widget(0);
  PaintCounter counter(w);
  ASSERT_TRUE(waitFor([&] { return counter.paints > 0; }, 2000));
  waitFor([] { return false; }, 300);
  counter.paints = 0;
  waitFor([] { return false; }, 600);
  EXPECT_EQ(counter.paints, 0);

  amp().VuMeter().setBackColor(0, 0x000000FF);  // red
  EXPECT_TRUE(waitFor([&] { return hasColour(w->grab().toImage(), Qt::red); }, 2000));
  ASSERT_EQ(amp().LoadSound(0, fixture(sine(440, 2.0, 44100, 1, 0.9))), 0);
  ASSERT_EQ(amp().PlaySound(0), 0);
  advance(300);
  EXPECT_TRUE(waitFor([&] { return hasColour(w->grab().toImage(), Qt::green); }, 2000));
}

}  // namespace
}  // namespace player::test
