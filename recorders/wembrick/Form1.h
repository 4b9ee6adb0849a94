#pragma once
// Wembrick's one window: records what a playback endpoint plays into date-and-time named tracks
// in a target folder, splits the recording into tracks by hand, and with the tag switch on names
// each finished track after its title and tags it.
#include "components/soundeditor/ActiveSoundEditor.h"
#include "recorders/session/FormACMCodecs.h"
#include "recorders/session/RecorderSessionForm.h"

#include <deque>
#include <memory>

namespace wembrick {

class frnAboutForm;

class Form1 : public recorders::RecorderSessionForm {
public:
  static constexpr int kCompactHeight = 2970, kFullHeight = 7680;
  static constexpr int kTagDelayMs = 1000;

  Form1();
  ~Form1() override;

  platform::ui::SMButton Button8{this, "Button8"};
  platform::ui::SMButton Button1{this, "Button1"};
  platform::ui::PictureBox PictureVuMeterRight{this, "PictureVuMeterRight"};
  platform::ui::PictureBox PictureVuMeterLeft{this, "PictureVuMeterLeft"};
  platform::ui::Label Label14{this, "Label14"};
  platform::ui::Label LabelDuration{this, "LabelDuration"};
  platform::ui::Label Label13{this, "Label13"};
  platform::ui::SMButton CommandStartRecordingLoopback{this, "CommandStartRecordingLoopback"};
  platform::ui::SMButton Button11{this, "Button11"};
  platform::ui::SMButton Button6{this, "Button6"};
  platform::ui::Label Line1{this, "Line1"};
  platform::ui::CheckBox Check1{this, "Check1"};
  platform::ui::Label Label5{this, "Label5"};
  platform::ui::TextBox txtTitle{this, "txtTitle"};
  platform::ui::Label Label7{this, "Label7"};
  platform::ui::TextBox txtArtist{this, "txtArtist"};
  platform::ui::Label Label8{this, "Label8"};
  platform::ui::TextBox txtAlbum{this, "txtAlbum"};
  platform::ui::Label Label9{this, "Label9"};
  platform::ui::TextBox txtGenre{this, "txtGenre"};
  platform::ui::Label Line2{this, "Line2"};
  platform::ui::Label Label10{this, "Label10"};
  platform::ui::TextBox TextOutputPath{this, "TextOutputPath"};
  platform::ui::SMButton Button9{this, "Button9"};
  platform::ui::Label Label12{this, "Label12"};
  platform::ui::ComboBox ComboLoopbackDevices{this, "ComboLoopbackDevices"};
  platform::ui::Label Label15{this, "Label15"};
  platform::ui::ComboBox ComboOutputFormats{this, "ComboOutputFormats"};
  platform::ui::Label Label16{this, "Label16"};
  platform::ui::ComboBox ComboEncodeModes{this, "ComboEncodeModes"};
  platform::ui::Label Line3{this, "Line3"};
  platform::ui::Timer Timer3{this, "Timer3"};

  ::ActiveSoundEditor ActiveSoundEditor1;

  // Window state.
  QString strFileExt;
  bool bLoopbackStarted = false;
  int32_t lngMeterLeft = 0, lngMeterRight = 0;
  QString strPath;

  void Form_Initialize() override;
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

  int GetOutputFormatKind();
  void ListEncodeModes();
  void ApplyEncoderSettings();

  void CommandStartRecordingLoopback_Click();
  void Button11_Click();
  void Button6_Click();
  void Button1_Click();
  void Button8_Click();
  void Button9_Click();
  void Check1_Click();
  void apply_tags();
  void Timer3_Timer();

  // The codec chooser and the about box while they are open.
  std::unique_ptr<recorders::FormACMCodecsForm> FormACMCodecs;
  std::unique_ptr<frnAboutForm> frnAbout;

protected:
  void Design() override;

private:
  // A finished track waiting for its tags.
  struct TagJob {
    QString file, ext;
    int ticksLeft;
  };
  void stopSteps();
  void SaveId3v2Tag(const QString& file);
  void SaveWmaTags(const QString& file);
  void SaveOggTags(const QString& file);

  QString track_;        // the file of the track being recorded ("" when none since the last tag step)
  std::deque<TagJob> tagJobs_;
};

}  // namespace wembrick
