#include "editor/filters/FilterPresets.h"

#include "platform/core/VbError.h"
#include "platform/ui/Ui.h"

#include <QDir>

namespace editor::filters {

using namespace platform::ui;

PresetStore presetStore(QChar drive, const QString& folder) {
  return PresetStore(effectsPresetFolder(drive, folder));
}

void pointPresetList(FileListBox& list, const PresetStore& store) {
  QDir().mkpath(store.folder());
  try {
    list.setPath(store.folder());
  } catch (const platform::VbError&) {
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
  name.setText("");
}

void deleteSelectedPreset(FileListBox& list, const PresetStore& store) {
  const int answer = MsgBox("Are you sure you want to delete this custom setting?  ", vbYesNo | vbQuestion,
                            "Conformation...");
  if (answer != vbYes) return;
  const QString file = list.FileName();
  if (!file.isEmpty()) store.remove(file);
  list.Refresh();
}

std::vector<int32_t> loadSelectedPreset(FileListBox& list, const PresetStore& store, int count) {
  const QString file = list.FileName();
  if (file.isEmpty()) return {};
  return store.load(file, count);
}

}  // namespace editor::filters
