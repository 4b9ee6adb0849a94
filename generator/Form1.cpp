/*
 * Builds the generator window, turns control events into generator settings, and draws, plays and
 * saves the resulting wave. Handlers copy control values into the shared generator state, redraw
 * unless Loading is set, and mostly clear PlayedSinceChange. That flag ties saving to playing: the
 * WAV image is computed only in PlayRequest, and SaveImage refuses to write until that has
 * happened for the current settings. Form_Initialize must set Loading and the header before design
 * values arrive, and Form_Load then applies the start-up settings. Presets go the same way in both
 * directions, through currentValues and Presets.
 */
#include "generator/Form1.h"

#include "generator/frmPresets.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Paths.h"
#include "platform/core/SettingsStore.h"

#include <QApplication>
#include <QBitmap>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRegion>
#include <algorithm>

namespace morquel {

using namespace platform::ui;

namespace {

// Colour numbers hold red in the lowest byte: 16776960 is 0xFFFF00, so red 0, green 255, blue 255.
constexpr uint32_t kCyan = 16776960;
constexpr uint32_t kPanelBorder = 4210752;
constexpr uint32_t kButtonBorder = 7617536;
const char* const kSettingsKey = "SOFTWARE\\Morquel\\Config";

}  // namespace

// Scales the 16-bit peak to a whole percentage: 23000 * 100 / 32767 is 70.19, shown as 70. The
// literal has no blank after the equals sign because numberForm supplies one.
QString amplitudeLabel(float amplitude) {
  return QStringLiteral("Amplitude =") + numberForm(float(roundEven(amplitude * 100.0 / 32767))) + QStringLiteral("%");
}

QString frequencyLabel(float frequency) {
  return QStringLiteral("Frequency = ") + QString::number(roundToInt(frequency)) + QStringLiteral(" Hz");
}

QString durationLabel(float duration) { return QStringLiteral("Duration = ") + numberForm(duration) + QStringLiteral(" s"); }

QString rateLabel(int32_t rate) { return QStringLiteral("SampleRate = ") + numberForm(float(rate)) + QStringLiteral(" /s"); }

// A setting that is absent, unreadable or only blanks leaves address empty, and the caption is
// then the bare name without a colon.
QString captionText() {
  platform::SettingsStore::Value v;
  QString address;
  if (platform::SettingsStore::instance().value(kSettingsKey, QStringLiteral("WebAddress"), v) ==
      platform::SettingsStore::Status::Ok)
    address = v.data.trimmed();
  return address.isEmpty() ? QStringLiteral("Morquel") : QStringLiteral("Morquel: ") + address;
}

// `size` is the corner's diameter, so 20 gives a radius of 10. The mask is a fixed region taken
// from the current widget size: call this once the widget exists and has its size, and again after
// a resize. Without a widget or an area it does nothing.
void RoundCorners(Control& control, int size) {
  QWidget* w = control.widget();
  if (!w || w->width() <= 0 || w->height() <= 0) return;
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, w->width(), w->height()), size / 2.0, size / 2.0);
  w->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

