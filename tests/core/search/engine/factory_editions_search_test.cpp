/*
 * Runs searches over the Bible editions stored in the source tree and checks which verses come
 * back. An edition is looked up in a catalog loaded once, indexed on first use and kept for later
 * queries. Hits are turned into verse keys, so the expectations name verses rather than positions
 * in an index. Where exact hit counts would depend on the texts, the test compares result sizes
 * instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "core/base/utf16.h"
#include "core/bible_catalog/bible_catalog.h"
#include "core/search/cache/index_cache_file.h"
#include "core/search/engine/index.h"
#include "core/search/engine/matcher.h"
#include "core/search/query_normalizer.h"

namespace lumenar {
namespace {

constexpr TextSearchOptions kDefaults{SearchAffix::prefix, SearchCombine::anyOrder, true, true, false};
// Differs from kDefaults only in the last flag, which ignores punctuation.
constexpr TextSearchOptions kIgnored{SearchAffix::prefix, SearchCombine::anyOrder, true, true, true};

const BibleCatalog& factoryCatalog() {
  static const BibleCatalog catalog =
      BibleCatalog::loadFromBiblesDirectoryNow(std::filesystem::path(LUMENAR_SOURCE_DIR) / "assets/content/bibles");
  return catalog;
}

// The bible pointer is not owned: it comes from the static catalog, which lives until the program
// exits.
struct FactoryEdition {
  const OrmaxBible* bible = nullptr;
  EditionIndex index;
};

const FactoryEdition& factoryEdition(const std::string& key) {
  static std::map<std::string, FactoryEdition> editions;
  auto it = editions.find(key);
  if (it == editions.end()) {
    const OrmaxBible* bible = factoryCatalog().byAbbr(key);
    // Thrown before anything is stored, so an unknown key leaves no entry behind.
    if (bible == nullptr) throw std::runtime_error("no factory edition " + key);
    it = editions.emplace(key, FactoryEdition{bible, EditionIndex::build(key, "", verseInputsFromBible(*bible))})
             .first;
  }
  // Later insertions into a std::map do not move its entries, so references handed out earlier
  // stay valid.
  return it->second;
}

// The verse keys found for a query as the search backend hands it over.
std::vector<std::int64_t> keysFound(const std::string& key, std::u16string_view query,
                                    const TextSearchOptions& options) {
  const FactoryEdition& edition = factoryEdition(key);
  std::vector<std::int64_t> keys;
  for (const IndexHit& hit : searchIndex(edition.index, trimView(normalizeSearchQuery(query)), options)) {
    // Uses the verse id as a position in allVerses(), so the index must number its verses in that
    // order.
    keys.push_back(edition.bible->allVerses()[static_cast<std::size_t>(hit.verseId)].key());
  }
  return keys;
}

bool holds(const std::vector<std::int64_t>& keys, std::int64_t key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Text pasted from a verse, marks and all, finds the verse it came from under
// the default options, as it does with punctuation ignored.
TEST(FactoryEditionsSearchTest, PastedVerseTextFindsItsVerse) {
  struct Case {
    std::string edition;
    std::u16string query;
    std::int64_t verse;
  };
  const Case cases[] = {
      {"en.kjv", u"said unto them, I", 42020003},
      {"en.kjv", u"\"high tower, and upon\"", 23002015},
      {"en.kjv", u"God, the", 1046003},
      {"en.web", u"“Let there be light,”", 1001003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.query.begin(), c.query.end()));
    EXPECT_TRUE(holds(keysFound(c.edition, c.query, kDefaults), c.verse));
    EXPECT_TRUE(holds(keysFound(c.edition, c.query, kIgnored), c.verse));
  }
  // The comma narrows the search to the verses where it follows "them".
  const std::size_t withComma = keysFound("en.kjv", u"said unto them, I", kDefaults).size();
  // The floor keeps the next check from passing on an empty or tiny result.
  EXPECT_GE(withComma, 400u);
  EXPECT_LT(withComma, keysFound("en.kjv", u"said unto them I", kDefaults).size());
  const std::size_t lord = keysFound("en.kjv", u"LORD", kDefaults).size();
  const std::size_t lordSemicolon = keysFound("en.kjv", u"LORD;", kDefaults).size();
  // A mark that matched nothing would also give fewer hits than the bare word, so some hits are
  // required first.
  EXPECT_GT(lordSemicolon, 0u);
  EXPECT_LT(lordSemicolon, lord);
  // Without its comma the phrase does not cross the verse's.
  EXPECT_FALSE(holds(keysFound("en.kjv", u"\"high tower and upon\"", kDefaults), 23002015));
  // This phrase and the next differ only by the colon, so the mark alone decides whether the verse
  // is found.
  EXPECT_FALSE(holds(keysFound("en.kjv", u"\"them he forgetteth not\"", kDefaults), 19009012));
  EXPECT_TRUE(holds(keysFound("en.kjv", u"\"them: he forgetteth not\"", kDefaults), 19009012));
}

}  // namespace
}  // namespace lumenar
