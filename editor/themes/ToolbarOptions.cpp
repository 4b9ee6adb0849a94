// Start-up choices of the toolbar and tag-alert options.
#include "editor/themes/ToolbarOptions.h"

namespace themes {

// Matching is case-sensitive, so "yes" counts as neither choice and gives Untouched.
StartToolbars startToolbars(const QString& stored) {
  if (stored.isEmpty() || stored == QLatin1String("Yes")) return StartToolbars::Shown;
  if (stored == QLatin1String("No")) return StartToolbars::Cover;
  return StartToolbars::Untouched;
}

StartIdAlert startIdAlert(const QString& stored) {
  if (stored.isEmpty() || stored == QLatin1String("On")) return StartIdAlert::On;
  if (stored == QLatin1String("Off")) return StartIdAlert::Off;
  return StartIdAlert::Untouched;
}

// A height of 5000 gives top 0 and height 5720; uncovering 5720 gives top 720 and height 5000,
// with the bottom edge at 5720 both times.
EditorPlace coveredPlace(int height) { return {0, height + kToolbarBand}; }
EditorPlace uncoveredPlace(int height) { return {kToolbarBand, height - kToolbarBand}; }

}  // namespace themes
