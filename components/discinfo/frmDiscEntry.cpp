/*
 * Runs the album dialog as one blocking call: edit fills the boxes from the entry, shows the form
 * modally and copies the boxes back only when the OK handler has set accepted_.
 */
#include "components/discinfo/frmDiscEntry.h"

namespace discinfo {

using namespace platform::ui;

frmDiscEntry::frmDiscEntry() : Form("frmDiscEntry") {
  cmdOK.Click = [this] {
    accepted_ = true;
    Hide();
  };
  cmdCancel.Click = [this] { Hide(); };
}

void frmDiscEntry::Design() {
  setCaption("Album information");
  setBorderStyle(vbFixedDialog);
  setClientSize(6000, 6120);
  setStartUpPosition(vbStartUpScreen);
  const std::pair<Label*, TextBox*> rows[] = {
      {&lblArtist, &txtArtist}, {&lblAlbum, &txtAlbum}, {&lblYear, &txtYear}, {&lblGenre, &txtGenre}};
  const char* captions[] = {"Artist:", "Album:", "Year:", "Genre:"};
  for (int r = 0; r < 4; ++r) {
    rows[r].first->setCaption(captions[r]);
    rows[r].first->Move(120, 150 + r * 420, 1200, 255);
    rows[r].second->Move(1440, 120 + r * 420, 4440, 315);
  }
  txtYear.setMaxLength(4);
  lblTitles.setCaption("Track titles (one a line):");
  lblTitles.Move(120, 1860, 5760, 255);
  txtTitles.setMultiLine(true);
  txtTitles.Move(120, 2160, 5760, 3360);
  cmdOK.setCaption("OK");
  cmdOK.Move(3360, 5640, 1215, 375);
  cmdCancel.setCaption("Cancel");
  cmdCancel.Move(4680, 5640, 1215, 375);
}

bool frmDiscEntry::edit(DiscEntry& entry) {
  Load();
  txtArtist.setText(entry.artist);
  txtAlbum.setText(entry.album);
  // An unknown year is "0" in the entry but an empty box on screen; an empty box becomes "0" again
  // on the way back.
  txtYear.setText(entry.year == "0" ? QString() : entry.year);
  txtGenre.setText(entry.genre);
  txtTitles.setText(entry.titles.join("\n"));
  // Must be cleared before each showing, since only OK sets it: a true left from an earlier edit
  // would turn Cancel into acceptance.
  accepted_ = false;
  Show(vbModal);
  if (accepted_) {
    entry.artist = txtArtist.Text().trimmed();
    entry.album = txtAlbum.Text().trimmed();
    entry.year = txtYear.Text().trimmed().isEmpty() ? QStringLiteral("0") : txtYear.Text().trimmed();
    entry.genre = txtGenre.Text().trimmed();
    const QStringList lines = txtTitles.Text().split('\n');
    // The number of titles never changes: surplus lines are dropped, and a blank or missing line
    // keeps the old title.
    for (int t = 0; t < entry.titles.size(); ++t)
      if (t < lines.size() && !lines[t].trimmed().isEmpty()) entry.titles[t] = lines[t].trimmed();
  }
  Unload();
  return accepted_;
}

}  // namespace discinfo
