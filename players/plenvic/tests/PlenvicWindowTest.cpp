// The simple player driven as a user would: start-up, transport through the list, the list
// buttons and list file, and the equaliser, effects and speed controls.
#include "players/plenvic/tests/PlenvicFixture.h"
#include "platform/ui/TextFit.h"
#include "players/plenvic/ListFile.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/Launch.h"

#include <QDir>
#include <QFile>
#include <QSlider>

#include <sys/stat.h>

namespace plenvic::test {
namespace {

class PlenvicWindow : public PlenvicTest {};

TEST_F(PlenvicWindow, StartsWithTheLoadStepsThenThePresetList) {
  EXPECT_EQ(f().Caption(), "Plenvic v2.9");
  // The fill touched the preset box first, so the window was loaded before it: the player is
  // there, the timer runs, and then "NONE" was listed and selected.
  EXPECT_EQ(f().Amp3dj1().GetOutputDeviceCount(), 1);
  EXPECT_EQ(f().Amp3dj1().PlayListGetCount(0), 0);
  EXPECT_TRUE(f().TimerPosition.Enabled());
  EXPECT_FALSE(f().bEqualizer1Created);
  EXPECT_EQ(f().Combo.ListCount(), 1);
  EXPECT_EQ(f().Combo.Text(), "NONE");
  EXPECT_EQ(f().Performed.Caption(), "Performed:");
  TestClock::advance(80);
  for (Label* l : {&f().Performed, &f().Position, &f().LabelDuration, &f().LabelBPM}) EXPECT_EQ(l->Caption(), "");
  EXPECT_GE(f().List1.Top(), f().ScaleHeight());
  // No volume, band or speed sent at start-up.
  EXPECT_EQ(takeCalls().filter(QRegularExpression("^(Set|Equalizer|Dmo)")), QStringList{});
  EXPECT_EQ(platform::ui::textsThatDoNotFit(f().window()), QStringList());  // no caption cut
}

// Membership opens the address of its setting only when that is a web page.
TEST_F(PlenvicWindow, MembershipOpensOnlyAWebAddress) {
  auto setAddress = [](const QString& a) {
    platform::SettingsStore::instance().setValue(QStringLiteral("SOFTWARE\\AudioSuite\\Plenvic"), QStringLiteral("MembershipAddress"),
                                                 {platform::SettingsStore::String, a});
  };
  const QString script = writeFile(tempPath("join.sh"), "#!/bin/sh\n");
  for (const QString& bad : {"file://" + script, script, QString("javascript:alert(1)"), QString("join.sh")}) {
    setAddress(bad);
    f().Button5.Click();
  }
  EXPECT_TRUE(platform::ui::StartLog::entries().empty());
  setAddress("https://members.example.org/join");
  f().Button5.Click();
  ASSERT_EQ(platform::ui::StartLog::entries().size(), 1u);
  EXPECT_EQ(platform::ui::StartLog::entries()[0].address, "https://members.example.org/join");
}

TEST_F(PlenvicWindow, OneNamePlaysOnceOrOverAndOver) {
  const QString a = song("a.wav");
  addFiles({a});
  f().Button1.Click();
  EXPECT_EQ(f().Label8.Caption(), a);
  advance(700);
  EXPECT_EQ(loads(), QStringList({a}));
  EXPECT_EQ(f().Amp3dj1().GetPlayerStatus(0), 3);
  EXPECT_EQ(f().List2.ListIndex(), 0);
  EXPECT_EQ(f().Label8.Caption(), a);  // the end of the list keeps the line

  f().Check1.setValue(vbChecked);
  f().Button1.Click();
  advance(1200);
  EXPECT_EQ(loads(), QStringList({a, a, a}));
  EXPECT_EQ(f().Amp3dj1().GetPlayerStatus(0), 1);
  f().CommandStop.Click();
  EXPECT_EQ(f().Label8.Caption(), "");
}

TEST_F(PlenvicWindow, TransportWalksTheList) {
  const QString a = song("a.wav"), b = song("b.wav"), c = song("c.wav");
  addFiles({a, b, c});
  EXPECT_EQ(f().List2.ListIndex(), 0);

  // The end of a longer list: back to the first name, nothing plays.
  f().List2.setListIndex(1);
  f().Button1.Click();
  advance(1200);
  EXPECT_EQ(loads(), QStringList({b, c}));
  EXPECT_EQ(f().List2.ListIndex(), 0);
  EXPECT_EQ(f().Amp3dj1().GetPlayerStatus(0), 3);

  f().List2.setListIndex(2);
  f().Button16.Click();  // next on the last: the first
  f().Button11.Click();  // previous on the first: the first again
  f().List2.setListIndex(-1);
  f().Button11.Click();  // previous with none selected: nothing
  f().Button16.Click();  // next with none selected: the first
  EXPECT_EQ(loads(), QStringList({a, a, a}));

  // A name clicked while a sound plays: the name after it follows.
  f().List2.setListIndex(0);
  f().Button1.Click();
  f().List2.setListIndex(1);
  advance(600);
  EXPECT_EQ(loads(), QStringList({a, c}));

  // Enter plays the selection; Play with none selected does nothing.
  f().List2.setListIndex(1);
  int enter = 13;
  f().List2.KeyPress(enter);
  f().List2.setListIndex(-1);
  f().Button1.Click();
  EXPECT_EQ(loads(), QStringList({b}));
}

TEST_F(PlenvicWindow, ListEditingIsLockedWhilePlaying) {
  addFiles({song("a.wav"), song("b.wav")});
  f().Button1.Click();
  DoEvents();
  for (SMButton* b : {&f().CommandAddSong1, &f().CommandAddFolder, &f().CommandRemove1, &f().Button2, &f().Button4,
                      &f().Button7, &f().Button8})
    EXPECT_FALSE(b->Enabled()) << b->Name().toStdString();
  EXPECT_TRUE(f().Button3.Enabled());
  f().CommandPause.Click();
  EXPECT_EQ(f().Amp3dj1().GetPlayerStatus(0), 2);
  f().CommandPause.Click();
  EXPECT_EQ(f().Amp3dj1().GetPlayerStatus(0), 1);
  TestClock::advance(80);
  EXPECT_TRUE(f().Performed.Caption().startsWith("Performed: "));
  EXPECT_TRUE(f().Performed.Caption().endsWith(" %"));
  EXPECT_EQ(f().LabelDuration.Caption(), "Duration: 00:00");
  EXPECT_TRUE(f().Position.Caption().startsWith("Position: 00:00:00."));
  f().CommandStop.Click();
  DoEvents();
  EXPECT_TRUE(f().CommandAddSong1.Enabled());
  EXPECT_TRUE(f().Button8.Enabled());
  f().CommandPause.Click();  // stopped: nothing
  EXPECT_EQ(f().Amp3dj1().GetPlayerStatus(0), 3);

  // Volume: the top of the slider is full volume.
  f().SliderVolume2.setValue(0);
  EXPECT_EQ(f().SliderVolume2.ToolTipText(), "100");
  f().SliderVolume2.setValue(100);
  EXPECT_EQ(f().SliderVolume2.ToolTipText(), "0");
  EXPECT_EQ(takeCalls("SetVolume"), QStringList({"SetVolumeFloat(0, 100)", "SetVolumeFloat(0, 0)"}));
}

TEST_F(PlenvicWindow, ListFileBytesAndReading) {
  const QString a = song("one/a.mp3"), ba = song("two/ba.mp3");
  addFiles({a});
  addFiles({ba});  // one dialog chooses from one folder
  // Moving up then down restores the list, and each name keeps its own path.
  f().List2.setListIndex(1);
  f().Button7.Click();
  EXPECT_EQ(names(), QStringList({"ba.mp3", "a.mp3"}));
  EXPECT_EQ(pool(), QStringList({ba, a}));
  f().Button8.Click();
  EXPECT_EQ(names(), QStringList({"a.mp3", "ba.mp3"}));
  EXPECT_EQ(f().List2.ListIndex(), 1);

  const QString saved = tempPath("list.m3u");
  script().answerSave(saved, 2);
  f().Button3.Click();
  EXPECT_EQ(fileBytes(saved), (a + "\r\n" + ba + "\r\n").toUtf8());
  EXPECT_EQ(f().List2.ListIndex(), 1);  // the last name stays selected

  // Loading appends; LF-only and CR lines, an #EXTM3U line and a missing file are entries.
  const QString other = writeFile(tempPath("other.m3u"), "#EXTM3U\n/nowhere/gone.mp3\rC:\\x\\y.wav");
  script().answerOpen({other});
  f().Button4.Click();
  EXPECT_EQ(names(), QStringList({"a.mp3", "ba.mp3", "#EXTM3U", "gone.mp3", "y.wav"}));
  EXPECT_EQ(f().List2.ListIndex(), 0);
  f().List2.setListIndex(3);
  f().Button1.Click();  // a missing file fails without a word
  DoEvents();
  EXPECT_EQ(f().Amp3dj1().GetPlayerStatus(0), 0);

  // Clear, then an empty list saves an empty file.
  f().Button2.Click();
  EXPECT_TRUE(names().isEmpty() && pool().isEmpty());
  script().answerSave(saved, 1).answerMsgBox(vbYes);
  f().Button3.Click();
  EXPECT_EQ(fileBytes(saved), "");

  // Files that cannot be read or written: a message, nothing changed, no partial file.
  script().answerOpen({tempPath("missing.m3u")}).answerMsgBox(vbOK);
  f().Button4.Click();
  EXPECT_EQ(script().last().text, "Cannot read playlist file " + tempPath("missing.m3u"));
  addFiles({a});
  const QString notAFolder = writeFile(tempPath("plain"), "x");
  // The save dialog itself says the folder is not there and nothing is written.
  script().answerSave(notAFolder + "/l.m3u", 1).answerMsgBox(vbOK).cancelFile();
  f().Button3.Click();
  EXPECT_TRUE(script().shownOf(DialogScript::Kind::MsgBox).back().text.contains("Path does not exist."));
  EXPECT_EQ(fileBytes(notAFolder), "x");
}

TEST_F(PlenvicWindow, ANameStartingWithAByteOrderMarkReadsBackWhole) {
  // The file's own mark is dropped; the name's, behind it, is kept through a save and a load.
  const QString odd = QString(QChar(0xFEFF)) + "odd.mp3";
  const QString list = writeFile(tempPath("marks.m3u"), "\xEF\xBB\xBF" + odd.toUtf8() + "\r\nnext.mp3\r\n");
  script().answerOpen({list});
  f().Button4.Click();
  ASSERT_EQ(names(), QStringList({odd, "next.mp3"}));
  const QString saved = tempPath("saved.m3u");
  script().answerSave(saved, 1);
  f().Button3.Click();
  EXPECT_EQ(fileBytes(saved), fileBytes(list));
  f().Button2.Click();
  script().answerOpen({saved});
  f().Button4.Click();
  EXPECT_EQ(names(), QStringList({odd, "next.mp3"}));
}

TEST_F(PlenvicWindow, SpecialAndOversizeListFilesAreRefused) {
  const QString a = song("a.mp3");
  addFiles({a});
  const QString fifo = tempPath("pipe.m3u"), zero = tempPath("zero.m3u"), sparse = tempPath("big.m3u");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link("/dev/zero", zero));
  QFile big(sparse);
  ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(kMaxListFileBytes + 1));
  big.close();
  QByteArray many;
  for (int i = 0; i <= kMaxListEntries; ++i) many += "/x/" + QByteArray::number(i) + ".mp3\n";
  const QString tooMany = writeFile(tempPath("many.m3u"), many);
  for (const QString& bad : {fifo, zero, tempDir(), sparse, tooMany}) {
    script().answerOpen({bad}).answerMsgBox(vbOK);
    f().Button4.Click();
    EXPECT_EQ(script().last().text, "Cannot read playlist file " + bad);
    EXPECT_EQ(pool(), QStringList({a}));
  }
  // Just under the entry limit still loads, garbage lines and all, without a hang.
  many.truncate(many.lastIndexOf("/x/"));
  script().answerOpen({writeFile(tempPath("full.m3u"), many)});
  f().Button4.Click();
  EXPECT_EQ(f().List1.ListCount(), kMaxListEntries + 1);
}

