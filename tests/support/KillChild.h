#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tapbrawl_test {

// Runs `work` in a forked child and kills it with SIGKILL at the moment it
// calls the `killHere` it is given (which never returns). Returns the
// child's wait status; a child that ends without calling `killHere`, or a
// fork or pipe that fails, gives -1.
inline int KillChildWhereItSays(const std::function<void(const std::function<void()>& killHere)>& work) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    close(ready[0]);
    const int fd = ready[1];
    work([fd] {
      const char byte = 1;
      if (write(fd, &byte, 1) != 1) _exit(3);
      for (;;) pause();
    });
    _exit(0);
  }
  close(ready[1]);
  char byte = 0;
  const bool signalled = read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  if (signalled) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  return signalled ? status : -1;
}

}  // namespace tapbrawl_test
