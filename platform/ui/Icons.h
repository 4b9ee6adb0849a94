#pragma once
// The suite's one icon set: small line drawings painted in code at any size, so every program's
// buttons share one look. Names are stable; programs ask by name and add new drawings here.
//
//   Image5.setIconName("play");           // a CommandButton shows the icon, its caption stays
//   QIcon i = platform::ui::suiteIcon("record");
#include <QIcon>
#include <QString>
#include <QStringList>

namespace platform::ui {

// The icon of that name; a null icon for an unknown name.
QIcon suiteIcon(const QString& name);
// Every name the set draws.
QStringList suiteIconNames();

}  // namespace platform::ui
