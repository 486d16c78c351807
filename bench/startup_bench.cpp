// How soon the real program is usable: it is started under the display of
// the run (Xvfb) with a data folder whose search-index cache already exists,
// several times, and each run reports the time from the start to the search
// tab's first painted frame and to the tab's edition index being ready (the
// search tab's report lines on standard error). Goal: ready in under 300 ms.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1400x900x24" bench/startup_bench
//   LUMENAR_BENCH_PROGRAM=path/to/bundle/lumenar bench/startup_bench
//
// A first, unmeasured run fills the cache in a new home; every measured run
// reads it.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kRunTimeout = std::chrono::seconds(120);

struct RunTimes {
  double firstFrameMs = 0;
  double indexReadyMs = 0;
};

std::string programPath() {
  if (const char* path = std::getenv("LUMENAR_BENCH_PROGRAM")) return path;
  return LUMENAR_BUNDLE_PROGRAM;
}

fs::path benchHome() {
  static const fs::path home = [] {
    std::string pattern = (fs::temp_directory_path() / "lumenar-startup-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return fs::path(pattern);
  }();
  return home;
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Starts the program with its report on a pipe, reads it until the index
// is ready, and ends the program.
RunTimes runOnce() {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (std::string(*e).rfind("HOME=", 0) != 0) env.emplace_back(*e);
  }
  env.push_back("HOME=" + benchHome().string());
  env.push_back("LUMENAR_TEST_SEARCH_REPORT=1");
  // The search page with its one tab, shown at once.
  env.push_back("LUMENAR_TEST_OPEN_SCREEN=search");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = programPath();
  char* argv[] = {program.data(), nullptr};
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned != 0) throw std::runtime_error("cannot start " + program);
  FILE* report = ::fdopen(pipeFds[0], "r");
  RunTimes times;
  std::optional<double> frame;
  std::optional<double> ready;
  char line[4096];
  while ((!frame || !ready) && msSince(start) < std::chrono::duration<double, std::milli>(kRunTimeout).count() &&
         std::fgets(line, sizeof line, report)) {
    const std::string text(line);
    if (!frame && text.find(" first-frame") != std::string::npos) frame = msSince(start);
    if (!ready && text.find(" index-ready ") != std::string::npos) ready = msSince(start);
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::fclose(report);
  if (!frame || !ready) throw std::runtime_error("the program never reported its first frame and index");
  times.firstFrameMs = *frame;
  times.indexReadyMs = *ready;
  return times;
}

void BM_StartupToSearchIndexReady(benchmark::State& state) {
  static const RunTimes warmUp = runOnce();
  const fs::path cache = benchHome() / ".local/share/lumenar/cache/search-index";
  if (!fs::exists(cache) || fs::is_empty(cache)) {
    state.SkipWithError("the first run left no search-index cache");
    return;
  }
  double frameTotal = 0;
  double readyTotal = 0;
  double readyWorst = 0;
  for (auto _ : state) {
    const RunTimes times = runOnce();
    state.SetIterationTime(times.indexReadyMs / 1000.0);
    frameTotal += times.firstFrameMs;
    readyTotal += times.indexReadyMs;
    readyWorst = std::max(readyWorst, times.indexReadyMs);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["first_frame_ms"] = frameTotal / runs;
  state.counters["index_ready_ms"] = readyTotal / runs;
  state.counters["index_ready_worst_ms"] = readyWorst;
  state.counters["cold_index_ready_ms"] = warmUp.indexReadyMs;
}
BENCHMARK(BM_StartupToSearchIndexReady)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
