/*
 * Fills and runs the about box. The constructor reads the texts from the settings store once,
 * Design lays them out over a picture each time the form is designed, and the click handlers and
 * commands start outside programs or the web site. Commands that depend on a start succeeding
 * close the box only then, so a failure leaves it on screen.
 */
#include "shared/frnAbout.h"

#include "platform/core/SettingsStore.h"
#include "platform/core/VbError.h"
#include "shared/MRegistry.h"

#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>
#include <cmath>

using namespace platform::ui;

namespace {

// A missing value, an empty one and a failed read all give the fallback, so the caller needs no
// error handling and an override cannot blank a line.
QString setting(const QString& name, const QString& fallback) {
  try {
    QString v = MRegistry::GetRegString("AudioSuite", "About", name, fallback);
    return v.isEmpty() ? fallback : v;
  } catch (const platform::VbError&) {
    return fallback;  // an unreadable store leaves the defaults
  }
}

// The banner drawn when no picture is configured: a soft gradient with a waveform.
QImage builtInBanner() {
  QImage img(413, 257, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, img.height());
  g.setColorAt(0, QColor(255, 255, 255));
  g.setColorAt(1, QColor(214, 228, 246));
  p.fillRect(img.rect(), g);
  QPainterPath wave;
  const double mid = 110, w = img.width();
  for (int x = 0; x <= int(w); ++x) {
    // The envelope is 0 at both edges and 1 in the middle, so the wave swells from the centre line
    // and returns to it. With mid 110 and amplitude 38, y stays between 72 and 148.
    double env = std::sin(M_PI * x / w);
    double y = mid + 38 * env * std::sin(x / 7.0) * std::cos(x / 31.0);
    if (x == 0) wave.moveTo(x, y);
    else wave.lineTo(x, y);
  }
  p.setPen(QPen(QColor(52, 101, 164), 2));
  p.drawPath(wave);
  return img;
}


}  // namespace

// The fields' own initial values serve as fallbacks. fourthLine is not read from the settings; a
// caller that wants the taller box sets it afterwards.
AboutTexts AboutTexts::load(const QString& product) {
  AboutTexts t;
  t.product = product;
  t.maker = setting("Maker", t.maker);
  t.slogan = setting("Slogan", t.slogan);
  t.makerAddress = setting("MakerAddress", t.makerAddress);
  t.productAddress = setting("ProductAddress", t.productAddress);
  t.picture = setting("Picture", QString());
  return t;
}

// The settings are read here only, so a later change shows up in a new form or through setTexts.
frnAboutForm::frnAboutForm() : Form("frnAbout"), texts_(AboutTexts::load()) {
  Image1.Click = [this] { OpenWebSite(); };
  Label1.Click = [this] { OpenWebSite(); };
  Label3.Click = [this] { OpenWebSite(); };
}

void frnAboutForm::Design() {
  setCaption("About...");
  setBorderStyle(vbFixedToolWindow);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpWindowsDefault);
  setBackColor(vbWhite);
  // The last visible label sets the height: Label3 ends at 3000 + 255 = 3255, Label4 at 3240 + 255
  // = 3495.
  const int height = texts_.fourthLine ? 3600 : 3270;
  setClientSize(6060, height);

  Image1.Move(0, 0, 6060, height);
  Image1.setStretch(true);
  // A configured picture that fails to load is replaced by the drawn banner, so the box is not
  // left without a picture.
  if (texts_.picture.isEmpty() || !Image1.LoadPicture(texts_.picture)) Image1.setPicture(builtInBanner());
  Image1.setToolTipText("Click for navigation to Nolvaric...");
  Image1.setMousePointer(vbCustom);

  auto line = [](Label& l, const QString& text, int left, int top, int width, int height) {
    l.Move(left, top, width, height);
    l.setAlignment(vbCenter);
    // Without this an ampersand in a configured text would be taken as a shortcut mark and not
    // shown.
    l.setUseMnemonic(false);
    l.setCaption(text);
  };
  line(Label5, texts_.product, 960, 0, 4455, 255);
  Label5.setFontBold(true);
  Label5.setBackStyle(vbTransparent);
  line(Label1, texts_.maker, 840, 2520, 4455, 255);
  Label1.setFontBold(true);
  line(Label2, texts_.slogan, 840, 2760, 4455, 255);
  line(Label3, texts_.makerAddress, 840, 3000, 4455, 255);
  line(Label4, texts_.productAddress, 840, 3240, 4455, 255);
  Label4.setVisible(texts_.fourthLine);
  for (Label* l : {&Label1, &Label2, &Label3, &Label4}) l->setBackColor(vbWhite);
  for (Label* l : {&Label3, &Label4}) {
    l->setForeColor(vbBlue);
    l->setFontUnderline(true);
  }
  for (Label* l : {&Label1, &Label3}) l->setMousePointer(vbCustom);
}

void frnAboutForm::OpenWebSite() {
  // Any failure ends the handler quietly with the box left open.
  if (OpenWebAddress(texts_.makerAddress)) Unload();
}

bool frnAboutForm::GetKeyValue(int32_t, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal) {
  platform::SettingsStore::Value v;
  if (platform::SettingsStore::instance().value(KeyName, SubKeyRef, v) != platform::SettingsStore::Status::Ok) {
    KeyVal.clear();
    return false;
  }
  if (v.type == platform::SettingsStore::String) {
    KeyVal = v.data;
  } else if (v.type == platform::SettingsStore::Dword) {
    uint32_t n = v.data.toUInt();
    QString hex = "&h";
    // Bytes go in from the highest down, without padding: 0x01020A0B gives 1, 2, a, b, hence
    // "&h12ab".
    for (int i = 3; i >= 0; --i) hex += QString::number((n >> (8 * i)) & 0xFF, 16);
    KeyVal = hex;
  }
  return true;
}

void frnAboutForm::StartSysInfo() {
  QString path;
  // A system-information program named in the settings comes first, then the desktop's own tool.
  if (GetKeyValue(0, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", path) && !path.isEmpty()) {
    if (StartExecutable(path)) return;
  } else if (StartDesktopTool(DesktopTool::SystemInformation)) {
    return;
  }
  MsgBox(kSysInfoUnavailable, vbOKOnly);
}

// Closes the box whether a tool started or the message was shown.
void frnAboutForm::ShowSysInfoAndClose() {
  StartSysInfo();
  Unload();
}

void frnAboutForm::CloseAbout() { Unload(); }

void frnAboutForm::RunTaskManager() {
  StartResult r = StartProgram("taskmgr.exe");
  // The desktop's monitor is tried only after the first start has failed.
  if (!r) r = StartDesktopTool(DesktopTool::SystemMonitor);
  if (r) Unload();
}
