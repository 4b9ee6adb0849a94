/*
 * Looks up the album, artist, track titles and cover of a CD without blocking on the network.
 * query reads the table of contents, then a worker tries the store and the servers and posts an
 * Answer back; deliver takes it, may ask the user, emits infoReady and starts fetchCover, which
 * ends in pictureReady. Workers never touch discs_: they get copies and send results through
 * queued calls to the object's own thread. Each query raises the drive's generation, and a result
 * carrying an older number is dropped.
 */
#include "components/discinfo/DiscInfo.h"

#include "components/cd/CdDrives.h"
#include "components/discinfo/HttpGet.h"
#include "components/discinfo/frmDiscEntry.h"
#include "platform/core/Paths.h"
#include "platform/core/SettingsStore.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QStandardPaths>

#include <atomic>
#include <list>
#include <thread>

namespace discinfo {

namespace {

constexpr const char* kKey = "SOFTWARE\\AudioSuite\\DiscInfo";
constexpr const char* kDefaultServers = "https://gnudb.gnudb.org/~cddb/cddb.cgi";
constexpr qint64 kMaxReplyBytes = 256 * 1024;
constexpr qint64 kMaxCoverBytes = 8 * 1024 * 1024;
constexpr int kMaxCoverSide = 4096;

// The fallback serves only when the value can't be read: one stored as empty comes back empty, so
// an empty Servers leaves query with nobody to ask.
QString setting(const QString& name, const QString& fallback = {}) {
  platform::SettingsStore::Value v;
  if (platform::SettingsStore::instance().value(kKey, name, v) != platform::SettingsStore::Status::Ok) return fallback;
  return v.data;
}

HttpLimits limits(qint64 maxBytes) {
  HttpLimits l;
  l.connectTimeoutMs = std::clamp(setting("ConnectTimeoutMs", "10000").toInt(), 100, 120000);
  // Text that is no number reads as 0 and is raised to 100 ms; passed on as 0 it would turn
  // libcurl's total timeout off.
  l.totalTimeoutMs = std::clamp(setting("TimeoutMs", "30000").toInt(), 100, 600000);
  l.maxBytes = maxBytes;
  return l;
}

QStringList servers() {
  QStringList out;
  for (const QString& s : setting("Servers", kDefaultServers).split(';', Qt::SkipEmptyParts))
    if (!s.trimmed().isEmpty()) out << s.trimmed();
  return out;
}

// Words joined with '+', each percent-encoded, as CDDB over HTTP takes them.
QString plusJoined(const QStringList& words) {
  QStringList enc;
  for (const QString& w : words) enc << urlEncoded(w);
  return enc.join('+');
}

// Neutral identification: never the real user or host name.
QString handshake() {
  QString name = QCoreApplication::applicationName().trimmed();
  if (name.isEmpty()) name = "audio-suite";
  QString version = QCoreApplication::applicationVersion().trimmed();
  if (version.isEmpty()) version = "1.0";
  return "&hello=" + plusJoined({"user", "localhost", name, version}) + "&proto=6";
}

QString commandUrl(const QString& server, const QStringList& command) {
  return server + (server.contains('?') ? "&" : "?") + "cmd=" + plusJoined(command) + handshake();
}

// id has to come from discId, eight hex digits worked out from the disc itself. It becomes the
// file name, so text from a reply must not be used here.
QString storePath(const QString& id) {
  return QDir(DiscInfo::storeFolder()).filePath(id);
}

// The text of a reply whose first line is the status.
QString bodyAfterStatus(const QString& reply) {
  const int nl = reply.indexOf('\n');
  // Without a newline there is no body; the empty text then fails in parseXmcd for want of a
  // DTITLE.
  return nl < 0 ? QString() : reply.mid(nl + 1);
}

}  // namespace

struct DiscInfo::Answer {
  enum Kind { Found, NotFound, Failed } kind = Failed;
  DiscEntry entry;
  QString cover;  // cover answers: the written file, "" when none
};

// Threads of the transfers; stopped and joined when the engine goes.
struct DiscInfo::Workers {
  std::atomic<bool> stop{false};
  struct Job {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
  };
  std::list<Job> jobs;

