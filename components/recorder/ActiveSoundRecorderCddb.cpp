// The recorder's album-information members: the recorder face of components/discinfo.
#include "components/discinfo/DiscInfo.h"
#include "components/recorder/ActiveSoundRecorderCd.h"

namespace recorder {

// Builds the engine on the first call and connects its signals in the same step, so each signal is
// relayed once however often the members below come through here. Those members need no set-up
// call of their own.
discinfo::DiscInfo& ActiveSoundRecorderCd::discInfo() {
  if (!discInfo_) {
    discInfo_ = std::make_unique<discinfo::DiscInfo>();
    using D = discinfo::DiscInfo;
    connect(discInfo_.get(), &D::serversReady, this, [this](bool found) { emit CddbServersResult(found ? 1 : 0); });
    connect(discInfo_.get(), &D::infoReady, this, [this](int d, bool ok) { emit CddbInfoResult(short(d), ok ? 1 : 0); });
    connect(discInfo_.get(), &D::pictureReady, this, [this](int d, int kind) { emit CddbCoverArtResult(short(d), kind); });
  }
  return *discInfo_;
}

int32_t ActiveSoundRecorderCd::CddbQueryServers() {
  discInfo().fetchServers();
  return 0;
}

int32_t ActiveSoundRecorderCd::CddbRequestInfo(int16_t Drive, int16_t) {
  discInfo().query(Drive);
  return 0;
}

QString ActiveSoundRecorderCd::CddbAlbumInfo(int16_t Drive, int16_t Field) {
  return discInfo().field(Drive, Field);
}

QString ActiveSoundRecorderCd::CddbTrackTitle(int16_t Drive, int16_t Track) {
  return discInfo().trackTitle(Drive, Track);
}

QString ActiveSoundRecorderCd::CddbCoverArtFile(int16_t Drive, int16_t Kind) {
  return discInfo().picturePath(Drive, Kind);
}

// Gathers the tags through the engine's getters and requests no query itself, so album data has to
// have been asked for beforehand.
QList<QPair<QString, QString>> ActiveSoundRecorderCd::cdRipTags(int16_t Drive, int16_t Track) {
  auto& info = discInfo();
  const QString year = info.field(Drive, discinfo::DiscInfo::FieldYear);
  // A year of "0" stands for none and becomes a null string: the date entry stays in the list,
  // with an empty value instead of year 0. Track 3 gives the text "3".
  return {{"artist", info.field(Drive, discinfo::DiscInfo::FieldArtist)},
          {"title", info.trackTitle(Drive, Track)},
          {"album", info.field(Drive, discinfo::DiscInfo::FieldAlbum)},
          {"date", year == "0" ? QString() : year},
          {"genre", info.field(Drive, discinfo::DiscInfo::FieldGenre)},
          {"track", QString::number(Track)}};
}

}  // namespace recorder
