/*
 * Pins down the search index cache on disk: how a file name is made from an edition key, the exact
 * bytes written, and which files are refused. The usual path is to build an index from a small
 * edition, write it with a fingerprint of the verse texts, read it back and hydrate it, since the
 * file holds token offsets but no verse texts. A loaded index counts as right when its verses and
 * search results equal those of the index it was written from. Reading the header alone is tested
 * apart from full loads.
 */
#include "core/search/cache/index_cache_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/search/engine/matcher.h"
#include "core/search/search_test_support.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

using test::smallBible;

// The loads below ask for a verse count of 3, and one test expects 43:3:16 at position 2, so
// adding or moving a verse here means changing those numbers too.
const std::string kBody =
    "1:1:1 In the beginning God created the heaven and the earth.\n"
    "1:1:2 And the earth was without form, and void; \"darkness\" was upon the deep.\n"
    "43:3:16 For God so loved the world, that he gave his only begotten Son.\n";

EditionIndex buildIndex(const OrmaxBible& bible) {
  return EditionIndex::build(bible.meta().editionKey(), bible.meta().version, verseInputsFromBible(bible));
}

const TextSearchOptions kOptions{SearchAffix::prefix, SearchCombine::anyOrder, true, true, false};

TEST(IndexCacheFileTest, CachePathsStayInsideTheFolder) {
  struct Case {
    std::string key;
    std::string name;
  };
  // Separators, control characters and the percent sign become % and two hex digits, while blanks
  // and accented letters stay. Escaping the percent sign keeps keys apart: a/b gives a%2Fb, so the
  // key a%2Fb has to give a%252Fb. Dots stay in en.kjv-1769 but are escaped where a whole part is
  // two dots.
  const std::vector<Case> cases = {
      {"kjv", "kjv.v8.json"},
      {"en.kjv-1769", "en.kjv-1769.v8.json"},
      {"Louis Segond é", "Louis Segond é.v8.json"},
      {"", ".v8.json"},
      {"../../etc/passwd", "%2E%2E%2F%2E%2E%2Fetc%2Fpasswd.v8.json"},
      {"a/b", "a%2Fb.v8.json"},
      {"a\\b", "a%5Cb.v8.json"},
      {std::string("a\0b", 3), "a%00b.v8.json"},
      {"..", "%2E%2E.v8.json"},
      {"a%2Fb", "a%252Fb.v8.json"},
      {"line\nbreak", "line%0Abreak.v8.json"},
  };
  for (const auto& c : cases) {
    const std::string path = searchIndexCachePath("/data/cache/search-index", c.key);
    EXPECT_EQ(path, "/data/cache/search-index/" + c.name) << c.key;
    // A separator left in the name would add a folder level, and the parent would no longer be the
    // cache folder.
    EXPECT_EQ(std::filesystem::path(path).parent_path(), "/data/cache/search-index") << c.key;
  }
  // A key too long for a file name keeps a readable start and a hash.
  const std::string longKey(400, 'k');
  const std::string name = std::filesystem::path(searchIndexCachePath("/c", longKey)).filename().string();
  // Common file systems allow 255 bytes for one name. Of the 400 letters 180 are kept, followed by
  // a tilde.
  EXPECT_LE(name.size(), 255u);
  EXPECT_TRUE(name.starts_with(std::string(180, 'k') + "~"));
  // Both keys share the 180 letters that are kept, so only what follows the tilde can tell 400
  // letters from 401.
  EXPECT_NE(searchIndexCachePath("/c", longKey), searchIndexCachePath("/c", longKey + "x"));
  // An escape is never cut in half.
  const std::string slashes(150, '/');
  const std::string cut = std::filesystem::path(searchIndexCachePath("/c", slashes)).filename().string();
  // Each slash takes three characters as %2F, so the kept start must have a length divisible by 3.
  // A remainder of 1 or 2 would mean a broken escape.
  EXPECT_EQ(cut.substr(0, cut.find('~')).size() % 3, 0u);
}

