/*
 * Turns a text document into a WAV file and hands that file to the editor. Form_Load creates an
 * engine whose voices and sample formats fill the lists; once the user agrees, convert speaks the
 * text through a second, local engine and uses the list positions as engine indexes. Timer2 runs
 * during the conversion, then Timer3 shows the completion label and finally calls openResult,
 * which opens the file or says why it cannot. Both timers count in rec_count, and failure_ carries
 * an error from convert to openResult.
 */
#include "editor/tools/windows/frmT2A.h"

#include "components/editor/AudioEditor2.h"
#include "platform/core/Paths.h"
#include "platform/core/VbError.h"
#include "shared/MRegistry.h"
#include "shared/TimeText.h"

#include <QFileInfo>

#include <exception>

namespace quorvel {

namespace {
// Must stay above the message texts: constants in one source file are initialised from top to
// bottom, and those texts are built from this one.
const QString kCrLf = QStringLiteral("\r\n");
// A position in Combo1, counted from 0, so the seventh sample format. With a shorter list, the
// entry 0 chosen by Combo3_Click stays selected.
constexpr int kDefaultSampleFormat = 6;
constexpr int kTickMs = 2000;
// Value of rec_count at which Timer3 finishes. Counted from 0 that is the third tick, about 6
// seconds after the timer starts.
constexpr int kCompletionTicks = 3;
constexpr uint32_t kConvertingBack = 255;    // red
constexpr uint32_t kCompletedBack = 32768;   // RGB 0, 128, 0

const QString kConfirmText = QStringLiteral("This will load the converted file into the editor.") + kCrLf + kCrLf +
                             "All unsaved work will be lost!  ";

const QString kOverLimitText =
    QStringLiteral("This Audio Editor supports files up to 2GB.") + kCrLf +
    "It has been determined that the file you are attempting to load is over that limit." + kCrLf + kCrLf +
    "Action has been cancelled." + kCrLf + kCrLf + "Tips: you might try to either set the sample rate to a lower rate" +
    kCrLf + "or split the text file into 'tracts' to lower it's size.";

// The message for a conversion that wrote no file; the old "t2a.wav" is not opened in its place.
QString notConvertedText(const QString& why) {
  return QStringLiteral("The text could not be converted to audio.") + kCrLf + kCrLf + why;
}

QString describe(const std::exception& e) {
  // A VbError carries its own description, which is preferred; other exceptions give their what()
  // text, read as UTF-8.
  if (auto* vb = dynamic_cast<const platform::VbError*>(&e)) return vb->description();
  return QString::fromStdString(e.what());
}

// Selects a list entry when the list has it (an empty voice list leaves nothing to select).
void selectIfPresent(ComboBox& list, int index) {
  if (index >= 0 && index < list.ListCount()) list.setListIndex(index);
}
}  // namespace

frmT2AForm::frmT2AForm() : Form("frmT2A") {
  Combo3.Click = [this] { Combo3_Click(); };
  BtnEnh17.Click = [this] { BtnEnh17_Click(); };
  Button4.Click = [this] { Button4_Click(); };
  Label1.Click = [this] { Label1_Click(); };
  Timer2.Tick = [this] { Timer2_Timer(); };
  Timer3.Tick = [this] { Timer3_Timer(); };
}

void frmT2AForm::Design() {
  setCaption("Text 2 Audio Converter");
  setBorderStyle(vbFixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpScreen);
  setClientSize(4170, 2535);
  BtnEnh17.Move(240, 120, 2535, 375);
  BtnEnh17.setCaption("Convert then Load into the Editor");
  BtnEnh17.setToolTipText("Transform document to audio file...");
  Button4.Move(2880, 120, 1095, 375);
  Button4.setCaption("Cancel");
  Button4.setToolTipText("Cancel conversion");
  Text3.Move(240, 600, 1935, 195);
  Text3.setText("Text 2 Speech Engine:");
  Text3.setLocked(true);
  Label1.Move(2520, 600, 1455, 255);
  Label1.setCaption("T2S Support...");
  Label1.setAlignment(2);
  Label1.setBackStyle(0);
  Label1.setToolTipText("What a different t2s engine? Click here...");
  Combo2.Move(240, 840, 3735, 330);
  Combo2.setStyle(vbComboDropdownList);
  Combo2.setFontName("Arial");
  Combo2.setFontSize(8.25);
  Text5.Move(240, 1320, 1095, 195);
  Text5.setText("Sample Rate:");
  Text5.setLocked(true);
  Combo1.Move(240, 1560, 2295, 330);
  Combo1.setStyle(vbComboDropdownList);
  Combo1.setFontName("Arial");
  Combo1.setFontSize(8.25);
  Label3.Move(240, 2160, 3615, 240);
  Label3.setCaption("Converting...");
  Label3.setAlignment(2);
  Label3.setFontName("Arial");
  Label3.setFontSize(8.25);
  Label3.setFontBold(true);
  Label3.setForeColor(vbWhite);
  Label3.setBackColor(kConvertingBack);
  Label3.setVisible(false);
  MainTxtBox.Move(240, 3000, 3735, 1500);  // below the visible area
  // Also placed below the client height of 2535, so the format is chosen by code and not by the
  // user.
  Combo3.Move(240, 4600, 1500, 330);
  Combo3.setStyle(vbComboDropdownList);
  // The position in this list is passed to the engine as its file format number, and
  // selectFormatByName relies on WAV, MP3 and WMA being 0, 1 and 2. Reordering the names changes
  // what is written.
  for (const char* f : {"WAV", "MP3", "WMA", "OGG", "VOX", "AU", "AIFF", "MP4", "FLAC"}) Combo3.AddItem(f);
  Timer2.setInterval(kTickMs);
  // Both timers start switched off; convert switches them on.
  Timer2.setEnabled(false);
  Timer3.setInterval(kTickMs);
  Timer3.setEnabled(false);
}

void frmT2AForm::Form_Load() {
  MainTxtBox.setSelStart(0);
  MainTxtBox.setSelLength(int(MainTxtBox.Text().size()));
  // The engine must exist before Combo3 gets its selection below, because Combo3_Click returns at
  // once without it and Combo1 would stay empty.
  tts = std::make_unique<TextToSpeech>();
  tts->OnTTSWord = [this](int position, int length) { tts_OnTTSWord(position, length); };
  // Voices are added in engine order, so a Combo2 position can be used directly as a voice index
  // in convert.
  for (int i = 0; i < tts->VoiceCount(); ++i) Combo2.AddItem(tts->VoiceName(i));
  selectIfPresent(Combo2, 0);
  Combo3.setListIndex(0);
  // Has to follow the Combo3 selection: Combo3_Click refills Combo1 and selects entry 0, which
  // would overwrite this default.
  selectIfPresent(Combo1, kDefaultSampleFormat);
  im_recording = false;
  rec_count = 0;
}

void frmT2AForm::Form_Activate() { KeepOnTop(*this, true); }

void frmT2AForm::Form_QueryUnload(int&, int) {
  if (tts) tts->StopSpeech();
}

// Frees the engine. Handlers that can run without it, such as Combo3_Click and Button4_Click, test
// tts first.
void frmT2AForm::Form_Unload(int&) { tts.reset(); }

void frmT2AForm::Combo3_Click() {
  if (!tts) return;
  // Set before the loop, so that the count and names read there belong to the chosen file format.
  tts->setFileFormat(Combo3.ListIndex());
  Combo1.Clear();
  for (int i = 0; i < tts->WaveFormatCount(); ++i) {
    // WaveFormatName takes no index, so each format is made current before its name is read. This
    // leaves tts on the last format, which does not affect a conversion: convert sets the index on
    // its own engine.
    tts->setWaveFormatIdx(i);
    Combo1.AddItem(tts->WaveFormatName());
  }
  selectIfPresent(Combo1, 0);
}

QString frmT2AForm::OutputPath() const {
  // Falls back to drive C while no host is attached. A host whose drive is D gives
  // D:\Quorvel_PRO\t2a.wav.
  const QChar drive = host_ ? host_->strTempDrive() : QChar('C');
  return platform::paths::toNative(QString(drive) + ":\\Quorvel_PRO\\t2a.wav");
}

void frmT2AForm::BtnEnh17_Click() {
  try {
    // An error while asking is shown at once and ends the action; convert handles its own
    // exceptions and leaves the report to openResult.
    if (!confirmConversion()) return;
  } catch (const std::exception& e) {
    MsgBox(describe(e));
    return;
  }
  convert(OutputPath());
}

bool frmT2AForm::confirmConversion() {
  // The window gives up its topmost place first, so that it does not cover the question.
  KeepOnTop(*this, false);
  if (MsgBox(kConfirmText, vbOKCancel | vbExclamation, "Confirm...") != vbOK) return false;
  KeepOnTop(*this, true);
  // Starts the blink at its first phase, so the first Timer2 tick shows the label.
  rec_count = 0;
  return true;
}

// Steps after the output path is formed: failures give no message here; the completion step
// reports a conversion that wrote no file.
void frmT2AForm::convert(const QString& outputPath) {
  // Drops the message of an earlier run; openResult would otherwise refuse a file that was written
  // correctly.
  failure_.clear();
  try {
    // Comes before the list positions are read below, since a change of Combo3 refills Combo1.
    selectFormatByName(outputPath);
    TextToSpeech speaker;
    speaker.setVoiceIdx(Combo2.ListIndex());
    speaker.setFileFormat(Combo3.ListIndex());
    speaker.setWaveFormatIdx(Combo1.ListIndex());
    MainTxtBox.SetFocus();
    im_recording = true;
    Timer2.setEnabled(true);
    if (!speaker.SpeakToFile(MainTxtBox.Text(), outputPath, 0)) failure_ = speaker.LastError();
  } catch (const std::exception& e) {
    failure_ = describe(e);
  }
  // Reached after success and after a caught exception alike, so the blinking ends and Timer3
  // always gets to report the outcome.
  Timer2.setEnabled(false);
  Label3.setVisible(false);
  Timer3.setEnabled(true);
  im_recording = false;
}

// The format list follows the output name; a list already on that entry is left alone, so the
// sample format shown is the one used.
void frmT2AForm::selectFormatByName(const QString& outputPath) {
  const QString ext = outputPath.right(3).toLower();
  const int index = ext == "wav" ? 0 : ext == "mp3" ? 1 : ext == "wma" ? 2 : -1;
  if (index >= 0 && Combo3.ListIndex() != index) Combo3.setListIndex(index);
}

void frmT2AForm::Timer2_Timer() {
  Label3.setBackColor(kConvertingBack);
  // The old value picks the phase: 0 shows the label and leaves 1, then 1 hides it and returns to
  // 0. The label is thus on for one tick and off for the next.
  const int before = rec_count++;
  if (before == 0) {
    Label3.setCaption("Converting...");
    Label3.setVisible(true);
  } else if (before == 1) {
    Label3.setVisible(false);
    rec_count = 0;
  }
}

void frmT2AForm::Timer3_Timer() {
  ++rec_count;
  Label3.setBackColor(kCompletedBack);
  Label3.setCaption("Converstion completed!");
  Label3.setVisible(true);
  // Earlier ticks only keep the label up. On the last one the timer is stopped before openResult,
  // whose message box could otherwise be met by further ticks.
  if (rec_count != kCompletionTicks) return;
  Label3.setVisible(false);
  Timer3.setEnabled(false);
  rec_count = 0;
  openResult();
}

void frmT2AForm::openResult() {
  const QString path = OutputPath();
  // Both tests are needed: the path is the same for every conversion, so a file from an earlier
  // run may exist although this one failed.
  if (!failure_.isEmpty() || !QFileInfo(path).isFile()) {
    MsgBox(notConvertedText(failure_.isEmpty() ? QStringLiteral("No audio file was written.") : failure_),
           vbExclamation);
    return;
  }
  // The text is compared exactly, so this spelling must match what SetBytes returns for a size
  // over the limit.
  if (TimeText::SetBytes(TimeText::FileLength32(path)) == "NEGITIVE") {
    MsgBox(kOverLimitText);
    setMousePointer(vbDefault);
    return;
  }
  // The window is hidden, not unloaded, so its engine stays alive.
  Hide();
  if (host_) host_->AudioEditor1().Open(path);
}

void frmT2AForm::tts_OnTTSWord(int position, int length) {
  // Word reports move the selection through the text; during a conversion they are ignored and the
  // selection stays where it is.
  if (im_recording) return;
  MainTxtBox.setSelStart(position);
  MainTxtBox.setSelLength(length);
}

void frmT2AForm::Button4_Click() {
  if (tts) tts->StopSpeech();
  Unload();
}

QString SpeechEnginesPage() {
  QString site = MRegistry::GetRegString("AudioSuite", "About", "MakerAddress", "https://www.example.com/");
  // Lets the setting be stored with or without a final slash.
  if (!site.endsWith('/')) site += '/';
  return site + "t2s_engines.htm";
}

void frmT2AForm::Label1_Click() {
  // A page that cannot be opened is ignored silently; the window works on without it.
  try {
    (void)OpenWebAddress(SpeechEnginesPage());
  } catch (const std::exception&) {
  }
}

void OpenTextForSpeech(editor::EffectHost& host, const QString& nativePath) {
  // The host goes in first, because OutputPath takes the work drive from it and openResult needs
  // its editor.
  frmT2A->Attach(host);
  try {
    frmT2A->MainTxtBox.LoadFile(nativePath);
  } catch (const std::exception& e) {
    MsgBox(describe(e));
    return;
  }
  frmT2A->Show();
}

}  // namespace quorvel
