// The search engine against SQLite FTS5 on the same verses, in one run:
// index build, cache write, cache load with hydration, warm searches and a
// typed reference. Prints a table of both times, their ratio and both hit
// counts after Google Benchmark's own report.
//
//   bench_search --benchmark_repetitions=5
//   LUMENAR_BENCH_EDITION=path/to/bible.ormax bench_search
//   LUMENAR_BENCH_EDITION=generated bench_search
//
// With repetitions the table shows the fastest repetition of each line.
// Without LUMENAR_BENCH_EDITION the factory KJV of the source tree is used
// when it exists; "generated", or no factory KJV, gives a generated edition of
// 31,102 English-like verses.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/bible_catalog/bible_catalog.h"
#include "core/bible_catalog/default_book_table.h"
#include "core/bible_catalog/verse_key.h"
#include "core/base/utf16.h"
#include "core/ormax/file_bytes.h"
#include "core/search/cache/index_cache_file.h"
#include "core/search/search_backend.h"
#include "core/base/manual_event_loop.h"

namespace lumenar {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// The edition.

// Common words first, so that a Zipf draw gives English-like frequencies; the
// long tail is made of syllables.
constexpr const char* kCommonWords[] = {
    "the",    "and",     "of",     "to",     "that",    "in",     "he",      "shall",  "unto",   "for",
    "i",      "his",     "a",      "lord",   "they",    "be",     "is",      "him",    "not",    "them",
    "it",     "with",    "all",    "thou",   "thy",     "was",    "god",     "which",  "my",     "me",
    "said",   "but",     "ye",     "their",  "have",    "will",   "thee",    "from",   "as",     "are",
    "when",   "this",    "out",    "were",   "upon",    "man",    "by",      "you",    "israel", "king",
    "son",    "up",      "there",  "hath",   "then",    "people", "came",    "had",    "house",  "into",
    "on",     "her",     "come",   "one",    "we",      "children", "before", "your",  "also",   "day",
    "land",   "men",     "let",    "go",     "against", "shalt",  "if",      "at",     "so",     "hand",
    "saith",  "made",    "went",   "even",   "do",      "now",    "behold",  "saying", "therefore", "every",
    "loved",  "world",   "love",   "loveth", "lovest",  "lovely", "beloved", "moved",  "proved", "removed",
    "cometh", "goeth",   "saith",  "maketh", "heareth", "seeth",  "giveth",  "taketh", "eateth", "walketh"};

// Joins 2 to 4 syllables, such as "ka" and "el" into "kael". The same word can come out twice, or
// match a common word, and the vocabulary keeps such duplicates as separate ranks.
std::string syllableWord(std::mt19937& random) {
  static constexpr const char* kSyllables[] = {"ba", "ra", "el", "im", "on", "ka", "de", "mi", "sh", "th",
                                               "ur", "an", "eth", "ez", "ia", "ho", "ne", "ab", "zi", "lo"};
  std::uniform_int_distribution<int> count(2, 4);
  std::uniform_int_distribution<int> pick(0, 19);
  std::string word;
  for (int i = count(random); i > 0; --i) word += kSyllables[pick(random)];
  return word;
}

// A bible document of every verse of the default table.
std::string generatedEdition() {
  // The fixed seed gives the same edition on each run with one standard library. The distributions
  // below are not fixed by the C++ standard, so another library may give other text from the same
  // seed.
  std::mt19937 random(1769);
  std::vector<std::string> vocabulary(std::begin(kCommonWords), std::end(kCommonWords));
  while (vocabulary.size() < 12000) vocabulary.push_back(syllableWord(random));
  // Zipf-like ranks: rank r is drawn with weight 1 / (r + 1).
  std::vector<double> weights;
  // "the" has weight 1, "and" 1/2 and the tenth word 1/10. The distribution scales the weights
  // itself, so they need not add up to 1.
  for (std::size_t r = 0; r < vocabulary.size(); ++r) weights.push_back(1.0 / static_cast<double>(r + 1));
  std::discrete_distribution<std::size_t> word(weights.begin(), weights.end());
  std::uniform_int_distribution<int> length(8, 40);
  std::uniform_int_distribution<int> punctuation(0, 9);

  // The document is built as one string: the front matter, then a line for each verse holding its
  // reference, a space and its text.
  std::string text =
      "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  id: gen\n  abbr: GEN\n  language: en\n"
      "  version: \"1\"\n---\n";
  for (const BibleBook& book : defaultBookTable()) {
    const auto& counts = *book.verseCounts;
    for (std::size_t c = 0; c < counts.size(); ++c) {
      for (std::int64_t v = 1; v <= counts[c]; ++v) {
        text += verseReferenceText(book.uid, static_cast<std::int64_t>(c + 1), v);
        text += ' ';
        const int words = length(random);
        for (int w = 0; w < words; ++w) {
          std::string next = vocabulary[word(random)];
          // Works on lowercase ASCII letters only, which is what both the common words and the
          // syllables begin with.
          if (w == 0) next[0] = static_cast<char>(next[0] - 'a' + 'A');
          text += next;
          if (w + 1 == words) {
            text += '.';
          } else {
            const int p = punctuation(random);
            // One gap in ten gets a comma, one in ten a semicolon and the other eight a plain
            // space, so that queries with and without marks meet different text.
            text += p == 0 ? ", " : p == 1 ? "; " : " ";
          }
        }
        // One verse of the generated edition holds the phrase.
        if (book.uid == 43 && c + 1 == 3 && v == 16) text += " For God so loved the world.";
        text += '\n';
      }
    }
  }
  return text;
}

// What the benchmarks share, made once by prepare() and deleted by main(). The order of the fields
// matters less than the destructor, which takes the dependent objects down by hand.
struct Setup {
  fs::path scratch;
  fs::path cacheFile;
  std::string source;
  BibleCatalog catalog;
  // Points to what catalog.firstOrNull() returned and is not owned here, so the catalog must stay
  // in place as long as the edition is used.
  const OrmaxBible* edition = nullptr;
  std::string key;
  // Work posted by the worker is taken in where the code drains this loop, in prepare() and
  // BM_OurCacheLoad, on the benchmark's own thread.
  ManualEventLoop loop;
  std::shared_ptr<ThreadBackgroundWorker> worker;
  std::shared_ptr<LumenarService> service;
  std::unique_ptr<InMemorySearchBackend> backend;
  sqlite3* db = nullptr;
  // Heap growth from an index loaded from the cache file and hydrated; builtIndexBytes is the same
  // for one built in place.
  std::size_t indexBytes = 0;
  std::size_t builtIndexBytes = 0;
  std::size_t cacheFileBytes = 0;

