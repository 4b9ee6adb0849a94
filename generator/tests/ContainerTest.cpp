// The panel control: properties, the stored property set and the drawing rules; and the save
// dialog as the file-dialog class opens it.
#include "generator/Container.h"
#include "generator/OSDialog.h"
#include "platform/ui/testing/UiTest.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace morquel;
using namespace platform::ui;

namespace {

class HostForm : public Form {
public:
  HostForm() : Form("HostForm") {}
  morquel::Container Panel1{this, "Panel1"};
  OSDialog dlg{this};

protected:
  void Design() override {
    setClientSize(3000, 3000);
    Panel1.Move(0, 0, 1500, 1200);  // 100 x 80 pixels
  }
};

QImage draw(const PanelLook& look, QSize size = {100, 80}) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::magenta);
  QPainter p(&img);
  DrawPanel(p, size, look);
  return img;
}

uint32_t at(const QImage& img, int x, int y) { return toColourNumber(QColor(img.pixel(x, y))); }

PanelLook plainLook() {
  PanelLook l;
  l.back = 0x000000;
  l.dark = 0x404040;
  l.light = 0xFFFFFF;
  l.fore = 0xFFFF00;
  l.font = QFont("Arial");
  l.font.setPointSizeF(14);
  return l;
}

}  // namespace

class MorquelContainer : public test::UiTest {};

TEST_F(MorquelContainer, DefaultsSettersAndStoredProperties) {
  HostForm host;
  morquel::Container& c = host.Panel1;
  QStringList changed;
  c.PropertyChanged = [&](const QString& k) { changed << k; };
  c.InitProperties();
  EXPECT_EQ(c.BackColor(), 12632256u);
  EXPECT_EQ(c.BackStyle(), 0);
  EXPECT_EQ(c.BorderColorDark(), 8421504u);
  EXPECT_EQ(c.BorderColorLight(), 16777215u);
  EXPECT_EQ(c.BorderStyle(), 2);
  EXPECT_EQ(c.BorderWidth(), 1);
  EXPECT_EQ(c.Caption(), "Panel1");
  EXPECT_TRUE(c.Enabled());
  EXPECT_EQ(c.Font().family(), "Arial");
  EXPECT_EQ(c.ForeColor(), 0u);
  EXPECT_EQ(changed, QStringList({"BackColor", "BorderColorDark", "BorderColorLight", "BorderStyle", "BorderWidth",
                                  "Caption", "Enabled", "Font", "ForeColor"}));

  // A width above 1 is kept only for the flat style.
  c.setBorderWidth(3);
  EXPECT_EQ(c.BorderWidth(), 1);
  c.setBorderStyle(0);
  c.setBorderWidth(3);
  EXPECT_EQ(c.BorderWidth(), 3);
  c.setFont(nullptr);  // ignored
  EXPECT_EQ(c.Font().family(), "Arial");
  QFont bold("DejaVu Sans");
  bold.setBold(true);
  bold.setPointSizeF(12);
  c.setFont(&bold);
  EXPECT_TRUE(c.Font().bold());
  EXPECT_EQ(c.Font().pointSizeF(), 12);

  // Write, then read into a fresh panel: BorderStyle is known before BorderWidth is limited.
  PropertyBag bag;
  c.setCaption("Params");
  c.WriteProperties(bag);
  HostForm other;
  other.Panel1.ReadProperties(bag);
  EXPECT_EQ(other.Panel1.BorderStyle(), 0);
  EXPECT_EQ(other.Panel1.BorderWidth(), 3);
  EXPECT_EQ(other.Panel1.Caption(), "Params");
  EXPECT_TRUE(other.Panel1.Font().bold());
  // Missing keys take their defaults; a missing font leaves the own font.
  HostForm third;
  third.Panel1.ReadProperties(PropertyBag{{"BorderWidth", 4}});
  EXPECT_EQ(third.Panel1.BorderWidth(), 1);
  EXPECT_EQ(third.Panel1.Caption(), "Panel1");
  EXPECT_EQ(third.Panel1.BackColor(), 12632256u);
  EXPECT_EQ(third.Panel1.Font().family(), "Arial");
}

