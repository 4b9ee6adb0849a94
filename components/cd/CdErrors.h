#pragma once
// Results of the CD layer, the numbers the recorder and the player report for CD failures.
namespace cd {

enum Result : int {
  Ok = 0,
  NotReady = -36,      // no readable table of contents (unreadable disc, missing or truncated image)
  InvalidTrack = -37,  // no such drive or audio track
  NoAudioTrack = -41,  // the disc holds no audio track
  DriveBusy = -42,     // another reader holds the drive
  ReadFailed = NotReady,  // a sector could not be read (also: the disc was taken out during a read)
};

}  // namespace cd