  // Lets go of each user before what it uses: the backend holds the service, the service the
  // worker, and the worker the loop. The loop and the catalog are plain members, so they are still
  // alive while this body runs. The folder goes last, and the error code keeps a failed removal
  // from throwing out of a destructor.
  ~Setup() {
    backend.reset();
    service.reset();
    worker.reset();
    if (db) sqlite3_close(db);
    std::error_code error;
    fs::remove_all(scratch, error);
  }
};

// Null until prepare() runs. The benchmarks read it without a test, so none may run before that.
Setup* setup = nullptr;
// Options for the searches set beside FTS5: whole words, unless the query itself carries a star.
// They differ from kDefaultOptions in the affix and in the last flag.
const TextSearchOptions kOptions{SearchAffix::full, SearchCombine::anyOrder, true, true, true};

// Takes the three codes that mean success for the calls made here: OK from most of them, ROW or
// DONE from a step. During prepare() the shared database is not yet set, so the message then ends
// in "?".
void check(int rc, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    throw std::runtime_error(std::string(what) + ": " + (setup && setup->db ? sqlite3_errmsg(setup->db) : "?"));
  }
}

// Makes an FTS5 table of the edition's verses in a new in-memory database;
// the rowid is the verse key.
sqlite3* buildFts5(const OrmaxBible& edition) {
  sqlite3* db = nullptr;
  check(sqlite3_open(":memory:", &db), "open");
  check(sqlite3_exec(db, "CREATE VIRTUAL TABLE verses USING fts5(text, tokenize = 'unicode61 remove_diacritics 2')",
                     nullptr, nullptr, nullptr),
        "create");
  // One transaction around all the inserts; without it SQLite would commit after each verse, and
  // the build time would mostly measure commits.
  check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), "begin");
  sqlite3_stmt* insert = nullptr;
  check(sqlite3_prepare_v2(db, "INSERT INTO verses(rowid, text) VALUES (?, ?)", -1, &insert, nullptr), "prepare");
  for (const Verse& verse : edition.allVerses()) {
    sqlite3_bind_int64(insert, 1, verse.key());
    // The length is in bytes, two for each UTF-16 unit. SQLITE_STATIC means SQLite takes no copy
    // of its own, so the verse text must stay alive through the step; the edition keeps it.
    sqlite3_bind_text16(insert, 2, verse.text.data(), static_cast<int>(verse.text.size() * 2), SQLITE_STATIC);
    check(sqlite3_step(insert), "insert");
    // A statement that has been stepped must be reset before new values can be bound to it for the
    // next verse.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), "commit");
  return db;
}

