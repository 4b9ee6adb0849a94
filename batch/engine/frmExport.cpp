/*
 * Turns the options of two export dialogs into a RunSettings and starts the batch loop with it.
 * The layout helpers at the top and chosenRate serve both dialogs. The MP3 dialog keeps two lists
 * in step: Combo1 shows readable captions, while the hidden ComboOutputCBR holds the plain bit/s
 * figures, and an index means the same rate in both. Changing the sample rate rebuilds the two
 * lists from the encoder, and OK reads the hidden one first.
 */
#include "batch/engine/frmExport.h"

#include "components/soundeditor/analyzer/WaveAnalyzer.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace platform::ui;

namespace batch {

namespace {

// Same order as the rateOptions arrays passed to designRatesAndChannels; captions and buttons are
// paired by index alone.
const char* const kRates[] = {"48000", "44100", "22050", "11025"};
// Paired by index with the widths arrays in the same way.
const char* const kWidths[] = {"8 bits", "16 bits", "32 bits", "32 bits float"};
const QString kDefaultBitrate = QStringLiteral("128000");

// The rate and channel options of both dialogs, in their frames.
void designRatesAndChannels(Frame& resample, const QString& caption, Frame& rates, const QString& ratesCaption,
                            OptionButton* const (&rateOptions)[4], Frame& channels, const QString& channelsCaption,
                            OptionButton& stereo, OptionButton& mono) {
  resample.Move(120, 120, 3255, 1935);
  resample.setCaption(caption);
  rates.Move(120, 240, 1455, 1575);
  rates.setCaption(ratesCaption);
  // Rows are 300 apart, so the four options stand at 270, 570, 870 and 1170.
  for (int i = 0; i < 4; ++i) {
    rateOptions[i]->Move(120, 270 + i * 300, 1215, 255);
    rateOptions[i]->setCaption(kRates[i]);
  }
  channels.Move(1680, 240, 1455, 975);
  channels.setCaption(channelsCaption);
  stereo.Move(120, 270, 1215, 255);
  stereo.setCaption("Stereo");
  mono.Move(120, 570, 1215, 255);
  mono.setCaption("Mono");
}

void designWidths(Frame& frame, const QString& caption, OptionButton* const (&widths)[4], int left, int top) {
  frame.Move(left, top, 1455, 1575);
  frame.setCaption(caption);
  for (int i = 0; i < 4; ++i) {
    widths[i]->Move(120, 270 + i * 300, 1215, 255);
    widths[i]->setCaption(kWidths[i]);
  }
  // The float option is placed but hidden, so it cannot be clicked; settings() still has a mode
  // for it.
  widths[3]->setVisible(false);
}

}  // namespace

// Drops the last three digits instead of dividing. The min keeps chopped() within the length of
// the text: "320000" gives "320 Kpbs", and a text of three characters or fewer leaves only the
// unit.
QString bitrateCaption(const QString& bitsPerSecond) { return bitsPerSecond.chopped(std::min<qsizetype>(3, bitsPerSecond.size())) + " Kpbs"; }

// ---- frmExport --------------------------------------------------------------------------------

frmExportForm::frmExportForm() : ExportDialog("frmExport") {
  CommandOK.Click = [this] { CommandOK_Click(); };
  Cancel.Click = [this] { Unload(); };
  // Both events run the same handler, which works from the current choice alone, so running it
  // twice ends in the same state.
  ComboFormats.Click = [this] { ComboFormats_Click(); };
  ComboFormats.Change = [this] { ComboFormats_Click(); };
}

// False for a folder as well as for a missing path.
bool ExportDialog::FileExists(const QString& path) { return QFileInfo(path).isFile(); }

// 11025 is also the answer when none of the four options is set.
int ExportDialog::chosenRate() {
  if (Option48000.Value()) return 48000;
  if (Option44100.Value()) return 44100;
  if (Option22050.Value()) return 22050;
  return 11025;
}

void frmExportForm::Design() {
  setCaption("export sample rate...");
  setBorderStyle(vbFixedSingle);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(vbStartUpScreen);
  setClientSize(5085, 2790);
  designRatesAndChannels(FrameResampleSettings, "Resample settings", Frame2, "Frequencies",
                         {&Option48000, &Option44100, &Option22050, &Option11025}, Frame3, "Channels", OptionStereo,
                         OptionMono);
  designWidths(FrameBitsPerSample, "Bits per sample", {&Option8bits, &Option16bits, &Option32Bits, &Option32BitsFloat},
               3480, 120);
  CommandOK.Move(3720, 2280, 1215, 375);
  CommandOK.setCaption("OK");
  Cancel.Move(2400, 2280, 1215, 375);
  Cancel.setCaption("Cancel");
  Frame1.Move(5400, 120, 2535, 615);  // outside the client area
  Frame1.setCaption("Output format");
  ComboFormats.Move(120, 240, 2295, 315);
  ComboFormats.setStyle(vbComboDropdownList);
  Frame4.Move(5400, 840, 2535, 855);
  Frame4.setCaption("Export range");
  OptionExportFull.Move(120, 240, 2175, 255);
  OptionExportFull.setCaption("Full sound");
  OptionExportSelection.Move(120, 540, 2175, 255);
  OptionExportSelection.setCaption("Selection only");
  txtFullPath.Move(5400, 1800, 2535, 285);
  txtFullPath.setEnabled(false);
}

// 44100, stereo, 16 bits; the range choice from the analyser's selection; the formats, WAV first.
void frmExportForm::Form_Load() {
  Option44100.setValue(true);
  OptionStereo.setValue(true);
  Option16bits.setValue(true);
  // These values stand when there is no engine, which leads to the full-sound branch below.
  int32_t available = 0, begin = 0, end = -1;
  if (engine) engine->WaveAnalyzer().GetSelection(available, begin, end);
  if (available == 1) {
    OptionExportSelection.setEnabled(true);
    OptionExportSelection.setValue(true);
    m_nSelBegin = begin;
    m_nSelEnd = end;
  } else {
    OptionExportFull.setValue(true);
    OptionExportSelection.setEnabled(false);
    m_nSelBegin = 0;
    m_nSelEnd = -1;
  }
  // The order is significant: settings() passes the list index on as the format, and
  // ComboFormats_Click compares it with ExportWma and ExportWav.
  for (const char* e : {"Microsoft WAV", "MP3", "Windows Media Audio (WMA)", "OGG Vorbis"}) ComboFormats.AddItem(e);
  ComboFormats.setListIndex(0);
}

// WMA takes neither 22050 nor 11025 nor mono nor 8 bits: an 11025 choice becomes 44100, a 22050
// one stays (and exports at a lower bit rate).
void frmExportForm::ComboFormats_Click() {
  const bool wma = ComboFormats.ListIndex() == ExportWma;
  for (Control* c : std::initializer_list<Control*>{&Option22050, &Option11025, &OptionMono, &Option8bits})
    c->setEnabled(!wma);
  // Leaving WMA enables the options again but does not bring back the choices replaced here.
  if (wma) {
    if (Option11025.Value()) Option44100.setValue(true);
    OptionStereo.setValue(true);
    Option16bits.setValue(true);
  }
  FrameResampleSettings.setVisible(true);
  // The width applies to WAV only, so its frame disappears for the other formats.
  FrameBitsPerSample.setVisible(ComboFormats.ListIndex() == ExportWav);
}

RunSettings frmExportForm::settings() {
  RunSettings s;
  s.rate = chosenRate();
  s.channels = chosenChannels();
  // The list index is -1 with nothing chosen; max turns that into 0, the first entry.
  s.format = std::max(ComboFormats.ListIndex(), 0);
  // 8 bits gives 0, 32 bits gives 3 and 32 bits float gives 4; anything else, including no choice,
  // falls to 1, the 16-bit mode.
  s.wavMode = Option8bits.Value() ? 0 : Option32Bits.Value() ? 3 : Option32BitsFloat.Value() ? 4 : 1;
  return s;
}

// One run at a time: during a run OK does nothing.
void frmExportForm::CommandOK_Click() {
  if (!loop || loop->running()) return;
  // The choices are read before the dialog hides, and the run starts only after that.
  const RunSettings s = settings();
  Hide();
  loop->run(s, the_file_name);
}

// ---- frmMP3_Export ----------------------------------------------------------------------------

frmMP3_ExportForm::frmMP3_ExportForm() : ExportDialog("frmMP3_Export") {
  CommandOK.Click = [this] { CommandOK_Click(); };
  Command2.Click = [this] { Unload(); };
  Option44100.Click = [this] { RebuildBitrates(true); };
  // The encoder lists bit rates per sample rate, so a new rate makes the old lists stale.
  for (OptionButton* o : {&Option48000, &Option22050, &Option11025}) o->Click = [this] { RebuildBitrates(false); };
  Command3.Click = [this] { RebuildBitrates(false); };
  // A typed text leaves Combo1 without a chosen entry, and so its twin too.
  auto follow = [this] {
    // The index can be copied because fillBitrates adds to both lists in the same order. Choosing
    // "128 Kpbs" puts the twin on "128000"; a typed text that differs from the chosen entry sets
    // the twin to -1, which sends chosenBitrate on to the typed text.
    const int i = Combo1.ListIndex();
    ComboOutputCBR.setListIndex(i >= 0 && Combo1.List(i) == Combo1.Text() ? i : -1);
  };
  Combo1.Click = follow;
  Combo1.Change = follow;
}

void frmMP3_ExportForm::Design() {
  setCaption("MP3 Sample Rate Options...");
  setBorderStyle(vbFixedDialog);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpScreen);
  setClientSize(3495, 4680);
  designRatesAndChannels(FrameResampleSettings, "Sample Rate Settings: ", Frame2, "Frequencies: ",
                         {&Option48000, &Option44100, &Option22050, &Option11025}, Frame3, "Channels: ", OptionStereo,
                         OptionMono);
  Frame5.Move(120, 2160, 3255, 1935);
  Frame5.setCaption("Available MP3 Bitrate / Kbps: ");
  Combo1.Move(120, 270, 3015, 315);
  Label2.Move(120, 690, 3015, 1155);
  Label2.setCaption(
      "NOTE: the software may automatically change the Frequency, of the created file, if the combo of Frequency and "
      "Channels do not support the Kbps selected.");
  Label2.setWordWrap(true);
  CommandOK.Move(2160, 4200, 1215, 375);
  CommandOK.setCaption("OK");
  Command2.Move(840, 4200, 1215, 375);
  Command2.setCaption("Cancel");
  // Out of sight.
  ComboOutputCBR.Move(3720, 120, 1575, 315);
  Command3.Move(3720, 540, 1575, 375);
  Command3.setCaption("Refresh Bit-Rate");
  Frame1.Move(3720, 1020, 2535, 615);
  Frame1.setCaption("Output format");
  ComboFormats.Move(120, 240, 2295, 315);
  ComboFormats.setStyle(vbComboDropdownList);
  designWidths(FrameBitsPerSample, "Bits per sample: ", {&Option8bits, &Option16bits, &Option32Bits, &Option32BitsFloat},
               3720, 1740);
  ComboOutputCBR.setText(kDefaultBitrate);
  Combo1.setText(bitrateCaption(kDefaultBitrate));
}

