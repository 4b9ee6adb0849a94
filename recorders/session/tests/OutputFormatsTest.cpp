// The output formats and encode modes of the recorder windows, and the codec chooser.
#include "recorders/session/FormACMCodecs.h"
#include "recorders/session/OutputFormats.h"
#include "recorders/session/RecorderSessionForm.h"

#include "platform/ui/testing/UiTest.h"

using namespace recorders;
using namespace platform::ui;

namespace {

class OutputFormatsTest : public test::UiTest {};

// Checks the path from list position through kind to default mode, extension and written settings.
// The expected values are written out here instead of taken from the tables, so reordering a table
// without its captions makes a check fail.
TEST_F(OutputFormatsTest, PositionsKindsModesAndTheSettingsRecordWrites) {
  const std::vector<int> kinds{1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 14, 13, 15, 16, 17, 18, 19};
  for (int p = 0; p < int(kinds.size()); ++p) EXPECT_EQ(OutputFormatKind(p), kinds[size_t(p)]) << p;
  EXPECT_EQ(OutputFormatKind(-1), 0);
  EXPECT_EQ(OutputFormatKind(17), 0);

  // selected is the caption expected at the default position, and is empty for a kind with no
  // default.
  struct Case {
    int kind, defaultPosition;
    QString ext, selected;
  };
  for (const Case& c : {Case{1, 1, ".wav", "PCM 16 bit"}, Case{2, 1, ".mp3", "Standard - 128kbps"},
                        Case{3, 3, ".wma", "Windows Media Audio 2, 128 kbps"}, Case{4, 1, ".ogg", "Quailty = 4 standard"},
                        Case{6, -1, ".m4a", ""}, Case{8, 2, ".aif", "PCM 16 bit"}, Case{9, 1, ".au", "PCM 16 bit"},
                        Case{10, -1, ".paf", ""}, Case{19, 1, ".flac", "16 bit"}}) {
    SCOPED_TRACE(c.kind);
    const EncodeModeChoice m = EncodeModesOf(c.kind);
    EXPECT_EQ(m.defaultPosition, c.defaultPosition);
    EXPECT_EQ(m.extension, c.ext);
    // A default of -1 is compared as a null QString, which equals the empty text in Qt; the others
    // are looked up in the list.
    EXPECT_EQ(c.defaultPosition < 0 ? QString() : m.names.value(c.defaultPosition), c.selected);
  }
  EXPECT_EQ(EncodeModesOf(2).names, (QStringList{"Medium - 64kbps", "Standard - 128kbps", "Extreme -192kbps",
                                                 "Insane - 320kbps"}));
  EXPECT_TRUE(EncodeModesOf(0).names.isEmpty());
  EXPECT_TRUE(EncodeModesOf(0).extension.isEmpty());

  audio::EncodeFormats f;
  // One catalogue takes all the calls in turn, so FormatKind goes from 2 to 15 along the way while
  // settings written earlier stay in their own sections. Mode position 3 is the fourth bitrate,
  // 320000.
  ApplyEncoderSettings(f, 2, 3);
  EXPECT_EQ(f.FormatKind, 2);
  EXPECT_EQ(f.MP3.EncodeMode, 1);
  EXPECT_EQ(f.MP3.CBRBitrate, 320000);
  ApplyEncoderSettings(f, 4, 3);
  EXPECT_EQ(f.OGG.Quality, 10);
  EXPECT_EQ(f.OGG.EncodeMode, 0) << "the Vorbis mode is not written";
  ApplyEncoderSettings(f, 3, 1);
  EXPECT_EQ(f.WMA.EncodeMode, 1);
  EXPECT_EQ(f.WMA.FormatValue, f.WMA.FormatFor(44100, 2, 0));
  EXPECT_EQ(f.WMA.Bitrate, f.WMA.FormatForMode(44100, 2, 1, 0));
  ApplyEncoderSettings(f, 6, 0);
  EXPECT_EQ(f.AAC.Quality, 100);
  EXPECT_EQ(f.AAC.ExtraOptions, "-b 96");
  ApplyEncoderSettings(f, 15, 4);
  EXPECT_EQ(f.W64.EncodeMode, 4);
  EXPECT_EQ(f.FormatKind, 15);
}

// Runs one chooser twice against the same window: Cancel must leave both positions at -1, then OK
// must write the second codec and its last format.
TEST_F(OutputFormatsTest, TheCodecChooserHandsBackTwoPositionsOrNone) {
  RecorderSessionForm window(2265, 5310);
  FormACMCodecsForm chooser(window);
  // The answer is scripted before Show because a modal Show returns only after the form is closed.
  script().answerModal([](Form& f) { static_cast<FormACMCodecsForm&>(f).CommandCancel.Click(); });
  chooser.Show(vbModal);
  EXPECT_EQ(window.m_ACMCodec, -1);
  EXPECT_EQ(window.m_ACMCodecFormat, -1);

  script().answerModal([](Form& f) {
    auto& c = static_cast<FormACMCodecsForm&>(f);
    EXPECT_EQ(c.Caption(), "Choose an encoder and a format");
    ASSERT_GE(c.ComboCodecs.ListCount(), 2);
    EXPECT_EQ(c.ComboCodecs.ListIndex(), 0);
    c.ComboCodecs.setListIndex(1);  // the formats are those of the codec shown
    EXPECT_EQ(c.ComboCodecFormats.ListIndex(), 0);
    EXPECT_EQ(c.ComboCodecFormats.ListCount(), c.owner().ActiveSoundRecorder1.ACMCodecs().FormatsCount(1));
    // The last format is chosen so that the result can be told apart from the initial selection,
    // 0, when the codec has more than one format.
    c.ComboCodecFormats.setListIndex(c.ComboCodecFormats.ListCount() - 1);
    c.CommandOK.Click();
  });
  chooser.Show(vbModal);
  EXPECT_EQ(window.m_ACMCodec, 1);
  EXPECT_EQ(window.m_ACMCodecFormat, window.ActiveSoundRecorder1.ACMCodecs().FormatsCount(1) - 1);
  // Recording through a codec is not available: a code, no file.
  EXPECT_NE(window.ActiveSoundRecorder1.StartRecordingACM(window.m_ACMCodec, window.m_ACMCodecFormat,
                                                          tempPath("codec.wav")),
            0);
}

}  // namespace
