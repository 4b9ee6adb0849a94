#pragma once
// The codec chooser of the recorder windows: one of the installed codecs and one of its formats.
// OK writes both positions into the recorder window (m_ACMCodec, m_ACMCodecFormat); Cancel leaves
// them as they were (-1 = none chosen).
#include "platform/ui/Ui.h"

namespace recorders {

class RecorderSessionForm;

class FormACMCodecsForm : public platform::ui::Form {
public:
  explicit FormACMCodecsForm(RecorderSessionForm& owner);

  platform::ui::Label Label1{this, "Label1"};
  platform::ui::ComboBox ComboCodecs{this, "ComboCodecs"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::ComboBox ComboCodecFormats{this, "ComboCodecFormats"};
  platform::ui::SMButton CommandOK{this, "CommandOK"};
  platform::ui::SMButton CommandCancel{this, "CommandCancel"};

  void Form_Load() override;
  void ListCodecFormats(int codec);
  RecorderSessionForm& owner() { return owner_; }

protected:
  void Design() override;

private:
  RecorderSessionForm& owner_;
};

}  // namespace recorders
