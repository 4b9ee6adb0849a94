#pragma once
// A stand-in for the main window around a real editor control: the document, the work drive and
// the windows the tools menu opens (small forms that only show themselves).
#include "components/editor/AudioEditor2.h"
#include "shared/effects/EffectHost.h"
#include "editor/tools/windows/ToolsHost.h"
#include "platform/ui/testing/UiTest.h"
#include "testsupport/Signals.h"

#include <QDir>
#include <map>
#include <memory>

namespace quorvel::test {

using namespace platform::ui;

// A window of another part of the editor, as far as the tools menu sees it.
class StandInForm : public Form {
public:
  StandInForm(const QString& name, const QString& caption) : Form(name), caption_(caption) {}

protected:
  void Design() override { setCaption(caption_); }

private:
  QString caption_;
};

class TestHost : public editor::EffectHost, public ToolsHost {
public:
  explicit TestHost(const QString& workFolder) {
    editor_.setTempDirectory(workFolder);
    add(ToolWindow::AlbumMaker, "frmJoiner", "Album maker");
    add(ToolWindow::VisualChopper, "frmMarkers", "Chopper");
    add(ToolWindow::SampleAndLoop, "frmJoiner2", "Sample and Loop");
    add(ToolWindow::TimedRecording, "frmSetup", "Timed Recording within the Editor");
    add(ToolWindow::CrackleFilter, "frmCrakleFilter", "Crackle");
    add(ToolWindow::ClickRemover, "frmSpeed", "Clicks");
    add(ToolWindow::Effects, "frmEffects", "Effect setting...");
  }
  ~TestHost() override {
    for (auto& [_, f] : windows_) f->Unload();
  }

  AudioEditor2& AudioEditor1() override { return editor_; }
  void Stop() override {}
  void select_it() override {}
  QChar strTempDrive() const override { return 'C'; }
  QString txtFile_Name() const override { return filePath; }
  Form* toolWindow(ToolWindow which) override { return windows_.at(which).get(); }
  QString strFilePath() const override { return filePath; }

  Form& window(ToolWindow which) { return *windows_.at(which); }
  // Names of the stand-in windows now visible.
  QStringList visibleWindows() const {
    QStringList v;
    for (auto& [_, f] : windows_)
      if (f->Loaded() && f->Visible()) v << f->Name();
    return v;
  }

  QString filePath;

private:
  void add(ToolWindow w, const QString& name, const QString& caption) {
    windows_[w] = std::make_unique<StandInForm>(name, caption);
  }
  AudioEditor2 editor_;
  std::map<ToolWindow, std::unique_ptr<StandInForm>> windows_;
};

}  // namespace quorvel::test
