#pragma once

// The crash tests' children: this test executable started again with other
// arguments, its standard output into a pipe that the test reads.

#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace lumenar::faults {

struct SpawnedChild {
  pid_t pid = -1;
  // The reading end of the child's standard output.
  int output = -1;
};

// Throws std::system_error when the child cannot be started.
inline SpawnedChild spawnThisExecutable(std::vector<std::string> args) {
  int out[2];
  if (::pipe(out) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  args.insert(args.begin(), "/proc/self/exe");
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  SpawnedChild child;
  const int spawned = ::posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    throw std::system_error(spawned, std::generic_category(), "posix_spawn");
  }
  child.output = out[0];
  return child;
}

}  // namespace lumenar::faults
