/*
 * Gives effect windows their shared frame: host lookup, layout, staying on top, tab order and the
 * box of saved settings. Derived windows supply the sliders, the folder and the effect through
 * virtual methods, which the handlers here call. On load the window goes on top and gets its tab
 * order; a derived window then calls openPresetList, so its sliders must hold their defaults by
 * that time. Saving passes presetValues to PresetStore, and picking a name sends the loaded values
 * back through takePresetValue.
 */
#include "shared/effects/EffectDialogForm.h"

#include "components/editor/AudioEditor2.h"
#include "platform/core/VbError.h"

#include <QWidget>
#include <algorithm>
#include <stdexcept>

namespace editor {

using namespace platform::ui;

namespace {
// Not owned: whoever registers the host keeps it alive while effect windows use it.
EffectHost* g_host = nullptr;
}

void setEffectHost(EffectHost* host) { g_host = host; }
EffectHost* effectHost() { return g_host; }

EffectDialogForm::EffectDialogForm(const QString& name, const QString& frameName, EffectDialogStyle style)
    : Form(name), PresetFrame(this, frameName), style_(style) {
  // The call is virtual and made at click time, so the derived window's Command1_Click runs
  // although this constructor runs before the derived one.
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  // The deck style has no in-place apply and no presets.
  Command3.Click = [this] { if (!deckStyle()) Command3_Click(); };
  Command4.Click = [this] { if (!deckStyle()) Command4_Click(); };
  Command5.Click = [this] { if (!deckStyle()) Command5_Click(); };
  File1.Click = [this] { if (!deckStyle()) File1_Click(); };
  Timer1.Tick = [this] { Timer1_Timer(); };
}

// The window's own host wins over the registered one. The lookup is made at each call, so a window
// may be constructed before any host is registered, but not used.
EffectHost& EffectDialogForm::host() const {
  EffectHost* h = host_ ? host_ : g_host;
  if (!h) throw std::logic_error("effect window used before the main window registered its host");
  return *h;
}

AudioEditor2& EffectDialogForm::document() const { return host().AudioEditor1(); }

QString EffectDialogForm::effectsFolder(const QString& folderName) const {
  return effectsPresetFolder(host().strTempDrive(), folderName);
}

void EffectDialogForm::designToolWindow(const QString& caption, int clientWidth, int clientHeight) {
  setCaption(caption);
  setBorderStyle(vbFixedToolWindow);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpWindowsDefault);
  setClientSize(clientWidth, clientHeight);
}

void EffectDialogForm::designButtons(int top, int cancelLeft, int command3Left, int command3Top,
                                     int command3Width) {
  Command2.Move(cancelLeft, top, 1095, 495);
  Command2.setCaption("Cancel");
  Command1.Move(3480, top, 1095, 495);
  Command1.setCaption("Apply");
  Command3.Move(command3Left, command3Top, command3Width, 495);
  Command3.setCaption("Command3");
  if (deckStyle()) Command3.setVisible(false);
}

void EffectDialogForm::designPresetFrame(int left, int top) {
  PresetFrame.Move(left, top, 4455, 2055);
  PresetFrame.setCaption("Custom Settings: ");
  Label7.Move(120, 240, 4095, 255);
  Label7.setCaption("Custom Setting Name (letters and/ or numbers only!):");
  Label7.setForeColor(RGB(255, 0, 0));
  txtSetting.Move(120, 480, 2415, 375);
  Command4.Move(2640, 480, 1695, 495);
  Command4.setCaption("Create Custom Setting");
  Command4.setToolTipText("Set custom setting file...");
  File1.Move(120, 1200, 2415, 675);
  Command5.Move(2640, 1200, 1695, 495);
  Command5.setCaption("Delete Selected");
  Command5.setToolTipText("Set custom setting file...");
  // The topmost timer is set up here for both styles, before the deck style hides the box.
  Timer1.setInterval(1000);
  Timer1.setEnabled(true);
  if (deckStyle()) PresetFrame.setVisible(false);
}

