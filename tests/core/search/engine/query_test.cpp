#include "core/search/engine/query.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

constexpr TextSearchOptions kDefaults{SearchAffix::prefix, SearchCombine::anyOrder, true, true, false};

ParsedTerm term(std::u16string recall, std::u16string verify, SearchAffix affix, std::u16string raw) {
  return {std::move(recall), std::move(verify), affix, std::move(raw)};
}

TEST(QueryParseTest, WildcardFormsOfOneWord) {
  struct Case {
    std::u16string piece;
    std::optional<ParsedTerm> expected;
  };
  const Case cases[] = {
      {u"*ment", term(u"ment", u"ment", SearchAffix::suffix, u"*ment")},
      {u"ab*", term(u"ab", u"ab", SearchAffix::prefix, u"ab*")},
      {u"*ab*", term(u"ab", u"ab", SearchAffix::infix, u"*ab*")},
      {u"Créa", term(u"crea", u"crea", SearchAffix::prefix, u"Créa")},
      {u"\"a\"", term(u"a", u"a", SearchAffix::full, u"\"a\"")},
      {u"\"ab*\"", term(u"ab", u"ab*", SearchAffix::full, u"\"ab*\"")},
      // A plain word takes the options' affix, and with it the length rule.
      {u"a", std::nullopt},
      {u"*a*", std::nullopt},
      {u"a*", std::nullopt},
      {u"*a", std::nullopt},
      {u"**", std::nullopt},
      {u"*", std::nullopt},
      {u"\"\"", std::nullopt},
      {u"!!", std::nullopt},
      // A star inside the word is punctuation like any other.
      {u"ab*cd", term(u"ab cd", u"ab*cd", SearchAffix::prefix, u"ab*cd")},
      {u"dit-il", term(u"dit il", u"dit-il", SearchAffix::prefix, u"dit-il")},
  };
  for (const Case& c : cases) EXPECT_EQ(parseSearchQueryTerm(c.piece, kDefaults), c.expected);
  EXPECT_EQ(parseSearchQueryTerm(u"A", kDefaults.withAffix(SearchAffix::full)),
            term(u"a", u"a", SearchAffix::full, u"A"));
}

TEST(QueryParseTest, WordsUnderTheOptions) {
  const ParsedQuery q = parseSearchQueryText(u"  au   commencement* \t", kDefaults);
  EXPECT_EQ(q.combine, SearchCombine::anyOrder);
  EXPECT_EQ(q.terms, (std::vector<ParsedTerm>{term(u"au", u"au", SearchAffix::prefix, u"au"),
                                               term(u"commencement", u"commencement", SearchAffix::prefix,
                                                    u"commencement*")}));
  const TextSearchOptions inOrder = kDefaults.withCombine(SearchCombine::inOrder).withAffix(SearchAffix::full);
  const ParsedQuery ordered = parseSearchQueryText(u"Dieu x* créa", inOrder);
  EXPECT_EQ(ordered.combine, SearchCombine::inOrder);
  ASSERT_EQ(ordered.terms.size(), 2u);  // "x*" is too short for a wildcard
  EXPECT_EQ(ordered.terms[0].affix, SearchAffix::full);
  EXPECT_EQ(ordered.terms[1].raw, u"créa");
}

TEST(QueryParseTest, QuotedTextIsAPhraseOfWholeWords) {
  const ParsedQuery q = parseSearchQueryText(u" \"au commencement\" ", kDefaults);
  EXPECT_EQ(q.combine, SearchCombine::phrase);
  EXPECT_EQ(q.terms, (std::vector<ParsedTerm>{term(u"au", u"au", SearchAffix::full, u"au"),
                                               term(u"commencement", u"commencement", SearchAffix::full,
                                                    u"commencement")}));
  // Typographic quotes make no phrase; they fold away.
  const ParsedQuery curly = parseSearchQueryText(u"“au commencement”", kDefaults);
  EXPECT_EQ(curly.combine, SearchCombine::anyOrder);
  ASSERT_EQ(curly.terms.size(), 2u);
  EXPECT_EQ(curly.terms[0].recall, u"au");
  EXPECT_EQ(curly.terms[0].verify, u"“au");
  EXPECT_EQ(curly.terms[0].affix, SearchAffix::prefix);
}

TEST(QueryParseTest, PhraseModeIgnoresWildcardsAndInnerQuotes) {
  const TextSearchOptions phrase = kDefaults.withCombine(SearchCombine::phrase);
  const ParsedQuery q = parseSearchQueryText(u"au* \"commencement ! *", phrase);
  EXPECT_EQ(q.combine, SearchCombine::phrase);
  EXPECT_EQ(q.terms, (std::vector<ParsedTerm>{term(u"au", u"au", SearchAffix::full, u"au*"),
                                               term(u"commencement", u"commencement", SearchAffix::full,
                                                    u"\"commencement")}));
  // A phrase that folds to nothing is still a phrase, without terms.
  const ParsedQuery empty = parseSearchQueryText(u"\" ! \"", kDefaults);
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_EQ(empty.combine, SearchCombine::phrase);
}

TEST(QueryParseTest, MarksTypedAroundTheWordsAreKeptForTheVerse) {
  using M = TermMarks;
  const TextSearchOptions inOrder = kDefaults.withCombine(SearchCombine::inOrder);
  struct Case {
    std::u16string text;
    TextSearchOptions options;
    std::vector<TermMarks> marks;
  };
  const Case cases[] = {
      // "I" is too short for the prefix affix: its comma still touches "them".
      {u"said unto them, I", kDefaults, {M{}, M{}, M{u"", u",", u""}}},
      {u"“Let there light,”", kDefaults, {M{u"“", u"", u""}, M{}, M{u"", u",”", u""}}},
      // Between two terms of a phrase or an in-order query the marks form the
      // gap, typed on either word or alone.
      {u"\"(tower , and)\"", kDefaults, {M{u"(", u"", u""}, M{u"", u")", u","}}},
      {u"tower, ;and", inOrder, {M{}, M{u"", u"", u",;"}}},
      // A word without term but with letters parts its neighbours.
      {u"tower, ab* and", inOrder, {M{}, M{u"", u"", u","}, M{}}},
      {u"tower, a* and", inOrder, {M{u"", u",", u""}, M{}}},
      // Wildcards and straight quotes are the query's own marks.
      {u"\"ab*\" *cd, ef*", kDefaults, {M{}, M{u"", u",", u""}, M{}}},
      {u"plain words", kDefaults, {}},
      {u"them, I", kDefaults.withIgnorePunctuation(true), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseSearchQueryText(c.text, c.options).marks, c.marks) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(QueryParseTest, EmptyTextKeepsTheOptionsMode) {
  const ParsedQuery q = parseSearchQueryText(u" \t ", kDefaults.withCombine(SearchCombine::inOrder));
  EXPECT_TRUE(q.isEmpty());
  EXPECT_EQ(q.combine, SearchCombine::inOrder);
}

}  // namespace
}  // namespace lumenar
