// What one search tab history frame costs in memory. A tab keeps every search
// it ran, outcome and all, until it closes; this measures one frame of a
// search for "the" in the factory King James Version (or the edition named by
// LUMENAR_BENCH_EDITION): the heap the frame's outcome takes, and the parts
// of it (hit records, verse texts, unified keys, highlight ranges).
//
//   bench_search_history
//   LUMENAR_BENCH_EDITION=path/to/bible.ormax bench_search_history
//
// The frame shares its outcome with the tab's visible hits and with copies of
// the history, so this is the cost per search recorded, not per copy; the
// hits share their verse texts with the loaded edition. The time is that of
// the search and the recording together.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/base/manual_event_loop.h"
#include "core/bible_catalog/bible_catalog.h"
#include "core/search/search_backend.h"
#include "features/search/models/search_history_stack.h"

namespace lumenar {
namespace {

namespace fs = std::filesystem;

const TextSearchOptions kDefaultOptions{SearchAffix::prefix, SearchCombine::anyOrder, true, true, false};
const TextSearchOptions kWholeWord = kDefaultOptions.withAffix(SearchAffix::full);

std::size_t heapInUse() {
  const auto info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

struct Setup {
  fs::path scratch;
  ManualEventLoop loop;
  BibleCatalog catalog;
  std::string key;
  std::shared_ptr<ThreadBackgroundWorker> worker;
  std::unique_ptr<InMemorySearchBackend> backend;
};
Setup* setup = nullptr;

template <class T>
T await(Task<T> task) {
  std::optional<TaskResult<T>> outcome;
  std::move(task).onSettled([&](TaskResult<T> result) { outcome.emplace(std::move(result)); });
  while (!outcome) {
    setup->loop.waitForPost(std::chrono::seconds(60));
    setup->loop.drain();
  }
  return outcome->get();
}

void prepare() {
  setup = new Setup();
  std::string pattern = (fs::temp_directory_path() / "lumenar-bench-XXXXXX").string();
  setup->scratch = ::mkdtemp(pattern.data());
  fs::path file = fs::path(LUMENAR_SOURCE_DIR) / "assets/content/bibles/bible.en.kjv.ormax";
  if (const char* given = std::getenv("LUMENAR_BENCH_EDITION")) file = given;
  fs::create_directories(setup->scratch / "bibles");
  fs::copy_file(file, setup->scratch / "bibles" / file.filename());
  setup->catalog = BibleCatalog::loadFromBiblesDirectoryNow(setup->scratch / "bibles");
  if (!setup->catalog.firstOrNull()) throw std::runtime_error("no edition loaded from " + file.string());
  setup->key = setup->catalog.firstOrNull()->meta().editionKey();
  setup->worker = std::make_shared<ThreadBackgroundWorker>(setup->loop);
  auto service = std::make_shared<LumenarService>((setup->scratch / "cache/search-index").string(), setup->worker);
  setup->backend = std::make_unique<InMemorySearchBackend>(setup->catalog, service, std::vector<ReferenceProfile>{});
  await(setup->backend->warmIndex(setup->key));
}

SearchOutcome searchThe(const TextSearchOptions& options) {
  return await(setup->backend->search({u"the", setup->key, options}));
}

// The bytes the outcome's parts ask for (capacities, short texts inline).
struct OutcomeParts {
  std::size_t hitRecords = 0;
  std::size_t texts = 0;
  std::size_t unifiedKeys = 0;
  std::size_t highlights = 0;
};

OutcomeParts partsOf(const SearchOutcome& outcome) {
  OutcomeParts parts;
  parts.hitRecords = outcome.hits.capacity() * sizeof(SearchHit);
  const OrmaxBible& edition = *setup->catalog.byAbbr(setup->key);
  for (const SearchHit& hit : outcome.hits) {
    // A text shared with the edition costs the frame nothing.
    const std::u16string& text = hit.text;
    const Verse* verse = edition.getVerseByInternalKey(hit.internalKey);
    const bool shared = verse != nullptr && verse->text.data() == text.data();
    if (!shared && text.capacity() > std::u16string().capacity()) {
      parts.texts += (text.capacity() + 1) * sizeof(char16_t);
    }
    // Stretches of blocks shared by the hits (the unified keys with the
    // backend too): counted as if each hit's were its own.
    parts.unifiedKeys += hit.unifiedKeys.size() * sizeof(std::int64_t);
    parts.highlights += hit.highlights.size() * sizeof(SearchHighlightRange);
  }
  return parts;
}

void recordFrame(benchmark::State& state, const TextSearchOptions& options) {
  SearchHistoryStack history = SearchHistoryStack::empty();
  std::size_t heap = 0;
  std::size_t hits = 0;
  OutcomeParts parts;
  // The engine's lazily filled tables are in place before the first count.
  searchThe(options);
  for (auto _ : state) {
    const std::size_t before = heapInUse();
    SearchOutcome outcome = searchThe(options);
    hits = outcome.hits.size();
    parts = partsOf(outcome);
    // What the tab does with an outcome: it moves into a new frame, shared
    // from there by the visible hits.
    SearchHistoryFrame frame{u"the", setup->key, options, std::make_shared<const SearchOutcome>(std::move(outcome)),
                             std::chrono::system_clock::now(), SearchHitSortMode::resultsOrder, VerseKeySet{}};
    history = SearchHistoryStack::empty().push(std::move(frame));
    benchmark::DoNotOptimize(history);
    state.PauseTiming();
    heap = heapInUse() - before;
    history = SearchHistoryStack::empty();
    state.ResumeTiming();
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["frame_heap_MiB"] = static_cast<double>(heap) / (1024.0 * 1024.0);
  state.counters["bytes_per_hit"] = hits ? static_cast<double>(heap) / static_cast<double>(hits) : 0.0;
  state.counters["texts_MiB"] = static_cast<double>(parts.texts) / (1024.0 * 1024.0);
  state.counters["records_MiB"] = static_cast<double>(parts.hitRecords) / (1024.0 * 1024.0);
  state.counters["unified_MiB"] = static_cast<double>(parts.unifiedKeys) / (1024.0 * 1024.0);
  state.counters["highlights_MiB"] = static_cast<double>(parts.highlights) / (1024.0 * 1024.0);
}

void BM_HistoryFrameOfTheWholeWord(benchmark::State& state) { recordFrame(state, kWholeWord); }
void BM_HistoryFrameOfTheDefaultOptions(benchmark::State& state) { recordFrame(state, kDefaultOptions); }

BENCHMARK(BM_HistoryFrameOfTheWholeWord)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HistoryFrameOfTheDefaultOptions)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace lumenar

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  lumenar::prepare();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(lumenar::setup->scratch, ec);
  return 0;
}
