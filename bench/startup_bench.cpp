// How soon the real program is usable: it is started under the display of
// the run (Xvfb) with a data folder whose search-index cache already exists,
// several times, and each run reports the time from the start to the search
// tab's first painted frame and to the tab's edition index being ready (the
// search tab's report lines on standard error). Goal: ready in under 300 ms.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1400x900x24" bench/startup_bench
//   LUMENAR_BENCH_PROGRAM=path/to/bundle/lumenar bench/startup_bench
//
// Two starts are timed: the plain one, the workspace with its one search tab
// as every later start of the program shows it (the home's settings say the
// first-run tour was seen), and the standalone search page. A first,
// unmeasured run fills the cache of every edition in a new home; every
// measured run reads it. The floor is a bare GTK window (bench/startup_floor_window.cpp)
// started and timed the same way, to its first painted frame: what no
// start-up of a GTK program under this display can beat.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

// A returning user's home: the tour was seen, as after any first start.
fs::path benchHome() {
  static const fs::path home = [] {
    std::string pattern = (fs::temp_directory_path() / "lumenar-startup-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    const fs::path conf = fs::path(pattern) / ".local/share/lumenar/conf";
    fs::create_directories(conf);
    std::ofstream(conf / "settings.json") << "{\"tour.workspaceIntroSeen\": true}\n";
    return fs::path(pattern);
  }();
  return home;
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One start to time: the program, what its environment adds, and whether
// the run ends at the first frame or waits for the index as well.
struct Launch {
  std::string program;
  std::vector<std::string> environment;
  bool waitsForIndex = true;
  // Besides the report, what the run waits for before it ends the program.
  std::function<bool()> settled;
};

// The number of files directly in `folder` whose name passes `wanted`.
std::size_t filesIn(const fs::path& folder, const std::function<bool(const std::string&)>& wanted) {
  std::error_code error;
  std::size_t count = 0;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error) && wanted(it->path().filename().string())) ++count;
  }
  return count;
}

// Every Bible edition of the home has its index cache: the first run goes on
// until the program has written them all, as a user's first session does,
// so that no measured run builds an index in the background.
bool everyEditionCached() {
  const fs::path data = benchHome() / ".local/share/lumenar";
  const std::size_t editions = filesIn(data / "bibles", [](const std::string& name) {
    return name.starts_with("bible.") && name.ends_with(".ormax");
  });
  const std::size_t caches =
      filesIn(data / "cache/search-index", [](const std::string& name) { return name.ends_with(".json"); });
  return editions > 0 && caches >= editions;
}

// The workspace, or the search page with its own tab shown at once.
Launch programLaunch(bool searchPage) {
  std::vector<std::string> environment{"LUMENAR_TEST_SEARCH_REPORT=1"};
  if (searchPage) environment.emplace_back("LUMENAR_TEST_OPEN_SCREEN=search");
  return Launch{programPath(), std::move(environment), true};
}

Launch floorLaunch() { return Launch{LUMENAR_FLOOR_PROGRAM, {}, false}; }

// Starts the program with its report on a pipe, reads it until the frame
// (and the index) are reported, and ends the program.
RunTimes runOnce(const Launch& launch) {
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
  env.insert(env.end(), launch.environment.begin(), launch.environment.end());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = launch.program;
  char* argv[] = {program.data(), nullptr};
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned != 0) throw std::runtime_error("cannot start " + program);
  RunTimes times;
  std::optional<double> frame;
  std::optional<double> ready;
  const auto reported = [&] { return frame && (ready || !launch.waitsForIndex); };
  const auto finished = [&] { return reported() && (!launch.settled || launch.settled()); };
  const double timeoutMs = std::chrono::duration<double, std::milli>(kRunTimeout).count();
  // The report is read as it comes, with a deadline: a start that never
  // writes what the run waits for must not hold the bench for ever.
  std::string pending;
  char chunk[4096];
  while (!finished() && msSince(start) < timeoutMs) {
    pollfd readable{pipeFds[0], POLLIN, 0};
    // Once reported, the settled check is made every 50 ms.
    const double leftMs = std::max(1.0, timeoutMs - msSince(start));
    const int waitMs = static_cast<int>(reported() ? std::min(50.0, leftMs) : leftMs);
    if (::poll(&readable, 1, waitMs) <= 0) continue;
    const ssize_t count = ::read(pipeFds[0], chunk, sizeof chunk);
    if (count <= 0) break;
    pending.append(chunk, static_cast<std::size_t>(count));
    for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      const std::string text = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (!frame && text.find(" first-frame") != std::string::npos) frame = msSince(start);
      if (!ready && text.find(" index-ready ") != std::string::npos) ready = msSince(start);
    }
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(pipeFds[0]);
  if (!reported()) throw std::runtime_error(program + " never reported what the run waits for");
  if (!finished()) throw std::runtime_error(program + " never settled");
  times.firstFrameMs = *frame;
  times.indexReadyMs = ready.value_or(0);
  return times;
}

// The average and the worst of one time over the runs.
struct Spread {
  double total = 0;
  double worst = 0;
  int runs = 0;

  void add(double ms) {
    total += ms;
    worst = std::max(worst, ms);
    ++runs;
  }
  double average() const { return runs == 0 ? 0 : total / runs; }
};

void BM_StartupToSearchIndexReady(benchmark::State& state) {
  const bool searchPage = state.range(0) == 1;
  static RunTimes warmUp;
  static std::string warmUpFailure;
  static const bool warmedUp = [] {
    Launch first = programLaunch(false);
    first.settled = &everyEditionCached;
    try {
      warmUp = runOnce(first);
    } catch (const std::exception& e) {
      warmUpFailure = std::string("the first run did not write every index cache: ") + e.what();
    }
    return true;
  }();
  (void)warmedUp;
  if (!warmUpFailure.empty()) {
    state.SkipWithError(warmUpFailure.c_str());
    return;
  }
  Spread frame;
  Spread ready;
  for (auto _ : state) {
    const RunTimes times = runOnce(programLaunch(searchPage));
    state.SetIterationTime(times.indexReadyMs / 1000.0);
    frame.add(times.firstFrameMs);
    ready.add(times.indexReadyMs);
  }
  state.counters["first_frame_ms"] = frame.average();
  state.counters["first_frame_worst_ms"] = frame.worst;
  state.counters["index_ready_ms"] = ready.average();
  state.counters["index_ready_worst_ms"] = ready.worst;
  state.counters["cold_index_ready_ms"] = warmUp.indexReadyMs;
}
// 0: the workspace, 1: the standalone search page.
BENCHMARK(BM_StartupToSearchIndexReady)
    ->ArgName("search_page")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_BareGtkWindowFloor(benchmark::State& state) {
  Spread frame;
  for (auto _ : state) {
    const RunTimes times = runOnce(floorLaunch());
    state.SetIterationTime(times.firstFrameMs / 1000.0);
    frame.add(times.firstFrameMs);
  }
  state.counters["first_frame_ms"] = frame.average();
  state.counters["first_frame_worst_ms"] = frame.worst;
}
BENCHMARK(BM_BareGtkWindowFloor)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
