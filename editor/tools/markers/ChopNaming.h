#pragma once
// Naming and bounds of the visual chopper's pieces: piece i runs from marker i to marker i + 1
// and is written as <folder>/<prefix>_<i>.wav (or .mp3), the number without leading zeros.
#include <QString>
#include <cstdint>

namespace quorvel {

// The output file of piece `piece` in `folder` (a native path).
QString PieceFileName(const QString& folder, const QString& prefix, int piece, bool mp3);
// A piece that starts at sample 0 starts at sample 1.
inline int64_t PieceStart(int64_t markerPosition) { return markerPosition == 0 ? 1 : markerPosition; }
// A piece with nothing between its bounds is not written: saving an empty selection would write
// the whole sound under the piece's name.
inline bool PieceHasSound(int64_t start, int64_t end) { return end > start; }

}  // namespace quorvel
