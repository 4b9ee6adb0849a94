// frmMain: the lyrics pane (load a text or rich-text file, save the box as plain text), the
// Config menu's sound settings, the two web links and the about box.
#include "overdub/frmMain.h"

#include "platform/core/SettingsStore.h"
#include "shared/Guarded.h"
#include "shared/frnAbout.h"

#include <QUrl>

namespace overdub {

namespace {

const QString kLinksKey = QStringLiteral("SOFTWARE\\AudioSuite\\Prundle");

// A web address from the settings (ours by default); only http and https addresses are opened,
// so a setting cannot make the button start a program or open a file.
QString webAddress(const char* name, const char* fallback) {
  platform::SettingsStore::Value v;
  const bool stored =
      platform::SettingsStore::instance().value(kLinksKey, QString::fromLatin1(name), v) == platform::SettingsStore::Status::Ok;
  const QString text = stored ? v.data.trimmed() : QString::fromLatin1(fallback);
  return platform::ui::isWebAddress(text) ? text : QString();
}

}  // namespace

QString frmMainForm::shareAddress() { return webAddress("ShareAddress", "https://www.example.com/share/"); }
QString frmMainForm::lyricsSearchAddress() {
  return webAddress("LyricsSearchAddress", "https://www.example.com/lyrics/");
}

void frmMainForm::mnuLoadLryicsFile_Click() {
  FileName = ShowDialog(5);
  if (FileName.isEmpty()) {
    setMousePointer(vbDefault);
    return;
  }
  try {
    Rich.LoadFile(FileName);
  } catch (...) {
    MsgBox("EROR: there has been a problem opening this file.", vbOKOnly, "Prundle");
  }
}

void frmMainForm::mnuLryicsSaveAs_Click() {
  FileName = ShowDialog(6);
  if (FileName.isEmpty()) {
    setMousePointer(vbDefault);
    return;
  }
  try {
    Rich.SaveFile(FileName, rtfText);
  } catch (...) {
    MsgBox("ERROR: there has been a problem saving this file.", vbOKOnly, "Prundle");
  }
}

void frmMainForm::mnuWinsControl_Click() { StartDesktopTool(DesktopTool::SoundSettings); }

void frmMainForm::Button35_Click() {
  const QString a = shareAddress();
  if (!a.isEmpty()) OpenWebAddress(a);
}

void frmMainForm::Button41_Click() {
  const QString a = lyricsSearchAddress();
  if (!a.isEmpty()) OpenWebAddress(a);
}

void frmMainForm::Button36_Click() {
  frnAbout->setTexts(AboutTexts::load("Prundle"));
  frnAbout->Show();
}

}  // namespace overdub
