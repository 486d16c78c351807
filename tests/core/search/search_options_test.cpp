/*
 * These tests pin down the value types of a text search and the clean-up applied to a query.
 * Options are compared field by field and changed through with-functions that return a new value,
 * their enums are turned into names and back, and normalizeSearchQuery rewrites typed text into a
 * plainer form.
 */
#include "core/search/search_options.h"

#include <gtest/gtest.h>

#include "core/search/highlight_range.h"
#include "core/search/query_normalizer.h"

namespace lumenar {
namespace {

TEST(SearchOptionsTest, IdenticalWhenAllFiveFieldsAgree) {
  const TextSearchOptions a{SearchAffix::prefix, SearchCombine::anyOrder, true, true, false};
  const TextSearchOptions b{SearchAffix::prefix, SearchCombine::anyOrder, true, true, false};
  EXPECT_TRUE(textSearchOptionsIdentical(a, b));
  // Each of these five lines changes a single field, so a comparison that forgot one would fail on
  // exactly that line.
  EXPECT_FALSE(textSearchOptionsIdentical(a, b.withIgnorePunctuation(true)));
  EXPECT_FALSE(textSearchOptionsIdentical(a, a.withAffix(SearchAffix::full)));
  EXPECT_FALSE(textSearchOptionsIdentical(a, a.withCombine(SearchCombine::phrase)));
  EXPECT_FALSE(textSearchOptionsIdentical(a, a.withIgnoreCase(false)));
  EXPECT_FALSE(textSearchOptionsIdentical(a, a.withIgnoreAccents(false)));
  // Changing one field copies the other four.
  const TextSearchOptions c = a.withCombine(SearchCombine::inOrder);
  EXPECT_EQ(c.affix, SearchAffix::prefix);
  EXPECT_TRUE(c.ignoreCase && c.ignoreAccents && !c.ignorePunctuation);
  // Ignoring case and accents is not enough to be fully folded; punctuation must be ignored too.
  EXPECT_FALSE(a.fullyFolded());
  EXPECT_TRUE(a.withIgnorePunctuation(true).fullyFolded());
}

TEST(SearchOptionsTest, NamesAndTextForms) {
  EXPECT_EQ(searchAffixText(SearchAffix::infix), "SearchAffix.infix");
  EXPECT_EQ(searchCombineText(SearchCombine::anyOrder), "SearchCombine.anyOrder");
  for (const SearchAffix a : {SearchAffix::full, SearchAffix::prefix, SearchAffix::infix, SearchAffix::suffix}) {
    EXPECT_EQ(searchAffixFromName(searchAffixName(a)), a);
  }
  for (const SearchCombine c : {SearchCombine::anyOrder, SearchCombine::inOrder, SearchCombine::phrase}) {
    EXPECT_EQ(searchCombineFromName(searchCombineName(c)), c);
  }
  // Lookup takes the bare name in its exact case. A capital letter or the type prefix of the text
  // form gives nullopt.
  EXPECT_EQ(searchAffixFromName("Prefix"), std::nullopt);
  EXPECT_EQ(searchCombineFromName("SearchCombine.phrase"), std::nullopt);
}

TEST(SearchOptionsTest, WholeVerseRange) {
  const SearchHighlightRange r{0, 25, -1};
  EXPECT_EQ(r, (SearchHighlightRange{0, 25, -1}));
}

TEST(QueryNormalizerTest, SpellsOutLigaturesAndCollapsesWhiteSpace) {
  struct Case {
    std::u16string query;
    std::u16string expected;
  };
  // Only the small ligatures are spelled out; capital Œ and Æ stay. A run of white space becomes
  // one space, even at the ends, so the result is not trimmed.
  const Case cases[] = {
      {u"Cœur\u00A0pur", u"Coeur pur"},
      {u"Œuvre", u"Œuvre"},
      {u"Æon æther", u"Æon aether"},
      {u"l’homme", u"l'homme"},
      {u"\t  a\u202Fb\u3000\u2028c  ", u" a b c "},
      {u"a\r\n\u00A0 b", u"a b"},
      {u"a\u0085b", u"a\u0085b"},  // not query white space
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(normalizeSearchQuery(c.query), c.expected);
}

}  // namespace
}  // namespace lumenar
