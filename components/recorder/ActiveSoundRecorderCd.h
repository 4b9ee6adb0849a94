#pragma once
// The sound recorder control's CD members: drives, tracks and doors (components/cd) and ripping
// a track to WAV or MP3 on a worker thread. Events arrive on the thread that made the control,
// always after the call that caused them has returned.
//
// Results: calls return 0 or a negative code. CdRipDone's result is 1 when the file was written,
// 0 when the rip was cancelled, or a negative code:
//   -3   bad argument (empty path, a format other than 1 or 2, a resample format no encoder takes)
//   -8   cannot create file (the folder is missing or refuses, the disk is full)
//   -36  CD drive not ready (no readable disc, or the disc was taken out during the rip)
//   -37  invalid CD track (no such drive or track; track 0 included)
//   -41  no audio track on this CD
//   -42  CD drive is busy (another rip or player reads it)
//   -100 unknown error
// A rip writes a temporary file in the target's folder and renames it over the target only when
// complete: a cancelled or failed rip, or the control going away during one, leaves no partial
// file and an existing target untouched.
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

namespace discinfo {
class DiscInfo;
}

namespace recorder {

class ActiveSoundRecorderCd : public QObject {
  Q_OBJECT
public:
  enum RipFormat : int16_t { RipWav = 1, RipMp3 = 2 };
  enum RipResult : int32_t {
    RipCancelled = 0, RipWritten = 1, ErrBadArgument = -3, ErrCannotCreateFile = -8, ErrCdDriveNotReady = -36,
    ErrInvalidCdTrack = -37, ErrNoAudioTrack = -41, ErrCdDriveBusy = -42, ErrUnknown = -100
  };

  explicit ActiveSoundRecorderCd(QObject* parent = nullptr);
  ~ActiveSoundRecorderCd() override;

  // Drives: the list is read again by CdDriveCount.
  int16_t CdDriveCount();
  QString CdDriveName(int16_t Drive);
  // Audio tracks on the disc: 0 no disc, open tray or no audio; -36 not ready.
  int16_t CdTrackCount(int16_t Drive);
  // Seconds, with the fraction (a track is a whole number of 1/75 s sectors).
  double CdTrackDuration(int16_t Drive, int16_t Track);
  // 0 opens the tray, 1 closes it.
  int32_t CdDoor(int16_t Drive, int16_t Close);

  int16_t CdRipFormat() const { return ripFormat_; }
  void setCdRipFormat(int16_t Format) { ripFormat_ = Format; }
  // MP3 rips always encode with a preset (MP3EncodeMode 0, a member of the recorder):
  // 0 Medium, 1 Standard, 2 Extreme, 3 Insane (audio::MP3PresetIndex, the catalogue's table).
  int16_t MP3Preset() const { return mp3Preset_; }
  void setMP3Preset(int16_t Preset) { mp3Preset_ = Preset; }
  // The rate, channels and bits of the next rip only (WAV: 8 or 16 bits; MP3 takes the nearest
  // rate MPEG carries).
  int32_t SetCdRipResampleFormat(int32_t Rate, int16_t Channels, int16_t Bits);
  // True: MP3 rips carry the album information of the drive as ID3v2 tags.
  bool CdRipUseCddb() const { return useCddb_; }
  void setCdRipUseCddb(bool On) { useCddb_ = On; }

  // Starts ripping audio track `Track` (from 1) of `Drive` to `Path`: 0 when started (then
  // CdRipStart, CdRipProgress and CdRipDone follow), else a negative code and no event.
  int32_t CdRipTrack(int16_t Drive, int16_t Track, const QString& Path);
  // Stops a running rip (its CdRipDone reports 0); nothing when none runs.
  int32_t CdRipCancel();
  bool CdRipping() const;

  // Album information (components/discinfo): CddbQueryServers answers CddbServersResult;
  // CddbRequestInfo answers CddbInfoResult, then CddbCoverArtResult (1 = a front cover).
  int32_t CddbQueryServers();
  int32_t CddbRequestInfo(int16_t Drive, int16_t Mode);
  // Field 0 album, 1 artist, 2 year ("0" when none), 3 genre.
  QString CddbAlbumInfo(int16_t Drive, int16_t Field);
  // The title of audio track `Track` (from 1).
  QString CddbTrackTitle(int16_t Drive, int16_t Track);
  // The cover picture file of the last answer ("" when none); Kind 1 = front cover.
  QString CddbCoverArtFile(int16_t Drive, int16_t Kind);
  // The lookup engine (tests script its manual entry).
  discinfo::DiscInfo& discInfo();

signals:
  void CdRipStart(short Drive, short Track);
  // Rising percentages; 100 once, just before a successful CdRipDone.
  void CdRipProgress(short Drive, short Track, short Percent);
  void CdRipDone(short Drive, short Track, int Result);
  void CddbServersResult(short Found);
  void CddbInfoResult(short Drive, int Success);
  void CddbCoverArtResult(short Drive, int Result);

private:
  // The tags a rip carries under CdRipUseCddb (artist, title, album, date, genre, track).
  QList<QPair<QString, QString>> cdRipTags(int16_t Drive, int16_t Track);
  struct Rip;
  void finishRip(short drive, short track, int result);

  int16_t ripFormat_ = RipWav, mp3Preset_ = 0;
  bool useCddb_ = false;
  int32_t resampleRate_ = 0;
  int16_t resampleChannels_ = 0, resampleBits_ = 0;
  std::unique_ptr<discinfo::DiscInfo> discInfo_;
  std::unique_ptr<Rip> rip_;
};

}  // namespace recorder
