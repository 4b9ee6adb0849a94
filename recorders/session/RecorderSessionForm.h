#pragma once
// The window design the loopback and the input recorder share: a borderless Form1 hosting one
// sound recorder control, with the input panel (device, channel, record volume), the session
// state and its reset, the one-second start step, level meters, the live display, the title
// drag, minimise, the compact/full toggle and the target-folder button. Each program derives its
// Form1 from this and adds its own controls and handlers.
#include "components/recorder/ActiveSoundRecorder.h"
#include "platform/ui/Ui.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace recorders {

class RecorderSessionForm : public platform::ui::Form {
public:
  // Heights of the window in twips: the compact strip and the full window.
  RecorderSessionForm(int compactHeight, int fullHeight);
  ~RecorderSessionForm() override;

  // ---- window state ----
  int16_t nSessionFormat = 0;  // EncodeFormatKind of the session; -1 = an installed codec
  QString strRecordFile;       // the current recording; "" = none
  int16_t nLastInputDevice = 0;
  int16_t m_ACMCodec = -1, m_ACMCodecFormat = -1;
  // The clock that names recordings (tests fix it).
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

  // ---- the shared controls (the programs place them in their Design) ----
  platform::ui::Label Label11{this, "Label11"};
  platform::ui::SMButton Button3{this, "Button3"};
  platform::ui::SMButton Button2{this, "Button2"};
  platform::ui::PictureBox Picture2{this, "Picture2"};
  platform::ui::ComboBox ComboInputDevices{this, "ComboInputDevices"};
  platform::ui::ComboBox ComboInputChannels{this, "ComboInputChannels"};
  platform::ui::Slider SliderVolume1{this, "SliderVolume1"};
  platform::ui::TextBox Text1{this, "Text1"};
  platform::ui::SMButton Command2{this, "Command2"};
  platform::ui::Timer Timer1{this, "Timer1"};
  platform::ui::Timer Timer2{this, "Timer2"};

  recorder::ActiveSoundRecorder ActiveSoundRecorder1;

  // ---- operations ----
  void ListInputChannels();
  void ComboInputDevices_Click();
  void ComboInputChannels_Click();
  void SliderVolume1_Scroll();
  // Back to no session, for `format`.
  void ResetSession(int16_t format);
  void Timer1_Timer();
  void Timer2_Timer() {}
  // A meter at the (hidden) placeholder's place, range 0-32767, segmented; its id.
  int32_t CreateVuMeter(platform::ui::Control& placeholder);
  // Attaches and shows the live display in Picture2; failures are ignored.
  void AttachLiveDisplay();
  void Button3_Click();
  void Button2_Click();
  void Command2_Click();

  // The message of a session that failed (RecordingStopped(0)); a removed file's says where its
  // sound went.
  QString SessionFailedText() const;

  // "mm_dd_yyyy_" + `timeFormat` of the clock's present time, e.g. "03_07_2014_21_05_09".
  QString Stamp(const QString& timeFormat) const;
  // folder + name + ext, or with "_2", "_3", ... before ext when that file exists: a new
  // recording never replaces an earlier one.
  static QString FreeName(const QString& folder, const QString& name, const QString& ext);

protected:
  // Design of the shared parts that no program changes (run by the programs' Design).
  void DesignSessionCore();
  // The MP3 choice of the start step: ResetSession(2), and the program marks its MP3 option.
  virtual void ChooseMp3() { ResetSession(2); }
  // The program's own part of a reset (the input recorder's Pause button).
  virtual void SessionReset() {}

private:
  int compactHeight_, fullHeight_;
  bool restoringDevice_ = false;
};

}  // namespace recorders
