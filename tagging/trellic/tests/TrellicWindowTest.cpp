// The tag editor window driven as a user would: loading files of each format, the kinds listed,
// reading and writing every box of every kind (checked with mutagen, the audio digest unchanged),
// adding and removing kinds, the pictures frame, and bad input.
#include "components/soundeditor/tags/BitmapHandles.h"
#include "components/soundeditor/tags/Tags.h"
#include "components/soundeditor/tags/tests/TagFixtures.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/testing/UiTest.h"
#include "tagging/trellic/Form1.h"
#include "tagging/trellic/FormCommentAdd.h"
#include "tagging/trellic/FormPictureAdd.h"

using namespace platform::ui;
using namespace trellic;
using namespace tagtest;

namespace {

// Both texts hold characters outside Latin-1, so a step that narrows text to an 8-bit Western
// encoding would show up as a mismatch.
const QString kPolish = QString::fromUtf8("Zażółć gęślą jaźń");
const QString kJapanese = QString::fromUtf8("スポーク");
const QString kNoTag = "No tag detected inside the loaded sound. You can add a new one using the Edit menu item";

// Each test drives its own Form1 directly, in the same process. Message boxes and dialogs are
// answered from a script, so answers are queued in the order the dialogs appear and before the
// click that opens them.
class TrellicWindow : public test::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    // A skip returns before the form exists, which is why TearDown checks form_ and leaves out the
    // bitmap count for skipped tests.
    if (mutagenPython().isEmpty() || !suite::test::haveTool("ffmpeg")) GTEST_SKIP() << "needs ffmpeg and mutagen";
    App::setTitle("Trellic");
    form_ = std::make_unique<Form1>();
    form_->Load();
    // The baseline is taken with the form loaded and before any sound is, so pictures shown by the
    // test are counted against it.
    liveAtStart_ = soundeditor::liveBitmapCount();
  }
  void TearDown() override {
    // The form is unloaded and destroyed before the count, because a bitmap it still holds would
    // look like one that was not released.
    if (form_) form_->Unload();
    form_.reset();
    if (!IsSkipped()) {
      EXPECT_EQ(soundeditor::liveBitmapCount(), liveAtStart_) << "a picture bitmap was not released";
    }
    UiTest::TearDown();
  }
  Form1& f() { return *form_; }
  // The suffix of the name picks the format that makeAudio produces, and codec passes further
  // ffmpeg options. A failure is only recorded here, so the caller goes on with an empty path.
  QString audio(const QString& name, const QStringList& codec = {}) {
    const QString path = makeAudio(QFileInfo(name).suffix(), tempPath("music/" + name), codec);
    EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    return path;
  }
  // File > Load sound... with the path chosen in the dialog, then OK to `messages` boxes.
  void load(const QString& path, int messages = 0) {
    // The answers come first because the dialogs open while Click runs. The file dialog is
    // answered before the message boxes, as it is in use.
    script().answerOpen({path});
    for (int i = 0; i < messages; ++i) script().answerMsgBox(vbOK);
    f().mnuFileLoadSound.Click();
  }
  // The enabled state of the menu items follows the clock rather than the action, so tests call
  // this before they check it.
  void tick() { TestClock::advance(100); }
  QStringList comboItems() {
    QStringList items;
    for (int i = 0; i < f().ComboAvailableTags.ListCount(); ++i) items << f().ComboAvailableTags.List(i);
    return items;
  }
  // Shows a kind by choosing it in the combo; the switching question is answered No.
  void show(const QString& kind) {
    // The question comes only while a tag is shown, so an answer is queued only then.
    if (f().m_bTagShown) script().answerMsgBox(vbNo);
    // indexOf gives -1 for a kind that is not in the combo, so callers make sure that it is
    // listed.
    f().ComboAvailableTags.setListIndex(comboItems().indexOf(kind));
  }
  // A failed save also ends in one message box, so the same helper checks failures when it is
  // given their text.
  void save(const QString& expected = "Process completed!") {
    script().answerMsgBox(vbOK);
    f().mnuFileSave.Click();
    EXPECT_EQ(script().last().text, expected);
  }
  // The order is a contract: the keys and values of the field test are matched to these boxes by
  // position.
  QList<TextBox*> boxes() {
    return {&f().TextYear, &f().TextTrack, &f().TextArtist, &f().TextTitle, &f().TextAlbum, &f().TextGenre,
            &f().TextBoxCopyright};
  }
  std::unique_ptr<Form1> form_;
  int liveAtStart_ = 0;
};

}  // namespace

// Shown in the font actually used, no caption is cut ("Bits per sample" included), in the main
// window and in both dialogs.
TEST_F(TrellicWindow, EveryCaptionFitsItsBox) {
  f().Show();
  EXPECT_EQ(textsThatDoNotFit(f().window()), QStringList());
  FormPictureAdd pictures(f().ActiveSoundEditor1);
  FormCommentAdd comments;
  // The casts give both pointers one type, without which the braced list could not be deduced for
  // the loop.
  for (Form* dialog : {static_cast<Form*>(&pictures), static_cast<Form*>(&comments)}) {
    dialog->Show();
    EXPECT_EQ(textsThatDoNotFit(dialog->window()), QStringList()) << dialog->Caption().toStdString();
    dialog->Unload();
  }
}

