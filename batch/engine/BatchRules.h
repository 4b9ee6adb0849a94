#pragma once
// The rules of the batch windows that need no window, shared by Tessomar and Kalveth: the file
// list (the open dialog's filter and result, the accepted drop endings), the target formats and
// the fields each shows, GO's checks, the progress rule of the engine events, the scrolling
// strip's arithmetic (rounded with platform::ui::roundHalfEven) and the vertical zoom.
#include "platform/ui/Geometry.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace batch {

// ---- the file list ---------------------------------------------------------------------------
// The Add dialog's filter: the fifteen pieces joined.
QString addDialogFilter();
// Flags of the Add dialog: multiple selection, Explorer style, long names.
constexpr int kAddDialogFlags = 2621952;
// The filter of the engine's sound-file dialogs (background, sound-file tools, load): 31 patterns
// in its first entry.
QString soundFileFilter(bool forMemoryLoad = false);
// A dropped path is taken when its last three characters are, exactly as written, one of the
// twelve endings ("mp3", "mp2", "aac", "mp4", "wav", "ogg", "wma", "wmv", "asx", "asf", "ac3", "cda").
bool acceptedDropPath(const QString& path);

// ---- target formats --------------------------------------------------------------------------
enum TargetFormat : int { TargetMp3 = 1, TargetOgg = 2, TargetWav = 3, TargetWma = 4 };
struct FormatFields {
  bool cover = true;       // Label15, Label16, List2, Shape1, Image1
  bool tags = true;        // Label18, the tag labels and boxes, Button8
  bool wavNote = false;    // Label19
  bool oggNote = false;    // Label20
  bool dropsCover = false; // the chosen cover is forgotten
};
FormatFields fieldsFor(TargetFormat format);
// The export dialog's format list entry: WAV 0, MP3 1, WMA 2, OGG 3.
int exportFormatIndex(TargetFormat format);

// GO's two checks: "" when the run may be offered, else the message.
QString goCheck(const QString& targetPath, int fileCount);
inline const QString kNoTargetPath = QStringLiteral("ERROR: the target path must be set.");
inline const QString kNoFiles = QStringLiteral("ERROR: there are no files added to the list to transform.");
// The target folder a Set Path gives: the folder with a separator behind it; a cancelled
// browser ("") leaves the target empty, never a lone separator.
QString targetPathOf(const QString& chosenFolder, QChar separator = QLatin1Char('/'));

// ---- the effect chain ------------------------------------------------------------------------
// The eighteen rows a run applies to every file, in this order (the tick box of each row).
constexpr int kChainRows = 18;
inline constexpr const char* kChainTickBoxes[kChainRows] = {
    "Check14", "Check2", "Check21", "Check1", "Check19", "Check9", "Check8", "Check11", "Check18",
    "Check10", "Check17", "Check22", "Check15", "Check20", "Check44", "Check42", "Check43", "Check12"};
constexpr int kChainEqualizer = 4;
// Rows that show something for every file (the hiss note, the filter dialogs) or report a file of
// their own (the background sound).
inline bool chainRowAsks(int row) { return row == 12 || row >= 14; }

// ---- engine events ---------------------------------------------------------------------------
// The progress rule: a percentage equal to the bar's value changes nothing.
inline bool progressChanges(int barValue, int percent) { return barValue != percent; }
// The playback percentage of TimerPlaybackPos: position x 100 / base to the nearest whole
// number, at most 100 (playFrom: against the sound's length, no cap); 64-bit all the way.
int playbackPercent(int64_t position, int64_t base, bool playFrom);

// ---- the scrolling strip ---------------------------------------------------------------------
constexpr int32_t kStripSpan = 10000;
struct StripWindow {
  int32_t begin = 0, end = 0;
};
// The window centred on the playback position: position -/+ span / 2, each made whole.
StripWindow stripWindow(int64_t position, int32_t span = kStripSpan);
// Positions per pixel, kept as a 32-bit float as the window does.
float stripRatio(const StripWindow& w, int width);
// The white centre line's x: half the width made whole.
int stripCentreX(int width);
// A right press at x seeks to ratio * x + begin made whole; negative gives 0, past the end stays.
int64_t rightPressTarget(const StripWindow& w, int width, int x);
// A drag from lastX to x moves the position by ratio * (lastX - x), held inside 0..length.
int64_t dragTarget(const StripWindow& w, int width, int lastX, int x, int64_t position, int64_t length);

// ---- vertical zoom ---------------------------------------------------------------------------
// Slider1's value to the zoom value in hundredths (550 - value: 50 -> 500, 450 -> 100, 500 -> 50).
inline int verticalZoomValue(int sliderValue) { return 550 - sliderValue; }

}  // namespace batch
