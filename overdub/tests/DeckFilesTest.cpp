// The decks' files through the real window: ShowDialog's kinds, Open of the four formats and of a
// corrupt file, New, Save, Save As through the save-settings dialog (files checked with ffprobe),
// Save Selected As, failed writes, the lyrics pane and the links.
#include "PrundleFixture.h"

#include "overdub/frmConvert.h"
#include "shared/frnAbout.h"

#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace overdub::test {
namespace {

// Drives the window's file commands by choosing its real menu items and buttons, then checks the
// resulting state, messages and files. The answers to file dialogs, message boxes and popups are
// queued in script() before the click that opens them, in the order they will be asked.
// script().last() then gives the most recent one for its title, text or filter. Sounds come from
// generated fixtures, and results are read back as WAV frames or through ffprobe.
class DeckFilesTest : public PrundleTest {
protected:
  // ffprobe's view of a file's first audio stream: "codec rate channels bit_rate".
  static QString probe(const QString& path) {
    QString out;
    // The csv writer with p=0 leaves out the section name, so the codec is field 0 and callers can
    // cut rate and channels out with section(',', 0, 2).
    runTool({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
             "stream=codec_name,sample_rate,channels,bit_rate", "-of", "csv=p=0", path},
            &out);
    return out.trimmed();
  }
  // The name depends on the extension alone, so a second call with the same extension rewrites the
  // same file and returns the same path.
  QString fixture(const QString& ext, double seconds = 1.0) {
    const QString p = tempPath("in." + ext);
    const Sound s = sine(440, seconds, 44100, 2);
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value.
    if (ext == "wav")
      EXPECT_TRUE(writeWav(p, s));
    else
      EXPECT_TRUE(encodeWithFfmpeg(s, p));
    return p;
  }
  // Save As of deck n to `path`, answering the save-settings dialog with `choose`.
  void saveAs(int n, const QString& path, const std::function<void(frmConvertForm&)>& choose = {}) {
    // The file name must be queued first, since the file dialog is asked for while the menu item
    // is being chosen.
    script().answerSave(path);
    (n == 1 ? win().mnuSaveAs : win().mnuSaveAs2).choosePopupItem();
    // A failure here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(frmConvert->Visible());
    if (choose) choose(*frmConvert);
    frmConvert->cmdOk.Click();
  }
};

TEST_F(DeckFilesTest, ShowDialogKindsAndAnUnknownKind) {
  frmMainForm& w = win();
  struct Kind {
    int typeF;
    DialogScript::Kind kind;
    const char* title;
    const char* filter;
    int index;
  } kinds[] = {
      {1, DialogScript::Kind::Open, "Open ...",
       "All (*.mp2; *.mp3; *.ogg; *.wav)|*.mp2; *.mp3; *.ogg; *.wav|Wav Files (*.wav)|*.wav|MPEG Files "
       "(*.mp3;*.mp2)|*.mp3;*.mp2|OggVorbis Files (*.ogg)|*.ogg",
       1},
      {2, DialogScript::Kind::Save, "Save as ...",
       "Wav Files (*.wav)|*.wav|MP3 Files (*.mp3)|*.mp3|OggVorbis Files (*.ogg)|*.ogg", 2},
      {5, DialogScript::Kind::Open, "Open ...", "Text Files (*.txt)|*.txt|Rich Text Files (*.rtf)|*.rtf", 1},
      {6, DialogScript::Kind::Save, "Save as ...", "Text Files (*.txt)|*.txt", 1},
  };
  // Cancelling gives an empty name, yet the request has been recorded by then, so each kind's
  // title, filter and preselected filter can still be compared.
  for (const Kind& k : kinds) {
    script().cancelFile();
    EXPECT_EQ(w.ShowDialog(k.typeF), "");
    const auto& s = script().last();
    EXPECT_EQ(s.kind, k.kind) << k.typeF;
    EXPECT_EQ(s.title, k.title) << k.typeF;
    EXPECT_EQ(s.filter, k.filter) << k.typeF;
    EXPECT_EQ(s.filterIndex, k.index) << k.typeF;
  }
  script().answerSave(tempPath("x.wav"));
  EXPECT_EQ(w.ShowDialog(2), tempPath("x.wav"));
  // Kind 3 is none of the known ones: the result is empty and the count of dialogs shown must not
  // grow.
  const size_t shown = script().shown().size();
  EXPECT_EQ(w.ShowDialog(3), "");
  EXPECT_EQ(script().shown().size(), shown);
}

TEST_F(DeckFilesTest, OpenOfEachFormatIntoEitherDeckAndACorruptFile) {
  frmMainForm& w = win();
  for (const char* ext : {"wav", "mp3", "ogg", "mp2"}) {
    // wav and ogg go into deck 1, mp3 and mp2 into deck 2, so each deck also gets a second file
    // opened over its first.
    const int n = QString(ext) == "wav" || QString(ext) == "ogg" ? 1 : 2;
    const QString p = fixture(ext);
    std::vector<int> pointers;
    // Samples the mouse pointer during the decode. The slot holds a reference to a vector local to
    // this pass of the loop, so it has to be disconnected before the pass ends.
    QObject::connect(&ed(n), &::AudioEditor2::Progress, [&](int) { pointers.push_back(w.MousePointer()); });
    script().answerOpen({p});
    (n == 1 ? w.mnuOpen : w.mnuOpen2).choosePopupItem();
    // One second at 44100 Hz; the margin of 2000 samples leaves room for the padding that lossy
    // codecs add in whole frames.
    EXPECT_NEAR(double(pos(n).TotalSamples()), 44100, 2000) << ext;
    EXPECT_EQ(w.deck(n).path.Text(), p);
    EXPECT_EQ((n == 1 ? w.Label1 : w.Label8).Caption(), QFileInfo(p).fileName());
    ASSERT_FALSE(pointers.empty());
    EXPECT_EQ(pointers.front(), int(vbHourglass));
    EXPECT_EQ(w.MousePointer(), int(vbDefault));
    // The null arguments drop every connection made to this editor's signals.
    QObject::disconnect(&ed(n), nullptr, nullptr, nullptr);
  }
  // At this point it is the path of in.ogg, the last file opened into deck 1. Both failed opens
  // below must leave it and the deck's sound in place.
  const QString wavPath = w.txtFile_Name.Text();
  for (const QByteArray& bad : {QByteArray(), QByteArray("just some text, not sound")}) {
    const QString p = writeFile(tempPath("bad.mp3"), bad);
    script().answerOpen({p}).answerMsgBox(vbOK);
    w.mnuOpen.choosePopupItem();
    EXPECT_EQ(script().last().text,
              "ERROR237Encode: there has been a problem opening/ decoding this file.\r\nMay be DRM (Digital Rights "
              "Management) protected?");
    EXPECT_EQ(script().last().title, "Prundle");
    EXPECT_EQ(w.txtFile_Name.Text(), wavPath);
    EXPECT_GT(pos(1).TotalSamples(), 0);
  }
  // A cancelled open changes nothing: deck 2 still names in.mp2, the last format it was given.
  script().cancelFile();
  w.mnuOpen2.choosePopupItem();
  EXPECT_EQ(w.txtFile_Name2.Text(), fixture("mp2").replace("in.mp2", "in.mp2"));
}

TEST_F(DeckFilesTest, NewAsksAndSaveWritesTheOpenedFile) {
  frmMainForm& w = win();
  const QString p = fixture("wav");
  script().answerOpen({p});
  w.mnuOpen.choosePopupItem();
  script().answerMsgBox(vbCancel);
  w.mnuNew.choosePopupItem();
  EXPECT_EQ(script().last().text, "Sure you want to clear the wave form? All work will be lost.");
  EXPECT_EQ(script().last().title, "Confirm");
  EXPECT_EQ(script().last().icon, int(vbExclamation));
  EXPECT_EQ(script().last().buttons, int(vbOKCancel));
  EXPECT_EQ(pos(1).TotalSamples(), 44100);

  // Save As elsewhere, then Save writes the opened file.
  saveAs(1, tempPath("elsewhere.wav"));
  // Cuts 22050 of the 44100 frames after the Save As. The opened file then shrinks to 22050, while
  // elsewhere.wav keeps the 44100 it was written with, which proves that Save As did not change
  // Save's target.
  select(1, 0, 22050);
  ASSERT_EQ(ed(1).DeleteSelect(), 0);
  script().answerMsgBox(vbOK);
  w.mnuSave.choosePopupItem();
  EXPECT_EQ(script().last().text, "WARNING: You are about to overwrite original file.. continue?");
  EXPECT_EQ(script().last().title, "Save...");
  EXPECT_EQ(readWav(p).frames(), 22050);
  EXPECT_EQ(readWav(tempPath("elsewhere.wav")).frames(), 44100);

  script().answerMsgBox(vbOK);
  w.mnuNew.choosePopupItem();
  EXPECT_EQ(pos(1).TotalSamples(), 0);
  EXPECT_EQ(ed(1).FileInfo().SampleRate(), 44100);
  EXPECT_EQ(ed(1).FileInfo().Channels(), 2);
  EXPECT_EQ(w.txtFile_Name.Text(), "");
  // New clears the path but leaves the label's caption, so it is the empty path that sends the
  // next Save to Save As.
  EXPECT_EQ(w.Label1.Caption(), "in.wav");
  // Save with nothing opened: the deck's Save As, no overwrite question.
  script().cancelFile();
  w.mnuSave.choosePopupItem();
  EXPECT_EQ(script().last().kind, DialogScript::Kind::Save);
}

TEST_F(DeckFilesTest, TheSaveSettingsDialogWritesWhatWasChosen) {
  if (!haveTool("ffprobe")) GTEST_SKIP() << "no ffprobe";
  frmMainForm& w = win();
  load(1);
  saveAs(1, tempPath("small.wav"), [](frmConvertForm& f) {
    EXPECT_EQ(f.Caption(), "Save As - current sample type or convert...");
    EXPECT_TRUE(f.opFq[8].Value());
    EXPECT_TRUE(f.opCh[1].Value());
    EXPECT_TRUE(f.fraWav.Visible());
    EXPECT_FALSE(f.fraMp3.Visible());
    EXPECT_EQ(f.Text3.Text(), "16");
    // Option 5 gives 22050 Hz, channel option 0 mono and slider position 1 eight-bit samples,
    // hence "pcm_u8,22050,1" below.
    f.opFq[5].setValue(true);
    f.opCh[0].setValue(true);
    f.Slider1.setValue(1);
  });
  // Passes both when no form exists and when one exists but is unloaded.
  EXPECT_FALSE(frmConvert.exists() && frmConvert->Loaded());
  EXPECT_EQ(probe(tempPath("small.wav")).section(',', 0, 2), "pcm_u8,22050,1");
  EXPECT_EQ(w.intSaveDeck, 0);

  saveAs(2, tempPath("empty.mp3"));  // deck 2 is empty: a valid empty file
  load(2);
  saveAs(2, tempPath("loud.mp3"), [](frmConvertForm& f) {
    EXPECT_TRUE(f.fraMp3.Visible());
    EXPECT_EQ(f.Text2.Text(), "128");
    // Slider position 14 stands for 320 kbit/s, which ffprobe reports as 320000.
    f.sldrBitrate.setValue(14);
  });
  EXPECT_EQ(probe(tempPath("loud.mp3")), "mp3,44100,2,320000");
  // The upper-case extension still selects MP3, and the bit rate is 128000 again: the 320 chosen
  // before does not carry over.
  saveAs(2, tempPath("plain.MP3"));
  EXPECT_EQ(probe(tempPath("plain.MP3")), "mp3,44100,2,128000");
  // The save dialog's filter offers no mp2; the extension of the name decides the format.
  saveAs(1, tempPath("layer2.mp2"));
  EXPECT_EQ(probe(tempPath("layer2.mp2")).section(',', 0, 2), "mp2,44100,2");

  // A mono deck preselects Mono; a rate with no option marks none and is kept.
  const QString odd = tempPath("odd.wav");
  // A 37800 Hz mono file matches none of the ten rate options, so the rate must survive through
  // Freq alone.
  ASSERT_TRUE(writeWav(odd, sine(440, 0.5, 37800, 1)));
  ASSERT_EQ(ed(1).Open(odd), 0);
  saveAs(1, tempPath("odd-out.wav"), [](frmConvertForm& f) {
    EXPECT_TRUE(f.opCh[0].Value());
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(f.opFq[i].Value()) << i;
    EXPECT_EQ(f.Freq.toInt(), 37800);
  });
  EXPECT_EQ(probe(tempPath("odd-out.wav")).section(',', 0, 2), "pcm_s16le,37800,1");
}

TEST_F(DeckFilesTest, OggAtOnceSelectionExactlyAndWhatCannotBeWritten) {
  if (!haveTool("ffprobe")) GTEST_SKIP() << "no ffprobe";
  frmMainForm& w = win();
  load(1);
  script().answerSave(tempPath("at-once.ogg"));
  w.mnuSaveAs.choosePopupItem();
  EXPECT_FALSE(frmConvert.exists() && frmConvert->Loaded());
  EXPECT_EQ(probe(tempPath("at-once.ogg")).section(',', 0, 2), "vorbis,44100,2");

  // The end of a selection is exclusive: 12025 - 1000 = 11025 frames.
  select(1, 1000, 12025);
  script().answerSave(tempPath("part.wav"));
  w.mnuSaveSelectedAs.choosePopupItem();
  EXPECT_EQ(readWav(tempPath("part.wav")).frames(), 11025);

  script().answerSave(tempPath("song.wma")).answerMsgBox(vbOK);
  w.mnuSaveAs.choosePopupItem();
  EXPECT_EQ(script().last().text, "Cannot save file " + tempPath("song.wma") + ": unsupported file type");
  EXPECT_FALSE(QFile::exists(tempPath("song.wma")));

  // A name that cannot be written (a folder stands there): the message; the dialog's OK says so
  // and stays open.
  const QString blocked = tempPath("blocked/new.wav");
  // Creates a folder with the very name of the target, so the name exists (hence the replace
  // question) but can't be opened as a file.
  QDir().mkpath(blocked);
  script().answerSave(blocked).answerMsgBox(vbYes).answerMsgBox(vbOK);  // replace it? yes
  w.mnuSaveSelectedAs.choosePopupItem();
  EXPECT_TRUE(script().last().text.startsWith("Cannot save file " + blocked + " due to error "));
  script().answerSave(blocked).answerMsgBox(vbYes);
  w.mnuSaveAs.choosePopupItem();
  // Here the write happens only on the settings dialog's OK, so the error message is answered
  // after Save As has returned.
  script().answerMsgBox(vbOK);
  frmConvert->cmdOk.Click();
  EXPECT_TRUE(script().last().text.startsWith("Cannot save file " + blocked + " due to error "));
  EXPECT_TRUE(frmConvert->Visible());
  frmConvert->cmdCancel.Click();
}

TEST_F(DeckFilesTest, LyricsLoadAndSaveAsPlainText) {
  frmMainForm& w = win();
  const QString txt = writeFile(tempPath("song.txt"), "line one\nline two\n");
  // The button opens a popup menu, so its choice is queued ahead of the file dialog's answer.
  script().answerPopup("mnuLoadLryicsFile").answerOpen({txt});
  w.Button1.Click();
  // The box's text, line ends as plain "\n".
  auto text = [&] { return w.Rich.Text().replace("\r\n", "\n").replace(QChar::ParagraphSeparator, '\n').trimmed(); };
  EXPECT_EQ(text(), "line one\nline two");
  const QString rtf = writeFile(tempPath("song.rtf"), "{\\rtf1\\ansi {\\b Caf\\'e9} na\\u239?ve\\par end}");
  script().answerOpen({rtf});
  w.mnuLoadLryicsFile.choosePopupItem();
  EXPECT_EQ(text(), QString::fromUtf8("Café naïve\nend"));
  // Shown formatted: the bold word bold, the rest not.
  auto* box = qobject_cast<QTextEdit*>(w.Rich.widget());
  ASSERT_TRUE(box);
  QTextCursor c(box->document());
  // charFormat describes the character before the cursor: position 1 looks at the "C" of Café,
  // position 7 at the first "a" of naïve.
  c.setPosition(1);
  EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
  c.setPosition(7);
  EXPECT_EQ(c.charFormat().fontWeight(), QFont::Normal);
  // A name typed bare takes the text type's extension.
  script().answerSave(tempPath("out"));
  w.mnuLryicsSaveAs.choosePopupItem();
  const QByteArray saved = fileBytes(tempPath("out.txt"));
  EXPECT_FALSE(saved.contains("{\\rtf"));
  // The formatting is dropped and the line break is written as CR LF.
  EXPECT_TRUE(saved.contains("\r\nend"));

  // Garbage shows as text; an unreadable file and a failed save say so.
  QByteArray junk;
  // Every byte value once, zero included. Whatever the box makes of it is kept in shown, to prove
  // that the failed load and save leave the text alone.
  for (int i = 0; i < 256; ++i) junk.append(char(i));
  script().answerOpen({writeFile(tempPath("junk.txt"), junk)});
  w.mnuLoadLryicsFile.choosePopupItem();
  const QString shown = w.Rich.Text();
  script().answerOpen({tempPath("missing.txt")}).answerMsgBox(vbOK);
  w.mnuLoadLryicsFile.choosePopupItem();
  EXPECT_EQ(script().last().text, "EROR: there has been a problem opening this file.");
  QDir().mkpath(tempPath("taken.txt"));
  script().answerSave(tempPath("taken.txt")).answerMsgBox(vbYes).answerMsgBox(vbOK);
  w.mnuLryicsSaveAs.choosePopupItem();
  EXPECT_EQ(script().last().text, "ERROR: there has been a problem saving this file.");
  EXPECT_EQ(w.Rich.Text(), shown);
}

TEST_F(DeckFilesTest, ConfigLinksAndAbout) {
  frmMainForm& w = win();
  // An empty choice picks nothing, so only the popup's items are examined.
  script().answerPopup("");
  w.BtnEnh4.Click();
  EXPECT_EQ(script().last().items, QStringList{"Sound Control - Set Record or Playback Source"});
  // Replaces the desktop's sound settings with the harmless command true, whose argument can be
  // recognised in the log.
  setDesktopToolCandidates(DesktopTool::SoundSettings, {{"true", "--sound"}});
  w.mnuWinsControl.choosePopupItem();
  w.Button35.Click();
  w.Button41.Click();
  ASSERT_EQ(StartLog::entries().size(), 3u);
  EXPECT_EQ(StartLog::entries()[0].args, QStringList{"--sound"});
  EXPECT_EQ(StartLog::entries()[1].address, w.shareAddress());
  EXPECT_EQ(StartLog::entries()[2].address, w.lyricsSearchAddress());
  EXPECT_TRUE(w.shareAddress().startsWith("https://"));
  // A setting holding a file or a program is not opened.
  platform::SettingsStore::instance().setValue("SOFTWARE\\AudioSuite\\Prundle", "ShareAddress",
                                               {platform::SettingsStore::String, "/usr/bin/xterm"});
  platform::SettingsStore::instance().setValue("SOFTWARE\\AudioSuite\\Prundle", "LyricsSearchAddress",
                                               {platform::SettingsStore::String, "file:///etc/passwd"});
  // The window was already open when the settings changed, so a count still at 3 shows that the
  // buttons use the current values and refuse both.
  w.Button35.Click();
  w.Button41.Click();
  EXPECT_EQ(StartLog::entries().size(), 3u);
  w.Button36.Click();
  EXPECT_TRUE(frnAbout->Visible());
  EXPECT_FALSE(frnAbout->IsModal());
}

}  // namespace
}  // namespace overdub::test
