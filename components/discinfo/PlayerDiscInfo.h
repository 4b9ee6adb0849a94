#pragma once
// The player control's face of the disc-information lookup: the DiscInfo… members and events
// the disc player calls, over the one engine (DiscInfo). The player control takes these members
// by deriving from this class.
#include "components/discinfo/DiscInfo.h"

#include <QObject>
#include <QString>
#include <cstdint>

namespace discinfo {

class PlayerDiscInfo : public QObject {
  Q_OBJECT
public:
  explicit PlayerDiscInfo(QObject* parent = nullptr);

  // DiscInfoServersReady(ok) follows.
  int32_t DiscInfoFetchServers();
  // DiscInfoReady(drive, ok), then DiscInfoPictureReady(drive, kind) (1 front cover, 0 none).
  int32_t DiscInfoQuery(int16_t Drive, int32_t Mode);
  // 0 album, 1 artist, 2 year ("0" when none), 3 genre.
  QString DiscInfoGetField(int16_t Drive, int16_t Field) const;
  QString DiscInfoGetTrackTitle(int16_t Drive, int16_t Track) const;
  QString DiscInfoGetPicturePath(int16_t Drive, int32_t Kind) const;
  DiscInfo& discInfoEngine() { return engine_; }

signals:
  void DiscInfoServersReady(short Ok);
  void DiscInfoReady(short Drive, int Ok);
  void DiscInfoPictureReady(short Drive, int Kind);

private:
  DiscInfo engine_;
};

}  // namespace discinfo
