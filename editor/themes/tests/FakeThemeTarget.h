/*
 * Lets theme code run against a window with no user interface behind it. Most setters funnel
 * through put, which keeps the last colour per name and the sequence of writes; button colours go
 * into a vector and editor colours into view, and neither leaves a trace in order. set_theme runs
 * the real applyTheme on this object, so a test assigns the theme name first, calls it, and then
 * reads the painted result back.
 */
#pragma once
// A main window that only remembers the colours painted on it, by member name.
#include "components/editor/view/ViewColors.h"
#include "editor/themes/ThemePalette.h"

#include <map>
#include <string>
#include <vector>

namespace themes_test {

class FakeWindow : public themes::ThemeHost {
public:
  std::map<std::string, uint32_t> set;  // member -> last colour
  std::vector<std::string> order;       // members in the order they were set
  ViewColors view;
  // Each pair is back colour and alternate back colour. The starting value 1 lets a test recognise
  // a button that no theme has reached.
  std::vector<std::pair<uint32_t, uint32_t>> buttons = std::vector<std::pair<uint32_t, uint32_t>>(63, {1, 1});
  QString theme;
  int themeCalls = 0;

  // A member that was never painted reads as 0xDEAD rather than 0, because 0 is black and a real
  // theme colour. Using find also avoids the empty entry that operator[] would insert, which would
  // make has report true.
  uint32_t get(const std::string& m) const {
    auto it = set.find(m);
    return it == set.end() ? 0xDEADu : it->second;
  }
  bool has(const std::string& m) const { return set.count(m) != 0; }

  uint32_t formBackColor() override { return get("Form"); }
  void setFormBackColor(uint32_t c) override { put("Form", c); }
  void setFrame2BackColor(uint32_t c) override { put("Frame2", c); }
  void setPicturesBackColor(uint32_t c) override { put("Pictures", c); }
  void setTimeFrameColor(uint32_t c) override { put("TimeFrame", c); }
  void setTimeDisplayColor(uint32_t c) override { put("TimeDisplay", c); }
  void setTimeDigitColor(uint32_t c) override { put("TimeDigit", c); }
  void setSeekBackgroundColor(uint32_t c) override { put("SeekBack", c); }
  void setSeekTrackColor(uint32_t c) override { put("SeekTrack", c); }
  void setSeekThumbColor(uint32_t c) override { put("SeekThumb", c); }
  void setPlaySliderBackgroundColor(uint32_t c) override { put("PlayBack", c); }
  void setPlaySliderThumbColor(uint32_t c) override { put("PlayThumb", c); }
  void setInputSliderBackgroundColor(uint32_t c) override { put("InputBack", c); }
  void setInputSliderThumbColor(uint32_t c) override { put("InputThumb", c); }
  uint32_t inputSliderThumbColor() override { return get("InputThumb"); }
  uint32_t label1ForeColor() override { return get("Label1"); }
  void setLabel1ForeColor(uint32_t c) override { put("Label1", c); }
  void setLabel4ForeColor(uint32_t c) override { put("Label4", c); }
  ViewColors& editorColors() override { return view; }
  void setAmpBarBackgroundColor(uint32_t c) override { put("AmpBack", c); }
  void setAmpBarColor(int bar, uint32_t c) override { put("AmpBar" + std::to_string(bar), c); }
  int themedButtonCount() override { return int(buttons.size()); }
  void setButtonBackColor(int i, uint32_t c) override { buttons[size_t(i)].first = c; }
  void setButtonBackColorAlt(int i, uint32_t c) override { buttons[size_t(i)].second = c; }
  uint32_t openButtonBackColor() override { return buttons[0].first; }
  void setPlayerSpectrumBackColor(int player, uint32_t c) override { put("Spectrum" + std::to_string(player), c); }
  void setPlayerWaveformBackColor(int player, uint32_t c) override { put("WaveBack" + std::to_string(player), c); }
  void setPlayerWaveformForeColor(int player, uint32_t c) override { put("WaveFore" + std::to_string(player), c); }

  QString myTheme() const override { return theme; }
  void setMyTheme(const QString& name) override { theme = name; }
  // The count goes up before painting, so a call is counted even when applyTheme throws.
  void set_theme() override {
    ++themeCalls;
    themes::applyTheme(*this, theme);
  }

private:
  // Painting a member twice leaves one entry in set but two in order.
  void put(const std::string& m, uint32_t c) {
    set[m] = c;
    order.push_back(m);
  }
};

}  // namespace themes_test
