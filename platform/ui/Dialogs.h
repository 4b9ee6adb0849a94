#pragma once
// Message boxes, input boxes, the common dialog control (open, save, colour) and the folder
// browser. Texts are always shown as plain text (never interpreted as rich text); CR LF and LF
// both break lines. Titles default to App::Title(). In tests every one of them is answered by
// DialogScript (DialogScript.h) instead of waiting for a user.
#include "platform/ui/Control.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace platform::ui {

enum MsgBoxStyle : int {
  vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
  vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
  vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
  vbApplicationModal = 0, vbSystemModal = 4096, vbMsgBoxSetForeground = 0x10000
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };
constexpr int kButtonsMask = 0x7;
constexpr int kIconMask = 0x70;

// Shows the box and returns the button chosen (Escape/close gives Cancel where there is one, else
// the only or last button).
int MsgBox(const QString& Prompt, int Buttons = vbOKOnly, const QString& Title = {});

// Returns the text typed, "" on Cancel (*cancelled tells the two apart when given). The box is
// centred on the screen, or with XPos and YPos its top-left corner lies that many twips from the
// screen's left and top edges.
QString InputBox(const QString& Prompt, const QString& Title = {}, const QString& Default = {},
                 bool* cancelled = nullptr);
QString InputBox(const QString& Prompt, const QString& Title, const QString& Default, int XPos, int YPos,
                 bool* cancelled = nullptr);

// ---- Filter strings: "Wave files|*.wav|Audio| *.mp3 ; *.ogg |All|*.*" ----
struct FilterEntry {
  QString description;
  QStringList patterns;  // trimmed; "*" when the entry had none
};
// Pairs of description and patterns; blanks around patterns are dropped, empty patterns skipped,
// a trailing description without a pattern part matches everything. Never throws.
std::vector<FilterEntry> parseFilter(const QString& filter);
// Case-insensitive wildcard match of a file name against one entry.
bool matchesFilter(const QString& fileName, const FilterEntry& entry);

enum CommonDialogFlags : int {
  cdlOFNReadOnly = 0x1, cdlOFNOverwritePrompt = 0x2, cdlOFNHideReadOnly = 0x4, cdlOFNNoChangeDir = 0x8,
  cdlOFNAllowMultiselect = 0x200, cdlOFNExtensionDifferent = 0x400, cdlOFNPathMustExist = 0x800,
  cdlOFNFileMustExist = 0x1000, cdlOFNCreatePrompt = 0x2000, cdlOFNNoReadOnlyReturn = 0x8000,
  cdlOFNExplorer = 0x80000, cdlOFNLongNames = 0x200000,
  cdlCCRGBInit = 0x1, cdlCCFullOpen = 0x2, cdlCCPreventFullOpen = 0x4
};
constexpr int32_t cdlCancel = 32755;  // error raised on Cancel when CancelError is set

// The common dialog control (CommonDialog1 on a form). Paths are native.
class CommonDialog : public Control {
public:
  using Control::Control;
  QString DialogTitle();
  void setDialogTitle(const QString& t);
  QString Filter();
  void setFilter(const QString& f);
  int FilterIndex();  // 1-based; after a dialog, the entry the user had chosen
  void setFilterIndex(int i);
  // Single choice: the full path. Several files (cdlOFNAllowMultiselect): the folder, then each
  // name, separated by NUL characters, as the programs split it. "" after Cancel.
  QString FileName();
  void setFileName(const QString& f);
  QString FileTitle();  // the name part of the chosen file
  QString InitDir();
  void setInitDir(const QString& d);
  QString DefaultExt();
  void setDefaultExt(const QString& e);  // added to a name typed without extension; "" adds nothing
  int Flags();
  void setFlags(int f);
  bool CancelError();
  void setCancelError(bool on);  // Cancel raises VbError(cdlCancel, "Cancel was selected.")
  uint32_t Color();
  void setColor(uint32_t colour);
  int MaxFileSize();
  void setMaxFileSize(int n);

  // Full paths of the files chosen by the last ShowOpen (one or several).
  QStringList FileNames();

  // Each returns true when the user chose (false on Cancel, unless CancelError raises).
  bool ShowOpen();
  bool ShowSave();  // with cdlOFNOverwritePrompt, an existing file is confirmed first
  bool ShowColor();

protected:
  QWidget* createWidget(QWidget* parent) override { return nullptr; }

private:
  bool cancelled();
  QString title_, filter_, fileName_, fileTitle_, initDir_, defaultExt_;
  QStringList files_;
  int filterIndex_ = 1, flags_ = 0, maxFileSize_ = 260;
  bool cancelError_ = false;
  uint32_t colour_ = 0;
};

// The folder browser: the folder picked (native path, no trailing separator), "" on Cancel or failure.
QString BrowseForFolder(Form* owner, const QString& prompt);

}  // namespace platform::ui