  void run(std::function<void()> fn) {
    // Finished threads are joined here, so the list does not grow with each query. The join has to
    // come before the erase, as destroying a joinable std::thread ends the program.
    for (auto it = jobs.begin(); it != jobs.end();) {
      if (it->done->load()) {
        it->thread.join();
        it = jobs.erase(it);
      } else {
        ++it;
      }
    }
    Job& job = jobs.emplace_back();
    job.thread = std::thread([fn = std::move(fn), done = job.done] {
      fn();
      *done = true;
    });
  }
  ~Workers() {
    // The flag goes up before the joins: httpGet polls it, so running transfers break off instead
    // of lasting until their timeout.
    stop = true;
    for (Job& j : jobs) j.thread.join();
  }
};

namespace {


// A missing file and one without a DTITLE both give nullopt, and query goes on to the servers.
std::optional<DiscEntry> fromStore(const QString& id, int tracks) {
  QFile f(storePath(id));
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return parseXmcd(QString::fromUtf8(f.read(kMaxReplyBytes)), tracks);
}

void toStore(const QString& id, const cd::Toc& toc, const DiscEntry& entry) {
  QDir().mkpath(DiscInfo::storeFolder());
  // QSaveFile puts the new file in place only on commit, so a lookup on another thread does not
  // read half an entry. A failed write is ignored: the answer still goes out, and a later query
  // asks again.
  QSaveFile f(storePath(id));
  if (f.open(QIODevice::WriteOnly)) {
    f.write(toXmcd(id, toc, entry).toUtf8());
    f.commit();
  }
}

}  // namespace

DiscInfo::DiscInfo(QObject* parent) : QObject(parent), workers_(std::make_unique<Workers>()) {
  manual_ = [](DiscEntry& entry) {
    frmDiscEntry form;
    return form.edit(entry);
  };
}

// Defined here because Workers is incomplete in the header. workers_ is the last member and so the
// first destroyed: all threads are joined while discs_ still exists, and answers they posted are
// dropped with the QObject.
DiscInfo::~DiscInfo() = default;

QString DiscInfo::storeFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath("audio-suite/cddb");
}

void DiscInfo::fetchServers() {
  const QStringList list = servers();
  const HttpLimits l = limits(kMaxReplyBytes);
  auto* stop = &workers_->stop;
  workers_->run([this, list, l, stop] {
    bool found = false;
    for (const QString& s : list) {
      const HttpReply r = httpGet(commandUrl(s, {"stat"}), l, stop);
      // Any three-digit status counts as an answer, even an error code, and one such server is
      // enough. With no servers set, found stays false.
      if (r.ok && statusOf(decodeReply(r.body)) > 0) {
        found = true;
        break;
      }
    }
    QMetaObject::invokeMethod(this, [this, found] { emit serversReady(found); }, Qt::QueuedConnection);
  });
}

void DiscInfo::query(int drive) {
  Disc& disc = discs_[drive];
  const unsigned generation = ++disc.generation;
  // Until the new answer arrives the getters show nothing of the previous disc: field and
  // trackTitle look at ok, picturePath at the cleared cover.
  disc.ok = false;
  disc.cover.clear();
  const int rc = cd::CdDrives::instance().readToc(drive, disc.toc);
  if (rc != cd::Ok || disc.toc.audio.isEmpty()) {
    // Posted rather than delivered at once, so infoReady comes after query has returned here too.
    auto failed = std::make_shared<Answer>();
    QMetaObject::invokeMethod(this, [this, drive, generation, failed] { deliver(drive, generation, failed); },
                              Qt::QueuedConnection);
    return;
  }
  const cd::Toc toc = disc.toc;
  const QStringList list = servers();
  const HttpLimits l = limits(kMaxReplyBytes);
  auto* stop = &workers_->stop;
  workers_->run([this, drive, generation, toc, list, l, stop] {
    auto answer = std::make_shared<Answer>();
    const QString id = discId(toc);
    const int tracks = int(toc.trackStartsLba.size());
    if (auto stored = fromStore(id, tracks)) {
      answer->kind = Answer::Found;
      answer->entry = *stored;
    } else {
      bool noMatch = false, failed = false;
      for (const QString& server : list) {
        if (stop->load()) break;
        const HttpReply q = httpGet(commandUrl(server, queryCommand(toc).split(' ')), l, stop);
        if (!q.ok) {
          // An unreachable server is not a failure: when none can be reached the answer becomes
          // NotFound and the user may type the disc in.
          failed = failed || !q.unreachable;
          continue;
        }
        const QString qText = decodeReply(q.body);
        if (statusOf(qText) == 202) {
          noMatch = true;
          continue;
        }
        const auto match = pickMatch(qText);
        if (!match) {
          failed = true;
          continue;
        }
        const HttpReply r = httpGet(commandUrl(server, {"cddb", "read", match->category, match->discId}), l, stop);
        const QString rText = r.ok ? decodeReply(r.body) : QString();
        const auto entry = statusOf(rText) == 210 ? parseXmcd(bodyAfterStatus(rText), tracks, match->category)
                                                  : std::nullopt;
        if (!entry) {
          failed = true;
          continue;
        }
        answer->kind = Answer::Found;
        answer->entry = *entry;
        toStore(id, toc, *entry);
        break;
      }
      // One clear 202 outweighs failures elsewhere: a 202 and a timeout end as NotFound, a timeout
      // alone as Failed.
      if (answer->kind != Answer::Found) answer->kind = failed && !noMatch ? Answer::Failed : Answer::NotFound;
    }
    QMetaObject::invokeMethod(this, [this, drive, generation, answer] { deliver(drive, generation, answer); },
                              Qt::QueuedConnection);
  });
}