TEST_F(TrellicWindow, FileTypeAndInformationPerFormatAndKindsOnlyForListedFormats) {
  struct Case {
    const char* name;
    QStringList codec;
    int code;
    // For codes 5 and 20 this holds only the fixed part, empty or "WAV "; the loop completes it
    // from the control.
    QString type;
    bool noTagMessage;  // a listed format without tags
    // Null means that the box is not checked, while "" demands that it is empty, as for MP3 and
    // Ogg.
    const char* bits = nullptr;  // bits per sample shown, where checked
  };
  // The two FLAC rows differ only in sample depth, which shows that 16 and 24 are read from the
  // file and not fixed per format. The Ogg row expects no message because its file already has a
  // tag.
  const Case cases[] = {
      {"a.mp3", {}, 0, "MP3", true, ""},
      {"a.wav", {"-c:a", "pcm_s16le"}, 1, "WAV", false, "16"},
      {"mulaw.wav", {"-c:a", "pcm_mulaw"}, 20, "WAV ", false},
      {"a.ogg", {}, 4, "OGG Vorbis", false, ""},
      {"a.wma", {}, 5, "", true},
      {"a.aiff", {"-c:a", "pcm_s16be"}, 13, "AIFF", false},
      {"a.flac", {}, 14, "FLAC", true, "16"},
      {"b.flac", {"-c:a", "flac", "-sample_fmt", "s32", "-bits_per_raw_sample", "24"}, 14, "FLAC", true, "24"},
      {"a.m4a", {}, 16, "MP4", true},
      {"a.wv", {}, 19, "WavPack", true},
      {"a.au", {"-c:a", "pcm_s16be"}, 21, "AU", false},
      {"a.caf", {"-c:a", "pcm_s16le"}, 29, "CAF", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = audio(c.name, c.codec);
    // The message is expected only for a listed format without a tag. A WAV has no tag either, but
    // its kinds are not listed, so it loads silently.
    load(path, c.noTagMessage ? 1 : 0);
    EXPECT_EQ(f().m_nSoundFormat, c.code);
    QString type = c.type;
    if (c.code == 5) type = f().ActiveSoundEditor1.SoundInfo(0);
    // The sub-format is checked by itself first, then joined to the prefix: "WAV " and "mu-law"
    // give "WAV mu-law".
    if (c.code == 20) {
      EXPECT_EQ(f().ActiveSoundEditor1.SoundInfo(2), "mu-law");
      type += f().ActiveSoundEditor1.SoundInfo(2);
    }
    EXPECT_EQ(f().TextFileType.Text(), type);
    // For WMA the expected text comes from the control itself, so without this two empty texts
    // would count as a match.
    EXPECT_FALSE(type.trimmed().isEmpty());
    if (c.noTagMessage) {
      EXPECT_EQ(script().last().text, kNoTag);
    }
    EXPECT_EQ(comboItems(), c.code == 4 ? QStringList{"OGG Vorbis"} : QStringList{}) << "ffmpeg tags Ogg files";
    EXPECT_EQ(f().TextSongPath.Text(), path);
    EXPECT_EQ(f().TextFrequency.Text(), "44100");
    EXPECT_EQ(f().TextChannels.Text(), "1");
    // The generated sound is shorter than a second, so only the fraction can vary.
    EXPECT_TRUE(f().TextDuration.Text().startsWith("00:00:00.")) << f().TextDuration.Text().toStdString();
    EXPECT_EQ(f().LabelPathname.Caption(), "Pathname");
    if (c.bits) EXPECT_EQ(f().TextBitsPerSample.Text(), c.bits);
  }
}

TEST_F(TrellicWindow, EveryBoxOfEveryKindReadsAndWritesItsField) {
  struct Case {
    const char* file;
    const char* kind;
    const char* mutagenKind;
    std::array<const char*, 7> keys;  // year, track, artist, title, album, genre, copyright
  };
  const Case cases[] = {
      {"k.mp3", "ID3V2", "id3v2", {"TYER", "TRCK", "TPE1", "TIT2", "TALB", "TCON", "TCOP"}},
      {"k.wma", "WMA", "asf", {"WM/Year", "WM/TrackNumber", "Author", "Title", "WM/AlbumTitle", "WM/Genre", "Copyright"}},
      {"k.m4a", "MP4", "mp4",
       {"\xc2\xa9""day", "trkn", "\xc2\xa9""ART", "\xc2\xa9nam", "\xc2\xa9""alb", "\xc2\xa9gen", "cprt"}},
      {"k.ogg", "OGG Vorbis", "vorbis", {"DATE", "TRACKNUMBER", "ARTIST", "TITLE", "ALBUM", "GENRE", "COPYRIGHT"}},
      {"k.flac", "FLAC", "vorbis", {"DATE", "TRACKNUMBER", "ARTIST", "TITLE", "ALBUM", "GENRE", "COPYRIGHT"}},
      {"k.wv", "APE", "ape", {"Year", "Track", "Artist", "Title", "Album", "Genre", "Copyright"}},
  };
  // In the order of boxes() and of Case::keys. Every value differs from the others, so two boxes
  // swapped in reading or writing would be noticed.
  const QStringList values = {"1987", "7", kJapanese, kPolish, "Album " + kJapanese, "Rock", QString::fromUtf8("℗ Firma")};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const QString path = audio(c.file);
    // Taken before the seeding, so the check after the save covers both the seeding and the form's
    // own write.
    const QString digest = audioDigest(path);
    {
      // Start from a tag holding a comment, which the hidden box must carry through the save.
      soundeditor::Tags seed;
      // The calls for all kinds run on every file and their results are ignored, which lets one
      // block serve all six cases. The braces end the life of seed before the form opens the same
      // file.
      seed.LoadFromFile(path);
      seed.ID3V2_TextFrameSet("TIT2", "old");
      seed.ID3V2_SaveChanges(2, 1);
      seed.WMA_AttributeSet("Description", "kept comment");
      seed.WMA_SaveChanges();
      seed.MP4_FieldSet(8, "kept comment");
      seed.MP4_SaveChanges();
      seed.OGG_FieldSet(2, "kept comment");
      seed.OGG_SaveChanges();
      seed.FLAC_FieldSet("COMMENT", "kept comment");
      seed.FLAC_SaveChanges();
      seed.APE_FieldSet(4, "kept comment");
      seed.APE_SaveChanges();
    }
    load(path);
    ASSERT_TRUE(comboItems().contains(c.kind));
    // When the wanted kind is already shown there is no switch, so show(), which queues an answer
    // to the switching question, is left out.
    if (f().ComboAvailableTags.Text() != c.kind) show(c.kind);
    EXPECT_EQ(f().m_strShownTag, c.kind);
    for (int i = 0; i < 7; ++i) boxes()[i]->setText(values[i]);
    save();
    // A save may rewrite the tag but must leave the audio as it was.
    EXPECT_EQ(audioDigest(path), digest);

    const QJsonObject fields = mutagenRead(path, c.mutagenKind).toObject()["fields"].toObject();
    for (int i = 0; i < 7; ++i) {
      const QJsonValue v = fields[QString::fromUtf8(c.keys[i])];
      // Some kinds read back as a list of values and others as a single string; the first value is
      // compared.
      QString stored = v.isArray() ? v.toArray()[0].toString() : v.toString();
      // The MP4 track is a pair of number and total, so only the part before the slash is
      // compared: "7/12" would give "7".
      if (QString(c.keys[i]) == "trkn") stored = stored.section('/', 0, 0);
      EXPECT_EQ(stored, values[i]) << c.keys[i];
    }
    // The ID3V2 seed holds a title and no comment, so there is nothing to compare for that kind.
    if (QString(c.kind) != "ID3V2") {
      EXPECT_EQ(f().TextBoxSimpleComment.Text(), "kept comment");
      const QString comment = c.mutagenKind == QString("asf")     ? "Description"
                              : c.mutagenKind == QString("mp4")   ? QString::fromUtf8("\xc2\xa9""cmt")
                              : c.mutagenKind == QString("ape")   ? "Comment"
                                                                  : "COMMENT";
      const QJsonValue v = fields[comment];
      EXPECT_EQ(v.isArray() ? v.toArray()[0].toString() : v.toString(), "kept comment");
    }

    // Reading again shows what was written.
    load(path);
    // The second load starts from the file again, so the boxes are compared with what was stored
    // and not with what was typed.
    if (f().ComboAvailableTags.Text() != c.kind) show(c.kind);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(boxes()[i]->Text(), values[i]) << i;
  }
}

