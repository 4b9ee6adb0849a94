// Saving through the real window: the file dialogs, Save As by ending with the conversion and
// WMA windows, the remembered choices, the selection and single-channel saves, the view image,
// Close/New and the in-place conversion. Written files are checked with ffprobe and sox.
#include "WindowFixture.h"

#include "editor/main/SaveChoices.h"
#include "editor/main/frmConvert.h"
#include "editor/main/frmConvert_Just.h"
#include "editor/tools/windows/frmRename.h"
#include "components/soundeditor/tags/tests/TagFixtures.h"
#include "editor/main/frmWMAFormat.h"

namespace quorvel::test {
namespace {

// Each test drives the window as a user would: answers for the dialogs are queued in the script
// first, then a menu item or button is clicked, and the result is read from the written file, the
// window's fields and the stored settings.
class SaveTest : public WindowTest {
protected:
  // Writes the sound as a WAV in the temp folder and opens it through the Open menu item. It uses
  // EXPECT because gtest's ASSERT macros cannot stand in a function that returns a value, so a
  // failed open is reported with the texts shown and the test still runs on.
  frmMainForm& opened(const Sound& s, const QString& name = "doc.wav") {
    const QString p = tempPath(name);
    EXPECT_TRUE(writeWav(p, s));
    frmMainForm& w = win();
    script().answerOpen({p});
    w.mnuOpen.choose();
    EXPECT_EQ(w.txtFile_Name.Text(), p) << shownTexts().join("\n").toStdString();
    return w;
  }
  // The usual document is one second of stereo with a different tone in each channel. Tests rely
  // on its 44100 frames, for instance when they check the end of a selection.
  frmMainForm& opened() { return opened(stereoTones(440, 660, 1.0)); }
  // Save As with the dialog answered.
  void saveAs(const QString& path) {
    // The answer must be queued before the menu item is chosen, since the dialog takes it from the
    // script while the click is handled. For WAV, MP3, MP2 and WMA targets this returns with the
    // conversion or WMA window open, and nothing is written until the test presses its OK.
    script().answerSave(path);
    win().mnuSaveAs.choose();
  }
  // ffprobe's value of one stream entry ("codec_name", "sample_fmt", "bit_rate", ...).
  static QString probe(const QString& path, const QString& entry) {
    // Several entries may be asked for at once and come back joined by commas, in ffprobe's own
    // order: "sample_fmt,sample_rate,channels" gives "u8,44100,2" for an 8-bit stereo file. A
    // failed run returns a marker text, so a comparison fails with a readable message.
    QString out;
    if (runTool({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries", "stream=" + entry, "-of",
                 "csv=p=0", path},
                &out) != 0)
      return "<ffprobe failed>";
    return out.trimmed();
  }
  static QString soxi(const QString& flag, const QString& path) {
    QString out;
    runTool({"soxi", flag, path}, &out);
    return out.trimmed();
  }
  QString doc() { return win().txtFile_Name.Text(); }
  // A target whose folder is a plain file.
  // A name the save dialog takes whose file cannot be written: a folder stands there.
  QString unwritable(const QString& name) {
    // mkpath creates a folder under the target's full name, with "taken" above it. Since the path
    // exists, the save dialog first asks whether to replace it, so callers queue vbYes for that
    // question and then vbOK for the error message.
    const QString path = tempPath("taken/" + name);
    QDir().mkpath(path);
    return path;
  }
};

TEST_F(SaveTest, FileDialogsHaveTheirTitlesFiltersAndPreselection) {
  frmMainForm& w = win();
  script().cancelFile();
  EXPECT_EQ(w.ShowDialog(4), "");
  EXPECT_EQ(script().last().title, "Save channel as ...");
  EXPECT_EQ(script().last().filter, "Wav Files (*.wav)|*.wav|MP3 Files (*.mp3)|*.mp3|VOX Files (*.vox)|*.vox");
  EXPECT_EQ(script().last().flags, 2);

  const QString five =
      "Wav Files (*.wav)|*.wav|MP3 Files (*.mp3)|*.mp3|OggVorbis Files (*.ogg)|*.ogg|VOX Files (*.vox)|*.vox|WMA "
      "Files (*.wma)|*.wma";
  struct Case {
    QString fileExt;
    int index;
  };
  // The index is the one-based place in the filter list. "mp2" has no entry of its own and shares
  // the MP3 one. The stored ending is compared with its case, so "MP3" falls back to 1 just as an
  // empty value does.
  for (const Case& c : {Case{"wav", 1}, Case{"mp3", 2}, Case{"mp2", 2}, Case{"ogg", 3}, Case{"vox", 4},
                        Case{"wma", 5}, Case{"MP3", 1}, Case{"", 1}}) {
    setConfig("FileExt", c.fileExt);
    script().cancelFile();
    EXPECT_EQ(w.ShowDialog(2), "");
    EXPECT_EQ(script().last().title, "Save as ...");
    EXPECT_EQ(script().last().filter, five);
    EXPECT_EQ(script().last().filterIndex, c.index) << c.fileExt.toStdString();
  }
  // A VOX document is offered no WMA.
  w.txtFile_Name.setText("C:\\voice.vox");
  script().cancelFile();
  w.ShowDialog(2);
  EXPECT_FALSE(script().last().filter.contains("WMA"));
  // The dialog was cancelled, yet the path kept in the window's open record is the one from the
  // file name box.
  EXPECT_EQ(w.open.strFilePath, "C:\\voice.vox");
}

TEST_F(SaveTest, WavTargetsThroughTheConversionWindow) {
  frmMainForm& w = opened();
  // Set to a nonzero value by hand so that the return to 0 after the write can be seen, and so
  // that an early reset, while the conversion window is still open, would be caught.
  w.intChanges = 4;
  const QString eight = tempPath("out8.wav");
  saveAs(eight);
  ASSERT_TRUE(frmConvert->Visible());
  EXPECT_EQ(frmConvert->Caption(), "Save As - current sample type or convert...");
  EXPECT_TRUE(frmConvert->TopMost());
  // Nothing is marked saved before the write.
  EXPECT_EQ(w.intChanges, 4);
  EXPECT_NE(doc(), eight);
  // The ending is stored as soon as the target is chosen, before OK. The rate, channels and bit
  // depth are looked for only after OK.
  EXPECT_EQ(config("FileExt"), "wav");
  EXPECT_TRUE(frmConvert->fraWav.Visible());
  EXPECT_FALSE(frmConvert->fraMp3.Visible());
  EXPECT_TRUE(frmConvert->opFq[8].Value());  // 44100, the document's own
  EXPECT_TRUE(frmConvert->opCh[1].Value());
  EXPECT_EQ(frmConvert->Text3.Text(), "16");
  frmConvert->Slider1.setValue(1);
  EXPECT_EQ(frmConvert->Text3.Text(), "8");
  frmConvert->cmdOk.Click();
  EXPECT_FALSE(frmConvert->Loaded());
  EXPECT_EQ(probe(eight, "sample_fmt,sample_rate,channels"), "u8,44100,2");
  EXPECT_EQ(w.Caption(), "Quorvel PRO v2018.1> out8.wav");
  EXPECT_EQ(doc(), eight);
  EXPECT_EQ(w.intChanges, 0);
  EXPECT_EQ(config("Freq"), "44100");
  EXPECT_EQ(config("Chans"), "2");
  // What is stored is the slider's position, not the number of bits: 1 stands for 8 bits and 2 for
  // 16. The MP3 setting stays empty because a WAV save has no business with it.
  EXPECT_EQ(config("Wav_BitRate"), "1");
  EXPECT_EQ(config("MP3_BitRate"), "");

  // The next window remembers 8 bits; 22050 Hz mono at 16 bits now.
  const QString mono = tempPath("mono16.wav");
  saveAs(mono);
  EXPECT_EQ(frmConvert->Text3.Text(), "8");
  EXPECT_EQ(frmConvert->Slider1.Value(), 1);
  frmConvert->Slider1.setValue(2);
  // Button 5 is 22050 Hz and button 8 is 44100 Hz; in the channel pair, 0 is mono and 1 is stereo.
  // The tests below use the same positions.
  frmConvert->opFq[5].setValue(true);
  frmConvert->opCh[0].setValue(true);
  frmConvert->cmdOk.Click();
  EXPECT_EQ(probe(mono, "sample_fmt,sample_rate,channels"), "s16,22050,1");
  EXPECT_EQ(config("Freq"), "22050");
  EXPECT_EQ(config("Chans"), "1");
  EXPECT_EQ(config("Wav_BitRate"), "2");

  // Remembered 22050 and mono are selected whatever the document's rate; "WAV" shows no frame
  // and writes 16 bits.
  const QString upper = tempPath("UP.WAV");
  saveAs(upper);
  EXPECT_TRUE(frmConvert->opFq[5].Value());
  EXPECT_TRUE(frmConvert->opCh[0].Value());
  EXPECT_FALSE(frmConvert->fraWav.Visible());
  EXPECT_FALSE(frmConvert->fraMp3.Visible());
  frmConvert->cmdOk.Click();
  EXPECT_EQ(probe(upper, "sample_fmt,sample_rate,channels"), "s16,22050,1");
}

TEST_F(SaveTest, Mp3AtEveryBitRateOfTheWindowIsConstantBitRate) {
  frmMainForm& w = opened(stereoTones(440, 660, 0.5));
  // With the alert left on, OK on an MP3 target would bring up the tag question, for which this
  // loop queues no answer.
  w.mnuIDOff.choose();
  for (int position = 0; position < 15; ++position) {
    const int kbps = kMp3BitRates[size_t(position)];
    SCOPED_TRACE(kbps);
    const QString target = tempPath(QString("r%1.mp3").arg(kbps));
    saveAs(target);
    ASSERT_TRUE(frmConvert->fraMp3.Visible());
    // Each pass opens with what the pass before it stored, so the passes depend on their order.
    // Position 0 finds nothing stored and shows 128; position 1 shows the first rate of the table,
    // and so on.
    EXPECT_EQ(frmConvert->Text2.Text(), position == 0 ? "128" : QString::number(kMp3BitRates[size_t(position - 1)]));
    frmConvert->sldrBitrate.setValue(position);
    EXPECT_EQ(frmConvert->Text2.Text(), QString::number(kbps));
    frmConvert->cmdOk.Click();
    EXPECT_EQ(probe(target, "codec_name"), "mp3");
    // Legal MPEG-1 rates are kept exactly; the lowest ones go to the nearest the encoder takes.
    const int written = probe(target, "bit_rate").toInt();
    // At 32 kbps the file must report exactly 32000 bits per second; for a smaller choice it only
    // has to stay at or below 32000. The setting checked next keeps the number chosen in the
    // window, even where the encoder wrote another rate.
    if (kbps >= 32) EXPECT_EQ(written, kbps * 1000);
    else EXPECT_LE(written, 32000);
    EXPECT_EQ(config("MP3_BitRate"), QString::number(kbps));
    EXPECT_EQ(w.Caption(), "Quorvel PRO v2018.1> " + QFileInfo(target).fileName());
  }
  EXPECT_TRUE(script().shownOf(DialogScript::Kind::MsgBox).empty());  // tag alert off: no question
}

TEST_F(SaveTest, Mp2TargetAsksForTagsWhenTheAlertIsOn) {
  frmMainForm& w = opened();
  // The rest of the test needs the alert on, as it is in a new window: without it the tag question
  // would not appear and the queued answers would go unused.
  ASSERT_TRUE(w.bIDAlert);
  const QString target = tempPath("song.mp2");
  saveAs(target);
  EXPECT_FALSE(frmConvert->fraMp3.Visible());
  EXPECT_FALSE(frmConvert->fraWav.Visible());
  script().answerMsgBox(vbOK);
  frmConvert->cmdOk.Click();
  EXPECT_EQ(probe(target, "codec_name"), "mp2");
  EXPECT_EQ(script().last().text, "Would you like to edit the MP3 ID Tags?  ");
  EXPECT_EQ(script().last().title, "Edit MP3 ID Tags?");
  EXPECT_EQ(script().last().icon, int(vbQuestion));
  // The tag window is for the file just written.
  ASSERT_TRUE(frmRename.exists());
  EXPECT_TRUE(frmRename->Visible());
  EXPECT_EQ(frmRename->Text1.Text(), target);
  frmRename->Command2.Click();
  // Upper-case MP3 is written as MP3 too.
  const QString upper = tempPath("LOUD.MP3");
  saveAs(upper);
  script().answerMsgBox(vbCancel);
  frmConvert->cmdOk.Click();
  EXPECT_EQ(probe(upper, "codec_name"), "mp3");
}

TEST_F(SaveTest, TagWindowWritesTheFieldsAndPictureTwoAndAHalfSecondsAfterOk) {
  if (tagtest::mutagenPython().isEmpty()) GTEST_SKIP() << "mutagen is missing";
  frmMainForm& w = opened();
  QString target = tempPath("tagged.mp3");
  const QString jpeg = write(tempPath("cover.jpg"), tagtest::imageBytes(QSize(64, 48), "JPEG"));
  // The lambda captures target by reference, so the loop further down can assign a new path and
  // call it again. It leaves the tag window open on the file just saved.
  auto saveWithTags = [&] {
    saveAs(target);
    script().answerMsgBox(vbOK);
    frmConvert->cmdOk.Click();
    EXPECT_TRUE(frmRename->Visible());
    EXPECT_EQ(frmRename->Caption(), "Add ID Tags to Saved MP3 File...");
    EXPECT_EQ(frmRename->Check1.Value(), vbUnchecked) << "each showing starts clear";
    EXPECT_TRUE(frmRename->TextTitle.Text().isEmpty());
  };
  saveWithTags();
  // Taken before tags are written and compared again afterwards, to show that adding the tag and
  // the picture leaves the encoded sound unchanged.
  const QString audio = tagtest::audioDigest(target);
  frmRenameForm& f = frmRename.get();
  f.Check1.setValue(vbChecked);
  f.TextTitle.setText("Song");
  f.txtArtist.setText("Band");
  f.txtAlb.setText("Album");
  f.txtYear.setText("1999");
  f.txtGenre.setText("Rock");
  script().answerOpen({jpeg});
  f.CommandPictureAdd.Click();
  EXPECT_EQ(script().last().title, "Open File");
  f.Command1.Click();
  EXPECT_FALSE(f.Visible());
  // The tag window's timers run on the test clock. 2400 ms must still leave the file without a
  // title; the next 100 ms reach 2500, when the tag is written.
  TestClock::advance(2400);
  EXPECT_FALSE(tagtest::mutagenRead(target, "id3v2").toObject()["fields"].toObject().contains("TIT2"))
      << "nothing written before 2.5 s";
  TestClock::advance(100);
  const QJsonObject tag = tagtest::mutagenRead(target, "id3v2").toObject();
  const QJsonObject fields = tag["fields"].toObject();
  EXPECT_EQ(fields["TIT2"].toString(), "Song");
  EXPECT_EQ(fields["TPE1"].toString(), "Band");
  EXPECT_EQ(fields["TALB"].toString(), "Album");
  // ID3v2.3 keeps the year in TYER and version 2.4 in TDRC. Joining the two accepts either one,
  // but fails if both are filled, as that would read "19991999".
  EXPECT_EQ(fields["TYER"].toString() + fields["TDRC"].toString(), "1999");
  EXPECT_EQ(fields["TCON"].toString(), "Rock");
  const QJsonArray pictures = tag["pictures"].toArray();
  ASSERT_EQ(pictures.size(), 1);
  EXPECT_EQ(pictures[0].toObject()["desc"].toString(), "My Picture");
  EXPECT_EQ(pictures[0].toObject()["type"].toInt(), 0);
  // Equal digests mean the JPEG's bytes were embedded as they are, without being encoded again.
  EXPECT_EQ(pictures[0].toObject()["md5"].toString(), QString(tagtest::md5(read(jpeg))));
  EXPECT_EQ(tagtest::audioDigest(target), audio);
  TestClock::advance(1500);
  EXPECT_FALSE(f.Loaded()) << "closed after the third timer";

  // Box clear, Cancel, or a picture that is no image: nothing written, nothing breaks.
  const QString notImage = write(tempPath("fake.jpg"), "not a picture at all");
  // Way 0 presses OK with the box clear, way 1 presses Cancel, and way 2 ticks the box and offers
  // a file that is no image, with the title emptied.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    target = tempPath(QString("again%1.mp3").arg(way));
    saveWithTags();
    const QByteArray before = read(target);
    frmRename->TextTitle.setText("Other");
    if (way == 2) {
      frmRename->Check1.setValue(vbChecked);
      script().answerOpen({notImage});
      frmRename->CommandPictureAdd.Click();
      frmRename->TextTitle.setText(QString());
    }
    if (way == 1) frmRename->Command2.Click();
    else frmRename->Command1.Click();
    // Well past the 4000 ms after which the window had closed in the first part, so a late write
    // would have happened by now.
    TestClock::advance(5000);
    // The first two ways must leave the file identical byte for byte. With the box ticked a tag
    // may be written, so there only the absence of a picture is checked.
    if (way < 2) EXPECT_EQ(read(target), before);
    else EXPECT_TRUE(tagtest::mutagenRead(target, "id3v2").toObject()["pictures"].toArray().isEmpty());
  }
  (void)w;
}

TEST_F(SaveTest, OggAndVoxAreWrittenAtOnce) {
  frmMainForm& w = opened();
  for (const QString& name : {QString("a.ogg"), QString("B.OGG"), QString("c.vox"), QString("D.VOX")}) {
    SCOPED_TRACE(name.toStdString());
    // Set again in each pass, because the save before it has brought the count back to 0.
    w.intChanges = 3;
    const QString target = tempPath(name);
    saveAs(target);
    EXPECT_FALSE(frmConvert.exists() && frmConvert->Loaded());
    ASSERT_TRUE(QFileInfo(target).size() > 0);
    EXPECT_EQ(doc(), target);
    EXPECT_EQ(w.intChanges, 0);
    EXPECT_EQ(w.Caption(), "Quorvel PRO v2018.1> " + name);
    // VOX is headerless sound data that does not name its codec, so for those targets the test
    // only asks that the file is not empty.
    if (name.endsWith("ogg", Qt::CaseInsensitive)) {
      EXPECT_EQ(probe(target, "codec_name"), "vorbis");
    }
  }
}

TEST_F(SaveTest, WmaAtEveryProfileAndTheRememberedChoice) {
  frmMainForm& w = opened(stereoTones(440, 660, 0.5));
  const QString caption = w.Caption();
  for (int index = 0; index < 8; ++index) {
    SCOPED_TRACE(index);
    const QString target = tempPath(QString("p%1.wma").arg(index));
    saveAs(target);
    ASSERT_TRUE(frmWMAFormat->Visible());
    // With nothing stored the window selects the last profile, 7. Later passes find the index that
    // the pass before stored, so pass 3 opens with 2 selected.
    EXPECT_EQ(frmWMAFormat->Combo1.ListIndex(), index == 0 ? 7 : index - 1);
    EXPECT_EQ(frmWMAFormat->Text1.Text(), target);
    frmWMAFormat->Combo1.setListIndex(index);
    frmWMAFormat->Command2.Click();
    EXPECT_FALSE(frmWMAFormat->Loaded());
    // FFmpeg calls the two WMA versions wmav1 and wmav2; the first four letters accept both.
    EXPECT_EQ(probe(target, "codec_name").left(4), "wmav");
    EXPECT_EQ(config("WMA_Format"), QString::number(index));
    EXPECT_EQ(doc(), target);
    // Unlike the other formats, a WMA save leaves the caption alone, although the file name box
    // does move to the new file.
    EXPECT_EQ(w.Caption(), caption);
  }
  EXPECT_EQ(frmWMAFormat->Combo1.List(7), " Audio for CD-quality transparency (stereo)");
  // A cleared list text: the no-entry profile, stored as -1, nothing selected next time.
  saveAs(tempPath("cleared.wma"));
  frmWMAFormat->Combo1.setText("");
  frmWMAFormat->Combo1.setListIndex(-1);
  frmWMAFormat->Command2.Click();
  EXPECT_EQ(config("WMA_Format"), "-1");
  saveAs(tempPath("next.wma"));
  EXPECT_EQ(frmWMAFormat->Combo1.ListIndex(), -1);
  frmWMAFormat->Command1.Click();
  // An upper-case ending goes to the same window.
  saveAs(tempPath("LOUD.WMA"));
  EXPECT_TRUE(frmWMAFormat->Visible());
  EXPECT_FALSE(frmConvert.exists() && frmConvert->Loaded());
  frmWMAFormat->Command1.Click();
  // Stored values outside the list count as the last profile.
  EXPECT_EQ(wmaIndexFromStored("12"), 7);
  EXPECT_EQ(wmaIndexFromStored("abc"), 0);
  EXPECT_EQ(wmaIndexFromStored("3 kbps"), 3);
}

TEST_F(SaveTest, SaveSelectedAsWritesOnlyTheSelection) {
  frmMainForm& w = opened();
  w.editor().Position().setStartSelect(11025);
  w.editor().Position().setSelected(true);
  w.editor().Position().setEndSelect(22050);
  const QString target = tempPath("part.wav");
  script().answerSave(target);
  w.mnuSaveSelectedAs.choose();
  // The selection runs from 11025 to 22050, so 11025 frames are expected; soxi -s counts samples
  // per channel, not across both.
  EXPECT_EQ(soxi("-s", target), "11025");
  // Saving a part does not make the new file the document: the file name box must not change to
  // it.
  EXPECT_NE(doc(), target);
}

TEST_F(SaveTest, SingleChannelSavesKeepExactlyThatChannel) {
  const Sound src = stereoTones(440, 1000, 1.0, 44100, 0.6);
  for (int keep : {1, 2}) {
    SCOPED_TRACE(keep);
    frmMainForm& w = opened(src, QString("two%1.wav").arg(keep));
    // Read back from the file instead of using src, because writing a WAV rounds the samples. Both
    // sides of the exact comparison below have then gone through that rounding.
    const Sound original = readWav(w.txtFile_Name.Text());
    const QString target = tempPath(QString("one%1.wav").arg(keep));
    script().answerSave(target);
    (keep == 2 ? w.mnuSaveRightChannel : w.mnuSaveLeftChannelAs).choose();
    const Sound out = readWav(target);
    ASSERT_EQ(out.channels, 1);
    EXPECT_EQ(out.samples, original.channel(keep - 1));
    EXPECT_EQ(doc(), target);
    EXPECT_EQ(w.editor().FileInfo().Channels(), 1);
    EXPECT_EQ(w.Caption(), "Quorvel PRO v2018.1> " + QFileInfo(target).fileName());
    // The save has turned this document into the mono file, so the pass for the other channel
    // starts from a new window.
    w.Unload();
    resetDefaultForms();
  }
}

TEST_F(SaveTest, SingleChannelSaveOfAMonoDocumentKeepsItsSound) {
  frmMainForm& w = opened(sine(440, 0.5, 44100, 1, 0.5), "mono.wav");
  const Sound original = readWav(doc());
  const QString target = tempPath("still.wav");
  script().answerSave(target);
  // A document with one channel has no right channel to pick out; its only channel must be kept,
  // not removed or silenced.
  w.mnuSaveRightChannel.choose();
  EXPECT_EQ(readWav(target).samples, original.samples);
}

TEST_F(SaveTest, CancelledOrFailedChannelSaveKeepsTheDocument) {
  frmMainForm& w = opened();
  const Sound original = readWav(doc());
  script().cancelFile();
  w.mnuSaveRightChannel.choose();
  // Choosing the right channel has selected the whole document and limited edits to the left one
  // before the dialog opens. Cancel leaves that selection standing, while the sound stays as it
  // was.
  EXPECT_TRUE(w.editor().Position().Selected());
  EXPECT_EQ(w.editor().Position().EndSelect(), 44100);
  // Masking with 3 looks at the two lowest channel bits only; a result of 1 means left is set and
  // right is not.
  EXPECT_EQ(w.editor().ChannelSelection().mask() & 3u, 1u);  // edits limited to the left channel

  const QString target = unwritable("out.wav");
  script().answerSave(target).answerMsgBox(vbYes).answerMsgBox(vbOK);  // replace it? yes
  w.mnuSaveRightChannel.choose();
  EXPECT_TRUE(script().last().text.startsWith("Cannot save file " + target + " due to error "));
  EXPECT_EQ(w.editor().FileInfo().Channels(), 2);
  const QString check = tempPath("check.wav");
  // Saved straight through the editor, without the window, at the document's own rate and channels
  // and 16 bits, so the samples can be compared exactly with the opened file. Save returns 0 on
  // success.
  w.editor().SaveFormat().SetWavFormat(44100, 2, 16);
  ASSERT_EQ(w.editor().Save(check), 0);
  EXPECT_EQ(readWav(check).samples, original.samples);
}

TEST_F(SaveTest, WaveViewIsSavedAsABitmap) {
  frmMainForm& w = opened();
  w.Show();
  const QString target = tempPath("view.bmp");
  script().answerSave(target);
  w.mnuSaveAsImage.choose();
  EXPECT_EQ(script().last().title, "Save As ...");
  EXPECT_EQ(script().last().filter, "Image File (*.bmp)|*.bmp");
  // A bitmap file begins with the two letters "BM".
  EXPECT_EQ(read(target).left(2), "BM");
}

TEST_F(SaveTest, CloseNewAsksAndLeavesAnEmptyStereoDocument) {
  // The document is 22050 Hz mono on purpose, so that the empty 44100 Hz stereo document left by
  // Close/New cannot be mistaken for the old format.
  frmMainForm& w = opened(sine(440, 0.5, 22050, 1));
  w.intChanges = 2;
  script().answerMsgBox(vbCancel);
  w.mnuNew.choose();
  EXPECT_EQ(script().last().text, "Sure you want to clear the wave form? All work will be lost.");
  EXPECT_EQ(script().last().title, "Confirm");
  EXPECT_EQ(script().last().buttons, int(vbOKCancel));
  EXPECT_EQ(script().last().icon, int(vbExclamation));
  EXPECT_GT(w.editor().Position().TotalSamples(), 0);
  script().answerMsgBox(vbOK);
  w.mnuNew.choose();
  EXPECT_EQ(w.editor().Position().TotalSamples(), 0);
  EXPECT_EQ(w.editor().FileInfo().SampleRate(), 44100);
  EXPECT_EQ(w.editor().FileInfo().Channels(), 2);
  EXPECT_EQ(w.Caption(), "Quorvel PRO v2018.1");
  EXPECT_EQ(doc(), "");
  EXPECT_EQ(w.intChanges, 0);
  EXPECT_EQ(w.StatusBar1.PanelText(1), "Cursor Postions >>>");
}

TEST_F(SaveTest, InPlaceConversionChangesRateAndChannels) {
  frmMainForm& w = opened(sine(440, 1.0, 22050, 1));
  w.mnuConvert_sampleRate.choose();
  ASSERT_TRUE(frmConvert_Just->Visible());
  EXPECT_TRUE(frmConvert_Just->opFq[5].Value());
  EXPECT_TRUE(frmConvert_Just->opCh[0].Value());
  frmConvert_Just->opFq[8].setValue(true);
  frmConvert_Just->opCh[1].setValue(true);
  frmConvert_Just->cmdOk.Click();
  EXPECT_EQ(w.editor().FileInfo().SampleRate(), 44100);
  EXPECT_EQ(w.editor().FileInfo().Channels(), 2);
  // One second goes from 22050 to 44100 frames. The margin of 64 frames allows for a resampler
  // that gives slightly more or fewer at the ends.
  EXPECT_NEAR(double(w.editor().Position().TotalSamples()), 44100, 64);
}

TEST_F(SaveTest, UnlistedRatesSelectNoButtonAndStay) {
  frmMainForm& w = opened(sine(440, 0.5, 88200, 2));
  w.mnuConvert_sampleRate.choose();
  // 88200 Hz is not among the ten rates offered. No button is selected, and OK then has to keep
  // the document's rate instead of falling back to a listed one.
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(frmConvert_Just->opFq[i].Value()) << i;
  frmConvert_Just->cmdOk.Click();
  EXPECT_EQ(w.editor().FileInfo().SampleRate(), 88200);

  setConfig("Chans", "7");
  const QString target = tempPath("keep.wav");
  saveAs(target);
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(frmConvert->opFq[i].Value()) << i;
  EXPECT_TRUE(frmConvert->opCh[1].Value());  // an unknown Chans counts as stereo
  frmConvert->cmdOk.Click();
  EXPECT_EQ(probe(target, "sample_rate,channels"), "88200,2");
}

TEST_F(SaveTest, FailedOrCancelledSavesMarkNothingSaved) {
  frmMainForm& w = opened();
  const QString before = doc();
  w.intChanges = 3;
  // Stored as empty so that the last check of the test can tell whether a cancelled or failed save
  // wrote a rate.
  setConfig("Freq", "");
  // Cancel at the dialog, at the conversion window and at the WMA window.
  script().cancelFile();
  w.mnuSaveAs.choose();
  saveAs(tempPath("never.wav"));
  frmConvert->cmdCancel.Click();
  saveAs(tempPath("never.wma"));
  frmWMAFormat->Command1.Click();
  EXPECT_FALSE(QFile::exists(tempPath("never.wav")));
  EXPECT_FALSE(QFile::exists(tempPath("never.wma")));
  // Unwritable targets.
  struct Case {
    QString path;
    bool window;
  };
  for (const Case& c : {Case{unwritable("x.ogg"), false}, Case{unwritable("x.wav"), true}}) {
    SCOPED_TRACE(c.path.toStdString());
    script().answerSave(c.path).answerMsgBox(vbYes).answerMsgBox(vbOK);  // replace it? yes
    w.mnuSaveAs.choose();
    // The OGG target fails inside the menu call, while the WAV one fails only at the conversion
    // window's OK. That window is then closed with Cancel, and the error must still be the last
    // message shown.
    if (c.window) {
      frmConvert->cmdOk.Click();
      frmConvert->cmdCancel.Click();
    }
    EXPECT_TRUE(script().last().text.startsWith("Cannot save file " + c.path + " due to error "));
    // The folder standing at the target must survive: a failed save may not remove or replace it,
    // even after the user agreed to the replacement.
    EXPECT_TRUE(QFileInfo(c.path).isDir());
  }
  EXPECT_EQ(doc(), before);
  EXPECT_EQ(w.intChanges, 3);
  EXPECT_EQ(w.Caption(), "Quorvel PRO v2018.1> doc.wav");
  EXPECT_EQ(config("Freq"), "");
}

TEST_F(SaveTest, AFullDiskLeavesTheOldFileIntact) {
  const QString mount = tempPath("small-disk");
  QDir().mkpath(mount);
  // Mounting needs rights that the account running the tests may lack, in which case the test is
  // skipped. The 96k limit makes writes fail for want of space without touching the real disk.
  if (runTool({"mount", "-t", "tmpfs", "-o", "size=96k", "tmpfs", mount}) != 0) GTEST_SKIP() << "cannot mount a tmpfs";
  // The destructor unmounts on every way out of the test, including the early return of a failed
  // ASSERT.
  struct Unmount {
    QString at;
    ~Unmount() { runTool({"umount", at}); }
  } unmount{mount};
  const QString target = mount + "/old.ogg";
  {
    // The first document is only 0.2 seconds of mono, so that its OGG fits on the small disk and
    // becomes the old file to be protected.
    frmMainForm& w = opened(sine(440, 0.2, 44100, 1), "short.wav");
    saveAs(target);
    ASSERT_EQ(doc(), target) << (script().shown().empty() ? "" : script().last().text.toStdString());
    w.Unload();
    resetDefaultForms();
  }
  const QByteArray old = read(target);
  // Thirty seconds of 16-bit stereo at 44100 Hz take 30 * 44100 * 4 = 5292000 bytes, far more than
  // the 98304 the disk holds.
  frmMainForm& w = opened(stereoTones(440, 660, 30.0), "long.wav");
  saveAs(mount + "/big.wav");
  script().answerMsgBox(vbOK);
  frmConvert->cmdOk.Click();
  EXPECT_TRUE(script().last().text.startsWith("Cannot save file " + mount + "/big.wav due to error "));
  frmConvert->cmdCancel.Click();
  script().answerSave(target).answerMsgBox(vbYes).answerMsgBox(vbOK);  // replace it? yes
  w.mnuSaveAs.choose();
  EXPECT_TRUE(script().last().text.startsWith("Cannot save file " + target)) << shownTexts().join("\n").toStdString();
  // The user agreed to replace the file and the write then ran out of space; the earlier contents
  // must still be there byte for byte.
  EXPECT_EQ(read(target), old);
  EXPECT_EQ(doc(), tempPath("long.wav"));
  // The window is gone before the unmounting object leaves its scope, so umount runs after the
  // editor has been closed.
  w.Unload();
  resetDefaultForms();
}

}  // namespace
}  // namespace quorvel::test
