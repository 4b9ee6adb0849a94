#include "components/editor/AudioEditorHost.h"

#include <QVBoxLayout>


WaveformView* AudioEditorHost::view() {
  widget();
  return editor_.view();
}

void AudioEditorHost::setViewMode(int mode) { editor_.setViewMode(mode); }

// The control's own view is placed in a frame on the form; the control keeps it across unloads.
QWidget* AudioEditorHost::createWidget(QWidget* parent) {
  auto* frame = new QWidget(parent);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  if (WaveformView* v = editor_.view()) {
    layout->addWidget(v);
    v->show();
  }
  return frame;
}

void AudioEditorHost::onCreated() { sync(); }

// The frame goes with the form's controls; the view stays with the control for the next load.
void AudioEditorHost::onUnload() {
  if (WaveformView* v = editor_.view()) {
    v->hide();
    v->setParent(nullptr);
  }
}

AudioEditorHost::~AudioEditorHost() = default;

void AudioEditorHost::sync() {
  editor_.syncView();
  if (WaveformView* v = editor_.view()) v->refresh();
}

