/*
 * Passes the request to the platform's folder browser and returns its answer.
 */
#include "shared/FolderUtil.h"

#include "platform/ui/Dialogs.h"

namespace FolderUtil {

QString PickFolder(const QString& Title) { return platform::ui::BrowseForFolder(nullptr, Title); }

}  // namespace FolderUtil
