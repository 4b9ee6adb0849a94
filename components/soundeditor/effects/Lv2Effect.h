#pragma once
// One LV2 plug-in, hosted through lilv for the effects object's plug-in members: its name, author,
// version, control ports (the values the generated editor panel shows and sets), presets (the
// "programs") and its processing over interleaved blocks.
//
// Accepted: one or two audio inputs with as many outputs (a mono plug-in runs once per channel of
// a stereo sound), control ports, other ports only when optional, and no required host feature
// beyond URID mapping and bounded block length. The plug-in's code runs in our process: one that
// crashes is not contained.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace soundeditor {

class Lv2Effect {
public:
  // The plug-in whose binary is `path` (or the first one of the bundle that holds the file, or of
  // the bundle folder given); null when there is none or it is not accepted (`why` says which).
  static std::unique_ptr<Lv2Effect> fromFile(const QString& path, QString* why = nullptr);
  // An installed plug-in by URI (the standard LV2 folders).
  static std::unique_ptr<Lv2Effect> fromUri(const QString& uri, QString* why = nullptr);
  ~Lv2Effect();

  QString name() const;
  QString vendor() const;
  // lv2:minorVersion x 1000 + lv2:microVersion.
  int version() const;
  int audioChannels() const;

  struct Control {
    QString symbol, name;
    float minimum = 0, maximum = 1, defaultValue = 0, value = 0;
    bool toggle = false, integer = false;
    std::vector<std::pair<float, QString>> choices;  // an enumeration's values and labels
  };
  const std::vector<Control>& controls() const;
  void setValue(int control, float value);  // held inside the port's range

  int programCount() const;
  QString programName(int index) const;
  // Sets the control values of preset `index`; false outside the presets.
  bool selectProgram(int index);

  // Processing: start() makes the instances for this rate and channel count (1 or 2), run()
  // processes interleaved frames in place in blocks of at most kBlock, stop() ends them.
  static constexpr int kBlock = 4096;
  bool start(int rate, int channels);
  void run(float* interleaved, int64_t frames);
  void stop();

  struct Impl;

private:
  explicit Lv2Effect(std::unique_ptr<Impl> d);
  std::unique_ptr<Impl> d_;
};

}  // namespace soundeditor