TEST_F(PlenvicWindow, AddingFilesAndFolders) {
  // Several files: folder, then the names in the dialog's order; the first name of the whole
  // list is selected afterwards.
  addFiles({song("z.wav")});
  addFiles({song("b.wav"), song("a.wav")});
  EXPECT_EQ(names(), QStringList({"z.wav", "b.wav", "a.wav"}));
  EXPECT_EQ(pool().last(), tempPath("music/a.wav"));
  EXPECT_EQ(f().List2.ListIndex(), 0);
  script().cancelFile();
  f().CommandAddSong1.Click();
  EXPECT_EQ(names().size(), 3);
  EXPECT_EQ(script().last().title, "Open ...");

  f().Button2.Click();
  const QString folder = tempPath("folder");
  for (const char* n : {"a.mp3", "b.MP3", "c.flac", "d.txt", "lilac"}) writeFile(folder + "/" + n, "x");
  QDir().mkpath(folder + "/sub.wav");
  script().answerFolder(folder);
  f().CommandAddFolder.Click();
  EXPECT_EQ(script().last().text, "Select the folder to add to the list");
  EXPECT_EQ(names(), QStringList({"a.mp3", "c.flac", "lilac"}));
  EXPECT_EQ(pool().first(), folder + "/a.mp3");
  QDir().mkpath(tempPath("empty"));
  script().answerFolder(tempPath("empty"));
  f().CommandAddFolder.Click();
  script().answerFolder("");
  f().CommandAddFolder.Click();
  EXPECT_EQ(names().size(), 3);

  f().List2.setListIndex(1);
  f().CommandRemove1.Click();
  EXPECT_EQ(names(), QStringList({"a.mp3", "lilac"}));
  EXPECT_EQ(pool(), QStringList({folder + "/a.mp3", folder + "/lilac"}));
  EXPECT_EQ(f().List2.ListIndex(), -1);
  f().CommandRemove1.Click();  // none selected: nothing
  EXPECT_EQ(names().size(), 2);
}

