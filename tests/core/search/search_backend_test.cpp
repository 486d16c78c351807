/*
 * These tests write small Bible files into a temporary folder, load them as a catalog and run an
 * InMemorySearchBackend over that catalog and a LumenarService. The service's jobs go to a worker
 * that stands still until the test calls settle, so each search is started first, then settled,
 * and its outcome read last. The fixture shares one folder, loop, worker, service and backend
 * within a test. Expected keys are written as book times 1000000 plus chapter times 1000 plus
 * verse, so John 3:16 is 43003016.
 */
#include "core/search/search_backend.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/bible_catalog/verse_key.h"
#include "core/search/search_test_support.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

using test::OnDemandWorker;
using test::Outcome;

// The last three values are ignoreCase, ignoreAccents and ignorePunctuation. Expectations below
// depend on them: the prefix match lets "lov" find "loved", and ignoring case lets "god" find
// "God".
const TextSearchOptions kOptions{SearchAffix::prefix, SearchCombine::anyOrder, true, true, false};

// The extra text lands inside the front matter, just before its closing fence, so it must be empty
// or whole lines ending in a newline; otherwise the fence would be glued to its last line.
std::string bibleDocument(const std::string& abbr, const std::string& extra, const std::string& body) {
  return "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: " + abbr + "\n  language: en\n" + extra +
         "---\n" + body;
}

// The counts in the tests come from these six verses. "world" stands once in John 3:16 and twice
// in 3:17, which gives two hits but three occurrences.
const std::string kBody =
    "1:1:1 In the beginning God created the heaven and the earth.\n"
    "1:1:2 And God said, Let there be light.\n"
    "19:23:1 The LORD is my shepherd; I shall not want.\n"
    "43:3:16 For God so loved the world, that he gave his only begotten Son.\n"
    "43:3:17 For God sent not his Son into the world to condemn the world.\n"
    "44:2:1 And when the day of Pentecost was fully come.\n";

// Fixture with two editions: K has plain numbering, while M moves three of its four verses to
// other places on the canonical line.
class SearchBackendTest : public testing::Test {
 protected:
  void SetUp() override {
    // Both files must exist before the catalog is loaded from the folder below.
    folder_.write("bibles/bible.k.ormax", bibleDocument("K", "", kBody));
    // 1:1:1 is placed after 1:1:2 on the canonical line; 1:1:3 and 1:1:4
    // share one unified key.
    folder_.write("bibles/bible.m.ormax",
                  bibleDocument("M", "versification:\n  remapping:\n    1001001: 1001009\n    1001003: 1001007\n"
                                     "    1001004: 1001007\n",
                                "1:1:1 word one\n1:1:2 word two\n1:1:3 word three\n1:1:4 word four\n"));
    catalog_ = BibleCatalog::loadFromBiblesDirectoryNow(folder_.path("bibles"));
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
    // half-loaded catalog.
    ASSERT_EQ(catalog_.editionIds(), (std::vector<std::string>{"K", "M"}));
    backend_ = std::make_unique<InMemorySearchBackend>(catalog_, service_, std::vector<ReferenceProfile>{});
  }

  // Runs a search to its end.
  SearchOutcome run(std::u16string query, std::string edition = "K") {
    // The search only gets under way here; settle then runs its jobs and their completions on this
    // thread. value() rethrows a failed search's error, so a test that expects a failure must hold
    // the Outcome itself instead of calling run.
    Outcome<SearchOutcome> outcome(backend_->search({std::move(query), std::move(edition), kOptions}));
    worker_->settle();
    EXPECT_TRUE(outcome.settled());
    return outcome.value();
  }

  // The order of the members matters. The service's initializer reads folder_ and worker_, and the
  // worker keeps a reference to loop_, so these come first; destruction runs in reverse and takes
  // the backend down before what it was built on.
  TempFolder folder_;
  ManualEventLoop loop_;
  std::shared_ptr<OnDemandWorker> worker_ = std::make_shared<OnDemandWorker>(loop_);
  std::shared_ptr<LumenarService> service_ =
      std::make_shared<LumenarService>(folder_.path("cache/search-index"), worker_);
  BibleCatalog catalog_;
  std::unique_ptr<InMemorySearchBackend> backend_;
};

// Keeps the order of the hits, so comparing its result checks the ranking as well as the set of
// verses.
std::vector<std::int64_t> keysOf(const SearchOutcome& outcome) {
  std::vector<std::int64_t> keys;
  for (const auto& hit : outcome.hits) keys.push_back(hit.internalKey);
  return keys;
}