void frmMP3_ExportForm::Form_Load() {
  Option44100.setValue(true);
  OptionStereo.setValue(true);
  Option16bits.setValue(true);
  for (const char* e : {"Microsoft WAV", "MP3", "Windows Media Audio (WMA)", "OGG Vorbis", "AAC/MP4", "ACM codec",
                        "Apple/SGI AIFF", "Sun/NeXT AU"})
    ComboFormats.AddItem(e);
  // The constant is used as a list index, so the entries above must stay in the order of the
  // format constants.
  ComboFormats.setListIndex(ExportMp3);
  FrameResampleSettings.setVisible(true);
  FrameBitsPerSample.setVisible(false);
}

// Whenever the dialog comes up, the bit rate on screen is 128 kbit/s. Combo1 first: its Change
// empties the twin.
void frmMP3_ExportForm::Form_Activate() { showDefaultBitrate(); }

void frmMP3_ExportForm::showDefaultBitrate() {
  Combo1.setText(bitrateCaption(kDefaultBitrate));
  ComboOutputCBR.setText(kDefaultBitrate);
}

// Refills both lists in step for one sample rate. Without an engine, or when the encoder lists
// nothing for the rate, both stay empty.
void frmMP3_ExportForm::fillBitrates(int rate) {
  Combo1.Clear();
  ComboOutputCBR.Clear();
  if (!engine) return;
  const int n = engine->EncodeFormats().MP3.BitratesCount(rate);
  for (int i = 0; i < n; ++i) {
    const QString r = QString::number(engine->EncodeFormats().MP3.BitrateItem(rate, i));
    ComboOutputCBR.AddItem(r);
    Combo1.AddItem(bitrateCaption(r));
  }
}

