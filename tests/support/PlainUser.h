#pragma once

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

namespace tapbrawl_test {

// Root passes every permission check, so to a test run as root (a container,
// a CI runner) a read-only file or folder means nothing. These take away the
// capabilities that let it (overriding permissions, reading any folder), so
// that the test sees permissions as a player's game would. For other users
// they change nothing: such users never had those capabilities.
inline constexpr std::initializer_list<int> kFileOverrides = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};

// While it lives, this thread does without the file overrides (they stay
// permitted, so they come back when it ends).
class PlainUser {
 public:
  PlainUser() {
    if (Get(saved_)) {
      __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
      for (int cap : kFileOverrides) lowered[cap / 32].effective &= ~(1u << (cap % 32));
      Set(lowered);
    }
  }
  ~PlainUser() { Set(saved_); }
  PlainUser(const PlainUser&) = delete;
  PlainUser& operator=(const PlainUser&) = delete;

 private:
  static bool Get(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
  }
  static void Set(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    syscall(SYS_capset, &header, data);
  }

  __user_cap_data_struct saved_[2] = {};
};

// Runs `command` with /bin/sh in a child that, and whatever it starts, has
// no file overrides (they leave its bounding set, so starting a program as
// root does not bring them back). Returns the wait status, as std::system.
inline int SystemAsPlainUser(const std::string& command) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    for (int cap : kFileOverrides) prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return status;
}

}  // namespace tapbrawl_test
