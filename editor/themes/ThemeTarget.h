#pragma once
// What the themes paint on the main window. The main window implements it over its controls
// (frmMain); tests use a recording fake. Colours are colour numbers (red in the low byte).
#include <QString>
#include <cstdint>

class ViewColors;

namespace themes {

class ThemeTarget {
public:
  virtual ~ThemeTarget() = default;

  // The window and its frame `Frame2`.
  virtual uint32_t formBackColor() = 0;
  virtual void setFormBackColor(uint32_t c) = 0;
  virtual void setFrame2BackColor(uint32_t c) = 0;
  // `Picture1` and `Picture4` together.
  virtual void setPicturesBackColor(uint32_t c) = 0;
  // `TimeDisplay`.
  virtual void setTimeFrameColor(uint32_t c) = 0;
  virtual void setTimeDisplayColor(uint32_t c) = 0;
  virtual void setTimeDigitColor(uint32_t c) = 0;
  // `SeekBar`.
  virtual void setSeekBackgroundColor(uint32_t c) = 0;
  virtual void setSeekTrackColor(uint32_t c) = 0;
  virtual void setSeekThumbColor(uint32_t c) = 0;
  // `mainslider` (play volume) and `sldrVolumeInp` (input volume).
  virtual void setPlaySliderBackgroundColor(uint32_t c) = 0;
  virtual void setPlaySliderThumbColor(uint32_t c) = 0;
  virtual void setInputSliderBackgroundColor(uint32_t c) = 0;
  virtual void setInputSliderThumbColor(uint32_t c) = 0;
  virtual uint32_t inputSliderThumbColor() = 0;
  // `Label1` ("Input Volume:") and `Label4` ("Output Volume:").
  virtual uint32_t label1ForeColor() = 0;
  virtual void setLabel1ForeColor(uint32_t c) = 0;
  virtual void setLabel4ForeColor(uint32_t c) = 0;
  // The editor control's colour sub-object (`AudioEditor1.Colors()`).
  virtual ViewColors& editorColors() = 0;
  // `AmpBar2`: background and bar colours 1 to 4.
  virtual void setAmpBarBackgroundColor(uint32_t c) = 0;
  virtual void setAmpBarColor(int bar, uint32_t c) = 0;
  // Every themed button of the window (all but `Button16`), by position 0..themedButtonCount()-1.
  virtual int themedButtonCount() = 0;
  virtual void setButtonBackColor(int i, uint32_t c) = 0;
  virtual void setButtonBackColorAlt(int i, uint32_t c) = 0;
  // The open-file button `Button10`'s back colour (the own-theme window reads it).
  virtual uint32_t openButtonBackColor() = 0;
  // The player control's displays of the given player.
  virtual void setPlayerSpectrumBackColor(int player, uint32_t c) = 0;
  virtual void setPlayerWaveformBackColor(int player, uint32_t c) = 0;
  virtual void setPlayerWaveformForeColor(int player, uint32_t c) = 0;
};

// The main window as the theme menu and the own-theme window use it: its theme name `my_theme`
// and its `set_theme` (normally `themes::applyTheme(*this, my_theme)`).
class ThemeHost : public ThemeTarget {
public:
  virtual QString myTheme() const = 0;
  virtual void setMyTheme(const QString& name) = 0;
  virtual void set_theme() = 0;
};

}  // namespace themes
