/*
 * Declares a window that keeps its controls, its state and its handlers side by side as members.
 * The name of the shown kind links it to the functions of ShownKind.h, which turn that name, plus
 * a box or picture number, into calls on the tags object. The two dialogs support it:
 * FormPictureAdd borrows this window's editor control by reference, and FormCommentAdd leaves its
 * text in its own boxes for the caller to collect. Member order matters here, because a control
 * takes its parent as a constructor argument.
 */
#pragma once
// The tag editor window: loads one sound into the sound editor control, shows its file
// information, lists the tag kinds it holds and shows one kind at a time in eight field boxes,
// with the pictures of the kinds that carry them. The user edits and saves the shown kind, adds a
// kind from the Edit menu or removes the shown kind.
#include "components/soundeditor/ActiveSoundEditor.h"
#include "platform/ui/Ui.h"

#include <QString>
#include <cstdint>

namespace trellic {

// The Form base is fully built before the first member initializer runs, which is why the controls
// can be given `this` as their parent while the rest of the window is still under construction.
class Form1 : public platform::ui::Form {
public:
  Form1();
  ~Form1() override;

  // Declared ahead of the menus and controls, so it is constructed before them and destroyed after
  // them. FormPictureAdd stores a plain reference to the editor it is given, so a dialog opened on
  // this one must be gone before the window is.
  ActiveSoundEditor ActiveSoundEditor1;

  // A parent has to be declared above its children: members are initialized in declaration order,
  // so moving mnuFile below mnuFileLoadSound would hand the item a parent that does not exist yet.
  // The same holds for mnuEdit, Frame8, FramePictures and FrameComments.
  platform::ui::Menu mnuFile{this, "mnuFile"};
  platform::ui::Menu mnuFileLoadSound{mnuFile, "mnuFileLoadSound"};
  platform::ui::Menu mnuFileSave{mnuFile, "mnuFileSave"};
  platform::ui::Menu mnuFileClose{mnuFile, "mnuFileClose"};
  platform::ui::Menu mnuFileExit{mnuFile, "mnuFileExit"};
  platform::ui::Menu mnuEdit{this, "mnuEdit"};
  platform::ui::Menu mnuAddId3v2{mnuEdit, "mnuAddId3v2"};
  platform::ui::Menu mnuAddId3v1{mnuEdit, "mnuAddId3v1"};
  platform::ui::Menu mnuAddAPE{mnuEdit, "mnuAddAPE"};
  platform::ui::Menu mnuAddMP4{mnuEdit, "mnuAddMP4"};
  platform::ui::Menu mnuAddOgg{mnuEdit, "mnuAddOgg"};
  platform::ui::Menu mnuAddWMA{mnuEdit, "mnuAddWMA"};
  platform::ui::Menu mnuAddFLAC{mnuEdit, "mnuAddFLAC"};
  platform::ui::Menu mnuEditSep{mnuEdit, "mnuEditSep"};
  platform::ui::Menu mnuRemoveTag{mnuEdit, "mnuRemoveTag"};
  platform::ui::Menu mnuAbout{this, "mnuAbout"};

  platform::ui::Frame Frame8{this, "Frame8"};
  platform::ui::Label LabelPathname{Frame8, "LabelPathname"};
  platform::ui::TextBox TextSongPath{Frame8, "TextSongPath"};
  platform::ui::Label LabelFileType{Frame8, "LabelFileType"};
  platform::ui::TextBox TextFileType{Frame8, "TextFileType"};
  platform::ui::Label LabelDuration{Frame8, "LabelDuration"};
  platform::ui::TextBox TextDuration{Frame8, "TextDuration"};
  platform::ui::Label LabelFrequency{Frame8, "LabelFrequency"};
  platform::ui::TextBox TextFrequency{Frame8, "TextFrequency"};
  platform::ui::Label LabelChannels{Frame8, "LabelChannels"};
  platform::ui::TextBox TextChannels{Frame8, "TextChannels"};
  platform::ui::Label LabelBitsPerSample{Frame8, "LabelBitsPerSample"};
  platform::ui::TextBox TextBitsPerSample{Frame8, "TextBitsPerSample"};
  platform::ui::Label LabelAvailableTags{Frame8, "LabelAvailableTags"};
  platform::ui::ComboBox ComboAvailableTags{Frame8, "ComboAvailableTags"};
  // The field boxes are not declared in the order of the Box enum: the artist comes first here,
  // while BoxArtist is 2, after BoxYear and BoxTrack. Pair a control with its Box constant by
  // meaning, not by position. The simple comment is the one field box that sits outside this
  // frame.
  platform::ui::Label LabelArtist{Frame8, "LabelArtist"};
  platform::ui::TextBox TextArtist{Frame8, "TextArtist"};
  platform::ui::Label LabelYear{Frame8, "LabelYear"};
  platform::ui::TextBox TextYear{Frame8, "TextYear"};
  platform::ui::Label LabelTrack{Frame8, "LabelTrack"};
  platform::ui::TextBox TextTrack{Frame8, "TextTrack"};
  platform::ui::Label LabelTitle{Frame8, "LabelTitle"};
  platform::ui::TextBox TextTitle{Frame8, "TextTitle"};
  platform::ui::Label LabelGenre{Frame8, "LabelGenre"};
  platform::ui::TextBox TextGenre{Frame8, "TextGenre"};
  platform::ui::Label LabelAlbum{Frame8, "LabelAlbum"};
  platform::ui::TextBox TextAlbum{Frame8, "TextAlbum"};
  platform::ui::Label LabelCopyright{Frame8, "LabelCopyright"};
  platform::ui::TextBox TextBoxCopyright{Frame8, "TextBoxCopyright"};

