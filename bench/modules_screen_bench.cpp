// The modules page over a catalog of 20,000 modules (about 5 MB of JSON),
// under Xvfb, on the program's own GLib loop: from opening the page to the
// first frame painted with its rows (the catalog answered from memory, then
// decoded and checked, the rows made and sorted, the table's rows in view
// built), with the longest single hold of the loop in that time
// (longest_hold_ms: the largest gap between two turns of a 1 ms timer at
// high priority, less its millisecond; watched for a second more, while the
// page rescans the installed modules after its first frame) and the growth
// of the resident memory (rss_growth_mb). Beside it, the parts on their own: reading the
// catalog, making its rows (both off the loop) and sorting them again (on
// the loop, at each click on a column's header).
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1400x900x24" build/bench/bench_modules_screen

#include <benchmark/benchmark.h>
#include <glibmm/main.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/modules/https/https_client_provider.h"
#include "core/modules/module_plans.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "core/state/container.h"
#include "core/state/loop_task.h"
#include "core/theme/app_theme_stylesheet.h"
#include "core/theme/model/app_theme.h"
#include "core/widgets/frame_callbacks.h"
#include "core/widgets/layer_stack.h"
#include "features/modules/providers/modules_provider.h"
#include "features/modules/screens/modules_screen.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "platform/glib/glib_event_loop.h"

namespace lumenar {
namespace {

constexpr std::size_t kModules = 20000;
const std::string kIndex = "https://modules.test/modules/index.json";

// Editions, book tables and note sets in the catalog's usual mix, each
// edition requiring the book table of its language.
std::string catalogBody(std::size_t count) {
  const char* languages[] = {"en", "fr", "pt", "de", "es", "it", "nl", "pl"};
  std::string text = R"({"schema": 2, "modules": [)";
  for (std::size_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    const std::string language = languages[i % 8];
    std::string id = "bible:" + language + ".e" + n;
    std::string type = "bible";
    std::string install = language + ".e" + n + ".ormax";
    std::string required = R"(["bible-books:)" + language + R"("])";
    if (i % 10 == 1) {
      id = "bible-books:" + language + (i < 8 ? "" : "-x" + n);
      type = "bible-books";
      install = "bible-books." + id.substr(12) + ".ormax";
      required = "[]";
    } else if (i % 10 == 2) {
      id = "bible-notes:" + language + ".e" + n;
      type = "bible-notes";
      install = "notes." + language + ".e" + n + ".ormax";
      required = R"(["bible:)" + language + ".e" + n + R"("])";
    }
    if (i > 0) text += ',';
    text += R"({"id": ")" + id + R"(", "type": ")" + type + R"(", "file": ")" + language + "/" + install +
            R"(.gz", "sha256": ")" + std::string(64, 'a') + R"(", "requires": )" + required +
            R"(, "name": "Edition number )" + n + R"(", "version": "1.)" + std::to_string(i % 7) +
            R"(", "minAppVersion": "1.0.0", "installName": ")" + install + R"(", "bytes": )" +
            std::to_string(100000 + i * 37) + "}";
  }
  return text + "]}";
}

const std::string& catalogText() {
  static const std::string text = catalogBody(kModules);
  return text;
}

HttpResponse catalogResponse() {
  HttpResponse response;
  response.status = 200;
  response.contentType = "application/json";
  response.body = catalogText();
  response.bodyBytes = static_cast<std::int64_t>(response.body.size());
  return response;
}

// Answers the catalog from memory on a later turn of the loop.
class MemoryHttpsClient final : public HttpsClient {
 public:
  explicit MemoryHttpsClient(EventLoop& loop) : loop_(loop) {}
  Task<HttpResponse> get(HttpRequest) override { return runOnLoop(loop_, [] { return catalogResponse(); }); }

 private:
  EventLoop& loop_;
};

double residentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The largest gap between two turns of a 1 ms timer while it runs.
class LoopHoldProbe {
 public:
  LoopHoldProbe() {
    last_ = std::chrono::steady_clock::now();
    connection_ = Glib::signal_timeout().connect(
        [this] {
          const auto now = std::chrono::steady_clock::now();
          longest_ = std::max(longest_, std::chrono::duration<double, std::milli>(now - last_).count() - 1.0);
          last_ = now;
          return true;
        },
        1, Glib::PRIORITY_HIGH);
  }
  ~LoopHoldProbe() { connection_.disconnect(); }
  double longestMs() {
    const auto now = std::chrono::steady_clock::now();
    return std::max(longest_, std::chrono::duration<double, std::milli>(now - last_).count() - 1.0);
  }

 private:
  std::chrono::steady_clock::time_point last_;
  double longest_ = 0;
  sigc::connection connection_;
};

