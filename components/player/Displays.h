#pragma once
// The player control's level displays (VU meter, spectrum, waveform), drawn into a widget that a
// form hands over in place of a window handle. Colours are the programs' colour numbers
// (0x00BBGGRR, as RGB() builds them), each indexed by player.
#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>

namespace player {

struct MeterTap;

class DisplayObject {
public:
  enum class Kind { VuMeter, Spectrum, Waveform };
  using TapLookup = std::function<MeterTap*(int player)>;

  DisplayObject(Kind kind, TapLookup lookup) : kind_(kind), lookup_(std::move(lookup)) {}
  ~DisplayObject();

  // Draws the display of `Player` into `host` (filling it and following its size).
  int32_t Create(int16_t Player, QWidget* host);
  // Non-zero shows, 0 hides.
  int32_t Show(int16_t Player, int32_t Flag);
  int32_t Destroy(int16_t Player);

  // VuMeter: ForeColor1 = the loud part, ForeColor2 = the rest, ColorLine = the peak line.
  // Spectrum: bars shade from ForeColor2 (low) to ForeColor1 (high). Waveform: ForeColor.
  void setBackColor(int16_t Player, int32_t Colour) { colours(Player).back = Colour; }
  void setForeColor(int16_t Player, int32_t Colour) { colours(Player).fore1 = Colour; }
  void setForeColor1(int16_t Player, int32_t Colour) { colours(Player).fore1 = Colour; }
  void setForeColor2(int16_t Player, int32_t Colour) { colours(Player).fore2 = Colour; }
  void setColorLine(int16_t Player, int32_t Colour) { colours(Player).line = Colour; }
  int32_t BackColor(int16_t Player) { return colours(Player).back; }
  // A picture drawn under the display, stretched to it; a null picture (the programs' handle 0)
  // leaves the plain back colour.
  int32_t SetBackPicture(int16_t Player, const QPixmap& Picture) {
    colours(Player).picture = Picture;
    return 0;
  }
  int32_t ForeColor(int16_t Player) { return colours(Player).fore1; }
  int32_t ForeColor1(int16_t Player) { return colours(Player).fore1; }
  int32_t ForeColor2(int16_t Player) { return colours(Player).fore2; }
  int32_t ColorLine(int16_t Player) { return colours(Player).line; }

  // For tests: each Create and Show call, as "Create(0)".
  void setTrace(std::function<void(const QString&)> trace) { trace_ = std::move(trace); }

  // The widget drawing player `Player`'s display, or nullptr (tests look at it).
  QWidget* widget(int16_t Player) const;
  static QColor toQColor(int32_t colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

  struct Colours {
    int32_t back = 0x000000;
    int32_t fore1 = 0x0000FF;  // red
    int32_t fore2 = 0x00FF00;  // green
    int32_t line = 0xFFFFFF;
    QPixmap picture;
  };

private:
  Colours& colours(int16_t player) { return colours_[player]; }
  Kind kind_;
  TapLookup lookup_;
  std::map<int, Colours> colours_;
  std::map<int, QPointer<QWidget>> widgets_;
  std::function<void(const QString&)> trace_;
};

}  // namespace player
