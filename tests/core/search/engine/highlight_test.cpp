/*
 * Checks the steps that turn a matched word into a highlight. A query piece is parsed into a term,
 * the term is compared with a token, and the matched slice is moved to the token's place in the
 * verse. Ranges are then merged before display. Ends are exclusive throughout, and the third
 * number of a range is the index of its term.
 */
#include "core/search/engine/highlight.h"

#include <gtest/gtest.h>

#include "core/search/engine/query.h"

namespace lumenar {
namespace {

constexpr TextSearchOptions kDefaults{SearchAffix::prefix, SearchCombine::anyOrder, true, true, false};
constexpr TextSearchOptions kFolded{SearchAffix::prefix, SearchCombine::anyOrder, true, true, true};

ParsedTerm parsed(std::u16string_view piece, const TextSearchOptions& options) {
  // Dereferenced without a check, so the piece must contain a term.
  return *parseSearchQueryTerm(piece, options);
}

TEST(HighlightTest, AffixSlicesOfAView) {
  using Slice = std::optional<std::pair<int, int>>;
  EXPECT_EQ(viewSliceForAffix(u"commencement", u"commencement", SearchAffix::full), (Slice{{0, 12}}));
  EXPECT_EQ(viewSliceForAffix(u"commencement", u"comm", SearchAffix::full), Slice{});
  EXPECT_EQ(viewSliceForAffix(u"commencement", u"comm", SearchAffix::prefix), (Slice{{0, 4}}));
  EXPECT_EQ(viewSliceForAffix(u"commencement", u"men", SearchAffix::infix), (Slice{{3, 6}}));
  // A suffix slice is counted from the end: 12 letters less 4 gives 8 to 12.
  EXPECT_EQ(viewSliceForAffix(u"commencement", u"ment", SearchAffix::suffix), (Slice{{8, 12}}));
  EXPECT_EQ(viewSliceForAffix(u"commencement", u"xyz", SearchAffix::infix), Slice{});
  EXPECT_EQ(viewSliceForAffix(u"ment", u"commencement", SearchAffix::suffix), Slice{});
}

TEST(HighlightTest, TermComparisonUsesRecallOnlyWhenEverythingFoldsUnderAnyOrder) {
  // One piece yields two forms: recall drops the apostrophe, verify keeps it. With punctuation
  // counted, verify decides, so "leternel" fails below; with everything folded, recall "leter" is
  // enough.
  const ParsedTerm t = parsed(u"L'Éter", kDefaults);
  EXPECT_EQ(t.recall, u"leter");
  EXPECT_EQ(t.verify, u"l'eter");
  EXPECT_TRUE(tokenMatches(u"l'eternel", t, kDefaults));
  EXPECT_FALSE(tokenMatches(u"leternel", t, kDefaults));
  EXPECT_TRUE(tokenMatches(u"leternel", parsed(u"L'Éter", kFolded), kFolded));
  // Case and affix are settled when the term is parsed. tokenMatches compares the text as given,
  // so "dieu" fails even though the options passed to it ignore case.
  const ParsedTerm exact = parsed(u"Dieu", kDefaults.withIgnoreCase(false).withAffix(SearchAffix::full));
  EXPECT_TRUE(tokenMatches(u"Dieu", exact, kDefaults));
  EXPECT_FALSE(tokenMatches(u"dieu", exact, kDefaults));
}

TEST(HighlightTest, RangeCoversOnlyTheMatchedLetters) {
  const std::u16string text = u"Au Commencement";
  // The token starts at 3 in the verse, which is added to each slice: "comm" is 0 to 4 in the word
  // and 3 to 7 in the text, "mence" is 3 to 8 and becomes 6 to 11.
  const IndexToken token{u"commencement", text.substr(3), 3, 15};
  EXPECT_EQ(highlightRangeForTokenMatch(kDefaults, parsed(u"comm", kDefaults), 2, token),
            (SearchHighlightRange{3, 7, 2}));
  EXPECT_EQ(highlightRangeForTokenMatch(kDefaults, parsed(u"*ment", kDefaults), 0, token),
            (SearchHighlightRange{11, 15, 0}));
  EXPECT_EQ(highlightRangeForTokenMatch(kDefaults, parsed(u"*mence*", kDefaults), 0, token),
            (SearchHighlightRange{6, 11, 0}));
  // A folded "ae" maps back onto the whole source letter.
  const IndexToken aeon{u"aeon", u"Æon", 0, 3};
  EXPECT_EQ(highlightRangeForTokenMatch(kDefaults, parsed(u"ae*", kDefaults), 0, aeon), (SearchHighlightRange{0, 1, 0}));
  // "eo" starts inside the folded "ae", at 1, yet the range starts at 0, because half a letter
  // cannot be highlighted.
  EXPECT_EQ(highlightRangeForTokenMatch(kDefaults, parsed(u"*eo*", kDefaults), 0, aeon), (SearchHighlightRange{0, 2, 0}));
  // Without a surface the matched letters cannot be placed: the whole token.
  const IndexToken bare{u"commencement", u"", 3, 15};
  EXPECT_EQ(highlightRangeForTokenMatch(kFolded, parsed(u"comm", kFolded), 1, bare), (SearchHighlightRange{3, 15, 1}));
}

TEST(HighlightTest, MergesRangesOfOneTerm) {
  using R = SearchHighlightRange;
  struct Case {
    std::vector<R> in;
    std::vector<R> out;
  };
  // Input may come unsorted: {5,9} and {0,6} give {0,9}. Ranges of one term join when they overlap
  // or touch, as at 4, but a gap from 4 to 5 keeps them apart, and so does a different term. A
  // range whose end is not past its start, such as {3,3} or {4,2}, is dropped.
  const Case cases[] = {
      {{}, {}},
      {{{0, 4, 0}, {4, 9, 0}}, {{0, 9, 0}}},
      {{{0, 4, 0}, {4, 9, 1}}, {{0, 4, 0}, {4, 9, 1}}},
      {{{5, 9, 0}, {0, 6, 0}}, {{0, 9, 0}}},
      {{{0, 9, 0}, {2, 3, 0}}, {{0, 9, 0}}},
      {{{0, 4, 0}, {5, 9, 0}}, {{0, 4, 0}, {5, 9, 0}}},
      {{{3, 3, 0}, {4, 2, 1}}, {}},
      // Same start: the earlier range stays first.
      {{{0, 4, 1}, {0, 2, 0}}, {{0, 4, 1}, {0, 2, 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(mergeHighlightRanges(c.in), c.out);
}

}  // namespace
}  // namespace lumenar
