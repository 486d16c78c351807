#include "core/search/lumenar_service.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/search/cache/index_cache_file.h"
#include "core/search/engine/matcher.h"
#include "core/search/search_test_support.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

using test::OnDemandWorker;
using test::Outcome;
using test::smallBible;

const std::string kBody =
    "1:1:1 In the beginning God created the heaven and the earth.\n"
    "1:1:2 And the earth was without form, and void.\n"
    "43:3:16 For God so loved the world.\n";

const TextSearchOptions kOptions{SearchAffix::prefix, SearchCombine::anyOrder, true, true, false};

// Builds as usual, except for the edition keys given, whose build fails.
LumenarService::IndexBuilder failingFor(std::vector<std::string> keys) {
  return [keys](std::string key, std::string version, std::vector<VerseInput> inputs) {
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
      throw std::runtime_error("cannot build the index of " + key);
    }
    return EditionIndex::build(std::move(key), std::move(version), std::move(inputs));
  };
}

class LumenarServiceTest : public testing::Test {
 protected:
  std::unique_ptr<LumenarService> newService(LumenarService::IndexBuilder build = &EditionIndex::build) {
    return std::make_unique<LumenarService>(cacheRoot(), worker_, std::move(build));
  }
  std::string cacheRoot() const { return folder_.path("cache/search-index"); }
  std::string cacheFile(const std::string& key) const { return searchIndexCachePath(cacheRoot(), key); }

  // Builds the edition's cache file with a service of its own.
  void writeCache(const OrmaxBible& bible) {
    auto service = newService();
    Outcome<EditionIndex> built(service->ensureIndex(bible));
    worker_->settle();
    ASSERT_TRUE(built.settled() && !built.failed()) << built.error();
  }

  TempFolder folder_;
  ManualEventLoop loop_;
  std::shared_ptr<OnDemandWorker> worker_ = std::make_shared<OnDemandWorker>(loop_);
};

TEST_F(LumenarServiceTest, FirstUseBuildsAndWritesTheCache) {
  const OrmaxBible bible = smallBible("K", "1", kBody);
  auto service = newService();
  Outcome<EditionIndex> index(service->ensureIndex(bible));
  EXPECT_EQ(worker_->queued(), 1u);
  EXPECT_FALSE(service->isReady("K"));
  worker_->settle();
  ASSERT_TRUE(index.settled());
  EXPECT_EQ(searchIndex(index.value(), u"loved", kOptions).size(), 1u);
  EXPECT_TRUE(service->isReady("K"));
  EXPECT_TRUE(service->indexFor("K").has_value());
  EXPECT_FALSE(service->indexFor("L").has_value());
  EXPECT_TRUE(std::filesystem::is_regular_file(cacheFile("K")));
  EXPECT_FALSE(service->takeRebuiltFromStaleCache("K"));

  // Ready is final: no more work.
  Outcome<EditionIndex> again(service->ensureIndex(bible));
  EXPECT_TRUE(again.settled());
  EXPECT_EQ(worker_->submitted(), 1u);
}

TEST_F(LumenarServiceTest, ANewServiceLoadsTheCacheFile) {
  const OrmaxBible bible = smallBible("K", "1", kBody);
  writeCache(bible);
  const std::string bytes = folder_.read("cache/search-index/K.v8.json");

  auto service = newService();
  Outcome<EditionIndex> index(service->ensureIndex(bible));
  worker_->settle();
  EXPECT_EQ(worker_->submitted(), 2u);  // the first service's build, this one's load
  ASSERT_TRUE(index.settled());
  const auto hits = searchIndex(index.value(), u"earth", kOptions);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[1].highlights, (std::vector<SearchHighlightRange>{{8, 13, 0}}));
  EXPECT_EQ(index.value().verseText(2), u"For God so loved the world.");
  EXPECT_FALSE(service->takeRebuiltFromStaleCache("K"));
  EXPECT_EQ(folder_.read("cache/search-index/K.v8.json"), bytes);
}

