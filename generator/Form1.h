#pragma once
// The generator window: the waveform of the current settings, the formula list, amplitude,
// frequency, duration, rate, width, echo and repeat, Play / Loop Play / Stop / Save and the
// presets menu. Every change redraws; only Play computes the sound.
#include "generator/Container.h"
#include "generator/OSDialog.h"
#include "generator/SoundOut.h"
#include "generator/engine/Generator.h"
#include "generator/engine/PresetsFile.h"
#include "platform/ui/Ui.h"

#include <memory>

namespace morquel {

class frmPresets;

class Form1 : public platform::ui::Form {
public:
  // `sound` plays the image; nullptr uses the sound device.
  explicit Form1(std::unique_ptr<SoundOut> sound = nullptr);
  ~Form1() override;

  platform::ui::PictureBox PIC{this, "PIC"};
  platform::ui::Label LabF{this, "LabF"};
  Container fraParams{this, "fraParams"};
  platform::ui::ControlArray<platform::ui::HScrollBar> HS{fraParams, "HS", 4};
  platform::ui::ControlArray<platform::ui::Label> Lab{fraParams, "Lab", 4};
  Container fraEcho{this, "fraEcho"};
  platform::ui::Label LabEcho{fraEcho, "LabEcho"};
  platform::ui::HScrollBar HSEcho{fraEcho, "HSEcho"};
  platform::ui::CheckBox chkEcho{fraEcho, "chkEcho"};
  platform::ui::CheckBox chkStagger{fraEcho, "chkStagger"};
  Container fraRepeat{this, "fraRepeat"};
  platform::ui::Label LabRepeat{fraRepeat, "LabRepeat"};
  platform::ui::HScrollBar HSRepeat{fraRepeat, "HSRepeat"};
  platform::ui::CheckBox chkRepeat{fraRepeat, "chkRepeat"};
  Container fraFormulae{this, "fraFormulae"};
  platform::ui::ListBox List1{fraFormulae, "List1"};
  Container fraPlay{this, "fraPlay"};
  platform::ui::SMButton cmdPause{fraPlay, "cmdPause"};
  platform::ui::SMButton cmdStop{fraPlay, "cmdStop"};
  platform::ui::SMButton cmdSave{fraPlay, "cmdSave"};
  platform::ui::ControlArray<platform::ui::OptionButton> optBit{fraPlay, "optBit", 2};
  platform::ui::SMButton cmdPlay{this, "cmdPlay"};
  platform::ui::Menu mnuPresets{this, "mnuPresets"};
  platform::ui::Menu mnuAdd2{this, "mnuAdd2"};

  // Settings and the image (engine side).
  Generator gen;
  GeneratorState& state() { return gen.state; }
  float Amplitude = 0, Frequency = 5, Duration = 0.1f;
  bool Loading = false;
  bool LoopMode = false;
  bool PlayedSinceChange = false;
  QString LastSavePath;
  QString AppFolder;

  void RefreshParameters();
  // Applies a preset's values (called by the presets window).
  void Presets(const PresetValues& v);
  // The values "Add to Presets" writes, taken from the window now.
  PresetValues currentValues();
  frmPresets& presetsWindow() { return *presets_; }

  void Form_Initialize() override;
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

  void HS_Change(int Index);
  void List1_Click();
  void chkEcho_Click();
  void chkStagger_Click();
  void HSEcho_Change();
  void chkRepeat_Click();
  void HSRepeat_Change();
  void optBit_Click(int Index);
  void cmdPlay_Click();
  void cmdPause_Click();
  void cmdStop_Click();
  void cmdSave_Click();
  void mnuPresets_Click();
  void mnuAdd2_Click();

protected:
  void Design() override;

private:
  void designPanels();
  void designParams();
  void designEchoRepeat();
  void designPlay();
  void keepMenuBarInSystemColours();
  void writeLabels();
  void redraw();
  void renderWave(bool playRequest);
  void stale() { PlayedSinceChange = false; }
  void PlayRequest();
  void SaveImage();
  void AddPreset();
  void closePresets();

  std::unique_ptr<SoundOut> sound_;
  std::unique_ptr<OSDialog> dialog_;
  std::unique_ptr<frmPresets> presets_;
};

// "Amplitude = 70%", "Frequency = 300 Hz", "Duration =  2 s", "SampleRate =  44100 /s".
QString amplitudeLabel(float amplitude);
QString frequencyLabel(float frequency);
QString durationLabel(float duration);
QString rateLabel(int32_t rate);
// The maker's web address shown in the caption (a setting).
QString captionText();

// Clips the control's window to a rounded rectangle with corners `size` pixels across.
void RoundCorners(platform::ui::Control& control, int size);

}  // namespace morquel
