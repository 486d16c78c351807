/*
 * Checks the reader that turns the cache's JSON back into a stored index, together with its
 * header-only variant. Most input comes from the writer, either untouched or with one spot
 * changed, and the outcome is compared with the built index or with an exact error message. Two
 * kinds of error are kept apart: IndexCacheTypeError for a missing or wrongly typed value,
 * FormatException for bad JSON and bad values. A long generated index makes the reader work in
 * parts, with optional counts made beforehand and an optional helper thread, none of which may
 * change the result.
 */
#include "core/search/cache/index_cache_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/search/cache/index_cache_writer.h"
#include "core/search/search_test_support.h"

namespace lumenar {
namespace {

using test::indexOf;
using test::postingsOf;

// Drops the header and keeps the index, for tests that look only at words and postings.
EditionIndex loadedFrom(std::string_view json) { return EditionIndex::fromStored(readIndexCache(json).index); }

// Changes the first occurrence only. The searched text must be present, since replace throws
// std::out_of_range when find gives npos.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

TEST(IndexCacheReaderTest, RoundTripGivesTheStoredIndexBack) {
  // The verses include an empty one and one with punctuation only, which must keep their places in
  // the count of 5. The last has ligatures and a letter outside the 16-bit range, stored as two
  // UTF-16 units.
  const EditionIndex built = indexOf({u"Au commencement, Dieu créa les cieux et la terre.", u"l'homme est là", u"",
                                      u"« ! »", u"Æon, cœur et Israël 𝔄"});
  const std::string json = writeIndexCacheJson(built, "0123456789abcdef");
  const IndexCacheContent content = readIndexCache(json);
  EXPECT_EQ(content.header, (IndexCacheHeader{8, "LSG", "2", 5, static_cast<std::int64_t>(built.sortedWords().size()),
                                              "0123456789abcdef"}));
  const StoredIndex expected = test::storedIndexOf(built);
  EXPECT_EQ(content.index.bibleAbbr, "LSG");
  EXPECT_EQ(content.index.bibleVersion, "2");
  EXPECT_EQ(content.index.sortedWords, expected.sortedWords);
  EXPECT_EQ(content.index.verseStarts, expected.verseStarts);
  EXPECT_EQ(content.index.tokens, expected.tokens);
  EXPECT_EQ(writeIndexCacheJson(EditionIndex::fromStored(content.index), "0123456789abcdef"), json);

  // The words' verses are counted on the way when the header announces
  // their number; a count that is wrong either way leaves that to the index.
  const std::string count = "\"wordCount\":" + std::to_string(built.sortedWords().size());
  // The number announced is tried as correct, too low, too high and as a string. It may only
  // change how the postings are worked out, never what they are.
  for (const std::string& announced : {count, std::string("\"wordCount\":1"), std::string("\"wordCount\":900"),
                                       std::string("\"wordCount\":\"9\"")}) {
    const EditionIndex loaded = loadedFrom(replaced(json, count, announced));
    for (const auto& w : built.sortedWords()) EXPECT_EQ(postingsOf(loaded, w), postingsOf(built, w)) << announced;
  }
}

// An index whose cache map holds some 3 MB of verses: read in several parts.
// Words repeat within verses, some verses are empty, and word numbers run to
// four digits.
const EditionIndex& longIndex() {
  // Built on first use and then shared, because the tests that need it only read it.
  static const EditionIndex index = [] {
    std::vector<std::u16string> texts;
    for (int v = 0; v < 26000; ++v) {
      std::u16string text;
      // Verse 0 and every 97th after it stay empty, so parts of the list also meet verses without
      // tokens.
      if (v % 97 != 0) {
        for (int w = 0; w < 9; ++w) {
          // The squares of 0 to 8 differ by at most 64, so the nine words of a verse are all
          // different. The word number is spelled in base 26, lowest digit first: verse 1 starts
          // with number 7, which gives whaa.
          const int word = (v * 7 + w * w * 131) % 2500;
          text += u"w" + std::u16string(1, static_cast<char16_t>(u'a' + word % 26)) +
                  std::u16string(1, static_cast<char16_t>(u'a' + word / 26 % 26)) +
                  std::u16string(1, static_cast<char16_t>(u'a' + word / 676)) + u" ";
        }
        // The extra word is number 1, and it makes the repeats within a verse. In verse 7143 the
        // first word is 50001 % 2500 = 1, also wbaa, and since 7143 divides by 3 the word is added
        // a second time.
        text += v % 3 == 0 ? u"wbaa" : u"";
      }
      texts.push_back(std::move(text));
    }
    return indexOf(texts);
  }();
  return index;
}

// The general reader, which a list out of the writer's form goes to, leaves
// the verses' reach to the index.
void expectSameIndex(const IndexCacheContent& content, const EditionIndex& built, const std::string& label,
                     bool withReach = true) {
  const StoredIndex expected = test::storedIndexOf(built);
  EXPECT_EQ(content.index.verseStarts, expected.verseStarts) << label;
  EXPECT_EQ(content.index.tokens, expected.tokens) << label;
  // An assertion here leaves only this helper, not the test that called it. It has to come before
  // the loop, which indexes verseReach by verse.
  ASSERT_EQ(content.index.verseReach.size(), withReach ? built.verseCount() : 0) << label;
  // Samples every 101st verse to keep the check quick. The reach is the largest token end in a
  // verse, 0 for a verse without tokens.
  for (std::size_t v = 0; withReach && v < built.verseCount(); v += 101) {
    std::uint32_t reach = 0;
    for (const StoredIndexToken& t : built.storedTokens(v)) reach = std::max(reach, t.end);
    EXPECT_EQ(content.index.verseReach[v], reach) << label << " verse " << v;
  }
  const EditionIndex loaded = EditionIndex::fromStored(content.index);
  // The postings are compared through a rebuilt index, for every seventh word.
  for (std::size_t w = 0; w < built.sortedWords().size(); w += 7) {
    const std::u16string& word = built.sortedWords()[w];
    EXPECT_EQ(postingsOf(loaded, word), postingsOf(built, word)) << label;
  }
}

TEST(IndexCacheReaderTest, LongListsReadInPartsGiveTheSameIndex) {
  const EditionIndex& built = longIndex();
  const std::string json = writeIndexCacheJson(built, "0123456789abcdef");
  // Guards the test itself: with a shorter text the reading in parts might no longer be exercised.
  ASSERT_GT(json.size(), 2'500'000u);

  expectSameIndex(readIndexCache(json), built, "alone");

  // Pieces of a survey need not end between verses, nor be of a round size.
  CacheTextSurvey survey{77'777, {}};
  // Gives one count for each piece, the last piece being shorter. The byte before a piece is
  // passed along so that an opening split across two pieces can be recognised; the first piece has
  // none and gets a zero byte.
  for (std::size_t at = 0; at < json.size(); at += survey.pieceBytes) {
    survey.openings.push_back(countTokenOpenings(std::string_view(json).substr(at, survey.pieceBytes),
                                                 at > 0 ? json[at - 1] : '\0'));
  }
  expectSameIndex(readIndexCache(json, &survey), built, "surveyed");

  // A survey of other bytes is not trusted.
  CacheTextSurvey wrong{1 << 20, {1, 2}};
  // Two counts for pieces of 1 MiB cannot cover a text of more than 2.5 million bytes, which needs
  // at least three. The reader must notice and still give the right index.
  expectSameIndex(readIndexCache(json, &wrong), built, "wrong survey");

  // How much work the lending thread gets depends on timing, so the read is repeated with a new
  // helper object each time. The join also shows that lend returns once the read is over.
  for (int run = 0; run < 3; ++run) {
    CacheDecodeHelp help;
    std::thread lender([&] { help.lend(); });
    expectSameIndex(readIndexCache(json, &survey, &help), built, "helped");
    lender.join();
  }

  // A lender that comes after the read, or to a read that fails, is let go.
  CacheDecodeHelp late;
  readIndexCache(json, nullptr, &late);
  // This call runs on the test's own thread, so it would hang the test if a finished read did not
  // let it go at once.
  late.lend();
  CacheDecodeHelp failing;
  std::thread lender([&] { failing.lend(); });
  // The empty object fails before there are any verses to share out. The lender must be released
  // on this way out too, or the join below would never return.
  EXPECT_THROW(readIndexCache("{}", nullptr, &failing), IndexCacheTypeError);
  lender.join();
}

TEST(IndexCacheReaderTest, FaultsInALaterPartAreNamedAsInOne) {
  const EditionIndex& built = longIndex();
  const std::string json = writeIndexCacheJson(built, "0123456789abcdef");
  // Near the end, past the first parts.
  const std::size_t late = json.rfind("]],[[", json.size() - 200'000) + 3;
  struct Case {
    std::string from;
    std::string to;
    std::string message;
  };
  // The place found above is the start of a verse, and each replacement puts a faulty token in
  // front of that verse's own first one. 3000000000 is above the largest signed 32-bit value, 1e1
  // is a number but not written as an integer, and 99999 lies beyond the word list, which has at
  // most 2500 entries.
  const Case cases[] = {
      {"[[", "[[1,2,3,4],[", "token cache array must have length 3"},
      {"[[", "[[-1,0,1],[", "invalid dictIndex in token cache array"},
      {"[[", "[[0,9,1e1],[", "token offsets in the index cache must be integers"},
      {"[[", "[[0,3000000000,1],[", "invalid offsets in token cache array"},
      {"[[", "[[99999,0,1],[", "invalid dictIndex in token cache array"},
  };
  for (const Case& c : cases) {
    std::string damaged = json;
    damaged.replace(late, c.from.size(), c.to);
    // The same message is expected with and without a helping thread, so it does not matter who
    // decodes the part with the fault.
    for (const bool helped : {false, true}) {
      CacheDecodeHelp help;
      std::thread lender([&] { help.lend(); });
      try {
        // The damaged map is read without a survey in both rounds, so only the helper differs.
        readIndexCache(damaged, nullptr, helped ? &help : nullptr);
        ADD_FAILURE() << "no error for " << c.to;
      } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), c.message) << c.to;
      }
      // A read that was not given the helper never ends its wait, so the test closes it by hand
      // before joining the lender.
      if (!helped) help.close();
      lender.join();
    }
  }
  // A blank in the last part leaves the whole list to the general reader.
  std::string blank = json;
  blank.insert(late, " ");
  // The postings and tokens must still be equal. Only verseReach is expected to be empty, which
  // the last argument says.
  expectSameIndex(readIndexCache(blank), built, "blank", false);
}

TEST(IndexCacheReaderTest, MalformedMapsFailWithTheirMessage) {
  // Announces one verse and one word, so 0 is the only valid dictIndex in the cases built on it.
  const std::string head = R"({"formatVersion":8,"bibleAbbr":"X","bibleVersion":"","verseCount":1,"wordCount":1,)";
  // The flag tells which of the two error types is expected, since the message alone would not
  // show a change of type.
  struct Case {
    std::string json;
    std::string message;
    bool typeError;
  };
  // Some numbers sit just past a limit. 4294967296 is 2 to the 32nd and would turn into a valid 0
  // if cut to 32 bits, and 2147483648 is one more than the largest signed 32-bit offset. Where a
  // map has two faults, the first token at fault gives the message, but a fault in the words is
  // reported ahead of one in the verses.
  const Case cases[] = {
      {head + R"("verses":[[[0,1]]],"sortedWords":["a"]})", "token cache array must have length 3", false},
      {head + R"("verses":[[[0,1,2,3]]],"sortedWords":["a"]})", "token cache array must have length 3", false},
      {head + R"("verses":[[[1,0,1]]],"sortedWords":["a"]})", "invalid dictIndex in token cache array", false},
      {head + R"("verses":[[[-1,0,1]]],"sortedWords":["a"]})", "invalid dictIndex in token cache array", false},
      {head + R"("verses":[[[0.5,0,1]]],"sortedWords":["a"]})", "invalid dictIndex in token cache array", false},
      {head + R"("verses":[[[1e0,0,1]]],"sortedWords":["a"]})", "invalid dictIndex in token cache array", false},
      {head + R"("verses":[[[4294967296,0,1]]],"sortedWords":["a"]})", "invalid dictIndex in token cache array",
       false},
      {head + R"("verses":[[[99999999999999999999,0,1]]],"sortedWords":["a"]})",
       "invalid dictIndex in token cache array", false},
      {head + R"("verses":[[["0",0,1]]],"sortedWords":["a"]})", "invalid dictIndex in token cache array", false},
      // A later dictIndex fault does not hide an earlier one, whatever their kind.
      {head + R"("verses":[[[5,0,1],[0,1]]],"sortedWords":["a"]})", "invalid dictIndex in token cache array", false},
      {head + R"("verses":[[[0,1],[5,0,1]]],"sortedWords":["a"]})", "token cache array must have length 3", false},
      {head + R"("verses":[[[0,-1,1]]],"sortedWords":["a"]})", "invalid offsets in token cache array", false},
      {head + R"("verses":[[[0,0,2147483648]]],"sortedWords":["a"]})", "invalid offsets in token cache array", false},
      {head + R"("verses":[[[0,"1",2]]],"sortedWords":["a"]})", "token offsets in the index cache must be integers",
       true},
      {head + R"("verses":[[[0,1.0,2]]],"sortedWords":["a"]})", "token offsets in the index cache must be integers",
       true},
      {head + R"("verses":[[[0,0,1]]],"sortedWords":["b","a"]})",
       "sortedWords must be in ascending order without repeats", false},
      {head + R"("verses":[[[0,0,1]]],"sortedWords":["a","a"]})",
       "sortedWords must be in ascending order without repeats", false},
      {head + R"("verses":[[[0,0,1]]]})", "the index cache has no sortedWords", true},
      {head + R"("verses":[[[0,0,1]]],"sortedWords":"a"})", "sortedWords must be a list", true},
      {head + R"("verses":[[[0,0,1]]],"sortedWords":["a",1]})", "sortedWords must hold only strings", true},
      // The words' faults come before the verses'.
      {head + R"("verses":[[[0,1]]],"sortedWords":["a",1]})", "sortedWords must hold only strings", true},
      {head + R"("sortedWords":["a"]})", "the index cache has no verses", true},
      {head + R"("verses":{},"sortedWords":["a"]})", "verses must be a list", true},
      {head + R"("verses":[7],"sortedWords":["a"]})", "a verse of the index cache must be a list", true},
      {head + R"("verses":[[7]],"sortedWords":["a"]})", "a token of the index cache must be a list", true},
      {R"({"bibleVersion":"","verses":[],"sortedWords":[]})", "the index cache has no bibleAbbr", true},
      {R"({"bibleAbbr":"","verses":[],"sortedWords":[]})", "the index cache has no bibleVersion", true},
      {R"({"bibleAbbr":1,"bibleVersion":"","verses":[],"sortedWords":[]})", "bibleAbbr must be a string", true},
      {R"({"bibleAbbr":"\ud800","bibleVersion":"","verses":[],"sortedWords":[]})",
       "bibleAbbr must be a string of valid Unicode", false},
      {R"({"bibleAbbr":"","bibleVersion":"\udc00x","verses":[],"sortedWords":[]})",
       "bibleVersion must be a string of valid Unicode", false},
      {R"([1,2])", "the index cache must be a JSON object", true},
      {R"("text")", "the index cache must be a JSON object", true},
  };
  for (const Case& c : cases) {
    try {
      readIndexCache(c.json);
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const IndexCacheTypeError& e) {
      // Each handler checks the flag as well as the message, so the right words thrown as the
      // wrong type still fail.
      EXPECT_TRUE(c.typeError) << c.json;
      EXPECT_EQ(std::string(e.what()), c.message) << c.json;
    } catch (const FormatException& e) {
      EXPECT_FALSE(c.typeError) << c.json;
      EXPECT_EQ(e.message(), c.message) << c.json;
    }
  }
}

TEST(IndexCacheReaderTest, TextThatIsNoStrictJsonIsAFormatError) {
  // Completes a valid map and closes its object, so in the cases that end with it only the part in
  // front can be at fault.
  const std::string tail = R"("bibleAbbr":"A","bibleVersion":"B","verses":[[[0,2,5]]],"sortedWords":["dieu"]})";
  // The brackets balance, so only the depth of 600 can be the reason to refuse it.
  const std::string deep = std::string(600, '[') + std::string(600, ']');
  // The raw strings keep their backslashes, so the reader itself meets the invalid escapes \q and
  // \x41. In the ordinary strings \xC3 and \x01 are single bytes: a UTF-8 lead byte with nothing
  // after it, and a bare control character.
  const std::vector<std::string> cases = {
      R"({"verses":[)",
      "{} x",
      "{}}",
      "",
      "  ",
      "garbage",
      "[1 2]",
      "{\"bibleAbbr\":\"\xC3\"}",
      "{\"bibleAbbr\":\"a\x01\"}",
      // Values the map does not need are checked all the same.
      R"({"x":[1 2],)" + tail,
      R"({"x":tru,)" + tail,
      R"({"x":nul,)" + tail,
      R"({"x":01,)" + tail,
      R"({"x":-,)" + tail,
      R"({"x":{"a" 1},)" + tail,
      R"({"x":"\q",)" + tail,
      R"({"x":)" + deep + "," + tail,
      R"({"formatVersion":08,)" + tail,
      R"({"bibleAbbr":"\x41","bibleVersion":"B","verses":[],"sortedWords":[]})",
      R"({"bibleAbbr":"A","bibleVersion":"B","verses":[[[0,2,05]]],"sortedWords":["dieu"]})",
      R"({"bibleAbbr":"A","bibleVersion":"B","verses":[[[0,2,5],]],"sortedWords":["dieu"]})",
      R"({"bibleAbbr":"A","bibleVersion":"B","verses":[[[0,2,5]]],"sortedWords":["dieu"],})",
  };
  for (const std::string& json : cases) {
    try {
      readIndexCache(json);
      ADD_FAILURE() << "no error for " << json;
    } catch (const IndexCacheTypeError& e) {
      // A syntax fault must not show up as a type error, even though several of these texts also
      // lack required keys.
      ADD_FAILURE() << "type error " << e.what() << " for " << json;
    } catch (const FormatException& e) {
      // Only the fixed start of the message is checked, as the rest varies with the fault.
      EXPECT_TRUE(e.message().starts_with("index cache is not valid JSON: ")) << e.message();
    }
  }
  // Keys the reader does not need may hold anything that is JSON, in any
  // order, with blanks anywhere.
  const EditionIndex index = loadedFrom(
      " {\"x\" : [[{\"y\":[1, -2.5e3, true, false, null, \"\\ud800\"]}]] ,\n\t" + tail + " \r\n");
  EXPECT_EQ(index.verseCount(), 1u);
  EXPECT_EQ(postingsOf(index, u"dieu"), (std::vector<std::uint32_t>{0}));
  // Keys and words are compared unescaped.
  const EditionIndex escaped = loadedFrom(
      R"({"bibleAbbr":"A","bibleVersion":"B","\u0076erses":[[],[[0,2,5]]],"sortedWords":["\u00e9t\u00e9 \ud835\udd04"]})");
  EXPECT_EQ(escaped.sortedWords(), std::vector<std::u16string>{u"été 𝔄"});
  // The first verse is empty, so the word is found in verse 1, counted from 0.
  EXPECT_EQ(postingsOf(escaped, u"été 𝔄"), (std::vector<std::uint32_t>{1}));
}

TEST(IndexCacheReaderTest, HeaderIsTheKeysBeforeTheVerses) {
  const IndexCacheContent content = readIndexCache(
      R"({"formatVersion":8.0,"bibleAbbr":"A","bibleVersion":"B","verseCount":1,"wordCount":1e0,)"
      R"("textFingerprint":"f","verses":[[[0,2,5]]],"verseCount":7,"textFingerprint":"g","sortedWords":["dieu"]})");
  // The second verseCount and fingerprint stand after the verses and must not replace 1 and f.
  // Header numbers may be written as 8.0 or 1e0, a freedom that the numbers in tokens do not have.
  EXPECT_EQ(content.header, (IndexCacheHeader{8, "A", "B", 1, 1, "f"}));

  struct Case {
    std::string json;
    std::optional<IndexCacheHeader> header;
  };
  // A field is left empty when its value is a fraction, a string in place of a number, too large
  // for 64 bits or not valid Unicode, and the other fields still count. A text that is no object,
  // or is broken before verses, gives no header at all. So tru is fatal in front of verses and
  // unnoticed behind it, and -0 reads as 0.
  const Case cases[] = {
      {R"({"verseCount":2.5,"formatVersion":"8","bibleAbbr":"A","wordCount":99999999999999999999,"x":[{}]})",
       IndexCacheHeader{std::nullopt, "A", std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
      // A later key replaces an earlier one, and a value of the wrong kind is absent.
      {R"({"verseCount":3,"bibleAbbr":[1],"verseCount":4,"textFingerprint":5})",
       IndexCacheHeader{std::nullopt, std::nullopt, std::nullopt, 4, std::nullopt, std::nullopt}},
      {R"({"bibleVersion":"\ud800"})", IndexCacheHeader{}},
      // What follows "verses" is not looked at.
      {R"({"formatVersion":-0,"verses":[[[0,1]]],"formatVersion":9,"x":tru})", IndexCacheHeader{0}},
      {"[8]", std::nullopt},
      {R"({"formatVersion":8,)", std::nullopt},
      {R"({"formatVersion":8,"x":tru,"verses":[]})", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(readIndexCacheHeader(c.json), c.header) << c.json;
}

}  // namespace
}  // namespace lumenar
