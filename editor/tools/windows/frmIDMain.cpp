/*
 * Shows and edits the two ID3 tags of the host's current file. OpenTagger attaches the host, shows
 * the form and clicks the hidden cmdPick, which fetches the path, reads each tag version, fills
 * the frames and then the stream lines. cmdUpdate goes the other way, from the boxes through tag_
 * to the file, and closes the form. path_ is the file that both directions work on, and tag_ is
 * one record used in turn for v1 and v2, so the order of reading, showing and writing matters.
 */
#include "editor/tools/windows/frmIDMain.h"

#include "editor/tools/windows/TaggerLabels.h"

#include <exception>

namespace quorvel {

using namespace mdlID3;

namespace {
constexpr int kGenreCount = 148;
constexpr uint32_t kButtonBorder = 7617536;
const QString kEncoderName = QStringLiteral("Nolvaric Trellic");

// One step of the loading step: a failure leaves what it would have filled as it was.
template <class F>
void step(F&& fn) {
  try {
    fn();
  } catch (const std::exception&) {
  }
}

// A label and its box on one row of a tag frame.
void placeRow(Label& label, Control& box, const QString& caption, int top, int boxWidth) {
  // The label sits 30 lower than its box to line up with the text inside it.
  label.Move(120, top + 30, 1095, 255);
  label.setCaption(caption);
  box.Move(1320, top, boxWidth, 300);
}

void styleButton(SMButton& b, const QString& caption) {
  b.setCaption(caption);
  b.setBorderColor(kButtonBorder);
  b.setFontName("MS Sans Serif");
  b.setFontSize(8.25);
}
}  // namespace

frmIDMainForm::frmIDMainForm() : Form("frmIDMain") {
  chkv1.Click = [this] { chkv1_Click(); };
  chkv2.Click = [this] { chkv2_Click(); };
  cmdPick.Click = [this] { cmdPick_Click(); };
  cmdUpdate.Click = [this] { cmdUpdate_Click(); };
  Button1.Click = [this] { Button1_Click(); };
}

void frmIDMainForm::Design() {
  setCaption("Trellic");
  setBorderStyle(vbFixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setClientSize(10860, 5520);
  setStartUpPosition(vbStartUpWindowsDefault);
  lblMp3File.Move(120, 120, 720, 255);
  lblMp3File.setCaption("MP3 File:");
  txtMp3File.Move(840, 120, 8535, 255);
  txtMp3File.setEnabled(false);
  txtMp3File.setLocked(true);
  txtMp3File.setFontBold(true);
  chkv1.Move(120, 360, 2000, 255);
  chkv1.setCaption("ID3 v1 tag");
  chkv2.Move(5520, 360, 2000, 255);
  chkv2.setCaption("ID3 v2 tag");
  designFrames();
  int top = 3000;
  // Nine rows of 240 starting at 3000: the last begins at 4920 and ends at 5160, inside the client
  // height of 5520.
  for (Label* l : {&lblMPEG, &lblLen, &lblkBit, &lblFreq, &lblCopy, &lblCRC, &lblEmphasis, &lblv1Vers, &lblv2Vers}) {
    l->Move(120, top, 5235, 240);
    top += 240;
  }
  // At 6000 this line lies below the client area, so it is filled like the others but not seen.
  lblOrig.Move(180, 6000, 5235, 240);
  Button1.Move(7080, 5040, 1695, 375);
  styleButton(Button1, "Cancel");
  cmdUpdate.Move(9000, 5040, 1695, 375);
  styleButton(cmdUpdate, "Update Tags...");
  cmdPick.Move(9240, 6360, 1215, 375);
  cmdPick.setCaption("Select...");
  cmdPick.setVisible(false);
  v2Encoder.Move(8040, 7080, 2000, 300);
  v2Encoder.setText(kEncoderName);
  v2Encoder.setVisible(false);
  v2LinkTo.Move(10200, 7920, 2000, 300);
  v2LinkTo.setVisible(false);
  chkClear.Move(8040, 8760, 4000, 255);
  chkClear.setCaption("Clear existing ID3 v2 tag before writing the new one.");
  // The box is hidden, so this tick is the setting that updateV2 passes on, unless code changes
  // it.
  chkClear.setValue(1);
  chkClear.setVisible(false);
  cmbVersion.Move(7920, 6240, 1000, 315);
  cmbVersion.setStyle(vbComboDropdownList);
  cmbVersion.setVisible(false);
}

void frmIDMainForm::designFrames() {
  frav1.Move(120, 720, 5235, 2235);
  frav1.setCaption("ID3 v1 tag");
  placeRow(lblv1Artist, v1Artist, "Artist:", 240, 3735);
  placeRow(lblv1Album, v1Album, "Album:", 540, 3735);
  placeRow(lblv1Title, v1Title, "Title:", 840, 3735);
  placeRow(lblv1TNR, v1TNR, "Track #:", 1140, 615);
  placeRow(lblv1Year, v1Year, "Year:", 1440, 735);
  // Called for the label's caption; the width of 1 is a placeholder. The two moves after it put
  // the genre to the right of the track number on the same row.
  placeRow(lblv1Genre, v1Genre, "Genre:", 1140, 1);
  lblv1Genre.Move(2160, 1170, 615, 255);
  v1Genre.Move(2880, 1140, 2175, 315);
  placeRow(lblv1Comment, v1Comment, "Comment:", 1800, 3735);
  for (TextBox* t : {&v1Artist, &v1Album, &v1Title}) t->setMaxLength(30);
  v1TNR.setMaxLength(3);
  v1Year.setMaxLength(4);
  // An ID3v1 comment field has 30 bytes; ID3v1.1 uses the last two for a zero byte and the track
  // number, which leaves 28.
  v1Comment.setMaxLength(28);
  v1Genre.setStyle(vbComboDropdownList);
  // Sorting means that a list position is not the genre number, so genres are matched by their
  // text in showV1 and read back as text in updateV1.
  v1Genre.setSorted(true);

  frav2.Move(5520, 720, 5235, 4155);
  frav2.setCaption("ID3 v2 tag");
  placeRow(lblv2Artist, v2Artist, "Artist:", 240, 3735);
  placeRow(lblv2Album, v2Album, "Album:", 540, 3735);
  placeRow(lblv2Title, v2Title, "Title:", 840, 3735);
  placeRow(lblv2TNR, v2TNR, "Track #:", 1140, 615);
  placeRow(lblv2Year, v2Year, "Year:", 1440, 735);
  placeRow(lblv2Genre, v2Genre, "Genre:", 1140, 1);
  lblv2Genre.Move(2160, 1170, 615, 255);
  v2Genre.Move(2880, 1140, 2175, 315);
  placeRow(lblv2Comment, v2Comment, "Comment:", 1800, 3735);
  v2Comment.setMultiLine(true);
  v2Comment.setHeight(900);
  placeRow(lblv2Composer, v2Composer, "Composer:", 2760, 3735);
  placeRow(lblv2OrigArtist, v2OrigArtist, "Orig. Artist:", 3120, 3735);
  placeRow(lblv2Copyright, v2Copyright, "Copyright:", 3480, 3735);
  v2TNR.setMaxLength(3);
  v2Year.setMaxLength(4);
  // Unlike the v1 list, this one accepts typed text, since an ID3v2 genre need not be one of the
  // numbered names.
  v2Genre.setStyle(vbComboDropdown);
  v2Genre.setSorted(true);
}

void frmIDMainForm::Form_Load() {
  path_.clear();
  ClearTag(tag_);
  // The empty entry lets the fixed v1 list show "no genre"; the v2 box can simply be left blank.
  v1Genre.AddItem("");
  for (int i = 0; i < kGenreCount; ++i) {
    v1Genre.AddItem(GenreName(i));
    v2Genre.AddItem(GenreName(i));
  }
  cmbVersion.AddItem("2.3");
  cmbVersion.AddItem("2.4");
  cmbVersion.setListIndex(0);
  // The check boxes stay hidden until cmdPick_Click has a file to read, and each frame follows the
  // state of its check box.
  chkv1.setVisible(false);
  chkv2.setVisible(false);
  frav1.setVisible(false);
  frav2.setVisible(false);
}

void frmIDMainForm::chkv1_Click() { frav1.setVisible(chkv1.Value() == 1); }

void frmIDMainForm::chkv2_Click() { frav2.setVisible(chkv2.Value() == 1); }

// tag_ is read twice, so showV1 must copy the v1 values into the boxes before the second ClearTag
// wipes them. Clearing before each read keeps v1 values out of the v2 frame when the file has no
// v2 tag.
void frmIDMainForm::cmdPick_Click() {
  step([&] { txtMp3File.setText(host_ ? host_->strFilePath() : QString()); });
  step([&] { path_ = txtMp3File.Text(); });
  step([&] {
    ClearTag(tag_);
    chkv1.setVisible(true);
    chkv1.setValue(ReadID3v1(path_, tag_) ? 1 : 0);
  });
  showV1(tag_);
  step([&] {
    ClearTag(tag_);
    chkv2.setVisible(true);
    chkv2.setValue(ReadID3v2(path_, tag_) ? 1 : 0);
  });
  showV2(tag_);
  showStream();
  step([&] { cmdUpdate.setEnabled(true); });
}

void frmIDMainForm::showV1(const ID3Tag& tag) {
  step([&] { v1Artist.setText(tag.Artist); });
  step([&] { v1Album.setText(tag.Album); });
  step([&] { v1Title.setText(tag.Title); });
  step([&] { v1TNR.setText(tag.Track); });
  step([&] { v1Year.setText(tag.Year); });
  step([&] { v1Comment.setText(tag.Comment); });
  step([&] {
    // The empty entry sorts first, so index 0 shows a blank when the tag's genre is not found in
    // the list.
    v1Genre.setListIndex(0);
    for (int i = 0; i < v1Genre.ListCount(); ++i) {
      if (v1Genre.List(i) == tag.Genre) {
        v1Genre.setListIndex(i);
        break;
      }
    }
  });
}

void frmIDMainForm::showV2(const ID3Tag& tag) {
  step([&] { v2Artist.setText(tag.Artist); });
  step([&] { v2Album.setText(tag.Album); });
  step([&] { v2Title.setText(tag.Title); });
  step([&] { v2TNR.setText(tag.Track); });
  step([&] { v2Year.setText(tag.Year); });
  step([&] { v2Comment.setText(tag.Comment); });
  step([&] { v2Composer.setText(tag.Composer); });
  step([&] { v2OrigArtist.setText(tag.OrigArtist); });
  step([&] { v2Copyright.setText(tag.Copyright); });
  step([&] { v2Genre.setText(tag.Genre); });
  // The second text wins: the hidden box ends with kEncoderName whatever the file holds, the same
  // value that updateV2 writes.
  step([&] {
    v2Encoder.setText(tag.Encoder);
    v2Encoder.setText(kEncoderName);
  });
}

void frmIDMainForm::showStream() {
  MpegInfo info;
  const bool found = ReadMpegInfo(path_, info);
  // A file with a size but no MPEG header still counts as opened and gets its lines from the
  // record as it stands. Otherwise the empty set blanks the lines of an earlier file.
  const tagger::StreamLabels l = tagger::StreamLabelsFor(info, found || info.FileSize > 0);
  lblMPEG.setCaption(l.MPEG);
  lblLen.setCaption(l.Len);
  lblkBit.setCaption(l.kBit);
  lblFreq.setCaption(l.Freq);
  lblCopy.setCaption(l.Copy);
  lblOrig.setCaption(l.Orig);
  lblCRC.setCaption(l.CRC);
  lblEmphasis.setCaption(l.Emphasis);
  lblv1Vers.setCaption(l.v1Vers);
  lblv2Vers.setCaption(l.v2Vers);
}

void frmIDMainForm::cmdUpdate_Click() {
  // Without a loaded file nothing is written and the window stays open.
  if (path_.isEmpty()) return;
  updateV1();
  updateV2();
  MsgBox("Tags were updated.", vbInformation);
  Unload();
}

// A clear check box means that the tag is to be removed from the file, not left alone.
void frmIDMainForm::updateV1() {
  if (chkv1.Value() == 0) {
    RemoveID3v1(path_, true);
    return;
  }
  tag_.Artist = v1Artist.Text();
  tag_.Album = v1Album.Text();
  tag_.Title = v1Title.Text();
  tag_.Track = v1TNR.Text();
  tag_.Year = v1Year.Text();
  tag_.Genre = v1Genre.Text();
  tag_.Comment = v1Comment.Text();
  WriteID3v1(path_, tag_, true);
}

void frmIDMainForm::updateV2() {
  if (chkv2.Value() == 0) {
    RemoveID3v2(path_, true);
    return;
  }
  // Every field that updateV1 may have set is assigned again here, so text from the v1 frame does
  // not slip into the v2 tag. A new field added to updateV1 needs its counterpart here.
  tag_.Artist = v2Artist.Text();
  tag_.Album = v2Album.Text();
  tag_.Title = v2Title.Text();
  tag_.Track = v2TNR.Text();
  tag_.Year = v2Year.Text();
  tag_.Comment = v2Comment.Text();
  tag_.Composer = v2Composer.Text();
  tag_.OrigArtist = v2OrigArtist.Text();
  tag_.Copyright = v2Copyright.Text();
  tag_.URL = v2LinkTo.Text();
  tag_.Genre = v2Genre.Text();
  tag_.Encoder = kEncoderName;
  // Position 0 is the "2.3" entry and is passed as 0; any other position, including no selection,
  // is passed as 1.
  const int version = cmbVersion.ListIndex() == 0 ? 0 : 1;
  WriteID3v2(path_, tag_, version, chkClear.Value() == 1, true);
}

void frmIDMainForm::Button1_Click() { Unload(); }

// Attach comes first because the click asks the host for the path. The click comes after Show
// because it fills path_ and tag_, which Form_Load empties. The form keeps a pointer to the host,
// so the host must outlive its use here.
void OpenTagger(ToolsHost& host) {
  frmIDMain->Attach(host);
  frmIDMain->Show();
  frmIDMain->cmdPick.Click();
}

}  // namespace quorvel