// Bytes held by the allocator, large blocks (which it maps on their own) included.
std::size_t heapInUse() {
  // Counts the whole process, so a single figure says little. prepare() uses the difference of two
  // readings taken around one piece of work.
  const auto info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void prepare() {
  setup = new Setup();
  // mkdtemp writes the folder's final name over the six X characters, so it needs a string that
  // can be changed.
  std::string pattern = (fs::temp_directory_path() / "lumenar-bench-XXXXXX").string();
  setup->scratch = ::mkdtemp(pattern.data());
  const fs::path bibles = setup->scratch / "bibles";
  fs::create_directories(bibles);

  std::optional<fs::path> file;
  const char* given = std::getenv("LUMENAR_BENCH_EDITION");
  const bool generated = given && std::string_view(given) == "generated";
  // A path in the variable comes first, then the factory file if it exists. The word "generated"
  // skips both, and file stays empty whenever the edition is to be generated.
  if (given && !generated) file = given;
  if (!file && !generated) {
    const fs::path factory = fs::path(LUMENAR_SOURCE_DIR) / "assets/content/bibles/bible.en.kjv.ormax";
    if (fs::exists(factory)) file = factory;
  }
  if (file) {
    // The edition is copied into an empty folder so that the catalog holds it alone and
    // firstOrNull() can only return this one.
    fs::copy_file(*file, bibles / file->filename());
    setup->source = file->string();
  } else {
    std::ofstream(bibles / "bible.gen.ormax", std::ios::binary) << generatedEdition();
    setup->source = "generated edition";
  }
  setup->catalog = BibleCatalog::loadFromBiblesDirectoryNow(bibles);
  setup->edition = setup->catalog.firstOrNull();
  if (!setup->edition) throw std::runtime_error("no edition loaded from " + setup->source);
  setup->key = setup->edition->meta().editionKey();

  setup->worker = std::make_shared<ThreadBackgroundWorker>(setup->loop);
  setup->service = std::make_shared<LumenarService>((setup->scratch / "cache/search-index").string(), setup->worker);
  setup->backend =
      std::make_unique<InMemorySearchBackend>(setup->catalog, setup->service, std::vector<ReferenceProfile>{});
  // Built from the same root and key as the service uses, so that it names the file which the
  // warming below writes.
  setup->cacheFile = searchIndexCachePath((setup->scratch / "cache/search-index").string(), setup->key);

  // Warm the backend's index through the worker, as a search tab does.
  bool warmed = false;
  setup->backend->warmIndex(setup->key).onSettled([&](TaskResult<void> result) {
    result.get();
    warmed = true;
  });
  // The result arrives through the loop, so this thread has to run it. The 60 seconds limit one
  // wait and not the whole: the loop goes round until the callback has set warmed.
  while (!warmed) {
    setup->loop.waitForPost(std::chrono::seconds(60));
    setup->loop.drain();
  }
  // Read after the warming because the scratch folder starts without a cache file, and file_size
  // throws when the file is missing.
  setup->cacheFileBytes = fs::file_size(setup->cacheFile);

  // Memory of an index built in place, and of one loaded from the cache file
  // and hydrated, each measured alone.
  {
    const std::size_t before = heapInUse();
    // The verse inputs are a temporary that is gone at the end of this statement, so the second
    // reading counts what the index keeps, while built is still alive.
    auto built = EditionIndex::build(setup->key, setup->edition->meta().version, verseInputsFromBible(*setup->edition));
    setup->builtIndexBytes = heapInUse() - before;
  }
  {
    const std::size_t before = heapInUse();
    // Declared outside the inner block so that it outlives loaded. The decoded form is freed at
    // that block's end, and the reading after it counts the hydrated index without it.
    std::optional<EditionIndex> hydrated;
    {
      const auto loaded = tryLoadIndexCache(setup->key, setup->edition->meta().version, setup->cacheFile,
                                            static_cast<std::int64_t>(setup->edition->allVerses().size()),
                                            verseTextFingerprint(*setup->edition));
      if (!loaded) throw std::runtime_error("the cache file did not load");
      hydrated = hydrateIndexFromBible(*loaded, *setup->edition);
      if (!hydrated) throw std::runtime_error("the cache file did not hydrate");
    }
    setup->indexBytes = heapInUse() - before;
  }
  // This database serves the FTS5 searches. BM_Fts5Build makes and closes others of its own and
  // leaves this one alone.
  setup->db = buildFts5(*setup->edition);
}

// ---------------------------------------------------------------------------
// Work measured.

const TextSearchOptions kDefaultOptions{SearchAffix::prefix, SearchCombine::anyOrder, true, true, false};

// Runs one search to its end on this thread. The callback writes to locals of this call, so it
// must have run before the function returns. prepare() has warmed the index for that, and a search
// that is still pending stops the run, as its time would not be that of a warm search.
std::size_t ourSearch(const std::u16string& query, const TextSearchOptions& options) {
  std::size_t hits = 0;
  bool done = false;
  setup->backend->search({query, setup->key, options}).onSettled([&](TaskResult<SearchOutcome> result) {
    hits = result.get().hits.size();
    done = true;
  });
  if (!done) throw std::runtime_error("a warm search did not complete at once");
  return hits;
}

// Rows of a MATCH query with their texts, as a result list needs them.
std::size_t ftsMatch(const std::string& match) {
  sqlite3_stmt* select = nullptr;
  check(sqlite3_prepare_v2(setup->db, "SELECT rowid, text FROM verses WHERE verses MATCH ?", -1, &select, nullptr),
        "prepare");
  // Bound without a copy: match belongs to the caller and outlives the statement.
  sqlite3_bind_text(select, 1, match.data(), static_cast<int>(match.size()), SQLITE_STATIC);
  std::vector<std::pair<std::int64_t, std::string>> hits;
  // The text pointer SQLite returns is good only until the next step, so each row is copied into a
  // string before the loop goes on.
  while (sqlite3_step(select) == SQLITE_ROW) {
    // A result list keeps each verse's key and text, as our hits do.
    hits.emplace_back(sqlite3_column_int64(select, 0), reinterpret_cast<const char*>(sqlite3_column_text(select, 1)));
  }
  sqlite3_finalize(select);
  return hits.size();
}

// FTS5 has no infix or suffix query: the words that match are found in its
// vocabulary, then searched for together.
std::size_t ftsVocabularyMatch(const std::string& glob) {
  // The vocabulary table is made on the first call and then stays in the shared database, so later
  // calls skip this step. Its 'row' form gives one row for each distinct term.
  static bool made = false;
  if (!made) {
    check(sqlite3_exec(setup->db, "CREATE VIRTUAL TABLE IF NOT EXISTS vocab USING fts5vocab(verses, 'row')", nullptr,
                       nullptr, nullptr),
          "vocab");
    made = true;
  }
  sqlite3_stmt* terms = nullptr;
  check(sqlite3_prepare_v2(setup->db, "SELECT term FROM vocab WHERE term GLOB ?", -1, &terms, nullptr), "prepare");
  sqlite3_bind_text(terms, 1, glob.data(), static_cast<int>(glob.size()), SQLITE_STATIC);
  std::string match;
  while (sqlite3_step(terms) == SQLITE_ROW) {
    // Each term is quoted so that FTS5 reads it as a word and not as part of its query syntax. For
    // the glob *oved* the result looks like "beloved" OR "loved" OR "moved". The tokenizer splits
    // at quote marks, so no term holds one that would need escaping.
    if (!match.empty()) match += " OR ";
    match += '"';
    match += reinterpret_cast<const char*>(sqlite3_column_text(terms, 0));
    match += '"';
  }
  sqlite3_finalize(terms);
  // When no term fits the glob there is nothing to search for, and the answer is 0 hits without a
  // second query.
  return match.empty() ? 0 : ftsMatch(match);
}

// Fetches verses by key, as FTS5's side of a typed reference. The statement gets one placeholder
// for each key, so four keys give IN (?,?,?,?).
std::size_t ftsKeys(const std::vector<std::int64_t>& keys) {
  std::string sql = "SELECT rowid, text FROM verses WHERE rowid IN (";
  for (std::size_t i = 0; i < keys.size(); ++i) sql += i ? ",?" : "?";
  sql += ")";
  sqlite3_stmt* select = nullptr;
  check(sqlite3_prepare_v2(setup->db, sql.c_str(), -1, &select, nullptr), "prepare");
  // SQLite numbers its parameters from 1, hence i + 1.
  for (std::size_t i = 0; i < keys.size(); ++i) sqlite3_bind_int64(select, static_cast<int>(i + 1), keys[i]);
  std::vector<std::pair<std::int64_t, std::string>> hits;
  while (sqlite3_step(select) == SQLITE_ROW) {
    hits.emplace_back(sqlite3_column_int64(select, 0), reinterpret_cast<const char*>(sqlite3_column_text(select, 1)));
  }
  sqlite3_finalize(select);
  return hits.size();
}

// Queries under the app's defaults (punctuation counted), as a person pastes
// them from a verse, each beside the same words typed without marks: the
// ones with marks must find verses, the ones without must not get slower.
struct DefaultsQuery {
  // Serves as the table's label and as the end of the benchmark's name, so two queries must not
  // share one.
  const char* label;
  std::u16string query;
  SearchCombine combine = SearchCombine::anyOrder;
};

const std::vector<DefaultsQuery>& defaultsQueries() {
  static const std::vector<DefaultsQuery> queries = {
      {"said unto them I", u"said unto them I"},
      {"said unto them, I", u"said unto them, I"},
      {"LORD", u"LORD"},
      {"LORD;", u"LORD;"},
      {"God the", u"God the"},
      {"God, the", u"God, the"},
      {"\"high tower and upon\"", u"\"high tower and upon\""},
      {"\"high tower, and upon\"", u"\"high tower, and upon\""},
      {"\"so loved the world\"", u"\"so loved the world\""},
      {"the LORD said (in order)", u"the LORD said", SearchCombine::inOrder},
      {"the LORD said, (in order)", u"the LORD said,", SearchCombine::inOrder},
  };
  return queries;
}

// Queries pasted at the length the query field holds and at a tenth of it:
// one word over and over, and running text of common words. The work of a
// search grows about as the query does, or less.
struct LongQuery {
  std::string label;
  std::u16string query;
  SearchCombine combine;
};

// Adds whole words until the length is reached, then cuts to exactly that many UTF-16 units, which
// can split the last word. For 10 characters of one word, "the the the " is cut to "the the th".
// At 1,000 characters it is 250 words with nothing cut but a space left at the end.
std::u16string pastedText(std::size_t characters, bool oneWord) {
  std::u16string text;
  for (std::size_t i = 0; text.size() < characters; ++i) {
    text += utf8ToUtf16(oneWord ? "the" : kCommonWords[i % std::size(kCommonWords)]);
    text += u' ';
  }
  text.resize(characters);
  return text;
}

const std::vector<LongQuery>& longQueries() {
  static const std::vector<LongQuery> queries = [] {
    std::vector<LongQuery> all;
    const std::pair<const char*, SearchCombine> combines[] = {
        {"any order", SearchCombine::anyOrder}, {"in order", SearchCombine::inOrder}, {"phrase", SearchCombine::phrase}};
    // Two kinds of text, three ways to combine and two lengths make 12 queries. The label carries
    // all three choices, which keeps the benchmark names apart.
    for (const bool oneWord : {true, false}) {
      for (const auto& [combineName, combine] : combines) {
        for (const std::size_t characters : {1'000u, 10'000u}) {
          all.push_back({std::string(oneWord ? "\"the \" x" : "prose x") + std::to_string(characters) + " chars, " +
                             combineName,
                         pastedText(characters, oneWord), combine});
        }
      }
    }
    return all;
  }();
  return queries;
}

// Results gathered for the table: real time per iteration in microseconds
// and the hit count of each run.
std::map<std::string, double> timesUs;
// Both maps are keyed by the full benchmark name, which is how printTable() finds a row's figures.
std::map<std::string, std::size_t> hitCounts;

// The counter's name is the link to TableReporter, which looks for "hits" to fill the hit columns.
void record(benchmark::State& state, std::size_t hits) {
  state.counters["hits"] = static_cast<double>(hits);
}

void BM_OurBuild(benchmark::State& state) {
  for (auto _ : state) {
    // Making the verse inputs from the edition is timed along with the build.
    auto index =
        EditionIndex::build(setup->key, setup->edition->meta().version, verseInputsFromBible(*setup->edition));
    benchmark::DoNotOptimize(index.verseCount());
  }
}

void BM_Fts5Build(benchmark::State& state) {
  // Closing the database, which frees its memory, is part of the time measured.
  for (auto _ : state) sqlite3_close(buildFts5(*setup->edition));
}

void BM_OurCacheWrite(benchmark::State& state) {
  // The index is fetched once, outside the timing. The loop times the write together with the
  // fingerprint of the verse texts, which is taken anew for each write.
  const auto index = setup->service->indexFor(setup->key);
  const fs::path file = setup->scratch / "write/bench.v8.json";
  for (auto _ : state) {
    writeIndexCache(file, *index, verseTextFingerprint(verseInputsFromBible(*setup->edition)));
  }
}

// A cache load as a search waits for it: a new service finds the file, its
// worker reads and decodes it while a second thread lays the edition's texts
// out, taking their fingerprint on the way, and the decoded index is joined
// to them. As the search backend does, the load is given a copy of the
// catalog to keep the texts alive, so that it borrows them.
void BM_OurCacheLoad(benchmark::State& state) {
  const std::string cacheRoot = (setup->scratch / "cache/search-index").string();
  const auto textOwner = std::make_shared<const BibleCatalog>(setup->catalog);
  for (auto _ : state) {
    // A new service for each iteration starts with no index in memory and has to go to the file.
    // The worker is shared, so starting a thread is not timed.
    LumenarService service(cacheRoot, setup->worker);
    std::optional<EditionIndex> index;
    service.ensureIndex(*setup->edition, textOwner).onSettled([&](TaskResult<EditionIndex> result) {
      index = result.get();
    });
    // Waiting for the worker and running the loop belong to the time measured, since a search
    // would wait for them too.
    while (!index) {
      setup->loop.waitForPost(std::chrono::seconds(60));
      setup->loop.drain();
    }
    // A service that rebuilt the index would also deliver one, and its time would pass for a load;
    // the run stops instead.
    if (service.takeRebuiltFromStaleCache(setup->key)) throw std::runtime_error("the cache file was rebuilt");
    benchmark::DoNotOptimize(index->verseCount());
  }
}

// The parts of a cache load, one after another, to tell where its time goes.
void BM_LoadDecode(benchmark::State& state) {
  const auto count = static_cast<std::int64_t>(setup->edition->allVerses().size());
  for (auto _ : state) {
    // Reads and decodes on this thread, without the worker or the loop, so no waiting for either
    // is included.
    const auto loaded = tryReadIndexCache(setup->key, setup->edition->meta().version, setup->cacheFile, count);
    benchmark::DoNotOptimize(loaded->index.verseCount());
  }
}

void BM_LoadTexts(benchmark::State& state) {
  const auto textOwner = std::make_shared<const BibleCatalog>(setup->catalog);
  for (auto _ : state) {
    std::string fingerprint;
    // Asking for the fingerprint puts its cost in this part. BM_LoadHydrate passes a null pointer
    // there and uses one it took beforehand.
    benchmark::DoNotOptimize(verseTextBlockOf(*setup->edition, &fingerprint, textOwner).size());
  }
}

void BM_LoadHydrate(benchmark::State& state) {
  const auto count = static_cast<std::int64_t>(setup->edition->allVerses().size());
  const auto loaded = tryReadIndexCache(setup->key, setup->edition->meta().version, setup->cacheFile, count);
  const std::string fingerprint = verseTextFingerprint(*setup->edition);
  const auto textOwner = std::make_shared<const BibleCatalog>(setup->catalog);
  for (auto _ : state) {
    // Hydration takes the text block by move, so each iteration needs a new one. Laying it out is
    // kept off the clock because BM_LoadTexts measures that. The decoded index is not moved and
    // serves all iterations.
    state.PauseTiming();
    VerseTextBlock texts = verseTextBlockOf(*setup->edition, nullptr, textOwner);
    state.ResumeTiming();
    benchmark::DoNotOptimize(hydrateLoadedIndex(*loaded, std::move(texts), fingerprint)->verseCount());
  }
}

// The flag chooses between the app's default options and those used beside FTS5. Each iteration
// runs the same query, so the last hit count stands for the run.
void BM_OurSearch(benchmark::State& state, std::u16string query, bool defaults) {
  std::size_t hits = 0;
  for (auto _ : state) hits = ourSearch(query, defaults ? kDefaultOptions : kOptions);
  record(state, hits);
}

void BM_OurSearchWith(benchmark::State& state, std::u16string query, TextSearchOptions options) {
  std::size_t hits = 0;
  for (auto _ : state) hits = ourSearch(query, options);
  record(state, hits);
}

void BM_Fts5Search(benchmark::State& state, std::string match) {
  std::size_t hits = 0;
  for (auto _ : state) hits = ftsMatch(match);
  record(state, hits);
}

// Times both steps, the search of the vocabulary and the query made from its terms, since FTS5
// needs both for an answer.
void BM_Fts5Vocabulary(benchmark::State& state, std::string glob) {
  std::size_t hits = 0;
  for (auto _ : state) hits = ftsVocabularyMatch(glob);
  record(state, hits);
}

void BM_Fts5Keys(benchmark::State& state) {
  // A key is the book times 1,000,000 plus the chapter times 1,000 plus the verse, so 43003016 is
  // book 43, chapter 3, verse 16. Verse 19 is absent because the typed reference, 3:16-18, 20,
  // leaves it out.
  const std::vector<std::int64_t> keys = {43003016, 43003017, 43003018, 43003020};
  std::size_t hits = 0;
  for (auto _ : state) hits = ftsKeys(keys);
  record(state, hits);
}

// Collects each run's time and hits for the comparison table.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  // The base class is called first to keep the usual console report; the rest only fills the two
  // maps.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions the library also reports means, medians and the like as runs; they are
      // not measurements and must not enter the table.
      if (run.run_type != Run::RT_Iteration) continue;
      // With repetitions, the fastest one: the machine disturbed it least.
      const double us = run.real_accumulated_time / static_cast<double>(run.iterations) * 1e6;
      // The accumulated time is in seconds over all iterations: 0.5 s over 1,000 of them is 500
      // us. A repetition of 480 us then replaces it, and one of 520 us does not.
      const auto known = timesUs.find(run.benchmark_name());
      if (known == timesUs.end() || us < known->second) timesUs[run.benchmark_name()] = us;
      if (const auto found = run.counters.find("hits"); found != run.counters.end()) {
        hitCounts[run.benchmark_name()] = static_cast<std::size_t>(found->second.value);
      }
    }
  }
};

