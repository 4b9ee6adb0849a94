#pragma once
// The generator's own panel control: a rounded, optionally captioned frame that holds other
// controls. Keeps its settings in the host's stored property set and redraws on every change.
#include "platform/ui/Control.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QVariantMap>

namespace morquel {

// The host form's stored property set of one control.
using PropertyBag = QVariantMap;

// Everything DrawPanel needs, with the background already resolved (own or host colour).
struct PanelLook {
  uint32_t back = 12632256;
  uint32_t dark = 8421504;
  uint32_t light = 16777215;
  int borderStyle = 2;
  int borderWidth = 1;
  QString caption;
  bool enabled = true;
  uint32_t fore = 0;
  QFont font;
  QImage picture;
};

// The redraw, in pixels, over a surface of `size`.
void DrawPanel(QPainter& p, QSize size, const PanelLook& look);

class Container : public platform::ui::Container {
public:
  Container(platform::ui::Form* form, const QString& name, int index = -1);
  Container(platform::ui::Container& parent, const QString& name, int index = -1);

  static constexpr uint32_t DefaultBackColor = 12632256;    // #C0C0C0
  static constexpr uint32_t DefaultBorderDark = 8421504;    // #808080
  static constexpr uint32_t DefaultBorderLight = 16777215;  // #FFFFFF

  uint32_t BackColor() override { return backColor_; }
  void setBackColor(uint32_t c) override;
  int BackStyle() const { return backStyle_; }
  void setBackStyle(int s);
  uint32_t BorderColorDark() const { return dark_; }
  void setBorderColorDark(uint32_t c);
  uint32_t BorderColorLight() const { return light_; }
  void setBorderColorLight(uint32_t c);
  int BorderStyle() const { return borderStyle_; }
  void setBorderStyle(int s);
  int16_t BorderWidth() const { return borderWidth_; }
  void setBorderWidth(int16_t w);
  QString Caption() const { return caption_; }
  void setCaption(const QString& c);
  bool Enabled() override { return enabled_; }
  void setEnabled(bool on) override;
  // Reading gives TheFont; setting copies the given font's attributes into it (nullptr is ignored).
  const QFont& Font() const { return theFont_; }
  void setFont(const QFont* f);
  uint32_t ForeColor() override { return foreColor_; }
  void setForeColor(uint32_t c) override;
  QString MouseIcon() const { return mouseIcon_; }
  void setMouseIcon(const QString& imagePath);
  void setPanelMousePointer(int16_t p);
  QImage Picture() const { return picture_; }
  void setPicture(const QImage& picture);
  QWidget* hWnd() { return widget(); }

  // New instance on a form, reading and writing the stored property set.
  void InitProperties();
  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

  // The look as it would be drawn now (the host's colour for BackStyle 1).
  PanelLook look();
  // The panel as drawn at its current size.
  QImage Snapshot();

  // Tells the host which stored property changed.
  platform::ui::Event<const QString&> PropertyChanged;

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onCreated() override;

private:
  void changed(const QString& key);
  uint32_t hostBackColor();
  uint32_t backColor_ = DefaultBackColor;
  int backStyle_ = 0;
  uint32_t dark_ = DefaultBorderDark, light_ = DefaultBorderLight;
  int borderStyle_ = 2;
  int16_t borderWidth_ = 1;
  QString caption_;
  bool enabled_ = true;
  QFont theFont_{QStringLiteral("Arial")};
  uint32_t foreColor_ = 0;
  QString mouseIcon_;
  int16_t mousePointer_ = 0;
  QImage picture_;
};

}  // namespace morquel
