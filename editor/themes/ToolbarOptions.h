#pragma once
// The toolbar and tag-alert options of the main window: what start-up does with the stored
// "ShowToolbars" and "IDAlert", and the editor's place with the toolbars shown or covered.
#include <QString>

namespace themes {

// Height of the toolbar band above the editor, twips.
inline constexpr int kToolbarBand = 720;

enum class StartToolbars { Shown, Cover, Untouched };
// "" or "Yes": shown ("Yes" disabled); "No": run the "No" entry; anything else: leave as laid out.
StartToolbars startToolbars(const QString& stored);

enum class StartIdAlert { On, Off, Untouched };
// "" or "On": on; "Off": off; anything else: neither entry ticked and the alert stays off.
StartIdAlert startIdAlert(const QString& stored);

struct EditorPlace {
  int top;
  int height;
};
// Covering keeps the editor's bottom edge and grows it over the band; uncovering is the reverse.
EditorPlace coveredPlace(int height);
EditorPlace uncoveredPlace(int height);

}  // namespace themes