TEST(IndexCacheFileTest, RoundTripsByteForByte) {
  TempFolder folder;
  // The quotation marks in the key must come out escaped in the file. The key also holds a blank,
  // which is why the search for stray blanks further down starts only at the version.
  const OrmaxBible bible = smallBible("K \"1\"", "2.1", kBody);
  const EditionIndex built = buildIndex(bible);
  const std::string fingerprint = verseTextFingerprint(bible);
  // Both overloads must give one value, or a file stamped through one would be refused when
  // checked through the other.
  EXPECT_EQ(fingerprint, verseTextFingerprint(verseInputsFromBible(bible)));

  const std::string first = folder.path("cache/search-index/k.v8.json");
  writeIndexCache(first, built, fingerprint);
  const std::string bytes = folder.read("cache/search-index/k.v8.json");
  // The order of the keys matters: the header keys all come before verses, so that they can be
  // read from the start of the file alone.
  EXPECT_TRUE(bytes.starts_with("{\"formatVersion\":8,\"bibleAbbr\":\"K \\\"1\\\"\",\"bibleVersion\":\"2.1\","
                                "\"verseCount\":3,\"wordCount\":" +
                                std::to_string(built.sortedWords().size()) + ",\"textFingerprint\":\"" + fingerprint +
                                "\",\"verses\":[[["))
      << bytes.substr(0, 200);
  // Compact: no blank or line break outside the strings.
  EXPECT_EQ(bytes.find(' ', bytes.find("\"bibleVersion\"")), std::string::npos);
  EXPECT_EQ(bytes.find('\n'), std::string::npos);

  const auto loaded = tryLoadIndexCache("K \"1\"", "2.1", first, 3, fingerprint);
  ASSERT_TRUE(loaded.has_value());
  // What comes back from the file has words and offsets only. Hydrating adds the edition's texts,
  // and only then can the index be compared with the built one and searched.
  EXPECT_FALSE(loaded->hasVerseTexts());
  const auto hydrated = hydrateIndexFromBible(*loaded, bible);
  ASSERT_TRUE(hydrated.has_value());
  EXPECT_EQ(hydrated->verses(), built.verses());
  EXPECT_EQ(hydrated->sortedWords(), built.sortedWords());
  for (const auto* query : {u"loved", u"the earth", u"\"the earth\"", u"*ar*"}) {
    EXPECT_EQ(searchIndex(*hydrated, query, kOptions), searchIndex(built, query, kOptions));
  }

  // The index written here has been through the file once. Equal bytes show that the round trip
  // lost and reordered nothing that the file records.
  writeIndexCache(folder.path("again.v8.json"), *hydrated, fingerprint);
  EXPECT_EQ(folder.read("again.v8.json"), bytes);
  // No temporary file is left beside the cache.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path("cache/search-index")),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(IndexCacheFileTest, UnusableFilesLoadAsNothing) {
  TempFolder folder;
  const OrmaxBible bible = smallBible("K", "1", kBody);
  const EditionIndex built = buildIndex(bible);
  const std::string fingerprint = verseTextFingerprint(bible);
  writeIndexCache(folder.path("good.json"), built, fingerprint);
  const std::string good = folder.read("good.json");

  // Swaps the first occurrence in a copy, so good stays intact for the next case. The text to
  // replace must be present: otherwise find gives npos and replace throws std::out_of_range.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string bytes = good;
    bytes.replace(bytes.find(from), from.size(), to);
    return bytes;
  };
  const std::string withoutFingerprint = replaced(",\"textFingerprint\":\"" + fingerprint + "\"", "");
  struct Case {
    std::string name;
    std::string bytes;
    bool loads;
  };
  // Each damaged case changes one thing in a file that loads. A missing fingerprint is accepted, a
  // different one is not, and 8.0 counts as 8. The fewer verses case closes the list after one
  // empty verse and moves the real ones under the key x, so the announced 3 no longer matches. The
  // short token and bad dictIndex cases slip a faulty token in front of the first real one.
  const std::vector<Case> cases = {
      {"good", good, true},
      {"no fingerprint", withoutFingerprint, true},
      {"other fingerprint", replaced(fingerprint, "0123456789abcdef"), false},
      {"truncated", good.substr(0, good.size() / 2), false},
      {"empty", "", false},
      {"not json", "garbage", false},
      {"a list", "[1,2,3]", false},
      {"format 7", replaced("\"formatVersion\":8", "\"formatVersion\":7"), false},
      {"format 8.0", replaced("\"formatVersion\":8", "\"formatVersion\":8.0"), true},
      {"other key", replaced("\"bibleAbbr\":\"K\"", "\"bibleAbbr\":\"L\""), false},
      {"other version", replaced("\"bibleVersion\":\"1\"", "\"bibleVersion\":\"2\""), false},
      {"other count", replaced("\"verseCount\":3", "\"verseCount\":4"), false},
      {"count as text", replaced("\"verseCount\":3", "\"verseCount\":\"3\""), false},
      {"short token", replaced("\"verses\":[[[", "\"verses\":[[[0],["), false},
      {"bad dictIndex", replaced("\"verses\":[[[", "\"verses\":[[[99999,0,1],["), false},
      {"fewer verses", replaced("\"verses\":[[", "\"verses\":[[]],\"x\":[["), false},
      {"bad utf-8", replaced("\"bibleVersion\":\"1\"", "\"bibleVersion\":\"\xff\""), false},
  };
  // A load joins the file read as stored to the edition's texts in one step,
  // and takes the same files.
  const auto joinedStored = [&](const std::filesystem::path& file, const OrmaxBible& edition) {
    // A file that cannot be read becomes a result without an index, so both ways of loading can be
    // judged by the same yes or no. No fingerprint is passed for the texts, which leaves it to be
    // worked out from the edition.
    std::optional<IndexCacheContent> stored = readStoredIndexCacheFile(file);
    if (!stored) return JoinedIndexCache{};
    return joinStoredIndexCache(std::move(*stored), edition, layOutVerseTexts(edition, std::nullopt, nullptr));
  };
  for (const auto& c : cases) {
    folder.write("case.json", c.bytes);
    EXPECT_EQ(tryLoadIndexCache("K", "1", folder.path("case.json"), 3, fingerprint).has_value(), c.loads) << c.name;
    EXPECT_EQ(joinedStored(folder.path("case.json"), bible).index.has_value(), c.loads) << c.name;
  }
  EXPECT_FALSE(tryLoadIndexCache("K", "1", folder.path("absent.json"), 3, fingerprint).has_value());
  EXPECT_FALSE(tryLoadIndexCache("K", "1", folder.path(""), 3, fingerprint).has_value());

  // Tokens that do not fit the edition's texts fail hydration.
  const OrmaxBible shorter = smallBible("K", "1", "1:1:1 In\n1:1:2 And\n43:3:16 For\n");
  // The shorter edition has the same three references, so the count fits and the offsets decide.
  // The first verse is now just In, two characters long, while its second stored token starts at
  // 3.
  EXPECT_FALSE(hydrateIndexFromBible(*tryLoadIndexCache("K", "1", folder.path("good.json"), 3, fingerprint), shorter)
                   .has_value());
  EXPECT_FALSE(joinedStored(folder.path("good.json"), shorter).index.has_value());
  const OrmaxBible fewer = smallBible("K", "1", "1:1:1 In\n");
  // Here the number of verses is what differs, 3 in the index against 1 in the edition.
  EXPECT_FALSE(hydrateIndexFromBible(built, fewer).has_value());
  EXPECT_FALSE(joinedStored(folder.path("good.json"), fewer).index.has_value());
}

