#include "fuzz/targets/Readers.h"
#include "fuzz/targets/Scratch.h"
#include "platform/ui/RtfText.h"

namespace readerfuzz {

int Rtf(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  // No input makes more characters than it has bytes.
  check(platform::ui::rtfToPlainText(bytes).size() <= bytes.size());
  check(platform::ui::decodeTextFile(bytes).size() <= bytes.size());
  return 0;
}

}  // namespace readerfuzz
