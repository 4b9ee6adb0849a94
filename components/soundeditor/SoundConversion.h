#pragma once
// The sound editor's conversion engine: sound files read, optionally normalised and freed of DC
// offset, and written in the catalogue's kind, each under a new name. No window, no thread: the
// control runs it on its worker and turns its progress into events.
//
// Output names: the folder (or the source's own folder when none is set) + the source's name
// without its extension + the kind's extension. A name that exists already, the source itself
// included, is never replaced: the first free "name (2).ext", "name (3).ext", ... is taken.
// Every file is written under a temporary name in the target folder and renamed into place only
// when complete; a failed or stopped conversion leaves no partial file.
#include "components/audio/EncodeFormats.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

namespace soundeditor {

struct ConversionSettings {
  QString folder;         // "" = beside each source
  bool keepTags = false;  // copy the common tag fields where the kind holds tags
  int rate = 0;           // 0 = the source's
  int channels = 0;       // 0 = the source's
  int bits = 16;          // informative: the kind's encode mode sets the sample width
  bool normalise = false;
  float peakPercent = 100;
  bool removeDc = false;
  audio::EncodeFormats formats;
};

// The files of `folder` whose name ends in an extension we decode, by name, without subfolders
// or hidden files. Empty for a missing folder.
QStringList soundFilesIn(const QString& folder);

// The path a source converts to, as the header says; "" when the kind writes no file.
QString conversionTarget(const QString& source, const QString& folder, int kind);

// Converts one file; 0 or a SoundEditorError code. `progress` gets 0..99 while it works;
// `stop` ends it between blocks (ErrCancelled). *written receives the output path.
int convertSoundFile(const QString& source, const ConversionSettings& settings, const std::atomic<bool>& stop,
                     const std::function<void(int)>& progress, QString* written = nullptr);

// Test hook: called on the converting thread with each progress step before `progress` is, so
// that a test can stop a run at a known point of a known file. Empty to remove.
void setConversionProgressProbe(std::function<void(const QString& source, int percent)> probe);

}  // namespace soundeditor
