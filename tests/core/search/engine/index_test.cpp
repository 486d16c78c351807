/*
 * Checks how a search index is built from verse texts, how words are looked up in it, and how it
 * comes back from its stored form. Verse texts are cut into tokens, whose folded words make up a
 * sorted dictionary with a list of verse ids for each word. The stored form gives back tokens
 * without surfaces, so texts must be joined to it again and must fit the token offsets. The index
 * built directly from the texts is the yardstick for the restored ones.
 */
#include "core/search/engine/index.h"

#include <gtest/gtest.h>

#include "core/search/cache/index_cache_file.h"
#include "core/search/engine/matcher.h"
#include "core/search/search_test_support.h"

namespace lumenar {
namespace {

using test::inputsOf;
using test::indexOf;
using test::postingsOf;

// One text serves as recall, verify and raw form, so callers pass it already folded and without
// wildcards.
ParsedTerm termOf(std::u16string recall, SearchAffix affix) { return {recall, recall, affix, recall}; }

TEST(EditionIndexTest, PostsEachVerseOncePerWord) {
  const EditionIndex index = indexOf({u"saint, saint, saint", u"l'homme est là", u"Saint homme"});
  EXPECT_EQ(index.bibleAbbr(), "LSG");
  EXPECT_EQ(index.bibleVersion(), "2");
  EXPECT_EQ(index.verseCount(), 3u);
  // Repeats stay as separate tokens, three here, but the posting list of "saint" names verse 0
  // once.
  EXPECT_EQ(index.storedTokens(0).size(), 3u);
  EXPECT_EQ(postingsOf(index, u"saint"), (std::vector<std::uint32_t>{0, 2}));
  EXPECT_EQ(postingsOf(index, u"homme"), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(postingsOf(index, u"lhomme"), (std::vector<std::uint32_t>{1}));
  EXPECT_TRUE(postingsOf(index, u"absent").empty());
  // The dictionary holds folded words without duplicates. An elision adds two of them: "l'homme"
  // gives both "homme" and "lhomme".
  EXPECT_EQ(index.sortedWords(), (std::vector<std::u16string>{u"est", u"homme", u"la", u"lhomme", u"saint"}));

  // Offsets count UTF-16 units and the end is exclusive: in "l'homme est là" the word "homme" is
  // [2, 7) and "là" is [12, 14).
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
  // The verses are given in reverse, so ids taken from the order of the lines would put 43:3:16
  // first.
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
  // An id must equal the position in the list: 5 at position 1 is refused.
  inputs[1].id = 5;
  EXPECT_THROW(EditionIndex::build("X", "", inputs), std::invalid_argument);
}

TEST(EditionIndexTest, WordLookUpsByAffix) {
  const EditionIndex index =
      indexOf({u"aa ab abc abz ac b", u"commencement ment vraiment moment mentir"});
  using Words = std::vector<std::u16string>;
  EXPECT_EQ(index.matchingWords(termOf(u"ab", SearchAffix::prefix)), (Words{u"ab", u"abc", u"abz"}));
  EXPECT_EQ(index.matchingWords(termOf(u"ab", SearchAffix::full)), (Words{u"ab"}));
  // "abx" would sort between "abc" and "abz", so the nearest word at the place of insertion must
  // not pass for a match.
  EXPECT_EQ(index.matchingWords(termOf(u"abx", SearchAffix::full)), Words{});
  // Suffix matches come in the order of the reversed words: tnem, tnemecnemmoc, tnemiarv, tnemom.
  EXPECT_EQ(index.matchingWords(termOf(u"ment", SearchAffix::suffix)),
            (Words{u"ment", u"commencement", u"vraiment", u"moment"}));
  // Infix matches come in dictionary order, and "commencement" appears once although it contains
  // "men" twice.
  EXPECT_EQ(index.matchingWords(termOf(u"men", SearchAffix::infix)),
            (Words{u"commencement", u"ment", u"mentir", u"moment", u"vraiment"}));
  EXPECT_EQ(index.matchingWords(termOf(u"zz", SearchAffix::prefix)), Words{});
  EXPECT_EQ(index.reversedToWord(u"tnemom"), u"moment");
  // "moment" is a word but not the reversal of one, so the look-up gives an empty string.
  EXPECT_EQ(index.reversedToWord(u"moment"), u"");
}

TEST(EditionIndexTest, EditionWithoutVersesFindsNothing) {
  const EditionIndex index = EditionIndex::build("X", "", {});
  EXPECT_EQ(index.verseCount(), 0u);
  EXPECT_TRUE(index.sortedWords().empty());
  EXPECT_TRUE(index.reversedWords().empty());
  const TextSearchOptions folded{SearchAffix::prefix, SearchCombine::anyOrder, true, true, true};
  EXPECT_TRUE(searchIndex(index, u"dieu", folded).empty());
  // The leading star takes the infix path, which must cope with empty word tables just as the
  // prefix path does.
  EXPECT_TRUE(searchIndex(index, u"*ieu*", folded.withIgnorePunctuation(false)).empty());
  EXPECT_TRUE(searchIndex(EditionIndex(), u"dieu", folded).empty());
}

TEST(EditionIndexTest, IndexFromItsStoreGivesTheBuiltIndexBack) {
  // The empty verse and the one made of marks alone have no tokens, yet they must keep their ids,
  // or later verses would shift.
  const std::vector<std::u16string> texts = {u"Au commencement, Dieu créa les cieux et la terre.",
                                             u"l'homme est là", u"", u"« ! »", u"Æon, cœur et Israël"};
  const EditionIndex built = indexOf(texts);
  const EditionIndex loaded = EditionIndex::fromStored(test::storedIndexOf(built));
  EXPECT_EQ(loaded.bibleAbbr(), "LSG");
  EXPECT_EQ(loaded.bibleVersion(), "2");
  EXPECT_FALSE(loaded.hasVerseTexts());
  EXPECT_EQ(loaded.verseRef(0), "");
  // The folded word and the offsets survive storage, the surface does not. It can be cut from the
  // verse text again at [2, 7).
  EXPECT_EQ(loaded.verse(1).tokens[0], (IndexToken{u"homme", u"", 2, 7}));
  EXPECT_EQ(loaded.sortedWords(), built.sortedWords());
  EXPECT_EQ(loaded.reversedWords(), built.reversedWords());
  for (const auto& w : built.sortedWords()) EXPECT_EQ(postingsOf(loaded, w), postingsOf(built, w));

  std::vector<std::string> refs;
  // These must equal the references that the test helper gave the built index, since the
  // comparison of whole verses includes them.
  for (std::size_t i = 0; i < texts.size(); ++i) refs.push_back("1:1:" + std::to_string(i + 1));
  const auto hydrated = loaded.withVerseTexts(refs, texts);
  ASSERT_TRUE(hydrated.has_value());
  EXPECT_EQ(hydrated->verses(), built.verses());

  // Made and hydrated in one step, with the surfaces found beside the word
  // tables, it is the same index.
  VerseTextBlock block;
  for (std::size_t i = 0; i < texts.size(); ++i) block.append(refs[i], texts[i]);
  const auto joined = EditionIndex::fromStoredWithTexts(test::storedIndexOf(built), std::move(block));
  ASSERT_TRUE(joined.has_value());
  EXPECT_EQ(joined->verses(), built.verses());
  EXPECT_EQ(joined->reversedWords(), built.reversedWords());
  for (const auto& w : built.sortedWords()) EXPECT_EQ(postingsOf(*joined, w), postingsOf(built, w));
}

TEST(EditionIndexTest, HydrationNeedsTheSameVersesAndTokensWithinThem) {
  const EditionIndex loaded = EditionIndex::fromStored(test::storedIndexOf(indexOf({u"Dieu dit", u"amen"})));
  // One text for two verses does not fit.
  EXPECT_FALSE(loaded.withVerseTexts({"a"}, {u"Dieu dit"}).has_value());
  // The stored token of "amen" ends at 4, past the three units of "ame".
  EXPECT_FALSE(loaded.withVerseTexts({"a", "b"}, {u"Dieu dit", u"ame"}).has_value());
  EXPECT_TRUE(loaded.withVerseTexts({"a", "b"}, {u"Dieu dit", u"amen"}).has_value());
  // Texts that merely changed letters still fit: the tokens say where words are.
  EXPECT_TRUE(loaded.withVerseTexts({"a", "b"}, {u"Dieu vit", u"amen"}).has_value());

  // The same when the index is made from its store and the texts at once.
  struct Case {
    std::vector<std::u16string> texts;
    bool fits;
  };
  const std::vector<Case> cases = {
      {{u"Dieu dit"}, false},
      {{u"Dieu dit", u"ame"}, false},
      {{u"Dieu dit", u"amen"}, true},
      {{u"Dieu vit", u"amen"}, true},
      {{u"Dieu dit", u"amen", u"encore"}, false},
  };
  const StoredIndex stored = test::storedIndexOf(indexOf({u"Dieu dit", u"amen"}));
  for (const Case& c : cases) {
    // The block is moved into the index, so each case fills a new one.
    VerseTextBlock block;
    for (const std::u16string& text : c.texts) block.append("r", text);
    EXPECT_EQ(EditionIndex::fromStoredWithTexts(stored, std::move(block)).has_value(), c.fits)
        << c.texts.size() << " texts, the last " << c.texts.back().size() << " units";
  }
}

TEST(EditionIndexTest, WithVersesKeepsTheDictionary) {
  const EditionIndex built = indexOf({u"Dieu dit", u"amen"});
  std::vector<IndexedVerse> verses = built.verses();
  // A reference is not part of the dictionary, so changing it leaves the word tables as they were.
  verses[1].ref = "9:9:9";
  const EditionIndex copy = built.withVerses(verses);
  EXPECT_EQ(copy.verseRef(1), "9:9:9");
  EXPECT_EQ(copy.verses(), verses);
  EXPECT_EQ(copy.sortedWords(), built.sortedWords());
  // The replaced tokens may only use words the dictionary already has, and "inconnu" is not among
  // dieu, dit and amen.
  verses[0].tokens[0].folded = u"inconnu";
  EXPECT_THROW(built.withVerses(verses), std::invalid_argument);
}

}  // namespace
}  // namespace lumenar
