#pragma once
// The editor control (the document, cursor, selection, open and save) placed on a form with its
// waveform view: `AudioEditor1` of the editor, one per deck of the overdub program. The control object lives as long as the
// form object; the view exists while the form is loaded and shows the control's document.
#include "components/editor/AudioEditor2.h"
#include "components/editor/view/WaveformView.h"
#include "platform/ui/Control.h"

class AudioEditorHost : public platform::ui::Control {
public:
  using Control::Control;
  ~AudioEditorHost() override;

  AudioEditor2& editor() { return editor_; }
  AudioEditor2* operator->() { return &editor_; }

  // The view's members the editor's windows use (each touch loads the form).
  WaveformView* view();
  ViewScale& HorizontalScale() { return view()->HorizontalScale(); }
  ViewScale& VerticalScale() { return view()->VerticalScale(); }
  ViewColors& Colors() { return view()->Colors(); }
  int ViewMode() { return editor_.ViewMode(); }
  void setViewMode(int mode);
  // The view's drawing as a BMP (Save Wave View as Image).
  int SaveViewImage(const QString& path) { return view()->SaveViewImage(path); }
  // Shows the control's document and selection now (after an open or a new document).
  void sync();

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onCreated() override;
  void onUnload() override;

private:
  AudioEditor2 editor_;
};

