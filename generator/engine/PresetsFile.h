#pragma once
// "Presets.txt": named generator settings, 17 lines a preset, read back by position. Plus the
// number form the file and the window's labels share.
#include "generator/engine/GeneratorState.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace morquel {

// A blank for zero and positive values (a minus sign otherwise), at most 7 significant digits,
// trailing zeros dropped, no zero before the point: 0.14 -> " .14", 2 -> " 2", 1/32767 -> " 3.051851E-05".
QString numberForm(float v);
// The number at the start of the text (sign, digits, point, digits, exponent); 0 when there is none.
double leadingNumber(const QString& text);

// What the window holds when a preset is added.
struct PresetValues {
  int formula = 2;      // 1..19
  int echo = 1;         // box 0/1
  int echoCount = 7;    // 1..32
  int stagger = 0;      // box 0/1
  int rampKind = 0;     // 0..2
  float rampFrac = 0.14f;
  int reverse = 0;
  float ampFraction = 0;  // amplitude setting / 32767
  int frequency = 300;    // 5..8000
  float duration = 2;     // seconds
  int rateStep = 4;       // 1..4
  int absolute = 0;
  int repeat = 0;
  int repeatCount = 2;    // 2..32
  int bitsIndex = 0;      // 0/1
};

// Amplitude scroll-bar setting as the file keeps it.
float amplitudeFraction(int amplitudeSetting);
// The 17 lines of one preset (the first one empty), each ended by CR LF.
QString presetText(const QString& name, const PresetValues& v);

// Reasons AddPreset refuses a name before touching the file.
enum class NameProblem { None, Empty, Apostrophe };
NameProblem checkPresetName(const QString& name);

// Appends one preset (or creates the file with it) in a single replace: no partial preset is
// ever left behind. False when the file cannot be read or written.
bool appendPreset(const QString& path, const QString& name, const PresetValues& v, bool createNew);

// The kept lines of a presets file and what is read from them.
class PresetsList {
public:
  // Keeps every line that is not empty and holds no apostrophe.
  static PresetsList fromText(const QString& text);
  // std::nullopt when the file cannot be read.
  static std::optional<PresetsList> load(const QString& path);

  const QStringList& keptLines() const { return kept_; }
  // Names of the lines announcing a preset, in file order.
  QStringList names() const;
  // The values of the first preset with this name; nullopt when no such preset, fewer than 15
  // value lines follow it, or a value lies outside its range.
  std::optional<PresetValues> extract(const QString& name) const;

  static QString nameOf(const QString& line);
  static double valueOf(const QString& line);
  static bool announces(const QString& line) { return line.contains(QLatin1String("Name =")); }

private:
  QStringList kept_;
};

}  // namespace morquel