TEST_F(PlenvicWindow, BandsEffectsAndSpeeds) {
  Slider& s1500 = f().Slider1500Hz[0];
  s1500.setValue(-15);  // the top of the slider
  EXPECT_EQ(s1500.ToolTipText(), "15");
  f().Slider300Hz[0].setValue(-6);  // before any sound: kept, applied at creation
  EXPECT_EQ(takeCalls(), QStringList({"EqualizerBandSetGainAtFrequency(0, 1500, 15)",
                                       "EqualizerBandSetGainAtFrequency(0, 300, 6)"}));
  addFiles({song("a.wav"), song("b.wav")});
  f().Button1.Click();
  DoEvents();
  const QStringList first = takeCalls("Equalizer");
  ASSERT_EQ(first.size(), 14);
  EXPECT_TRUE(first.mid(0, 7).filter("Create").size() == 7);  // all seven creations first
  EXPECT_EQ(first[7], "EqualizerBandSetGainAtFrequency(0, 300, 6)");
  EXPECT_EQ(first[9], "EqualizerBandSetGainAtFrequency(0, 1500, 15)");
  EXPECT_TRUE(f().bEqualizer1Created);
  f().Button16.Click();  // a second load sends nothing
  DoEvents();
  EXPECT_TRUE(takeCalls("Equalizer").isEmpty());

  // A drag: the band follows each step, the tempo only the end.
  auto* band = static_cast<QSlider*>(f().Slider8000Hz[0].widget());
  band->setSliderDown(true);
  band->setValue(-2);
  band->setValue(-4);
  band->setSliderDown(false);
  auto* tempo = static_cast<QSlider*>(f().sldTempo[1].widget());
  tempo->setSliderDown(true);
  tempo->setValue(10);
  tempo->setValue(20);
  tempo->setSliderDown(false);
  // (The end of the band's drag is a change as well, and sends its gain once more.)
  EXPECT_EQ(takeCalls(), QStringList({"EqualizerBandSetGainAtFrequency(0, 8000, 2)",
                                       "EqualizerBandSetGainAtFrequency(0, 8000, 4)",
                                       "EqualizerBandSetGainAtFrequency(0, 8000, 4)", "SetTempo(0, 20)"}));

  f().Check16.setValue(vbChecked);
  f().Check16.setValue(vbUnchecked);
  f().Check14.setValue(vbChecked);
  f().sldRate[1].setValue(-90);
  f().sldPitch[1].setValue(50);
  f().LabelPitch2.Click();
  EXPECT_EQ(takeCalls(), QStringList({"DmoEffectEnable(0, 8, 1)", "DmoEffectEnable(0, 8, 0)",
                                       "DmoEffectEnable(0, 0, 1)", "SetPlaybackRate(0, -90)", "SetPitch(0, 50)",
                                       "SetPitch(0, 0)"}));
  EXPECT_EQ(f().Amp3dj1().DmoEffectIsEnabled(0, 0), 1);

  f().Label3.Click();  // the equaliser reset
  for (int k = 0; k < 7; ++k) EXPECT_EQ(f().band(k).Value(), 0);
  EXPECT_EQ(takeCalls().size(), 3);  // only the three moved sliders change
}

}  // namespace
}  // namespace plenvic::test
