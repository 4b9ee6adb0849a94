#pragma once
// The equaliser dialog of the batch programs ("equalizer settings..."): the same ten sliders and
// presets list as Tessomar's panel, over the same bands of the engine. Only ever hidden: OK keeps
// the equaliser ticked, Cancel unticks it and keeps the gains.
#include "batch/engine/EqualizerBands.h"
#include "platform/ui/Ui.h"

#include <functional>

namespace batch {

class frmEqualizerForm : public platform::ui::Form {
public:
  frmEqualizerForm();

  // 1 after OK, 2 after Cancel.
  int m_nUserResponse = 0;
  // The engine (set by the program before the first show) and what Cancel does to the
  // equaliser tick box of the main window.
  ActiveSoundEditor* engine = nullptr;
  std::function<void()> untickEqualizer;
  // Framed: the sliders in a frame, no preset chosen at load (Tessomar). Plain: the sliders on
  // the dialog itself and "None" chosen at load, so the first showing is flat (Kalveth). Set
  // before the first load.
  enum class Style { Framed, Plain } style = Style::Framed;

  platform::ui::Frame Frame1{this, "Frame1"};
  platform::ui::ControlArray<platform::ui::Label> LabelBand{Frame1, "LabelBand", kBandCount};
  platform::ui::Slider Slider80Hz{Frame1, "Slider80Hz"};
  platform::ui::Slider Slider170Hz{Frame1, "Slider170Hz"};
  platform::ui::Slider Slider310Hz{Frame1, "Slider310Hz"};
  platform::ui::Slider Slider600Hz{Frame1, "Slider600Hz"};
  platform::ui::Slider Slider1000Hz{Frame1, "Slider1000Hz"};
  platform::ui::Slider Slider3000Hz{Frame1, "Slider3000Hz"};
  platform::ui::Slider Slider6000Hz{Frame1, "Slider6000Hz"};
  platform::ui::Slider Slider12000Hz{Frame1, "Slider12000Hz"};
  platform::ui::Slider Slider14000Hz{Frame1, "Slider14000Hz"};
  platform::ui::Slider Slider16000Hz{Frame1, "Slider16000Hz"};
  platform::ui::Label Label17{Frame1, "Label17"};
  platform::ui::ComboBox ComboPresets{Frame1, "ComboPresets"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};

  EqualizerView view;

  void CommandOK_Click();
  void CommandCancel_Click();

protected:
  void Design() override;
  void Form_Load() override;
};

inline platform::ui::DefaultForm<frmEqualizerForm> frmEqualizer;

// The captions above the ten sliders.
extern const char* const kBandCaptions[kBandCount];
// Places a view's captions, sliders, presets caption and list inside its frame.
void placeEqualizerControls(platform::ui::ControlArray<platform::ui::Label>& captions, const EqualizerView::Sliders& sliders,
                            platform::ui::Label& presetsCaption, platform::ui::ComboBox& presets, int presetsTop);

}  // namespace batch
