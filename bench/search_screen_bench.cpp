// The search tab's results on screen, under Xvfb: for "loved" (89 hits) and
// "the" (24,091 hits) in the factory KJV, the whole way from running the
// query to the end of the first frame painted with its rows laid out,
// beside the engine's own search time in the same round (counters:
// engine_ms, the index matching the query with every hit's highlights, timed
// right before the round; outcome_ms as the outcome reports its own search;
// backend_ms from the run to the outcome reaching the tab, screen_ms from
// there to the end of the frame, with the processor time of each as
// *_cpu_ms; x_engine the round's whole time over the engine's, cpu_x_engine
// its processor time over the engine's, as median, least and greatest of the
// rounds);
// and End on the 24,091 rows until the frame that shows the last row, in
// frames of 1/60 s.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1400x900x24" build/bench/bench_search_screen

#include <benchmark/benchmark.h>
#include <gdk/gdkkeysyms.h>
#include <gtkmm/box.h>
#include <glibmm/main.h>
#include <gtkmm/entry.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/manual_event_loop.h"
#include "core/bible_catalog/bible_catalog.h"
#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "core/search/background_worker.h"
#include "core/search/engine/matcher.h"
#include "core/search/engine/query.h"
#include "core/search/lumenar_service.h"
#include "core/widgets/frame_callbacks.h"
#include "core/widgets/layer_stack.h"
#include "features/copy_profiles/providers/reference_profiles_provider.h"
#include "features/search/providers/search_providers.h"
#include "features/search/providers/search_tab_session.h"
#include "features/search/widgets/search_results_view.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "faults/inline_worker.h"
#include "features/settings/repositories/json_prefs_store.h"

namespace lumenar {
namespace {

// The processor time of the process so far (the search runs on the loop's
// thread here, the index worker being inline).
double cpuMs() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One search tab's results in a window, over the factory editions, with the
// index of the KJV built before the first measurement.
class Screen {
 public:
  Screen() {
    root_ = std::filesystem::temp_directory_path() / ("search-screen-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    std::filesystem::copy(std::filesystem::path(LUMENAR_SOURCE_DIR) / "assets/content", root_,
                          std::filesystem::copy_options::recursive);
    catalog_ = BibleCatalog::loadFromBiblesDirectoryNow(root_ / "bibles");
    service_ = std::make_shared<LumenarService>((root_ / "cache/search-index").string(),
                                                std::make_shared<faults::InlineWorker>(loop_));
    std::shared_ptr<SearchBackend> backend =
        std::make_shared<InMemorySearchBackend>(catalog_, service_, std::vector<ReferenceProfile>{});
    container_ = std::make_unique<Container>(
        loop_, std::vector<Override>{
                   overrideWith(lumenarDataPathProvider, LumenarDataPath::fromRoot(root_.string())),
                   overrideWith(prefsStoreProvider,
                                std::shared_ptr<PrefsStore>(JsonPrefsStore::open((root_ / "conf/settings.json").string()))),
                   overrideWith(effectiveUiLocaleProvider, AppLocale::en),
                   overrideWith(bibleCatalogProvider, AsyncValue<BibleCatalog>::withData(catalog_)),
                   overrideWith(persistedReferenceProfilesProvider, std::vector<ReferenceProfile>{}),
                   overrideWith(searchBackendProvider, backend),
               });
    SearchTabEffects effects;
    effects.stateChanged = [this] {
      if (!session_->state().isSearching && !outcomeAt_) {
        outcomeAt_ = std::chrono::steady_clock::now();
        outcomeCpuMs_ = cpuMs();
      }
      if (view_ != nullptr) view_->refresh();
    };
    session_ = SearchTabSession::create(*container_, 1, effects);
    auto* base = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    auto* query = Gtk::make_managed<Gtk::Entry>();
    view_ = Gtk::make_managed<SearchResultsView>(*container_, *session_);
    base->pack_start(*query, Gtk::PACK_SHRINK);
    base->pack_start(*view_, Gtk::PACK_EXPAND_WIDGET);
    window_.add(*Gtk::make_managed<LayerStack>(*base));
    window_.set_default_size(1280, 800);
    window_.show_all();
    pumpUntil([this] { return view_->get_allocated_height() > 1; });
    for (const auto& [key, bible] : catalog_.biblesByKey()) {
      if (bible->meta().abbr == "KJV") {
        session_->selectEdition(key);
        edition_ = key;
      }
    }
    // Whole words: "the" then finds its 24,091 verses.
    TextSearchOptions options = session_->state().textOptions;
    options.affix = SearchAffix::full;
    session_->textOptionsChanged(options);
    search(u"warm the index up");
  }
  ~Screen() {
    session_.reset();
    std::filesystem::remove_all(root_);
  }