  platform::ui::Frame FramePictures{Frame8, "FramePictures"};
  platform::ui::SMButton CommandPictureAdd{FramePictures, "CommandPictureAdd"};
  platform::ui::SMButton CommandPictureExtract{FramePictures, "CommandPictureExtract"};
  platform::ui::SMButton CommandPictureRemove{FramePictures, "CommandPictureRemove"};
  platform::ui::CommandButton CommandPicturePrevious{FramePictures, "CommandPicturePrevious"};
  platform::ui::Label LabelDisplayedPicture{FramePictures, "LabelDisplayedPicture"};
  platform::ui::CommandButton CommandPictureNext{FramePictures, "CommandPictureNext"};
  platform::ui::PictureBox Picture1{FramePictures, "Picture1"};
  platform::ui::Label LabelPictureTypeAndDesc{FramePictures, "LabelPictureTypeAndDesc"};

  // Below the visible area of the fixed window: never seen by the user.
  platform::ui::Label LabelSimpleComment{this, "LabelSimpleComment"};
  // Matches BoxComment, for which kindHasBox says yes to each named kind except ID3V2.
  platform::ui::TextBox TextBoxSimpleComment{this, "TextBoxSimpleComment"};
  platform::ui::Frame FrameComments{this, "FrameComments"};
  platform::ui::CommandButton CommandCommentPrevious{FrameComments, "CommandCommentPrevious"};
  platform::ui::Label LabelDisplayedComment{FrameComments, "LabelDisplayedComment"};
  platform::ui::CommandButton CommandCommentNext{FrameComments, "CommandCommentNext"};
  platform::ui::Label LabelCommentLangDesc{FrameComments, "LabelCommentLangDesc"};
  platform::ui::TextBox TextComment{FrameComments, "TextComment"};
  platform::ui::CommandButton CommandCommentAdd{FrameComments, "CommandCommentAdd"};
  platform::ui::CommandButton CommandCommentModify{FrameComments, "CommandCommentModify"};
  platform::ui::CommandButton CommandCommentRemove{FrameComments, "CommandCommentRemove"};

  platform::ui::Timer TimerMenuEnabler{this, "TimerMenuEnabler"};

  // Window state.
  int32_t m_nSoundFormat = -1;
  int32_t m_nTagKinds = 0;
  // One flag for each kind that kindOf in ShownKind.cpp recognizes, and one Add item in the Edit
  // menu for each as well. A new kind needs all three.
  bool m_bId3v2Present = false, m_bId3v1Present = false, m_bApePresent = false, m_bMp4Present = false,
       m_bOggPresent = false, m_bWmaPresent = false, m_bFlacPresent = false;
  bool m_bTagShown = false;
  // The ShownKind functions compare kind names exactly, including case: "ID3V2" is found, "ID3v2"
  // is not, and an unknown name reads as empty text instead of raising an error.
  QString m_strShownTag;
  int16_t m_nPicture = 0;
  int16_t m_nPictureCount = 0;
  // Has the type of the handle that pictureBitmap gives back. drawnHandle_ is kept separately, so
  // the two can differ.
  int32_t m_hPictureBitmap = 0;
  // pictureBitmap takes its box sizes by non-const reference, so a call may change the variables
  // passed to it.
  int32_t m_nPictureBoxWidth = 0, m_nPictureBoxHeight = 0;
  int16_t m_nComment = 0;
  int16_t m_nCommentCount = 0;

  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

  // Steps the other parts of the window share.
  void ListTagKinds();
  void ClearFileInfo();
  void ClearTagFields();
  void ShowPicture();
  void DrawPicture();

  // Handlers.
  void mnuFileLoadSound_Click();
  void mnuFileSave_Click();
  void mnuFileClose_Click();
  void mnuFileExit_Click();
  // Shared by the Add items of all kinds. `present` refers to the caller's own flag, so the flag
  // must belong to the kind named, for example m_bApePresent with "APE".
  void mnuAddTag_Click(const QString& kind, bool& present);
  void mnuRemoveTag_Click();
  void mnuAbout_Click();
  void ComboAvailableTags_Click();
  void TimerMenuEnabler_Timer();
  void CommandPicturePrevious_Click();
  void CommandPictureNext_Click();
  void CommandPictureAdd_Click();
  void CommandPictureExtract_Click();
  void CommandPictureRemove_Click();
  void CommandCommentPrevious_Click();
  void CommandCommentNext_Click();
  void CommandCommentAdd_Click();
  void CommandCommentModify_Click();
  void CommandCommentRemove_Click();
  void ShowComment();
  void ActiveSoundEditor1_LoadStart();
  void ActiveSoundEditor1_LoadDone();
  void ActiveSoundEditor1_SoundClosed();

protected:
  void Design() override;

private:
  // Fills the boxes from the shown kind (the readers) and writes them back (the writers; 0 or
  // the first code a set or the save gave).
  void readShownKind();
  int32_t writeShownKind();
  void showPictureFrames(bool pictures, bool comments);
  void fillComments();
  void releasePicture();
  void setPresent(int32_t bit, bool present);

  int32_t drawnHandle_ = 0;  // the bitmap now drawn in Picture1
};

}  // namespace trellic
