#pragma once

// A local HTTPS server for tests that reach a download server: the Python
// server of tests/modules_e2e on 127.0.0.1, with a certificate authority
// that openssl makes for the run ("ca.pem" in the work folder; "other-ca.pem"
// signed nothing). The test executable defines LUMENAR_PYTHON3,
// LUMENAR_HTTPS_TEST_SERVER and LUMENAR_OPENSSL.
//
//   LocalServer server;
//   server.start();                      // a fatal failure when it cannot
//   server.put("modules/a.gz", bytes);   // served as /modules/a.gz
//   CurlHttpsClient client(loop, HttpsClientOptions{server.work("ca.pem")});

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

extern char** environ;

namespace lumenar {

// The server process and its folders: served/ holds what it serves, work/
// its certificates and request log. It is stopped when the value goes.
struct LocalServer {
  TempFolder folder;
  pid_t pid = -1;
  int port = 0;

  LocalServer() = default;
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;
  ~LocalServer() { stop(); }

  std::string served(const std::string& relative = "") const { return folder.path("served/" + relative); }
  std::string work(const std::string& relative) const { return folder.path("work/" + relative); }
  std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port) + path; }

  void start() {
    folder.mkdir("served/modules");
    folder.mkdir("work");
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args = {LUMENAR_PYTHON3, LUMENAR_HTTPS_TEST_SERVER, served(), work(""),
                                     LUMENAR_OPENSSL};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ASSERT_EQ(spawned, 0) << "cannot start " << LUMENAR_PYTHON3;
    FILE* stream = ::fdopen(out[0], "r");
    char line[128] = {};
    ASSERT_NE(std::fgets(line, sizeof line, stream), nullptr) << "the server did not start";
    std::fclose(stream);
    ASSERT_EQ(std::sscanf(line, "port %d", &port), 1) << line;
  }

  void stop() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
  }

  std::vector<std::string> requests() const {
    std::ifstream in(work("requests.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  void put(const std::string& relative, const std::string& bytes) const {
    std::ofstream(served(relative), std::ios::binary | std::ios::trunc) << bytes;
  }
  void remove(const std::string& relative) const { std::filesystem::remove(served(relative)); }
};

}  // namespace lumenar