void DiscInfo::deliver(int drive, unsigned generation, std::shared_ptr<Answer> answer) {
  Disc& disc = discs_[drive];
  if (disc.generation != generation) return;  // superseded by a newer query of the drive
  if (answer->kind == Answer::NotFound) {
    DiscEntry entry;
    entry.artist = disc.toc.albumPerformer;
    entry.album = disc.toc.albumTitle;
    for (int t = 0; t < disc.toc.trackStartsLba.size(); ++t) entry.titles << QString("Track %1").arg(t + 1, 2, 10, QChar('0'));
    // CD-Text titles replace the defaults. entry.titles has a place for data tracks too, so the
    // index comes from discNumber, not from the position in audio.
    for (const cd::AudioTrack& a : disc.toc.audio)
      if (!a.title.isEmpty()) entry.titles[a.discNumber - disc.toc.firstTrack] = a.title;
    const bool ok = manual_ && manual_(entry);
    if (disc.generation != generation) return;  // a newer query came while the window was open
    if (ok) {
      toStore(discId(disc.toc), disc.toc, entry);
      answer->kind = Answer::Found;
      answer->entry = entry;
    }
  }
  disc.ok = answer->kind == Answer::Found;
  if (disc.ok) disc.entry = answer->entry;
  emit infoReady(drive, disc.ok);
  if (disc.ok) {
    fetchCover(drive, generation);
  } else {
    emit pictureReady(drive, NoPicture);
  }
}

void DiscInfo::fetchCover(int drive, unsigned generation) {
  const Disc& disc = discs_[drive];
  QString address = setting("CoverAddress");
  if (address.trimmed().isEmpty()) {
    QMetaObject::invokeMethod(
        this, [this, drive, generation] { if (discs_[drive].generation == generation) emit pictureReady(drive, NoPicture); },
        Qt::QueuedConnection);
    return;
  }
  // The values are percent-encoded, braces included, so an artist named {album} is not replaced
  // again by the next step.
  address.replace("{discid}", urlEncoded(discId(disc.toc)))
      .replace("{artist}", urlEncoded(disc.entry.artist))
      .replace("{album}", urlEncoded(disc.entry.album));
  const QString target = platform::paths::scratchFile(QString("discinfo-cover-%1.png").arg(drive));
  const HttpLimits l = limits(kMaxCoverBytes);
  auto* stop = &workers_->stop;
  workers_->run([this, drive, generation, address, target, l, stop] {
    QString written;
    const HttpReply r = httpGet(address, l, stop);
    if (r.ok) {
      QBuffer buffer;
      buffer.setData(r.body);
      buffer.open(QIODevice::ReadOnly);
      QImageReader reader(&buffer);
      // The limit is in megabytes: 4 bytes for each of 4096 x 4096 pixels make 64, plus 1 gives
      // 65.
      reader.setAllocationLimit(int(4LL * kMaxCoverSide * kMaxCoverSide / (1024 * 1024)) + 1);
      // The size is asked before decoding, so an oversized picture, or one whose size can't be
      // told, is turned down without reading its pixels.
      const QSize size = reader.size();
      if (reader.canRead() && size.isValid() && size.width() <= kMaxCoverSide && size.height() <= kMaxCoverSide) {
        const QImage image = reader.read();
        QSaveFile out(target);
        if (!image.isNull() && out.open(QIODevice::WriteOnly) && image.save(&out, "PNG") && out.commit()) written = target;
      }
    }
    QMetaObject::invokeMethod(
        this,
        [this, drive, generation, written] {
          Disc& d = discs_[drive];
          if (d.generation != generation) return;
          d.cover = written;
          emit pictureReady(drive, written.isEmpty() ? NoPicture : FrontCover);
        },
        Qt::QueuedConnection);
  });
}

QString DiscInfo::field(int drive, int field) const {
  const auto it = discs_.find(drive);
  if (it == discs_.end() || !it->ok) return field == FieldYear ? QStringLiteral("0") : QString();
  switch (field) {
    case FieldAlbum: return it->entry.album;
    case FieldArtist: return it->entry.artist;
    case FieldYear: return it->entry.year;
    case FieldGenre: return it->entry.genre;
    default: return {};
  }
}

QString DiscInfo::trackTitle(int drive, int track) const {
  const auto it = discs_.find(drive);
  if (it == discs_.end() || !it->ok || track < 1 || track > it->toc.audio.size()) return {};
  // track counts audio tracks, while titles cover all tracks. After one leading data track, audio
  // track 1 has discNumber 2 and, with firstTrack 1, reads titles[1]; an index outside the list
  // gives an empty text.
  return it->entry.titles.value(it->toc.audio[track - 1].discNumber - it->toc.firstTrack);
}

QString DiscInfo::picturePath(int drive, int kind) const {
  const auto it = discs_.find(drive);
  return it != discs_.end() && kind == FrontCover ? it->cover : QString();
}

}  // namespace discinfo