TEST_F(TrellicWindow, Id3v1BesideId3v2LeavesCopyrightAlone) {
  const QString mp3 = audio("two.mp3");
  soundeditor::Tags seed;
  seed.LoadFromFile(mp3);
  seed.ID3V2_TextFrameSet("TCOP", "v2 copyright");
  seed.ID3V2_SaveChanges(2, 1);
  seed.ID3V1_FieldSet(0, "v1 title");
  seed.ID3V1_SaveChanges();
  load(mp3);
  EXPECT_EQ(comboItems(), (QStringList{"ID3V2", "ID3V1"}));
  // After a load the first kind in the list is the one shown, here ID3V2.
  EXPECT_EQ(f().TextBoxCopyright.Text(), "v2 copyright");
  show("ID3V1");
  EXPECT_EQ(f().TextTitle.Text(), "v1 title");
  EXPECT_EQ(f().TextBoxCopyright.Text(), "");
  EXPECT_FALSE(f().FramePictures.Visible());
  // Text typed here has no place in an ID3v1 tag. The save must neither fail over it nor put it
  // into the ID3v2 tag beside it.
  f().TextBoxCopyright.setText("typed copyright");
  f().TextTitle.setText("new v1 title");
  save();
  const QJsonObject v1 = mutagenRead(mp3, "id3v1").toObject()["fields"].toObject();
  // The reader names ID3v1 fields by their ID3v2 frames, hence TIT2 for the title.
  EXPECT_EQ(v1["TIT2"].toString(), "new v1 title");
  EXPECT_EQ(mutagenRead(mp3, "id3v2").toObject()["fields"].toObject()["TCOP"].toString(), "v2 copyright");
}

