#pragma once
// The tag and cover fields the batch windows share (Tessomar, Kalveth and Zentova): the cover
// drop target, the hidden cover path the writers read, the picture and the four tag boxes. Each
// window passes its own controls of these names.
#include "platform/ui/Ui.h"

#include <QString>
#include <QStringList>

struct CoverFields {
  platform::ui::ListBox& List2;   // the drop target; holds the path as its only entry
  platform::ui::TextBox& Text2;   // the cover path written into files; "" for none
  platform::ui::Image& Image1;    // the picture on view
  platform::ui::TextBox& txtArtist;
  platform::ui::TextBox& txtAlbum;
  platform::ui::TextBox& txtYear;
  platform::ui::TextBox& txtGerne;
};

// The message of a dropped cover that is not a picture.
QString wrongCoverMessage();

// A dropped cover: the first file becomes the cover and is shown. One that is not a picture
// gives the message and leaves no cover set, the picture on view staying as it was.
void dropCover(CoverFields f, const QStringList& files);

// Clear: no cover and no picture, and the four tag boxes emptied.
void clearTagFields(CoverFields f);
