#pragma once
// The generator's class around the common save dialog: the "|" filter in the dialog's form,
// fixed buffers, and the chosen path back.
#include "platform/ui/Dialogs.h"

#include <QString>
#include <cstdint>

namespace platform::ui {
class Form;
}

namespace morquel {

class OSDialog {
public:
  // The dialog lives on `form` (a hidden control).
  explicit OSDialog(platform::ui::Form* form);

  // FileName comes back as the chosen path, or empty when cancelled or failed; FilterIndex as the
  // entry the user had chosen. The result is FileName.
  QString ShowSave(QString& FileName, const QString& DlgTitle, const QString& Filter, const QString& InitDir,
                   const QString& DefaultExt, platform::ui::Form* owner, int32_t& FilterIndex,
                   const QString& FileTitle, bool OverWritePrompt, int32_t Flags);

private:
  platform::ui::CommonDialog dialog_;
};

}  // namespace morquel