TEST_F(TrellicWindow, WmaFallsBackToOldNamesAndWritesTheFirstNames) {
  const QString wma = audio("old.wma");
  mutagenWrite("import sys\nfrom mutagen.asf import ASF, ASFUnicodeAttribute\nf = ASF(sys.argv[1])\n"
               "f['WM/Track'] = [ASFUnicodeAttribute('4')]\nf['WM/Copyright'] = [ASFUnicodeAttribute('old c')]\n"
               "f['WM/AlbumTitle'] = [ASFUnicodeAttribute('Album')]\nf.save()",
               {wma});
  load(wma);
  EXPECT_EQ(f().TextTrack.Text(), "4");
  EXPECT_EQ(f().TextBoxCopyright.Text(), "old c");
  // Nothing is edited before the save: the values found under the old names are written because
  // the boxes hold them.
  save();
  const QJsonObject fields = mutagenRead(wma, "asf").toObject()["fields"].toObject();
  EXPECT_EQ(fields["WM/TrackNumber"].toArray()[0].toString(), "4");
  EXPECT_EQ(fields["WM/Track"].toArray()[0].toString(), "4") << "the old name stays as it was";
  EXPECT_EQ(fields["Copyright"].toArray()[0].toString(), "old c");
  EXPECT_EQ(fields["WM/Copyright"].toArray()[0].toString(), "old c");
  for (const char* unset : {"Rating", "Description"}) EXPECT_FALSE(fields.contains(unset)) << unset << " was never set";
}

TEST_F(TrellicWindow, KindAddedFromTheEditMenuIsCreatedBySaveAndItsItemDisabled) {
  // Without a sound, only loading and exiting are possible. The tick lets the menu reach that
  // state before it is checked.
  tick();
  EXPECT_FALSE(f().mnuFileSave.Enabled());
  EXPECT_FALSE(f().mnuFileClose.Enabled());
  EXPECT_FALSE(f().mnuEdit.Enabled());
  EXPECT_TRUE(f().mnuFileLoadSound.Enabled());
  EXPECT_TRUE(f().mnuFileExit.Enabled());

  const QString mp3 = audio("new.mp3");
  load(mp3, 1);
  EXPECT_EQ(script().last().text, kNoTag);
  tick();
  EXPECT_TRUE(f().mnuEdit.Enabled());
  // A sound alone is not enough for saving; a tag must be shown as well.
  EXPECT_FALSE(f().mnuFileSave.Enabled());
  EXPECT_TRUE(f().mnuAddId3v2.Visible());
  EXPECT_TRUE(f().mnuAddId3v1.Visible());
  // The items follow the format: an MP3 offers 2 | 1, ID3V2 and ID3V1, and so no WMA.
  EXPECT_FALSE(f().mnuAddWMA.Visible());
  EXPECT_TRUE(f().mnuAddId3v2.Enabled());

  // No answer is queued, because with no tag shown there is nothing to ask about before the new
  // one appears.
  f().mnuAddId3v2.Click();
  EXPECT_EQ(comboItems(), QStringList{"ID3V2"});
  EXPECT_EQ(f().m_strShownTag, "ID3V2");
  for (TextBox* box : boxes()) EXPECT_EQ(box->Text(), "");
  f().TextTitle.setText(kPolish);
  tick();
  // The file can hold one tag of a kind, so the item is disabled as soon as the kind is in the
  // combo, even before a save.
  EXPECT_FALSE(f().mnuAddId3v2.Enabled());
  EXPECT_TRUE(f().mnuFileSave.Enabled());
  save();
  // LoadFromFile returns the kinds it found as bits. Equality rather than a bit test shows that
  // ID3v2 is the only one in the file.
  EXPECT_EQ(soundeditor::Tags().LoadFromFile(mp3), soundeditor::TagKindId3v2);
  EXPECT_EQ(mutagenRead(mp3, "id3v2").toObject()["fields"].toObject()["TIT2"].toString(), kPolish);

  // Adding a second kind asks whether to save the shown one first.
  script().answerMsgBox(vbNo);
  f().mnuAddId3v1.Click();
  EXPECT_EQ(script().last().text,
            "Before switching the displayed tag, do you want to save eventual modifications to the selected tag?");
  // The added kind stands first here, whereas a load of a file with both kinds lists ID3V2 first.
  EXPECT_EQ(comboItems(), (QStringList{"ID3V1", "ID3V2"}));
}

