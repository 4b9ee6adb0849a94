#pragma once
// Wembrick's own about box: a borderless black box with the maker's picture, name, tagline,
// slogan and web link, a mini help and OK. It is dragged by its background, picture and names.
#include "platform/ui/Ui.h"

namespace wembrick {

// The mini help, five blocks parted by empty lines.
QString MiniHelpText();

class frnAboutForm : public platform::ui::Form {
public:
  frnAboutForm();

  platform::ui::Image Image1{this, "Image1"};
  platform::ui::Label Label22{this, "Label22"};
  platform::ui::Label Label23{this, "Label23"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::SMButton Button9{this, "Button9"};
  platform::ui::SMButton Button1{this, "Button1"};

  void Form_Load() override;
  void Button9_Click();
  void Label3_Click();

protected:
  void Design() override;
};

}  // namespace wembrick
