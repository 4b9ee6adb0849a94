#pragma once
// Read leases on files the store reads in place instead of copying them.
//
// While the lease holds, no opener (another program or this one) can write to the file or
// truncate it: the kernel first tells the holder and keeps the writer waiting until the holder
// lets go (at most /proc/sys/fs/lease-break-time, 45 s by default). `onBreak` runs then, on a
// thread of its own, and must copy what it needs and give the file up (close it or dup2 another
// file over its descriptor) before it returns. Renaming another file over the path or deleting
// it breaks nothing: the open file stays as it was.
//
// A lease is refused when the file is open for writing anywhere, when it belongs to another user
// (without CAP_LEASE), and on file systems that do not keep leases; callers then copy the file.
// Callers also keep to local file systems: on network and user-space ones a write made
// elsewhere need not break a lease here.
#include <functional>

namespace audio {

// `fd` must be open read-only. False when no lease can be had.
bool takeReadLease(int fd, std::function<void()> onBreak);
// Gives the lease of `fd` up and forgets its callback; call before closing fd.
void dropReadLease(int fd);

}  // namespace audio