TEST_F(TrellicWindow, RemovalAsksAndRemovingTheOnlyKindLeavesNone) {
  const QString ogg = audio("r.ogg");
  const QString digest = audioDigest(ogg);
  load(ogg);
  ASSERT_EQ(comboItems(), QStringList{"OGG Vorbis"});
  // The hash of the whole file serves the refused removal, which may not change a byte. The
  // accepted one does change the file, so there the audio digest is compared instead.
  const QByteArray before = sha256(ogg);
  script().answerMsgBox(vbNo);
  f().mnuRemoveTag.Click();
  EXPECT_EQ(script().last().text, "This command will immediately modify the loaded file: do you want to continue?");
  EXPECT_EQ(sha256(ogg), before);

  // Two boxes follow each other: Yes goes to the question, OK to the message that no tag is left.
  script().answerMsgBox(vbYes).answerMsgBox(vbOK);
  f().mnuRemoveTag.Click();
  EXPECT_EQ(script().last().text, kNoTag);
  EXPECT_TRUE(comboItems().isEmpty());
  // 0 means that no kind was found: the removal reached the file without a save.
  EXPECT_EQ(soundeditor::Tags().LoadFromFile(ogg), 0);
  EXPECT_EQ(audioDigest(ogg), digest);
  tick();
  EXPECT_FALSE(f().mnuFileSave.Enabled());
  EXPECT_FALSE(f().mnuRemoveTag.Enabled());
  // With its tag gone the kind can be added again, so its item is enabled once more.
  EXPECT_TRUE(f().mnuAddOgg.Visible());
  EXPECT_TRUE(f().mnuAddOgg.Enabled());

  // Closing the sound empties the display and the menus follow.
  f().mnuFileClose.Click();
  EXPECT_EQ(f().TextSongPath.Text(), "");
  tick();
  EXPECT_FALSE(f().mnuEdit.Enabled());
  EXPECT_FALSE(f().mnuFileClose.Enabled());
}

TEST_F(TrellicWindow, TextTypedIntoTheComboNamesNoKindAndSavesNothing) {
  const QString mp3 = audio("t.mp3");
  soundeditor::Tags seed;
  seed.LoadFromFile(mp3);
  seed.ID3V2_TextFrameSet("TIT2", "<b>bold</b>");
  seed.ID3V2_SaveChanges(2, 1);
  load(mp3);
  EXPECT_EQ(f().TextTitle.Text(), "<b>bold</b>") << "tag texts are plain text";
  const QByteArray before = sha256(mp3);
  script().answerMsgBox(vbNo);
  // The combo takes free text, and changing it counts as a switch, so the question is asked here
  // too. "ID3" is only the start of a kind's name and must not be taken for one.
  f().ComboAvailableTags.setText("ID3");
  EXPECT_EQ(f().m_strShownTag, "ID3");
  EXPECT_EQ(f().TextTitle.Text(), "");
  f().TextTitle.setText("x");
  // The save ends with the usual message even though no kind matches, so only the unchanged hash
  // shows that nothing was written.
  save();
  EXPECT_EQ(sha256(mp3), before);
}

// The comments panel (below the visible area) steps through the ID3v2 comment frames; its
// dialog adds one ("ENG" to start with), modifies one's text with language and description
// locked, and the panel removes one; the save writes exactly that, as mutagen reads it.
TEST_F(TrellicWindow, CommentFramesAreShownAddedModifiedAndRemoved) {
  const QString mp3 = audio("c.mp3");
  // Two frames with different languages and descriptions, so that each step of the panel can be
  // told from the other.
  mutagenWrite("import sys\nfrom mutagen.id3 import ID3, COMM\nt = ID3()\n"
               "t.add(COMM(encoding=3, lang='eng', desc='first', text='One'))\n"
               "t.add(COMM(encoding=3, lang='fra', desc='second', text='Deux'))\n"
               "t.save(sys.argv[1], v2_version=3)",
               {mp3});
  load(mp3);
  // The counter, the heading and the text are compared together, so a counter that moves without
  // its text is caught.
  const auto panel = [&] {
    return QStringList{f().LabelDisplayedComment.Caption(), f().LabelCommentLangDesc.Caption(), f().TextComment.Text()};
  };
  EXPECT_EQ(panel(), QStringList({"1/2", "eng: first", "One"}));
  EXPECT_FALSE(f().CommandCommentPrevious.Enabled());
  f().CommandCommentNext.Click();
  EXPECT_EQ(panel(), QStringList({"2/2", "fra: second", "Deux"}));
  EXPECT_FALSE(f().CommandCommentNext.Enabled());

  // The function runs when the dialog opens, which happens inside the click below. The cast holds
  // because that click opens a FormCommentAdd.
  script().answerModal([](Form& form) {
    auto& d = static_cast<FormCommentAdd&>(form);
    EXPECT_EQ(d.Caption(), "Add a new comment");
    EXPECT_EQ(d.TextLanguage.Text(), "ENG");
    d.TextDescription.setText("mine");
    d.TextComment.setText(kPolish);
    d.CommandOK.Click();
  });
  f().CommandCommentAdd.Click();
  // Adding moves the panel to the new comment: from 2/2 it goes to 3/3.
  EXPECT_EQ(panel(), QStringList({"3/3", "ENG: mine", kPolish}));

  // A language that is not three letters is refused; Cancel adds nothing.
  script().answerModal([](Form& form) {
    auto& d = static_cast<FormCommentAdd&>(form);
    // One letter and one digit fail in both length and content.
    d.TextLanguage.setText("e1");
    d.CommandOK.Click();
  });
  script().answerMsgBox(vbOK);
  f().CommandCommentAdd.Click();
  EXPECT_EQ(script().last().text, "The language of a comment must be three letters, such as ENG.");
  script().answerModal([](Form& form) { static_cast<FormCommentAdd&>(form).CommandCancel.Click(); });
  f().CommandCommentAdd.Click();
  // Neither the refused nor the cancelled dialog changed the count or the position.
  EXPECT_EQ(f().LabelDisplayedComment.Caption(), "3/3");

  // Two steps back from 3/3 lead to the first comment, the one to be modified.
  f().CommandCommentPrevious.Click();
  f().CommandCommentPrevious.Click();
  script().answerModal([](Form& form) {
    auto& d = static_cast<FormCommentAdd&>(form);
    EXPECT_EQ(d.Caption(), "Modify an existing comment");
    EXPECT_EQ(d.TextLanguage.Text(), "eng");
    EXPECT_EQ(d.TextDescription.Text(), "first");
    EXPECT_TRUE(d.TextLanguage.Locked());
    EXPECT_TRUE(d.TextDescription.Locked());
    d.TextComment.setText("Uno");
    d.CommandOK.Click();
  });
  f().CommandCommentModify.Click();
  EXPECT_EQ(panel(), QStringList({"1/3", "eng: first", "Uno"}));
  f().CommandCommentNext.Click();
  // Removing the second of three keeps the position, so the former third comment moves up and the
  // panel reads 2/2.
  f().CommandCommentRemove.Click();
  EXPECT_EQ(panel(), QStringList({"2/2", "ENG: mine", kPolish}));
  save();

  QString out;
  ASSERT_EQ(suite::test::runTool({mutagenPython(), "-c",
                                  "import sys\nfrom mutagen.id3 import ID3\n"
                                  "for c in ID3(sys.argv[1]).getall('COMM'): print(c.lang, c.desc, c.text[0], sep='|')",
                                  mp3},
                                 &out),
            0)
      << out.toStdString();
  // The French comment is gone, and the languages keep the case they were stored or typed in.
  EXPECT_EQ(out.trimmed().split('\n'), QStringList({"eng|first|Uno", "ENG|mine|" + kPolish}));
}