TEST_F(LumenarServiceTest, TheFirstLoadTakesTheCacheReadAheadAndStillChecksIt) {
  const OrmaxBible bible = smallBible("K", "1", kBody);
  const OrmaxBible newer = smallBible("K", "2", kBody);
  const std::string garbage = "not an index";
  struct Case {
    const char* name;
    const OrmaxBible* edition;
    bool rebuilt;
  };
  for (const Case& c : {Case{"the edition the file was written for", &bible, false},
                        Case{"an edition of another version", &newer, true}}) {
    SCOPED_TRACE(c.name);
    writeCache(bible);
    auto prefetch = std::make_shared<IndexCachePrefetch>();
    prefetch->start([file = cacheFile("K")] { return std::optional<std::string>(file); });
    // What the service finds is the read ahead: the file on disk no longer
    // parses, and only a rebuild writes it again.
    prefetch->waitUntilRead();
    folder_.write("cache/search-index/K.v8.json", garbage);
    auto service = newService();
    service->usePrefetch(prefetch);
    Outcome<EditionIndex> index(service->ensureIndex(*c.edition));
    worker_->settle();
    ASSERT_TRUE(index.settled() && !index.failed()) << index.error();
    EXPECT_EQ(searchIndex(index.value(), u"loved", kOptions).size(), 1u);
    EXPECT_EQ(service->takeRebuiltFromStaleCache("K"), c.rebuilt);
    EXPECT_EQ(folder_.read("cache/search-index/K.v8.json") != garbage, c.rebuilt);
  }
}

// A read ahead joined to the edition's texts before the load: the load's
// index is that one, ready as it comes; joined to another copy of the
// edition, the load reads the file as usual.
TEST_F(LumenarServiceTest, TheFirstLoadTakesAReadAheadJoinedToItsEdition) {
  const OrmaxBible bible = smallBible("K", "1", kBody);
  const OrmaxBible copy = smallBible("K", "1", kBody);
  for (const OrmaxBible* joinedTo : {&bible, &copy}) {
    SCOPED_TRACE(joinedTo == &bible ? "joined to the edition" : "joined to another copy");
    writeCache(bible);
    auto prefetch = std::make_shared<IndexCachePrefetch>();
    prefetch->start([file = cacheFile("K")] { return std::optional<std::string>(file); });
    prefetch->join([joinedTo](const std::string&) {
      return std::optional<IndexCachePrefetch::Edition>(IndexCachePrefetch::Edition{joinedTo, nullptr});
    });
    // A load that reads the file finds it unusable and rebuilds the index.
    folder_.write("cache/search-index/K.v8.json", "not an index");
    auto service = newService();
    service->usePrefetch(prefetch);
    Outcome<EditionIndex> index(service->ensureIndex(bible));
    worker_->settle();
    ASSERT_TRUE(index.settled() && !index.failed()) << index.error();
    EXPECT_EQ(searchIndex(index.value(), u"loved", kOptions).size(), 1u);
    EXPECT_EQ(index.value().verseText(2), u"For God so loved the world.");
    EXPECT_EQ(service->takeRebuiltFromStaleCache("K"), joinedTo != &bible);
  }
}

TEST_F(LumenarServiceTest, AReadAheadOfAnotherFileIsGivenUpAndTheFileReadAsUsual) {
  const OrmaxBible kept = smallBible("K", "1", kBody);
  const OrmaxBible other = smallBible("L", "1", kBody);
  writeCache(kept);
  writeCache(other);
  auto prefetch = std::make_shared<IndexCachePrefetch>();
  prefetch->start([file = cacheFile("L")] { return std::optional<std::string>(file); });
  auto service = newService();
  service->usePrefetch(prefetch);
  Outcome<EditionIndex> index(service->ensureIndex(kept));
  worker_->settle();
  ASSERT_TRUE(index.settled() && !index.failed()) << index.error();
  EXPECT_FALSE(service->takeRebuiltFromStaleCache("K"));
  EXPECT_FALSE(prefetch->take(cacheFile("L"))) << "the service gave the read ahead up";
}

