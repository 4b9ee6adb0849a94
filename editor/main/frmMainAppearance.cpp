// frmMain: its appearance — the themes and their menu, the own-theme and scale windows, the tool
// tips, the toolbar and tag-alert entries and the view mode.
#include "editor/main/WorkFolder.h"
#include "editor/main/frmMain.h"
#include "editor/themes/ThemePalette.h"
#include "editor/themes/ToolTips.h"
#include "editor/themes/ToolbarOptions.h"
#include "editor/themes/frmScales.h"
#include "editor/themes/frmYourOwnTheme.h"
#include "platform/ui/Geometry.h"
#include "shared/MRegistry.h"

#include <QPalette>
#include <QWidget>

namespace quorvel {

// Paints my_theme; a name that is none of the themes changes nothing. Failures go to the caller.
void frmMainForm::set_theme() { themes::applyTheme(themeHost_, my_theme); }

// Hands the whole form to the themes module, so the tip texts are kept there and not in this file.
void frmMainForm::SetToolTips() { themes::applyToolTips(*this); }

// The position in this list is the button index used by themedButtonCount and the setters of
// MainThemeHost, so its order has to stay the same between calls. Button10 is index 0, the 53
// fixed entries end with Button1 at index 52, and Spacer[0] follows at 53. The pointers are to
// members of the window and carry no ownership.
std::vector<CommandButton*> frmMainForm::themedButtons() {
  std::vector<CommandButton*> b = {
      &Button10, &Button2,  &Button8,  &Image18,  &Button4,  &Image31,  &Button3,  &Button22, &Button14, &Button15,
      &Button12, &Button11, &Button13, &Button18, &Button17, &Button9,  &Button5,  &Image7,   &Image4,   &Button29,
      &Button31, &Button32, &Button33, &Button34, &Button36, &Button35, &Button37, &Button38, &Button39, &Button40,
      &Button41, &Button42, &Button44, &Button43, &Button45, &Button46, &Button47, &Button48, &Button49, &Button50,
      &Button51, &Image5,   &Button6,  &Image6,   &Image3,   &BtnEnh1,  &BtnEnh2,  &Image8,   &Image2,   &Image54,
      &Button52, &Button7,  &Button1};
  for (int i = 0; i < Spacer.Count(); ++i) b.push_back(&Spacer[i]);
  return b;
}

// The "Theme Colors" submenu: captions and handlers from the themes' own list.
void frmMainForm::designThemeMenu() {
  // mnuScales sits outside the theme list, so its caption is given here. Items of mnuColors are
  // matched to the list by their object name; an item without an entry keeps the caption it had.
  mnuScales.setCaption("Scales view/ configuration");
  mnuColors.setCaption("Theme Colors");
  for (Menu* item : mnuColors.Items())
    for (const themes::ThemeMenuItem& t : themes::themeMenu())
      if (item->Name() == QLatin1String(t.menu)) item->setCaption(t.caption);
}

// Gives each listed item a handler that chooses its theme by name. The own-theme item is passed
// over in the loop because it opens a window instead of choosing a theme directly; its handler is
// set after the loop.
void frmMainForm::wireThemeMenu() {
  for (const themes::ThemeMenuItem& t : themes::themeMenu()) {
    for (Menu* item : mnuColors.Items()) {
      if (item->Name() != QLatin1String(t.menu) || item == &mnuYourOwn) continue;
      // The handler runs long after this loop has ended, so it captures a QString of its own and
      // not the list entry.
      const QString name = QString::fromLatin1(t.theme);
      item->Click = [this, name] { themes::chooseTheme(themeHost_, name); };
    }
  }
  mnuYourOwn.Click = [this] { mnuYourOwn_Click(); };
  mnuScales.Click = [this] { mnuScales_Click(); };
}

// The own-theme window gets themeHost_, the painting view of this window, while the scales window
// below gets the general host_.
void frmMainForm::mnuYourOwn_Click() { themes::frmYourOwnTheme->open(themeHost_); }

void frmMainForm::mnuScales_Click() { themes::frmScales->open(host_); }

// ---------------------------------------------------------------------------------------------
// The window as the themes paint it

QString MainThemeHost::myTheme() const { return w_.my_theme; }
// Only stores the name. Nothing is repainted until set_theme runs, so a caller changing the theme
// has to do both, name first.
void MainThemeHost::setMyTheme(const QString& name) { w_.my_theme = name; }
void MainThemeHost::set_theme() { w_.set_theme(); }

uint32_t MainThemeHost::formBackColor() { return w_.BackColor(); }
void MainThemeHost::setFormBackColor(uint32_t c) { w_.setBackColor(c); }
void MainThemeHost::setFrame2BackColor(uint32_t c) { w_.Frame2.setBackColor(c); }

// PictureBox keeps its colour setter protected; the control's own one paints the box.
void MainThemeHost::setPicturesBackColor(uint32_t c) {
  static_cast<Control&>(w_.Picture1).setBackColor(c);
  static_cast<Control&>(w_.Picture4).setBackColor(c);
}

void MainThemeHost::setTimeDisplayColor(uint32_t c) { w_.TimeDisplay.setBackColor(c); }
void MainThemeHost::setTimeDigitColor(uint32_t c) { w_.TimeDisplay.setForeColor(c); }

namespace {

// A slider's groove is drawn in the highlight colour and its handle in the button colour.
void setPaletteRole(Control& c, QPalette::ColorRole role, uint32_t colour) {
  QWidget* w = c.widget();
  // Without a widget there is no palette to change, and the colour is dropped here, not kept for
  // later.
  if (!w) return;
  // Works on a copy of the palette so that the other roles keep their colours; the change takes
  // effect only through setPalette.
  QPalette p = w->palette();
  p.setColor(role, toQColor(colour));
  w->setPalette(p);
}

}  // namespace

// The seek bar draws its groove in the track colour on both sides of the thumb.
void MainThemeHost::setSeekBackgroundColor(uint32_t c) {
  w_.SeekBar.setBackColor(c);
  // seek_ holds background, track and thumb in slots 0, 1 and 2. setFlatColours takes all three at
  // once, so each setter replaces its own slot and passes the other two on as they were last set.
  seek_[0] = c;
  w_.SeekBar.setFlatColours(seek_[0], seek_[1], seek_[2]);
}
void MainThemeHost::setSeekTrackColor(uint32_t c) {
  // The track colour goes two ways: into the Highlight role of the palette and into slot 1 of the
  // flat colours. Changing one without the other would leave the two disagreeing.
  setPaletteRole(w_.SeekBar, QPalette::Highlight, c);
  seek_[1] = c;
  w_.SeekBar.setFlatColours(seek_[0], seek_[1], seek_[2]);
}
void MainThemeHost::setSeekThumbColor(uint32_t c) {
  setPaletteRole(w_.SeekBar, QPalette::Button, c);
  seek_[2] = c;
  w_.SeekBar.setFlatColours(seek_[0], seek_[1], seek_[2]);
}
void MainThemeHost::setPlaySliderBackgroundColor(uint32_t c) { w_.mainslider.setBackColor(c); }
void MainThemeHost::setPlaySliderThumbColor(uint32_t c) { setPaletteRole(w_.mainslider, QPalette::Button, c); }
void MainThemeHost::setLabel4ForeColor(uint32_t c) { w_.Label4.setForeColor(c); }

// Returns a reference to the editor control's own colour set, so what the caller writes through it
// lands in the control without a setter here.
ViewColors& MainThemeHost::editorColors() { return w_.AudioEditor1.Colors(); }

void MainThemeHost::setAmpBarBackgroundColor(uint32_t c) { w_.AmpBar2.setBackColor(c); }

// The level bar draws one bar: the first colour; the others are held.
void MainThemeHost::setAmpBarColor(int bar, uint32_t c) {
  // Bars are numbered from 1, the array from 0: bar 4 is kept in ampBars_[3]. Numbers outside 1 to
  // 4 are ignored.
  if (bar < 1 || bar > 4) return;
  ampBars_[bar - 1] = c;
  if (bar == 1) setPaletteRole(w_.AmpBar2, QPalette::Highlight, c);
}

int MainThemeHost::themedButtonCount() { return int(w_.themedButtons().size()); }

void MainThemeHost::setButtonBackColor(int i, uint32_t c) {
  const std::vector<CommandButton*> b = w_.themedButtons();
  // The list is built anew on each call, and an index past its end or below zero changes nothing.
  if (i >= 0 && i < int(b.size())) b[size_t(i)]->setBackColor(c);
}

// The window's buttons draw one back colour; the alternate one is held.
void MainThemeHost::setButtonBackColorAlt(int i, uint32_t c) {
  if (i < 0 || i >= themedButtonCount()) return;
  // The list grows on demand: index 5 on an empty list makes it six entries long, with the five
  // before it value-initialised. The check against themedButtonCount above keeps a wrong index
  // from growing it further.
  if (buttonAlt_.size() <= size_t(i)) buttonAlt_.resize(size_t(i) + 1);
  buttonAlt_[size_t(i)] = c;
}

// Gives 0 both for an index outside the list and for a button whose alternate colour was never
// set, so 0 does not tell the caller that black was chosen.
uint32_t MainThemeHost::buttonBackColorAlt(int i) const {
  return i >= 0 && size_t(i) < buttonAlt_.size() ? buttonAlt_[size_t(i)] : 0;
}

// Button10 is also index 0 of themedButtons, so this reads back what setButtonBackColor(0, c)
// painted.
uint32_t MainThemeHost::openButtonBackColor() { return w_.Button10.BackColor(); }

void MainThemeHost::setPlayerSpectrumBackColor(int player, uint32_t c) {
  // The spectrum takes signed arguments, so the colour is passed as a signed 32-bit number and the
  // player as a 16-bit one.
  w_.MP3Play1().Spectrum().setBackColor(int16_t(player), int32_t(c));
}
void MainThemeHost::setPlayerWaveformBackColor(int player, uint32_t c) {
  w_.MP3Play1().Waveform().setBackColor(int16_t(player), int32_t(c));
}
void MainThemeHost::setPlayerWaveformForeColor(int player, uint32_t c) {
  w_.MP3Play1().Waveform().setForeColor(int16_t(player), int32_t(c));
}

// ---------------------------------------------------------------------------------------------
// Toolbars, tag alert, view mode

void frmMainForm::mnuNotollbar_Click() {
  // The new place is worked out from the present height, so it must be read before the editor is
  // moved. Disabling the chosen item below keeps the menu from applying the same step twice in a
  // row.
  const themes::EditorPlace place = themes::coveredPlace(AudioEditor1.Height());
  AudioEditor1.setTop(place.top);
  AudioEditor1.setHeight(place.height);
  mnuNotollbar.setChecked(true);
  mnuNotollbar.setEnabled(false);
  mnuYesToolbar.setChecked(false);
  mnuYesToolbar.setEnabled(true);
  MRegistry::SaveRegString(kAppKey, kConfigSection, "ShowToolbars", "No");
}

// The counterpart of mnuNotollbar_Click: it takes its place from uncoveredPlace and swaps the
// checked and enabled states, so just one of the two items can be picked at a time.
void frmMainForm::mnuYesToolbar_Click() {
  const themes::EditorPlace place = themes::uncoveredPlace(AudioEditor1.Height());
  AudioEditor1.setTop(place.top);
  AudioEditor1.setHeight(place.height);
  mnuYesToolbar.setChecked(true);
  mnuYesToolbar.setEnabled(false);
  mnuNotollbar.setChecked(false);
  mnuNotollbar.setEnabled(true);
  MRegistry::SaveRegString(kAppKey, kConfigSection, "ShowToolbars", "Yes");
}

// The two alert items act as a pair, one checked and the other not. The registry keeps the choice
// as "On" or "Off", while bIDAlert carries it for the running program; both have to change
// together.
void frmMainForm::mnuIDON_Click() {
  mnuIDON.setChecked(true);
  mnuIDOff.setChecked(false);
  MRegistry::SaveRegString(kAppKey, kConfigSection, "IDAlert", "On");
  bIDAlert = true;
}

void frmMainForm::mnuIDOff_Click() {
  mnuIDON.setChecked(false);
  mnuIDOff.setChecked(true);
  MRegistry::SaveRegString(kAppKey, kConfigSection, "IDAlert", "Off");
  bIDAlert = false;
}

// View mode 0 is the waveform and 1 the spectral view. Unlike the toolbar choice, this one is not
// written to the registry.
void frmMainForm::mnuWaveForm_Click() {
  AudioEditor1.setViewMode(0);
  mnuWaveForm.setChecked(true);
  mnuSpectral.setChecked(false);
}

void frmMainForm::mnuSpectral_Click() {
  AudioEditor1.setViewMode(1);
  mnuWaveForm.setChecked(false);
  mnuSpectral.setChecked(true);
}

}  // namespace quorvel
