#pragma once
// A scratch folder of this process (under $TMPDIR) for the entries that read files, removed at exit.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace readerfuzz {

QString scratchFolder();
// Writes the bytes to `name` in the scratch folder and returns its path.
QString putScratch(const QString& name, const uint8_t* data, size_t size);
// Aborts (a finding) when an invariant fails.
inline void check(bool ok);

}  // namespace readerfuzz

#include <cstdlib>
inline void readerfuzz::check(bool ok) {
  if (!ok) std::abort();
}
