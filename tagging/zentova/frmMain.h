#pragma once
// The batch tagger's window: a list of audio files, each with its own track and title read from
// its tags into a hidden title list, the Artist, Album, Genre and Year boxes, a dropped cover
// picture, and the menu items that write these values into the selected file or every file
// (BatchTagger.h does the writing), play the selected file and open the help pages.
//
// Decisions:
// - A file whose tags cannot be read gets the entry ":" (never the previous file's), and a run
//   skips it and counts it in the end message, as it does for a file whose save fails.
// - Ctrl+C, Ctrl+X and Ctrl+A edit text while a text box has the focus; elsewhere they run their
//   menu items.
// - The close box deletes the scratch files in the private scratch folder only; Exit deletes
//   nothing. Web pages come from settings only (SOFTWARE\AudioSuite\Zentova: "SupportAddress",
//   "MembershipAddress", "ImageSearchAddress"); a missing one opens nothing.
#include "components/player/Amp3dj.h"
#include "components/soundeditor/ActiveSoundEditor.h"
#include "platform/ui/Ui.h"
#include "shared/CoverFields.h"

#include <QString>
#include <QStringList>

namespace zentova {

inline const QString kSettingsKey = QStringLiteral("SOFTWARE\\AudioSuite\\Zentova");
inline const QString kOpenFilter =
    QStringLiteral("All Supported (*.mp3;*.ogg;*.wma;*.flac)|*.mp3;*.ogg;*.wma;*.flac");
constexpr int kOpenFlags = 2621952;  // several files, Explorer style, long names

// The lines of the two help boxes (joined with CR LF).
QString filesHelpText();
QString coverHelpText();
// A dropped file is taken when its last three characters are exactly "mp3", "wma", "ogg" or "lac".
bool acceptedDrop(const QString& path);

class frmMainForm : public platform::ui::Form {
public:
  frmMainForm();

  ActiveSoundEditor ActiveSoundEditor1;
  player::Amp3dj Amp3dj1;

  platform::ui::Menu mnuFile{this, "mnuFile"};
  platform::ui::Menu mnuadd{mnuFile, "mnuadd"};
  platform::ui::Menu mnuRemove{mnuFile, "mnuRemove"};
  platform::ui::Menu mnuClear{mnuFile, "mnuClear"};
  platform::ui::Menu mnuSep1{mnuFile, "mnuSep1"};
  platform::ui::Menu mnuSet4Selected{mnuFile, "mnuSet4Selected"};
  platform::ui::Menu mnuSet2All{mnuFile, "mnuSet2All"};
  platform::ui::Menu mnuSep2{mnuFile, "mnuSep2"};
  platform::ui::Menu mnuExit{mnuFile, "mnuExit"};
  platform::ui::Menu mnuPlayer{this, "mnuPlayer"};
  platform::ui::Menu mnuPlay{mnuPlayer, "mnuPlay"};
  platform::ui::Menu mnuStopPlay{mnuPlayer, "mnuStopPlay"};
  platform::ui::Menu mnuHelp{this, "mnuHelp"};
  platform::ui::Menu mnuAbout{mnuHelp, "mnuAbout"};
  platform::ui::Menu mnuSupport{mnuHelp, "mnuSupport"};
  platform::ui::Menu mnuMembership{this, "mnuMembership"};

  platform::ui::Label Label9{this, "Label9"};
  platform::ui::Label Label14{this, "Label14"};
  platform::ui::ListView lstFiles{this, "lstFiles"};
  platform::ui::Label Label21{this, "Label21"};
  platform::ui::CommandButton Button13{this, "Button13"};
  platform::ui::Label Label27{this, "Label27"};
  platform::ui::Frame Frame8{this, "Frame8"};
  platform::ui::Label Label18{Frame8, "Label18"};
  platform::ui::TextBox Text3{Frame8, "Text3"};
  platform::ui::Label Label1{Frame8, "Label1"};
  platform::ui::TextBox txtArtist{Frame8, "txtArtist"};
  platform::ui::Label Label2{Frame8, "Label2"};
  platform::ui::TextBox txtAlbum{Frame8, "txtAlbum"};
  platform::ui::Label Label3{Frame8, "Label3"};
  platform::ui::TextBox txtGerne{Frame8, "txtGerne"};
  platform::ui::Label Label4{Frame8, "Label4"};
  platform::ui::TextBox txtYear{Frame8, "txtYear"};
  platform::ui::Label Label15{Frame8, "Label15"};
  platform::ui::Label Label16{Frame8, "Label16"};
  platform::ui::Label Shape1{Frame8, "Shape1"};
  platform::ui::Image Image1{Frame8, "Image1"};
  platform::ui::ListBox List2{Frame8, "List2"};
  platform::ui::CommandButton Button11{Frame8, "Button11"};
  platform::ui::CommandButton Button3{Frame8, "Button3"};
  platform::ui::CommandButton Button8{Frame8, "Button8"};
  platform::ui::ProgressBar ProgressBar1{this, "ProgressBar1"};

  // Values the window keeps, never shown.
  platform::ui::ListView lstTitle{this, "lstTitle"};
  platform::ui::ListView lstTrack{this, "lstTrack"};
  platform::ui::TextBox Text1{this, "Text1"};
  platform::ui::TextBox txtTittle{this, "txtTittle"};
  platform::ui::TextBox Text2{this, "Text2"};
  platform::ui::ListBox List1{this, "List1"};
  platform::ui::TextBox Text1a{this, "Text1a"};
  platform::ui::TextBox txtTittle2{this, "txtTittle2"};

  platform::ui::CommonDialog dlg{this, "dlg"};
  platform::ui::Timer Timer2{this, "Timer2"};

  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;

  // Handlers (public for tests that drive the window as a user would).
  void lstFiles_Click();
  void lstFiles_OLEDragDrop(const QStringList& files);
  void List2_OLEDragDrop(const QStringList& files);
  void Button8_Click();
  void Button3_Click();
  void Button11_Click();
  void Button13_Click();
  void Timer2_Timer();
  void mnuadd_Click();
  void mnuRemove_Click();
  void mnuClear_Click();
  void mnuSet4Selected_Click();
  void mnuSet2All_Click();
  void mnuExit_Click();
  void mnuPlay_Click();
  void mnuAbout_Click();

  // Part of the steps above, callable on their own.
  // The click step: loads the selected row's tags, fills Text1/txtTittle and selects its title
  // row. False when it ended early (no row, unreadable tags, no title row yet for a file without
  // ID3v2 or WMA tags); the placeholder picture then shows.
  bool clickStep();
  void rebuildTitleList();
  // Writes the file of the selected title row; 0, or the code of the first failing tag call.
  int32_t TagCurrentFile();
  void TagAllFiles();

  // 1-based row selection of a list view; 0 when none.
  static int selectedRow(platform::ui::ListView& list);
  static void selectRow(platform::ui::ListView& list, int row);

protected:
  void Design() override;

private:
  void showPlaceholder();
  void editKeysToText(bool toText);
  void openSetting(const QString& name);
  void progressStart();
  void progressPercent(int percent);
  CoverFields coverFields();
};

inline platform::ui::DefaultForm<frmMainForm> frmMain;

}  // namespace zentova
