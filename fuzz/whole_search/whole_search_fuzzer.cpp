// A whole search as a search tab runs it, query as typed to hits: the query
// folded, its "@" scope and typed references read, the text matched against
// the edition's index and the hits filtered, ordered and counted. The first
// byte picks one of the 96 combinations of the text options (affix, combine,
// the three "ignore" switches), so that every one is searched; the rest is
// the query as typed. The edition is cut from the King James one (a few
// chapters, so that a search stays quick) and read with the factory book
// tables and the French and built-in reference profiles. A search answers
// with hits or a SearchException; its hits must be what a tab can show: each
// a verse of the edition, its highlights inside its text, and on the text
// path each verse once in canonical order, their highlights as many as the
// keyword count says.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/base/manual_event_loop.h"
#include "core/search/search_backend.h"
#include "faults/inline_worker.h"
#include "fuzz_input.h"
#include "search_fixture.h"

namespace {

using namespace lumenar;
namespace fs = std::filesystem;

const fs::path kBibles = fs::path(LUMENAR_FACTORY_CONTENT_DIR) / "bibles";

// The chapters kept: a plain narrative, a psalm of a few verses and the
// longest one, words with apostrophes and italics, and the last book.
constexpr const char* kChapters[] = {"1:1:", "1:2:", "19:23:", "19:119:", "43:3:", "62:2:", "65:1:", "66:22:"};

bool kept(const std::string& line) {
  for (const char* chapter : kChapters) {
    if (line.starts_with(chapter)) return true;
  }
  return false;
}

// The King James edition's front matter and the verse lines of kChapters.
std::string cutEdition() {
  std::ifstream in(kBibles / "bible.en.kjv.ormax", std::ios::binary);
  std::ostringstream out;
  std::string line;
  int fences = 0;
  while (std::getline(in, line)) {
    if (fences < 2) {
      out << line << '\n';
      if (line == "---") ++fences;
    } else if (kept(line)) {
      out << line << '\n';
    }
  }
  return out.str();
}

struct SearchWorld {
  ManualEventLoop loop;
  BibleCatalog catalog;
  const OrmaxBible* edition = nullptr;
  std::unique_ptr<InMemorySearchBackend> backend;
};

// The catalog of a scratch folder holding the cut edition and the factory
// book tables, its index built; the folder goes again once both are read.
void open(SearchWorld& world) {
  const fs::path folder = fs::temp_directory_path() / ("lumenar-fuzz-search-" + std::to_string(::getpid()));
  fs::create_directories(folder / "bibles");
  for (const char* table : {"bible-books.en.ormax", "bible-books.fr.ormax", "bible-books.pt.ormax"}) {
    fs::copy_file(kBibles / table, folder / "bibles" / table, fs::copy_options::overwrite_existing);
  }
  std::ofstream(folder / "bibles" / "bible.en.kjv.ormax", std::ios::binary) << cutEdition();
  world.catalog = BibleCatalog::loadFromBiblesDirectoryNow(folder / "bibles");
  world.edition = world.catalog.firstOrNull();
  if (world.edition == nullptr) throw LogicError("The edition cut from the King James one does not load.");
  auto service =
      std::make_shared<LumenarService>((folder / "cache").string(), std::make_shared<faults::InlineWorker>(world.loop));
  world.backend =
      std::make_unique<InMemorySearchBackend>(world.catalog, std::move(service), searchFuzzReferenceProfiles());
  world.backend->warmIndex(world.edition->meta().editionKey()).detach();
  world.loop.drain();
  fs::remove_all(folder);
}

SearchWorld& searchWorld() {
  static SearchWorld world;
  if (!world.backend) open(world);
  return world;
}

// 0 to 95 name every combination once; larger values name them again.
TextSearchOptions optionsFrom(std::uint8_t pick) {
  const int switches = pick / 12 % 8;
  return {kSearchAffixes[pick % 4], kSearchCombines[pick / 4 % 3], (switches & 1) != 0, (switches & 2) != 0,
          (switches & 4) != 0};
}

bool canonicalBefore(const SearchHit& a, const SearchHit& b) {
  return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.internalKey < b.internalKey;
}

void checkHit(const SearchHit& hit, const OrmaxBible& edition) {
  const std::string key = std::to_string(hit.internalKey);
  const Verse* verse = edition.getVerseByInternalKey(hit.internalKey);
  if (verse == nullptr) throw LogicError("A hit names no verse of the edition: " + key);
  if (hit.book != verse->book || hit.chapter != verse->chapter || hit.verseStart != verse->verse ||
      hit.verseEnd != hit.verseStart || hit.text.str() != verse->text) {
    throw LogicError("A hit is not its verse: " + key);
  }
  for (const SearchHighlightRange& range : hit.highlights) {
    if (range.start < 0 || range.end < range.start || static_cast<std::size_t>(range.end) > hit.text.size()) {
      throw LogicError("A highlight lies outside its verse's text: " + key);
    }
  }
}

void checkOutcome(const SearchOutcome& outcome, const OrmaxBible& edition) {
  std::int64_t occurrences = 0;
  for (std::size_t i = 0; i < outcome.hits.size(); ++i) {
    const SearchHit& hit = outcome.hits[i];
    checkHit(hit, edition);
    occurrences += static_cast<std::int64_t>(hit.highlights.size());
    if (outcome.path == SearchExecutionPath::text && i > 0 && !canonicalBefore(outcome.hits[i - 1], hit)) {
      throw LogicError("Text hits out of canonical order or twice: " + std::to_string(hit.internalKey));
    }
  }
  if (outcome.path == SearchExecutionPath::reference && occurrences != 0) {
    throw LogicError("A typed reference's hits carry highlights.");
  }
  if (outcome.path == SearchExecutionPath::text && occurrences != outcome.keywordOccurrences) {
    throw LogicError("The keyword count is not the number of highlights.");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto query = fuzzTypedText(fuzzBytes(data + 1, size - 1));
  if (!query) return 0;
  SearchWorld& world = searchWorld();
  std::optional<TaskResult<SearchOutcome>> result;
  world.backend->search(SearchRequest{*query, world.edition->meta().editionKey(), optionsFrom(data[0])})
      .onSettled([&](TaskResult<SearchOutcome> settled) { result.emplace(std::move(settled)); });
  world.loop.drain();
  if (!result) throw LogicError("A search never settled.");
  try {
    checkOutcome(result->get(), *world.edition);
  } catch (const SearchException&) {
    // The tab shows its message.
  }
  return 0;
}
