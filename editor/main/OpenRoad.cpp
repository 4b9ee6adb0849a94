/*
 * Takes a file from the menu, a drop or the recent list into the editor. open() stops playback,
 * offers to save, then routes by extension: plain files load at once, vox files wait for their
 * window and return through confirmVox(), and the rest are decoded to a WAV in the work folder and
 * finish in decodeDone(). The pending_ record links the start of a decode to its end, and starting
 * another load clears it. Failures end in failLoad(), which shows the message and releases the
 * busy state.
 */
#include "editor/main/OpenRoad.h"

#include "platform/core/Paths.h"
#include "shared/TimeText.h"
#include "shared/modPath.h"

#include <QFileInfo>

namespace quorvel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Matches all-lower or all-upper case only: "wav" and "WAV" pass, "Wav" does not.
bool endsIn(const QString& ext, const char* lower) {
  QString l = QString::fromLatin1(lower);
  return ext == l || ext == l.toUpper();
}

}  // namespace

QString sizeLimitText() {
  return QStringLiteral("This Audio Editor supports files up to 2GB.") + kCrLf +
         QStringLiteral("It has been determined that the file you are attempting to load is over that limit.") +
         kCrLf + kCrLf + QStringLiteral("Action has been cancelled.");
}

QString convertWavNoticeText() {
  return QStringLiteral("The software will ATTEMPT to convert  selected 24-bit or 32-bit WAV file to 16-bit then "
                        "load into the editor.") +
         kCrLf + kCrLf +
         QStringLiteral("These function will not work correctly on certain type WAV files and may crash if the "
                        "file format is not supported.") +
         kCrLf + kCrLf +
         QStringLiteral("DEPENDING ON THE SIZE OF THE FILE: CONVERSION WILL TAKE A FEW MINUTES - PLEASE BE PATIENCE!");
}

QString cannotLoadText(const QString& path, int32_t error) {
  return "Cannot load file " + path + " due to error " + QString::number(error);
}

// Looks at the last three characters only. Anything not listed, mixed-case endings included, takes
// the plain road.
OpenRoute routeFor(const QString& path) {
  QString ext = path.right(3);
  if (endsIn(ext, "vox")) return OpenRoute::Vox;
  for (const char* e : {"m4a", "mp4", "wmv", "cda", "asf", "aif"})
    if (endsIn(ext, e)) return OpenRoute::Decode;
  return OpenRoute::Plain;
}

bool isConvertibleWav(const QString& path) { return endsIn(path.right(3), "wav"); }

bool refusedForSize(const QString& nativePath) {
  // An oversize length is reported through this literal text, so the spelling must stay exactly as
  // SetBytes() returns it, here and in plainRoad().
  return TimeText::SetBytes(TimeText::FileLength32(nativePath)) == "NEGITIVE";
}

QString decodeTarget(const QString& workFolderNative, const QString& source) {
  QString name = modPath::ExtractFileName(source);
  // Drops the dot and the three-letter extension, so "song.mp4" becomes "song.wav". The minimum
  // keeps the count within a name shorter than four characters.
  name.chop(std::min<qsizetype>(4, name.size()));
  return platform::paths::join(workFolderNative, name + ".wav");
}

OpenRoad::OpenRoad(OpenHost& host, OpenState& state, QString workFolder, QString dummyWav)
    : host_(host), state_(state), workFolder_(std::move(workFolder)), dummyWav_(std::move(dummyWav)) {}

void OpenRoad::open(Entry entry, const QString& dropped) {
  host_.stopTransport();
  // "Yes" leaves the counter to the save itself; nothing is opened.
  if (shouldAskToSave(state_.intChanges) && host_.askYesNo(kAskSaveText, kAskSaveTitle)) {
    host_.saveAs();
    return;
  }
  QString path = pathFor(entry, dropped);
  // No path means that the file dialog was cancelled or that the recent slot is empty; the old
  // document stays.
  if (path.isEmpty()) {
    host_.setBusy(false);
    return;
  }
  // Files reopened from the recent list do not move within it. The entry is made before loading,
  // so a file that then fails to load is listed too.
  if (entry == Entry::Menu || entry == Entry::Drop) state_.recent.shiftIn(path);
  state_.strFilePath = path;
  state_.strFileExt = path.right(3);
  switch (routeFor(path)) {
    case OpenRoute::Vox: host_.showVoxWindow(path); return;
    case OpenRoute::Decode: decodeRoad(path, true); return;
    case OpenRoute::Plain: plainRoad(path); return;
  }
}

bool OpenRoad::dropFiles(const QStringList& files) {
  if (files.isEmpty()) return false;
  // Only the first of several dropped files is opened.
  open(Entry::Drop, files.first());
  return true;
}

QString OpenRoad::pathFor(Entry entry, const QString& dropped) {
  switch (entry) {
    case Entry::Menu: return host_.chooseOpenFile();
    case Entry::Drop: return dropped;
    case Entry::Recent1: return state_.recent.caption(1);
    case Entry::Recent2: return state_.recent.caption(2);
    case Entry::Recent3: return state_.recent.caption(3);
  }
  return {};
}

