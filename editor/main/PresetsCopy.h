#pragma once
// The one-shot copy of the effect presets shipped beside the program into the work folder,
// five seconds after the main window has loaded (its Timer4).
#include <QString>

namespace quorvel {

constexpr int kPresetsCopyDelayMs = 5000;

// Copies the folder tree `source` into `target`, creating `target` when missing and merging
// into it otherwise: with `overwrite` every file of the source replaces a file of the same name;
// files only in the target stay. Stops at the first failure (false). Each file is written under
// a temporary name beside its target and renamed over it, so a failed copy leaves no half file.
// Links in the source are not followed.
bool CopyFolder(const QString& source, const QString& target, bool overwrite);

// Timer4: program folder + "/Effects" into the work folder's Effects, overwrite on. A missing
// shipped folder or an unwritable target is a silent failure (false).
bool copyShippedPresets(const QString& programFolder, const QString& drive);

}  // namespace quorvel
