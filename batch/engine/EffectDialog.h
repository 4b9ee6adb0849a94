#pragma once
// What the effect settings dialogs of the batch engine share: the user's response, the engine
// whose sound they look at, the hook that clears their tick boxes in the main window, the
// standard OK and Cancel, number boxes read in the locale's format and checked at OK, and the
// channel options offered for a stereo sound only.
#include "platform/ui/Ui.h"

#include <functional>

class ActiveSoundEditor;

namespace batch {

// The locale's decimal separator: the second character of one half written as text.
QChar decimalSeparator();
// A number in the locale's format, shortest form ("12.5", "-3", "0,001").
QString localeNumber(double value);
// A typed text read in the locale's format; false when it is no number.
bool readLocaleNumber(const QString& text, double& value);
// The key filter of the dialogs that take fractions: digits, the separator, Backspace and "-".
bool numberKey(int keyAscii);

class EffectDialog : public platform::ui::Form {
public:
  using Form::Form;

  // 1 after OK, 2 after Cancel.
  int m_nUserResponse = 0;
  ActiveSoundEditor* engine = nullptr;
  // Clears the dialog's tick boxes in the main window (set by the program).
  std::function<void()> untick;

  // Hides: the dialog shows the user's entries again at its next show.
  void standardOK();
  // Clears the tick boxes and unloads: the next show starts from the design values.
  void standardCancel();

protected:
  // Fixed single border, no control box, minimise or maximise, centred; Escape presses `cancel`.
  void designDialog(const QString& caption, int width, int height);
  // OK at (okLeft, top) and Cancel to its left; `escape`: the Escape key presses Cancel.
  static void designButtons(platform::ui::CommandButton& ok, platform::ui::CommandButton& cancel, int okLeft, int top,
                            bool escape);
  // A number box read at OK: an empty box, a text that is no number or a value beyond
  // lowest..highest gives "Please, enter a numerical value", the focus and the whole text
  // selected, and false.
  bool readNumber(platform::ui::TextBox& box, double lowest, double highest, double& value);
  void selectBox(platform::ui::TextBox& box);
};

// The "Affected channels" options of the volume dialogs: offered for a stereo sound only.
struct ChannelOptions {
  platform::ui::Frame& frame;
  platform::ui::OptionButton& both;
  platform::ui::OptionButton& left;
  platform::ui::OptionButton& right;
  void design(int left, int top);
  void load(ActiveSoundEditor* engine);
  // 0 both, 1 left, 2 right; unchanged when none is chosen.
  void store(int32_t& channels);
};

}  // namespace batch
