#pragma once
// A file opened once for a list probe: the length from its header and its title tag are both read
// through it. Its first and last blocks, where the tags and the first frames lie, are read once;
// TagLib reads through it as through its own file stream, without a system call per seek and read.
#include <QByteArray>
#include <QString>
#include <taglib/tiostream.h>

namespace player {

class ProbeFile final : public TagLib::IOStream {
public:
  // Opens a regular file only: a pipe or a device is never opened.
  explicit ProbeFile(const QString& path);
  ~ProbeFile() override;
  ProbeFile(const ProbeFile&) = delete;
  ProbeFile& operator=(const ProbeFile&) = delete;

  bool opened() const { return fd_ >= 0; }
  qint64 size() const { return size_; }  // -1 when not opened
  // Up to `n` bytes from `pos` on (fewer at the end of the file).
  QByteArray bytes(qint64 pos, qint64 n) const;

  // TagLib's stream, read-only, seeking as its file stream does.
  TagLib::FileName name() const override { return name_.constData(); }
  TagLib::ByteVector readBlock(unsigned long length) override;
  void writeBlock(const TagLib::ByteVector&) override {}
  void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
  void removeBlock(unsigned long, unsigned long) override {}
  bool readOnly() const override { return true; }
  bool isOpen() const override { return opened(); }
  void seek(long offset, Position p = Beginning) override;
  long tell() const override { return long(pos_); }
  long length() override { return long(size_); }
  void truncate(long) override {}

private:
  static constexpr qint64 kBlock = 4096;
  QByteArray pread(qint64 pos, qint64 n) const;

  QByteArray name_;
  int fd_ = -1;
  qint64 size_ = -1;
  qint64 pos_ = 0;
  QByteArray first_;         // from 0
  mutable QByteArray last_;  // the last block, read when first asked for
  qint64 lastAt_ = 0;
};

}  // namespace player
