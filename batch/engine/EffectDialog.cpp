/*
 * Gives the effect dialogs their common behaviour: locale number text, the shared look, the two
 * ways of closing, and the channel choice. A dialog designs itself once, reads its boxes through
 * readNumber at OK, and calls standardOK after the checks pass; standardCancel also clears the
 * owner's tick boxes through the untick hook.
 */
#include "batch/engine/EffectDialog.h"

#include "components/soundeditor/ActiveSoundEditor.h"

#include <QLocale>

using namespace platform::ui;

namespace batch {

QChar decimalSeparator() { return QLocale().toString(0.5).at(1); }

// Adding 0.0 turns a negative zero into plain zero, so "-0" is not shown.
QString localeNumber(double value) { return QLocale().toString(value + 0.0, 'g', QLocale::FloatingPointShortest); }

// The caller's value is written only on success; a failed read leaves it as it was.
bool readLocaleNumber(const QString& text, double& value) {
  bool ok = false;
  const double v = QLocale().toDouble(text.trimmed(), &ok);
  if (ok) value = v;
  return ok;
}

bool numberKey(int keyAscii) {
  return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == decimalSeparator().unicode() || keyAscii == 8 ||
         keyAscii == '-';
}

void EffectDialog::standardOK() {
  m_nUserResponse = 1;
  Hide();
}

void EffectDialog::standardCancel() {
  m_nUserResponse = 2;
  if (untick) untick();
  Unload();
}

void EffectDialog::designDialog(const QString& caption, int width, int height) {
  setCaption(caption);
  setBorderStyle(vbFixedSingle);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(vbStartUpScreen);
  setClientSize(width, height);
}

// The 1320 step is the button width of 1215 plus a gap of 105.
void EffectDialog::designButtons(CommandButton& ok, CommandButton& cancel, int okLeft, int top, bool escape) {
  ok.Move(okLeft, top, 1215, 375);
  ok.setCaption("OK");
  cancel.Move(okLeft - 1320, top, 1215, 375);
  cancel.setCaption("Cancel");
  cancel.setCancel(escape);
}

void EffectDialog::selectBox(TextBox& box) {
  box.SetFocus();
  box.setSelStart(0);
  box.setSelLength(int(box.Text().size()));
}

// Both limits are accepted values. The output is assigned only after every check, so a refused
// entry keeps the caller's old number.
bool EffectDialog::readNumber(TextBox& box, double lowest, double highest, double& value) {
  double v = 0;
  if (!readLocaleNumber(box.Text(), v) || v < lowest || v > highest) {
    selectBox(box);
    MsgBox("Please, enter a numerical value", vbOKOnly);
    return false;
  }
  value = v;
  return true;
}

void ChannelOptions::design(int l, int t) {
  frame.Move(l, t, 2175, 1215);
  frame.setCaption("Affected channels");
  const std::pair<OptionButton*, const char*> options[] = {
      {&both, "Both channels"}, {&left, "Left channel"}, {&right, "Right channel"}};
  for (int i = 0; i < 3; ++i) {
    options[i].first->Move(120, 270 + i * 300, 1935, 255);
    options[i].first->setCaption(options[i].second);
  }
}

// A null engine counts as not stereo. All three options are then cleared, which makes store leave
// the caller's channel value alone.
void ChannelOptions::load(ActiveSoundEditor* engine) {
  const bool stereo = engine && engine->Channels() == 2;
  for (Control* c : std::initializer_list<Control*>{&frame, &both, &left, &right}) c->setEnabled(stereo);
  if (stereo) {
    both.setValue(true);
  } else {
    for (OptionButton* o : {&both, &left, &right}) o->setValue(false);
  }
}

void ChannelOptions::store(int32_t& channels) {
  if (both.Value()) channels = 0;
  else if (left.Value()) channels = 1;
  else if (right.Value()) channels = 2;
}

}  // namespace batch
