#pragma once
// The editor control's FileInfo object: the document's format. With nothing loaded it gives the
// format of the empty document (the last New, else 44100 Hz stereo).
class AudioEditor2;

class EditorFileInfo {
public:
  explicit EditorFileInfo(AudioEditor2& editor) : editor_(editor) {}
  int SampleRate() const;
  int Channels() const;
  // Kept as given; written files carry no extra chunks either way.
  bool SaveExtraInfoEnabled() const { return extraInfo_; }
  void setSaveExtraInfoEnabled(bool on) { extraInfo_ = on; }

private:
  AudioEditor2& editor_;
  bool extraInfo_ = false;
};
