// A batch run as the batch programs make it: every file through the engine with the ten bands
// set (+6 dB at 80 Hz and 16 kHz, -3 dB at 1 kHz, the others 0), to MP3 at 128 kbit/s with tags.
// Output: "batch_s <n>".
// usage: bench_batch_run <out folder> <in.wav>...
#include "batch/engine/BatchLoop.h"
#include "batch/engine/EqualizerBands.h"
#include "components/soundeditor/effects/Effects.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Ui.h"

#include <QApplication>

#include <chrono>
#include <cstdio>

namespace {

class Window : public batch::BatchWindow {
public:
  Window(QStringList files, QString folder, ActiveSoundEditor& engine)
      : files_(std::move(files)), folder_(std::move(folder)), engine_(engine) {}
  int itemCount() override { return int(files_.size()); }
  QString selectItem(int index) override { return files_[index]; }
  QString selectedItem() override { return files_.value(0); }
  QString targetFolder() override { return folder_; }
  batch::TagTexts tagTexts() override { return {"Artist", "Album", "2024", "Jazz", {}}; }
  void showCaption(const QString&) override {}
  void enablePreview(bool) override {}
  void resetProgress() override {}
  void focusMain() override {}
  void applyEffectChain() override { engine_.Effects().ApplyEqualizer(0, -1); }

private:
  QStringList files_;
  QString folder_;
  ActiveSoundEditor& engine_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <out folder> <in.wav>...\n", argv[0]);
    return 2;
  }
  QStringList files;
  for (int i = 2; i < argc; ++i) files << QString::fromLocal8Bit(argv[i]);
  ActiveSoundEditor engine;
  for (float centre : batch::kBandCentres) engine.Effects().EqBandAdd(centre, batch::kBandWidth, 0.0f);
  engine.Effects().EqBandGainSet(80, 6);
  engine.Effects().EqBandGainSet(1000, -3);
  engine.Effects().EqBandGainSet(16000, 6);
  Window window(files, QString::fromLocal8Bit(argv[1]) + "/", engine);
  batch::BatchLoop loop(engine, window, {"WORKING", "idle"});
  // The closing message is answered at once.
  platform::ui::DialogScript::instance().activate();
  platform::ui::DialogScript::instance().answerMsgBox(platform::ui::vbOK);
  batch::RunSettings settings;
  settings.format = batch::ExportMp3;
  QString title;
  const auto start = std::chrono::steady_clock::now();
  loop.run(settings, title);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("batch_s %.2f\n", s);
  return 0;
}
