#pragma once

namespace tapbrawl_test {

// Kills this process at a chosen disk sync, the way a dying battery or a
// killed game would meet the store: the test executable that links
// KillAtSync.cpp takes the place of the C library's fsync and fdatasync
// (SQLite's only ways to the disk), counts the syncs made after Arm, and
// sends itself SIGKILL right after the Nth has returned, so everything that
// sync made durable is on the disk and nothing after it. Meant for a forked
// child: Arm there, never in the test process itself.
class KillAtSync {
 public:
  // Counts from 0 again; `n` above 0 kills right after the nth sync from
  // now, 0 only counts.
  static void Arm(int n);
  // Syncs made since Arm.
  static int Count();
};

}  // namespace tapbrawl_test
