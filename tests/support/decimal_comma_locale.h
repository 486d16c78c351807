#pragma once

// Switches the process to a locale whose numbers take a decimal comma, for
// tests that check that no number follows the process locale (GTK sets it
// from the desktop's). No installed locale is needed: the guard compiles
// one with localedef from a definition of the numeric category alone, into
// a folder of its own that LOCPATH names while the guard lives.
//
//   DecimalCommaLocale comma;
//   ASSERT_TRUE(comma.active()) << comma.error();
//   ... std::snprintf(..., "%.1f", 1.5) now gives "1,5" ...

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/temp_folder.h"

extern char** environ;

namespace lumenar {

class DecimalCommaLocale {
 public:
  DecimalCommaLocale() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    saved_ = current ? current : "C";
    if (const char* path = std::getenv("LOCPATH")) savedPath_ = path;
    folder_.write("comma.def", "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n");
    if (!compile()) return;
    ::setenv("LOCPATH", folder_.path().c_str(), 1);
    switched_ = std::setlocale(LC_ALL, "comma") != nullptr;
    char text[16] = {};
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    if (!switched_) {
      error_ = "the compiled locale cannot be switched to";
    } else if (std::string(text) != "1,5") {
      error_ = "the compiled locale writes 1.5 as " + std::string(text);
    }
  }
  ~DecimalCommaLocale() {
    std::setlocale(LC_ALL, saved_.c_str());
    if (savedPath_) {
      ::setenv("LOCPATH", savedPath_->c_str(), 1);
    } else {
      ::unsetenv("LOCPATH");
    }
  }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  bool active() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  bool compile() {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = "localedef";
    std::string force = "-c";
    std::string input = "-i";
    std::string source = folder_.path("comma.def");
    std::string output = folder_.path("comma");
    char* argv[] = {program.data(), force.data(), input.data(), source.data(), output.data(), nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, "localedef", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      error_ = "localedef cannot be started";
      return false;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // With -c, warnings about the categories left out end in status 1.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1 || !folder_.exists("comma/LC_NUMERIC")) {
      error_ = "localedef did not compile the locale";
      return false;
    }
    return true;
  }

  TempFolder folder_;
  std::string saved_;
  std::optional<std::string> savedPath_;
  bool switched_ = false;
  std::string error_;
};

}  // namespace lumenar
