#pragma once
// Disc-information lookup, one engine behind the recorder's Cddb… members and the player's
// DiscInfo… members. Answers arrive as signals on the thread that made the engine, always after
// the call that asked has returned, and always name the drive they were asked for.
//
// Settings (key SOFTWARE\AudioSuite\DiscInfo):
//   "Servers"       CDDB-over-HTTP addresses separated by ';' (default
//                   "https://gnudb.gnudb.org/~cddb/cddb.cgi"); only these are ever asked.
//   "CoverAddress"  address of a front cover with {discid}, {artist} and {album} (URL-encoded);
//                   empty by default: no cover is fetched.
//   "ConnectTimeoutMs", "TimeoutMs"  per request (default 10000 and 30000).
// The handshake says "user" on "localhost" and the program's name and version; never the real
// user or host. Replies are data only: texts are never paths or markup, and a cover is decoded
// and written again under our own name in the private scratch folder.
//
// A query looks in the local store first (one xmcd file per disc id in
// $XDG_DATA_HOME/audio-suite/cddb), then asks the servers (cddb query, then cddb read of the first
// exact match, else of the first inexact one). When no server knows the disc, or none can be
// reached, the user enters it by hand (frmDiscEntry): OK answers success and is stored, Cancel
// answers failure. A server that fails (error status, malformed, too large or too slow reply)
// gives a failure answer. A new query of a drive supersedes its older one.
#include "components/cd/CdToc.h"
#include "components/discinfo/Xmcd.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace discinfo {

class DiscInfo : public QObject {
  Q_OBJECT
public:
  enum Field : int { FieldAlbum = 0, FieldArtist = 1, FieldYear = 2, FieldGenre = 3 };
  enum PictureKind : int { NoPicture = 0, FrontCover = 1 };

  explicit DiscInfo(QObject* parent = nullptr);
  ~DiscInfo() override;  // stops the transfers running and waits for them

  // Asks every server with a light request; serversReady(found) with found = any answered.
  void fetchServers();
  // Looks up the disc in `drive`: infoReady(drive, ok), then pictureReady(drive, kind).
  void query(int drive);
  // The answer of a drive: field texts ("0" as the year when none), titles of audio tracks
  // (from 1), the cover file ("" when none).
  QString field(int drive, int field) const;
  QString trackTitle(int drive, int track) const;
  QString picturePath(int drive, int kind) const;

  // How a disc no server knows is entered; by default the frmDiscEntry window. Tests replace it.
  using ManualEntry = std::function<bool(DiscEntry& entry)>;
  void setManualEntry(ManualEntry entry) { manual_ = std::move(entry); }

  // The store folder of answers (created on the way).
  static QString storeFolder();

signals:
  void serversReady(bool found);
  void infoReady(int drive, bool ok);
  void pictureReady(int drive, int kind);

private:
  struct Answer;
  struct Workers;
  void deliver(int drive, unsigned generation, std::shared_ptr<Answer> answer);
  void fetchCover(int drive, unsigned generation);

  struct Disc {
    unsigned generation = 0;
    bool ok = false;
    cd::Toc toc;
    DiscEntry entry;
    QString cover;
  };
  QMap<int, Disc> discs_;
  ManualEntry manual_;
  std::unique_ptr<Workers> workers_;
};

}  // namespace discinfo