void EffectDialogForm::Form_Initialize() { KeepOnTop(*this, true); }

// Every load, not only the first: a window opened again after Apply or Cancel is on top at once.
void EffectDialogForm::Form_Load() {
  KeepOnTop(*this, true);
  applyTabOrder();
}

void EffectDialogForm::Timer1_Timer() { KeepOnTop(*this, true); }

// Tab order as TabIndex and as the widgets' focus chain, so that Tab from Apply reaches Command3.
void EffectDialogForm::applyTabOrder() {
  // With three sliders ahead of Cancel, Apply and Command3, the editor style numbers the sliders 0
  // to 2, the buttons 3 to 5, then name 6, Create 7, list 8 and Delete 9. The deck style drops
  // Command3, which is hidden there.
  std::vector<Control*> order = leadingTabOrder();
  if (deckStyle()) order.erase(std::remove(order.begin(), order.end(), &Command3), order.end());
  else if (presetTabReversed) order.insert(order.end(), {&Command5, &File1, &Command4, &txtSetting});
  else order.insert(order.end(), {&txtSetting, &Command4, &File1, &Command5});
  for (size_t i = 0; i < order.size(); ++i) {
    order[i]->setTabIndex(int(i));
    order[i]->widget()->setFocusPolicy(Qt::StrongFocus);
    if (i > 0) QWidget::setTabOrder(order[i - 1]->widget(), order[i]->widget());
  }
}

void EffectDialogForm::select_it() {
  EditorPosition& p = document().Position();
  // A selection the user made is kept, so the effect stays within it.
  if (p.Selected()) return;
  p.setSelected(true);
  p.setStartSelect(0);
  p.setEndSelect(p.TotalSamples());
}

// The deck program's slider dialogs leave the shared code alone.
void EffectDialogForm::Command2_Click() {
  if (!deckStyle()) nEffectCode = 0;
  Unload();
}

// ---- the preset box ----

void EffectDialogForm::openPresetList() {
  if (deckStyle()) return;
  // The list keeps this folder until the next load, while save, load and delete ask presetFolder()
  // anew.
  listFolder_ = presetFolder();
  refreshPresetList();
  // The first setting by name is loaded at once; an empty list keeps the defaults.
  if (File1.ListCount() > 0) File1.setListIndex(0);
}

// The list is read from its folder; a folder that is missing leaves it empty.
void EffectDialogForm::refreshPresetList() {
  try {
    File1.setPath(listFolder_);
  } catch (const platform::VbError&) {
    // Clearing removes names left from an earlier reading, so none can be picked for a folder that
    // cannot be read.
    File1.Clear();
  }
}

// An empty name saves nothing but still rereads the list. A save that fails, for an invalid name
// or a missing folder for instance, empties the name box and leaves the list as it was.
void EffectDialogForm::Command4_Click() {
  const QString name = txtSetting.Text();
  if (!name.isEmpty() && !PresetStore(presetFolder()).save(name, presetValues())) {
    txtSetting.setText("");
    return;
  }
  DoEvents();
  refreshPresetList();
  DoEvents();
  txtSetting.setText("");
}

void EffectDialogForm::File1_Click() {
  const int index = File1.ListIndex();
  if (index < 0) return;
  const std::vector<int32_t> values = PresetStore(presetFolder()).load(File1.List(index), presetValueCount());
  // Lines count from 1. A file with 50 and 30 read for three sliders sets rows 1 and 2, and row 3
  // keeps its present value.
  for (size_t k = 0; k < values.size(); ++k) takePresetValue(int(k) + 1, values[k]);
}

void EffectDialogForm::Command5_Click() {
  if (MsgBox("Are you sure you want to delete this custom setting?  ", vbYesNo | vbQuestion, "Conformation...") !=
      vbYes)
    return;
  const int index = File1.ListIndex();
  if (index >= 0) PresetStore(presetFolder()).remove(File1.List(index));
  // Rereading the folder shows what is really there, whether or not the file was deleted.
  refreshPresetList();
}

}  // namespace editor