Form1::Form1(std::unique_ptr<SoundOut> sound)
    : Form(QStringLiteral("Form1")),
      sound_(sound ? std::move(sound) : makeDeviceSound()),
      dialog_(std::make_unique<OSDialog>(this)),
      presets_(std::make_unique<frmPresets>(this)) {
  // Change and Scroll share one handler, so labels and wave follow the thumb while it is dragged
  // as well as after it is released.
  HS.bind(&ScrollBar::Change, [this](int i) { HS_Change(i); });
  HS.bind(&ScrollBar::Scroll, [this](int i) { HS_Change(i); });
  List1.Click = [this] { List1_Click(); };
  chkEcho.Click = [this] { chkEcho_Click(); };
  chkStagger.Click = [this] { chkStagger_Click(); };
  HSEcho.Change = [this] { HSEcho_Change(); };
  HSEcho.Scroll = [this] { HSEcho_Change(); };
  chkRepeat.Click = [this] { chkRepeat_Click(); };
  HSRepeat.Change = [this] { HSRepeat_Change(); };
  HSRepeat.Scroll = [this] { HSRepeat_Change(); };
  optBit.bind(&OptionButton::Click, [this](int i) { optBit_Click(i); });
  cmdPlay.Click = [this] { cmdPlay_Click(); };
  cmdPause.Click = [this] { cmdPause_Click(); };
  cmdStop.Click = [this] { cmdStop_Click(); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  mnuPresets.Click = [this] { mnuPresets_Click(); };
  mnuAdd2.Click = [this] { mnuAdd2_Click(); };
}

// Unloading has to happen here, while sound_, presets_ and this class's Form_Unload still exist;
// the base destructor would run too late for them. The presets window goes first.
Form1::~Form1() {
  if (presets_ && presets_->Loaded()) presets_->Unload();
  if (Loaded()) Unload();
}

// ---- Design values ----

void Form1::Design() {
  // Menus first: the client size leaves room for the menu bar only once it has entries.
  mnuPresets.setCaption(QStringLiteral("Presets"));
  mnuAdd2.setCaption(QStringLiteral("Add to Presets"));
  setCaption(captionText());
  setBackColor(vbBlack);
  setBorderStyle(vbFixedSingle);
  setMaxButton(false);
  setStartUpPosition(vbStartUpScreen);
  setClientSize(7590, 7275);
  PIC.Move(120, 120, 7320, 2865);
  // Pixel units make ScaleWidth and ScaleHeight the pixel size that renderWave hands to the
  // generator.
  PIC.setScaleMode(vbPixels);
  static_cast<Control&>(PIC).setBackColor(vbBlack);  // the picture box keeps its setter protected
  PIC.setBorderStyle(0);
  LabF.Move(120, 3000, 7305, 270);
  LabF.setAlignment(vbCenter);
  LabF.setBackColor(vbBlack);
  LabF.setForeColor(vbWhite);
  designPanels();
  designParams();
  designEchoRepeat();
  designPlay();
}

// The panels differ only in place and caption, so those sit in a table and the shared look is set
// in the loop. Passing the address of the local font is fine because setFont copies its
// attributes.
void Form1::designPanels() {
  struct P { Container* c; const char* caption; int l, t, w, h; } panels[] = {
      {&fraParams, "Params", 120, 3240, 2370, 2715}, {&fraEcho, "Echos", 2640, 3240, 1290, 1470},
      {&fraRepeat, "Repeat", 2640, 4800, 1290, 1140}, {&fraFormulae, "Formula", 4080, 3240, 3330, 2700},
      {&fraPlay, "Play", 120, 6000, 7260, 1080}};
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSizeF(8.25);
  for (const P& p : panels) {
    p.c->Move(p.l, p.t, p.w, p.h);
    p.c->setBackColor(vbBlack);
    p.c->setBorderColorDark(kPanelBorder);
    p.c->setBorderStyle(0);
    p.c->setFont(&arial);
    p.c->setForeColor(kCyan);
    p.c->setCaption(QString::fromLatin1(p.caption));
  }
}

// The four bars are amplitude, frequency, duration and rate step, in that index order, which
// HS_Change and Presets rely on. Duration counts tenths of a second, so 1 to 100 means 0.1 to 10
// s. Rows are 600 apart, each label 240 above its bar.
void Form1::designParams() {
  const char* captions[] = {"Amplitude", "Frequency", "Duration", "SampleRate"};
  const int labelLeft[] = {165, 165, 165, 195};
  const int mins[] = {1, 5, 1, 1}, maxs[] = {32767, 8000, 100, 4};
  for (int i = 0; i < 4; ++i) {
    HS[i].Move(120, 480 + 600 * i, 2085, 210);
    HS[i].setMin(mins[i]);
    HS[i].setMax(maxs[i]);
    HS[i].setValue(mins[i]);
    Lab[i].Move(labelLeft[i], 240 + 600 * i, 2085, 225);
    Lab[i].setCaption(QString::fromLatin1(captions[i]));
    Lab[i].setBackColor(vbBlack);
    Lab[i].setForeColor(kCyan);
  }
  HS[0].setSmallChange(100);
  HS[0].setLargeChange(1000);
  HS[1].setLargeChange(100);
}

// Positions are relative to the panel each control belongs to, which is why the echo and repeat
// groups repeat the same coordinates.
void Form1::designEchoRepeat() {
  for (Label* l : {&LabEcho, &LabRepeat}) {
    l->setBackColor(vbBlack);
    l->setForeColor(kCyan);
  }
  for (CheckBox* c : {&chkEcho, &chkStagger, &chkRepeat}) {
    c->setBackColor(vbBlack);
    c->setForeColor(kCyan);
  }
  LabEcho.Move(120, 240, 1050, 225);
  HSEcho.Move(120, 480, 1050, 210);
  HSEcho.setMin(1);
  HSEcho.setMax(32);
  HSEcho.setValue(1);
  chkEcho.Move(120, 780, 1140, 255);
  chkEcho.setCaption(QStringLiteral("Echo"));
  chkStagger.Move(120, 1080, 1140, 255);
  chkStagger.setCaption(QStringLiteral("+Stagger"));
  LabRepeat.Move(120, 240, 1050, 225);
  // The lower limit of 2 matches the RepeatCount and label that Form_Load starts with.
  HSRepeat.Move(120, 480, 1050, 210);
  HSRepeat.setMin(2);
  HSRepeat.setMax(32);
  HSRepeat.setValue(2);
  chkRepeat.Move(120, 780, 1140, 255);
  chkRepeat.setCaption(QStringLiteral("Repeat"));
  List1.Move(120, 240, 3090, 2340);
  List1.setBackColor(vbBlack);
  List1.setForeColor(kCyan);
}

// Pause, Stop and Save are placed inside fraPlay, but cmdPlay is a child of the form. Its top of
// 6240 is the panel's 6000 plus 240, which lines it up with the other two buttons in that row.
void Form1::designPlay() {
  struct B { SMButton* b; const char* caption; int l, t, w; } buttons[] = {
      {&cmdPause, "Loop Play", 3120, 240, 1095}, {&cmdStop, "Stop", 4440, 240, 1095},
      {&cmdSave, "Save WAV (16 bit mono)", 1800, 720, 2055}, {&cmdPlay, "Play", 1920, 6240, 1095}};
  for (const B& b : buttons) {
    b.b->Move(b.l, b.t, b.w, 255);
    b.b->setCaption(QString::fromLatin1(b.caption));
    b.b->setBackColor(vbWhite);
    b.b->setBorderColor(kButtonBorder);
    b.b->setFontName(QStringLiteral("MS Sans Serif"));
    b.b->setFontSize(8.25);
  }
  optBit[0].Move(4080, 720, 720, 255);
  optBit[0].setCaption(QStringLiteral("8 bit"));
  optBit[1].Move(4800, 720, 855, 255);
  optBit[1].setCaption(QStringLiteral("16 bit"));
  for (int i : {0, 1}) {
    optBit[i].setBackColor(vbBlack);
    optBit[i].setForeColor(kCyan);
  }
  optBit[1].setValue(true);
}

// ---- Start-up and close ----

void Form1::Form_Initialize() {
  Loading = true;  // design values run handlers too; nothing draws before the load step ends
  state().SampleRate = 44100;
  state().BitsIndex = 0;
  // The header is filled from the same rate and width as the state; later changes go through
  // RateChange, WidthChange or a new InitWavHeader to keep the two in step.
  InitWavHeader(gen.header, state().SampleRate, state().BitsIndex);
}

void Form1::Form_Load() {
  // A save cut short by a crash or a kill left its temporary file beside the target.
  platform::removeStaleTemporaries();
  AppFolder = platform::paths::programFolder();
  // AddPreset appends the file name directly to AppFolder, so the trailing slash is required.
  if (!AppFolder.endsWith('/')) AppFolder += '/';
  // Starts as a folder and becomes the full path of the last file after a save.
  LastSavePath = AppFolder;
  state().RampFrac = {0, 0.5f, 0};
  for (const QString& t : formulaListTexts()) List1.AddItem(t);
  Loading = true;
  PlayedSinceChange = false;
  state().RepeatOn = false;
  state().RepeatCount = 2;
  LabRepeat.setCaption(QStringLiteral("2"));
  state().AbsoluteOn = false;
  state().ReverseOn = false;
  optBit[0].setValue(true);
  // Shown before RoundCorners below, which needs a widget with a real size.
  Show();
  state().RampKind = RampRiseFall;
  state().RampFrac[0] = 0.14f;
  chkEcho.setValue(vbChecked);
  HSEcho.setValue(7);
  // These give 70%, 300 Hz and, from 20 tenths, 2 s.
  HS[0].setValue(23000);
  HS[1].setValue(300);
  HS[2].setValue(20);
  HS[3].setValue(4);
  // List rows count from 0 and FormulaIndex from 1, so this selects formula 2.
  List1.setListIndex(1);
  // The Play button overlaps fraPlay as its sibling, so it must be raised to the front or the
  // panel would cover it.
  cmdPlay.ZOrder(0);
  keepMenuBarInSystemColours();
  RoundCorners(PIC, 20);
  Loading = false;
}

// Sound stops first, then pending events are handled, and only then is the presets window closed.
void Form1::Form_Unload(int&) {
  sound_->stop();
  DoEvents();
  closePresets();
}

// The menu bar is the desktop's, not the form's: the black background must not reach it.
void Form1::keepMenuBarInSystemColours() {
  QPalette system = QApplication::palette();
  system.setResolveMask(~QPalette::ResolveMask(0));  // every role its own, none inherited
  if (QWidget* w = window())
    for (QMenuBar* bar : w->findChildren<QMenuBar*>()) bar->setPalette(system);
}

// ---- Drawing ----

void Form1::renderWave(bool playRequest) {
  // Always computes the drawing, but the WAV image only when playRequest is true. `d` refers to
  // the generator's own drawing, which the next render replaces.
  const WaveDrawing& d = gen.RenderWave(PIC.ScaleWidth(), PIC.ScaleHeight(), Amplitude, Frequency, Duration, playRequest);
  PIC.Draw([&d](QPainter& p) { paintWave(p, d); });
  PIC.Refresh();
}

// For handlers that run in bulk while settings are loaded: they update state and labels, and the
// wave is left to a later direct renderWave.
void Form1::redraw() {
  if (!Loading) renderWave(false);
}

void Form1::writeLabels() {
  Lab[0].setCaption(amplitudeLabel(Amplitude));
  Lab[1].setCaption(frequencyLabel(Frequency));
  Lab[2].setCaption(durationLabel(Duration));
  Lab[3].setCaption(rateLabel(state().SampleRate));
}

// Rereads the bars and draws at once, through renderWave and not redraw, so Loading does not hold
// it back.
void Form1::RefreshParameters() {
  Amplitude = float(HS[0].Value());
  Frequency = float(HS[1].Value());
  Duration = float(HS[2].Value() / 10.0);
  // FormulaIndex counts from 1; an index outside the list gives an empty formula caption.
  const int row = state().FormulaIndex - 1;
  LabF.setCaption(row >= 0 && row < formulaListTexts().size() ? formulaListTexts()[row] : QString());
  writeLabels();
  renderWave(false);
}

// ---- Handlers ----

void Form1::HS_Change(int Index) {
  // The three values are reread whichever bar moved; Index matters only for the rate.
  Amplitude = float(HS[0].Value());
  Frequency = float(HS[1].Value());
  Duration = float(HS[2].Value() / 10.0);
  if (Index == 3) {
    // A step for which rateForStep returns 0 keeps the previous rate.
    if (const int32_t rate = rateForStep(HS[3].Value())) state().SampleRate = rate;
    RateChange(gen.header, state().SampleRate, state().BitsIndex);
  }
  writeLabels();
  redraw();
  stale();
}

void Form1::List1_Click() {
  // No selection is -1; the current formula then stays in force.
  if (List1.ListIndex() < 0) return;
  state().FormulaIndex = List1.ListIndex() + 1;
  RefreshParameters();
  stale();
}

void Form1::chkEcho_Click() {
  state().EchoOn = chkEcho.Value() == vbChecked;
  if (state().EchoOn) {
    state().EchoCount = float(HSEcho.Value());
    LabEcho.setCaption(QString::number(HSEcho.Value()));
  } else {
    // Stagger cannot stay on without echo. The state is also set directly, so the result does not
    // depend on the check box raising its Click.
    chkStagger.setValue(vbUnchecked);
    state().StaggerOn = false;
  }
  redraw();
  stale();
}

void Form1::chkStagger_Click() {
  state().StaggerOn = chkStagger.Value() == vbChecked;
  if (state().StaggerOn) {
    // The reverse of the rule in chkEcho_Click: stagger switches echo on. The two handlers cannot
    // chase each other, since this branch runs only when stagger is on and the other only when
    // echo is off.
    chkEcho.setValue(vbChecked);
    state().EchoOn = true;
  }
  redraw();
  stale();
}

void Form1::HSEcho_Change() {
  state().EchoCount = float(HSEcho.Value());
  LabEcho.setCaption(QString::number(HSEcho.Value()));
  // With echo off the new count is kept and shown, but there is no redraw and a played sound can
  // still be saved.
  if (!state().EchoOn) return;
  redraw();
  stale();
}

void Form1::chkRepeat_Click() {
  state().RepeatOn = chkRepeat.Value() == vbChecked;
  if (state().RepeatOn) {
    state().RepeatCount = float(HSRepeat.Value());
    LabRepeat.setCaption(QString::number(HSRepeat.Value()));
  }
  redraw();
  stale();
}

void Form1::HSRepeat_Change() {
  state().RepeatCount = float(HSRepeat.Value());
  LabRepeat.setCaption(QString::number(HSRepeat.Value()));
  // As with echo, a count changed while repeat is off does not call for another Play.
  if (!state().RepeatOn) return;
  redraw();
  stale();
}

// Index 1 is 16 bit, 0 is 8 bit. The header must follow the choice; note that WidthChange takes
// the width before the rate, while RateChange takes them the other way round.
void Form1::optBit_Click(int Index) {
  state().BitsIndex = int16_t(Index);
  cmdSave.setCaption(Index == 1 ? QStringLiteral("SaveWAV (16 bit mono)") : QStringLiteral("SaveWAV (8 bit mono)"));
  WidthChange(gen.header, state().BitsIndex, state().SampleRate);
  stale();
}

void Form1::cmdPlay_Click() { PlayRequest(); }

// Bound to the button captioned "Loop Play". LoopMode stays set until cmdStop_Click clears it.
void Form1::cmdPause_Click() {
  LoopMode = true;
  PlayRequest();
}

void Form1::cmdStop_Click() {
  sound_->stop();
  LoopMode = false;
}

void Form1::cmdSave_Click() { SaveImage(); }

void Form1::mnuPresets_Click() {
  if (presets_->Loaded()) return;
  presets_->Load();
  // A failed load is reported through the flag, so the window is unloaded here after Load has
  // returned.
  if (presets_->PresetsFailed) presets_->Unload();
}

void Form1::mnuAdd2_Click() { AddPreset(); }

// ---- Play and save ----

void Form1::PlayRequest() {
  // Play is disabled until the image has been computed and handed to the player.
  cmdPlay.setEnabled(false);
  PlayedSinceChange = true;
  renderWave(true);
  DoEvents();
  sound_->play(gen.wavImage(), LoopMode);
  cmdPlay.setEnabled(true);
}

void Form1::SaveImage() {
  const QString title = QStringLiteral("Saving WAV");
  // The image in memory is from the last Play. After a change of settings it would no longer match
  // the window, so a new Play is required first.
  if (!PlayedSinceChange) {
    MsgBox(QStringLiteral("Play it first !    "), vbInformation, QStringLiteral("Save WAV"));
    return;
  }
  QString path;
  int32_t filterIndex = 1;
  dialog_->ShowSave(path, QStringLiteral("Save As wav file"), QStringLiteral("Save wav|*.wav"), LastSavePath,
                    QString(), this, filterIndex, QString(), true, 0);
  // Cancelled or failed dialogs come back as an empty path.
  if (path.isEmpty()) return;
  // A missing or empty file needs no question; one with content is replaced only after Yes.
  if (FileNonEmpty(path)) {
    const QString question = QStringLiteral("Delete\r\n") + path + QStringLiteral("  \r\nbinary file first");
    if (MsgBox(question, vbYesNo | vbQuestion, title) != vbYes) {
      MsgBox(QStringLiteral("then file not saved to avoid appending to existing file !     "), vbInformation, title);
      return;
    }
  }
  LastSavePath = path;
  // The old file is replaced only once the new one is completely written.
  if (!WriteImageFile(path, gen.wavImage())) {
    MsgBox(QStringLiteral("Could not write ") + path, vbCritical, title);
    return;
  }
  // Once written, the image counts as used, and the next save asks for a new Play.
  PlayedSinceChange = false;
}

// ---- Presets ----

void Form1::closePresets() {
  if (presets_->Loaded()) presets_->Unload();
}

PresetValues Form1::currentValues() {
  PresetValues v;
  // Counts from 1, so 0 stands for no selection.
  v.formula = List1.ListIndex() + 1;
  v.echo = chkEcho.Value();
  v.echoCount = HSEcho.Value();
  v.stagger = chkStagger.Value();
  v.rampKind = state().RampKind;
  // The clamp keeps the index within slots 0 to 2 whatever the ramp kind is.
  v.rampFrac = state().RampFrac[std::clamp(state().RampKind, 0, 2)];
  v.reverse = state().ReverseOn ? 1 : 0;
  v.ampFraction = amplitudeFraction(HS[0].Value());
  v.frequency = HS[1].Value();
  v.duration = float(HS[2].Value() / 10.0);
  v.rateStep = HS[3].Value();
  v.absolute = state().AbsoluteOn ? 1 : 0;
  v.repeat = chkRepeat.Value();
  v.repeatCount = HSRepeat.Value();
  v.bitsIndex = state().BitsIndex;
  return v;
}

void Form1::AddPreset() {
  const QString title = QStringLiteral("Add to Presets");
  // Closed before the file changes; opening it again goes through a fresh Load.
  closePresets();
  const QString path = AppFolder + QStringLiteral("Presets.txt");
  // Decides both the wording and the write: a missing or empty file needs consent and is started
  // as new, otherwise the preset is added to it.
  const bool append = FileNonEmpty(path);
  if (!append && MsgBox(QStringLiteral("Make new Presets.txt file"), vbYesNo | vbQuestion, title) != vbYes) return;
  const QString name =
      InputBox(append ? QStringLiteral("Enter name") : QStringLiteral("ENTER VORLAN NAME"), title, QString(), 95, 95);
  switch (checkPresetName(name)) {
    case NameProblem::Empty:
      MsgBox(QStringLiteral("No name entered or Cancelled   "), vbInformation, title);
      return;
    case NameProblem::Apostrophe:
      // The reader skips every line with an apostrophe: such a preset could never be found.
      MsgBox(QStringLiteral("No apostrophe (') allowed in the name   "), vbInformation, title);
      return;
    case NameProblem::None:
      break;
  }
  if (!appendPreset(path, name, currentValues(), !append))
    MsgBox(QStringLiteral("Error writing Presets.txt"), vbCritical, title);
}

// Sets the controls under Loading and draws once at the end. The values index arrays directly, so
// bitsIndex must be 0 or 1 and a rampKind other than RampNone must be a valid RampFrac slot.
void Form1::Presets(const PresetValues& v) {
  Loading = true;
  List1.setListIndex(v.formula - 1);
  chkEcho.setValue(v.echo);
  HSEcho.setValue(v.echoCount);
  // A checked stagger would switch echo back on through chkStagger_Click, so it is dropped when
  // the preset has echo off.
  chkStagger.setValue(v.echo == 0 ? 0 : v.stagger);
  if (v.rampKind == RampNone) {
    state().RampKind = RampNone;
    state().RampFrac[2] = 0;
  } else {
    state().RampKind = v.rampKind;
    // Limited to 0 to 1 and rounded to hundredths: 0.146 becomes 14.6, then 15, then 0.15.
    state().RampFrac[v.rampKind] = float(roundEven(std::clamp(double(v.rampFrac), 0.0, 1.0) * 100) / 100);
  }
  // Undoes the fraction made in currentValues: 0.7 * 32767 is 22936.9, so the bar goes to 22937.
  HS[0].setValue(roundToInt(v.ampFraction * 32767.0));
  HS[1].setValue(v.frequency);
  HS[2].setValue(roundToInt(v.duration * 10.0));
  HS[3].setValue(v.rateStep);
  state().ReverseOn = v.reverse != 0;
  state().AbsoluteOn = v.absolute != 0;
  chkRepeat.setValue(v.repeat);
  HSRepeat.setValue(v.repeatCount);
  state().BitsIndex = int16_t(v.bitsIndex);
  optBit[v.bitsIndex].setValue(true);
  // Rebuilt after both the rate and the width have been set, so that the header describes the new
  // pair.
  InitWavHeader(gen.header, state().SampleRate, state().BitsIndex);
  Loading = false;
  renderWave(false);
  // The image in memory belongs to the settings before the preset.
  PlayedSinceChange = false;
}

}  // namespace morquel
