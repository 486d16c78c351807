/*
 * Builds two small editions in memory, turns each into cache JSON and compares the whole string,
 * so a change in key order, spacing or escaping fails here.
 */
#include "core/search/cache/index_cache_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "core/search/search_test_support.h"

namespace lumenar {
namespace {

using test::inputsOf;

TEST(IndexCacheWriterTest, WritesTheCompactMap) {
  const EditionIndex index = EditionIndex::build("L\"SG", "v\n1", inputsOf({u"Dieu dit", u"", u"dit Dieu"}));
  // Each triple is a word's place in sortedWords, then its start and exclusive end in the verse:
  // [1,5,8] is "dit" in "Dieu dit". The empty verse still writes [], which keeps later verses at
  // their own positions.
  const std::string verses =
      "\"verses\":[[[0,0,4],[1,5,8]],[],[[1,0,3],[0,4,8]]],\"sortedWords\":[\"dieu\",\"dit\"]}";
  EXPECT_EQ(writeIndexCacheJson(index), "{\"formatVersion\":8,\"bibleAbbr\":\"L\\\"SG\",\"bibleVersion\":\"v\\n1\","
                                        "\"verseCount\":3,\"wordCount\":2," +
                                            verses);
  // The fingerprint closes the header.
  EXPECT_EQ(writeIndexCacheJson(index, "0123456789abcdef"),
            "{\"formatVersion\":8,\"bibleAbbr\":\"L\\\"SG\",\"bibleVersion\":\"v\\n1\",\"verseCount\":3,"
            "\"wordCount\":2,\"textFingerprint\":\"0123456789abcdef\"," +
                verses);
}

TEST(IndexCacheWriterTest, EscapesAsACompactEncoder) {
  // The length 8 counts bytes, of which é takes two.
  const EditionIndex index = EditionIndex::build(std::string("a\\b\x01\t/é", 8), "", {});
  EXPECT_EQ(writeIndexCacheJson(index),
            "{\"formatVersion\":8,\"bibleAbbr\":\"a\\\\b\\u0001\\t/é\",\"bibleVersion\":\"\",\"verseCount\":0,"
            "\"wordCount\":0,\"verses\":[],\"sortedWords\":[]}");
}

}  // namespace
}  // namespace lumenar
