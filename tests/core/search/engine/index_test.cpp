#include "core/search/engine/index.h"

#include <gtest/gtest.h>

#include "core/ormax/ormax_errors.h"
#include "core/search/index_cache_file.h"
#include "core/search/search_test_support.h"

namespace lumenar {
namespace {

std::vector<VerseInput> inputsOf(const std::vector<std::u16string>& texts) {
  std::vector<VerseInput> inputs;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    inputs.push_back({static_cast<int>(i), "1:1:" + std::to_string(i + 1), texts[i]});
  }
  return inputs;
}

EditionIndex indexOf(const std::vector<std::u16string>& texts) {
  return EditionIndex::build("LSG", "2", inputsOf(texts));
}

std::vector<std::uint32_t> postingsOf(const EditionIndex& index, std::u16string_view word) {
  const auto p = index.postings(word);
  return {p.begin(), p.end()};
}

ParsedTerm termOf(std::u16string recall, SearchAffix affix) { return {recall, recall, affix, recall}; }

TEST(EditionIndexTest, PostsEachVerseOncePerWord) {
  const EditionIndex index = indexOf({u"saint, saint, saint", u"l'homme est là", u"Saint homme"});
  EXPECT_EQ(index.bibleAbbr(), "LSG");
  EXPECT_EQ(index.bibleVersion(), "2");
  EXPECT_EQ(index.verseCount(), 3u);
  EXPECT_EQ(index.storedTokens(0).size(), 3u);
  EXPECT_EQ(postingsOf(index, u"saint"), (std::vector<std::uint32_t>{0, 2}));
  EXPECT_EQ(postingsOf(index, u"homme"), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(postingsOf(index, u"lhomme"), (std::vector<std::uint32_t>{1}));
  EXPECT_TRUE(postingsOf(index, u"absent").empty());
  EXPECT_EQ(index.sortedWords(), (std::vector<std::u16string>{u"est", u"homme", u"la", u"lhomme", u"saint"}));

  const IndexedVerse v = index.verse(1);
  EXPECT_EQ(v.id, 1);
  EXPECT_EQ(v.ref, "1:1:2");
  EXPECT_EQ(v.original, u"l'homme est là");
  ASSERT_EQ(v.tokens.size(), 4u);
  EXPECT_EQ(v.tokens[0], (IndexToken{u"homme", u"homme", 2, 7}));  // the elided word first
  EXPECT_EQ(v.tokens[1], (IndexToken{u"lhomme", u"l'homme", 0, 7}));
  EXPECT_EQ(v.tokens[3], (IndexToken{u"la", u"là", 12, 14}));
}

TEST(EditionIndexTest, InputsOfAnEditionCountFromZeroInVerseKeyOrder) {
  const OrmaxBible bible = test::smallBible("K", "1", "43:3:16 For God so loved\n1:1:1 In the beginning\n");
  const std::vector<VerseInput> inputs = verseInputsFromBible(bible);
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[0].id, 0);
  EXPECT_EQ(inputs[0].ref, "1:1:1");
  EXPECT_EQ(inputs[0].text, u"In the beginning");
  EXPECT_EQ(inputs[1].id, 1);
  EXPECT_EQ(inputs[1].ref, "43:3:16");
}

TEST(EditionIndexTest, RefusesInputsOutOfIdOrder) {
  std::vector<VerseInput> inputs = inputsOf({u"a", u"b"});
  inputs[1].id = 5;
  EXPECT_THROW(EditionIndex::build("X", "", inputs), std::invalid_argument);
}

TEST(EditionIndexTest, WordLookUpsByAffix) {
  const EditionIndex index =
      indexOf({u"aa ab abc abz ac b", u"commencement ment vraiment moment mentir"});
  using Words = std::vector<std::u16string>;
  EXPECT_EQ(index.matchingWords(termOf(u"ab", SearchAffix::prefix)), (Words{u"ab", u"abc", u"abz"}));
  EXPECT_EQ(index.matchingWords(termOf(u"ab", SearchAffix::full)), (Words{u"ab"}));
  EXPECT_EQ(index.matchingWords(termOf(u"abx", SearchAffix::full)), Words{});
  EXPECT_EQ(index.matchingWords(termOf(u"ment", SearchAffix::suffix)),
            (Words{u"ment", u"commencement", u"vraiment", u"moment"}));
  EXPECT_EQ(index.matchingWords(termOf(u"men", SearchAffix::infix)),
            (Words{u"commencement", u"ment", u"mentir", u"moment", u"vraiment"}));
  EXPECT_EQ(index.matchingWords(termOf(u"zz", SearchAffix::prefix)), Words{});
  EXPECT_EQ(index.reversedToWord(u"tnemom"), u"moment");
  EXPECT_EQ(index.reversedToWord(u"moment"), u"");
}

TEST(EditionIndexTest, EditionWithoutVersesFindsNothing) {
  const EditionIndex index = EditionIndex::build("X", "", {});
  EXPECT_EQ(index.verseCount(), 0u);
  EXPECT_TRUE(index.sortedWords().empty());
  EXPECT_TRUE(index.reversedWords().empty());
  const TextSearchOptions folded{SearchAffix::prefix, SearchCombine::anyOrder, true, true, true};
  EXPECT_TRUE(index.search(u"dieu", folded).empty());
  EXPECT_TRUE(index.search(u"*ieu*", folded.withIgnorePunctuation(false)).empty());
  EXPECT_TRUE(EditionIndex().search(u"dieu", folded).empty());
}

TEST(EditionIndexCacheTest, WritesTheCompactMap) {
  const EditionIndex index = EditionIndex::build("L\"SG", "v\n1", inputsOf({u"Dieu dit", u"", u"dit Dieu"}));
  EXPECT_EQ(index.toCacheJson(),
            "{\"formatVersion\":8,\"bibleAbbr\":\"L\\\"SG\",\"bibleVersion\":\"v\\n1\",\"verseCount\":3,"
            "\"wordCount\":2,\"verses\":[[[0,0,4],[1,5,8]],[],[[1,0,3],[0,4,8]]],\"sortedWords\":[\"dieu\",\"dit\"]}");
}

TEST(EditionIndexCacheTest, RoundTripGivesTheBuiltIndexBack) {
  const std::vector<std::u16string> texts = {u"Au commencement, Dieu créa les cieux et la terre.",
                                             u"l'homme est là", u"", u"« ! »", u"Æon, cœur et Israël"};
  const EditionIndex built = indexOf(texts);
  const EditionIndex loaded = EditionIndex::fromCacheJson(built.toCacheJson());
  EXPECT_EQ(loaded.bibleAbbr(), "LSG");
  EXPECT_EQ(loaded.bibleVersion(), "2");
  EXPECT_FALSE(loaded.hasVerseTexts());
  EXPECT_EQ(loaded.verseRef(0), "");
  EXPECT_EQ(loaded.verse(1).tokens[0], (IndexToken{u"homme", u"", 2, 7}));
  EXPECT_EQ(loaded.sortedWords(), built.sortedWords());
  EXPECT_EQ(loaded.reversedWords(), built.reversedWords());
  for (const auto& w : built.sortedWords()) EXPECT_EQ(postingsOf(loaded, w), postingsOf(built, w));

  std::vector<std::string> refs;
  for (std::size_t i = 0; i < texts.size(); ++i) refs.push_back("1:1:" + std::to_string(i + 1));
  const auto hydrated = loaded.withVerseTexts(refs, texts);
  ASSERT_TRUE(hydrated.has_value());
  EXPECT_EQ(hydrated->verses(), built.verses());
  EXPECT_EQ(hydrated->toCacheJson(), built.toCacheJson());
}

TEST(EditionIndexCacheTest, HydrationNeedsTheSameVersesAndTokensWithinThem) {
  const EditionIndex loaded = EditionIndex::fromCacheJson(indexOf({u"Dieu dit", u"amen"}).toCacheJson());
  EXPECT_FALSE(loaded.withVerseTexts({"a"}, {u"Dieu dit"}).has_value());
  EXPECT_FALSE(loaded.withVerseTexts({"a", "b"}, {u"Dieu dit", u"ame"}).has_value());
  EXPECT_TRUE(loaded.withVerseTexts({"a", "b"}, {u"Dieu dit", u"amen"}).has_value());
  // Texts that merely changed letters still fit: the tokens say where words are.
  EXPECT_TRUE(loaded.withVerseTexts({"a", "b"}, {u"Dieu vit", u"amen"}).has_value());
}

TEST(EditionIndexCacheTest, WithVersesKeepsTheDictionary) {
  const EditionIndex built = indexOf({u"Dieu dit", u"amen"});
  std::vector<IndexedVerse> verses = built.verses();
  verses[1].ref = "9:9:9";
  const EditionIndex copy = built.withVerses(verses);
  EXPECT_EQ(copy.verseRef(1), "9:9:9");
  EXPECT_EQ(copy.verses(), verses);
  EXPECT_EQ(copy.sortedWords(), built.sortedWords());
  verses[0].tokens[0].folded = u"inconnu";
  EXPECT_THROW(built.withVerses(verses), std::invalid_argument);
}

TEST(EditionIndexCacheTest, MalformedMapsFailWithTheirMessage) {
  const std::string head = R"({"formatVersion":8,"bibleAbbr":"X","bibleVersion":"","verseCount":1,"wordCount":1,)";
  struct Case {
    std::string json;
    std::string message;
    bool typeError;
  };
  const Case cases[] = {
      {head + R"("verses":[[[0,1]]],"sortedWords":["a"]})", "token cache array must have length 3", false},
      {head + R"("verses":[[[0,1,2,3]]],"sortedWords":["a"]})", "token cache array must have length 3", false},
      {head + R"("verses":[[[1,0,1]]],"sortedWords":["a"]})", "invalid dictIndex in token cache array", false},
      {head + R"("verses":[[[-1,0,1]]],"sortedWords":["a"]})", "invalid dictIndex in token cache array", false},
      {head + R"("verses":[[[0.5,0,1]]],"sortedWords":["a"]})", "invalid dictIndex in token cache array", false},
      {head + R"("verses":[[["0",0,1]]],"sortedWords":["a"]})", "invalid dictIndex in token cache array", false},
      // A later dictIndex fault does not hide an earlier one, whatever their kind.
      {head + R"("verses":[[[5,0,1],[0,1]]],"sortedWords":["a"]})", "invalid dictIndex in token cache array", false},
      {head + R"("verses":[[[0,-1,1]]],"sortedWords":["a"]})", "invalid offsets in token cache array", false},
      {head + R"("verses":[[[0,"1",2]]],"sortedWords":["a"]})", "token offsets in the index cache must be integers",
       true},
      {head + R"("verses":[[[0,0,1]]],"sortedWords":["b","a"]})",
       "sortedWords must be in ascending order without repeats", false},
      {head + R"("verses":[[[0,0,1]]],"sortedWords":["a","a"]})",
       "sortedWords must be in ascending order without repeats", false},
      {head + R"("verses":[[[0,0,1]]]})", "the index cache has no sortedWords", true},
      {head + R"("verses":[[[0,0,1]]],"sortedWords":"a"})", "sortedWords must be a list", true},
      {head + R"("verses":[[[0,0,1]]],"sortedWords":["a",1]})", "sortedWords must hold only strings", true},
      {head + R"("sortedWords":["a"]})", "the index cache has no verses", true},
      {head + R"("verses":{},"sortedWords":["a"]})", "verses must be a list", true},
      {head + R"("verses":[7],"sortedWords":["a"]})", "a verse of the index cache must be a list", true},
      {head + R"("verses":[[7]],"sortedWords":["a"]})", "a token of the index cache must be a list", true},
      {R"({"bibleVersion":"","verses":[],"sortedWords":[]})", "the index cache has no bibleAbbr", true},
      {R"({"bibleAbbr":1,"bibleVersion":"","verses":[],"sortedWords":[]})", "bibleAbbr must be a string", true},
      {R"([1,2])", "the index cache must be a JSON object", true},
  };
  for (const Case& c : cases) {
    try {
      EditionIndex::fromCacheJson(c.json);
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const IndexCacheTypeError& e) {
      EXPECT_TRUE(c.typeError) << c.json;
      EXPECT_EQ(std::string(e.what()), c.message) << c.json;
    } catch (const FormatException& e) {
      EXPECT_FALSE(c.typeError) << c.json;
      EXPECT_EQ(e.message(), c.message) << c.json;
    }
  }
}

TEST(EditionIndexCacheTest, HeaderKeysAreReadWithTheMap) {
  const std::string json = indexOf({u"Dieu dit", u"amen"}).toCacheJson();
  const IndexCacheContent content = readIndexCacheJson(json);
  EXPECT_EQ(content.header, (IndexCacheMapHeader{8, "LSG", "2", 2, 3}));
  EXPECT_EQ(EditionIndex::fromCacheContent(content).toCacheJson(), json);
  // A header alone, or with keys of the wrong kind, reads without the rest.
  EXPECT_EQ(readIndexCacheMapHeader(R"({"verseCount":2.5,"formatVersion":"8","bibleAbbr":"A","x":[{}]})"),
            (IndexCacheMapHeader{std::nullopt, "A", std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_EQ(readIndexCacheMapHeader(R"({"bibleVersion":"\ud800"})"), IndexCacheMapHeader{});
  EXPECT_EQ(readIndexCacheMapHeader("[8]"), std::nullopt);
  EXPECT_EQ(readIndexCacheMapHeader(R"({"formatVersion":8,)"), std::nullopt);
}

TEST(EditionIndexCacheTest, TextThatIsNoJsonIsAFormatError) {
  for (const std::string& json : {std::string(R"({"verses":[)"), std::string("{} x"), std::string(""),
                                 std::string("{\"bibleAbbr\":\"\xC3\"}")}) {
    EXPECT_THROW(EditionIndex::fromCacheJson(json), FormatException) << json;
  }
  // Keys the reader does not need may hold anything.
  const EditionIndex index = EditionIndex::fromCacheJson(
      R"({"x":[[{"y":[1]}]],"bibleAbbr":"A","bibleVersion":"B","verses":[[],[[0,2,5]]],"sortedWords":["dieu"]} )");
  EXPECT_EQ(index.verseCount(), 2u);
  EXPECT_EQ(postingsOf(index, u"dieu"), (std::vector<std::uint32_t>{1}));
}

}  // namespace
}  // namespace lumenar
