/*
 * Keeps one indexed list of physical CD drives and CUE images, and answers for each what disc it
 * holds, how long its tracks are and whether a reader has it. The list is built by the first call
 * that looks a drive up and replaced as a whole by a rescan, so an index belongs to one build of
 * it. A table of contents goes from libcdio through validation into the drive's cache, where
 * length queries find it without touching the disc. One recursive mutex guards the list and the
 * drive flags; the tray movement of a real drive runs outside it.
 */
#include "components/cd/CdDrives.h"

#include "components/cd/Cdio.h"
#include "platform/core/SettingsStore.h"

#include <QFileInfo>
#include <QtEndian>


namespace cd {

struct CdDrives::Drive {
  QString source;  // device node or .cue path
  bool image = false;
  QString name;
  bool doorOpen = false;
  // Set when an image's door opens and cleared by acquireReader, so opening and closing it between
  // two reads still ends the running reader.
  bool removedSinceRead = false;
  bool reading = false;
  // Anything but Ok replaces the result of readToc and acquireReader; a rescan builds new Drives
  // and so drops it.
  int forced = Ok;
  // Says whether toc may be handed out. The empty table of a drive without a disc counts too, so
  // cachedToc need not read that drive again.
  bool haveToc = false;
  Toc toc;
};

namespace {

QString settingText(const QString& name) {
  platform::SettingsStore::Value v;
  if (platform::SettingsStore::instance().value(kCdSettingsKey, name, v) != platform::SettingsStore::Status::Ok)
    return {};
  return v.data;
}

// A missing setting reads as empty text, which toInt rejects just as it rejects "abc"; both end in
// the fallback.
int settingNumber(const QString& name, int fallback) {
  bool ok = false;
  int n = settingText(name).toInt(&ok);
  return ok ? n : fallback;
}

// A set variable wins even when empty, which gives no images. Parts are trimmed, so "a.cue;
// ;b.cue" yields two paths.
QStringList imagePaths() {
  QString list = qEnvironmentVariableIsSet("SUITE_CD_IMAGES") ? qEnvironmentVariable("SUITE_CD_IMAGES")
                                                               : settingText("Images");
  QStringList out;
  for (const QString& p : list.split(';', Qt::SkipEmptyParts))
    if (!p.trimmed().isEmpty()) out << p.trimmed();
  return out;
}

// Any value of the variable but "0", an empty one included, turns real drives on without asking
// the setting.
bool hardwareWanted() {
  if (qEnvironmentVariableIsSet("SUITE_CD_HARDWARE")) return qEnvironmentVariable("SUITE_CD_HARDWARE") != "0";
  return settingNumber("Hardware", 1) != 0;
}

QString hardwareName(const Cdio& lib, const char* device) {
  QString name;
  if (CdIo_t* p = lib.open(device, DRIVER_DEVICE)) {
    cdio_hwinfo_t hw{};
    if (lib.get_hwinfo(p, &hw))
      name = (QString::fromLatin1(hw.psz_vendor).trimmed() + " " + QString::fromLatin1(hw.psz_model).trimmed()).trimmed();
    lib.destroy(p);
  }
  return name.isEmpty() ? QString::fromLocal8Bit(device) : name;
}

QString cdText(const Cdio& lib, cdtext_t* text, cdtext_field_t field, track_t track) {
  if (!text) return {};
  const char* s = lib.cdtext_get_const(text, field, track);
  return s ? QString::fromUtf8(s).trimmed() : QString();
}

// The table of an open disc; NotReady when the track starts do not make sense (an image whose
// BIN is shorter than its CUE says, a damaged table).
int tocOf(const Cdio& lib, CdIo_t* p, Toc& out) {
  // Cleared first and filled only after all starts have passed, so a NotReady return leaves an
  // empty table.
  out = Toc{};
  const track_t first = lib.get_first_track_num(p);
  const track_t n = lib.get_num_tracks(p);
  if (first == CDIO_INVALID_TRACK || n == CDIO_INVALID_TRACK || n == 0) return Ok;  // no disc
  const lsn_t leadOut = lib.get_track_lsn(p, CDIO_CDROM_LEADOUT_TRACK);
  if (leadOut == CDIO_INVALID_LSN) return NotReady;
  std::vector<lsn_t> starts;
  for (track_t t = first; t < first + n; ++t) {
    lsn_t s = lib.get_track_lsn(p, t);
    // Starts must rise strictly and stay below the lead-out: the lengths below are differences of
    // neighbours and would otherwise be zero or negative.
    if (s == CDIO_INVALID_LSN || s < 0 || s >= leadOut || (!starts.empty() && s <= starts.back())) return NotReady;
    starts.push_back(s);
  }
  cdtext_t* text = lib.get_cdtext(p);
  out.firstTrack = first;
  for (track_t i = 0; i < n; ++i) {
    const track_t t = first + i;
    out.trackStartsLba << starts[i] + kLeadInSectors;
    // Data tracks keep their place in trackStartsLba but get no audio entry: with data in track 1,
    // audio[0] has discNumber 2.
    if (lib.get_track_format(p, t) != TRACK_FORMAT_AUDIO) continue;
    AudioTrack a;
    a.discNumber = t;
    a.startLsn = starts[i];
    // With starts 0, 15000 and 33000 and a lead-out at 50000, the lengths are 15000, 18000 and
    // 17000 sectors, and the LBA starts 150, 15150 and 33150.
    a.sectors = (i + 1 < n ? starts[i + 1] : leadOut) - starts[i];
    a.title = cdText(lib, text, CDTEXT_FIELD_TITLE, t);
    a.performer = cdText(lib, text, CDTEXT_FIELD_PERFORMER, t);
    out.audio << a;
  }
  out.leadOutLba = leadOut + kLeadInSectors;
  out.albumTitle = cdText(lib, text, CDTEXT_FIELD_TITLE, 0);
  out.albumPerformer = cdText(lib, text, CDTEXT_FIELD_PERFORMER, 0);
  return Ok;
}

}  // namespace

CdDrives& CdDrives::instance() {
  static CdDrives drives;
  return drives;
}

// Real drives are probed before the lock is taken here, though a call through ensureScanned holds
// it already. New Drives start without cached tables or forced results.
void CdDrives::rescan() {
  std::vector<std::shared_ptr<Drive>> found;
  const Cdio* lib = hardwareWanted() ? cdio() : nullptr;
  if (lib) {
    if (char** devices = lib->get_devices(DRIVER_DEVICE)) {
      for (char** d = devices; *d; ++d) {
        auto drive = std::make_shared<Drive>();
        drive->source = QString::fromLocal8Bit(*d);
        drive->name = hardwareName(*lib, *d);
        found.push_back(drive);
      }
      lib->free_device_list(devices);
    }
  }
  std::lock_guard lock(mutex_);
  for (const QString& path : imagePaths()) {
    auto drive = std::make_shared<Drive>();
    drive->source = QFileInfo(path).absoluteFilePath();
    drive->image = true;
    drive->name = "Image " + QFileInfo(path).fileName();
    // Matched by path, so reordering the image list does not close an open door.
    for (const auto& old : drives_)
      if (old->image && old->source == drive->source) drive->doorOpen = old->doorOpen;
    found.push_back(drive);
  }
  // A reader running on a drive keeps its own Drive alive through releaseReader's lookup by index;
  // its flags are carried over so the lock stays held.
  for (size_t i = 0; i < found.size() && i < drives_.size(); ++i)
    if (drives_[i]->source == found[i]->source) found[i]->reading = drives_[i]->reading;
  drives_ = std::move(found);
  scanned_ = true;
}

// Callers hold mutex_ and rescan locks it again, which works only because the mutex is recursive.
void CdDrives::ensureScanned() {
  if (!scanned_) rescan();
}

// The pointer is good only while the caller holds mutex_, since a rescan replaces the list. A
// negative index is caught before the cast to size_t.
CdDrives::Drive* CdDrives::find(int drive) {
  ensureScanned();
  return drive >= 0 && size_t(drive) < drives_.size() ? drives_[size_t(drive)].get() : nullptr;
}

int CdDrives::count() {
  std::lock_guard lock(mutex_);
  ensureScanned();
  return int(drives_.size());
}

QString CdDrives::name(int drive) {
  std::lock_guard lock(mutex_);
  Drive* d = find(drive);
  return d ? d->name : QString();
}

QChar CdDrives::letter(int drive) {
  std::lock_guard lock(mutex_);
  // 'D' + 22 is 'Z', so index 22 is the last with a letter; later drives get a null QChar.
  return find(drive) && drive < 23 ? QChar('D' + drive) : QChar();
}

bool CdDrives::isImage(int drive) {
  std::lock_guard lock(mutex_);
  Drive* d = find(drive);
  return d && d->image;
}

QString CdDrives::source(int drive) {
  std::lock_guard lock(mutex_);
  Drive* d = find(drive);
  return d ? d->source : QString();
}

CdIo_t* CdDrives::openSource(int drive) {
  std::lock_guard lock(mutex_);
  Drive* d = find(drive);
  const Cdio* lib = cdio();
  if (!d || !lib) return nullptr;
  return d->image ? lib->open_cue(QFile::encodeName(d->source).constData())
                  : lib->open(QFile::encodeName(d->source).constData(), DRIVER_DEVICE);
}

// Needs mutex_ held. The cached table is dropped first, so a failed read leaves none behind and
// the next cachedToc tries again.
int CdDrives::readTocLocked(Drive& d, Toc& out) {
  out = Toc{};
  d.haveToc = false;
  if (d.image && d.doorOpen) return Ok;
  const Cdio* lib = cdio();
  if (!lib) return NotReady;
  CdIo_t* p = d.image ? lib->open_cue(QFile::encodeName(d.source).constData())
                      : lib->open(QFile::encodeName(d.source).constData(), DRIVER_DEVICE);
  if (!p) return NotReady;
  int rc = Ok;
  if (!d.image && lib->mmc_get_tray_status(p) == 1) rc = Ok;  // open tray: no disc
  else rc = tocOf(*lib, p, out);
  lib->destroy(p);
  if (rc == Ok) {
    d.toc = out;
    d.haveToc = true;
  }
  return rc;
}

int CdDrives::readToc(int drive, Toc& out) {
  std::lock_guard lock(mutex_);
  Drive* d = find(drive);
  if (!d) return InvalidTrack;
  if (d->forced != Ok) return d->forced;
  return readTocLocked(*d, out);
}

int CdDrives::trackCount(int drive) {
  Toc toc;
  int rc = readToc(drive, toc);
  return rc == Ok ? int(toc.audio.size()) : rc;
}

int CdDrives::cachedToc(int drive, Toc& out) {
  std::lock_guard lock(mutex_);
  Drive* d = find(drive);
  if (!d) return InvalidTrack;
  if (d->haveToc) {
    out = d->toc;
    return Ok;
  }
  if (d->forced != Ok) return d->forced;
  return readTocLocked(*d, out);
}

double CdDrives::trackSeconds(int drive, int track) {
  Toc toc;
  if (cachedToc(drive, toc) != Ok || track < 1 || track > toc.audio.size()) return 0;
  return toc.audio[track - 1].seconds();
}

int CdDrives::door(int drive, int close) {
  std::unique_lock lock(mutex_);
  Drive* d = find(drive);
  if (!d) return InvalidTrack;
  if (d->image) {
    const bool open = close == 0;
    if (open && !d->doorOpen) d->removedSinceRead = true;
    d->doorOpen = open;
    d->haveToc = false;
    return Ok;
  }
  // Copied while locked: once the lock is released, a rescan may replace the list and leave d
  // dangling.
  const QByteArray device = QFile::encodeName(d->source);
  d->haveToc = false;
  lock.unlock();  // a tray takes seconds to move; other drives stay usable meanwhile
  const Cdio* lib = cdio();
  if (!lib) return NotReady;
  if (close == 0) {
    CdIo_t* p = lib->open(device.constData(), DRIVER_DEVICE);
    if (!p) return NotReady;
    return lib->eject_media(&p) == DRIVER_OP_SUCCESS ? Ok : NotReady;  // frees p
  }
  driver_id_t driver = DRIVER_DEVICE;
  return lib->close_tray(device.constData(), &driver) == DRIVER_OP_SUCCESS ? Ok : NotReady;
}

// Reads the table again through trackCount, which also renews the cache; a disc without audio
// tracks counts 0 and so gives 0.
int CdDrives::discState(int drive) {
  // A busy drive still holds its disc.
  const int n = trackCount(drive);
  return n > 0 || n == DriveBusy ? 1 : 0;
}

int CdDrives::acquireReader(int drive) {
  std::lock_guard lock(mutex_);
  Drive* d = find(drive);
  if (!d) return InvalidTrack;
  if (d->forced != Ok) return d->forced;
  if (d->reading) return DriveBusy;
  d->reading = true;
  d->removedSinceRead = false;
  return Ok;
}

void CdDrives::releaseReader(int drive) {
  std::lock_guard lock(mutex_);
  if (Drive* d = find(drive)) d->reading = false;
}

// An index no longer listed counts as removed; a listed real drive gives false whatever its tray
// does.
bool CdDrives::discRemoved(int drive) {
  std::lock_guard lock(mutex_);
  Drive* d = find(drive);
  return !d || (d->image && (d->doorOpen || d->removedSinceRead));
}

int CdDrives::paranoiaMode() {
  return settingNumber("ParanoiaMode", PARANOIA_MODE_FULL);
}

// Clamped after the fallback: 0 becomes 1 and 500 becomes 200.
int CdDrives::paranoiaRetries() {
  return std::clamp(settingNumber("ParanoiaRetries", 20), 1, 200);
}

void CdDrives::forceResult(int drive, int code) {
  std::lock_guard lock(mutex_);
  if (Drive* d = find(drive)) d->forced = code;
}

}  // namespace cd
