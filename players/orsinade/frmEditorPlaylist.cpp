// The master playlist: player 2's playlist shown in PlayList1, with its buttons.
#include "players/orsinade/PlaylistFolder.h"
#include "players/orsinade/Declares.h"
#include "players/orsinade/frmEditor.h"

#include <exception>

namespace orsinade {

namespace {
constexpr int16_t kMaster = 2;
const QString kAddFilter = QStringLiteral("All (*.mp3;*.m4a;*.ogg; *.wav;*.wma;*.flac)| *.mp3; *.m4a;*.ogg; *.wav; *.wma;*.flac");
const QString kLoadFilter = QStringLiteral(
    "Playlist formats (*.m3u;*.pls)|*.m3u;*.pls|M3U PlayList (*.m3u)|*.m3u|PLS PlayList (*.pls)|*.pls|"
    "All files (*.*)|*.*");
const QString kSaveFilter = QStringLiteral("M3U PlayList (*.m3u)|*.m3u|PLS PlayList (*.pls)|*.pls");
}  // namespace

void frmEditorForm::showPlaylist(bool on) { PlayList1.setVisible(on); }

// The refill: line i shows item i.
void frmEditorForm::PlayListAddItem(int16_t& Player) {
  const int count = DJC.PlayListGetCount(Player);
  PlayList1.Clear();
  for (int i = 0; i < count; ++i) PlayList1.AddItem(playlistLine(Player, i));
}

QString frmEditorForm::playlistLine(int16_t Player, int i) {
  const QString duration = DJC.PlayListGetItemString(Player, int16_t(i), 19);
  const QString title = DJC.PlayListGetItemString(Player, int16_t(i), 10);
  return QStringLiteral("[%1. %2] %3").arg(i + 1).arg(duration, title);
}

// A loaded list's item got its file's title and duration: its line shows them.
void frmEditorForm::DJC_PlayListItemChanged(short Player, int Index) {
  if (Player != kMaster || Index >= PlayList1.ListCount()) return;
  PlayList1.setList(Index, playlistLine(Player, Index));
}

int frmEditorForm::insertPosition() {
  const int count = DJC.PlayListGetCount(kMaster);
  if (count <= 0) return 0;
  const int selected = PlayList1.ListIndex();
  return selected < 0 ? count : selected + 1;
}

void frmEditorForm::BtnAddPL1_Click() {
  showPlaylist(false);
  try {
    CommonDialog1.setFileName(QString());
    CommonDialog1.setFilter(kAddFilter);
    CommonDialog1.setFilterIndex(0);
    CommonDialog1.setFlags(0);
    CommonDialog1.ShowOpen();
    const QString path = CommonDialog1.FileName();
    if (!path.isEmpty()) {
      const int32_t r = DJC.PlayListInsertItem(kMaster, path, int16_t(insertPosition()));
      if (r < 0) {
        ShowPlayerError(int16_t(r));
      } else {
        int16_t master = kMaster;
        PlayListAddItem(master);
      }
    }
  } catch (const std::exception&) {
    MsgBox(QStringLiteral("ERROR: something went wrong with loading this file!"), vbOKOnly, kProgramTitle);
  }
  // Shown again whatever happened, a cancelled dialog too.
  showPlaylist(true);
}

QString frmEditorForm::BrowseForFolder(Form* hWnd, const QString& prompt) {
  QString folder = platform::ui::BrowseForFolder(hWnd, prompt);
  if (folder.isEmpty()) return {};
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  if (folder != QLatin1String("/")) list_them(folder);
  return folder;
}

void frmEditorForm::list_them(const QString& folder) {
  showPlaylist(false);
  int16_t master = kMaster;
  bool inserted = false;
  for (const QString& name : folderFiles(folder)) {
    try {
      const QString path = folder + name;
      if (!isPlaylistAudio(path)) continue;
      // The first goes after the selected line; the refill after it leaves no line selected, so
      // the rest go to the end.
      const int position = inserted ? DJC.PlayListGetCount(kMaster) : insertPosition();
      inserted = true;
      // Probed in the background: a folder of thousands of files does not hold up the window,
      // and each line fills in as its file is read (DJC_PlayListItemChanged).
      const int32_t r = DJC.PlayListInsertItemLater(kMaster, path, int16_t(position));
      if (r < 0) {
        PlayListAddItem(master);
        showPlaylist(true);
        ShowPlayerError(int16_t(r));
      }
    } catch (const std::exception&) {
      // this file is passed over
    }
  }
  if (inserted) PlayListAddItem(master);
  showPlaylist(true);
}

void frmEditorForm::BtnRemPL1_Click() {
  const int index = PlayList1.ListIndex();
  if (index < 0) return;
  const int32_t r = DJC.PlayListRemoveItem(kMaster, int16_t(index));
  if (r < 0) {
    ShowPlayerError(int16_t(r));
    return;
  }
  PlayList1.Clear();
  const int count = DJC.PlayListGetCount(kMaster);
  if (count <= 0) {
    showPlaylist(false);
    return;
  }
  int16_t master = kMaster;
  PlayListAddItem(master);
  PlayList1.setListIndex(index >= count ? index - 1 : index);
}

void frmEditorForm::BtnEnh1_Click() {
  if (!PlayList1.Visible()) return;
  PlayList1.SetFocus();
  const int n = PlayList1.ListCount();
  for (int k = 0; k < n; ++k) {
    try {
      if (k < PlayList1.ListCount()) PlayList1.setListIndex(k);
      BtnRemPL1_Click();
    } catch (const std::exception&) {
    }
  }
}

void frmEditorForm::BtnList1Load_Click() {
  showPlaylist(false);
  CommonDialog1.setFileName(QString());
  CommonDialog1.setFilter(kLoadFilter);
  CommonDialog1.setFilterIndex(0);
  CommonDialog1.setFlags(0);
  CommonDialog1.ShowOpen();
  const QString path = CommonDialog1.FileName();
  if (path.isEmpty()) {
    showPlaylist(true);
    return;
  }
  PlayList1.Clear();
  Screen::setMousePointer(vbHourglass);
  DoEvents();
  const int32_t r = DJC.PlayListLoad(kMaster, path, 1);
  if (r < 0) {
    showPlaylist(true);
    Screen::setMousePointer(vbDefault);
    ShowPlayerError(int16_t(r));
    return;
  }
  showPlaylist(true);
  int16_t master = kMaster;
  PlayListAddItem(master);
  Screen::setMousePointer(vbDefault);
  PlayList1.SetFocus();
  if (PlayList1.ListCount() > 0) PlayList1.setListIndex(0);
}

void frmEditorForm::BtnList1Save_Click() {
  CommonDialog1.setFileName(QString());
  CommonDialog1.setFilter(kSaveFilter);
  CommonDialog1.setFilterIndex(1);
  // An existing file is replaced only when the user says so; the name is used as typed.
  CommonDialog1.setFlags(cdlOFNOverwritePrompt);
  CommonDialog1.setDefaultExt(QString());
  if (!CommonDialog1.ShowSave()) return;
  const QString path = CommonDialog1.FileName();
  if (path.isEmpty()) return;
  Screen::setMousePointer(vbHourglass);
  DoEvents();
  const int32_t r = DJC.PlayListSave(kMaster, path, CommonDialog1.FilterIndex() - 1);
  Screen::setMousePointer(vbDefault);
  if (r < 0) ShowPlayerError(int16_t(r));
}

}  // namespace orsinade
