#pragma once
// The state of the control's conversion list (private to the control's files).
#include "components/soundeditor/ActiveSoundEditor.h"
#include "components/soundeditor/SoundConversion.h"

#include <QStringList>
#include <atomic>
#include <thread>

struct ActiveSoundEditor::Conversion {
  QStringList list;
  soundeditor::ConversionSettings settings;
  std::thread worker;
  std::atomic<bool> stop{false};
  bool running = false;
  QStringList runFiles;  // the files of the run that goes
  ~Conversion() {
    stop = true;
    if (worker.joinable()) worker.join();
  }
};

