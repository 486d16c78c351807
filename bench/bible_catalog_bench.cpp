// Loading a catalog that holds a full-size edition, beside the time to only
// read the same file and decode it, which no loader can beat. The loader's
// aim is a parse under five times that read and decode.
//
//   build/bench/bench_bible_catalog --benchmark_filter=V1

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <vector>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/bible_catalog/bible_catalog.h"
#include "core/bible_catalog/ormax_document_type.h"
#include "core/bible_catalog/verse_key.h"
#include "core/ormax/file_bytes.h"
#include "core/ormax/ormax_reader.h"
#include "core/base/utf16.h"
#include "full_edition.h"

namespace lumenar::bench {
namespace {

namespace fs = std::filesystem;

std::string decimal(std::int64_t value) {
  char digits[24];
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// One folder per edition version, and one with both beside a book table and
// a note set; written once per run and removed at exit.
class Folders {
 public:
  Folders() {
    root_ = fs::temp_directory_path() / ("lumenar-bench-" + decimal(::getpid()));
    fs::create_directories(root_ / "v1");
    fs::create_directories(root_ / "v2");
    fs::create_directories(root_ / "mixed");
    writeFileBytesAtomically(v1File(), fullEditionV1());
    writeFileBytesAtomically(v2File(), fullEditionV2());
    fs::copy_file(v1File(), root_ / "mixed" / "bible.full.v1.ormax");
    fs::copy_file(v2File(), root_ / "mixed" / "bible.full.v2.ormax");
    writeFileBytesAtomically(root_ / "mixed" / "bible-books.en.ormax",
                             "---\normax:\n  type: bible-books\n  version: 1.0\n---\nbooks:\n"
                             "  - uid: 1\n    name: Genesis\n    abbreviations: [Gen, Gn]\n    sort_order: 1\n");
    std::string notes = "---\normax:\n  type: bible-notes\n  version: 1.0\nbible-notes:\n  bible.abbr: full.v1\n---\n";
    for (int chapter = 1; chapter <= 50; ++chapter) {
      notes += verseReferenceText(1, chapter, 1) + " {&And A note on the first word.}\n";
    }
    writeFileBytesAtomically(root_ / "mixed" / "notes.full.v1.ormax", notes);
  }
  ~Folders() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path v1() const { return root_ / "v1"; }
  fs::path v2() const { return root_ / "v2"; }
  fs::path mixed() const { return root_ / "mixed"; }
  fs::path v1File() const { return v1() / "bible.full.v1.ormax"; }
  fs::path v2File() const { return v2() / "bible.full.v2.ormax"; }

 private:
  fs::path root_;
};

const Folders& folders() {
  static const Folders kFolders;
  return kFolders;
}

fs::path editionFile(int version) { return version == 1 ? folders().v1File() : folders().v2File(); }
fs::path editionFolder(int version) { return version == 1 ? folders().v1() : folders().v2(); }

void setBytes(benchmark::State& state, const fs::path& file) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fs::file_size(file)));
}

// The floor: the file's bytes, decoded to the UTF-16 that verse texts are
// kept in.
void BM_ReadAndDecode(benchmark::State& state) {
  const fs::path file = editionFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const std::string bytes = readFileBytes(file);
    std::u16string text = utf8ToUtf16(bytes);
    benchmark::DoNotOptimize(text.data());
  }
  setBytes(state, file);
}

// The file's bytes, checked as UTF-8: what the loader reads before parsing.
void BM_ReadAndValidate(benchmark::State& state) {
  const fs::path file = editionFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string text = readOrmaxTextFile(file);
    benchmark::DoNotOptimize(text.data());
  }
  setBytes(state, file);
}

void BM_LoadCatalog(benchmark::State& state) {
  const int version = static_cast<int>(state.range(0));
  std::size_t verses = 0;
  for (auto _ : state) {
    BibleCatalog catalog = BibleCatalog::loadFromBiblesDirectoryNow(editionFolder(version));
    if (!catalog.loadIssues().empty() || !catalog.firstOrNull()) {
      state.SkipWithError("the edition did not load");
      return;
    }
    verses = catalog.firstOrNull()->allVerses().size();
    benchmark::DoNotOptimize(verses);
    // Dropping the catalog is not part of loading it.
    state.PauseTiming();
    catalog = BibleCatalog();
    state.ResumeTiming();
  }
  state.counters["verses"] = static_cast<double>(verses);
  setBytes(state, editionFile(version));
}

// Both editions, a book table and a note set.
void BM_LoadMixedFolder(benchmark::State& state) {
  for (auto _ : state) {
    BibleCatalog catalog = BibleCatalog::loadFromBiblesDirectoryNow(folders().mixed());
    if (!catalog.loadIssues().empty() || catalog.editionIds().size() != 2) {
      state.SkipWithError("the folder did not load");
      return;
    }
    benchmark::DoNotOptimize(catalog.editionIds().data());
    state.PauseTiming();
    catalog = BibleCatalog();
    state.ResumeTiming();
  }
}

// Classifying reads the front matter only, whatever the edition's size.
void BM_ClassifyEdition(benchmark::State& state) {
  const fs::path file = editionFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string type = readOrmaxDocumentType(file);
    benchmark::DoNotOptimize(type.data());
  }
}

// The editions a first start copies into the data folder, with their book
// tables and note set, as shipped.
void BM_LoadFactoryContent(benchmark::State& state) {
  const fs::path folder = fs::path(LUMENAR_SOURCE_DIR) / "assets/content/bibles";
  if (!fs::is_directory(folder)) {
    state.SkipWithError("no factory content in this checkout");
    return;
  }
  std::size_t editions = 0;
  for (auto _ : state) {
    BibleCatalog catalog = BibleCatalog::loadFromBiblesDirectoryNow(folder);
    if (!catalog.loadIssues().empty()) {
      state.SkipWithError(catalog.loadIssues().front().message.c_str());
      return;
    }
    editions = catalog.editionIds().size();
    state.PauseTiming();
    catalog = BibleCatalog();
    state.ResumeTiming();
  }
  state.counters["editions"] = static_cast<double>(editions);
}

// What the first reader of an edition pays for its canon.
void BM_ReadableCanon(benchmark::State& state) {
  const BibleCatalog catalog = BibleCatalog::loadFromBiblesDirectoryNow(editionFolder(1));
  const OrmaxBible& edition = *catalog.firstOrNull();
  const auto& table = catalog.bookTableFor(edition.meta().editionKey());
  for (auto _ : state) {
    ReadableCanon canon = readableCanonFor(edition, table, {});
    benchmark::DoNotOptimize(canon.books().data());
  }
}

// Other programs share the machine: the fastest of the repetitions is the
// steadiest figure.
double fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

BENCHMARK(BM_ReadAndDecode)->ComputeStatistics("min", fastest)->ArgName("v")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndValidate)->ComputeStatistics("min", fastest)->ArgName("v")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCatalog)->ComputeStatistics("min", fastest)->ArgName("v")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMixedFolder)->ComputeStatistics("min", fastest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFactoryContent)->ComputeStatistics("min", fastest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassifyEdition)->ComputeStatistics("min", fastest)->ArgName("v")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadableCanon)->ComputeStatistics("min", fastest)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumenar::bench

BENCHMARK_MAIN();