TEST_F(LumenarServiceTest, StaleCacheFilesAreRebuiltAndReportedOnce) {
  const OrmaxBible bible = smallBible("K", "1", kBody);
  struct Case {
    std::string name;
    // The edition searched, and what happens to its cache file first.
    OrmaxBible edition;
    std::function<void(const std::string& file)> spoil;
  };
  const auto keep = [](const std::string&) {};
  std::vector<Case> cases;
  cases.push_back({"truncated", smallBible("K", "1", kBody), [](const std::string& file) {
                     std::filesystem::resize_file(file, 40);
                   }});
  cases.push_back({"new version", smallBible("K", "2", kBody), keep});
  std::string corrected = kBody;
  corrected.replace(corrected.find("loved"), 5, "lived");
  cases.push_back({"one verse corrected in place", smallBible("K", "1", corrected), keep});
  cases.push_back({"a folder in its place", smallBible("K", "1", kBody), [](const std::string& file) {
                     std::filesystem::remove(file);
                     std::filesystem::create_directories(file + "/x");
                   }});

  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(cacheRoot());
    writeCache(bible);
    c.spoil(cacheFile("K"));
    const std::size_t before = worker_->submitted();

    auto service = newService();
    Outcome<EditionIndex> index(service->ensureIndex(c.edition));
    testing::internal::CaptureStderr();
    worker_->settle();
    const std::string printed = testing::internal::GetCapturedStderr();
    const bool folderInTheWay = std::filesystem::is_directory(cacheFile("K"));
    EXPECT_EQ(worker_->submitted() - before, 2u);  // a load, then a build
    EXPECT_TRUE(service->takeRebuiltFromStaleCache("K"));
    EXPECT_FALSE(service->takeRebuiltFromStaleCache("K"));
    ASSERT_TRUE(index.settled() && !index.failed()) << index.error();
    EXPECT_EQ(index.value().verseText(2), c.edition.allVerses()[2].text);
    if (folderInTheWay) {
      // The rebuilt index cannot replace the folder, and serves all the same.
      EXPECT_TRUE(printed.starts_with("lumenar: the search index cache was not written: ")) << printed;
      continue;
    }
    EXPECT_EQ(printed, "");
    // The rewritten file is current again.
    EXPECT_TRUE(isDiskCacheFresh("K", c.edition.meta().version, cacheFile("K"), 3,
                                 verseTextFingerprint(c.edition)));
  }
}

