#pragma once
// Picture bitmaps handed to callers as numbered handles. A handle belongs to whoever received it
// and is released once; releasing 0, an unknown or an already released handle does nothing and
// says so, so a second release can never free another caller's bitmap.
#include <QImage>
#include <cstdint>

namespace soundeditor {

int32_t storeBitmap(const QImage& image);
// The bitmap behind a live handle; a null image otherwise.
QImage bitmapImage(int32_t handle);
// True when the handle was live and is now freed.
bool releaseBitmap(int32_t handle);
// Handles given out and not yet released (tests check that none leak).
int liveBitmapCount();

}  // namespace soundeditor
