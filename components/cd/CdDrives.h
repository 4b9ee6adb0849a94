#pragma once
// The machine's CD drives, one list for every program: first the drives libcdio finds, then one
// virtual drive per BIN/CUE image listed in the setting SOFTWARE\AudioSuite\CD "Images" (paths
// separated by ';'; $SUITE_CD_IMAGES overrides it). Real drives are left out when the setting
// "Hardware" is 0 or $SUITE_CD_HARDWARE is "0" (tests).
//
// Each drive has a display letter from "D" upward and a name: vendor and model, or "Image " and
// the image's file name. A virtual drive's door opens by taking its disc out and closes by putting
// it back. All members are safe to call from any thread.
#include "components/cd/CdErrors.h"
#include "components/cd/CdToc.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <vector>

extern "C" {
typedef struct _CdIo CdIo_t;
}

namespace cd {

class CdDrives {
public:
  static CdDrives& instance();

  // Builds the drive list again from the machine and the settings. Door states of images that
  // stay listed are kept.
  void rescan();
  int count();
  QString name(int drive);
  QChar letter(int drive);
  bool isImage(int drive);

  // Reads the table of contents. NotReady when it cannot be read; InvalidTrack for a drive
  // index out of range; a Toc without tracks when there is no disc or the tray is open.
  int readToc(int drive, Toc& out);
  // The number of audio tracks (0 no disc, open tray or no audio, NotReady, DriveBusy under the
  // test hook). Reads the table afresh and keeps it for trackSeconds.
  int trackCount(int drive);
  // The length of audio track `track` (from 1) in seconds; 0 when there is none.
  double trackSeconds(int drive, int track);
  // The table read by the last trackCount or readToc (read now when there was none).
  int cachedToc(int drive, Toc& out);

  // 0 opens the tray, 1 closes it. Ok, or InvalidTrack / NotReady.
  int door(int drive, int close);
  // 1 when a disc with a readable table is in the drive (or the drive is busy), 0 otherwise.
  int discState(int drive);

  // One reader per drive: acquire gives DriveBusy when a reader holds it already.
  int acquireReader(int drive);
  void releaseReader(int drive);
  // True once the disc the reader started on has been taken out of a virtual drive.
  bool discRemoved(int drive);

  // Where the drive is read from: a device node, or the .cue of an image.
  QString source(int drive);
  // Opens the drive's source for reading (nullptr when it cannot). Opens are taken one at a time:
  // the image parser keeps state of its own, and the disc watcher opens drives on its thread.
  CdIo_t* openSource(int drive);
  // Paranoia mode of real drives (setting "ParanoiaMode", default full checking) and retries
  // per sector (setting "ParanoiaRetries", default 20).
  int paranoiaMode();
  int paranoiaRetries();

  // Test hooks: every track count and read of `drive` answers `code` (NotReady or DriveBusy);
  // Ok clears. Cleared by rescan.
  void forceResult(int drive, int code);

private:
  CdDrives() = default;
  struct Drive;
  Drive* find(int drive);
  void ensureScanned();
  int readTocLocked(Drive& d, Toc& out);

  std::recursive_mutex mutex_;
  std::vector<std::shared_ptr<Drive>> drives_;
  bool scanned_ = false;
};

// The settings key of the CD layer.
inline const char* kCdSettingsKey = "SOFTWARE\\AudioSuite\\CD";

}  // namespace cd
