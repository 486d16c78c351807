// How soon the real program answers a person who types at once: it is
// started under the display of the run (Xvfb) with a data folder whose
// search-index caches already exist, several times. As soon as the search tab
// marks its first painted frame (LUMENAR_TEST_SEARCH_MARKS, one of the
// program's test hooks), the run types "the" and Enter through the X server
// (xdotool, the real key path) and stops at the frame that paints the first
// result rows. Each run also notes when the tab's edition index was
// ready and, in the editions benchmark, the program's resident memory once it
// has gone idle after those results.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1400x900x24" bench/startup_bench
//   LUMENAR_BENCH_PROGRAM=path/to/bundle/lumenar bench/startup_bench
//
// BM_StartupToTypedSearchPainted: the factory data folder, the workspace
// with its one search tab as every later start shows it (the home's
// settings say the first-run tour was seen), and the standalone search page.
// BM_StartupWithEditions: 1, 4 and 16 editions in bibles/ (the factory KJV
// alone, then KJV, WEB and copies of them under keys of their own).
// BM_TwentySearchTabsOpenedThenClosed: the memory a run gives back once the
// search tabs it opened are closed, against what it held before them.
// A first, unmeasured run of each home fills the cache of every edition;
// every measured run reads it. The floor is a bare GTK window
// (bench/startup_floor_window.cpp) started the same way and timed to its
// map: what no start-up of a GTK program under this display can beat. It is
// started once after each timed run, and the ratio to its map is taken run
// by run.
//
// Each time is given as its median, least and greatest over the runs.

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
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kRunTimeout = std::chrono::seconds(120);
constexpr auto kIdleTimeout = std::chrono::seconds(30);
constexpr const char* kTypedQuery = "the";
// A typed search with no rows this long after its keys and the index is
// counted as dropped, and the run ends.
constexpr double kDroppedAfterMs = 10000;

struct RunTimes {
  double firstFrameMs = 0;
  double indexReadyMs = 0;
  double rowsPaintedMs = 0;
  double mappedMs = 0;
  double idleRssMb = 0;
  bool dropped = false;
};

std::string programPath() {
  if (const char* path = std::getenv("LUMENAR_BENCH_PROGRAM")) return path;
  return LUMENAR_BUNDLE_PROGRAM;
}

