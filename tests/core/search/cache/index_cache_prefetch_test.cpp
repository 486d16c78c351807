/*
 * Exercises a cache read that is started ahead of time and later handed to the load that wants it.
 * A prefetch is started with a callback that chooses the file, may then be joined to an edition,
 * and is emptied by take or takeFor, or given up by discard. The tests check that the result goes
 * only to a matching request, only once, and that a failure anywhere simply gives nothing.
 */
#include "core/search/cache/index_cache_prefetch.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/search/engine/matcher.h"
#include "core/search/search_test_support.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

using test::smallBible;

const std::string kBody =
    "1:1:1 In the beginning God created the heaven and the earth.\n"
    "43:3:16 For God so loved the world.\n";

// Gives each test a fresh folder with one cache file that loads and one that stops in the middle
// of its verses.
class IndexCachePrefetchTest : public testing::Test {
 protected:
  void SetUp() override {
    const OrmaxBible bible = smallBible("K", "1", kBody);
    writeIndexCache(good(),
                    EditionIndex::build("K", "1", verseInputsFromBible(bible)), verseTextFingerprint(bible));
    folder_.write("broken.v8.json", "{\"formatVersion\":8,\"verses\":[[");
  }
  std::string good() const { return folder_.path("K.v8.json"); }

  TempFolder folder_;
};

TEST_F(IndexCachePrefetchTest, TheReadServesATakeOfItsFileOnly) {
  struct Case {
    const char* name;
    IndexCachePrefetch::FileChoice choice;
    bool parsed;
  };
  // All four cases ask for the good file. Only a choice of that very path may serve it, and an
  // exception thrown by the choice must end as an empty result instead of reaching the caller.
  const std::vector<Case> cases = {
      {"the file taken", [this] { return std::optional<std::string>(good()); }, true},
      {"another file", [this] { return std::optional<std::string>(folder_.path("broken.v8.json")); }, false},
      {"no file chosen", [] { return std::optional<std::string>(); }, false},
      {"a choice that fails", []() -> std::optional<std::string> { throw std::runtime_error("unreadable"); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IndexCachePrefetch prefetch;
    prefetch.start(c.choice);
    const std::optional<ParsedIndexCache> parsed = prefetch.take(good());
    // The outcome is asserted before the second take below, which must be empty whatever the first
    // one gave.
    ASSERT_EQ(parsed.has_value(), c.parsed);
    if (parsed) {
      EXPECT_EQ(parsed->header.bibleAbbr, "K");
      EXPECT_EQ(parsed->index.verseCount(), 2u);
    }
    EXPECT_FALSE(prefetch.take(good())) << "a read serves one take";
  }
}

TEST_F(IndexCachePrefetchTest, FilesThatDoNotParseAndGivenUpReadsServeNothing) {
  for (const std::string& file : {folder_.path("broken.v8.json"), folder_.path("missing.v8.json")}) {
    IndexCachePrefetch prefetch;
    // The path is copied into the callback, which therefore does not depend on the loop variable
    // still being there when it runs.
    prefetch.start([file] { return std::optional<std::string>(file); });
    EXPECT_FALSE(prefetch.take(file)) << file;
  }
  IndexCachePrefetch discarded;
  // A read given up is not waited for: its choice may still run after the
  // test, so it holds its own copy of the path.
  discarded.start([file = good()] { return std::optional<std::string>(file); });
  discarded.discard();
  EXPECT_FALSE(discarded.take(good()));
  // With nothing started there is no read to wait for, and take must return empty.
  IndexCachePrefetch never;
  EXPECT_FALSE(never.take(good()));
}

// An edition finder over the given editions, by key.
IndexCachePrefetch::EditionFinder finderOf(std::vector<const OrmaxBible*> editions) {
  // The list is copied into the callback, but the editions are only pointed to and have to outlive
  // its use. An unknown key gives no edition, which is a normal answer and not an error.
  return [editions](const std::string& key) -> std::optional<IndexCachePrefetch::Edition> {
    for (const OrmaxBible* edition : editions) {
      if (edition->meta().editionKey() == key) return IndexCachePrefetch::Edition{edition, nullptr};
    }
    return std::nullopt;
  };
}

// Joined ahead to its edition's texts, the read serves that very edition's
// load with its index ready; every other load gets no joined index, and
// the file as read only when the read could not be joined at all.
TEST_F(IndexCachePrefetchTest, AReadJoinedToItsEditionServesThatEditionsLoad) {
  const OrmaxBible bible = smallBible("K", "1", kBody);
  // Same key, version and texts as the first edition but another object. It shows that a joined
  // index is matched by the edition object and not by its contents.
  const OrmaxBible copy = smallBible("K", "1", kBody);
  const OrmaxBible newer = smallBible("K", "2", kBody);
  struct Case {
    const char* name;
    std::vector<const OrmaxBible*> found;
    const OrmaxBible* load;
    bool joined;
    bool parsed;
  };
  // A read that found an edition is used up by the join: if the load is for another object, or the
  // file is of version 1 and the edition of version 2, neither form is left to hand out. Only when
  // the finder returns nothing does the parsed file remain.
  const std::vector<Case> cases = {
      {"the edition it was joined to", {&bible}, &bible, true, false},
      {"another copy of the edition", {&bible}, &copy, false, false},
      {"a load without an edition", {&bible}, nullptr, false, false},
      {"no edition of its key", {}, &bible, false, true},
      {"an edition the file does not fit", {&newer}, &newer, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IndexCachePrefetch prefetch;
    prefetch.start([file = good()] { return std::optional<std::string>(file); });
    prefetch.join(finderOf(c.found));
    IndexCachePrefetch::Taken taken = prefetch.takeFor(good(), c.load);
    ASSERT_EQ(taken.joined.has_value(), c.joined);
    EXPECT_EQ(taken.parsed.has_value(), c.parsed);
    if (taken.joined) {
      ASSERT_TRUE(taken.joined->index);
      EXPECT_EQ(taken.joined->fingerprint, verseTextFingerprint(bible));
      EXPECT_EQ(searchIndex(*taken.joined->index, u"loved", TextSearchOptions{}).size(), 1u);
      // Being able to give a verse's text shows that the index is already hydrated, with no
      // further step for the caller.
      EXPECT_EQ(taken.joined->index->verseText(1), u"For God so loved the world.");
    }
    EXPECT_FALSE(prefetch.takeFor(good(), c.load).joined) << "a read serves one load";
  }
}

TEST_F(IndexCachePrefetchTest, NoJoinAfterTheReadIsTakenOrGivenUp) {
  const OrmaxBible bible = smallBible("K", "1", kBody);
  IndexCachePrefetch taken;
  taken.start([file = good()] { return std::optional<std::string>(file); });
  EXPECT_TRUE(taken.take(good()));
  // The read has already been handed out, so this late join has nothing to work on and must not
  // bring it back.
  taken.join(finderOf({&bible}));
  EXPECT_FALSE(taken.takeFor(good(), &bible).joined);

  IndexCachePrefetch discarded;
  discarded.start([file = good()] { return std::optional<std::string>(file); });
  discarded.discard();
  discarded.join(finderOf({&bible}));
  // After a discard both forms have to be missing, the parsed file as well as the joined index.
  const IndexCachePrefetch::Taken none = discarded.takeFor(good(), &bible);
  EXPECT_FALSE(none.joined || none.parsed);

  IndexCachePrefetch never;
  never.join(finderOf({&bible}));
  EXPECT_FALSE(never.takeFor(good(), &bible).joined);
}

}  // namespace
}  // namespace lumenar