  struct Timing {
    // The engine's own time, as the outcome reports it.
    double outcomeMs = 0;
    // From running the query to its outcome reaching the tab.
    double backendMs = 0;
    // From there to the end of the first frame painted with the rows.
    double screenMs = 0;
    // The processor time the program spent in the two stretches.
    double backendCpuMs = 0;
    double screenCpuMs = 0;
  };

  // Runs the query to its outcome and pumps until a frame with the rows laid
  // out has been painted.
  Timing search(const std::u16string& text) {
    session_->queryEdited(text);
    bool painted = false;
    outcomeAt_.reset();
    const double startCpuMs = cpuMs();
    const auto start = std::chrono::steady_clock::now();
    session_->runSearch(SearchRunFlags{true, false}).detach();
    pumpUntil([this] { return !session_->state().isSearching; });
    Subscription frame = afterFramePainted(*view_, [&painted] { painted = true; });
    view_->queue_draw();
    pumpUntil([&] { return painted; });
    const auto end = std::chrono::steady_clock::now();
    const SearchHistoryFrame* current = session_->state().currentFrame();
    using Ms = std::chrono::duration<double, std::milli>;
    Timing timing;
    timing.outcomeMs = current != nullptr && current->outcome ? Ms(current->outcome->elapsed).count() : 0;
    const auto reached = outcomeAt_.value_or(end);
    timing.backendMs = Ms(reached - start).count();
    timing.screenMs = Ms(end - reached).count();
    const double endCpuMs = cpuMs();
    timing.backendCpuMs = (outcomeAt_ ? outcomeCpuMs_ : endCpuMs) - startCpuMs;
    timing.screenCpuMs = endCpuMs - (outcomeAt_ ? outcomeCpuMs_ : endCpuMs);
    return timing;
  }
  std::size_t hits() const { return session_->state().visibleHits->size(); }

  // The engine alone on the same query and options: the index matching it,
  // every hit with its highlight ranges, as the tab's edition index holds it.
  struct EngineTiming {
    double ms = 0;
    double cpuMs = 0;
  };
  EngineTiming engine(const std::u16string& text) const {
    const std::optional<EditionIndex> index = service_->indexFor(edition_);
    if (!index) return {};
    const TextSearchOptions& options = session_->state().textOptions;
    const double startCpu = cpuMs();
    const auto start = std::chrono::steady_clock::now();
    const IndexHitList found = matchQueryHits(*index, parseSearchQueryText(text, options), options);
    benchmark::DoNotOptimize(found.size());
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            cpuMs() - startCpu};
  }

  // Lets a few refresh intervals pass with the loop running: GTK's frame
  // clock holds a frame asked for soon after the previous ones back to its
  // 1/60 s pace (up to two intervals were seen here), and a person does not
  // run a query a frame after another one's rows were painted.
  void idleForAFrame() {
    bool passed = false;
    Glib::signal_timeout().connect_once([&passed] { passed = true; }, 50);
    pumpUntil([&passed] { return passed; });
  }

  // End in the list, until the frame that shows the last row.
  void jumpToEnd() {
    bool painted = false;
    view_->panel().handleKeyboardMove(ResultListKeyboardNav::end);
    Subscription frame = afterFramePainted(*view_, [&painted] { painted = true; });
    view_->queue_draw();
    pumpUntil([&] { return painted; });
  }
  void jumpHome() { view_->panel().handleKeyboardMove(ResultListKeyboardNav::home); }

