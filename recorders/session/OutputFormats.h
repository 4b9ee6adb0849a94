#pragma once
// The output formats of the recorder windows: the positions of the format list, the encode-mode
// list of each kind with its default position and file extension, and the encoder settings a
// mode position writes into the recorder control's catalogue just before a recording.
#include "components/audio/EncodeFormats.h"

#include <QString>
#include <QStringList>

namespace recorders {

// The EncodeFormatKind of format-list position 0-16 (WAV, MP3, WMA, OGG, AAC, AIFF, AU, PAF,
// SVX, second WAV encoder, VOC, SF, W64, PVF, CAF, RAW, FLAC); 0 for any other position.
int OutputFormatKind(int position);

struct EncodeModeChoice {
  QStringList names;        // the entries of the encode-mode list
  int defaultPosition = -1;  // selected after filling; -1 = none
  QString extension;        // with its dot; "" for kind 0
};
// The encode-mode list of a kind: fixed captions for MP3 and Ogg Vorbis, the encoder's own list
// for the others. A list shorter than the default position selects its last entry.
EncodeModeChoice EncodeModesOf(int kind);

// The settings of `kind` at mode `position`, as Record writes them.
void ApplyEncoderSettings(audio::EncodeFormats& formats, int kind, int position);

}  // namespace recorders
