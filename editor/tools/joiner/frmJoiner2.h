#pragma once
// Sample & Loop: one short file (the loop) repeated n times in the editor's document, either as a
// new sound (Insert) or mixed into the sound already there from its start (Mix). A player of the
// window's own lets the user hear the loop once or n times and measures its length.
#include "shared/effects/EffectHost.h"
#include "editor/tools/joiner/JoinerHost.h"
#include "platform/ui/Ui.h"

#include <cstdint>
#include <memory>

namespace player {
class Amp3dj;
}

namespace quorvel {

using namespace platform::ui;

class frmJoiner2Form : public Form {
public:
  frmJoiner2Form();
  ~frmJoiner2Form() override;

  // The main window hands itself in before showing the window.
  void Attach(editor::EffectHost& host, JoinerHost& main) {
    host_ = &host;
    main_ = &main;
  }

  // Window variables.
  QString LoopFileName;
  QString loop_mode = QStringLiteral("insert");
  bool play_loop = false;
  int16_t number_plays = 0;

  Label Label1{this, "Label1"};
  SMButton BtnEnh2{this, "BtnEnh2"};
  Label Label2{this, "Label2"};
  ComboBox Combo1{this, "Combo1"};
  Frame Frame2{this, "Frame2"};
  SMButton Image5{Frame2, "Image5"};
  SMButton Image3{Frame2, "Image3"};
  Label Label3{Frame2, "Label3"};
  Frame Frame3{this, "Frame3"};
  SMButton Button1{Frame3, "Button1"};
  SMButton Button2{Frame3, "Button2"};
  Label Label4{Frame3, "Label4"};
  Frame Frame1{this, "Frame1"};
  OptionButton Option1{Frame1, "Option1"};
  OptionButton Option2{Frame1, "Option2"};
  Label Label5{Frame1, "Label5"};
  Label Label6{Frame1, "Label6"};
  SMButton Button3{this, "Button3"};
  SMButton Button4{this, "Button4"};
  CommonDialog CommonDialog1{this, "CommonDialog1"};
  // The hidden player control (one player, number 0); exists while the window is loaded.
  player::Amp3dj* mp3player() const { return mp3player_.get(); }

  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void BtnEnh2_Click();
  void Combo1_Click();
  void Option1_Click();
  void Option2_Click();
  void Label5_Click();
  void Label6_Click();
  void Image5_Click();
  void Image3_Click();
  void Button1_Click();
  void Button2_Click();
  void Button3_Click();
  void Button4_Click();
  void mp3player_SoundDone(short Player);

  // The repeat count n: the number at the start of Combo1's text.
  double RepeatCount();

protected:
  void Design() override;

private:
  void chooseLoopFile(const QString& path);
  void showTotalLength();
  bool soundLoaded();
  bool insertLoop();
  bool mixLoop();
  void announceNewDocument();
  std::unique_ptr<player::Amp3dj> mp3player_;
  editor::EffectHost* host_ = nullptr;
  JoinerHost* main_ = nullptr;
};

inline DefaultForm<frmJoiner2Form> frmJoiner2;

}  // namespace quorvel