TEST_F(TrellicWindow, PicturesStepAddRemoveAndShowTheirTexts) {
  const QString mp3 = audio("p.mp3");
  // Three pictures of 1536, 2560 and 500 bytes: PNGs padded after their end.
  const auto padded = [&](const QString& name, int size, QSize pixels) {
    // Bytes after the end of a PNG do not disturb its decoding, so padding sets the stored size
    // freely. The size asked for must be at least the PNG's own length.
    QByteArray bytes = imageBytes(pixels, "PNG");
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return suite::test::writeFile(tempPath("pics/" + name), bytes);
  };
  const QString p1 = padded("a.png", 1536, {40, 30}), p2 = padded("b.png", 2560, {20, 20}), p3 = padded("c.png", 500, {8, 4});
  // Types 3, 4 and 5 are front cover, back cover and leaflet page, so each picture has a type, a
  // description and pixel sizes of its own.
  mutagenWrite("import sys\nfrom mutagen.id3 import ID3, APIC\nt = ID3()\n"
               "for i, p in enumerate(sys.argv[2:5]):\n"
               "    t.add(APIC(encoding=0, mime='image/png', desc='d%d' % i, type=3 + i, data=open(p, 'rb').read()))\n"
               "t.save(sys.argv[1], v2_version=3)",
               {mp3, p1, p2, p3});
  load(mp3);
  EXPECT_TRUE(f().FramePictures.Visible());
  EXPECT_EQ(f().LabelDisplayedPicture.Caption(), "1/3");
  EXPECT_FALSE(f().CommandPicturePrevious.Enabled());
  EXPECT_TRUE(f().CommandPictureNext.Enabled());
  QStringList texts{f().LabelPictureTypeAndDesc.Caption()};
  f().CommandPictureNext.Click();
  texts << f().LabelPictureTypeAndDesc.Caption();
  f().CommandPictureNext.Click();
  texts << f().LabelPictureTypeAndDesc.Caption();
  EXPECT_EQ(f().LabelDisplayedPicture.Caption(), "3/3");
  EXPECT_FALSE(f().CommandPictureNext.Enabled());
  EXPECT_TRUE(f().CommandPicturePrevious.Enabled());
  // Sorting removes any dependence on the order in which the pictures are stored. The sizes show
  // the rounding: 1536 and 2560 bytes both give 2 KB, 500 gives 0.
  texts.sort();
  EXPECT_EQ(texts, (QStringList{"Back cover: d1\r\nPNG - 20x20 - 2 KB", "Front cover: d0\r\nPNG - 40x30 - 2 KB",
                                "Leaflet page: d2\r\nPNG - 8x4 - 0 KB"}));

  // Adding while the third is shown keeps the index.
  const QString cover = suite::test::writeFile(tempPath("pics/cover.jpg"), imageBytes({300, 150}, "JPEG"));
  script().answerModal([&](Form& dialog) {
    auto& add = static_cast<FormPictureAdd&>(dialog);
    EXPECT_EQ(add.Caption(), "Add a new picture");
    // ID3v2 defines the picture types 0 to 20, and the list follows their numbers, so index 18 is
    // "Illustration".
    EXPECT_EQ(add.ComboPictureType.ListCount(), 21);
    EXPECT_EQ(add.ComboPictureType.Text(), "Other");
    add.TextPicturePath.setText(cover);
    add.TextDescription.setText(kJapanese);
    add.ComboPictureType.setListIndex(18);
    add.CommandOK.Click();
  });
  f().CommandPictureAdd.Click();
  // The new picture goes to the end and the shown one stays, so 3/3 becomes 3/4. The comments
  // panel, by contrast, moves to what was added.
  EXPECT_EQ(f().LabelDisplayedPicture.Caption(), "3/4");
  EXPECT_TRUE(f().CommandPictureNext.Enabled());
  f().CommandPictureNext.Click();
  // The size of the encoded JPEG is not fixed, so the expected text is worked out from the file.
  // Adding 512 before the division rounds to the nearest whole number.
  EXPECT_EQ(f().LabelPictureTypeAndDesc.Caption(), "Illustration: " + kJapanese + "\r\nJPEG - 300x150 - " +
                                                       QString::number((suite::test::fileBytes(cover).size() + 512) / 1024) +
                                                       " KB");
  // The picture drawn fits the box from its top-left corner, its shape kept: yellow mark, blue
  // body, and the box's own background below it.
  const QImage drawn = f().Picture1.Image();
  // The cover is 300x150, twice as wide as high, so it fills the width of the box and takes half
  // of that as height, give or take a pixel for rounding.
  EXPECT_EQ(f().m_nPictureBoxWidth, f().Picture1.ScaleWidth());
  EXPECT_NEAR(f().m_nPictureBoxHeight, f().Picture1.ScaleWidth() / 2, 1);
  // Strong red with little blue is the yellow mark near the top-left corner; the point near the
  // far corner must show the reverse, the blue body.
  EXPECT_GT(qRed(drawn.pixel(5, 5)), 200);
  EXPECT_LT(qBlue(drawn.pixel(5, 5)), 90);
  EXPECT_GT(qBlue(drawn.pixel(f().m_nPictureBoxWidth - 10, f().m_nPictureBoxHeight - 10)), 150);
  EXPECT_LT(qRed(drawn.pixel(f().m_nPictureBoxWidth - 10, f().m_nPictureBoxHeight - 10)), 90);
  // A point 20 pixels below the picture must differ from the body, which shows that the picture
  // was not stretched over the whole box.
  EXPECT_NE(drawn.pixel(5, f().m_nPictureBoxHeight + 20), drawn.pixel(f().m_nPictureBoxWidth - 10, 10));

  // Cancel and a file that is no picture add nothing.
  script().answerModal([](Form& dialog) { static_cast<FormPictureAdd&>(dialog).CommandCancel.Click(); });
  f().CommandPictureAdd.Click();
  // The name ends in .png but the content is text, so accepting a file by its name alone would
  // fail here.
  const QString notPicture = suite::test::writeFile(tempPath("pics/no.png"), "text");
  script().answerModal([&](Form& dialog) {
    static_cast<FormPictureAdd&>(dialog).TextPicturePath.setText(notPicture);
    static_cast<FormPictureAdd&>(dialog).CommandOK.Click();
  });
  f().CommandPictureAdd.Click();
  EXPECT_EQ(f().LabelDisplayedPicture.Caption(), "4/4");

  f().CommandPictureRemove.Click();
  // Removing a picture goes back to the first one, unlike the comments panel, which keeps its
  // position.
  EXPECT_EQ(f().LabelDisplayedPicture.Caption(), "1/3");
  EXPECT_FALSE(f().CommandPicturePrevious.Enabled());
  save();
  const QJsonArray stored = mutagenRead(mp3, "id3v2").toObject()["pictures"].toArray();
  EXPECT_EQ(stored.size(), 3);
  for (int i = 0; i < 3; ++i) f().CommandPictureRemove.Click();
  // With no picture left the counter reads "0/0" and the text is a dash, not the details of the
  // last picture.
  EXPECT_EQ(f().LabelDisplayedPicture.Caption(), "0/0");
  EXPECT_EQ(f().LabelPictureTypeAndDesc.Caption(), "-");
  EXPECT_FALSE(f().CommandPictureNext.Enabled());
}

