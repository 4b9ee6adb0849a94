// "MyCustomDSPWithUI.dll" (MyCustomDSPWithUI.so in the program folder): a bass boost with its own
// editor, with the six exports of CustomDspLibrary.h (fnBassBoost...).
// The 8-byte parameter block: bytes 0-3 the sample rate in Hz (32-bit), bytes 4-5 the corner
// frequency in Hz (16-bit, 200 from the programs), bytes 6-7 the boost in dB (16-bit, 12).
// The boost is a low shelf (dsp::Biquad): the full boost well below the corner, half of it (in
// dB) at the corner, nothing far above it.
#include "components/dsp/Biquad.h"
#include "components/soundeditor/effects/CustomDspLibrary.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSpinBox>
#include <algorithm>
#include <cstring>

namespace {

// Field order and sizes are those of the parameter block, so it can be copied to and from callers
// as raw bytes; the assertion below rules out padding.
struct Block {
  int32_t rate = 44100;
  int16_t cornerHz = 200;
  int16_t boostDb = 12;
};
static_assert(sizeof(Block) == 8);

Block params;
dsp::Biquad shelf;
// The rate the filter was last prepared for; 0 until refresh() has seen a positive rate.
int preparedRate = 0;
// Becomes null by itself when the host widget destroys the frame, so the exports can test it.
QPointer<QFrame> editor;

dsp::FilterShape shapeOf(const Block& b) {
  dsp::FilterShape s;
  s.kind = dsp::FilterKind::LowShelf;
  // The limits apply to the filter only: a boost of 40 in params is used as 24, while params
  // itself is not changed here.
  s.frequencyHz = std::max<int>(b.cornerHz, 10);
  s.gainDb = std::clamp<int>(b.boostDb, -24, 24);
  s.slope = 1;
  return s;
}

void refresh() {
  shelf.setShape(shapeOf(params));
  // A new corner or boost changes just the shape; the filter is prepared again only for a
  // different, positive rate.
  if (preparedRate != params.rate && params.rate > 0) {
    shelf.prepare(params.rate, 2);
    preparedRate = params.rate;
  }
}

QFrame* makeEditor(QWidget* host) {
  auto* frame = new QFrame(host);
  frame->setObjectName(QStringLiteral("BassBoostEditor"));
  frame->setFrameShape(QFrame::StyledPanel);
  auto* form = new QFormLayout(frame);
  auto* corner = new QSpinBox(frame);
  corner->setObjectName(QStringLiteral("BassBoostCorner"));
  corner->setRange(20, 1000);
  corner->setSuffix(QStringLiteral(" Hz"));
  corner->setValue(params.cornerHz);
  auto* boost = new QSpinBox(frame);
  boost->setObjectName(QStringLiteral("BassBoostGain"));
  boost->setRange(-24, 24);
  boost->setSuffix(QStringLiteral(" dB"));
  boost->setValue(params.boostDb);
  form->addRow(QStringLiteral("Corner:"), corner);
  form->addRow(QStringLiteral("Boost:"), boost);
  // Connected after the boxes have their first values, so opening the editor leaves params alone
  // even where a box limits what it shows.
  QObject::connect(corner, &QSpinBox::valueChanged, [](int v) {
    params.cornerHz = int16_t(v);
    refresh();
  });
  QObject::connect(boost, &QSpinBox::valueChanged, [](int v) {
    params.boostDb = int16_t(v);
    refresh();
  });
  frame->resize(240, 80);
  return frame;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void fnBassBoostCallback(float* samples, int32_t byteCount, int32_t) {
  // Covers audio that arrives before any parameters: the defaults prepare the filter for 44100 Hz.
  if (preparedRate <= 0) refresh();
  // One stereo frame is two 4-byte floats, so 4096 bytes are 512 frames.
  shelf.process(samples, byteCount / 8);
}

__attribute__((visibility("default"))) int32_t fnBassBoostGetParameters(void* block, int32_t capacity) {
  // The size is returned in either case, so a caller can pass null to learn how much room the
  // block needs.
  if (block && capacity >= int32_t(sizeof(Block))) std::memcpy(block, &params, sizeof(Block));
  return int32_t(sizeof(Block));
}

__attribute__((visibility("default"))) void fnBassBoostSetParameters(const void* block) {
  std::memcpy(&params, block, sizeof(Block));
  refresh();
  // Moving a box fires its handler, which writes params again within the box's range: with the
  // corner box at 200, an incoming 5 is shown as 20 and 20 is stored.
  if (editor) {
    if (auto* c = editor->findChild<QSpinBox*>(QStringLiteral("BassBoostCorner"))) c->setValue(params.cornerHz);
    if (auto* g = editor->findChild<QSpinBox*>(QStringLiteral("BassBoostGain"))) g->setValue(params.boostDb);
  }
}

__attribute__((visibility("default"))) int32_t fnBassBoostSendCommand(void* host, const char* command) {
  if (!command || std::strcmp(command, "AboutBox") != 0) return -1;
  auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("About"),
                              QStringLiteral("Bass Boost custom DSP\nA low shelf that lifts the bass."),
                              QMessageBox::Ok, static_cast<QWidget*>(host));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setObjectName(QStringLiteral("CustomDspAboutBox"));
  box->show();
  return 0;
}

__attribute__((visibility("default"))) int32_t fnBassBoostEditorDisplay(int32_t show, void* host, int32_t left,
                                                                         int32_t top) {
  if (!show) {
    if (editor) editor->hide();
    return 0;
  }
  auto* parent = static_cast<QWidget*>(host);
  if (!parent) return -1;
  // The frame is a child of its host widget, so a different host gets a frame of its own.
  if (!editor || editor->parentWidget() != parent) editor = makeEditor(parent);
  editor->move(left, top);
  editor->show();
  return 0;
}

__attribute__((visibility("default"))) int32_t fnBassBoostEditorGetInfo(int32_t* shown, int32_t* width,
                                                                         int32_t* height) {
  if (shown) *shown = editor && editor->isVisible() ? 1 : 0;
  // Before an editor exists, this reports the size that makeEditor() will give it; keep the two in
  // step.
  if (width) *width = editor ? editor->width() : 240;
  if (height) *height = editor ? editor->height() : 80;
  return 0;
}

}  // extern "C"