std::string formatTime(double us) {
  char buffer[32];
  const double value = us >= 10000 ? us / 1000 : us;
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
  return std::string(buffer, written.ptr) + (us >= 10000 ? " ms" : " us");
}

std::string formatNumber(double value, int decimals) {
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, written.ptr);
}

// A text as wide as the column or wider is returned whole, with no space added after it.
std::string pad(std::string text, std::size_t width) {
  // Widths count bytes; the table is ASCII.
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

void printTable() {
  // ours and peer hold benchmark names, not times. An empty peer means there is nothing to compare
  // with, and sameSemantics tells whether the peer's hit count may be printed beside ours.
  struct Row {
    std::string label;
    std::string ours;
    std::string peer;
    bool sameSemantics;
    const char* note = "";
  };
  // These names must match the ones given in registerAll() letter for letter. A row whose name is
  // not found is left out of the table without a message.
  const std::vector<Row> rows = {
      {"index build", "OurBuild", "Fts5Build", false},
      {"cache write", "OurCacheWrite", "", false},
      {"cache load + hydration", "OurCacheLoad", "", false},
      {"  worker: read + decode", "OurCacheLoad/decode", "", false},
      {"  loop: texts laid out", "OurCacheLoad/texts", "", false},
      {"  loop: hydration", "OurCacheLoad/hydrate", "", false},
      {"loved", "OurSearch/loved", "Fts5Search/loved", true},
      {"lov* (prefix)", "OurSearch/lov*", "Fts5Search/lov*", true},
      {"oved (infix)", "OurSearch/*oved*", "Fts5Vocabulary/*oved*", true},
      {"eth (suffix)", "OurSearch/*eth", "Fts5Vocabulary/*eth", true,
       "  FTS5 splits at apostrophes: KJV Luke 1:57 Elisabeth's is elisabeth there, elisabeths here"},
      {"\"so loved the world\"", "OurSearch/phrase", "Fts5Search/phrase", true},
      {"god love (any order)", "OurSearch/god love", "Fts5Search/god love", true},
      {"the", "OurSearch/the", "Fts5Search/the", true},
      {"John 3:16-18, 20", "OurSearch/John 3:16-18, 20", "Fts5Keys/John 3:16-18, 20", true},
      {"loved (app defaults)", "OurSearch/defaults/loved", "", false},
      {"the (app defaults)", "OurSearch/defaults/the", "", false},
  };
  std::vector<Row> defaultRows;
  for (const DefaultsQuery& q : defaultsQueries()) {
    // Put together from the same list and prefix as in registerAll(), so a query added to the list
    // reaches both places.
    defaultRows.push_back({q.label, std::string("OurSearch/defaults/") + q.label, "", false});
  }
  for (const LongQuery& q : longQueries()) defaultRows.push_back({q.label, "OurSearch/long/" + q.label, "", false});
  std::printf("\nEdition: %s (%zu verses)\n\n", setup->source.c_str(), setup->edition->allVerses().size());
  std::printf("%s%s%s%s%s%s\n", pad("work", 40).c_str(), pad("lumenar", 12).c_str(), pad("FTS5", 12).c_str(),
              pad("ratio", 8).c_str(), pad("hits", 8).c_str(), "FTS5 hits");
  std::vector<Row> allRows = rows;
  allRows.insert(allRows.end(), defaultRows.begin(), defaultRows.end());
  for (const Row& row : allRows) {
    const auto ours = timesUs.find(row.ours);
    // A benchmark that did not run, for example because a filter left it out, has no time and gets
    // no line.
    if (ours == timesUs.end()) continue;
    std::string line = pad(row.label, 40) + pad(formatTime(ours->second), 12);
    const auto peer = row.peer.empty() ? timesUs.end() : timesUs.find(row.peer);
    if (peer != timesUs.end()) {
      // The ratio is our time over the peer's, so below 1 means ours is faster: 50 us against 100
      // us prints 0.50.
      line += pad(formatTime(peer->second), 12) + pad(formatNumber(ours->second / peer->second, 2), 8);
    } else {
      line += pad("-", 12) + pad("-", 8);
    }
    if (const auto hits = hitCounts.find(row.ours); hits != hitCounts.end()) {
      line += pad(std::to_string(hits->second), 8);
      const auto peerHits = hitCounts.find(row.peer);
      if (row.sameSemantics && peerHits != hitCounts.end()) line += std::to_string(peerHits->second);
    }
    line += row.note;
    std::printf("%s\n", line.c_str());
  }
  const auto build = timesUs.find("OurBuild");
  const auto load = timesUs.find("OurCacheLoad");
  if (build != timesUs.end() && load != timesUs.end()) {
    std::printf("\ncache load / build: %s\n", formatNumber(load->second / build->second, 3).c_str());
  }
  // The parts one after another, as if nothing overlapped.
  double parts = 0;
  // The sum is printed only when all three parts ran; with one filtered out it would look like a
  // faster load.
  bool allParts = true;
  for (const char* part : {"OurCacheLoad/decode", "OurCacheLoad/texts", "OurCacheLoad/hydrate"}) {
    const auto found = timesUs.find(part);
    allParts = allParts && found != timesUs.end();
    if (found != timesUs.end()) parts += found->second;
  }
  if (build != timesUs.end() && allParts) {
    std::printf("sum of its parts / build: %s\n", formatNumber(parts / build->second, 3).c_str());
  }
  // The file is given in millions of bytes and the heap lines below in units of 1024 x 1024, so
  // 5,242,880 bytes would print as 5.2 here and as 5.0 there.
  std::printf("cache file: %s MB\n", formatNumber(static_cast<double>(setup->cacheFileBytes) / 1e6, 1).c_str());
  std::printf("heap of a loaded, hydrated index: %s MB (built in place: %s MB)\n",
              formatNumber(static_cast<double>(setup->indexBytes) / (1024.0 * 1024.0), 1).c_str(),
              formatNumber(static_cast<double>(setup->builtIndexBytes) / (1024.0 * 1024.0), 1).c_str());
}

// Registers at run time because many names and queries come from lists. A slash in a name is only
// part of the text that printTable() looks up.
void registerAll() {
  benchmark::RegisterBenchmark("OurBuild", BM_OurBuild)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Fts5Build", BM_Fts5Build)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("OurCacheWrite", BM_OurCacheWrite)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("OurCacheLoad", BM_OurCacheLoad)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("OurCacheLoad/decode", BM_LoadDecode)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("OurCacheLoad/texts", BM_LoadTexts)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("OurCacheLoad/hydrate", BM_LoadHydrate)->Unit(benchmark::kMillisecond);
  // The two engines get their own query strings, and vocabulary sends the infix and suffix queries
  // to the two-step FTS5 search.
  struct Query {
    const char* name;
    std::u16string ours;
    std::string fts;
    bool vocabulary;
  };
  const std::vector<Query> queries = {
      {"loved", u"loved", "loved", false},
      {"lov*", u"lov*", "lov*", false},
      {"*oved*", u"*oved*", "*oved*", true},
      {"*eth", u"*eth", "*eth", true},
      {"phrase", u"\"so loved the world\"", "\"so loved the world\"", false},
      {"god love", u"god love", "god love", false},
      {"the", u"the", "the", false},
  };
  for (const Query& q : queries) {
    // The library keeps its own copies of the name and the query, so the temporary string may go
    // at the end of the statement.
    benchmark::RegisterBenchmark((std::string("OurSearch/") + q.name).c_str(), BM_OurSearch, q.ours, false)
        ->Unit(benchmark::kMicrosecond);
    if (q.vocabulary) {
      benchmark::RegisterBenchmark((std::string("Fts5Vocabulary/") + q.name).c_str(), BM_Fts5Vocabulary, q.fts)
          ->Unit(benchmark::kMicrosecond);
    } else {
      benchmark::RegisterBenchmark((std::string("Fts5Search/") + q.name).c_str(), BM_Fts5Search, q.fts)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::RegisterBenchmark("OurSearch/John 3:16-18, 20", BM_OurSearch, std::u16string(u"John 3:16-18, 20"), false)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Fts5Keys/John 3:16-18, 20", BM_Fts5Keys)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("OurSearch/defaults/loved", BM_OurSearch, std::u16string(u"loved"), true)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("OurSearch/defaults/the", BM_OurSearch, std::u16string(u"the"), true)
      ->Unit(benchmark::kMicrosecond);
  for (const DefaultsQuery& q : defaultsQueries()) {
    // withCombine() gives the defaults with another way of combining the words, and the shared
    // constant stays as it is.
    benchmark::RegisterBenchmark((std::string("OurSearch/defaults/") + q.label).c_str(), BM_OurSearchWith, q.query,
                                 kDefaultOptions.withCombine(q.combine))
        ->Unit(benchmark::kMicrosecond);
  }
  for (const LongQuery& q : longQueries()) {
    benchmark::RegisterBenchmark(("OurSearch/long/" + q.label).c_str(), BM_OurSearchWith, q.query,
                                 kDefaultOptions.withCombine(q.combine))
        ->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace
}  // namespace lumenar

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize() has taken out the flags it knows, so what remains is a mistake. It is caught here
  // before the costly preparation.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  try {
    // The order is fixed: the benchmarks use what prepare() makes, and the table needs the times
    // that the reporter gathers while they run.
    lumenar::prepare();
    lumenar::registerAll();
    lumenar::TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    lumenar::printTable();
  } catch (const std::exception& e) {
    // Errors thrown in preparation or inside a benchmark end up here. Deleting the setup on this
    // path too removes the scratch folder; if it was never made, deleting null does nothing.
    std::fprintf(stderr, "bench_search: %s\n", e.what());
    delete lumenar::setup;
    return 1;
  }
  delete lumenar::setup;
  benchmark::Shutdown();
  return 0;
}
