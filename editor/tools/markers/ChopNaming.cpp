/*
 * Builds one piece's path; an empty prefix still leaves the underscore, as in _1.wav for piece 1.
 */
#include "editor/tools/markers/ChopNaming.h"

#include "platform/core/Paths.h"

namespace quorvel {

QString PieceFileName(const QString& folder, const QString& prefix, int piece, bool mp3) {
  const QString name = prefix + "_" + QString::number(piece) + (mp3 ? ".mp3" : ".wav");
  return platform::paths::join(folder, name);
}

}  // namespace quorvel
