/*
 * Passes the calls of the player control on to a DiscInfo engine and the engine's signals back as
 * events, with flags turned into 1 or 0. The two lookup calls return 0 at once; how they went is
 * told only by the events.
 */
#include "components/discinfo/PlayerDiscInfo.h"

namespace discinfo {

PlayerDiscInfo::PlayerDiscInfo(QObject* parent) : QObject(parent) {
  connect(&engine_, &DiscInfo::serversReady, this, [this](bool ok) { emit DiscInfoServersReady(ok ? 1 : 0); });
  connect(&engine_, &DiscInfo::infoReady, this, [this](int d, bool ok) { emit DiscInfoReady(short(d), ok ? 1 : 0); });
  connect(&engine_, &DiscInfo::pictureReady, this, [this](int d, int kind) { emit DiscInfoPictureReady(short(d), kind); });
}

int32_t PlayerDiscInfo::DiscInfoFetchServers() {
  engine_.fetchServers();
  return 0;
}

// The second argument makes no difference: each query takes the same path.
int32_t PlayerDiscInfo::DiscInfoQuery(int16_t Drive, int32_t) {
  engine_.query(Drive);
  return 0;
}

QString PlayerDiscInfo::DiscInfoGetField(int16_t Drive, int16_t Field) const {
  return engine_.field(Drive, Field);
}

QString PlayerDiscInfo::DiscInfoGetTrackTitle(int16_t Drive, int16_t Track) const {
  return engine_.trackTitle(Drive, Track);
}

QString PlayerDiscInfo::DiscInfoGetPicturePath(int16_t Drive, int32_t Kind) const {
  return engine_.picturePath(Drive, Kind);
}

}  // namespace discinfo