fs::path newHome() {
  std::string pattern = (fs::temp_directory_path() / "lumenar-startup-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  const fs::path conf = fs::path(pattern) / ".local/share/lumenar/conf";
  fs::create_directories(conf);
  // A returning user's home: the tour was seen, as after any first start.
  std::ofstream(conf / "settings.json") << "{\"tour.workspaceIntroSeen\": true}\n";
  return fs::path(pattern);
}

fs::path dataOf(const fs::path& home) { return home / ".local/share/lumenar"; }

// The factory home: the program seeds its content at the first start.
const fs::path& factoryHome() {
  static const fs::path home = newHome();
  return home;
}

// A copy of a factory edition under a key, abbreviation and name of its own.
void writeEditionCopy(const fs::path& source, const fs::path& bibles, const std::string& id, int copy) {
  std::ifstream in(source, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string document = text.str();
  const std::string suffix = std::to_string(copy);
  const auto replaceField = [&document](const std::string& field, const std::string& add) {
    const std::string marker = "\n  " + field + ": \"";
    const std::size_t at = document.find(marker);
    if (at == std::string::npos) throw std::runtime_error("no " + field + " in the factory edition");
    const std::size_t close = document.find('"', at + marker.size());
    document.insert(close, add);
  };
  replaceField("id", suffix);
  replaceField("abbr", suffix);
  replaceField("name", " " + suffix);
  replaceField("title", " " + suffix);
  std::ofstream(bibles / ("bible." + id + suffix + ".ormax"), std::ios::binary) << document;
}

// A home with `editions` Bible editions: KJV alone, or KJV, WEB and copies
// of the two taken in turn.
const fs::path& editionsHome(int editions) {
  static std::map<int, fs::path> homes;
  if (auto found = homes.find(editions); found != homes.end()) return found->second;
  const fs::path home = newHome();
  const fs::path factory = fs::path(LUMENAR_SOURCE_DIR) / "assets/content";
  const fs::path bibles = dataOf(home) / "bibles";
  fs::create_directories(bibles);
  for (const fs::directory_entry& entry : fs::directory_iterator(factory / "conf")) {
    fs::copy_file(entry.path(), dataOf(home) / "conf" / entry.path().filename(), fs::copy_options::overwrite_existing);
  }
  for (const char* file : {"bible-books.en.ormax", "bible-books.fr.ormax", "bible-books.pt.ormax", "bible.en.kjv.ormax"}) {
    fs::copy_file(factory / "bibles" / file, bibles / file);
  }
  if (editions > 1) {
    fs::copy_file(factory / "bibles/bible.en.web.ormax", bibles / "bible.en.web.ormax");
    fs::copy_file(factory / "bibles/bible-notes.en.web.ormax", bibles / "bible-notes.en.web.ormax");
  }
  for (int copy = 2; copy < editions; ++copy) {
    const bool kjv = copy % 2 == 0;
    writeEditionCopy(factory / "bibles" / (kjv ? "bible.en.kjv.ormax" : "bible.en.web.ormax"), bibles,
                     kjv ? "en.kjv" : "en.web", copy);
  }
  return homes.emplace(editions, home).first->second;
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One start to time: the program, its home, what its environment adds, and
// what the run waits for before it ends the program.
struct Launch {
  std::string program;
  fs::path home;
  std::vector<std::string> environment;
  // The floor reports its map and first frame, the program its frame, index
  // and, when the run types, the typed search's rows.
  bool isFloor = false;
  bool typesAtOnce = true;
  bool measuresIdleMemory = false;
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
bool everyEditionCached(const fs::path& home) {
  const std::size_t editions = filesIn(dataOf(home) / "bibles", [](const std::string& name) {
    return name.starts_with("bible.") && name.ends_with(".ormax");
  });
  const std::size_t caches =
      filesIn(dataOf(home) / "cache/search-index", [](const std::string& name) { return name.ends_with(".json"); });
  return editions > 0 && caches >= editions;
}

// The workspace, or the search page with its own tab shown at once.
Launch programLaunch(const fs::path& home, bool searchPage) {
  std::vector<std::string> environment{"LUMENAR_TEST_SEARCH_MARKS=1"};
  if (searchPage) environment.emplace_back("LUMENAR_TEST_OPEN_SCREEN=search");
  Launch launch;
  launch.program = programPath();
  launch.home = home;
  launch.environment = std::move(environment);
  return launch;
}

Launch floorLaunch() {
  Launch launch;
  launch.program = LUMENAR_FLOOR_PROGRAM;
  launch.home = factoryHome();
  launch.isFloor = true;
  launch.typesAtOnce = false;
  return launch;
}

pid_t spawn(const std::vector<std::string>& arguments, char* const* envp, posix_spawn_file_actions_t* actions) {
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp) != 0) {
    throw std::runtime_error("cannot start " + arguments[0]);
  }
  return pid;
}

// Types the query and Enter into the program's window as a person at the
// keyboard would, as soon as the window is there: one key press and release
// each, by the X server's test extension, from one xdotool process (a second
// process would add its own start to the time measured).
pid_t typeAtOnce(pid_t program) {
  std::vector<std::string> arguments{"xdotool", "search", "--sync", "--onlyvisible", "--pid", std::to_string(program),
                                     "--class", ".", "windowfocus", "--sync", "key", "--delay", "1"};
  // The query's letters are their own key names.
  for (const char letter : std::string_view(kTypedQuery)) arguments.emplace_back(1, letter);
  arguments.emplace_back("Return");
  return spawn(arguments, environ, nullptr);
}

// The process's user and system time in clock ticks, or -1.
long cpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return utime + stime;
}

double residentMb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// The resident memory once the program has used no processor time for half
// a second (or after kIdleTimeout).
double idleResidentMb(pid_t pid) {
  const Clock::time_point start = Clock::now();
  long last = cpuTicks(pid);
  int quiet = 0;
  while (quiet < 5 && Clock::now() - start < kIdleTimeout) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long now = cpuTicks(pid);
    quiet = now == last ? quiet + 1 : 0;
    last = now;
  }
  return residentMb(pid);
}

// A program started with its standard error (its marks) on a pipe.
struct Started {
  pid_t pid = 0;
  int marks = -1;
};

