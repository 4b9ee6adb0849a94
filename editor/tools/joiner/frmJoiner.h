#pragma once
// Album maker: each file the user picks is appended to the editor's document, optionally
// followed by three seconds of silence; into an empty document the first file is opened.
#include "shared/effects/EffectHost.h"
#include "editor/tools/joiner/JoinerHost.h"
#include "platform/ui/Ui.h"

namespace quorvel {

using namespace platform::ui;

class frmJoinerForm : public Form {
public:
  frmJoinerForm();

  // The main window hands itself in before showing the window.
  void Attach(editor::EffectHost& host, JoinerHost& main) {
    host_ = &host;
    main_ = &main;
  }

  Label Label1{this, "Label1"};
  SMButton BtnEnh2{this, "BtnEnh2"};
  CheckBox Check1{this, "Check1"};
  CommonDialog CommonDialog1{this, "CommonDialog1"};

  void Form_Load() override;
  void BtnEnh2_Click();

protected:
  void Design() override;

private:
  // The steps after the dialog; false at the first step the editor control refused.
  bool addFile(const QString& path);
  bool appendToSound(const QString& path);
  bool startAlbum(const QString& path);
  bool silenceAfter();
  void endAddition();
  editor::EffectHost* host_ = nullptr;
  JoinerHost* main_ = nullptr;
};

inline DefaultForm<frmJoinerForm> frmJoiner;

// The open dialog's filter of both tool windows: WAV, MP3, OGG, WMA and CD tracks.
QString JoinerOpenFilter();
// Milliseconds of silence after each added file when Check1 is ticked.
constexpr int kAlbumSilenceMs = 3000;

}  // namespace quorvel
