/*
 * Shows a plug-in's own editor inside a dialog and records how the user left it. The caller sets
 * engine and m_idVst before the form loads, because Form_Load reads the descriptor, the programs
 * and the editor's size through them. It then enlarges the window if needed and has the engine
 * place the editor in it. After that the list passes program choices on and the hide button
 * switches the editor off and on. Apply leaves 1 in m_nUserResponse and Cancel 2, and both unload.
 */
#include "batch/engine/frmHostVstEditor.h"

#include "components/soundeditor/ActiveSoundEditor.h"
#include "components/soundeditor/effects/Effects.h"

#include <QtEndian>
#include <array>

using namespace platform::ui;

namespace batch {

frmHostVstEditorForm::frmHostVstEditorForm() : Form("frmHostVstEditor") {
  CommandApply.Click = [this] {
    m_nUserResponse = 1;
    Unload();
  };
  CommandCancel.Click = [this] {
    m_nUserResponse = 2;
    Unload();
  };
  CommandHideEditor.Click = [this] { CommandHideEditor_Click(); };
  // The list index serves as the program number, since Form_Load adds the programs in order from
  // 0.
  ComboVstPrograms.Click = [this] {
    if (engine) engine->Effects().VstProgramSelect(m_idVst, int16_t(ComboVstPrograms.ListIndex()));
  };
}

void frmHostVstEditorForm::Design() {
  setCaption("VST editor");
  setBorderStyle(vbFixedSingle);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(vbStartUpScreen);
  setClientSize(7920, 4935);
  CommandApply.Move(120, 120, 1935, 495);
  CommandApply.setCaption("Apply VST");
  CommandCancel.Move(2160, 120, 1935, 495);
  CommandCancel.setCaption("Cancel");
  CommandCancel.setCancel(true);
  CommandHideEditor.Move(4920, 120, 2895, 495);
  CommandHideEditor.setCaption("Hide VST's User Interface");
  LabelVstDescriptor.Move(120, 840, 4695, 495);
  LabelVstDescriptor.setCaption("-");
  Label1.Move(4920, 720, 2895, 255);
  Label1.setCaption("Choose a VST effect program:");
  ComboVstPrograms.Move(4920, 960, 2895, 315);
  ComboVstPrograms.setStyle(vbComboDropdownList);
  // Never visible: its Left and Top alone matter, as the corner where showEditor puts the
  // plug-in's editor and from which vstHostSize measures.
  LabelVstEditorPosition.Move(120, 1440, 3255, 255);
  LabelVstEditorPosition.setCaption("Reference label for VST's editor placement");
  LabelVstEditorPosition.setVisible(false);
}

// With an outer size of 506 x 330, a client area of 500 x 300, the reference at (8, 96) and an
// editor of 600 x 250, the width becomes 3 * 8 + 600 = 624. Only 300 - 96 = 204 rows are free, so
// the height becomes 250 + 96 + 10 = 356.
QSize vstHostSize(QSize outer, QSize client, QPoint reference, QSize editor) {
  if (editor.width() > client.width()) outer.setWidth(std::max(outer.width(), 3 * reference.x() + editor.width()));
  if (client.height() - reference.y() < editor.height())
    outer.setHeight(std::max(outer.height(), editor.height() + reference.y() + 10));
  return outer;
}

// The horizontal ratio converts heights too. At 15 twips per pixel, 120 twips give 8 pixels.
int frmHostVstEditorForm::px(int twips) { return int(roundHalfEven(double(twips) / TwipsPerPixelX())); }

// The engine fills six little-endian 16-bit words, of which 0, 1, 4 and 5 are used. Without an
// engine the block stays zero, which reads as no editor, not shown, size 0 x 0.
frmHostVstEditorForm::EditorInfo frmHostVstEditorForm::editorInfo() {
  std::array<int16_t, 6> block{};
  if (engine) engine->Effects().VstGetEditorInfo(m_idVst, block.data());
  return {qFromLittleEndian(block[0]) != 0, qFromLittleEndian(block[1]) != 0, qFromLittleEndian(block[4]),
          qFromLittleEndian(block[5])};
}

// Needs a non-null engine; both callers test it first.
void frmHostVstEditorForm::showEditor() {
  engine->Effects().VstEditorShow(m_idVst, 1, hWnd(), px(LabelVstEditorPosition.Left()), px(LabelVstEditorPosition.Top()));
  CommandHideEditor.setCaption("Hide VST's User Interface");
}

// The descriptor, the programs (the first chosen), the size the editor needs, then the editor.
void frmHostVstEditorForm::Form_Load() {
  if (!engine) return;
  auto& fx = engine->Effects();
  std::array<char, 32> info{};
  fx.VstGetInfo(m_idVst, info.data());
  // The version is the four bytes from offset 4, low byte first whatever the host's byte order.
  const int32_t version = qFromLittleEndian<int32_t>(info.data() + 4);
  LabelVstDescriptor.setCaption(fx.VstGetName(m_idVst, 0) + " ver. " + QString::number(version) + " developed by " +
                                fx.VstGetName(m_idVst, 1));
  const int programs = fx.VstProgramsCount(m_idVst);
  for (int i = 0; i < programs; ++i) ComboVstPrograms.AddItem(fx.VstProgramName(m_idVst, i));
  ComboVstPrograms.setEnabled(programs > 0);
  if (programs > 0) ComboVstPrograms.setListIndex(0);

  const EditorInfo e = editorInfo();
  const int tp = TwipsPerPixelX();
  const QSize outer = vstHostSize({px(Width()), px(Height())}, {px(ScaleWidth()), px(ScaleHeight())},
                                  {px(LabelVstEditorPosition.Left()), px(LabelVstEditorPosition.Top())}, {e.width, e.height});
  // Sizes are compared in pixels and converted back to twips only when they differ, so a window
  // that is already large enough is not disturbed by rounding.
  if (outer.width() != px(Width())) setWidth(outer.width() * tp);
  if (outer.height() != px(Height())) setHeight(outer.height() * tp);
  showEditor();
}

void frmHostVstEditorForm::CommandHideEditor_Click() {
  if (!engine) return;
  // The state is asked of the engine at each click and not kept in the form, so the button acts on
  // what is really shown.
  if (editorInfo().shown) {
    engine->Effects().VstEditorShow(m_idVst, 0, nullptr, 0, 0);
    CommandHideEditor.setCaption("Display VST's User Interface");
  } else {
    showEditor();
  }
}

}  // namespace batch