// Starts the program in `home`, the run's environment with what the launch
// adds, its marks on a pipe.
Started startWithMarks(const std::string& program, const fs::path& home, const std::vector<std::string>& environment) {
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
  env.push_back("HOME=" + home.string());
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  Started started;
  try {
    started.pid = spawn({program}, envp.data(), &actions);
  } catch (...) {
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    throw;
  }
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  started.marks = pipeFds[0];
  return started;
}

// Starts the program with its marks (standard error) on a pipe, reads them
// until what the run waits for is marked, and ends the program.
RunTimes runOnce(const Launch& launch) {
  const Clock::time_point start = Clock::now();
  const Started started = startWithMarks(launch.program, launch.home, launch.environment);
  const pid_t pid = started.pid;
  const int marks = started.marks;
  std::optional<double> mapped;
  std::optional<double> frame;
  std::optional<double> ready;
  std::optional<double> rows;
  std::optional<pid_t> typist;
  std::optional<double> typed;
  const auto dropped = [&] {
    return launch.typesAtOnce && frame && ready && !rows && typed && msSince(start) - std::max(*typed, *ready) > kDroppedAfterMs;
  };
  const auto reported = [&] {
    return launch.isFloor ? mapped && frame : frame && ready && (rows || !launch.typesAtOnce);
  };
  const auto finished = [&] { return reported() && (!launch.settled || launch.settled()); };
  const double timeoutMs = std::chrono::duration<double, std::milli>(kRunTimeout).count();
  // The report is read as it comes, with a deadline: a start that never
  // writes what the run waits for must not hold the bench for ever.
  std::string pending;
  char chunk[4096];
  int typistStatus = 0;
  while (!finished() && !dropped() && msSince(start) < timeoutMs) {
    if (typist && !typed && ::waitpid(*typist, &typistStatus, WNOHANG) == *typist) typed = msSince(start);
    pollfd readable{marks, POLLIN, 0};
    // Once reported or typed, the checks are made every 50 ms.
    const double leftMs = std::max(1.0, timeoutMs - msSince(start));
    const int waitMs = static_cast<int>(reported() || (typist && !rows) ? std::min(50.0, leftMs) : leftMs);
    if (::poll(&readable, 1, waitMs) <= 0) continue;
    const ssize_t count = ::read(marks, chunk, sizeof chunk);
    if (count <= 0) break;
    pending.append(chunk, static_cast<std::size_t>(count));
    for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      const std::string text = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (!mapped && text.find("floor mapped") != std::string::npos) mapped = msSince(start);
      if (!frame && text.find(" first-frame") != std::string::npos) {
        frame = msSince(start);
        if (launch.typesAtOnce) typist = typeAtOnce(pid);
      }
      if (!ready && text.find(" index-ready ") != std::string::npos) ready = msSince(start);
      if (!rows && text.find(" rows-painted ") != std::string::npos) rows = msSince(start);
    }
  }
  RunTimes times;
  times.dropped = dropped();
  if ((reported() || times.dropped) && launch.measuresIdleMemory) times.idleRssMb = idleResidentMb(pid);
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (typist && !typed) ::waitpid(*typist, &status, 0);
  ::close(marks);
  if (times.dropped) {
    times.firstFrameMs = *frame;
    times.indexReadyMs = *ready;
    return times;
  }
  if (!reported()) {
    throw std::runtime_error(launch.program + " never reported " +
                             (!frame ? "its first frame" : !ready ? "its index ready" : "the typed search's rows"));
  }
  if (!finished()) throw std::runtime_error(launch.program + " never settled");
  times.mappedMs = mapped.value_or(0);
  times.firstFrameMs = *frame;
  times.indexReadyMs = ready.value_or(0);
  times.rowsPaintedMs = rows.value_or(0);
  return times;
}

// One figure over the runs: median, least and greatest.
struct Spread {
  std::vector<double> values;

  void add(double value) { values.push_back(value); }
  double median() const {
    if (values.empty()) return 0;
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t mid = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
  }
  double least() const { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }
  double greatest() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }

  void report(benchmark::State& state, const std::string& name) const {
    state.counters[name] = median();
    state.counters[name + "_min"] = least();
    state.counters[name + "_max"] = greatest();
  }
};

