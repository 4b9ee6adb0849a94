#pragma once
// How a file becomes the editor's document: the open road (File > Open, a drop, the recent
// entries), the decode road through player 0, the VOX rate window and the 24/32-bit WAV road.
// The road decides; the main window carries out its steps on the controls through OpenHost.
#include "editor/main/SettingsFiles.h"

#include <QString>
#include <QStringList>
#include <algorithm>

#include <cstdint>

namespace quorvel {

// Captions and texts of the open roads.
inline const QString kCaptionNoDocument = QStringLiteral("Quorvel PRO v2018.1");
inline const QString kCaptionPrefix = QStringLiteral("Quorvel PRO v2018.1> ");
inline const QString kVoxCaptionPrefix = QStringLiteral("Quorvel PRO v2014.2> ");
inline const QString kAskSaveText = QStringLiteral("Save any changes made to the loaded file before opening new? ");
inline const QString kAskSaveTitle = QStringLiteral("Save file...");
inline const QString kNotSupportedText = QStringLiteral("The file format is not supported: cancelled action.");
inline const QString kDamagedText =
    QStringLiteral("The file is damaged: only part of it could be read. What could be read is loaded.");
inline const QString kConvertWavTitle = QStringLiteral("Select 24-bit WAV file to convert then load into the editor...");
inline const QString kConvertWavFilter = QStringLiteral("24-bit WAV (*.wav)|*.wav");
QString sizeLimitText();
QString convertWavNoticeText();
// "Cannot load file " + path + " due to error " + number.
QString cannotLoadText(const QString& path, int32_t error);

// The editor control's "format not supported" result.
constexpr int32_t kErrNotSupported = -13;
// Our numbers for a file that is missing or cannot be read before the editor is asked.
constexpr int32_t kErrFileNotFound = 53;

enum class OpenRoute { Plain, Vox, Decode };
// By the last three characters, case-sensitively: "vox"/"VOX" the rate window; "m4a", "mp4",
// "wmv", "cda", "asf", "aif" (or all upper case) the decode road; anything else the plain road.
OpenRoute routeFor(const QString& path);
// The 24/32-bit WAV road takes only names ending "wav" or "WAV".
bool isConvertibleWav(const QString& path);
// True when the size test refuses the file (2 GiB and more).
bool refusedForSize(const QString& nativePath);
// The WAV the decode road writes: the work folder, the source's file name without its last
// four characters, ".wav".
QString decodeTarget(const QString& workFolderNative, const QString& source);
// Ask to save before opening or closing when there were more than two changes.
inline bool shouldAskToSave(int16_t changes) { return changes > 2; }
// A recorded take alone is worth the question: the count after one went in.
inline int16_t changesAfterTake(int16_t changes) { return std::max<int16_t>(changes, 3); }
inline const QString kAskSaveOnCloseText = QStringLiteral("Save any changes made to the loaded file before closing?");

// The window-side steps the roads run, one call per step.
class OpenHost {
public:
  virtual ~OpenHost() = default;
  virtual void stopTransport() = 0;                                          // Stop (Image3 Click)
  virtual bool askYesNo(const QString& text, const QString& title) = 0;      // Yes = true
  virtual void saveAs() = 0;                                                 // mnuSaveAs Click
  virtual QString chooseOpenFile() = 0;                                      // ShowDialog(1); "" = cancel
  virtual QString chooseConvertWav() = 0;                                    // CommonDialog1; "" = cancel
  virtual void showMessage(const QString& text) = 0;                        // OK, no icon, app title
  virtual void setBusy(bool hourglass) = 0;                                  // frmMain's pointer
  virtual void doEvents() = 0;
  virtual void showVoxWindow(const QString& path) = 0;                       // frmVOX, not modal
  virtual void hideVoxWindow() = 0;
  virtual int32_t playerLoad(const QString& path) = 0;                       // LoadSound(0, path)
  virtual void playerDecode(const QString& target) = 0;                     // DecodeToWav(0, tf, 0, -1)
  virtual void playerCancelDecode() = 0;
  // AudioEditor1.Open(path) or, with vox, SetVoxFormat(rate) + Open(path, 3): 0 when loaded,
  // else the control's LastError or the number of the error it raised.
  virtual int32_t editorOpen(const QString& path) = 0;
  virtual int32_t editorOpenVox(const QString& path, int rate) = 0;
  // After a successful open: only part of the file could be read (AudioEditor1.LoadDamaged).
  virtual bool editorLoadDamaged() { return false; }
  virtual void setCaption(const QString& caption) = 0;
  virtual void setFileName(const QString& path) = 0;                        // txtFile_Name
  virtual void clearMarkers() = 0;
  virtual void cursorToStart() = 0;
};

// The editor's shared state the roads read and write.
struct OpenState {
  int16_t intChanges = 0;
  QString strFilePath;
  QString strFileExt;
  QString tf;
  RecentList recent;
};

class OpenRoad {
public:
  enum class Entry { Menu, Drop, Recent1, Recent2, Recent3 };

  // workFolder: the native work folder; dummyWav: the program folder's "dummy.wav".
  OpenRoad(OpenHost& host, OpenState& state, QString workFolder, QString dummyWav);

  // mnuOpen, mnuRecent1..3 Click; `dropped` is the drop list's text for Entry::Drop.
  void open(Entry entry, const QString& dropped = {});
  // List1 OLEDragDrop: the first dropped file opens; a drop without files does nothing.
  bool dropFiles(const QStringList& files);
  // frmVOX "Set Value": the window's own copy of its path and the chosen rate (6000 or 8000).
  void confirmVox(const QString& voxPath, int rate);
  // mnu24bitwav Click.
  void openConvertWav();
  // MP3Play1 DecodeDone. `result`: 0 when the decode finished, else the player's error.
  void decodeDone(int32_t result = 0);

  void setWorkFolder(const QString& workFolder) { workFolder_ = workFolder; }
  bool decodePending() const { return pending_.active; }

private:
  struct PendingDecode {
    bool active = false;
    QString source;
    QString target;
    bool resetsChanges = true;
  };

  QString pathFor(Entry entry, const QString& dropped);
  void cancelPendingDecode();
  void plainRoad(const QString& path);
  void decodeRoad(const QString& path, bool resetsChanges);
  // Open through the editor, keeping the change counter when nothing loads.
  int32_t openKeepingChangesOnFailure(const QString& path, bool resetsChanges, bool vox, int rate);
  void failLoad(const QString& path, int32_t error);
  void showLoaded(const QString& captionPrefix, const QString& path);

  OpenHost& host_;
  OpenState& state_;
  QString workFolder_;
  QString dummyWav_;
  PendingDecode pending_;
};

}  // namespace quorvel
