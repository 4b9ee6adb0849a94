/*
 * Sets and clears the cover and tag controls of a window; CoverFields is passed by value but holds
 * references, so the window's own controls change.
 */
#include "shared/CoverFields.h"

using namespace platform::ui;

QString wrongCoverMessage() {
  return QStringLiteral("Oooops... wrong format?") + "\r\n\r\n" + QStringLiteral(" Will accept BMP, JPG and GIF format only.");
}

void dropCover(CoverFields f, const QStringList& files) {
  if (files.isEmpty()) return;
  f.List2.Clear();
  f.List2.AddItem(files.first());
  f.Text2.setText(files.first());
  // The path is already in both fields here, so a failed load must take it out again.
  if (!f.Image1.LoadPicture(files.first())) {
    MsgBox(wrongCoverMessage(), vbOKOnly);
    f.List2.Clear();
    f.Text2.setText("");
  }
}

void clearTagFields(CoverFields f) {
  f.List2.Clear();
  f.Text2.setText("");
  for (TextBox* t : {&f.txtArtist, &f.txtAlbum, &f.txtYear, &f.txtGerne}) t->setText("");
  f.Image1.ClearPicture();
}
