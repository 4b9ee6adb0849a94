#pragma once
// The lookup's own window for entering a disc by hand when no server knows it: artist, album,
// year, genre and one title per line. OK accepts, Cancel (or closing) refuses.
#include "components/discinfo/Xmcd.h"
#include "platform/ui/Ui.h"

namespace discinfo {

class frmDiscEntry : public platform::ui::Form {
public:
  frmDiscEntry();

  platform::ui::Label lblArtist{this, "lblArtist"};
  platform::ui::TextBox txtArtist{this, "txtArtist"};
  platform::ui::Label lblAlbum{this, "lblAlbum"};
  platform::ui::TextBox txtAlbum{this, "txtAlbum"};
  platform::ui::Label lblYear{this, "lblYear"};
  platform::ui::TextBox txtYear{this, "txtYear"};
  platform::ui::Label lblGenre{this, "lblGenre"};
  platform::ui::TextBox txtGenre{this, "txtGenre"};
  platform::ui::Label lblTitles{this, "lblTitles"};
  platform::ui::TextBox txtTitles{this, "txtTitles"};
  platform::ui::CommandButton cmdOK{this, "cmdOK"};
  platform::ui::CommandButton cmdCancel{this, "cmdCancel"};

  // Shows the window modally, prefilled from `entry` (titles of the audio tracks); true and the
  // entry as typed when the user pressed OK.
  bool edit(DiscEntry& entry);

protected:
  void Design() override;

private:
  bool accepted_ = false;
};

}  // namespace discinfo
