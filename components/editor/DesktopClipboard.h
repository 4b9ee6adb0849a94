#pragma once
// The desktop clipboard's audio: a WAV file under audio/wav. Every component that copies sound
// to other programs or pastes theirs goes through here (the editor's clipboard of its own is
// EditorClipboard).
#include <QByteArray>

namespace desktopclipboard {

// The WAV bytes the clipboard holds (audio/wav, audio/x-wav or audio/wave); empty when none.
QByteArray wav();
// Replaces the clipboard's content with this WAV file. False without a clipboard.
bool setWav(const QByteArray& image);

}  // namespace desktopclipboard