TEST_F(MorquelContainer, DrawingRules) {
  // No caption: the frame starts at the top edge.
  PanelLook l = plainLook();
  l.caption.clear();
  l.borderStyle = 2;
  QImage img = draw(l);
  EXPECT_EQ(at(img, 50, 0), l.dark);
  EXPECT_EQ(at(img, 0, 40), l.dark);
  EXPECT_EQ(at(img, 99, 40), l.light);
  EXPECT_EQ(at(img, 50, 79), l.light);
  EXPECT_EQ(at(img, 50, 40), l.back);

  // A caption: the frame starts at half the text height, the caption box hides it behind the text.
  l.caption = "Params";
  img = draw(l);
  const QFontMetrics fm(l.font);
  const int top = int(std::nearbyint(fm.height() / 2.0));
  EXPECT_EQ(at(img, 90, top), l.dark);
  EXPECT_EQ(at(img, 90, 0), l.back);
  EXPECT_EQ(at(img, 5, top), l.back);  // inside the caption box
  int foreground = 0;
  for (int y = 0; y < fm.height(); ++y)
    for (int x = 7; x < 7 + fm.horizontalAdvance("Params"); ++x) foreground += at(img, x, y) == l.fore;
  EXPECT_GT(foreground, 10);

  // Flat style, width 3: three nested frames.
  l.caption.clear();
  l.borderStyle = 0;
  l.borderWidth = 3;
  img = draw(l);
  for (int x : {0, 1, 2}) EXPECT_EQ(at(img, x, 40), l.dark) << x;
  EXPECT_EQ(at(img, 3, 40), l.back);
  for (int x : {97, 98, 99}) EXPECT_EQ(at(img, x, 40), l.dark) << x;

  // Disabled: the caption twice, white under grey, none in the text colour.
  l.caption = "Params";
  l.enabled = false;
  img = draw(l);
  int white = 0, grey = 0, fore = 0;
  for (int y = 0; y < fm.height() + 1; ++y)
    for (int x = 7; x < 9 + fm.horizontalAdvance("Params"); ++x) {
      white += at(img, x, y) == 0xFFFFFF;
      grey += at(img, x, y) == 0x808080;
      fore += at(img, x, y) == l.fore;
    }
  EXPECT_GT(white, 5);
  EXPECT_GT(grey, 5);
  EXPECT_EQ(fore, 0);

  // No border for an unknown style.
  l.borderStyle = 7;
  l.caption.clear();
  img = draw(l);
  EXPECT_EQ(at(img, 0, 40), l.back);
}

TEST_F(MorquelContainer, HostBackgroundWithBackStyleOne) {
  HostForm host;
  host.Panel1.setBackColor(0x112233);
  EXPECT_EQ(host.Panel1.look().back, 0x112233u);
  host.Panel1.setBackStyle(1);
  host.setBackColor(0x0000FF);
  EXPECT_EQ(host.Panel1.look().back, 0x0000FFu);
  EXPECT_EQ(at(host.Panel1.Snapshot(), 50, 40), 0x0000FFu);
  host.setBackColor(0x00FF00);
  EXPECT_EQ(at(host.Panel1.Snapshot(), 50, 40), 0x00FF00u);
}

TEST_F(MorquelContainer, OSDialogShowSaveSplitsFilterAndReturnsThePath) {
  HostForm host;
  const QString target = tempPath("b.b");
  script().answerSave(target, 2);
  QString name = "start.a";
  int32_t index = 1;
  const QString got = host.dlg.ShowSave(name, "Pick", "A|*.a:B|*.b", tempDir() + "/last.wav", "", &host, index, "",
                                        true, 0);
  EXPECT_EQ(got, target);
  EXPECT_EQ(name, target);
  EXPECT_EQ(index, 2);
  const auto& s = script().last();
  EXPECT_EQ(s.title, "Pick");
  EXPECT_EQ(s.filter, "A|*.a|B|*.b");
  EXPECT_EQ(s.fileName, "start.a");
  EXPECT_EQ(s.initDir, tempDir());  // a file path opens its folder

  // Cancel and a path longer than the buffer both come back empty.
  script().cancelFile();
  name = "x";
  EXPECT_EQ(host.dlg.ShowSave(name, "Pick", "A|*.a", "", "", &host, index, "", true, 0), "");
  script().answerSave(tempDir() + "/" + QString(2100, 'n') + ".wav");
  name.clear();
  EXPECT_EQ(host.dlg.ShowSave(name, "Pick", "A|*.a", "", "", &host, index, "", true, 0), "");
}