TEST_F(LumenarServiceTest, GivenTheEditionsOwnerALoadBorrowsItsTextsOnTheWorkerAndHoldsTheOwner) {
  const OrmaxBible bible = smallBible("K", "1", kBody);
  std::string corrected = kBody;
  corrected.replace(corrected.find("loved"), 5, "lived");
  struct Case {
    const char* name;
    OrmaxBible edition;
    bool rebuilt;
  };
  for (const Case& c : {Case{"the edition the file was written for", smallBible("K", "1", kBody), false},
                        Case{"one verse corrected in place", smallBible("K", "1", corrected), true}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(cacheRoot());
    writeCache(bible);
    auto owner = std::make_shared<int>(0);
    const std::weak_ptr<int> watched = owner;

    auto service = newService();
    auto index = std::make_unique<Outcome<EditionIndex>>(service->ensureIndex(c.edition, std::move(owner)));
    EXPECT_FALSE(watched.expired()) << "the queued load keeps the edition alive";
    worker_->settle();
    ASSERT_TRUE(index->settled() && !index->failed()) << index->error();
    EXPECT_EQ(index->value().verseText(2), c.edition.allVerses()[2].text);
    EXPECT_EQ(index->value().verseText(2).data() == c.edition.allVerses()[2].text.data(), !c.rebuilt)
        << "a loaded index borrows the edition's texts, a build keeps copies";
    EXPECT_EQ(searchIndex(index->value(), u"lived", kOptions).size(), c.rebuilt ? 1u : 0u);
    EXPECT_EQ(service->takeRebuiltFromStaleCache("K"), c.rebuilt);
    EXPECT_EQ(watched.expired(), c.rebuilt) << "a loaded index keeps the owner of the texts it borrows";
    index.reset();
    service.reset();
    EXPECT_TRUE(watched.expired()) << "and lets it go with the index";
  }
}

TEST_F(LumenarServiceTest, CacheFilesWithoutFingerprintStillLoad) {
  const OrmaxBible bible = smallBible("K", "1", kBody);
  writeCache(bible);
  std::string bytes = folder_.read("cache/search-index/K.v8.json");
  const auto from = bytes.find(",\"textFingerprint\"");
  bytes.erase(from, bytes.find(",\"verses\"") - from);
  folder_.write("cache/search-index/K.v8.json", bytes);

  auto service = newService();
  Outcome<EditionIndex> index(service->ensureIndex(bible));
  worker_->settle();
  EXPECT_EQ(worker_->submitted(), 2u);
  EXPECT_TRUE(index.settled() && !index.failed());
  EXPECT_FALSE(service->takeRebuiltFromStaleCache("K"));
}

TEST_F(LumenarServiceTest, OnlyTheCurrentFormatsFileIsRead) {
  const OrmaxBible bible = smallBible("K", "1", kBody);
  folder_.write("cache/search-index/K.v7.json", "{\"formatVersion\":7}");
  auto service = newService();
  Outcome<EditionIndex> index(service->ensureIndex(bible));
  worker_->settle();
  EXPECT_EQ(worker_->submitted(), 1u);
  EXPECT_TRUE(index.settled() && !index.failed());
  EXPECT_FALSE(service->takeRebuiltFromStaleCache("K"));
  EXPECT_EQ(folder_.read("cache/search-index/K.v7.json"), "{\"formatVersion\":7}");
}

TEST_F(LumenarServiceTest, CallersShareOnePendingPreparation) {
  const OrmaxBible bible = smallBible("K", "1", kBody);
  auto service = newService();
  Outcome<EditionIndex> first(service->ensureIndex(bible));
  Outcome<EditionIndex> second(service->ensureIndex(bible));
  EXPECT_EQ(worker_->queued(), 1u);
  worker_->settle();
  EXPECT_EQ(worker_->submitted(), 1u);
  ASSERT_TRUE(first.settled() && second.settled());
  EXPECT_EQ(&first.value().lexicon(), &second.value().lexicon());
}

TEST_F(LumenarServiceTest, AFailedBuildKeepsFailingAtOnce) {
  const OrmaxBible bible = smallBible("K", "1", kBody);
  auto service = newService(failingFor({"K"}));
  Outcome<EditionIndex> first(service->ensureIndex(bible));
  worker_->settle();
  ASSERT_TRUE(first.failed());
  EXPECT_EQ(first.error(), "cannot build the index of K");
  EXPECT_FALSE(service->isReady("K"));
  EXPECT_FALSE(std::filesystem::exists(cacheFile("K")));

  Outcome<EditionIndex> again(service->ensureIndex(bible));
  EXPECT_TRUE(again.failed());  // at once, without a job
  EXPECT_EQ(again.error(), first.error());
  EXPECT_EQ(worker_->submitted(), 1u);

  // A new service starts afresh.
  auto fresh = newService();
  Outcome<EditionIndex> retry(fresh->ensureIndex(bible));
  EXPECT_EQ(worker_->queued(), 1u);
  worker_->settle();
  EXPECT_TRUE(retry.settled() && !retry.failed());
}

TEST_F(LumenarServiceTest, ACacheFileThatCannotBeWrittenDoesNotFailTheBuild) {
  const OrmaxBible bible = smallBible("K", "1", kBody);
  struct Case {
    std::string name;
    std::function<void()> spoil;  // what stands in the way of the cache file
  };
  const std::vector<Case> cases = {
      {"a file where the cache folder should be",
       [&] { folder_.write("cache", "a file where the cache folder should be"); }},
      {"a read-only cache folder",
       [&] {
         std::filesystem::create_directories(cacheRoot());
         std::filesystem::permissions(cacheRoot(), std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_exec);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder_.path("cache"));
    c.spoil();
    // Whoever may write anyway (root) sees the cache file written instead.
    const bool writable = ::access(folder_.path("cache").c_str(), W_OK) == 0 &&
                          std::filesystem::is_directory(folder_.path("cache")) &&
                          ::access(cacheRoot().c_str(), W_OK) == 0;
    const std::size_t before = worker_->submitted();

    auto service = newService();
    Outcome<EditionIndex> index(service->ensureIndex(bible));
    testing::internal::CaptureStderr();
    worker_->settle();
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(index.settled() && !index.failed()) << index.error();
    EXPECT_EQ(searchIndex(index.value(), u"loved", kOptions).size(), 1u);
    EXPECT_TRUE(service->isReady("K"));
    EXPECT_FALSE(service->takeRebuiltFromStaleCache("K"));
    if (!writable) {
      EXPECT_FALSE(std::filesystem::exists(cacheFile("K")));
      // One line, naming what failed.
      EXPECT_TRUE(printed.starts_with("lumenar: the search index cache was not written: ")) << printed;
      EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed;
    }

    // The index is ready: no second build, no second report.
    Outcome<EditionIndex> again(service->ensureIndex(bible));
    EXPECT_TRUE(again.settled() && !again.failed());
    EXPECT_EQ(&again.value().lexicon(), &index.value().lexicon());
    EXPECT_EQ(worker_->submitted() - before, 1u);
    std::filesystem::permissions(folder_.path("cache"), std::filesystem::perms::owner_all);
    if (std::filesystem::is_directory(cacheRoot())) {
      std::filesystem::permissions(cacheRoot(), std::filesystem::perms::owner_all);
    }
  }
}

TEST_F(LumenarServiceTest, WorkerJobsRunOneAtATimeInRequestOrder) {
  const OrmaxBible a = smallBible("A", "1", kBody);
  const OrmaxBible b = smallBible("B", "1", kBody);
  const OrmaxBible c = smallBible("C", "1", kBody);
  // A folder where A's cache file should be: A is loaded (and found
  // unusable), then its build fails.
  std::filesystem::create_directories(cacheFile("A") + "/x");

  auto service = newService(failingFor({"A"}));
  Outcome<EditionIndex> indexA(service->ensureIndex(a));
  Outcome<EditionIndex> indexB(service->ensureIndex(b));
  EXPECT_EQ(worker_->queued(), 1u);  // A's load; B's build waits for it

  ASSERT_TRUE(worker_->runNext());
  loop_.drain();
  EXPECT_FALSE(indexA.settled());
  EXPECT_EQ(worker_->queued(), 1u);  // B's build, requested before A's build

  ASSERT_TRUE(worker_->runNext());
  loop_.drain();
  EXPECT_TRUE(indexB.settled() && !indexB.failed());
  EXPECT_FALSE(indexA.settled());
  EXPECT_EQ(worker_->queued(), 1u);  // A's build

  Outcome<EditionIndex> indexC(service->ensureIndex(c));
  EXPECT_EQ(worker_->queued(), 1u);  // C waits for A's build
  ASSERT_TRUE(worker_->runNext());
  loop_.drain();
  EXPECT_TRUE(indexA.failed());
  EXPECT_EQ(worker_->queued(), 1u);  // a failed job does not block the next

  ASSERT_TRUE(worker_->runNext());
  loop_.drain();
  EXPECT_TRUE(indexC.settled() && !indexC.failed());
  EXPECT_FALSE(worker_->runNext());
  EXPECT_TRUE(service->takeRebuiltFromStaleCache("A"));
}

TEST_F(LumenarServiceTest, BackgroundPassRefreshesCacheFilesOnly) {
  const OrmaxBible fresh = smallBible("F", "1", kBody);
  const OrmaxBible missing = smallBible("M", "1", kBody);
  const OrmaxBible stale = smallBible("S", "2", kBody);
  writeCache(fresh);
  writeCache(smallBible("S", "1", kBody));
  const std::size_t before = worker_->submitted();

  auto service = newService();
  Outcome<void> pass(service->prepareIndexCachesInBackground({&fresh, &missing, &stale}));
  worker_->settle();
  ASSERT_TRUE(pass.settled() && !pass.failed()) << pass.error();
  // A job checks each file, two rebuild.
  EXPECT_EQ(worker_->submitted() - before, 5u);
  EXPECT_TRUE(isDiskCacheFresh("M", "1", cacheFile("M"), 3, verseTextFingerprint(missing)));
  EXPECT_TRUE(isDiskCacheFresh("S", "2", cacheFile("S"), 3, verseTextFingerprint(stale)));
  // Written to disk, not kept in memory, and not reported as stale.
  EXPECT_FALSE(service->isReady("M"));
  EXPECT_FALSE(service->isReady("S"));
  EXPECT_FALSE(service->takeRebuiltFromStaleCache("S"));

  Outcome<void> second(service->prepareIndexCachesInBackground({&fresh, &missing, &stale}));
  worker_->settle();
  EXPECT_TRUE(second.settled() && !second.failed());
  EXPECT_EQ(worker_->submitted() - before, 8u) << "the checks, and nothing to rebuild";
}

// Hashing an edition's texts takes the loop about 10 ms: the files are
// checked in the worker, even when every one is current.
TEST_F(LumenarServiceTest, TheBackgroundPassChecksTheFilesInTheWorker) {
  const OrmaxBible fresh = smallBible("F", "1", kBody);
  writeCache(fresh);
  const std::size_t before = worker_->submitted();
  auto service = newService();
  Outcome<void> pass(service->prepareIndexCachesInBackground({&fresh}));
  loop_.drain();
  EXPECT_FALSE(pass.settled());
  EXPECT_EQ(worker_->queued(), 1u);
  worker_->settle();
  EXPECT_TRUE(pass.settled() && !pass.failed());
  EXPECT_EQ(worker_->submitted() - before, 1u);
  EXPECT_FALSE(service->isReady("F"));
}

// A search that loads an edition while the pass checks the files is not
// raced by a rebuild of that edition.
TEST_F(LumenarServiceTest, AnEditionLoadedWhileTheFilesAreCheckedIsNotRebuilt) {
  const OrmaxBible stale = smallBible("S", "2", kBody);
  writeCache(smallBible("S", "1", kBody));
  const std::size_t before = worker_->submitted();
  auto service = newService();
  Outcome<void> pass(service->prepareIndexCachesInBackground({&stale}));
  Outcome<EditionIndex> index(service->ensureIndex(stale));
  worker_->settle();
  EXPECT_TRUE(pass.settled() && !pass.failed());
  EXPECT_TRUE(index.settled() && !index.failed());
  // The check, then the search's load of the stale file and its rebuild;
  // the pass joins that rebuild instead of starting its own.
  EXPECT_EQ(worker_->submitted() - before, 3u);
  EXPECT_TRUE(service->isReady("S"));
}

TEST_F(LumenarServiceTest, ASearchJoinsABackgroundBuild) {
  const OrmaxBible bible = smallBible("K", "1", kBody);
  auto service = newService();
  Outcome<void> pass(service->prepareIndexCachesInBackground({&bible}));
  Outcome<EditionIndex> index(service->ensureIndex(bible));
  worker_->settle();
  // The pass's check, then the one build that both wait for.
  EXPECT_EQ(worker_->submitted(), 2u);
  EXPECT_TRUE(pass.settled() && !pass.failed());
  EXPECT_TRUE(index.settled() && !index.failed());
  EXPECT_TRUE(service->isReady("K"));
}

TEST_F(LumenarServiceTest, AFailureEndsTheBackgroundPass) {
  const OrmaxBible broken = smallBible("B", "1", kBody);
  const OrmaxBible after = smallBible("C", "1", kBody);
  auto service = newService(failingFor({"B"}));
  Outcome<void> pass(service->prepareIndexCachesInBackground({&broken, &after}));
  worker_->settle();
  EXPECT_TRUE(pass.failed());
  EXPECT_EQ(worker_->submitted(), 2u) << "the check and the failed build";
  EXPECT_FALSE(std::filesystem::exists(cacheFile("C")));

  // The failure is memoised: the next pass skips that edition.
  Outcome<void> next(service->prepareIndexCachesInBackground({&broken, &after}));
  worker_->settle();
  EXPECT_TRUE(next.settled() && !next.failed());
  EXPECT_EQ(worker_->submitted(), 4u) << "a check of the other file and its build";
  EXPECT_TRUE(std::filesystem::exists(cacheFile("C")));
}

// An edition whose body is read on first need, as the catalog makes them;
// each read counts in `reads`.
OrmaxBible laterBible(const std::string& key, const std::string& version, const std::string& body,
                      std::shared_ptr<std::atomic<int>> reads = std::make_shared<std::atomic<int>>()) {
  const std::string frontMatter = "---\normax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: '" + key +
                                  "'\n  version: '" + version + "'\n---\n";
  return OrmaxBible::fromFrontMatter(OrmaxReader::parse(frontMatter), [key, version, body, reads] {
    ++*reads;
    return smallBible(key, version, body);
  });
}

// The pass reads every other edition's body, and keeps none of them; a
// body that fails to read gives no cache file and does not end the pass.
TEST_F(LumenarServiceTest, TheBackgroundPassLeavesNoBodyLoaded) {
  const auto reads = std::make_shared<std::atomic<int>>();
  const OrmaxBible fresh = laterBible("F", "1", kBody, reads);
  const OrmaxBible missing = laterBible("M", "1", kBody, reads);
  const OrmaxBible stale = laterBible("S", "2", kBody, reads);
  const OrmaxBible broken = laterBible("B", "1", "99999999999999999999:1:1 x\n", reads);
  writeCache(smallBible("F", "1", kBody));
  writeCache(smallBible("S", "1", kBody));

  auto service = newService();
  Outcome<void> pass(service->prepareIndexCachesInBackground({&broken, &fresh, &missing, &stale}));
  worker_->settle();
  ASSERT_TRUE(pass.settled() && !pass.failed()) << pass.error();
  const std::string fingerprint = verseTextFingerprint(smallBible("X", "1", kBody));
  EXPECT_TRUE(isDiskCacheFresh("M", "1", cacheFile("M"), 3, fingerprint));
  EXPECT_TRUE(isDiskCacheFresh("S", "2", cacheFile("S"), 3, fingerprint));
  EXPECT_FALSE(std::filesystem::exists(cacheFile("B")));
  for (const OrmaxBible* bible : {&broken, &fresh, &missing, &stale}) {
    EXPECT_TRUE(bible->bodyWasRead()) << bible->meta().editionKey();
    EXPECT_FALSE(bible->bodyIsLoaded()) << bible->meta().editionKey();
  }

  // The next pass knows the texts it checked: it reads no body again.
  const int readsBefore = *reads;
  Outcome<void> next(service->prepareIndexCachesInBackground({&fresh, &missing, &stale}));
  worker_->settle();
  ASSERT_TRUE(next.settled() && !next.failed()) << next.error();
  EXPECT_EQ(*reads, readsBefore);

  // A search's index keeps its edition's body, read on the worker.
  Outcome<EditionIndex> index(service->ensureIndex(missing));
  EXPECT_FALSE(missing.bodyIsLoaded());
  worker_->settle();
  ASSERT_TRUE(index.settled() && !index.failed()) << index.error();
  EXPECT_EQ(searchIndex(index.value(), u"loved", kOptions).size(), 1u);
  EXPECT_TRUE(missing.bodyIsLoaded());
  EXPECT_FALSE(stale.bodyIsLoaded());

  // And an edition whose body is broken fails its index with the read's error.
  Outcome<EditionIndex> none(service->ensureIndex(broken));
  worker_->settle();
  EXPECT_TRUE(none.failed());
}

// The pass waits behind the search's build for its turn on the worker: its
// frames go once the worker lets go of the build, with what they hold.
TEST_F(LumenarServiceTest, DroppingTheServiceResumesNobodyAndFreesWhatItsWorkHeld) {
  const OrmaxBible bible = smallBible("K", "1", kBody);
  const OrmaxBible other = smallBible("L", "1", kBody);
  auto searchOwner = std::make_shared<int>(0);
  auto passOwner = std::make_shared<int>(0);
  const std::weak_ptr<int> searchWatched = searchOwner;
  const std::weak_ptr<int> passWatched = passOwner;
  auto service = newService();
  Outcome<EditionIndex> index(service->ensureIndex(bible, std::move(searchOwner)));
  Outcome<void> pass(service->prepareIndexCachesInBackground({&other}, std::move(passOwner)));
  service.reset();
  worker_->settle();
  EXPECT_FALSE(index.settled());
  EXPECT_FALSE(pass.settled());
  EXPECT_TRUE(searchWatched.expired());
  EXPECT_TRUE(passWatched.expired()) << "the pass's frames were kept by the turn they waited for";
}

// As a search's frame holds the backend that owns the service.
Task<void> awaitIndexHolding(std::shared_ptr<LumenarService> service, const OrmaxBible& edition) {
  co_await service->ensureIndex(edition);
}

// A job dropped with its completion (the worker or the loop went first)
// abandons everyone waiting for its preparation, so that a waiter that holds
// the service frees it.
TEST_F(LumenarServiceTest, AnAbandonedPreparationAbandonsItsWaiters) {
  const OrmaxBible bible = smallBible("K", "1", kBody);
  std::shared_ptr<LumenarService> service = newService();
  const std::weak_ptr<LumenarService> watched = service;
  awaitIndexHolding(service, bible).detach();
  Outcome<void> pass(service->prepareIndexCachesInBackground({&bible}));
  service.reset();
  ASSERT_FALSE(watched.expired());
  worker_->dropQueued();
  EXPECT_TRUE(watched.expired());
  EXPECT_FALSE(pass.settled());
}

TEST(ThreadBackgroundWorkerTest, RunsJobsInOrderAndCompletesOnTheLoop) {
  ManualEventLoop loop;
  std::mutex mutex;
  std::vector<int> ran;
  std::vector<int> completed;
  {
    ThreadBackgroundWorker worker(loop);
    for (int i = 0; i < 5; ++i) {
      worker.submit(
          [&, i] {
            std::lock_guard lock(mutex);
            ran.push_back(i);
          },
          [&, i] { completed.push_back(i); });
    }
    while (completed.size() < 5) {
      ASSERT_TRUE(loop.waitForPost(std::chrono::seconds(10)));
      loop.drain();
    }
  }
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(completed, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace lumenar