TEST(IndexCacheFileTest, TextsLaidOutBeforehandHydrateLikeTheEdition) {
  TempFolder folder;
  const OrmaxBible bible = smallBible("K", "1", kBody);
  const EditionIndex built = buildIndex(bible);
  const std::string fingerprint = verseTextFingerprint(bible);
  writeIndexCache(folder.path("k.json"), built, fingerprint);

  std::string taken;
  // The block of texts and their fingerprint come from one call, the fingerprint through the
  // pointer.
  VerseTextBlock texts = verseTextBlockOf(bible, &taken);
  EXPECT_EQ(taken, fingerprint);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts.ref(2), "43:3:16");
  EXPECT_EQ(texts.text(2), bible.allVerses()[2].text);

  // Unlike tryLoadIndexCache, this read is given no fingerprint to compare. It hands back the one
  // in the file, and hydrateLoadedIndex makes the comparison.
  const auto loaded = tryReadIndexCache("K", "1", folder.path("k.json"), 3);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->textFingerprint, fingerprint);
  // The file names the texts it was made from: other texts do not hydrate it.
  EXPECT_FALSE(hydrateLoadedIndex(*loaded, verseTextBlockOf(bible), "0123456789abcdef").has_value());
  // The texts are moved into the index and must not be used afterwards. That is why the refused
  // call above got a block of its own.
  const auto hydrated = hydrateLoadedIndex(*loaded, std::move(texts), fingerprint);
  ASSERT_TRUE(hydrated.has_value());
  EXPECT_EQ(hydrated->verses(), built.verses());
  EXPECT_EQ(searchIndex(*hydrated, u"darkness", kOptions), searchIndex(built, u"darkness", kOptions));

  // Joined straight from the stored form, the index is the same, and a file
  // naming other texts gives their fingerprint but no index.
  const JoinedIndexCache joined = joinStoredIndexCache(*readStoredIndexCacheFile(folder.path("k.json")), bible,
                                                       layOutVerseTexts(bible, std::nullopt, nullptr));
  EXPECT_EQ(joined.fingerprint, fingerprint);
  ASSERT_TRUE(joined.index.has_value());
  EXPECT_EQ(joined.index->verses(), built.verses());
  EXPECT_EQ(searchIndex(*joined.index, u"darkness", kOptions), searchIndex(built, u"darkness", kOptions));
  // A fingerprint passed in is taken as the one of these texts instead of being worked out. The
  // texts here are the right ones, so the passed value alone causes the refusal.
  const JoinedIndexCache otherTexts = joinStoredIndexCache(*readStoredIndexCacheFile(folder.path("k.json")), bible,
                                                           layOutVerseTexts(bible, "0123456789abcdef", nullptr));
  EXPECT_EQ(otherTexts.fingerprint, "0123456789abcdef");
  EXPECT_FALSE(otherTexts.index.has_value());

  // The same file with blanks between its tokens is read by the general
  // reader and gives the same index.
  std::string spaced = folder.read("k.json");
  // The replacement is four characters long, so the search goes on just past its opening bracket.
  // Starting there still finds the next separator when a list is empty, as in ],[],[ where the
  // second one begins at once.
  for (std::size_t at = spaced.find("],["); at != std::string::npos; at = spaced.find("],[", at + 4)) {
    spaced.replace(at, 3, "], [");
  }
  folder.write("spaced.json", spaced);
  const auto general = tryReadIndexCache("K", "1", folder.path("spaced.json"), 3);
  ASSERT_TRUE(general.has_value());
  EXPECT_EQ(hydrateIndexFromBible(general->index, bible)->verses(), built.verses());
}

