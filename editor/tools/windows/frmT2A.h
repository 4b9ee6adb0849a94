#pragma once
// Text to audio: speaks the text document of this window into "t2a.wav" in the editor's work
// folder and then opens that file in the editor. The main window's text-file menu item calls
// OpenTextForSpeech with the file the user picked.
#include "shared/effects/EffectHost.h"
#include "editor/tools/windows/TextToSpeech.h"
#include "platform/ui/Ui.h"

#include <memory>

namespace quorvel {

using namespace platform::ui;

class frmT2AForm : public Form {
public:
  frmT2AForm();

  void Attach(editor::EffectHost& host) { host_ = &host; }

  SMButton BtnEnh17{this, "BtnEnh17"};
  SMButton Button4{this, "Button4"};
  TextBox Text3{this, "Text3"};
  Label Label1{this, "Label1"};
  ComboBox Combo2{this, "Combo2"};
  TextBox Text5{this, "Text5"};
  ComboBox Combo1{this, "Combo1"};
  Label Label3{this, "Label3"};
  RichTextBox MainTxtBox{this, "MainTxtBox"};
  ComboBox Combo3{this, "Combo3"};
  Timer Timer2{this, "Timer2"};
  Timer Timer3{this, "Timer3"};

  // Form state.
  std::unique_ptr<TextToSpeech> tts;
  bool im_recording = false;
  int16_t rec_count = 0;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;
  void Combo3_Click();
  void BtnEnh17_Click();
  void Button4_Click();
  void Label1_Click();
  void Timer2_Timer();
  void Timer3_Timer();
  void tts_OnTTSWord(int position, int length);

  // The spoken file: "t2a.wav" in the work folder of the work drive.
  QString OutputPath() const;

protected:
  void Design() override;

private:
  bool confirmConversion();
  void convert(const QString& outputPath);
  void selectFormatByName(const QString& outputPath);
  void openResult();
  editor::EffectHost* host_ = nullptr;
  // Why the last conversion wrote no file ("" when it succeeded).
  QString failure_;
};

inline DefaultForm<frmT2AForm> frmT2A;

// Loads a text or RTF file into the window's document and shows the window without waiting.
// A file that cannot be read gives its error message and shows nothing.
void OpenTextForSpeech(editor::EffectHost& host, const QString& nativePath);

// The page about speech engines on the maker's site (a setting: AudioSuite\About MakerAddress).
QString SpeechEnginesPage();

}  // namespace quorvel
