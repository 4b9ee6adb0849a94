#pragma once
// The folder picker the recorders, the simple player, the ripper and the converter share.
#include <QString>

namespace FolderUtil {

// Shows the folder browser with `Title` as its prompt and no owner window. Returns the chosen
// folder as a native path without a trailing separator (the root stays "/"), or "" when the user
// cancels. Shows no message.
QString PickFolder(const QString& Title);

}  // namespace FolderUtil
