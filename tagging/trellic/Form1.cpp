/*
 * Shows and edits the tags of one loaded sound. Loading fills the file details and lists the kinds
 * of tag found; selecting a kind stores its name in m_strShownTag and reads its values into the
 * boxes. Saving goes the other way, from the boxes through writeBox to saveKind, while the comment
 * and picture buttons work on the control's Tags object directly. The positions m_nPicture and
 * m_nComment, their counts and the held bitmap belong to the kind on display. A timer derives the
 * state of the menus from all this, so the commands need not update them.
 */
#include "tagging/trellic/Form1.h"

#include "components/soundeditor/tags/BitmapHandles.h"
#include "components/soundeditor/tags/Tags.h"
#include "shared/frnAbout.h"
#include "tagging/trellic/FormCommentAdd.h"
#include "tagging/trellic/FormPictureAdd.h"
#include "tagging/trellic/ShownKind.h"
#include "tagging/trellic/TagEditorTables.h"

#include <QPainter>

#include <algorithm>

namespace trellic {

using namespace platform::ui;

namespace {

const QString kNoTag = "No tag detected inside the loaded sound. You can add a new one using the Edit menu item";
const QString kSwitchQuestion =
    "Before switching the displayed tag, do you want to save eventual modifications to the selected tag?";
const QString kRemoveQuestion = "This command will immediately modify the loaded file: do you want to continue?";

// Places the label `above` twips over its box, with the box's width.
void labelAbove(Label& label, TextBox& box, const QString& caption, int above = 240) {
  label.setCaption(caption);
  label.Move(box.Left(), box.Top() - above, box.Width(), 225);
}

}  // namespace

// Connects the handlers and does nothing else; layout is left to Design and the starting state to
// Form_Load. The seven Add items share one handler, which gets the kind's name and a reference to
// the flag it has to set.
Form1::Form1() : Form("Form1") {
  mnuFileLoadSound.Click = [this] { mnuFileLoadSound_Click(); };
  mnuFileSave.Click = [this] { mnuFileSave_Click(); };
  mnuFileClose.Click = [this] { mnuFileClose_Click(); };
  mnuFileExit.Click = [this] { mnuFileExit_Click(); };
  mnuAddId3v2.Click = [this] { mnuAddTag_Click("ID3V2", m_bId3v2Present); };
  mnuAddId3v1.Click = [this] { mnuAddTag_Click("ID3V1", m_bId3v1Present); };
  mnuAddAPE.Click = [this] { mnuAddTag_Click("APE", m_bApePresent); };
  mnuAddMP4.Click = [this] { mnuAddTag_Click("MP4", m_bMp4Present); };
  mnuAddOgg.Click = [this] { mnuAddTag_Click("OGG Vorbis", m_bOggPresent); };
  mnuAddWMA.Click = [this] { mnuAddTag_Click("WMA", m_bWmaPresent); };
  mnuAddFLAC.Click = [this] { mnuAddTag_Click("FLAC", m_bFlacPresent); };
  mnuRemoveTag.Click = [this] { mnuRemoveTag_Click(); };
  mnuAbout.Click = [this] { mnuAbout_Click(); };
  CommandCommentPrevious.Click = [this] { CommandCommentPrevious_Click(); };
  CommandCommentNext.Click = [this] { CommandCommentNext_Click(); };
  CommandCommentAdd.Click = [this] { CommandCommentAdd_Click(); };
  CommandCommentModify.Click = [this] { CommandCommentModify_Click(); };
  CommandCommentRemove.Click = [this] { CommandCommentRemove_Click(); };
  // A choice from the list and every edit of the text run the same step.
  ComboAvailableTags.Click = [this] { ComboAvailableTags_Click(); };
  ComboAvailableTags.Change = [this] { ComboAvailableTags_Click(); };
  TimerMenuEnabler.Tick = [this] { TimerMenuEnabler_Timer(); };
  CommandPicturePrevious.Click = [this] { CommandPicturePrevious_Click(); };
  CommandPictureNext.Click = [this] { CommandPictureNext_Click(); };
  CommandPictureAdd.Click = [this] { CommandPictureAdd_Click(); };
  CommandPictureExtract.Click = [this] { CommandPictureExtract_Click(); };
  CommandPictureRemove.Click = [this] { CommandPictureRemove_Click(); };
  Picture1.Paint = [this] { DrawPicture(); };
  ActiveSoundEditor1.LoadStart = [this] { ActiveSoundEditor1_LoadStart(); };
  ActiveSoundEditor1.LoadDone = [this](int) { ActiveSoundEditor1_LoadDone(); };
  ActiveSoundEditor1.SoundClosed = [this] { ActiveSoundEditor1_SoundClosed(); };
}

// Covers a form destroyed without an unload. After Form_Unload the handle is already 0 and this
// call does nothing.
Form1::~Form1() { releasePicture(); }

void Form1::Design() {
  setCaption("Trellic");
  setBorderStyle(vbFixedSingle);
  setMaxButton(false);
  setStartUpPosition(vbStartUpScreen);
  setClientSize(10545, 6840);

  mnuFile.setCaption("&File");
  mnuFileLoadSound.setCaption("&Load sound...");
  mnuFileSave.setCaption("&Save modifications");
  mnuFileClose.setCaption("&Close sound");
  mnuFileExit.setCaption("&Exit");
  mnuEdit.setCaption("&Edit");
  mnuAddId3v2.setCaption("&Add ID3v2 tag");
  mnuAddId3v1.setCaption("Add &ID3v1 tag");
  mnuAddAPE.setCaption("&Add A&PE tag");
  mnuAddMP4.setCaption("Add &MP4 tag");
  mnuAddOgg.setCaption("Add &OGG Vorbis tag");
  mnuAddWMA.setCaption("Add &WMA tag");
  mnuAddFLAC.setCaption("Add &FLAC tag");
  mnuEditSep.setCaption("-");
  mnuRemoveTag.setCaption("&Remove selected tag from file");
  mnuAbout.setCaption("About");
  mnuAbout.setVisible(false);

  Frame8.Move(120, 0, 10335, 6735);
  Frame8.setCaption("");
  TextSongPath.Move(120, 480, 5775, 405);
  TextFileType.Move(6000, 480, 2055, 405);
  TextDuration.Move(8160, 480, 2055, 405);
  TextFrequency.Move(120, 1440, 1095, 405);
  TextChannels.Move(1320, 1440, 1095, 405);
  TextBitsPerSample.Move(2520, 1440, 1095, 405);
  ComboAvailableTags.Move(3720, 1440, 1815, 315);
  // This style lets the user type into the box, so its text need not be the name of a kind;
  // readShownKind deals with that.
  ComboAvailableTags.setStyle(vbComboDropdown);
  TextArtist.Move(120, 2160, 3495, 405);
  TextYear.Move(3720, 2160, 855, 405);
  TextTrack.Move(4680, 2160, 855, 405);
  TextTitle.Move(120, 2880, 3495, 405);
  TextGenre.Move(3720, 2880, 1935, 405);
  TextAlbum.Move(120, 3600, 3495, 405);
  TextBoxCopyright.Move(3720, 3600, 1935, 405);
  // The labels take their place from the boxes, so each box must have been moved before this.
  // Artist's box at top 2160 puts its label at 1920; the 360 of the upper row puts Frequency's
  // label at 1440 - 360 = 1080.
  labelAbove(LabelPathname, TextSongPath, "Pathname");
  labelAbove(LabelFileType, TextFileType, "File type");
  labelAbove(LabelDuration, TextDuration, "Duration");
  labelAbove(LabelFrequency, TextFrequency, "Frequency", 360);
  labelAbove(LabelChannels, TextChannels, "Channels", 360);
  labelAbove(LabelBitsPerSample, TextBitsPerSample, "Bits per sample", 360);
  LabelAvailableTags.setCaption("Available tags");
  LabelAvailableTags.Move(3720, 1440 - 360, 1815, 225);
  labelAbove(LabelArtist, TextArtist, "Artist");
  labelAbove(LabelYear, TextYear, "Year");
  labelAbove(LabelTrack, TextTrack, "Track #");
  labelAbove(LabelTitle, TextTitle, "Title");
  labelAbove(LabelGenre, TextGenre, "Genre");
  labelAbove(LabelAlbum, TextAlbum, "Album");
  labelAbove(LabelCopyright, TextBoxCopyright, "Copyright");

  FramePictures.Move(6000, 1080, 4215, 5535);
  FramePictures.setCaption("Embedded pictures: ");
  for (SMButton* b : {&CommandPictureAdd, &CommandPictureExtract, &CommandPictureRemove}) b->setBackColor(vbWhite);
  CommandPictureAdd.setCaption("Add");
  CommandPictureAdd.Move(240, 360, 1095, 375);
  CommandPictureExtract.setCaption("Extract...");
  CommandPictureExtract.Move(1680, 360, 1095, 375);
  CommandPictureRemove.setCaption("Remove");
  CommandPictureRemove.Move(3000, 360, 1095, 375);
  CommandPicturePrevious.setCaption("<");
  CommandPicturePrevious.Move(1680, 960, 255, 255);
  LabelDisplayedPicture.setCaption("0/0");
  LabelDisplayedPicture.setAlignment(vbCenter);
  LabelDisplayedPicture.Move(1920, 960, 615, 255);
  CommandPictureNext.setCaption(">");
  CommandPictureNext.Move(2520, 960, 255, 255);
  Picture1.Move(480, 1560, 3435, 3195);
  Picture1.setBackColor(vbWindowBackground);
  LabelPictureTypeAndDesc.Move(480, 4920, 3495, 375);
  LabelPictureTypeAndDesc.setCaption("-");

  LabelSimpleComment.setCaption("Simple comment");
  LabelSimpleComment.Move(840, 8400, 3495, 225);
  // Carries the comment from reading to saving: readShownKind fills this box and writeShownKind
  // writes its text back, so it is needed even while it is out of sight.
  TextBoxSimpleComment.Move(840, 8640, 3495, 405);
  FrameComments.setCaption("Comments: ");
  FrameComments.Move(4920, 7680, 4455, 2895);
  CommandCommentPrevious.setCaption("<");
  CommandCommentPrevious.Move(1680, 360, 255, 255);
  LabelDisplayedComment.setCaption("0/0");
  LabelDisplayedComment.Move(1920, 360, 615, 255);
  CommandCommentNext.setCaption(">");
  CommandCommentNext.Move(2520, 360, 255, 255);
  LabelCommentLangDesc.setCaption("-");
  LabelCommentLangDesc.Move(240, 720, 3975, 255);
  TextComment.Move(240, 1080, 3975, 1215);
  TextComment.setLocked(true);  // changed through "Modify..."
  CommandCommentAdd.setCaption("Add");
  CommandCommentAdd.Move(240, 2400, 1095, 375);
  CommandCommentModify.setCaption("Modify...");
  CommandCommentModify.Move(1680, 2400, 1095, 375);
  CommandCommentRemove.setCaption("Remove");
  CommandCommentRemove.Move(3120, 2400, 1095, 375);

  // Menus and panels follow a change of state within about a tenth of a second.
  TimerMenuEnabler.setInterval(100);
  TimerMenuEnabler.setEnabled(true);
}

// ---- start and end -----------------------------------------------------------------------------

void Form1::Form_Load() {
  ActiveSoundEditor1.InitEditor(this);
  // Each call has finished when it returns, so a failed load is told at once.
  ActiveSoundEditor1.SetSynchronousMode(1);
  // ShowPicture measures the box in this unit and uses the result as the size of the bitmap, and
  // DrawPicture as an area of the image, so both count on pixels.
  Picture1.setScaleMode(vbPixels);
  for (const KindName& k : listingOrder()) setPresent(k.bit, false);
  // Marks that no format is known yet; a finished load stores the real one.
  m_nSoundFormat = -1;
  // Hidden until the timer finds out which kinds suit the format of the loaded sound.
  for (Menu* item : {&mnuAddId3v2, &mnuAddId3v1, &mnuAddAPE, &mnuAddMP4, &mnuAddOgg, &mnuAddWMA, &mnuAddFLAC})
    item->setVisible(false);
  releasePicture();
  CommandPicturePrevious.setEnabled(false);
  CommandPictureNext.setEnabled(false);
  CommandCommentPrevious.setEnabled(false);
  CommandCommentNext.setEnabled(false);
  m_nPicture = 0;
  m_nComment = 0;
  // With the flag off, the first kind selected is shown without the question about saving.
  m_bTagShown = false;
}

void Form1::Form_Unload(int&) { releasePicture(); }

void Form1::mnuFileExit_Click() { Unload(); }

void Form1::mnuAbout_Click() {
  frnAbout->setTexts(AboutTexts::load("Trellic"));
  frnAbout->Show();
}

// ---- loading and closing -----------------------------------------------------------------------

void Form1::mnuFileLoadSound_Click() {
  int filterIndex = 0;
  const QString path = ActiveSoundEditor1.ShowOpenDialog("Load a sound file", "", soundFilter(), filterIndex);
  // A cancelled dialog leaves the present sound and its display alone, which is why nothing is
  // cleared before this.
  if (path.isEmpty()) return;
  // Empties the form before the load, not after it. This also drops m_bTagShown; otherwise
  // selecting the first kind of the new sound would ask about saving the old one.
  ActiveSoundEditor1_SoundClosed();
  if (ActiveSoundEditor1.LoadSound(path) != 0) {
    // The emptied display must not hide an earlier sound still held (and saved to) by the control.
    if (ActiveSoundEditor1.SoundLength() > 0) ActiveSoundEditor1.CloseSound();
    MsgBox("Cannot load file " + path);
  }
}

void Form1::ActiveSoundEditor1_LoadStart() {
  LabelPathname.setCaption(">>>> Loading sound file <<<<");
  // Paints the caption now, since the synchronous load that follows keeps the program from
  // returning to its event loop.
  LabelPathname.Refresh();
}

void Form1::ActiveSoundEditor1_LoadDone() {
  LabelPathname.setCaption("Pathname");
  TextSongPath.setText(ActiveSoundEditor1.SoundPathname(0));
  // Must be stored before the lines below, which choose the type text and decide by this format
  // whether tags are looked for. For a format without listed kinds the list stays empty.
  m_nSoundFormat = ActiveSoundEditor1.SoundFormat();
  TextFileType.setText(fileTypeText(m_nSoundFormat, ActiveSoundEditor1.SoundInfo(0), ActiveSoundEditor1.SoundInfo(2)));
  if (kindsListed(m_nSoundFormat)) ListTagKinds();
  TextFrequency.setText(ActiveSoundEditor1.SoundInfo(3));
  TextChannels.setText(ActiveSoundEditor1.SoundInfo(4));
  TextBitsPerSample.setText(ActiveSoundEditor1.SoundInfo(5));
  TextDuration.setText(ActiveSoundEditor1.FormattedDuration(0, 1));
}

// The display is not touched here: closing raises SoundClosed, and its handler empties the form.
void Form1::mnuFileClose_Click() { ActiveSoundEditor1.CloseSound(); }

// Runs on the control's event and also directly from the load command, so it has to work with
// nothing loaded.
void Form1::ActiveSoundEditor1_SoundClosed() {
  ClearFileInfo();
  ClearTagFields();
  ComboAvailableTags.Clear();
  m_bTagShown = false;
}

void Form1::ClearFileInfo() {
  for (TextBox* box : {&TextSongPath, &TextFileType, &TextDuration, &TextFrequency, &TextChannels, &TextBitsPerSample})
    box->setText("");
}

// ---- kinds -------------------------------------------------------------------------------------

void Form1::setPresent(int32_t bit, bool present) {
  // The numbers are the bits of the mask that LoadFromSound returns, and the table in
  // TimerMenuEnabler_Timer uses the same ones; a new kind has to be added in both places. A bit
  // not listed here changes nothing.
  switch (bit) {
    case 2: m_bId3v2Present = present; break;
    case 1: m_bId3v1Present = present; break;
    case 0x40: m_bApePresent = present; break;
    case 0x20: m_bMp4Present = present; break;
    case 0x100: m_bFlacPresent = present; break;
    case 8: m_bOggPresent = present; break;
    case 0x10: m_bWmaPresent = present; break;
  }
}

// Rebuilds the list and the seven flags from what the sound holds now. The flags are dropped
// before the early return, so a sound without tags leaves none of them set. With a result of 3,
// the entries for bits 1 and 2 pass the test below and the others are skipped.
void Form1::ListTagKinds() {
  ComboAvailableTags.Clear();
  for (const KindName& k : listingOrder()) setPresent(k.bit, false);
  m_nTagKinds = ActiveSoundEditor1.Tags().LoadFromSound();
  if (m_nTagKinds == 0) {
    MsgBox(kNoTag);
    return;
  }
  for (const KindName& k : listingOrder()) {
    if (!(m_nTagKinds & k.bit)) continue;
    ComboAvailableTags.AddItem(k.name);
    setPresent(k.bit, true);
  }
  // Selecting the entry runs ComboAvailableTags_Click, which reads the first kind into the boxes.
  ComboAvailableTags.setListIndex(0);
}

void Form1::ComboAvailableTags_Click() {
  // The flag tells whether a kind was on display before this choice. Saving has to come before the
  // lines below: the boxes still hold the old values and m_strShownTag still names the old kind,
  // and writeShownKind uses both.
  if (m_bTagShown) {
    if (MsgBox(kSwitchQuestion, vbYesNo | vbQuestion) == vbYes) mnuFileSave_Click();
  } else {
    m_bTagShown = true;
  }
  ClearTagFields();
  // Stored before the read, because readShownKind and the picture and comment methods take the
  // kind from this field.
  m_strShownTag = ComboAvailableTags.Text();
  readShownKind();
}

// Puts the kind on top of the list and selects it, which offers to save the shown tag and then
// reads the new kind. The new tag itself is not written here; that waits for a save. The flag is a
// reference to the form's own field, and once it is set the timer disables the menu item, so the
// kind cannot be added twice.
void Form1::mnuAddTag_Click(const QString& kind, bool& present) {
  ComboAvailableTags.AddItem(kind, 0);
  ComboAvailableTags.setListIndex(0);
  present = true;
}

// ---- reading and writing -----------------------------------------------------------------------

void Form1::ClearTagFields() {
  for (TextBox* box : {&TextTitle, &TextArtist, &TextAlbum, &TextYear, &TextTrack, &TextGenre, &TextBoxSimpleComment,
                       &TextBoxCopyright, &TextComment})
    box->setText("");
  LabelCommentLangDesc.setCaption("-");
  // Without a held bitmap the box needs no repaint. Otherwise the repaint reaches DrawPicture,
  // which finds the handle changed to 0 and wipes the surface.
  if (m_hPictureBitmap) {
    releasePicture();
    Picture1.Refresh();
  }
  // Arrows and positions go back to the state of an empty kind; ShowPicture and ShowComment turn
  // on what the kind just read allows.
  CommandPicturePrevious.setEnabled(false);
  CommandPictureNext.setEnabled(false);
  m_nPicture = 0;
  LabelDisplayedPicture.setCaption("0/0");
  LabelPictureTypeAndDesc.setCaption("-");
  CommandCommentPrevious.setEnabled(false);
  CommandCommentNext.setEnabled(false);
  CommandCommentModify.setEnabled(false);
  CommandCommentRemove.setEnabled(false);
  m_nComment = 0;
  LabelDisplayedComment.setCaption("0/0");
}

void Form1::showPictureFrames(bool pictures, bool comments) {
  FramePictures.setVisible(pictures);
  FrameComments.setVisible(comments);
}

// Reads the kind named by m_strShownTag, which the caller must have set. It serves both a choice
// from the list and the display after a removal.
void Form1::readShownKind() {
  const QString& kind = m_strShownTag;
  if (kindBit(kind) == 0) return;  // a typed text names no kind: no reader
  // Leaves no value of another kind behind and sets m_nPicture to 0, so the ShowPicture call below
  // starts at the first picture.
  ClearTagFields();
  soundeditor::Tags& tags = ActiveSoundEditor1.Tags();
  if (kind == "FLAC") FramePictures.setVisible(true);  // the comments panel stays as it is
  else if (kind != "ID3V2") showPictureFrames(isPictureKind(kind), false);
  else FramePictures.setVisible(true);
  // A kind with no pictures keeps the "0/0" and the empty box that ClearTagFields has just left.
  if (isPictureKind(kind)) {
    m_nPictureCount = pictureCount(tags, kind);
    if (m_nPictureCount > 0) ShowPicture();
  }
  TextYear.setText(readBox(tags, kind, BoxYear));
  TextTrack.setText(readBox(tags, kind, BoxTrack));
  TextArtist.setText(readBox(tags, kind, BoxArtist));
  TextTitle.setText(readBox(tags, kind, BoxTitle));
  TextAlbum.setText(readBox(tags, kind, BoxAlbum));
  TextGenre.setText(readBox(tags, kind, BoxGenre));
  TextBoxSimpleComment.setText(readBox(tags, kind, BoxComment));
  TextBoxCopyright.setText(readBox(tags, kind, BoxCopyright));
  if (kind == "ID3V2") {
    FrameComments.setVisible(true);
    FrameComments.setTop(LabelSimpleComment.Top());
    fillComments();
  }
}

// The comments panel lies below the visible area; it shows how many comment frames there are.
void Form1::fillComments() {
  // COMM is the identifier of comment frames in ID3v2. A tag may hold several, so they are counted
  // and stepped through like the pictures.
  m_nCommentCount = ActiveSoundEditor1.Tags().ID3V2_FrameCount("COMM");
  m_nComment = 0;
  ShowComment();
}

// The comment at m_nComment: counter, language and description, text, arrows and buttons.
void Form1::ShowComment() {
  soundeditor::Tags& tags = ActiveSoundEditor1.Tags();
  // Every part below has a form for an empty list, so callers may call this after the last comment
  // has gone.
  const bool any = m_nCommentCount > 0;
  LabelDisplayedComment.setCaption(any ? counterText(m_nComment, m_nCommentCount) : "0/0");
  LabelCommentLangDesc.setCaption(
      any ? tags.ID3V2_CommentFrameInfo(m_nComment, soundeditor::CommentInfoLanguage) + ": " +
                tags.ID3V2_CommentFrameInfo(m_nComment, soundeditor::CommentInfoDescription)
          : "-");
  TextComment.setText(any ? tags.ID3V2_CommentFrameInfo(m_nComment, soundeditor::CommentInfoText) : "");
  // With three comments, position 0 allows Next, position 1 both and position 2 Previous. With
  // none, 0 < -1 is false and both arrows are off.
  CommandCommentPrevious.setEnabled(m_nComment > 0);
  CommandCommentNext.setEnabled(m_nComment < m_nCommentCount - 1);
  CommandCommentModify.setEnabled(any);
  CommandCommentRemove.setEnabled(any);
}

void Form1::CommandCommentPrevious_Click() {
  if (m_nComment > 0) --m_nComment;
  ShowComment();
}

void Form1::CommandCommentNext_Click() {
  // The bound is checked here as well as by the button's state, so the position stays on an
  // existing comment.
  if (m_nComment < m_nCommentCount - 1) ++m_nComment;
  ShowComment();
}

void Form1::CommandCommentAdd_Click() {
  if (m_strShownTag != "ID3V2") return;
  FormCommentAdd dialog;
  dialog.Show(vbModal);
  // The dialog's answers are copied out before it is unloaded, and used after that.
  const bool cancelled = dialog.m_bCancel;
  const QString language = dialog.TextLanguage.Text(), description = dialog.TextDescription.Text(),
                text = dialog.TextComment.Text();
  dialog.Unload();
  if (cancelled) return;
  // Any result but 0 counts as refused; count and position then stay as they were.
  if (ActiveSoundEditor1.Tags().ID3V2_CommentFrameAdd(language, description, text) != 0) {
    MsgBox("The language of a comment must be three letters, such as ENG.", vbOKOnly | vbExclamation);
    return;
  }
  m_nCommentCount = ActiveSoundEditor1.Tags().ID3V2_FrameCount("COMM");
  // Moves on to the last comment: a count of 3 gives position 2.
  m_nComment = int16_t(m_nCommentCount - 1);
  ShowComment();
}

// Hands language, description and text to the dialog but takes back just the text, so the other
// two stay as they are in the frame. The frame is addressed by its position, which does not
// change.
void Form1::CommandCommentModify_Click() {
  if (m_strShownTag != "ID3V2" || m_nCommentCount <= 0) return;
  soundeditor::Tags& tags = ActiveSoundEditor1.Tags();
  FormCommentAdd dialog;
  dialog.setModify(tags.ID3V2_CommentFrameInfo(m_nComment, soundeditor::CommentInfoLanguage),
                   tags.ID3V2_CommentFrameInfo(m_nComment, soundeditor::CommentInfoDescription),
                   tags.ID3V2_CommentFrameInfo(m_nComment, soundeditor::CommentInfoText));
  dialog.Show(vbModal);
  const bool cancelled = dialog.m_bCancel;
  const QString text = dialog.TextComment.Text();
  dialog.Unload();
  if (cancelled) return;
  tags.ID3V2_CommentFrameModify(m_nComment, text);
  ShowComment();
}

void Form1::CommandCommentRemove_Click() {
  if (m_strShownTag != "ID3V2" || m_nCommentCount <= 0) return;
  ActiveSoundEditor1.Tags().ID3V2_CommentFrameRemove(m_nComment);
  m_nCommentCount = ActiveSoundEditor1.Tags().ID3V2_FrameCount("COMM");
  // Keeps the position inside the shorter list. Removing the last of three at position 2 leaves a
  // count of 2 and gives position 1; removing the only one gives min(0, -1) = -1, raised to 0.
  m_nComment = int16_t(std::max(0, std::min<int>(m_nComment, m_nCommentCount - 1)));
  ShowComment();
}

// Writes all eight boxes even if one fails, and saves the kind in any case. The first failing code
// is returned: results 0, 5 and 7 give 5. The result of saveKind counts when every box went
// through.
int32_t Form1::writeShownKind() {
  const QString& kind = m_strShownTag;
  soundeditor::Tags& tags = ActiveSoundEditor1.Tags();
  const std::pair<int, TextBox*> boxes[] = {{BoxYear, &TextYear},   {BoxTrack, &TextTrack},
                                            {BoxArtist, &TextArtist}, {BoxTitle, &TextTitle},
                                            {BoxAlbum, &TextAlbum},   {BoxGenre, &TextGenre},
                                            {BoxComment, &TextBoxSimpleComment}, {BoxCopyright, &TextBoxCopyright}};
  int32_t firstFailure = 0;
  for (auto [box, text] : boxes) {
    const int32_t rc = writeBox(tags, kind, box, text->Text());
    if (!firstFailure) firstFailure = rc;
  }
  const int32_t saved = saveKind(tags, kind);
  return firstFailure ? firstFailure : saved;
}

// Also runs when the user answers Yes on switching kinds, so either message can appear in the
// middle of a switch.
void Form1::mnuFileSave_Click() {
  if (writeShownKind() != 0) {
    MsgBox("Cannot save tag into file " + ActiveSoundEditor1.SoundPathname(0));
    return;
  }
  MsgBox("Process completed!");
}

void Form1::mnuRemoveTag_Click() {
  if (MsgBox(kRemoveQuestion, vbYesNo | vbQuestion) == vbNo) return;
  // Has to be off before ListTagKinds selects an entry, or the user would be asked to save the tag
  // just removed.
  m_bTagShown = false;
  const int32_t removed = removeKind(ActiveSoundEditor1.Tags(), m_strShownTag);
  if (removed != 0) MsgBox("Cannot save tag into file " + ActiveSoundEditor1.SoundPathname(0));
  ClearTagFields();
  // Reads the sound anew whether or not the removal succeeded, so the list follows what the sound
  // really holds.
  ListTagKinds();
  if (ComboAvailableTags.ListCount() > 0) {
    m_strShownTag = ComboAvailableTags.List(0);
    readShownKind();
  }
}

// ---- menus -------------------------------------------------------------------------------------

void Form1::TimerMenuEnabler_Timer() {
  // A length of 0 stands for no sound. Everything that needs one is turned off, and the Add items
  // are left as they are.
  if (ActiveSoundEditor1.SoundLength() == 0) {
    mnuFileSave.setEnabled(false);
    mnuFileClose.setEnabled(false);
    mnuEdit.setEnabled(false);
    FramePictures.setEnabled(false);
    FrameComments.setEnabled(false);
    return;
  }
  mnuFileClose.setEnabled(true);
  mnuEdit.setEnabled(true);
  FramePictures.setEnabled(true);
  FrameComments.setEnabled(true);
  const bool anyKind = ComboAvailableTags.ListCount() > 0;
  // Saving and removing need a kind to work on, while closing and adding need just a sound.
  mnuFileSave.setEnabled(anyKind);
  mnuRemoveTag.setEnabled(anyKind);
  const auto shown = addItemsShown(m_nSoundFormat);
  // No answer for this format leaves the Add items unchanged.
  if (!shown) return;
  // Built again at each tick, because it holds copies of the flags and not references to them.
  const std::pair<Menu*, std::pair<int32_t, bool>> items[] = {
      {&mnuAddId3v2, {2, m_bId3v2Present}}, {&mnuAddId3v1, {1, m_bId3v1Present}},
      {&mnuAddAPE, {0x40, m_bApePresent}},  {&mnuAddMP4, {0x20, m_bMp4Present}},
      {&mnuAddOgg, {8, m_bOggPresent}},     {&mnuAddWMA, {0x10, m_bWmaPresent}},
      {&mnuAddFLAC, {0x100, m_bFlacPresent}}};
  for (const auto& [item, kind] : items) {
    // The mask says which kinds suit the format, the flag whether the sound has one already. With
    // a mask of 0x42 the ID3v2 and APE items show; if an ID3v2 tag is present, APE alone can be
    // chosen.
    item->setVisible(*shown & kind.first);
    if (*shown & kind.first) item->setEnabled(!kind.second);
  }
}

// ---- pictures ----------------------------------------------------------------------------------

void Form1::releasePicture() {
  // The form owns the bitmap it holds. Setting the handle to 0 afterwards makes a second call
  // harmless and tells DrawPicture that there is nothing to draw.
  if (m_hPictureBitmap) soundeditor::releaseBitmap(m_hPictureBitmap);
  m_hPictureBitmap = 0;
}

// Shows the picture at m_nPicture, which the caller has set within the count. The size of the box
// is measured first, since the bitmap is requested with it and DrawPicture uses the stored values
// later.
void Form1::ShowPicture() {
  m_nPictureBoxWidth = Picture1.ScaleWidth();
  m_nPictureBoxHeight = Picture1.ScaleHeight();
  const QString& kind = m_strShownTag;
  if (isPictureKind(kind)) {
    soundeditor::Tags& tags = ActiveSoundEditor1.Tags();
    int32_t width = 0, height = 0, size = 0;
    releasePicture();  // the new bitmap takes the place of the held one
    pictureBitmap(tags, kind, m_nPicture, m_hPictureBitmap, width, height, m_nPictureBoxWidth, m_nPictureBoxHeight);
    const QString type = pictureInfo(tags, kind, m_nPicture, soundeditor::PictureInfoType);
    const QString description = pictureInfo(tags, kind, m_nPicture, soundeditor::PictureInfoDescription);
    const QString format = pictureInfo(tags, kind, m_nPicture, soundeditor::PictureInfoFormat);
    pictureSize(tags, kind, m_nPicture, size);
    LabelPictureTypeAndDesc.setCaption(pictureText(kind == "MP4", type, description, format, width, height, size));
  }
  LabelDisplayedPicture.setCaption(counterText(m_nPicture, m_nPictureCount));
  // Does not look at the position, so this turns Next on at the last of several pictures too.
  // CommandPictureNext_Click corrects that after the call.
  CommandPictureNext.setEnabled(m_nPictureCount != 1);
  if (m_hPictureBitmap) Picture1.Refresh();
  DrawPicture();
}

void Form1::DrawPicture() {
  // Draws only when the held bitmap changed: the surface keeps what was drawn between paints.
  if (drawnHandle_ == m_hPictureBitmap) return;
  // Noted before the test for 0, so an emptied box is wiped once and then left alone.
  drawnHandle_ = m_hPictureBitmap;
  Picture1.Cls();
  if (!m_hPictureBitmap) return;
  const QImage image = soundeditor::bitmapImage(m_hPictureBitmap);
  const QRect area(0, 0, m_nPictureBoxWidth, m_nPictureBoxHeight);
  // Draws the image unscaled from the top left corner and cuts off what exceeds the box.
  Picture1.Draw([&](QPainter& p) { p.drawImage(area.topLeft(), image, area); });
}

void Form1::CommandPictureNext_Click() {
  CommandPicturePrevious.setEnabled(true);
  // No bound is checked here: the button has to be off at the last picture. Of three pictures, the
  // step from position 1 to 2 meets 3 == 2 + 1 below, which turns it off. That test must follow
  // ShowPicture, which turns the button on.
  ++m_nPicture;
  ShowPicture();
  if (m_nPictureCount == m_nPicture + 1) CommandPictureNext.setEnabled(false);
}

void Form1::CommandPicturePrevious_Click() {
  CommandPictureNext.setEnabled(true);
  // Relies on the button being off at position 0, which ClearTagFields and the last line here see
  // to.
  --m_nPicture;
  ShowPicture();
  if (m_nPicture == 0) CommandPicturePrevious.setEnabled(false);
}

void Form1::CommandPictureAdd_Click() {
  const QString& kind = m_strShownTag;
  if (!isPictureKind(kind)) return;
  soundeditor::Tags& tags = ActiveSoundEditor1.Tags();
  // For this kind a path is enough, so the file dialog does and an empty description goes along.
  // The other picture kinds also take a description and a type, where the type is the position in
  // the dialog's list.
  if (kind == "MP4") {
    int filterIndex = 0;
    const QString path = ActiveSoundEditor1.ShowOpenDialog("Load a graphic file", "", graphicsFilter(), filterIndex);
    if (path.isEmpty()) return;
    pictureAdd(tags, kind, path, {}, 0);
  } else {
    FormPictureAdd dialog(ActiveSoundEditor1);
    dialog.Show(vbModal);
    if (dialog.m_bCancel) {
      dialog.Unload();
      return;
    }
    pictureAdd(tags, kind, dialog.TextPicturePath.Text(), dialog.TextDescription.Text(),
               dialog.ComboPictureType.ListIndex());
    dialog.Unload();
  }
  // A refused picture leaves the count, and the counter shows it unchanged.
  m_nPictureCount = pictureCount(tags, kind);
  if (m_nPictureCount > 0) ShowPicture();
}

void Form1::CommandPictureExtract_Click() {
  int filterIndex = 0;
  const QString path =
      ActiveSoundEditor1.ShowSaveDialog("Choose a destination graphic file", "", extractFilter(), filterIndex);
  // Cancelling ends here, before anything is exported and without a message.
  if (path.isEmpty()) return;
  const int32_t rc = pictureExport(ActiveSoundEditor1.Tags(), m_strShownTag, m_nPicture, path, filterIndex - 2);
  MsgBox(rc == 0 ? "Picture extracted to " + path : "Error extracting picture to file " + path);
}

void Form1::CommandPictureRemove_Click() {
  // The held bitmap shows the picture about to go, so it is given up first.
  releasePicture();
  const QString& kind = m_strShownTag;
  if (isPictureKind(kind)) {
    pictureRemove(ActiveSoundEditor1.Tags(), kind, m_nPicture);
    m_nPictureCount = pictureCount(ActiveSoundEditor1.Tags(), kind);
  }
  if (m_nPictureCount <= 0) {
    LabelDisplayedPicture.setCaption("0/0");
    LabelPictureTypeAndDesc.setCaption("-");
    CommandPicturePrevious.setEnabled(false);
    CommandPictureNext.setEnabled(false);
  } else {
    // Positions shift when a picture goes, so the display starts again at the first one.
    m_nPicture = 0;
    CommandPicturePrevious.setEnabled(false);
    ShowPicture();
  }
  // Needed for the empty case, where ShowPicture did not run: the handle is now 0 and the removed
  // picture has to be wiped from the box.
  Picture1.Refresh();
  DrawPicture();
}

}  // namespace trellic
