/*
 * Checks how "@" tokens at the start or end of a search query are split from the words and turned
 * into a SearchScopeFilter. Most tests parse a query against the default books and then probe the
 * filter with allowsVerse, since a filter is judged by the verses it lets through. Others combine
 * filters directly, extract the raw scope text, or parse such text alone. The last test uses two
 * small books to check the label table from which tokens find their book.
 */
#include "core/search/scope_directives.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/search/search_test_support.h"

namespace lumenar {
namespace {

using test::defaultEffectiveBooks;

// The books of 1..66 whose chapter 1, verse 1 the scope accepts; none for a
// scope without restriction.
std::optional<std::vector<std::int64_t>> acceptedBooks(const SearchScopeFilter& scope) {
  // Keeps two results apart: nullopt for a scope that restricts nothing, an empty list for one
  // that rejects all 66 books, as "@OT @NT" does.
  if (!scope.hasPredicate()) return std::nullopt;
  std::vector<std::int64_t> uids;
  for (std::int64_t uid = 1; uid <= 66; ++uid) {
    // Only verse 1:1 is probed, so a scope such as "@Gen.2-3" would show no book here. The chapter
    // tests therefore call allowsVerse themselves.
    if (scope.allowsVerse(uid, 1, 1)) uids.push_back(uid);
  }
  return uids;
}

std::vector<std::int64_t> range(std::int64_t first, std::int64_t last) {
  std::vector<std::int64_t> uids;
  for (std::int64_t uid = first; uid <= last; ++uid) uids.push_back(uid);
  return uids;
}

// One query, the words expected to remain once the scope tokens are taken out, and the books in
// the form acceptedBooks returns.
struct SplitCase {
  std::u16string query;
  std::u16string text;
  std::optional<std::vector<std::int64_t>> books;
};

// Books add up ("@Gen @Ex" is 1 and 2), while a testament cuts them down: "@NT @Gen" leaves none.
// A token counts only after a space or at the start, so "love@gen" and a tab before "@NT" stay
// plain text. One unknown token turns a whole closing run back into text, as in "love @gen @xyz",
// whereas an opening run merely ends there, so "@NT @xyz love" keeps the testament.
TEST(ScopeDirectivesTest, SplitsQueriesIntoTextAndScope) {
  const std::vector<SplitCase> cases = {
      {u"", u"", std::nullopt},
      {u"   ", u"", std::nullopt},
      {u"love", u"love", std::nullopt},
      {u"love @gen", u"love", std::vector<std::int64_t>{1}},
      {u"love@gen", u"love@gen", std::nullopt},
      {u"@NT love", u"love", range(40, 66)},
      {u"love @NT", u"love", range(40, 66)},
      {u"  love   @nt  ", u"love", range(40, 66)},
      {u"@OT @Gen love", u"love", std::vector<std::int64_t>{1}},
      {u"@NT @Gen love", u"love", std::vector<std::int64_t>{}},
      {u"@OT @NT love", u"love", std::vector<std::int64_t>{}},
      {u"love @Gen @Ex", u"love", std::vector<std::int64_t>{1, 2}},
      {u"love @Gen.", u"love", std::vector<std::int64_t>{1}},
      {u"love @GEN", u"love", std::vector<std::int64_t>{1}},
      {u"love @Genesis", u"love", std::vector<std::int64_t>{1}},
      {u"love @Gen-Dt", u"love", range(1, 5)},
      {u"love @Dt-Gen", u"love", range(1, 5)},
      {u"love @Gen;;Ps", u"love", std::vector<std::int64_t>{1, 19}},
      {u"love @Gen;xyz;Ps", u"love @Gen;xyz;Ps", std::nullopt},
      {u"love @;", u"love", std::nullopt},
      {u"love @Gen.2", u"love @Gen.2", std::nullopt},
      {u"@", u"@", std::nullopt},
      {u"love @", u"love @", std::nullopt},
      {u"@OT", u"", range(1, 39)},
      {u"@ancien @Old @AT", u"", range(1, 39)},
      {u"@nouveau love", u"love", range(40, 66)},
      {u"love @gen @xyz", u"love @gen @xyz", std::nullopt},
      {u"@xyz love @NT", u"@xyz love", range(40, 66)},
      {u"@NT @xyz love", u"@xyz love", range(40, 66)},
      {u"love\t@NT", u"love\t@NT", std::nullopt},
      {u"@1Sam love", u"love", std::vector<std::int64_t>{9}},
      {u"love @1Jn-Jude", u"love", range(62, 65)},
  };
  for (const auto& c : cases) {
    const auto parsed = parseSearchQuery(c.query, defaultEffectiveBooks());
    // Copies code units one by one into bytes, which is enough for a message because the queries
    // in this table are ASCII.
    const std::string label(c.query.begin(), c.query.end());
    EXPECT_EQ(parsed.text, c.text) << label;
    EXPECT_EQ(acceptedBooks(parsed.scope), c.books) << label;
  }
}

TEST(ScopeDirectivesTest, ChapterRangesNeedBothNumbers) {
  const auto& books = defaultEffectiveBooks();
  // The dot before the chapters is optional and reversed numbers are swapped, so the three
  // spellings must give the same filter.
  for (const auto* query : {u"love @Gen.2-3", u"love @gen2-3", u"love @Gen3-2"}) {
    const auto scope = parseSearchQuery(query, books).scope;
    EXPECT_FALSE(scope.allowsVerse(1, 1, 1));
    EXPECT_TRUE(scope.allowsVerse(1, 2, 1));
    // The filter looks at book and chapter only, so even a verse number of 99 passes.
    EXPECT_TRUE(scope.allowsVerse(1, 3, 99));
    EXPECT_FALSE(scope.allowsVerse(1, 4, 1));
    EXPECT_FALSE(scope.allowsVerse(2, 2, 1));
  }
  // A lone "@Gen.2" is left as text by the split test above, so a single chapter is written as a
  // range with equal ends.
  const auto single = parseSearchQuery(u"@Gen.5-5 love", books);
  EXPECT_EQ(single.text, u"love");
  EXPECT_TRUE(single.scope.allowsVerse(1, 5, 3));
  EXPECT_FALSE(single.scope.allowsVerse(1, 6, 1));
  // "@Gen.1-11" keeps its chapter range inside a list and next to a testament.
  const auto listed = parseSearchQuery(u"love @OT @Gen.1-11;Ex", books).scope;
  EXPECT_TRUE(listed.allowsVerse(1, 11, 1));
  EXPECT_FALSE(listed.allowsVerse(1, 12, 1));
  // Exodus carries no chapter range of its own and is accepted whole; the 1-11 applies to Genesis
  // alone.
  EXPECT_TRUE(listed.allowsVerse(2, 40, 1));
  // A chapter number beyond 64 bits saturates and still reads as a range.
  const auto huge = parseSearchQuery(u"love @Gen.2-99999999999999999999999", books);
  EXPECT_EQ(huge.text, u"love");
  EXPECT_TRUE(huge.scope.allowsVerse(1, 50, 1));
}

TEST(ScopeDirectivesTest, FiltersCombine) {
  const SearchScopeFilter none;
  // An empty book list is a restriction that nothing meets, unlike the default filter, which has
  // no restriction at all.
  const auto nothing = SearchScopeFilter::wholeBooks({});
  const auto gen = SearchScopeFilter::wholeBooks({1});
  const auto ex = SearchScopeFilter::bookChapters(2, 3, 4);
  EXPECT_TRUE(none.allowsVerse(7, 7, 7));
  EXPECT_TRUE(nothing.hasPredicate());
  EXPECT_FALSE(nothing.allowsVerse(1, 1, 1));
  // Intersecting with an unrestricted filter changes nothing: book 1 still passes and book 2 still
  // does not.
  EXPECT_TRUE(gen.intersect(none).allowsVerse(1, 9, 9));
  EXPECT_FALSE(gen.intersect(none).allowsVerse(2, 1, 1));
  // A union with an unrestricted filter is unrestricted, since one side already lets everything
  // through.
  EXPECT_FALSE(none.unionWith(gen).hasPredicate());
  // The union keeps the chapter limits of each side: all of book 1, but only chapters 3 and 4 of
  // book 2.
  const auto either = gen.unionWith(ex);
  EXPECT_TRUE(either.allowsVerse(1, 1, 1));
  EXPECT_TRUE(either.allowsVerse(2, 4, 1));
  EXPECT_FALSE(either.allowsVerse(2, 5, 1));
  EXPECT_FALSE(gen.intersect(ex).allowsVerse(1, 1, 1));
}

TEST(ScopeDirectivesTest, RegionsForThePicker) {
  const auto& books = defaultEffectiveBooks();
  EXPECT_EQ(extractSearchQueryScopeRegion(u"", books), std::nullopt);
  EXPECT_EQ(extractSearchQueryScopeRegion(u"love", books), std::nullopt);
  // A region at the start comes back with single spaces between its tokens, while the one at the
  // end below keeps its inner blanks and loses only the trailing one.
  EXPECT_EQ(extractSearchQueryScopeRegion(u"@OT   @Gen love", books), u"@OT @Gen");
  EXPECT_EQ(extractSearchQueryScopeRegion(u"love @OT   @nt ", books), u"@OT   @nt");
  EXPECT_EQ(extractSearchQueryScopeRegion(u"love @xyz", books), std::nullopt);

  EXPECT_TRUE(scopeRegionIsTestamentKeywordsOnly(u"@OT @nt"));
  // The keyword is recognised without its "@" too. A bare "@" or a blank region does not qualify.
  EXPECT_TRUE(scopeRegionIsTestamentKeywordsOnly(u"nouveau"));
  EXPECT_FALSE(scopeRegionIsTestamentKeywordsOnly(u"@OT @Gen"));
  EXPECT_FALSE(scopeRegionIsTestamentKeywordsOnly(u"@OT @"));
  EXPECT_FALSE(scopeRegionIsTestamentKeywordsOnly(u"  "));
}

TEST(ScopeDirectivesTest, ParsesARegionAlone) {
  const auto& books = defaultEffectiveBooks();
  EXPECT_FALSE(parseScopeDirectives(u"", books).hasPredicate());
  // Tokens that name nothing are skipped, and if none is left the result is unrestricted rather
  // than empty.
  EXPECT_FALSE(parseScopeDirectives(u"@xyz @", books).hasPredicate());
  EXPECT_EQ(acceptedBooks(parseScopeDirectives(u"@xyz @Ps", books)), std::vector<std::int64_t>{19});
  // Here the known part of a mixed token still counts: "@Mt;xyz" means book 40, and the Old
  // Testament leaves none of it. Had the token been skipped, books 1 to 39 would remain.
  EXPECT_EQ(acceptedBooks(parseScopeDirectives(u"@OT @Mt;xyz", books)), std::vector<std::int64_t>{});
}

// Fills in only what label lookup needs here and uses the uid as sort order, so the books rank by
// number.
BibleBook book(std::int64_t uid, std::string name, std::vector<std::string> abbreviations,
               std::optional<std::vector<std::string>> otherNames = std::nullopt) {
  BibleBook b;
  b.uid = uid;
  b.sortOrder = uid;
  b.name = std::move(name);
  b.abbreviations = std::move(abbreviations);
  b.otherNames = std::move(otherNames);
  return b;
}

TEST(ScopeDirectivesTest, LabelTableOwnershipAndCompactForms) {
  const std::vector<BibleBook> books = {
      book(9, "1 Samuel", {"1 Sam.", "Sa"}),
      book(10, "2 Samuel", {"2 Sam", "Sa"}, std::vector<std::string>{"Deuxième Samuel"}),
  };
  const auto labels = bookLabelsLongestFirst(books);
  // Returns the owner of the first entry with that exact label, or 0 if there is none. Labels are
  // stored in lower case, so the argument must be lower case as well.
  auto owner = [&](std::u16string_view label) -> std::int64_t {
    for (const auto& entry : labels) {
      if (entry.label == label) return entry.uid;
    }
    return 0;
  };
  EXPECT_EQ(owner(u"1 samuel"), 9);
  EXPECT_EQ(owner(u"1samuel"), 9);
  EXPECT_EQ(owner(u"1 sam."), 9);
  EXPECT_EQ(owner(u"1sam"), 9);
  EXPECT_EQ(owner(u"sa"), 9);  // the first book to offer a label owns it
  EXPECT_EQ(owner(u"2sam"), 10);
  EXPECT_EQ(owner(u"deuxième samuel"), 10);
  // Lengths may not grow along the list. A scan from the front then meets "1 samuel" before "sa"
  // and takes the longest label that fits.
  for (std::size_t i = 1; i < labels.size(); ++i) EXPECT_GE(labels[i - 1].label.size(), labels[i].label.size());

  // Exact lookup ignores case and the missing space. Two lines down it also accepts a final dot
  // that the book's own "2 Sam" lacks.
  EXPECT_EQ(bookForExactLabel(u"1SAM.", books)->uid, 9);
  EXPECT_EQ(bookForExactLabel(u"Sa", books)->uid, 9);
  EXPECT_EQ(bookForExactLabel(u"2 Sam.", books)->uid, 10);
  EXPECT_EQ(bookForExactLabel(u"3 Sam", books), std::nullopt);
  EXPECT_EQ(acceptedBooks(parseSearchQuery(u"x @sa", books).scope), std::vector<std::int64_t>{9});
}

}  // namespace
}  // namespace lumenar