TEST(IndexCacheFileTest, ReadsTheHeaderFromThePrefix) {
  const auto header = parseCacheHeaderPrefix(
      "{\"formatVersion\":8,\n \"bibleAbbr\":\"K\", \"bibleVersion\":\"1\",\"verseCount\":3,\"wordCount\":9 ,\r\n"
      "\t\"verses\":[[[0,0,2]");
  ASSERT_TRUE(header.has_value());
  // The input stops in the middle of the first verse, yet the header is complete because the
  // verses key was reached. The last field is empty since the text has no fingerprint.
  EXPECT_EQ(*header, (IndexCacheHeader{8, "K", "1", 3, 9, std::nullopt}));
  // A header without a fingerprint passes whatever value is asked for, while key, version and
  // verse count still have to match.
  EXPECT_TRUE(isCacheValid("K", "1", *header, 3, "anything"));
  EXPECT_FALSE(isCacheValid("K", "1", *header, 4, "anything"));
  EXPECT_FALSE(isCacheValid("K", "", *header, 3, "anything"));
  IndexCacheHeader withFingerprint = *header;
  withFingerprint.textFingerprint = "abc";
  EXPECT_TRUE(isCacheValid("K", "1", withFingerprint, 3, "abc"));
  EXPECT_FALSE(isCacheValid("K", "1", withFingerprint, 3, "abd"));

  // Without a verses key nobody can tell whether more header keys would follow, so the result is
  // nothing rather than a partial header. The next lines refuse a list, a string cut short and a
  // doubled comma.
  EXPECT_EQ(parseCacheHeaderPrefix("{\"formatVersion\":8}"), std::nullopt);
  EXPECT_EQ(parseCacheHeaderPrefix("[\"verses\""), std::nullopt);
  EXPECT_EQ(parseCacheHeaderPrefix("{\"formatVersion\":8,\"bibleAbbr\":\"K"), std::nullopt);
  EXPECT_EQ(parseCacheHeaderPrefix("{\"formatVersion\":8,,\"verses\""), std::nullopt);
  // A later key replaces an earlier one, and a value of the wrong kind is absent.
  EXPECT_EQ(parseCacheHeaderPrefix("{\"verseCount\":3,\"bibleAbbr\":[1],\"verseCount\":4,\"verses\""),
            (IndexCacheHeader{std::nullopt, std::nullopt, std::nullopt, 4, std::nullopt, std::nullopt}));
}

