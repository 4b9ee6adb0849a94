#pragma once
// The engine's file handle: open an existing file, checked positional reads and writes, set length,
// and the safe rewrite (temporary file in the same folder, streamed copy, rename over the original).
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace mdlID3 {

class ID3File {
public:
  ID3File() = default;
  ~ID3File();
  ID3File(const ID3File&) = delete;
  ID3File& operator=(const ID3File&) = delete;

  bool openRead(const QString& path);
  // Refuses a read-only file (no owner write bit) unless clearReadOnly makes it writable first.
  bool openReadWrite(const QString& path, bool clearReadOnly);
  void close();
  bool isOpen() const { return fd_ >= 0; }

  // -1 when the length cannot be read.
  int64_t length() const;
  // Reads up to n bytes at off; the bytes the file cannot supply are zeros. False on an I/O error.
  bool readZeroFilled(int64_t off, void* buf, int64_t n) const;
  // Exactly n bytes or false.
  bool readExact(int64_t off, void* buf, int64_t n) const;
  bool writeAt(int64_t off, const void* buf, int64_t n);
  bool setLength(int64_t len);
  bool sync();

  // Replaces the file's contents with `head` followed by its own bytes from `from` to the end,
  // through a temporary file in the same folder that is flushed and renamed over the original
  // (mode bits kept). The original is untouched on any failure. The file stays open (old inode).
  bool replaceWith(const QByteArray& head, int64_t from, void* buffer, int64_t bufferSize);

private:
  int fd_ = -1;
  QString path_;
};

}  // namespace mdlID3
