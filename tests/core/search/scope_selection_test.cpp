/*
 * Exercises the book picker's model of a search scope: projecting a query onto a
 * SearchScopeSelection, changing that selection book by book, and writing it back as "@" text. A
 * selection is all, ot, nt or a list of books, and the edits settle on the simplest of these that
 * fits. The tests follow that cycle, and the rewrite test closes it by projecting the written
 * query again and expecting the same selection. The last test covers the choice of the short label
 * used in the written text.
 */
#include "core/search/scope_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/search/search_test_support.h"

namespace lumenar {
namespace {

using test::defaultEffectiveBooks;

std::vector<std::int64_t> range(std::int64_t first, std::int64_t last) {
  std::vector<std::int64_t> uids;
  for (std::int64_t uid = first; uid <= last; ++uid) uids.push_back(uid);
  return uids;
}

// Used for failure messages only; it cuts each code unit to a byte, which suits the ASCII queries
// below.
std::string narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// A selection holds whole books, so chapter ranges are reduced: "@Gen.1-3" selects Genesis, while
// "@Gen.2-3", which leaves out chapter 1, selects nothing and falls back to all. "@OT @NT" also
// ends up as all. The full range "@Gen-Mal" stays a book list, because only the keyword gives ot,
// yet a range over all 66 books becomes all.
TEST(ScopeSelectionTest, ProjectsQueriesOntoSelections) {
  struct Case {
    std::u16string query;
    SearchScopeSelection expected;
  };
  const std::vector<Case> cases = {
      {u"love", SearchScopeSelection::all()},
      {u"love @NT", SearchScopeSelection::nt(range(40, 66))},
      {u"@ot love", SearchScopeSelection::ot(range(1, 39))},
      {u"love @Mt;Mal", SearchScopeSelection::books({39, 40})},
      {u"love @Gen.2-3", SearchScopeSelection::all()},
      {u"love @Gen.1-3", SearchScopeSelection::books({1})},
      {u"love @OT @NT", SearchScopeSelection::all()},
      {u"love @Gen-Mal", SearchScopeSelection::books(range(1, 39))},
      {u"love @Gen-Rev", SearchScopeSelection::all()},
      {u"love @OT @Gen-Rev", SearchScopeSelection::books(range(1, 39))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(projectSearchQueryScope(c.query, defaultEffectiveBooks()), c.expected) << narrow(c.query);
  }
  // With an empty book table there is nothing to select, so even a testament keyword gives all.
  EXPECT_EQ(projectSearchQueryScope(u"love @NT", {}), SearchScopeSelection::all());
}

TEST(ScopeSelectionTest, ChecksAndUnchecksBooks) {
  const auto& books = defaultEffectiveBooks();
  const auto all = SearchScopeSelection::all();
  // Checking a book while everything is selected narrows the scope to that book instead of leaving
  // it at all.
  const auto gen = setBookInSelection(all, books, 1, true, std::nullopt);
  EXPECT_EQ(gen, SearchScopeSelection::books({1}));
  // Unchecking the last book returns to all; an empty list is never the outcome here.
  EXPECT_EQ(setBookInSelection(gen, books, 1, false, std::nullopt), all);

  const auto ot = SearchScopeSelection::ot(range(1, 39));
  // A testament that loses a book becomes a plain list. The next lines go the other way: 2 to 39
  // plus 1 is ot again, and 1 to 65 plus 66 is all.
  EXPECT_EQ(setBookInSelection(ot, books, 1, false, std::nullopt), SearchScopeSelection::books(range(2, 39)));
  EXPECT_EQ(setBookInSelection(SearchScopeSelection::books(range(2, 39)), books, 1, true, std::nullopt), ot);
  EXPECT_EQ(setBookInSelection(SearchScopeSelection::books(range(1, 65)), books, 66, true, std::nullopt), all);
  EXPECT_EQ(setBookInSelection(SearchScopeSelection::nt(range(40, 66)), books, 40, false, std::nullopt),
            SearchScopeSelection::books(range(41, 66)));

  // Only selectable books stay, and an unselectable one cannot be checked.
  const std::optional<std::vector<std::int64_t>> selectable = std::vector<std::int64_t>{1, 2, 3};
  // Starts from 1 to 39, removes 2 and keeps only what is selectable, which leaves 1 and 3.
  EXPECT_EQ(setBookInSelection(ot, books, 2, false, selectable), SearchScopeSelection::books({1, 3}));
  EXPECT_EQ(setBookInSelection(SearchScopeSelection::books({1, 50}), books, 50, true, selectable),
            SearchScopeSelection::books({1}));
}

TEST(ScopeSelectionTest, TogglesAndFillsRanges) {
  const auto& books = defaultEffectiveBooks();
  const auto some = SearchScopeSelection::books({1, 19});
  EXPECT_EQ(toggleBookInSelection(some, books, 19, std::nullopt), SearchScopeSelection::books({1}));
  EXPECT_EQ(toggleBookInSelection(some, books, 2, std::nullopt), SearchScopeSelection::books({1, 19, 2}));

  // Exodus to Numbers is added; Genesis and Psalms stay checked; nothing is removed.
  const auto filled = toggleBookInSelection(SearchScopeSelection::books({1, 3, 19}), books, 4, std::nullopt,
                                            {.rangeAnchorUid = 2, .rangeFill = true});
  EXPECT_EQ(filled, SearchScopeSelection::books({1, 3, 19, 2, 4}));
  const auto backwards = toggleBookInSelection(SearchScopeSelection::all(), books, 2, std::nullopt,
                                               {.rangeAnchorUid = 4, .rangeFill = true});
  // The anchor may lie after the clicked book: from 4 back to 2 fills the same three books as the
  // forward direction would.
  EXPECT_EQ(backwards, SearchScopeSelection::books({2, 3, 4}));
  const std::optional<std::vector<std::int64_t>> selectable = std::vector<std::int64_t>{2, 4};
  // Book 3 lies inside the range but is not selectable, so the fill passes over it.
  EXPECT_EQ(toggleBookInSelection(SearchScopeSelection::all(), books, 4, selectable,
                                  {.rangeAnchorUid = 2, .rangeFill = true}),
            SearchScopeSelection::books({2, 4}));
  // Without an anchor in the list, a range fill is a plain toggle.
  EXPECT_EQ(toggleBookInSelection(SearchScopeSelection::all(), books, 4, std::nullopt,
                                  {.rangeAnchorUid = 999, .rangeFill = true}),
            SearchScopeSelection::books({4}));
  // Toggling a book that cannot be selected leaves the selection as it was.
  EXPECT_EQ(toggleBookInSelection(SearchScopeSelection::all(), books, 7, selectable), SearchScopeSelection::all());
}

TEST(ScopeSelectionTest, WritesSelectionsAndRewritesQueries) {
  const auto& books = defaultEffectiveBooks();
  // The books are put in table order first, then neighbours are joined: 1, 2, 3 become "Gen-Lev",
  // while 5 and 19 stand alone after semicolons. Two neighbours are enough for a range, as the
  // next line shows.
  EXPECT_EQ(emitScopeText(SearchScopeSelection::books({19, 5, 1, 2, 3}), books), u"@Gen-Lev;Dt;Ps");
  EXPECT_EQ(emitScopeText(SearchScopeSelection::books({1, 2}), books), u"@Gen-Ex");
  EXPECT_EQ(emitScopeText(SearchScopeSelection::books({}), books), u"");
  // A uid that the table lacks has no label, so nothing is written, not even the "@".
  EXPECT_EQ(emitScopeText(SearchScopeSelection::books({900}), books), u"");
  EXPECT_EQ(emitScopeText(SearchScopeSelection::all(), books), u"");
  EXPECT_EQ(emitScopeText(SearchScopeSelection::ot(range(1, 39)), books), u"@OT");

  struct Case {
    std::u16string query;
    SearchScopeSelection selection;
    std::u16string expected;
  };
  // The new scope always goes to the end, even if the old one stood in front, as in "@Gen love".
  // An unknown token such as "@xyz" is kept as search text and is not replaced.
  const std::vector<Case> cases = {
      {u"@Gen love", SearchScopeSelection::nt(range(40, 66)), u"love @NT"},
      {u"love @Gen", SearchScopeSelection::all(), u"love"},
      {u"", SearchScopeSelection::ot(range(1, 39)), u"@OT"},
      {u"  love  ", SearchScopeSelection::books({1, 2, 3, 5, 19}), u"love @Gen-Lev;Dt;Ps"},
      {u"love @xyz", SearchScopeSelection::books({40}), u"love @xyz @Mt"},
  };
  for (const auto& c : cases) {
    const auto rewritten = rewriteSearchQueryScope(c.query, books, c.selection);
    EXPECT_EQ(rewritten, c.expected) << narrow(c.query);
    // The written scope reads back as the same selection.
    EXPECT_EQ(projectSearchQueryScope(rewritten, books), c.selection) << narrow(rewritten);
  }
}

TEST(ScopeSelectionTest, PrefersTheShortestOwnAbbreviation) {
  BibleBook samuel;
  samuel.uid = 9;
  samuel.name = "1 Samuel";
  samuel.abbreviations = {"1 Sam."};
  // The space and the dot are removed, since a space would end the token in a query: "1 Sam."
  // becomes "1Sam".
  EXPECT_EQ(preferredBookScopeLabel(samuel), u"1Sam");

  BibleBook own = samuel;
  own.abbreviations = {"1 Samuel.", "1 S"};
  // The count covers the front of the list. With 1 only "1 Samuel." is considered, so the shorter
  // "1 S" loses.
  own.ownAbbreviationCount = 1;
  EXPECT_EQ(preferredBookScopeLabel(own), u"1Samuel");  // only the edition's own ones count
  // A count of zero lets the whole list compete, and "1S" wins as the shortest.
  own.ownAbbreviationCount = 0;
  EXPECT_EQ(preferredBookScopeLabel(own), u"1S");

  BibleBook bare;
  bare.uid = 70;
  // Nothing is left of this name once blanks and dots are gone, so the uid itself serves as the
  // label.
  bare.name = " . ";
  EXPECT_EQ(preferredBookScopeLabel(bare), u"70");
  // Index 18 holds book 19, because the default books start at uid 1.
  EXPECT_EQ(preferredBookScopeLabel(defaultEffectiveBooks()[18]), u"Ps");
}

}  // namespace
}  // namespace lumenar