void OpenRoad::cancelPendingDecode() {
  if (!pending_.active) return;
  // Cleared before the player is told to cancel, so a decodeDone() arriving during that call finds
  // nothing pending and returns.
  pending_.active = false;
  host_.playerCancelDecode();
}

void OpenRoad::plainRoad(const QString& path) {
  cancelPendingDecode();
  QVariant length = TimeText::FileLength32(path);
  // An invalid length stands for a file that cannot be found, and it must be caught before the
  // size is judged.
  if (!length.isValid()) return failLoad(path, kErrFileNotFound);
  if (TimeText::SetBytes(length) == "NEGITIVE") {
    host_.showMessage(sizeLimitText());
    host_.setBusy(false);
    return;
  }
  host_.setBusy(true);
  int32_t err = openKeepingChangesOnFailure(path, true, false, 0);
  if (err != 0) return failLoad(path, err);
  host_.setBusy(false);
  host_.doEvents();
  showLoaded(kCaptionPrefix, path);
  host_.cursorToStart();
}

void OpenRoad::decodeRoad(const QString& path, bool resetsChanges) {
  cancelPendingDecode();
  int32_t loaded = host_.playerLoad(path);
  if (loaded != 0) return failLoad(path, loaded);
  host_.setBusy(true);
  state_.tf = decodeTarget(workFolder_, path);
  // Must be filled in before playerDecode(), because decodeDone() ignores any result while nothing
  // is pending.
  pending_ = {true, path, state_.tf, resetsChanges};
  host_.playerDecode(state_.tf);
}

void OpenRoad::decodeDone(int32_t result) {
  if (!pending_.active) return;  // cancelled by a newer open: nothing of it may load
  // Works on a copy and clears the flag first, so a new open started while messages or events are
  // handled below can set up its own pending decode.
  PendingDecode p = pending_;
  pending_.active = false;
  int32_t err = result;
  // A decode that reports success but left no file counts as a missing file.
  if (err == 0 && !QFileInfo(p.target).isFile()) err = kErrFileNotFound;
  if (err != 0) {
    failLoad(p.source, err);
  } else if (refusedForSize(p.target)) {
    host_.showMessage(sizeLimitText());
    // The size is checked before the editor is asked to open the target, so an oversize result
    // leaves the current document and its change counter alone.
    host_.setBusy(false);
  } else if ((err = openKeepingChangesOnFailure(p.target, p.resetsChanges, false, 0)) != 0) {
    failLoad(p.target, err);
  } else {
    host_.setBusy(false);
    host_.doEvents();
    showLoaded(kCaptionPrefix, p.target);
    host_.cursorToStart();
  }
  // Player 0 lets go of the source in every case.
  host_.playerLoad(dummyWav_);
  host_.setBusy(false);
}

// Second half of the vox road, run once a rate is known. The caption, file name and markers change
// only on success, while the vox window is hidden either way.
void OpenRoad::confirmVox(const QString& voxPath, int rate) {
  cancelPendingDecode();
  int32_t err = openKeepingChangesOnFailure(voxPath, true, true, rate);
  host_.setBusy(false);
  host_.doEvents();
  if (err != 0) {
    failLoad(voxPath, err);
  } else {
    host_.setCaption(kVoxCaptionPrefix + modPath::ExtractFileName(voxPath));
    host_.setFileName(voxPath);
    host_.clearMarkers();
  }
  host_.hideVoxWindow();
}

void OpenRoad::openConvertWav() {
  host_.showMessage(convertWavNoticeText());
  QString path = host_.chooseConvertWav();
  if (path.isEmpty()) return;
  state_.strFilePath = path;
  state_.strFileExt = path.right(3);
  if (!isConvertibleWav(path)) return;
  // This road leaves the change counter alone.
  decodeRoad(path, false);
}

// The counter is zeroed before the editor opens the file and put back on failure. With 3 unsaved
// changes, a failed open leaves 3, so the next open still asks to save.
int32_t OpenRoad::openKeepingChangesOnFailure(const QString& path, bool resetsChanges, bool vox, int rate) {
  int16_t before = state_.intChanges;
  if (resetsChanges) state_.intChanges = 0;
  int32_t err = vox ? host_.editorOpenVox(path, rate) : host_.editorOpen(path);
  if (err != 0) state_.intChanges = before;
  return err;
}

void OpenRoad::failLoad(const QString& path, int32_t error) {
  // The unsupported-format error has a fixed text; all others name the path and the error number.
  host_.showMessage(error == kErrNotSupported ? kNotSupportedText : cannotLoadText(path, error));
  host_.setBusy(false);
}

void OpenRoad::showLoaded(const QString& captionPrefix, const QString& path) {
  host_.setCaption(captionPrefix + modPath::ExtractFileName(path));
  host_.setFileName(path);
  host_.doEvents();
  host_.clearMarkers();
  // The readable part is the document now; the user learns that the rest is missing.
  if (host_.editorLoadDamaged()) host_.showMessage(kDamagedText);
}

}  // namespace quorvel
