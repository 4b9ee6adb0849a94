// The deck sliders, the equalisers, the tag panel and the effects dialog.
#include "OrsinadeFixture.h"

#include "components/soundeditor/tags/tests/TagFixtures.h"

#include "components/audio/device/OutputDevice.h"
#include "components/audio/device/tests/PrivateSink.h"
#include "platform/core/SettingsStore.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSlider>
#include <cstring>

namespace orsinade::test {

namespace {

// The user drags the thumb to `value` and lets go.
void userDrag(NCTSliderB2& s, int value) {
  auto* q = static_cast<QSlider*>(s.widget());
  // Holding the slider down makes Qt report a press, a move and a release, as a real drag does. A
  // plain setValue would give no release, which is what the position bar seeks on.
  q->setSliderDown(true);
  q->setSliderPosition(value);
  q->setSliderDown(false);
}

}  // namespace

TEST_F(OrsinadeTest, PitchTempoAndVolumeSliders) {
  addSongs({song("a.wav", 3)});
  loadDeck(0, 0);
  // The two decks have different pitch ranges, 25 either way for the first and 30 for the second,
  // so each needs its own check.
  EXPECT_EQ(f().GSlider_Rate1.Min(), -25);
  EXPECT_EQ(f().GSlider_Rate1.Max(), 25);
  EXPECT_EQ(f().GSlider_Rate2.Min(), -30);
  EXPECT_EQ(f().GSlider_Rate2.Max(), 30);
  EXPECT_EQ(f().GSlider_Tempo2.Min(), -20);
  takeCalls();
  userDrag(f().GSlider_Rate1, -7);
  EXPECT_EQ(f().LabelRate1.Caption(), "Pitch rate: -7%");
  userDrag(f().GSlider_Rate2, 40);  // held at its end
  EXPECT_EQ(f().LabelRate2.Caption(), "Pitch rate: 30%");
  userDrag(f().GSlider_Tempo1, 12);
  EXPECT_EQ(f().LabelTempo1.Caption(), "Tempo Rate: 12%");
  userDrag(f().GSlider_Vol1, 35);
  EXPECT_EQ(takeCalls().filter(QRegularExpression("^Set(Pitch|Tempo|Volume)")),
            (QStringList{"SetPitch(0, -7)", "SetPitch(1, 30)", "SetTempo(0, 12)", "SetVolume(0, 35)"}));
  // A refused tempo: one message, the label as it was.
  player::Amp3dj::injectFailure("SetTempo", player::ErrTempo, 1);
  // The injected failure covers one call only, so the later return to 0 is accepted again.
  script().answerMsgBox(vbOK);
  userDrag(f().GSlider_Tempo1, 15);
  EXPECT_EQ(script().shownOf(DialogScript::Kind::MsgBox).size(), 1u);
  EXPECT_EQ(script().last().text, "Error trying to change Tempo");
  // The label changes only once the player has accepted the tempo, so the refused 15 leaves 12 on
  // show.
  EXPECT_EQ(f().LabelTempo1.Caption(), "Tempo Rate: 12%");
  // The labels put their slider back at 0, the player with it; at 0 already nothing happens.
  f().LabelRate1.Click();
  EXPECT_EQ(f().GSlider_Rate1.Value(), 0);
  EXPECT_EQ(f().LabelRate1.Caption(), "Pitch rate: 0%");
  f().LabelTempo1.Click();
  EXPECT_EQ(f().LabelTempo1.Caption(), "Tempo Rate: 0%");
  // The refused SetTempo(0, 15) is in the trace as well, because calls are recorded whether or not
  // they succeed.
  EXPECT_EQ(takeCalls().filter(QRegularExpression("^Set(Pitch|Tempo)")), (QStringList{"SetTempo(0, 15)", "SetPitch(0, 0)", "SetTempo(0, 0)"}));
  f().LabelRate1.Click();
  EXPECT_TRUE(takeCalls("SetPitch").isEmpty());
}

TEST_F(OrsinadeTest, ReleasingThePositionBarSeeksTimerMovesNever) {
  addSongs({song("a.wav", 4)});
  loadDeck(0, 0);
  f().BtnPlay1.Click();
  advance(400);
  takeCalls();
  userDrag(f().GSlider1, 40);
  // Taking the calls also empties the whole trace, so the last check of this test sees only seeks
  // made after the release.
  EXPECT_EQ(takeCalls("SeekSound"), QStringList{"SeekSound(0, 40)"});
  EXPECT_EQ(djc().PositionUnit(), player::Amp3dj::UnitPercent);  // until the next tick
  advance(100);
  EXPECT_EQ(djc().PositionUnit(), player::Amp3dj::UnitMilliseconds);
  advance(1000);
  // 40% of four seconds is 1600 ms, and 1100 ms more make 2700 ms, about 67%. Without the seek the
  // bar would stand near 37%.
  EXPECT_GE(f().GSlider1.Value(), 60);
  EXPECT_TRUE(takeCalls("SeekSound").isEmpty());
}

TEST_F(OrsinadeTest, BandSlidersStoreRoundedValuesAndReachTheirDeckOnly) {
  addSongs({song("a.wav", 2), song("b.wav", 2)});
  f().GSlider4.setValue(5);  // deck A 800 Hz before any load: sent, and kept for the creation
  // The gain is the slider's value with its sign turned, because the top of a vertical band slider
  // is its lowest value: 5 is sent as -5.
  EXPECT_EQ(takeCalls("Equalizer"), QStringList{"EqualizerBandSetGain(0, 1, -5)"});
  loadDeck(0, 0);
  QStringList made = takeCalls().filter(QRegularExpression("^Equalizer"));
  // The first load creates the seven bands, at indexes 0 to 6, and then sends their seven gains,
  // at 7 to 13. Band 1 is therefore created at index 1 and gets its stored -5 at index 8.
  ASSERT_EQ(made.size(), 14);
  EXPECT_EQ(made[1], "EqualizerBandCreate(0, 1, 800, 12, 1)");
  EXPECT_EQ(made[8], "EqualizerBandSetGain(0, 1, -5)");
  EXPECT_EQ(made[7], "EqualizerBandSetGain(0, 0, 0)");
  loadDeck(0, 1);  // a second load makes no call
  EXPECT_TRUE(takeCalls("Equalizer").isEmpty());

  // Halves are rounded to the even number before the sign is turned: 2.5 gives -2 and 3.5 gives
  // -4. The order matters, since the last case leaves the band at -15 for the check after the
  // loop.
  const std::pair<double, QString> cases[] = {{2.5, "EqualizerBandSetGain(1, 0, -2)"},
                                              {3.5, "EqualizerBandSetGain(1, 0, -4)"},
                                              {-15, "EqualizerBandSetGain(1, 0, 15)"}};
  for (auto& [value, call] : cases) {
    f().GSlider10.setValue(value);
    EXPECT_EQ(takeCalls("Equalizer"), QStringList{call}) << value;
  }
  f().GSlider10.setValue(-14.6);  // stores -15 again: nothing sent
  EXPECT_TRUE(takeCalls("Equalizer").isEmpty());
  // The second index is the deck: the same band of the first deck must still be at 0.
  EXPECT_EQ(f().Slider300Hz[1].Value(), -15);
  EXPECT_EQ(f().Slider300Hz[0].Value(), 0);

  // "Equalizer:" sends 0 for the bands that were not at 0 only.
  f().Label15.Click();
  EXPECT_EQ(takeCalls("Equalizer"), QStringList{"EqualizerBandSetGain(1, 0, 0)"});
  f().Label14.Click();
  // The first deck's 800 Hz band still holds the 5 set at the start, so it is the one band to be
  // sent.
  EXPECT_EQ(takeCalls("Equalizer"), QStringList{"EqualizerBandSetGain(0, 1, 0)"});
  f().Label14.Click();
  EXPECT_TRUE(takeCalls("Equalizer").isEmpty());
}

TEST_F(OrsinadeTest, ABandSliderPushedUpBoostsItsBandAndPulledDownCutsIt) {
  // The gain is measured on sound that has really been played, so the test needs a running server
  // and the recording tool, and is skipped without them.
  if (qEnvironmentVariableIsEmpty("PULSE_SERVER") || !audio::soundServerAvailable() || !haveTool("parec"))
    GTEST_SKIP() << "no PulseAudio server (run through scripts/test) or no parec";
  // The output must be chosen before the first use of f(), which creates the window and its
  // player.
  platform::SettingsStore::instance().setValue(QStringLiteral("SOFTWARE\\AudioSuite\\Audio"), QStringLiteral("Output"),
                                               {platform::SettingsStore::String, QStringLiteral("Pulse")});
  PrivateSink sink;
  // A tone at the 2500 Hz band's centre through deck A, heard on the sink's monitor.
  const QString path = tempPath("music/tone.wav");
  // Sixty seconds outlast the three measurements, which run in real time and not on the stepped
  // clock.
  ASSERT_TRUE(writeWav(path, sine(2500, 60, 44100, 1, 0.1)));
  addSongs({path});
  loadDeck(0, 0);
  // Stops early if the deck opened another device, because the recordings of the sink would then
  // hold nothing of it.
  ASSERT_EQ(djc().outputDevice(0)->kind(), audio::OutputDevice::Kind::Pulse);
  f().BtnPlay1.Click();
  ASSERT_TRUE(waitFor([&] { return djc().GetPosition(0) > 500; }, 10000));
  auto bandDb = [&] {
    // The condition never holds, so this simply lets events through for 300 ms.
    waitFor([&] { return false; }, 300);  // the new gain reaches the sink
    const QString raw = tempPath("cap.raw");
    // Without this, a recording that failed could be measured from the file of the one before.
    QFile::remove(raw);
    // The recorder has no end of its own, so timeout stops it after one second.
    runTool({"timeout", "1", "parec", "-d", sink.monitor(), "--format=float32le", "--rate=44100", "--channels=1",
             "--latency-msec=20", raw});
    const QByteArray bytes = fileBytes(raw);
    // Each mono sample is a 32-bit float, so four bytes make one.
    std::vector<float> mono(size_t(bytes.size()) / 4);
    std::memcpy(mono.data(), bytes.constData(), mono.size() * 4);
    if (mono.size() < 8820) return -200.0;
    // Only the last 8820 samples count, 0.2 seconds or 500 whole periods of the tone, which keeps
    // the start of the recording out of the measurement. Shorter recordings are reported as -200
    // dB.
    return toDb(toneAmplitude(std::vector<float>(mono.end() - 8820, mono.end()), 44100, 2500));
  };
  // The user drags the thumb from where it is to the top, then to the bottom, of the slider.
  auto* q = static_cast<QSlider*>(f().GSlider6.widget());
  auto drag = [&](int fromY, int toY) {
    const int x = q->width() / 2;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, fromY), q->mapToGlobal(QPointF(x, fromY)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(q, &press);
    // Moves one pixel at a time and stops one short of toY. That does no harm here, as both drags
    // aim 20 pixels beyond the slider, where the thumb is held at its end.
    for (int y = fromY; y != toY; y += toY > fromY ? 1 : -1) {
      QMouseEvent move(QEvent::MouseMove, QPointF(x, y), q->mapToGlobal(QPointF(x, y)), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
      QApplication::sendEvent(q, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, toY), q->mapToGlobal(QPointF(x, toY)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(q, &release);
  };
  const double flat = bandDb();
  // The thumb of a band at 0 stands in the middle of the slider, so the press has to land there to
  // catch it.
  drag(q->height() / 2, -20);
  const double up = bandDb();
  // After the first drag the thumb is at the upper end. A press beside it would fall on the groove
  // and not take hold of the thumb.
  const int thumbAtTop = 4;
  drag(thumbAtTop, q->height() + 20);
  const double down = bandDb();
  // 9 dB is a factor of about 2.8 in amplitude, far more than two recordings of an unchanged tone
  // should differ.
  EXPECT_GT(up, flat + 9) << "flat " << flat << " dB, up " << up << " dB";
  EXPECT_LT(down, flat - 9) << "flat " << flat << " dB, down " << down << " dB";
  f().BtnStop1.Click();
}

TEST_F(OrsinadeTest, EffectsDialogShowsAndSwitchesTheDecksEffects) {
  addSongs({song("a.wav", 2)});
  loadDeck(0, 0);
  loadDeck(1, 0);
  takeCalls();
  f().BtnEffects2.Click();
  FormEffects2Form& dx = f().FormEffects2;
  EXPECT_EQ(dx.Caption(), "DirectX Media Object effects (DMO)");
  dx.CheckEcho.setValue(vbChecked);
  dx.CheckEcho.setValue(vbUnchecked);
  dx.CheckFlanger.setValue(vbChecked);
  // Each change of a box makes one call with the deck, the effect and its new state. Echo, effect
  // 3, goes on and off again, while Flanger, effect 4, stays on for the later check of this deck.
  EXPECT_EQ(takeCalls("DmoEffectEnable"),
            (QStringList{"DmoEffectEnable(1, 3, 1)", "DmoEffectEnable(1, 3, 0)", "DmoEffectEnable(1, 4, 1)"}));
  dx.Unload();

  // These effects are switched on in the player while the dialog is closed, so the ticks found
  // later can only come from the player's own states.
  djc().DmoEffectEnable(0, 0, 1);
  djc().DmoEffectEnable(0, 5, 1);
  // Emptied before the dialog opens, so the later check also covers the filling of the boxes:
  // showing a state must not send it again.
  takeCalls();
  f().BtnEffects1.Click();
  auto ticks = [&] {
    QStringList on;
    for (CheckBox* b : {&dx.CheckChorus, &dx.CheckDistortion, &dx.CheckEcho, &dx.CheckFlanger, &dx.CheckGargle,
                        &dx.CheckWavReverb})
      if (b->Value() == vbChecked) on << b->Caption();
    return on;
  };
  EXPECT_EQ(ticks(), (QStringList{"Chorus", "Gargle"}));
  // Re-targeted while open: deck B's states, and still nothing sent.
  f().BtnEffects2.Click();
  EXPECT_EQ(ticks(), QStringList{"Flanger"});
  EXPECT_TRUE(takeCalls("DmoEffectEnable").isEmpty());
  dx.CheckChorus.setValue(vbChecked);
  // After the re-targeting a tick goes to the second deck, not to the one the dialog was opened
  // for.
  EXPECT_EQ(takeCalls("DmoEffectEnable"), QStringList{"DmoEffectEnable(1, 0, 1)"});
}

// ---------------------------------------------------------------------------------------------
// The tag panel

class TagPanelTest : public OrsinadeTest {
protected:
  // Adds a program folder holding none.jpg, the picture shown when a song brings none. The window
  // is created on first use, so it starts with the folder already in place.
  void SetUp() override {
    OrsinadeTest::SetUp();
    programDir_ = tempPath("program");
    QDir().mkpath(programDir_);
    QImage fallback(20, 20, QImage::Format_RGB32);
    fallback.fill(Qt::gray);
    ASSERT_TRUE(fallback.save(programDir_ + "/none.jpg"));
    qputenv("SUITE_PROGRAM_DIR", programDir_.toLocal8Bit());
  }
  void TearDown() override {
    // The variable belongs to the whole process and would otherwise reach the tests that follow.
    qunsetenv("SUITE_PROGRAM_DIR");
    OrsinadeTest::TearDown();
  }
  // An MP3 tone with the tags the mutagen script lays down ("P" is the path).
  QString tagged(const QString& name, const QString& ext, const QString& script) {
    const QString path = tagtest::makeAudio(ext, tempPath("music/" + name + "." + ext));
    // The cover's path is handed over even when it is empty, and the script then has to leave the
    // picture out. An empty script leaves the file without added tags.
    if (!script.isEmpty()) tagtest::mutagenWrite(script, {path, cover_});
    return path;
  }
  // Plays the song on a deck and returns the panel's four texts.
  QStringList play(int d, const QString& path) {
    int16_t p = 2;
    // The song goes straight into the player's playlist 2, the master list, and then into the
    // window's list, so no file dialog has to be answered. Both must grow together, as the deck is
    // loaded by its line.
    djc().PlayListInsertItem(2, path, int16_t(djc().PlayListGetCount(2)));
    f().PlayListAddItem(p);
    loadDeck(d, f().PlayList1.ListCount() - 1);
    (d == 0 ? f().BtnPlay1 : f().BtnPlay2).Click();
    settle();
    // The order is title, artist, genre, year. The genre is in lblTag4 and the year in lblTag3, so
    // these two are swapped here.
    return {f().lblTag1.Caption(), f().lblTag2.Caption(), f().lblTag4.Caption(), f().lblTag3.Caption()};
  }
  QSize exported() {
    QString out;
    runTool({"ffprobe", "-v", "error", "-show_entries", "stream=width,height", "-of", "csv=p=0", scratchPicture()}, &out);
    const QStringList wh = out.trimmed().split(',');
    // Unreadable output gives an invalid size, which equals none of the expected ones.
    return wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
  }
  QString programDir_;
  QString cover_;
};

// Takes the song's path and then the cover's, and adds the picture only if the second is not
// empty. The ampersand in the title is there for the check that the label shows it as it is.
const char* kId3 = R"PY(
import sys
from mutagen.id3 import ID3, TIT2, TPE1, TYER, TCON, APIC
t = ID3()
t.add(TIT2(encoding=3, text='Night & Day'))
t.add(TPE1(encoding=3, text='The Band'))
t.add(TYER(encoding=3, text='1999'))
t.add(TCON(encoding=3, text='Jazz'))
if len(sys.argv) > 2 and sys.argv[2]:
    t.add(APIC(encoding=3, mime='image/png', type=3, desc='', data=open(sys.argv[2], 'rb').read()))
t.save(sys.argv[1], v2_version=3)
)PY";

TEST_F(TagPanelTest, UntaggedSongShowsNaAndTheFallbackAndLeavesThePicture) {
  // A picture from an earlier song is put in place to show that a song without tags does not touch
  // it.
  QFile old(scratchPicture());
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  EXPECT_EQ(play(0, song("plain.wav")), (QStringList{"NA", "NA", "NA", "NA"}));
  EXPECT_TRUE(f().Image8.HasPicture());
  EXPECT_EQ(fileBytes(scratchPicture()), QByteArray("old"));
  // Without none.jpg the picture stays empty, and nothing is said.
  QFile::remove(programDir_ + "/none.jpg");
  // The other deck starts a new song, which fills the panel again and so looks for the fallback
  // once more.
  play(1, song("plain2.wav"));
  EXPECT_FALSE(f().Image8.HasPicture());
  EXPECT_TRUE(script().shown().empty());
}

TEST_F(TagPanelTest, Id3v2FieldsAndItsPicture) {
  {
    SCOPED_TRACE("no picture: the fields, the fallback, no scratch picture");
    // Here the old picture must go: unlike an untagged song, one with a tag but no picture removes
    // it.
    QFile old(scratchPicture());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    EXPECT_EQ(play(0, tagged("nopic", "mp3", kId3)), (QStringList{"Night & Day", "The Band", "Jazz", "1999"}));
    EXPECT_FALSE(QFile::exists(scratchPicture()));
    // Otherwise the label would take the ampersand in "Night & Day" for a shortcut mark and not
    // draw it.
    EXPECT_FALSE(f().lblTag1.UseMnemonic());
  }
  {
    SCOPED_TRACE("a picture: exported as BMP and shown");
    // Must be set before tagged() runs, since that passes the cover on to the script.
    cover_ = tempPath("cover.png");
    QFile png(cover_);
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(tagtest::imageBytes(QSize(64, 48), "PNG"));
    png.close();
    play(1, tagged("pic", "mp3", kId3));
    EXPECT_EQ(exported(), QSize(64, 48));
    // A BMP file begins with the letters BM, so the PNG cover was converted and not just copied.
    EXPECT_EQ(fileBytes(scratchPicture()).left(2), QByteArray("BM"));
    EXPECT_TRUE(f().Image8.HasPicture());
  }
}

TEST_F(TagPanelTest, TheDeckThatStartsLastOwnsThePanel) {
  const QString a = tagged("a", "mp3", kId3);
  const QString b = tagged("b", "ogg", "import sys\nfrom mutagen.oggvorbis import OggVorbis\nf = OggVorbis(sys.argv[1])\n"
                                       "f['title'] = 'Bee'\nf['artist'] = 'B'\nf['date'] = '2001'\nf['genre'] = 'Pop'\nf.save()\n");
  EXPECT_EQ(play(0, a)[0], "Night & Day");
  EXPECT_EQ(play(1, b), (QStringList{"Bee", "B", "Pop", "2001"}));
  // Pausing and resuming deck A brings its tags back.
  f().BtnPause1.Click();
  // The paused deck is resumed, not started afresh, and that is enough to take the panel from the
  // deck that is still playing.
  f().BtnPlay1.Click();
  settle();
  EXPECT_EQ(f().lblTag1.Caption(), "Night & Day");
}

TEST_F(TagPanelTest, OnlyTheFirstKindsPictureIsShown) {
  cover_ = tempPath("cover.png");
  QFile png(cover_);
  ASSERT_TRUE(png.open(QIODevice::WriteOnly));
  png.write(tagtest::imageBytes(QSize(30, 30), "PNG"));
  png.close();
  // FLAC comments with a picture (titled argv[3]), and with argv[4] also an ID3v2 tag titled so.
  const QString flacScript = R"PY(
import sys
from mutagen.flac import FLAC, Picture
from mutagen.id3 import ID3, TIT2
f = FLAC(sys.argv[1])
f['title'] = sys.argv[3]
p = Picture(); p.type = 3; p.mime = 'image/png'; p.width = 30; p.height = 30; p.depth = 24
p.data = open(sys.argv[2], 'rb').read()
f.add_picture(p)
f.save()
if len(sys.argv) > 4:
    t = ID3(); t.add(TIT2(encoding=3, text=sys.argv[4])); t.save(sys.argv[1], v2_version=3)
)PY";
  // Built without tagged(), which has no way to pass the titles this script expects.
  const QString both = tagtest::makeAudio("flac", tempPath("music/both.flac"));
  tagtest::mutagenWrite(flacScript, {both, cover_, "Flac title", "Id3 title"});
  // The ID3v2 tag comes first and has no picture: the fallback.
  EXPECT_EQ(play(0, both)[0], "Id3 title");
  // The FLAC picture is not used to fill the gap: the first kind of tag found decides on both the
  // fields and the picture.
  EXPECT_FALSE(QFile::exists(scratchPicture()));
  // The FLAC picture alone is taken when there is no ID3v2 tag.
  const QString flac = tagtest::makeAudio("flac", tempPath("music/flac.flac"));
  tagtest::mutagenWrite(flacScript, {flac, cover_, "Only flac"});
  EXPECT_EQ(play(1, flac)[0], "Only flac");
  EXPECT_EQ(exported(), QSize(30, 30));
  // A picture that does not decode: the fallback, no message.
  const QString broken = tagged("broken", "mp3", R"PY(
import sys
from mutagen.id3 import ID3, TIT2, APIC
t = ID3(); t.add(TIT2(encoding=3, text='Broken'))
t.add(APIC(encoding=3, mime='image/png', type=3, desc='', data=b'not a picture at all'))
t.save(sys.argv[1], v2_version=3)
)PY");
  // The text fields are still shown when the picture of the same tag cannot be read.
  EXPECT_EQ(play(0, broken)[0], "Broken");
  EXPECT_TRUE(f().Image8.HasPicture());
  EXPECT_TRUE(script().shown().empty());
}

TEST_F(TagPanelTest, Id3v1ApeAndOggOnlySongsShowFieldsAndTheFallback) {
  // ID3v1: 128 bytes at the end.
  const QString v1 = tagged("v1", "mp3", "");
  {
    QByteArray tag("TAG");
    // Each field has a fixed width: shorter text is filled up with zero bytes and longer text is
    // cut. With the three letters in front and the genre byte at the end this makes 3 + 30 + 30 +
    // 30 + 4 + 30 + 1 = 128.
    auto field = [&](const QByteArray& text, int size) { tag += text.leftJustified(size, '\0', true); };
    field("Old title", 30);
    field("Old artist", 30);
    field("Album", 30);
    field("1987", 4);
    field("", 30);
    tag += char(8);  // Jazz
    QFile file(v1);
    // Appending keeps the sound as it is and puts the tag in the last 128 bytes, where readers
    // look for it.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(tag);
  }
  EXPECT_EQ(play(0, v1), (QStringList{"Old title", "Old artist", "Jazz", "1987"}));
  const QString ape = tagged("ape", "mp3", "import sys\nfrom mutagen.apev2 import APEv2\nt = APEv2()\n"
                                           "t['Title'] = 'Ape'\nt['Artist'] = 'A'\nt['Year'] = '2010'\n"
                                           "t['Genre'] = 'Rock'\nt.save(sys.argv[1])\n");
  EXPECT_EQ(play(1, ape), (QStringList{"Ape", "A", "Rock", "2010"}));
  const QString ogg = tagged("ogg", "ogg", "import sys\nfrom mutagen.oggvorbis import OggVorbis\nf = OggVorbis(sys.argv[1])\n"
                                           "f['title'] = 'Vorbis'\nf.save()\n");
  EXPECT_EQ(play(0, ogg)[0], "Vorbis");
  EXPECT_TRUE(f().Image8.HasPicture());
}

}  // namespace orsinade::test
