#pragma once
// The text-to-speech object of the text-to-audio window, over the espeak-ng program (started
// with an argument vector; the text goes in on its standard input, never on a command line).
// It lists the installed voices and the sample formats it writes, and speaks a text into a WAV
// file at the chosen rate, sample size and channel count.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QProcess;

namespace quorvel {

class TextToSpeech {
public:
  // Lists the voices of the speech program (none when it is missing).
  TextToSpeech();
  ~TextToSpeech();
  TextToSpeech(const TextToSpeech&) = delete;
  TextToSpeech& operator=(const TextToSpeech&) = delete;

  int VoiceCount() const { return int(voices_.size()); }
  QString VoiceName(int index) const;
  void setVoiceIdx(int index) { voice_ = index; }
  // 0 WAV, 1 MP3, 2 WMA, 3 OGG, 4 VOX, 5 AU, 6 AIFF, 7 MP4, 8 FLAC; only WAV is written.
  void setFileFormat(int format) { fileFormat_ = format; }
  int WaveFormatCount() const;
  void setWaveFormatIdx(int index) { waveFormat_ = index; }
  QString WaveFormatName() const;

  // Speaks `text` into the file `path` (the third argument is unused); returns when the file is
  // complete. True on success; otherwise the file stands as it was and LastError() says why.
  bool SpeakToFile(const QString& text, const QString& path, int flags = 0);
  // Stops speech in progress (there is none outside SpeakToFile).
  void StopSpeech();
  QString LastError() const { return lastError_; }

  // The word being spoken (character position, length); speech into a file raises none.
  std::function<void(int, int)> OnTTSWord;

  // Where the speech program is looked for: a name on PATH or a path ("espeak-ng" by default).
  static void setProgram(const QString& program);
  static QString program();

  struct WaveFormat {
    int rate, bits, channels;
  };
  static const std::vector<WaveFormat>& waveFormats();

private:
  struct Voice {
    QString id, name;
    int priority;
  };
  void listVoices();
  bool fail(const QString& why);
  bool speakRaw(const QString& text, const QString& exe, const QString& rawPath);
  bool writeConverted(const QString& rawPath, const QString& outPath, const WaveFormat& format);
  std::vector<Voice> voices_;
  int voice_ = 0, fileFormat_ = 0, waveFormat_ = 0;
  QProcess* running_ = nullptr;
  QString lastError_;
};

}  // namespace quorvel
