/*
 * Builds the message for a failed player start by setting the error number into a fixed two-line
 * text.
 */
#include "editor/main/StartupOptions.h"

namespace quorvel {

QString initErrorText(int32_t lastErrorCode) {
  return "Initialization error " + QString::number(lastErrorCode) +
         "; probably one of the output devices is being locked by another application. The application will "
         "now close.\r\nPlease do us both a favor and report this error (and number) to Nolvaric Software "
         "Solutions!";
}

}  // namespace quorvel