TEST(IndexCacheFileTest, FreshnessReadsOnlyTheFirstBytes) {
  TempFolder folder;
  const OrmaxBible bible = smallBible("K", "1", kBody);
  const std::string fingerprint = verseTextFingerprint(bible);
  writeIndexCache(folder.path("k.json"), buildIndex(bible), fingerprint);
  EXPECT_TRUE(isDiskCacheFresh("K", "1", folder.path("k.json"), 3, fingerprint));
  EXPECT_FALSE(isDiskCacheFresh("K", "2", folder.path("k.json"), 3, fingerprint));
  EXPECT_FALSE(isDiskCacheFresh("K", "1", folder.path("k.json"), 3, "0000000000000000"));
  EXPECT_FALSE(isDiskCacheFresh("K", "1", folder.path("absent.json"), 3, fingerprint));
  folder.write("empty.json", "");
  EXPECT_FALSE(isDiskCacheFresh("K", "1", folder.path("empty.json"), 3, fingerprint));

  // Only the header counts: the rest of the file may be cut off.
  const std::string head = "{\"formatVersion\":8,\"bibleAbbr\":\"K\",\"bibleVersion\":\"1\",\"verseCount\":3,"
                           "\"wordCount\":1,\"verses\":[[[0,0";
  // There is no fingerprint in this header, so the one asked for is not compared.
  folder.write("head.json", head);
  EXPECT_TRUE(isDiskCacheFresh("K", "1", folder.path("head.json"), 3, fingerprint));

  // A header whose "verses" key starts after byte 4096 is never fresh.
  const std::string longVersion(4100, 'v');
  const OrmaxBible verbose = smallBible("K", longVersion, kBody);
  writeIndexCache(folder.path("long.json"), buildIndex(verbose), fingerprint);
  // The 4100 letters of the version push the verses key out of reach of the short read. The full
  // load has no such limit, so the same file loads and still does not count as fresh.
  EXPECT_TRUE(tryLoadIndexCache("K", longVersion, folder.path("long.json"), 3, fingerprint).has_value());
  EXPECT_FALSE(isDiskCacheFresh("K", longVersion, folder.path("long.json"), 3, fingerprint));
}

}  // namespace
}  // namespace lumenar
