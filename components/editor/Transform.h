#pragma once
// The editor control's Transform object: effects on the selection of the owning editor.
class AudioEditor2;

class EditorTransform {
public:
  explicit EditorTransform(AudioEditor2& editor) : editor_(editor) {}

private:
  [[maybe_unused]] AudioEditor2& editor_;
};