TEST_F(TrellicWindow, ExtractWritesEachFormatAndTellsFailures) {
  const QString flac = audio("x.flac");
  const QString png = suite::test::writeFile(tempPath("pics/big.png"), imageBytes({320, 200}, "PNG"));
  soundeditor::Tags seed;
  seed.LoadFromFile(flac);
  // Type 3 is the front cover. The 320x200 pixels are what each converted copy is measured
  // against.
  seed.FLAC_PictureAdd(png, "cover", 3);
  seed.FLAC_SaveChanges();
  load(flac);
  ASSERT_EQ(f().LabelDisplayedPicture.Caption(), "1/1");
  EXPECT_FALSE(f().CommandPictureNext.Enabled());

  const QString kept = tempPath("out/kept.jpg");
  // Filter 1 keeps the stored format, so the file holds PNG bytes even though its name ends in
  // .jpg.
  script().answerSave(kept, 1).answerMsgBox(vbOK);
  f().CommandPictureExtract.Click();
  EXPECT_EQ(script().last().text, "Picture extracted to " + kept);
  EXPECT_EQ(suite::test::fileBytes(kept), suite::test::fileBytes(png)) << "the stored bytes whatever the name";
  // Indexed by filter number. Filters count from 1 and the first converts nothing, so the first
  // two places stay empty.
  const char* const extensions[] = {"", "", "bmp", "jpg", "png", "gif", "tif"};
  for (int filter = 2; filter <= 6; ++filter) {
    SCOPED_TRACE(filter);
    const QString out = tempPath(QString("out/x.%1").arg(extensions[filter]));
    script().answerSave(out, filter).answerMsgBox(vbOK);
    f().CommandPictureExtract.Click();
    QString probed;
    // ffprobe reads the result independently of the program; the right width and height show that
    // the file is a readable picture of full size.
    suite::test::runTool({"ffprobe", "-v", "error", "-show_entries", "stream=width,height", "-of", "csv=p=0", out}, &probed);
    EXPECT_EQ(probed.trimmed(), "320,200");
  }
  const QString nowhere = tempDir() + "/no/such/folder/x.png";
  // After the failure the file dialog opens a second time, so the queue holds a path, an OK for
  // the message and a cancel.
  script().answerSave(nowhere, 4).answerMsgBox(vbOK).cancelFile();
  f().CommandPictureExtract.Click();
  // The file dialog was shown last, so the message is looked up among the message boxes alone.
  EXPECT_TRUE(script().shownOf(DialogScript::Kind::MsgBox).back().text.contains("Path does not exist."));
  EXPECT_FALSE(QFileInfo::exists(nowhere));
}