// A query takes the reference path when it names verses the edition has, and the text path
// otherwise. John 3:18 reads as a reference, but K has no such verse, so it is searched as words
// and finds nothing.
TEST_F(SearchBackendTest, TakesTheReferenceOrTheTextPath) {
  struct Case {
    std::u16string query;
    SearchExecutionPath path;
    std::vector<std::int64_t> keys;
    std::int64_t occurrences;
  };
  // Filters such as @NT narrow either path but are no query by themselves. "John 3:16 @OT" stays
  // on the reference path although the filter leaves no hit. Typed references keep the order in
  // which they were typed, Acts before John, and report zero keyword occurrences. The quoted
  // phrase counts as one occurrence, not as one for each of its words.
  const std::vector<Case> cases = {
      {u"   ", SearchExecutionPath::text, {}, 0},
      {u"@NT", SearchExecutionPath::text, {}, 0},
      {u"@NT  @Gen ", SearchExecutionPath::text, {}, 0},
      {u"John 3:16", SearchExecutionPath::reference, {43003016}, 0},
      {u"Acts 2:1; John 3:16-17", SearchExecutionPath::reference, {44002001, 43003016, 43003017}, 0},
      {u"John 3:16 @OT", SearchExecutionPath::reference, {}, 0},
      {u"@NT John 3:17", SearchExecutionPath::reference, {43003017}, 0},
      {u"Ps 23", SearchExecutionPath::reference, {19023001}, 0},
      {u"John 3:18", SearchExecutionPath::text, {}, 0},
      {u"world", SearchExecutionPath::text, {43003016, 43003017}, 3},
      {u"god", SearchExecutionPath::text, {1001001, 1001002, 43003016, 43003017}, 4},
      {u"god @NT", SearchExecutionPath::text, {43003016, 43003017}, 2},
      {u"@Gen god", SearchExecutionPath::text, {1001001, 1001002}, 2},
      {u"\"so loved the world\"", SearchExecutionPath::text, {43003016}, 1},
      {u"unknownword", SearchExecutionPath::text, {}, 0},
  };
  for (const auto& c : cases) {
    // Narrowing each UTF-16 unit to a char is enough for the label because these queries are plain
    // ASCII.
    SCOPED_TRACE(std::string(c.query.begin(), c.query.end()));
    const SearchOutcome outcome = run(c.query);
    EXPECT_EQ(outcome.path, c.path);
    EXPECT_EQ(keysOf(outcome), c.keys);
    EXPECT_EQ(outcome.keywordOccurrences, c.occurrences);
  }
}

TEST_F(SearchBackendTest, HitsCarryTheirVerse) {
  const SearchOutcome reference = run(u"jn 3:16");
  // Stops the test before hits[0] is read from an empty list.
  ASSERT_EQ(reference.hits.size(), 1u);
  const SearchHit& hit = reference.hits[0];
  EXPECT_EQ(hit.book, 43);
  EXPECT_EQ(hit.chapter, 3);
  EXPECT_EQ(hit.verseStart, 16);
  EXPECT_EQ(hit.verseEnd, 16);
  EXPECT_EQ(hit.sortKey, 43003016);
  EXPECT_EQ(hit.unifiedKeys, (std::vector<std::int64_t>{43003016}));
  EXPECT_EQ(hit.text, u"For God so loved the world, that he gave his only begotten Son.");
  // A reference hit matched no words, so there is nothing to highlight.
  EXPECT_TRUE(hit.highlights.empty());

  const SearchOutcome text = run(u"lov");
  ASSERT_EQ(text.hits.size(), 1u);
  // Start is inclusive and end exclusive. In "For God so loved" the l is at offset 11, so the
  // typed "lov" covers 11 to 14 and the rest of the word stays unmarked.
  EXPECT_EQ(text.hits[0].highlights, (std::vector<SearchHighlightRange>{{11, 14, 0}}));
}

// The internal key names the verse in its own edition, while the sort key holds its remapped
// place. In M, verses 1 to 4 sort at 9, 2, 7 and 7, which gives the order 2, 3, 4, 1.
TEST_F(SearchBackendTest, TextHitsFollowTheCanonicalLine) {
  const SearchOutcome outcome = run(u"word", "M");
  EXPECT_EQ(keysOf(outcome), (std::vector<std::int64_t>{1001002, 1001003, 1001004, 1001001}));
  EXPECT_EQ(outcome.hits[0].sortKey, 1001002);
  EXPECT_EQ(outcome.hits[1].sortKey, 1001007);
  EXPECT_EQ(outcome.hits[3].sortKey, 1001009);

  const auto ascending = sortedSearchHits(outcome.hits, SearchHitSortMode::canonicalAsc);
  const auto descending = sortedSearchHits(outcome.hits, SearchHitSortMode::canonicalDesc);
  // The braces wrap the sorted hits in a SearchOutcome, because keysOf takes an outcome.
  EXPECT_EQ(keysOf({ascending}), keysOf(outcome));
  // Descending order also reverses the tie: verses 4 and 3 share sort key 1001007, and 4 now comes
  // first.
  EXPECT_EQ(keysOf({descending}), (std::vector<std::int64_t>{1001001, 1001004, 1001003, 1001002}));
  // This search runs on K. Its typed order, Acts before Genesis, is not canonical, so it shows
  // that resultsOrder leaves the hits as they came.
  const SearchOutcome typed = run(u"Acts 2:1; Gen 1:1");
  EXPECT_EQ(keysOf({sortedSearchHits(typed.hits, SearchHitSortMode::resultsOrder)}),
            (std::vector<std::int64_t>{44002001, 1001001}));
}

