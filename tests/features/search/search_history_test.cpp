/*
 * Checks the back and forward history of searches, and the list of Bibles shown side by side.
 * Small frames that differ in a chosen field go in, and the query texts, the index and the two
 * direction flags come out. Stack calls return a new stack instead of changing the one they are
 * called on, so a result has to be assigned to be kept. A step back or forward yields a stack that
 * may be absent, and the tests dereference it where a frame is known to lie in that direction.
 */
#include <gtest/gtest.h>

#include <memory>

#include "features/search/models/displayed_bibles.h"
#include "features/search/models/search_history_stack.h"

namespace lumenar {
namespace {

constexpr TextSearchOptions kOptions{SearchAffix::prefix, SearchCombine::anyOrder, true, true, false};

SearchHistoryFrame frameOf(std::u16string query, SearchExecutionPath path = SearchExecutionPath::text,
                           std::string edition = "KJV", TextSearchOptions options = kOptions) {
  // A fresh outcome per call means that two frames built from the same arguments still hold
  // different outcome pointers. The push of a repeated search below relies on this: it is
  // recognised by its content, not by a shared outcome.
  auto outcome = std::make_shared<SearchOutcome>();
  outcome->path = path;
  return SearchHistoryFrame{std::move(query), std::move(edition), options, outcome, {}, SearchHitSortMode::resultsOrder,
                            VerseKeySet{}};
}

std::vector<std::u16string> queriesOf(const SearchHistoryStack& stack) {
  std::vector<std::u16string> queries;
  for (const SearchHistoryFrame& frame : stack.frames()) queries.push_back(frame.query);
  return queries;
}

TEST(SearchHistoryFrame, TheSameSearchIsTheSameQueryEditionOptionsAndPath) {
  const SearchHistoryFrame love = frameOf(u"love");
  SearchHistoryFrame otherSelection = love.copyWith(VerseKeySet{1}, SearchHitSortMode::canonicalDesc);
  otherSelection.searchedAt = std::chrono::system_clock::now();
  EXPECT_TRUE(love.sameSemanticSearch(otherSelection)) << "time, selection and sort mode do not count";
  EXPECT_EQ(otherSelection.selectedInternalKeys, (VerseKeySet{1}));
  EXPECT_EQ(otherSelection.outcome, love.outcome) << "the copy shares the outcome";

  EXPECT_FALSE(love.sameSemanticSearch(frameOf(u"love", SearchExecutionPath::reference)));
  EXPECT_FALSE(love.sameSemanticSearch(frameOf(u"Love")));
  EXPECT_FALSE(love.sameSemanticSearch(frameOf(u"love", SearchExecutionPath::text, "LSG")));
  EXPECT_FALSE(love.sameSemanticSearch(frameOf(u"love", SearchExecutionPath::text, "KJV", kOptions.withIgnorePunctuation(true))));
}

TEST(SearchHistoryStack, PushingAfterGoingBackDropsTheFramesAhead) {
  SearchHistoryStack stack = SearchHistoryStack::empty();
  EXPECT_EQ(stack.index(), -1);
  EXPECT_EQ(stack.currentFrame(), nullptr);
  EXPECT_FALSE(stack.canGoBack());
  EXPECT_FALSE(stack.canGoForward());

  stack = stack.push(frameOf(u"a"));
  EXPECT_EQ(stack.index(), 0);
  EXPECT_FALSE(stack.canGoBack()) << "the first search enables neither button";
  EXPECT_FALSE(stack.canGoForward());
  stack = stack.push(frameOf(u"b")).push(frameOf(u"c"));
  EXPECT_TRUE(stack.canGoBack());
  EXPECT_FALSE(stack.canGoForward());

  // From index 2 two steps lead to index 0, so both results hold a stack and may be dereferenced.
  stack = *stack.moveBack()->moveBack();
  EXPECT_EQ(stack.currentFrame()->query, u"a");
  EXPECT_FALSE(stack.moveBack()) << "nothing before the first frame";
  EXPECT_TRUE(stack.canGoForward());

  // Repeating the current search adds nothing and keeps the frames ahead.
  const SearchHistoryStack repeated = stack.push(frameOf(u"a"));
  EXPECT_EQ(queriesOf(repeated), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  EXPECT_EQ(repeated.index(), 0);

  // With index 0 in a, b, c the push cuts b and c, then appends d at index 1.
  const SearchHistoryStack branched = stack.push(frameOf(u"d"));
  EXPECT_EQ(queriesOf(branched), (std::vector<std::u16string>{u"a", u"d"}));
  EXPECT_EQ(branched.index(), 1);
  EXPECT_FALSE(branched.moveForward()) << "nothing after the last frame";
  EXPECT_EQ(queriesOf(stack), (std::vector<std::u16string>{u"a", u"b", u"c"})) << "stacks are values";
}

TEST(SearchHistoryStack, ReplaceCurrentKeepsTheIndex) {
  const SearchHistoryStack stack = SearchHistoryStack::empty().push(frameOf(u"a")).push(frameOf(u"b"));
  const SearchHistoryStack replaced = stack.moveBack()->replaceCurrent(frameOf(u"a").copyWith(VerseKeySet{5}, SearchHitSortMode::canonicalAsc));
  EXPECT_EQ(replaced.index(), 0);
  EXPECT_EQ(replaced.currentFrame()->selectedInternalKeys, (VerseKeySet{5}));
  EXPECT_EQ(replaced.frames()[1].query, u"b");
  // With no current frame there is nothing to replace, and the frame is not pushed instead.
  EXPECT_TRUE(SearchHistoryStack::empty().replaceCurrent(frameOf(u"x")).isEmpty());
}

TEST(DisplayedBibles, AtMostFourColumnsAndTheSearchedEditionStays) {
  const DisplayedBibles four{{"A", "B", "C", "D"}};
  EXPECT_EQ(four.ensureDisplayed("E"), (DisplayedBibles{{"B", "C", "D", "E"}})) << "even when A is searched";
  EXPECT_EQ(four.ensureDisplayed("C"), four);
  // The second argument is the searched edition. A cannot be toggled off while it is searched, but
  // C can.
  EXPECT_EQ(four.toggle("A", "A"), four);
  EXPECT_EQ(four.toggle("C", "A"), (DisplayedBibles{{"A", "B", "D"}}));
  EXPECT_EQ(DisplayedBibles{{"A"}}.toggle("B", "A"), (DisplayedBibles{{"A", "B"}}));
  // The argument works as a set: the result keeps the order of the columns, A, C, D, not that of
  // the list passed in.
  EXPECT_EQ(four.pruneValid({"D", "A", "C"}), (DisplayedBibles{{"A", "C", "D"}}));
  EXPECT_EQ(four.pruneValid({"A", "B", "C", "D"}), four);
}

}  // namespace
}  // namespace lumenar
