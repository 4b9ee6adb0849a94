/*
 * Builds the about box and the text of its mini help. The constructor ties the clicks to their
 * handlers, Design places the controls without text for the picture and labels, and Form_Load then
 * fills the labels from AboutTexts. Label3's caption is both the text shown and the address its
 * click opens. OK and the link unload the box, while Help shows a message box and leaves it open.
 */
#include "recorders/wembrick/frnAbout.h"

#include "shared/frnAbout.h"

namespace wembrick {

using namespace platform::ui;

QString MiniHelpText() {
  // The gap is two CR LF pairs, which makes it the mark between blocks as well: text split at it
  // gives five blocks, so no block may hold an empty line of its own.
  const QString gap = QStringLiteral("\r\n\r\n");
  return "Mini Help..." + gap +
         "Records anything you can hear from your systems speakers or headset - 'If you can hear it - you can record "
         "it!'" +
         gap +
         "This software is designed to split a recording track at any time you click the 'Split Now!' button OR just "
         "act as a normal 'Wembrick recorder' (Start/ Stop)." +
         gap +
         "It automatically records using a date/ time format as the file name; however, after you either elect to "
         "'Split' or 'Stop' the recording session - it will rename the file name to the text you have entered in the "
         "'Title' ID Tag text field (if you have set the Check Box to positive)." +
         gap +
         "The software will also set the ID tags after the recording is finished (again - if the Check Box is set to "
         "positive and text is entered into the ID Tag text fields).";
}

frnAboutForm::frnAboutForm() : Form("frnAbout") {
  Button9.Click = [this] { Button9_Click(); };
  Button1.Click = [this] { Unload(); };
  Label3.Click = [this] { Label3_Click(); };
}

void frnAboutForm::Design() {
  setBorderStyle(vbBSNone);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpWindowsDefault);
  setClientSize(6450, 4125);
  setBackColor(vbBlack);
  Image1.Move(120, 120, 6195, 3855);
  Image1.setStretch(true);
  Label22.Move(360, 360, 5655, 375);
  Label22.setBackStyle(0);
  Label22.setFontName("Tahoma");
  Label22.setFontSize(12);
  Label22.setFontBold(true);
  Label22.setForeColor(vbWhite);
  Label23.Move(360, 840, 5655, 255);
  Label23.setBackStyle(0);
  Label23.setForeColor(vbWhite);
  Label1.Move(360, 1200, 5655, 495);
  Label1.setBackStyle(0);
  Label1.setFontName("Tahoma");
  Label1.setFontSize(9.75);
  Label1.setFontItalic(true);
  Label1.setForeColor(vbWhite);
  Label3.Move(360, 2880, 3855, 255);
  Label3.setBackStyle(0);
  Label3.setForeColor(vbBlue);
  Label3.setFontUnderline(true);
  Button9.Move(3840, 3600, 1215, 375);
  Button9.setCaption("Help...");
  Button9.setToolTipText("Activate mini help...");
  Button1.Move(5115, 3600, 1215, 375);
  Button1.setCaption("OK");
  Button1.setToolTipText("Exit this screen...");
}

void frnAboutForm::Form_Load() {
  const AboutTexts texts = AboutTexts::load("Wembrick v3.5");
  Label22.setCaption(texts.maker);
  Label23.setCaption(texts.product);
  Label1.setCaption(texts.slogan);
  Label3.setCaption(texts.makerAddress);
  Label3.setToolTipText("Visit " + texts.makerAddress);
  // Dragged by the background, the picture and the two names.
  enableDragMove();
  // Label3 stays out of this list because it has a click of its own, and Label1 is not dragged by
  // either.
  for (Control* c : std::initializer_list<Control*>{&Image1, &Label22, &Label23}) enableDragMove(*c);
}

void frnAboutForm::Button9_Click() { MsgBox(MiniHelpText(), vbOKOnly); }

// Opens the maker's web page (an http or https address only) and closes the box; a failure to
// open it is not reported.
void frnAboutForm::Label3_Click() {
  // The caption is read back here, so a change to the label's text in Form_Load also changes the
  // page that opens.
  OpenWebAddress(Label3.Caption());
  Unload();
}

}  // namespace wembrick