// The first run of a home, unmeasured, until every edition's cache is
// written; an empty text when it went well.
std::string warmUp(const fs::path& home) {
  static std::map<fs::path, std::string> failures;
  if (auto found = failures.find(home); found != failures.end()) return found->second;
  Launch first = programLaunch(home, false);
  first.typesAtOnce = false;
  first.settled = [home] { return everyEditionCached(home); };
  std::string failure;
  try {
    runOnce(first);
  } catch (const std::exception& e) {
    failure = std::string("the first run did not write every index cache: ") + e.what();
  }
  return failures.emplace(home, failure).first->second;
}

// The home warmed up; false, the benchmark skipped with the reason, when
// its first run failed.
bool warmedUp(benchmark::State& state, const fs::path& home) {
  const std::string failure = warmUp(home);
  if (failure.empty()) return true;
  state.SkipWithError(failure.c_str());
  return false;
}

// The timed runs of one launch, as counters: exec to the first frame, to
// the index ready and to the typed search's first rows painted, and the idle
// memory when the launch measures it. Each run is followed by one start of
// the floor, whose map is the run's floor: the machine's load changes over
// a run of the whole benchmark, and each ratio compares starts made under
// the same load.
void timeRuns(benchmark::State& state, const Launch& launch) {
  if (!warmedUp(state, launch.home)) return;
  Spread frame;
  Spread ready;
  Spread rows;
  Spread memory;
  Spread floor;
  Spread rowsOverFloor;
  int dropped = 0;
  for (auto _ : state) {
    RunTimes times;
    RunTimes floorTimes;
    try {
      times = runOnce(launch);
      floorTimes = runOnce(floorLaunch());
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    state.SetIterationTime((times.dropped ? times.indexReadyMs : times.rowsPaintedMs) / 1000.0);
    frame.add(times.firstFrameMs);
    ready.add(times.indexReadyMs);
    memory.add(times.idleRssMb);
    floor.add(floorTimes.mappedMs);
    // A dropped search has no time to its rows: it is counted instead.
    if (times.dropped) {
      ++dropped;
    } else {
      rows.add(times.rowsPaintedMs);
      rowsOverFloor.add(times.rowsPaintedMs / floorTimes.mappedMs);
    }
  }
  state.counters["dropped_searches"] = dropped;
  frame.report(state, "first_frame_ms");
  ready.report(state, "index_ready_ms");
  rows.report(state, "typed_results_ms");
  floor.report(state, "floor_mapped_ms");
  rowsOverFloor.report(state, "typed_results_x_floor");
  if (launch.measuresIdleMemory) memory.report(state, "idle_rss_mb");
}

void BM_StartupToTypedSearchPainted(benchmark::State& state) {
  timeRuns(state, programLaunch(factoryHome(), state.range(0) == 1));
}
// 0: the workspace, 1: the standalone search page.
BENCHMARK(BM_StartupToTypedSearchPainted)
    ->ArgName("search_page")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_StartupWithEditions(benchmark::State& state) {
  Launch launch = programLaunch(editionsHome(static_cast<int>(state.range(0))), false);
  launch.measuresIdleMemory = true;
  timeRuns(state, launch);
}
BENCHMARK(BM_StartupWithEditions)
    ->ArgName("editions")
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The program driven step by step through the X server, as a person at the
// keyboard would, each step waiting for the mark that shows it done.
class DrivenProgram {
 public:
  explicit DrivenProgram(const fs::path& home)
      : started_(startWithMarks(programPath(), home, {"LUMENAR_TEST_SEARCH_MARKS=1"})) {}
  ~DrivenProgram() {
    ::kill(started_.pid, SIGTERM);
    int status = 0;
    ::waitpid(started_.pid, &status, 0);
    ::close(started_.marks);
  }
  DrivenProgram(const DrivenProgram&) = delete;
  DrivenProgram& operator=(const DrivenProgram&) = delete;

  pid_t pid() const { return started_.pid; }

  // Reads marks until the count-th one that holds `text` (from the start of
  // the run) has come.
  void waitForMark(const std::string& text, int count = 1) {
    const Clock::time_point start = Clock::now();
    while (marksHolding(text) < count) {
      const double leftMs = std::chrono::duration<double, std::milli>(kRunTimeout).count() - msSince(start);
      if (leftMs <= 0) throw std::runtime_error("the program never marked \"" + text + "\"");
      pollfd readable{started_.marks, POLLIN, 0};
      if (::poll(&readable, 1, static_cast<int>(leftMs)) <= 0) continue;
      char chunk[4096];
      const ssize_t read = ::read(started_.marks, chunk, sizeof chunk);
      if (read <= 0) throw std::runtime_error("the program ended before it marked \"" + text + "\"");
      pending_.append(chunk, static_cast<std::size_t>(read));
      for (std::size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
        marks_.push_back(pending_.substr(0, end));
        pending_.erase(0, end + 1);
      }
    }
  }
  int marksHolding(const std::string& text) const {
    return static_cast<int>(std::count_if(marks_.begin(), marks_.end(), [&text](const std::string& mark) {
      return mark.find(text) != std::string::npos;
    }));
  }
  const std::vector<std::string>& marks() const { return marks_; }

  // Presses the keys into the program's window, one xdotool run waited for.
  void keys(const std::vector<std::string>& names) {
    std::vector<std::string> arguments{"xdotool", "search", "--sync", "--onlyvisible", "--pid", std::to_string(pid()),
                                       "--class", ".", "windowfocus", "--sync", "key", "--delay", "20"};
    arguments.insert(arguments.end(), names.begin(), names.end());
    const pid_t typist = spawn(arguments, environ, nullptr);
    int status = 0;
    ::waitpid(typist, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("xdotool could not press the keys");
  }

 private:
  Started started_;
  std::string pending_;
  std::vector<std::string> marks_;
};

constexpr int kSearchTabsOpened = 20;

// Twenty search tabs opened with Primary+T, each searching "the" to its
// rows painted, then closed with Primary+W: the resident memory once the
// program is idle after closing them, against the same before opening them,
// run by run (the workspace's own first tab stays open throughout). The
// memory with the twenty open is given beside them.
void BM_TwentySearchTabsOpenedThenClosed(benchmark::State& state) {
  if (!warmedUp(state, factoryHome())) return;
  Spread before;
  Spread open;
  Spread after;
  Spread afterOverBefore;
  double hits = 0;
  for (auto _ : state) {
    try {
      DrivenProgram program(factoryHome());
      program.waitForMark(" first-frame");
      program.waitForMark(" index-ready ");
      const double beforeMb = idleResidentMb(program.pid());
      const Clock::time_point start = Clock::now();
      for (int tab = 1; tab <= kSearchTabsOpened; ++tab) {
        program.keys({"ctrl+t"});
        program.waitForMark(" first-frame", tab + 1);
        std::vector<std::string> typed;
        for (const char letter : std::string_view(kTypedQuery)) typed.emplace_back(1, letter);
        typed.emplace_back("Return");
        program.keys(typed);
        program.waitForMark(" rows-painted ", tab);
      }
      const double openMb = idleResidentMb(program.pid());
      program.keys(std::vector<std::string>(kSearchTabsOpened, "ctrl+w"));
      const double afterMb = idleResidentMb(program.pid());
      state.SetIterationTime(msSince(start) / 1000.0);
      before.add(beforeMb);
      open.add(openMb);
      after.add(afterMb);
      afterOverBefore.add(afterMb / beforeMb);
      for (const std::string& mark : program.marks()) {
        if (const std::size_t at = mark.find(" rows-painted hits="); at != std::string::npos) {
          hits = std::stod(mark.substr(at + 19));
        }
      }
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
  }
  before.report(state, "before_rss_mb");
  open.report(state, "open_rss_mb");
  after.report(state, "after_rss_mb");
  afterOverBefore.report(state, "after_x_before");
  state.counters["hits"] = hits;
}
BENCHMARK(BM_TwentySearchTabsOpenedThenClosed)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BareGtkWindowFloor(benchmark::State& state) {
  Spread mapped;
  Spread frame;
  for (auto _ : state) {
    const RunTimes times = runOnce(floorLaunch());
    state.SetIterationTime(times.mappedMs / 1000.0);
    mapped.add(times.mappedMs);
    frame.add(times.firstFrameMs);
  }
  mapped.report(state, "mapped_ms");
  frame.report(state, "first_frame_ms");
}
BENCHMARK(BM_BareGtkWindowFloor)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
