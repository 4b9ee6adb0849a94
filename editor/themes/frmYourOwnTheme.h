#pragma once
// frmYourOwnTheme: "'I Did It My Way' Theme..." — the user picks the own theme's five colours,
// sees each on the main window at once, and stores them ("OK - SET") or goes back to the stored
// theme ("CANCEL").
#include "editor/themes/OwnTheme.h"
#include "platform/ui/Ui.h"

namespace themes {

class frmYourOwnThemeForm : public platform::ui::Form {
public:
  frmYourOwnThemeForm();

  // Shows the window modeless for this main window.
  void open(ThemeHost& host);

  // The swatch colours as they stand (each held as its swatch label's text colour).
  OwnColours swatches();

  platform::ui::Label Label1{this, "Label1"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::Label Label4{this, "Label4"};
  platform::ui::Label Label5{this, "Label5"};
  platform::ui::SMButton Button4{this, "Button4"};
  platform::ui::SMButton Button5{this, "Button5"};
  platform::ui::SMButton Button6{this, "Button6"};
  platform::ui::SMButton Button7{this, "Button7"};
  platform::ui::SMButton Button8{this, "Button8"};
  platform::ui::Label Label6{this, "Label6"};
  platform::ui::SMButton Button3{this, "Button3"};
  platform::ui::SMButton Button1{this, "Button1"};
  platform::ui::CommonDialog Comm{this, "Comm"};

  void Form_Activate() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

protected:
  void Design() override;

private:
  platform::ui::Label& swatch(int row);
  void Select_Click(int row);
  void Button1_Click();
  void Button3_Click();
  void PreviewTheme();
  ThemeHost* host_ = nullptr;
};

inline platform::ui::DefaultForm<frmYourOwnThemeForm> frmYourOwnTheme;

}  // namespace themes