void pumpUntil(const std::function<bool()>& done) {
  while (!done()) g_main_context_iteration(nullptr, TRUE);
}

// A data folder with nothing installed and the page's cells over it.
class Page {
 public:
  Page() {
    root_ = std::filesystem::temp_directory_path() / ("modules-screen-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "bibles");
    std::filesystem::create_directories(root_ / "conf");
    stylesheet_.apply(AppTheme::themeData(ThemeSpec{}, Brightness::light));
    auto http = std::make_shared<MemoryHttpsClient>(loop_);
    container_ = std::make_unique<Container>(
        loop_, std::vector<Override>{
                   overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(root_.string())),
                   overrideWith(prefsStoreProvider, std::shared_ptr<PrefsStore>(JsonPrefsStore::open(
                                                        (root_ / "conf/settings.json").string()))),
                   overrideWith(effectiveUiLocaleProvider, AppLocale::en),
                   overrideWith(httpsClientProvider, std::shared_ptr<HttpsClient>(http)),
                   overrideWith(moduleCatalogClientProvider,
                                std::shared_ptr<ModuleCatalogClient>(
                                    std::make_shared<HttpModuleCatalogClient>(loop_, http, kIndex))),
               });
    window_.set_default_size(1000, 800);
  }
  ~Page() {
    window_.remove();
    container_.reset();
    std::filesystem::remove_all(root_);
  }

  // Opens the page and pumps until a frame with its rows has been painted.
  void open() {
    page_ = Gtk::make_managed<ModulesScreen>(*container_, true);
    window_.add(*Gtk::make_managed<LayerStack>(*page_));
    window_.show_all();
    pumpUntil([this] {
      const auto state = container_->read(moduleManagerProvider);
      return state.hasValue() && !state.value().rows.empty();
    });
    bool painted = false;
    Subscription frame = afterFramePainted(*page_, [&painted] { painted = true; });
    page_->queue_draw();
    pumpUntil([&painted] { return painted; });
  }

  void runFor(std::chrono::milliseconds duration) {
    bool over = false;
    Glib::signal_timeout().connect_once([&over] { over = true; }, static_cast<unsigned int>(duration.count()));
    pumpUntil([&over] { return over; });
  }

 private:
  std::filesystem::path root_;
  GlibEventLoop loop_;
  AppThemeStylesheet stylesheet_;
  std::unique_ptr<Container> container_;
  Gtk::Window window_;
  ModulesScreen* page_ = nullptr;
};

void BM_OpenThePageOn20000Modules(benchmark::State& state) {
  catalogText();
  double longest = 0;
  double growth = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto page = std::make_unique<Page>();
    const double before = residentMb();
    state.ResumeTiming();
    LoopHoldProbe probe;
    page->open();
    state.PauseTiming();
    // After its first frame the page rescans the installed modules and
    // makes its rows again: that is watched too, untimed.
    page->runFor(std::chrono::seconds(1));
    longest = std::max(longest, probe.longestMs());
    growth = std::max(growth, residentMb() - before);
    page.reset();
    state.ResumeTiming();
  }
  state.counters["longest_hold_ms"] = longest;
  state.counters["rss_growth_mb"] = growth;
  state.counters["catalog_mb"] = static_cast<double>(catalogText().size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_OpenThePageOn20000Modules)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ReadThe20000ModuleCatalog(benchmark::State& state) {
  const HttpResponse response = catalogResponse();
  for (auto _ : state) benchmark::DoNotOptimize(parseModuleCatalogResponse(response));
}
BENCHMARK(BM_ReadThe20000ModuleCatalog)->Unit(benchmark::kMillisecond);

void BM_MakeTheRowsOf20000Modules(benchmark::State& state) {
  const ModuleCatalogIndex catalog = parseModuleCatalogResponse(catalogResponse());
  const LocalModuleInventory inventory;
  for (auto _ : state) benchmark::DoNotOptimize(buildModuleManagerRows(&catalog, inventory));
}
BENCHMARK(BM_MakeTheRowsOf20000Modules)->Unit(benchmark::kMillisecond);

void BM_SortTheRowsOf20000ModulesByName(benchmark::State& state) {
  const ModuleCatalogIndex catalog = parseModuleCatalogResponse(catalogResponse());
  const std::vector<ModuleManagerRow> rows = buildModuleManagerRows(&catalog, {});
  for (auto _ : state) benchmark::DoNotOptimize(sortModuleManagerRows(rows, false, ModuleManagerSortColumn::name));
}
BENCHMARK(BM_SortTheRowsOf20000ModulesByName)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumenar

int main(int argc, char** argv) {
  Gtk::Main kit(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
