// The master playlist: insert positions, Add Folder, Remove, Clear List, Load and Save List.
#include "OrsinadeFixture.h"

#include "players/orsinade/PlaylistFolder.h"
#include "components/audio/TimeFormat.h"
#include "components/player/Playlist.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace orsinade::test {

namespace {
// Works the player window through its own buttons and compares two views of the same list: items()
// for the file paths and lines() for the numbered text on screen. Each dialog's answer is queued
// in script() before the click that opens the dialog. An add inserts by the current selection and
// then drops it, so a test that cares about position sets the selection right before the add.
// Files that come from a folder or a list file are probed after the click, so their durations and
// titles are waited for.
QString name(const QString& path) { return QFileInfo(path).fileName(); }
// Cuts paths down to file names, so that expectations don't depend on the temporary folder; order
// and duplicates are kept.
QStringList names(const QStringList& paths) {
  QStringList out;
  for (const QString& p : paths) out << name(p);
  return out;
}
}  // namespace

TEST_F(OrsinadeTest, AddFileInsertsAfterTheSelectedLineAndShowsEachLine) {
  const QString a = song("a.wav", 2), b = song("b.wav"), c = song("c.wav"), d = song("d.wav");
  script().answerOpen({a});
  f().BtnAddPL1.Click();
  // The filter is compared character by character, uneven blanks included.
  EXPECT_EQ(script().last().filter, "All (*.mp3;*.m4a;*.ogg; *.wav;*.wma;*.flac)| *.mp3; *.m4a;*.ogg; *.wav; *.wma;*.flac");
  EXPECT_EQ(lines(), QStringList{"[1. 00:02] a"});
  addSongs({b});  // nothing selected: at the end
  f().PlayList1.setListIndex(0);
  addSongs({c});  // after line 0
  EXPECT_EQ(names(items()), (QStringList{"a.wav", "c.wav", "b.wav"}));
  // The add drops the selection. That is why d.wav, added next, lands at the end and not behind
  // c.wav.
  EXPECT_EQ(f().PlayList1.ListIndex(), -1);
  addSongs({d});
  EXPECT_EQ(names(items()), (QStringList{"a.wav", "c.wav", "b.wav", "d.wav"}));
  // Line numbers count from 1 while indexes count from 0, so index 3 shows "4.".
  EXPECT_EQ(lines()[3], "[4. 00:01] d");
  EXPECT_TRUE(f().PlayList1.Visible());
  // A cancelled dialog changes nothing and leaves the list shown.
  script().cancelFile();
  f().BtnAddPL1.Click();
  EXPECT_EQ(items().size(), 4);
  EXPECT_TRUE(f().PlayList1.Visible());
}

TEST_F(OrsinadeTest, TitlesAreShownAsPlainText) {
  addSongs({song("Rock & Roll.wav")});
  loadDeck(0, 0);
  EXPECT_EQ(f().Label10.Caption(), "Rock & Roll");
  EXPECT_EQ(f().PlayList1.List(0), "[1. 00:01] Rock & Roll");
  // With mnemonics on, the label would take the "&" as a shortcut mark and not draw it.
  EXPECT_FALSE(f().Label10.UseMnemonic());
}

TEST_F(OrsinadeTest, AudioFilesByTheEndOfTheirName) {
  // Only the ending counts, in either case and even without a dot: "xwav" is taken, while "flac.x"
  // has the letters in the wrong place.
  const QStringList taken = {"Song.MP3", "song.mp3", "a.flac", "b.m4a", "xwav", "c.OGG", "d.wma"};
  const QStringList skipped = {"c.mp4", "d.aac", "e.aif", "notes.txt", "flac.x"};
  for (const QString& n : taken) EXPECT_TRUE(isPlaylistAudio("/m/" + n)) << n.toStdString();
  for (const QString& n : skipped) EXPECT_FALSE(isPlaylistAudio("/m/" + n)) << n.toStdString();
}

