/*
 * Forwards each fsync and fdatasync to the next definition in link order, then passes the result
 * through one counter both share.
 */
#include "tests/support/KillAtSync.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

namespace tapbrawl_test {
namespace {

int killAt = 0;
int syncs = 0;
bool armed = false;

using SyncFunction = int (*)(int);

// RTLD_NEXT skips this executable's own definition; a plain lookup could find it and recurse
// forever.
SyncFunction Next(const char* name) { return reinterpret_cast<SyncFunction>(dlsym(RTLD_NEXT, name)); }

int Synced(int result) {
  if (!armed) return result;
  // Failed syncs count too; the increment comes first, so a killAt of 0 never matches.
  if (++syncs == killAt) kill(getpid(), SIGKILL);
  return result;
}

}  // namespace

void KillAtSync::Arm(int n) {
  killAt = n;
  syncs = 0;
  armed = true;
}

int KillAtSync::Count() { return syncs; }

}  // namespace tapbrawl_test

// Found before the C library's by every shared library of the process.
extern "C" int fsync(int fd) {
  static const auto real = tapbrawl_test::Next("fsync");
  return tapbrawl_test::Synced(real(fd));
}

extern "C" int fdatasync(int fd) {
  static const auto real = tapbrawl_test::Next("fdatasync");
  return tapbrawl_test::Synced(real(fd));
}
