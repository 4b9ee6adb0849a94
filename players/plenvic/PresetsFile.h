#pragma once
// The equaliser presets file, PVX.dat, at the root of the drive that holds the program folder.
//
// One record per line, ended by CR LF: the name between double quotation marks, then the seven
// band slider positions (300 Hz first) as whole numbers, separated by commas with no blanks:
//   "Live Room",-6,-3,0,0,2,4,6
// Written as UTF-8; read line by line (a lone LF ends a line too; a line that is not UTF-8 is
// Windows-1252). A line that is not such a record is skipped when listing and applying and copied
// unchanged when another record is removed.
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace plenvic {

using BandPositions = std::array<int, 7>;

struct PresetRecord {
  QString name;
  BandPositions positions{};  // clamped to -15..15
};

class PresetsFile {
public:
  // PVX.dat at the root of the program folder's drive, through the drive map.
  static QString path();

  explicit PresetsFile(QString path = PresetsFile::path()) : path_(std::move(path)) {}

  bool exists() const;
  // The readable records in file order (none when the file is missing or unreadable, is no
  // regular file, or is larger than any presets file: 1 MB).
  std::vector<PresetRecord> records() const;
  // Appends one record (the file is made when missing). False when it cannot be read or written;
  // the file is then left as it was.
  bool append(const QString& name, const BandPositions& positions) const;
  // Drops every record named `name` (case counts): the rest goes to a temporary beside the file,
  // which then takes the file's place. False when that fails or the file cannot be read (the
  // file stays byte for byte).
  bool remove(const QString& name) const;

  static QByteArray formatRecord(const QString& name, const BandPositions& positions);
  static std::optional<PresetRecord> parseRecord(const QString& line);

private:
  QString path_;
};

}  // namespace plenvic
