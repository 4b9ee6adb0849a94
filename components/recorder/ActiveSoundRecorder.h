#pragma once
// The sound recorder control. Its CD members come from ActiveSoundRecorderCd; the recording side
// (devices, sessions, encoders, meters) joins here.
#include "components/recorder/ActiveSoundRecorderCd.h"

#include <QString>
#include <cstdint>

class QWidget;

namespace recorder {

class ActiveSoundRecorder : public ActiveSoundRecorderCd {
  Q_OBJECT
public:
  explicit ActiveSoundRecorder(QObject* parent = nullptr) : ActiveSoundRecorderCd(parent) {}

  // Binds the control to its window; 0.
  int InitRecorder(QWidget* host, int a = 0, int b = -1) { return 0; }
  // 1 = constant bit rate, 0 = presets.
  int MP3EncodeMode() const { return mp3Mode_; }
  void setMP3EncodeMode(int mode) { mp3Mode_ = mode; }
  // FormatTime(83456, 0, 0) == "01:23" (minutes run past 59 without hours; ShowHours gives
  // "00:01:23"; ShowFraction non-zero adds ".456").
  QString FormatTime(int64_t ms, int ShowHours, int ShowFraction) const;

private:
  int mp3Mode_ = 1;
};

}  // namespace recorder
