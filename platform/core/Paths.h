#pragma once
// Drives and paths. Programs build paths the desktop way ("X:\Quorvel_PRO\Effects\"); here a drive
// letter maps to a directory (by default C is the user's home). Paths held by the programs are
// native paths; toNative() turns a drive path into one, toDisplay() shows a native path back.
#include <QString>

namespace platform::paths {

// Directory behind a drive letter: $SUITE_DRIVE_<L> if set, else the setting
// SOFTWARE\AudioSuite\Drives\<L>, else the home folder for C; "" for an unmapped letter.
QString driveRoot(QChar letter);
// The drive letter whose directory holds the native path (the longest match); 'C' when none does.
QChar driveOf(const QString& nativePath);
// "C:\Quorvel_PRO\x.wav" -> "<root of C>/Quorvel_PRO/x.wav"; a path without a drive only has its
// backslashes turned into slashes. A trailing separator is kept.
QString toNative(const QString& drivePath);
// The reverse, for display: a native path inside a mapped drive as "C:\...", otherwise unchanged.
QString toDisplay(const QString& nativePath);
// Folder + name with exactly one separator between them.
QString join(const QString& folder, const QString& name);
// The folder of the running executable ($SUITE_PROGRAM_DIR overrides, for tests).
QString programFolder();
// A file shipped beside the programs.
QString programFile(const QString& name);
// Private per-user folder (mode 0700) for the fixed scratch files the programs would put at the
// root of drive C: $SUITE_SCRATCH_DIR, else $XDG_RUNTIME_DIR/audio-suite, else ~/.cache/audio-suite/scratch.
QString scratchFolder();
QString scratchFile(const QString& name);

}  // namespace platform::paths
