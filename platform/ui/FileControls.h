#pragma once
// Drive, directory and file list boxes over the drive map (platform/core/Paths.h). Paths given and
// returned are native paths; Drive is "c:" style.
#include "platform/ui/Controls.h"

namespace platform::ui {

class DriveListBox : public Control {
public:
  using Control::Control;
  // "c:" for the drive shown; setting an unmapped drive raises error 68 "Device unavailable".
  QString Drive();
  void setDrive(const QString& drive);  // Change when it differs
  int ListCount();
  QString List(int index);
  int ListIndex();
  void setListIndex(int index);

  Event<> Change;

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onCreated() override;

private:
  void fill();
};

// The folders of Path's parent chain and its sub-folders. Setting Path runs Change; a missing
// folder raises error 76 "Path not found".
class DirListBox : public Control {
public:
  using Control::Control;
  QString Path();
  void setPath(const QString& nativePath);
  int ListCount();
  QString List(int index);  // full path of the sub-folder (0..ListCount-1)
  int ListIndex();
  void setListIndex(int index);

  Event<> Change;

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onCreated() override;

private:
  void fill();
  QString path_;
};

// The files of Path matching Pattern ("*.wav;*.mp3", case-insensitive), sorted by name.
class FileListBox : public ListBox {
public:
  using ListBox::ListBox;
  QString Path();
  void setPath(const QString& nativePath);  // PathChange; error 76 for a missing folder
  QString Pattern();
  void setPattern(const QString& pattern);  // PatternChange
  QString FileName();                       // the selected file's name
  void setFileName(const QString& name);    // a folder goes to Path, a pattern to Pattern
  void Refresh();
  bool Archive();
  void setArchive(bool on);

  Event<> PathChange;
  Event<> PatternChange;

private:
  void fill();
  QString path_;
  QString pattern_ = "*.*";
};

}  // namespace platform::ui
