#pragma once

// The id of a process that ran and is gone (started, ended and reaped), for
// tests of what belongs to no running process. Its id is not reused before
// the system has gone through every other free one.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumenar {

inline pid_t finishedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

}  // namespace lumenar