  std::size_t rows() { return view_->panel().list().laidOutRows().size(); }
  std::size_t lastLaidOut() { return view_->panel().list().laidOutRows().back().index; }

 private:
  void pumpUntil(const std::function<bool()>& done) {
    while (!done()) {
      loop_.drain();
      g_main_context_iteration(nullptr, TRUE);
    }
    loop_.drain();
  }

  std::filesystem::path root_;
  ManualEventLoop loop_;
  BibleCatalog catalog_;
  std::shared_ptr<LumenarService> service_;
  std::string edition_;
  std::unique_ptr<Container> container_;
  std::shared_ptr<SearchTabSession> session_;
  Gtk::Window window_;
  SearchResultsView* view_ = nullptr;
  std::optional<std::chrono::steady_clock::time_point> outcomeAt_;
  double outcomeCpuMs_ = 0;
};

Screen& screen() {
  static Screen* shown = new Screen();
  return *shown;
}

// Median, least and greatest of the rounds' values.
void reportSpread(benchmark::State& state, const std::string& name, std::vector<double> values) {
  if (values.empty()) return;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  state.counters[name] = values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
  state.counters[name + "_min"] = values.front();
  state.counters[name + "_max"] = values.back();
}

void searchToFirstFrame(benchmark::State& state, const std::u16string& query) {
  Screen& s = screen();
  Screen::Timing sum;
  double engineSum = 0;
  double engineCpuSum = 0;
  std::vector<double> overEngine;
  std::vector<double> cpuOverEngine;
  for (auto _ : state) {
    state.PauseTiming();
    s.search(u"zzzz");
    s.idleForAFrame();
    const Screen::EngineTiming engine = s.engine(query);
    state.ResumeTiming();
    const Screen::Timing t = s.search(query);
    engineSum += engine.ms;
    engineCpuSum += engine.cpuMs;
    sum.outcomeMs += t.outcomeMs;
    sum.backendMs += t.backendMs;
    sum.screenMs += t.screenMs;
    sum.backendCpuMs += t.backendCpuMs;
    sum.screenCpuMs += t.screenCpuMs;
    overEngine.push_back((t.backendMs + t.screenMs) / engine.ms);
    cpuOverEngine.push_back((t.backendCpuMs + t.screenCpuMs) / engine.cpuMs);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["engine_ms"] = engineSum / n;
  state.counters["engine_cpu_ms"] = engineCpuSum / n;
  state.counters["outcome_ms"] = sum.outcomeMs / n;
  state.counters["backend_ms"] = sum.backendMs / n;
  state.counters["screen_ms"] = sum.screenMs / n;
  state.counters["backend_cpu_ms"] = sum.backendCpuMs / n;
  state.counters["screen_cpu_ms"] = sum.screenCpuMs / n;
  reportSpread(state, "x_engine", std::move(overEngine));
  reportSpread(state, "cpu_x_engine", std::move(cpuOverEngine));
  state.counters["hits"] = static_cast<double>(s.hits());
  state.counters["rows_laid_out"] = static_cast<double>(s.rows());
}

void BM_LovedToFirstFrame(benchmark::State& state) { searchToFirstFrame(state, u"loved"); }
BENCHMARK(BM_LovedToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TheToFirstFrame(benchmark::State& state) { searchToFirstFrame(state, u"the"); }
BENCHMARK(BM_TheToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EndOnTheLastOf24091Rows(benchmark::State& state) {
  Screen& s = screen();
  s.search(u"the");
  std::vector<double> frames;
  for (auto _ : state) {
    state.PauseTiming();
    s.jumpHome();
    s.idleForAFrame();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    s.jumpToEnd();
    frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 60);
  }
  reportSpread(state, "frames", std::move(frames));
  state.counters["last_row"] = static_cast<double>(s.lastLaidOut());
}
BENCHMARK(BM_EndOnTheLastOf24091Rows)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lumenar

int main(int argc, char** argv) {
  Gtk::Main kit(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