// The edition is checked before the query is looked at, so even an empty query fails. Warming an
// unknown edition is no error: the task is already settled without the worker being run, and no
// job is ever submitted.
TEST_F(SearchBackendTest, UnknownEditionsFailEvenForEmptyQueries) {
  for (const auto* query : {u"", u"love", u"John 3:16"}) {
    Outcome<SearchOutcome> outcome(backend_->search({query, "X", kOptions}));
    worker_->settle();
    ASSERT_TRUE(outcome.failed());
    EXPECT_EQ(outcome.error(), "Unknown edition \"X\".");
    EXPECT_EQ(outcome.shownError(), "SearchException: Unknown edition \"X\".");
  }
  Outcome<void> warm(backend_->warmIndex("X"));
  EXPECT_TRUE(warm.settled() && !warm.failed());
  EXPECT_EQ(worker_->submitted(), 0u);
}

TEST_F(SearchBackendTest, WarmsAndPreparesIndexes) {
  Outcome<void> warm(backend_->warmIndex("K"));
  // Checked before settle: the index can't be ready while its job is still queued.
  EXPECT_FALSE(backend_->isIndexReady("K"));
  worker_->settle();
  EXPECT_TRUE(warm.settled() && !warm.failed());
  EXPECT_TRUE(backend_->isIndexReady("K"));
  EXPECT_EQ(worker_->submitted(), 1u);

  // The pass visits only M, which has no ready index: one job checks its
  // file, one builds it.
  Outcome<void> pass(backend_->prepareIndexCachesInBackground());
  worker_->settle();
  EXPECT_TRUE(pass.settled() && !pass.failed());
  EXPECT_EQ(worker_->submitted(), 3u);
  // The background pass prepares M without leaving its index ready in memory, so readiness still
  // depends on a warm-up or a search.
  EXPECT_FALSE(backend_->isIndexReady("M"));
  // K had no cache file when it was warmed, so its build doesn't count as a rebuild from a stale
  // one.
  EXPECT_FALSE(backend_->takeRebuiltFromStaleCache("K"));

  // A search of a warmed edition needs no further job.
  run(u"god");
  EXPECT_EQ(worker_->submitted(), 3u);
}

TEST_F(SearchBackendTest, IndexFailuresReachTheSearch) {
  // The third argument replaces the index builder with one that throws.
  service_ = std::make_shared<LumenarService>(
      folder_.path("cache/search-index"), worker_,
      [](std::string, std::string, std::vector<VerseInput>) -> EditionIndex {
        throw std::runtime_error("the index cannot be built");
      });
  // The backend from SetUp was given the earlier service, so it has to be made again to use the
  // failing one.
  backend_ = std::make_unique<InMemorySearchBackend>(catalog_, service_, std::vector<ReferenceProfile>{});
  Outcome<SearchOutcome> outcome(backend_->search({u"god", "K", kOptions}));
  worker_->settle();
  ASSERT_TRUE(outcome.failed());
  EXPECT_EQ(outcome.error(), "the index cannot be built");
  // Typed references need no index.
  EXPECT_EQ(keysOf(run(u"John 3:16")), (std::vector<std::int64_t>{43003016}));
  // No settle follows, so the failure must already be in the task that warmIndex returns.
  Outcome<void> warm(backend_->warmIndex("K"));
  EXPECT_TRUE(warm.failed());
}

TEST_F(SearchBackendTest, ReportsAStaleCacheRebuildOnce) {
  // The version and edition match, but the JSON object is never closed, so the file can't be read
  // as a cache. It has to be in place before the first search of K.
  folder_.write("cache/search-index/K.v8.json", "{\"formatVersion\":8,\"bibleAbbr\":\"K\"");
  run(u"god");
  EXPECT_TRUE(backend_->takeRebuiltFromStaleCache("K"));
  // Taking the flag clears it, so a second call reports nothing.
  EXPECT_FALSE(backend_->takeRebuiltFromStaleCache("K"));
}

