/*
 * Lays out the preset controls and carries out their work on a list, a name box and a store passed
 * in by the window. Nothing is kept between calls: the selected setting is whatever file name the
 * list reports at that moment. A window points the list at its folder first and then selects the
 * first entry.
 */
#include "editor/filters/FilterPresets.h"

#include "platform/core/VbError.h"
#include "platform/ui/Ui.h"

#include <QDir>

namespace editor::filters {

void designPresetFrame(platform::ui::Frame& frame, platform::ui::Label& hint, platform::ui::TextBox& name,
                       platform::ui::CommandButton& create, platform::ui::FileListBox& list,
                       platform::ui::CommandButton& remove, int left, int top) {
  frame.Move(left, top, 4455, 2055);
  frame.setCaption("Custom Settings: ");
  hint.Move(120, 240, 4215, 225);
  hint.setCaption("Custom Setting Name (letters and/ or numbers only!):");
  hint.setForeColor(0x0000FF);  // red
  hint.setBackStyle(platform::ui::vbTransparent);
  name.Move(120, 480, 2415, 315);
  create.Move(2640, 480, 1695, 375);
  create.setCaption("Create Custom Setting");
  create.setToolTipText("Set custom setting file...");
  list.Move(120, 1200, 2415, 675);
  remove.Move(2640, 1200, 1695, 375);
  remove.setCaption("Delete Selected");
  remove.setToolTipText("Set custom setting file...");
}

using namespace platform::ui;

PresetStore presetStore(QChar drive, const QString& folder) {
  return PresetStore(effectsPresetFolder(drive, folder));
}

void pointPresetList(FileListBox& list, const PresetStore& store) {
  QDir().mkpath(store.folder());
  try {
    list.setPath(store.folder());
  } catch (const platform::VbError&) {
    // Emptied so that entries of an earlier folder cannot be picked.
    list.Clear();
  }
}

void selectFirstPreset(FileListBox& list) {
  if (list.ListCount() == 0) return;
  try {
    list.setListIndex(0);
  } catch (const platform::VbError&) {
  }
}

void createPreset(FileListBox& list, TextBox& name, const PresetStore& store, const std::vector<int32_t>& values) {
  const QString typed = name.Text();
  if (!typed.isEmpty()) store.save(typed, values);
  DoEvents();
  list.Refresh();
  DoEvents();
  // Emptied whether or not anything was saved, so the box does not tell the user of a failure.
  name.setText("");
}

void deleteSelectedPreset(FileListBox& list, const PresetStore& store) {
  const int answer = MsgBox("Are you sure you want to delete this custom setting?  ", vbYesNo | vbQuestion,
                            "Conformation...");
  if (answer != vbYes) return;
  const QString file = list.FileName();
  if (!file.isEmpty()) store.remove(file);
  // Also reached when nothing was selected, so a Yes brings the list up to date in either case.
  list.Refresh();
}

// An empty result means that there is nothing to set, so callers must check the size before they
// index.
std::vector<int32_t> loadSelectedPreset(FileListBox& list, const PresetStore& store, int count) {
  const QString file = list.FileName();
  if (file.isEmpty()) return {};
  return store.load(file, count);
}

}  // namespace editor::filters
