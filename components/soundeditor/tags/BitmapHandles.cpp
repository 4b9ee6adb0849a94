/*
 * Keeps images in one process-wide map, with a mutex held through each operation so that threads
 * can share it. Lookups return a QImage by value, which stays valid after its handle is released.
 */
#include "components/soundeditor/tags/BitmapHandles.h"

#include <QMutex>
#include <unordered_map>

namespace soundeditor {

namespace {

struct Registry {
  QMutex mutex;
  std::unordered_map<int32_t, QImage> images;
  int32_t next = 0;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

int32_t storeBitmap(const QImage& image) {
  Registry& r = registry();
  QMutexLocker lock(&r.mutex);
  // Handles are never reused while live; 0 means "none" to every caller.
  do {
    // Going from INT32_MAX back to 1 avoids overflow and keeps handles positive; the loop then
    // skips numbers still in use.
    r.next = r.next == INT32_MAX ? 1 : r.next + 1;
  } while (r.images.count(r.next));
  r.images.emplace(r.next, image);
  return r.next;
}

QImage bitmapImage(int32_t handle) {
  Registry& r = registry();
  QMutexLocker lock(&r.mutex);
  auto it = r.images.find(handle);
  return it == r.images.end() ? QImage() : it->second;
}

bool releaseBitmap(int32_t handle) {
  Registry& r = registry();
  QMutexLocker lock(&r.mutex);
  return r.images.erase(handle) > 0;
}

int liveBitmapCount() {
  Registry& r = registry();
  QMutexLocker lock(&r.mutex);
  return int(r.images.size());
}

}  // namespace soundeditor