TEST_F(TrellicWindow, BadInputGivesMessagesAndLeavesFilesAlone) {
  const QString text = suite::test::writeFile(tempPath("music/notes.mp3"), "not a sound");
  // The suffix promises an MP3 but the content is plain text, so the load must end with one
  // message.
  load(text, 1);
  EXPECT_EQ(script().last().text, "Cannot load file " + text);
  tick();
  EXPECT_FALSE(f().mnuEdit.Enabled());

  // A read-only file: the save says so and the file stays as it was.
  const QString mp3 = audio("ro.mp3");
  soundeditor::Tags seed;
  seed.LoadFromFile(mp3);
  seed.ID3V2_TextFrameSet("TIT2", "title");
  seed.ID3V2_SaveChanges(2, 1);
  // The tag is written before the permissions are taken away, and the load only needs to read.
  QFile::setPermissions(mp3, QFile::ReadOwner | QFile::ReadGroup);
  load(mp3);
  const QByteArray before = sha256(mp3);
  f().TextTitle.setText("changed");
  save("Cannot save tag into file " + mp3);
  EXPECT_EQ(sha256(mp3), before);

  // A file deleted after loading.
  const QString gone = audio("gone.ogg");
  // The Ogg file comes with a tag, so it loads without a message and there is something to save
  // once the file is gone.
  load(gone);
  QFile::remove(gone);
  save("Cannot save tag into file " + gone);

  // A truncated MP3 with its tag still whole loads and shows the tag.
  const QString whole = audio("cut.mp3");
  seed.LoadFromFile(whole);
  seed.ID3V2_TextFrameSet("TIT2", "cut");
  seed.ID3V2_SaveChanges(2, 1);
  QByteArray bytes = suite::test::fileBytes(whole);
  // An ID3v2 tag stands at the start of the file, so the first half keeps it whole and cuts only
  // the audio.
  const QString cut = suite::test::writeFile(tempPath("music/truncated.mp3"), bytes.left(bytes.size() / 2));
  load(cut);
  EXPECT_EQ(f().TextTitle.Text(), "cut");

  // A corrupt embedded picture: no picture drawn, the text still shown.
  const QString broken = suite::test::writeFile(tempPath("pics/broken.bin"), QByteArray::fromHex("89504e470d0a1a0a") + "broken");
  const QString bad = audio("badpic.mp3");
  mutagenWrite("import sys\nfrom mutagen.id3 import ID3, APIC\nt = ID3()\n"
               "t.add(APIC(encoding=0, mime='image/png', desc='bad', type=3, data=open(sys.argv[2], 'rb').read()))\n"
               "t.save(sys.argv[1], v2_version=3)",
               {bad, broken});
  load(bad);
  EXPECT_EQ(f().LabelDisplayedPicture.Caption(), "1/1");
  // 0 stands for no bitmap. The label still gets its text, with 0x0 for the unknown size and 0 KB
  // for the 14 bytes.
  EXPECT_EQ(f().m_hPictureBitmap, 0);
  EXPECT_TRUE(f().LabelPictureTypeAndDesc.Caption().startsWith("Front cover: bad\r\nPNG - 0x0 - 0 KB"));
}