// Both lists are refilled first, since the refill clears them and would wipe a selection made
// earlier. If a first entry is wanted but the lists are empty, nothing is selected.
void frmMP3_ExportForm::RebuildBitrates(bool selectFirst) {
  fillBitrates(chosenRate());
  if (!selectFirst) {
    showDefaultBitrate();
  } else if (ComboOutputCBR.ListCount() > 0) {
    // The two indexes are set to the same entry, so the handler of Combo1 finds its twin already
    // matching.
    ComboOutputCBR.setListIndex(0);
    Combo1.setListIndex(0);
  }
}

// The twin's figure wins when it parses. Otherwise Combo1 may hold one to four digits with an
// optional unit in either case: "192 k" becomes 192000 and is accepted only if the encoder lists
// it at the chosen sample rate. A typed "192000" has six digits, does not match and gives 0.
int frmMP3_ExportForm::chosenBitrate() {
  bool ok = false;
  const int listed = ComboOutputCBR.Text().toInt(&ok);
  if (ok) return listed;
  static const QRegularExpression typed(R"(^\s*(\d{1,4})\s*(kpbs|kbps|k)?\s*$)", QRegularExpression::CaseInsensitiveOption);
  const auto m = typed.match(Combo1.Text());
  if (!m.hasMatch() || !engine) return 0;
  // Four digits at most, so the product stays below 10,000,000 and cannot overflow an int.
  const int wanted = m.captured(1).toInt() * 1000;
  const auto& mp3 = engine->EncodeFormats().MP3;
  for (int i = 0; i < mp3.BitratesCount(chosenRate()); ++i)
    if (mp3.BitrateItem(chosenRate(), i) == wanted) return wanted;
  return 0;
}

void frmMP3_ExportForm::CommandOK_Click() {
  if (!loop || loop->running()) return;
  RunSettings s;
  s.format = ExportMp3;
  s.rate = chosenRate();
  s.channels = chosenChannels();
  s.mp3Bitrate = chosenBitrate();
  // With no usable rate the dialog stays open and no run starts.
  if (s.mp3Bitrate <= 0) {
    MsgBox("Please choose an MP3 bit rate from the list.", vbOKOnly);
    return;
  }
  Hide();
  loop->run(s, the_file_name);
}

}  // namespace batch
