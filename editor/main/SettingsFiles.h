#pragma once
// The two small text files the editor keeps in its work folder: the recent-files list
// (2013_history.dat, three lines) and the view settings (2013_config2.dat, five lines).
// Lines end in CR LF; text is the system's 8-bit encoding (UTF-8 here).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace quorvel {

inline const QString kHistoryFile = QStringLiteral("2013_history.dat");
inline const QString kViewFile = QStringLiteral("2013_config2.dat");

// A settings file as start-up meets it.
struct LinesFile {
  enum Status { Missing, Unreadable, Read };
  Status status = Missing;
  QStringList lines;  // Read only: every line of the file, in order
};
// Missing when FileExists reports no file; Unreadable when the test itself fails or the file
// cannot be read (nothing is taken from it then, and no defaults apply).
LinesFile readLinesFile(const QString& nativePath);
// The lines of a text: a line ends at CR LF, CR or LF; a line end at the very end starts no
// further line, so "" has no line and "a\r\n" one.
QStringList splitLines(const QByteArray& bytes);
// Writes the bytes under a temporary name in the same folder and renames it over the old file.
bool replaceFile(const QString& nativePath, const QByteArray& bytes);

// The recent list: the captions of mnuRecent1 (newest) to mnuRecent3.
class RecentList {
public:
  const QString& caption(int entry) const { return captions_.at(entry - 1); }  // entry 1..3
  void setCaption(int entry, const QString& text) { captions_.at(entry - 1) = text; }
  // The open road's shift: 3 takes 2, 2 takes 1, 1 takes the path. No test for duplicates.
  void shiftIn(const QString& path);
  // Start-up: line k becomes caption k for the lines present (up to three); a missing line
  // keeps its caption, further lines are ignored.
  void takeLines(const QStringList& lines);
  // Exactly three CR LF lines, empty entries as empty lines.
  QByteArray fileBytes() const;

private:
  std::array<QString, 3> captions_;
};

// The five view values as the editor control holds them.
struct ViewSettings {
  int32_t viewMode = 0;  // 0 wave view, 1 spectral view
  bool horizontalScale = true;
  bool verticalScale = true;
  int32_t horizontalScaleType = 3;
  int32_t verticalScaleType = 3;
};
// Five CR LF lines: whole numbers as " 0 " / "-1 ", truth values as "True" / "False".
QByteArray viewFileBytes(const ViewSettings& v);

// What start-up sets on the editor control from 2013_config2.dat: each member present is set,
// in the file's order (absent: that line was missing or did not convert).
struct ViewSettingsRead {
  std::optional<int32_t> viewMode;
  std::optional<bool> horizontalScale;
  std::optional<bool> verticalScale;
  std::optional<int32_t> horizontalScaleType;
  std::optional<int32_t> verticalScaleType;
};
ViewSettingsRead parseViewLines(const QStringList& lines);
// A missing file: both scales shown and both scale types 3; the view mode keeps the control's own.
ViewSettingsRead missingViewDefaults();

// The Config menu's view checks for the mode the control reports after it was set.
enum class ViewCheck { Wave, Spectral, Neither };
ViewCheck viewCheckFor(int32_t reportedMode);

// Line conversions: blanks around the value are ignored. A whole number may carry a fraction,
// rounded half to even; out of the 32-bit range or not a number gives nothing. A truth value is
// "True" / "False" in any case, or a number (0 is False).
std::optional<int32_t> toWholeNumber(const QString& line);
std::optional<bool> toTruth(const QString& line);
// " 5 ", "-5 ".
QString wholeNumberText(int64_t v);

}  // namespace quorvel
