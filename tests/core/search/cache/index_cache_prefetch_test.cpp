#include "core/search/cache/index_cache_prefetch.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/search/search_test_support.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

using test::smallBible;

const std::string kBody =
    "1:1:1 In the beginning God created the heaven and the earth.\n"
    "43:3:16 For God so loved the world.\n";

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
    prefetch.start([file] { return std::optional<std::string>(file); });
    EXPECT_FALSE(prefetch.take(file)) << file;
  }
  IndexCachePrefetch discarded;
  // A read given up is not waited for: its choice may still run after the
  // test, so it holds its own copy of the path.
  discarded.start([file = good()] { return std::optional<std::string>(file); });
  discarded.discard();
  EXPECT_FALSE(discarded.take(good()));
  IndexCachePrefetch never;
  EXPECT_FALSE(never.take(good()));
}

}  // namespace
}  // namespace lumenar
