#pragma once
// The work-drive dialog: Config > "Set Temp Path (drive)" opens it (not modal). "Set" moves the
// work folder to the chosen drive, carrying the presets and 2009_config.dat over, and remembers
// the drive in the `Path` setting that start-up reads.
//
// Moving never loses the user's files: the new folder is made and filled, the copy is compared
// with the old one, and only then does the editor switch over and the old folder go. A drive that
// cannot take the folder, or a copy that fails, changes nothing.
#include "platform/ui/Ui.h"

#include <QString>

namespace quorvel {

using namespace platform::ui;

// What carrying the work folder over to another folder came to.
enum class WorkFolderCopy {
  Done,          // everything the old folder carries is in the new one, byte for byte
  SameFolder,    // both name one folder: nothing to carry
  CannotCreate,  // the new folder cannot be made or written, or lies inside the old one (or it in it)
  CopyFailed,    // the presets or 2009_config.dat could not be copied; the old folder is untouched
};

// Makes `newFolder` and copies 2009_config.dat and the Effects tree of `oldFolder` into it
// (merging, same names replaced), then checks the copy. Native paths. The old folder is never
// touched; a new folder this call made is removed again when the copy fails.
WorkFolderCopy carryWorkFolderOver(const QString& oldFolder, const QString& newFolder);

// After a complete copy: the old Effects tree, the old folder's files, and the folder itself when
// it is empty then. Sub-folders other than Effects and files that cannot go stay (and the folder).
void removeOldWorkFolder(const QString& oldFolder);

// Removes a folder with everything below it (one trailing separator is dropped first). True when
// the folder is gone and nothing failed; False also when it did not exist.
bool KillFolder(const QString& FullPath);

class frmPathForm : public Form {
public:
  frmPathForm();

  DriveListBox Drive1{this, "Drive1"};
  CommandButton Button1{this, "Button1"};
  CommandButton Button2{this, "Button2"};
  Label Label1{this, "Label1"};
  Label Label2{this, "Label2"};
  Label Label3{this, "Label3"};

  void Form_Activate() override;

protected:
  void Design() override;

private:
  void Button1_Click();
  void Button2_Click();
  // Switches the editor to `drive` once its work folder holds everything.
  void useWorkDrive(const QString& drive);
};

inline DefaultForm<frmPathForm> frmPath;

}  // namespace quorvel
