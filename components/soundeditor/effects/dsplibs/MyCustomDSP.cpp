// "MyCustomDSP.dll" (MyCustomDSP.so in the program folder): two custom DSPs for the sound editor's
// effects object, with the exports of CustomDspLibrary.h.
//   reverb:  fnReverbCallback - the cross-fed echo (dsp::CrossEcho), its memory kept across calls.
//   balance: fnBalanceCallback, fnBalanceGetParameters, fnBalanceSetParameters,
//            fnBalanceSendCommand - dsp::balanceStereo with the 2-byte block: a 16-bit balance,
//            -100 (right silent) .. 100 (left silent).
#include "components/dsp/CustomDspSamples.h"
#include "components/soundeditor/effects/CustomDspLibrary.h"

#include <QMessageBox>
#include <QWidget>
#include <cstring>

namespace {

dsp::CrossEcho echo;
int16_t balance = 0;

int32_t aboutBox(void* host, const char* command, const QString& text) {
  if (!command || std::strcmp(command, "AboutBox") != 0) return -1;
  // Not modal: the host's own loop goes on, and the box closes with its OK.
  auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("About"), text, QMessageBox::Ok,
                              static_cast<QWidget*>(host));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setObjectName(QStringLiteral("CustomDspAboutBox"));
  box->show();
  return 0;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void fnReverbCallback(float* samples, int32_t byteCount, int32_t) {
  echo.process(samples, byteCount / 8);
}

__attribute__((visibility("default"))) void fnBalanceCallback(float* samples, int32_t byteCount, int32_t) {
  dsp::balanceStereo(samples, byteCount / 8, balance);
}

__attribute__((visibility("default"))) int32_t fnBalanceGetParameters(void* block, int32_t capacity) {
  if (block && capacity >= int32_t(sizeof balance)) std::memcpy(block, &balance, sizeof balance);
  return int32_t(sizeof balance);
}

__attribute__((visibility("default"))) void fnBalanceSetParameters(const void* block) {
  int16_t b = 0;
  std::memcpy(&b, block, sizeof b);
  balance = std::max<int16_t>(-100, std::min<int16_t>(100, b));
}

__attribute__((visibility("default"))) int32_t fnBalanceSendCommand(void* host, const char* command) {
  return aboutBox(host, command, QStringLiteral("Balance custom DSP\nMoves the sound between the left and right channels."));
}

}  // extern "C"
