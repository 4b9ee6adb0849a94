#pragma once
// The preset frame the filter and equaliser windows share ("Custom Settings: "): the list of
// named settings of one folder below the work folder's Effects folder, the name box, create and
// delete. The files themselves are kept by editor::PresetStore.
#include "shared/effects/PresetStore.h"

#include <QChar>
#include <QString>
#include <vector>

namespace platform::ui {
class CommandButton;
class FileListBox;
class Frame;
class Label;
class TextBox;
}  // namespace platform::ui

namespace editor::filters {

// The store of <drive>:\Quorvel_PRO\Effects\<folder>.
PresetStore presetStore(QChar drive, const QString& folder);

// Design of the "Custom Settings: " frame at (left, top) twips: hint label, name box, create
// button, list and delete button, as every filter window lays them out.
void designPresetFrame(platform::ui::Frame& frame, platform::ui::Label& hint, platform::ui::TextBox& name,
                       platform::ui::CommandButton& create, platform::ui::FileListBox& list,
                       platform::ui::CommandButton& remove, int left, int top);

// Points the list at the store's folder (made when missing, so that settings can be created);
// a folder that cannot be used leaves the list empty.
void pointPresetList(platform::ui::FileListBox& list, const PresetStore& store);
// Selects the first entry, which loads it; an empty list is passed over.
void selectFirstPreset(platform::ui::FileListBox& list);
// "Create Custom Setting": writes the values under the typed name (nothing for an empty or
// unusable name; no values make an empty file), refreshes the list around pending events and
// empties the name box. Failures are silent.
void createPreset(platform::ui::FileListBox& list, platform::ui::TextBox& name, const PresetStore& store,
                  const std::vector<int32_t>& values);
// "Delete Selected": asks, and on Yes deletes the selected setting and refreshes the list.
void deleteSelectedPreset(platform::ui::FileListBox& list, const PresetStore& store);
// The first `count` values of the setting selected in the list (fewer when the file is shorter
// or a value cannot be read; none when nothing is selected).
std::vector<int32_t> loadSelectedPreset(platform::ui::FileListBox& list, const PresetStore& store, int count);

}  // namespace editor::filters
