#pragma once
// Where the rulers put their marks and what they write there, for each ruler type (ViewScale.h).
#include <QString>
#include <cstdint>
#include <vector>

struct Tick {
  double value;   // horizontal: a frame; vertical: an amplitude in [-1, 1]
  QString label;
};

// The smallest of 1, 2, 5 x 10^k that is at least `raw` (raw > 0).
double niceStep(double raw);

// Marks for the frames [start, start + frames) across `width` pixels, at least `spacing` pixels
// apart, in the units of `type` at `sampleRate`.
std::vector<Tick> horizontalTicks(int type, int64_t start, int64_t frames, int sampleRate, int width,
                                  int spacing);
// Marks for a lane showing the amplitudes [-span, span] over `height` pixels.
std::vector<Tick> verticalTicks(int type, double span, int height, int spacing);

// The default time text of a position: m:ss, or h:mm:ss with `hours` or past an hour, with
// `decimals` digits of the second.
QString timeText(double seconds, int decimals, bool hours = false);