TEST_F(OrsinadeTest, AddFolderPutsTheFirstAfterTheSelectionAndTheRestAtTheEnd) {
  addSongs({song("1.wav"), song("2.wav"), song("3.wav"), song("4.wav")});
  const QString folder = tempPath("new");
  // A folder whose name ends like a song: it must not turn up in the list.
  QDir().mkpath(folder + "/sub.mp3");
  // Written out of name order, so the sorted result below can't come from the order of creation.
  for (const QString& n : {"c.wav", "a.wav", "b.wav"}) ASSERT_TRUE(writeWav(folder + "/" + n, sine(440, 0.2)));
  // Three endings that are not taken, and a hidden file that is left out although it ends in
  // ".wav".
  for (const QString& n : {"c.mp4", "d.aac", "e.aif", ".hidden.wav"}) {
    QFile file(folder + "/" + n);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  f().PlayList1.setListIndex(1);
  script().answerFolder(folder);
  f().Button2.Click();
  EXPECT_EQ(script().last().text, "Please select the folder...");
  EXPECT_EQ(names(items()), (QStringList{"1.wav", "2.wav", "a.wav", "3.wav", "4.wav", "b.wav", "c.wav"}));
  EXPECT_TRUE(f().PlayList1.Visible());
  EXPECT_EQ(f().PlayList1.ListIndex(), -1);
}

TEST_F(OrsinadeTest, AddFolderFillsItsLinesInAsTheFilesAreRead) {
  // Files of several lengths and a tagged MP3, probed behind the click; the lines end as a
  // probe of each file in the call gives them, in the same order.
  const QString folder = tempPath("many");
  QDir().mkpath(folder);
  // Three digits make name order equal number order. The lengths run 0.05, 1.05, 2.05, 3.05
  // seconds and start over, so a duration put on a neighbour's line would show.
  for (int i = 0; i < 300; ++i)
    ASSERT_TRUE(writeWav(folder + QString("/s%1.wav").arg(i, 3, 10, QChar('0')), sine(440, 0.05 + (i % 4))));
  // The tag differs from the file name, which proves that the title was read from the file; "zz"
  // sorts behind every "s" name and makes this the last line.
  ASSERT_TRUE(encodeWithFfmpeg(sine(440, 2.5), folder + "/zz.mp3", {"-metadata", "title=Tagged"}));
  addSongs({song("first.wav")});
  script().answerFolder(folder);
  f().Button2.Click();
  ASSERT_EQ(items().size(), 302);
  // 300 WAV files and the MP3 are waiting; first.wav, added before, is not among them.
  EXPECT_EQ(djc().PlayListGetWaitingCount(2), 301);  // nothing was probed in the click
  ASSERT_TRUE(waitFor([&] { return djc().PlayListGetWaitingCount(2) == 0; }));
  QStringList expected;
  for (int i = 0; i < items().size(); ++i) {
    // Probes each file again in the call itself, which gives the reference that the lines filled
    // in later must match.
    const player::PlaylistItem probed = player::probePlaylistItem(items()[i]);
    expected << QString("[%1. %2] %3").arg(i + 1).arg(audio::formatDuration(probed.durationMs), probed.title);
  }
  EXPECT_EQ(lines(), expected);
  EXPECT_EQ(lines().last(), "[302. 00:02] Tagged");
}

TEST_F(OrsinadeTest, AddFolderWithoutAudioKeepsTheListShown) {
  addSongs({song("1.wav")});
  const QString empty = tempPath("empty");
  QDir().mkpath(empty);
  QFile text(empty + "/readme.txt");
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.close();
  // One folder holds only a text file, the other was never created; neither may add a line or hide
  // the list.
  for (const QString& folder : {empty, tempPath("missing")}) {
    script().answerFolder(folder);
    f().Button2.Click();
    EXPECT_EQ(lines().size(), 1);
    EXPECT_TRUE(f().PlayList1.Visible());
  }
  script().answerFolder("");  // cancelled
  f().Button2.Click();
  EXPECT_EQ(lines().size(), 1);
}

TEST_F(OrsinadeTest, RemoveSelectsTheNeighbourAndHidesAnEmptyList) {
  addSongs({song("1.wav"), song("2.wav"), song("3.wav")});
  f().BtnRemPL1.Click();  // nothing selected: nothing happens
  EXPECT_EQ(items().size(), 3);
  f().PlayList1.setListIndex(2);  // the last
  f().BtnRemPL1.Click();
  EXPECT_EQ(names(items()), (QStringList{"1.wav", "2.wav"}));
  // The removed line was the last, so the selection steps back from 2 to 1.
  EXPECT_EQ(f().PlayList1.ListIndex(), 1);
  f().PlayList1.setListIndex(0);  // a middle line moves up into its place
  f().BtnRemPL1.Click();
  EXPECT_EQ(names(items()), QStringList{"2.wav"});
  EXPECT_EQ(f().PlayList1.ListIndex(), 0);
  EXPECT_EQ(f().PlayList1.List(0), "[1. 00:01] 2");
  f().BtnRemPL1.Click();  // the only line
  EXPECT_TRUE(items().isEmpty());
  EXPECT_FALSE(f().PlayList1.Visible());
  // Hidden until the next add.
  addSongs({song("5.wav")});
  EXPECT_TRUE(f().PlayList1.Visible());
}

TEST_F(OrsinadeTest, ClearListRemovesEveryItemOneByOne) {
  addSongs({song("1.wav"), song("2.wav"), song("3.wav"), song("4.wav"), song("5.wav")});
  // Deck 0 gets the item at index 2, which is 3.wav; hence the title "3" after the clear.
  loadDeck(0, 2);
  f().BtnEnh1.Click();
  EXPECT_TRUE(items().isEmpty());
  EXPECT_FALSE(f().PlayList1.Visible());
  EXPECT_EQ(f().Label10.Caption(), "3");  // the decks keep their songs
  f().BtnEnh1.Click();  // hidden and empty: nothing
  EXPECT_FALSE(f().PlayList1.Visible());
}

TEST_F(OrsinadeTest, SaveListTakesTheFormatFromTheFilterAndAsksBeforeReplacing) {
  addSongs({song("1.wav"), song("2.wav")});
  const QString target = tempPath("x.m3u");
  // The second filter decides the format although the name ends in ".m3u"; the name is used as
  // given, with no ".pls" added.
  script().answerSave(target, 2);  // PLS
  f().BtnList1Save.Click();
  EXPECT_EQ(script().last().filter, "M3U PlayList (*.m3u)|*.m3u|PLS PlayList (*.pls)|*.pls");
  EXPECT_TRUE(script().last().flags & cdlOFNOverwritePrompt);
  const QString text = QString::fromUtf8(fileBytes(target));
  EXPECT_TRUE(text.startsWith("[playlist]")) << text.toStdString();
  EXPECT_TRUE(text.contains("NumberOfEntries=2"));
  EXPECT_FALSE(QFile::exists(target + ".pls"));
}

TEST_F(OrsinadeTest, LoadListShowsTheItemsOrTheMessage) {
  const QString list = tempPath("list.m3u");
  {
    // The block closes the file at its end, so its bytes are on disk before the player reads it.
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((song("x.wav") + "\n" + song("y.wav") + "\n").toUtf8());
  }
  script().answerOpen({list});
  f().BtnList1Load.Click();
  // The lines come at once; each shows its file's duration once the file is probed.
  EXPECT_EQ(lines().size(), 2);
  EXPECT_TRUE(waitFor([&] { return lines() == QStringList({"[1. 00:01] x", "[2. 00:01] y"}); })) << lines().join('|').toStdString();
  // Unlike an add, a load leaves the first line selected.
  EXPECT_EQ(f().PlayList1.ListIndex(), 0);

  const QString bad = tempPath("bad.m3u");
  {
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is passed because the text holds a zero byte; without it only "x" would be
    // written.
    file.write(QByteArray("x\0y", 3));
  }
  script().answerOpen({bad}).answerMsgBox(vbOK);
  f().BtnList1Load.Click();
  EXPECT_EQ(script().last().text, "Invalid playlist file");
  EXPECT_TRUE(f().PlayList1.Visible());
  // Only the shown lines are gone; the control still counts its two items, as the loop below
  // checks.
  EXPECT_TRUE(lines().isEmpty());

  // A pipe, a link to an endless device and a folder: the same message at once, and the
  // control keeps its items.
  const QString fifo = tempPath("pipe.m3u"), zero = tempPath("zero.m3u");
  // Nothing writes to this pipe, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link("/dev/zero", zero));
  for (const QString& special : {fifo, zero, tempDir()}) {
    script().answerOpen({special}).answerMsgBox(vbOK);
    f().BtnList1Load.Click();
    EXPECT_EQ(script().last().text, "Invalid playlist file") << special.toStdString();
    EXPECT_EQ(djc().PlayListGetCount(2), 2);
  }
}

TEST_F(OrsinadeTest, PlayerTwoLoadingAnItemSelectsItsLine) {
  addSongs({song("1.wav"), song("2.wav"), song("3.wav")});
  f().PlayList1.setListIndex(0);
  ASSERT_EQ(djc().PlayListPlayItem(2, 2), 0);
  settle();
  EXPECT_EQ(f().PlayList1.ListIndex(), 2);
}

}  // namespace orsinade::test