// Hits read the verse texts of the edition itself, not copies, and keep them
// alive: the texts and their highlight offsets stay right once the backend
// and every catalog of the test are gone, for accented letters and for
// characters outside the Basic Multilingual Plane (two UTF-16 units each).
TEST(SearchBackendTextsTest, HitsShareTheirVerseTextsAndKeepThemAlive) {
  TempFolder folder;
  folder.write("bibles/bible.u.ormax",
               bibleDocument("U", "",
                             "1:1:1 Au commencement, l'\u00c9ternel cr\u00e9a le ciel.\n"
                             "1:1:2 \U0001F64F B\u00e9nis l'\u00c9ternel, \u00f4 mon \u00e2me.\n"
                             "1:1:3 \U0001D50A\U0001D52C\U0001D521 dit : que la lumi\u00e8re soit.\n"));
  struct Case {
    std::u16string query;
    std::int64_t key;
    std::u16string text;
    // The highlighted stretches, in order.
    std::vector<std::u16string> highlighted;
  };
  const std::vector<Case> cases = {
      {u"\u00e9ternel cr\u00e9a", 1001001, u"Au commencement, l'\u00c9ternel cr\u00e9a le ciel.",
       {u"\u00c9ternel", u"cr\u00e9a"}},
      {u"\u00e2me", 1001002, u"\U0001F64F B\u00e9nis l'\u00c9ternel, \u00f4 mon \u00e2me.", {u"\u00e2me"}},
      {u"lumi\u00e8re", 1001003, u"\U0001D50A\U0001D52C\U0001D521 dit : que la lumi\u00e8re soit.",
       {u"lumi\u00e8re"}},
      {u"Gen 1:2", 1001002, u"\U0001F64F B\u00e9nis l'\u00c9ternel, \u00f4 mon \u00e2me.", {}},
  };
  // Declared outside the block below, so the outcomes outlive the catalog, service and backend
  // that produced them.
  std::vector<SearchOutcome> outcomes;
  {
    ManualEventLoop loop;
    auto worker = std::make_shared<OnDemandWorker>(loop);
    auto service = std::make_shared<LumenarService>(folder.path("cache/search-index"), worker);
    const BibleCatalog catalog = BibleCatalog::loadFromBiblesDirectoryNow(folder.path("bibles"));
    InMemorySearchBackend backend(catalog, service, std::vector<ReferenceProfile>{});
    for (const Case& c : cases) {
      Outcome<SearchOutcome> outcome(backend.search({c.query, "U", kOptions}));
      worker->settle();
      ASSERT_TRUE(outcome.settled());
      outcomes.push_back(outcome.value());
      ASSERT_EQ(keysOf(outcomes.back()), (std::vector<std::int64_t>{c.key}));
      const SearchHit& hit = outcomes.back().hits[0];
      // Equal addresses prove that the hit points at the catalog's own text; comparing contents
      // would also pass for a copy. This has to be checked while the catalog still exists.
      EXPECT_EQ(hit.text.str().data(), catalog.byAbbr("U")->getVerseByInternalKey(c.key)->text.data());
    }
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const SearchHit& hit = outcomes[i].hits[0];
    EXPECT_EQ(hit.text, cases[i].text);
    std::vector<std::u16string> highlighted;
    for (const SearchHighlightRange& range : hit.highlights) {
      // Offsets count UTF-16 units. In verse 3 the three opening letters take six units, so
      // "lumière" spans 20 to 27; counted in characters it would start at 17 and cut the wrong
      // stretch.
      highlighted.push_back(hit.text.str().substr(range.start, range.end - range.start));
    }
    EXPECT_EQ(highlighted, cases[i].highlighted);
  }
}

// The same hit compares equal whether its text is shared or its own.
TEST(SearchBackendTextsTest, HitsCompareByTextWhereverItLives) {
  const auto owner = std::make_shared<const std::u16string>(u"\U0001D50Aod so loved the world");
  SearchHit shared;
  shared.internalKey = 43003016;
  shared.text = SharedVerseText::sharing(owner, *owner);
  SearchHit own = shared;
  // Replaces the shared text of the copy with a separate string of the same content. The address
  // check that follows makes sure the two really differ in storage, without which the equality
  // would prove little.
  own.text = std::u16string(u"\U0001D50Aod so loved the world");
  EXPECT_NE(own.text.str().data(), owner->data());
  EXPECT_EQ(shared, own);
  // One changed capital is enough to make the hits differ, so the comparison is exact and not
  // folded as a search is.
  own.text = u"\U0001D50Aod so loved the World";
  EXPECT_NE(shared, own);
  EXPECT_EQ(SearchHit{}.text, u"");
}

}  // namespace
}  // namespace lumenar
