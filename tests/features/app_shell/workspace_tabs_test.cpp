/*
 * Checks the rules for the strip of workspace tabs, first as plain functions on a state and then
 * through the notifier that holds it. Each with... function takes a state and returns a new one;
 * those that may not apply return an optional, empty when there is nothing to change. The notifier
 * replaces its state only when it gets a value, so listeners hear nothing of a refused operation.
 * Ids come from nextId, which grows with each new tab and does not go back when tabs close.
 */
#include "core/workspace/workspace_tabs_provider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/manual_event_loop.h"

namespace lumenar {
namespace {

using K = WorkspaceTabKind;

// Tabs 1..n of kind search, in order, with `active` shown.
WorkspaceTabsState strip(int n, int active) {
  // The initial state holds tab 1, and each added tab goes to the end and becomes active. The
  // active id is therefore set last, without a check, so it must lie in 1..n. For strip(3, 1) the
  // result is order [1, 2, 3], active 1, nextId 4.
  WorkspaceTabsState s = WorkspaceTabsState::initial(K::search);
  for (int i = 2; i <= n; ++i) s = withNewTab(s, K::search);
  s.activeTabId = active;
  return s;
}

TEST(WorkspaceTabsState, NamedStarts) {
  // The fields are the tabs by id, the order of ids, the active id and the next id, which starts
  // one above the first tab's.
  EXPECT_EQ(WorkspaceTabsState::initial(K::reader),
            (WorkspaceTabsState{{{1, K::reader, std::nullopt}}, {1}, 1, 2}));
  EXPECT_EQ(WorkspaceTabsState::single(7), (WorkspaceTabsState{{{7, K::pending, std::nullopt}}, {7}, 7, 8}));
  EXPECT_EQ(WorkspaceTabsState::single(7).activeTab()->kind, K::pending);
}

TEST(WorkspaceTab, CopyWithKeepsReplacesOrDropsTheTitle) {
  const WorkspaceTab tab{3, K::search, "John 3"};
  EXPECT_EQ(tab.copyWith(), tab);
  EXPECT_EQ(tab.copyWith(K::reader).title, "John 3");
  EXPECT_EQ(tab.copyWith(std::nullopt, "Love").title, "Love");
  // An absent title means keep the old one, so dropping it needs a flag of its own, and the flag
  // wins over a title given with it.
  EXPECT_EQ(tab.copyWith(std::nullopt, "Love", true).title, std::nullopt);
}

TEST(WorkspaceTabsState, NewTabGoesAfterTheGivenTabOrAtTheEnd) {
  const WorkspaceTabsState s = strip(3, 1);
  // The last argument is a tab id, not a position: the new tab 4 lands right behind tab 2 and
  // becomes active.
  const WorkspaceTabsState after = withNewTab(s, K::reader, 2);
  EXPECT_EQ(after.tabOrder, (std::vector<int>{1, 2, 4, 3}));
  EXPECT_EQ(after.activeTabId, 4);
  EXPECT_EQ(after.nextId, 5);
  EXPECT_EQ(*after.tab(4), (WorkspaceTab{4, K::reader, std::nullopt}));
  EXPECT_EQ(withNewTab(s, K::reader).tabOrder, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(withNewTab(s, K::reader, 3).tabOrder, (std::vector<int>{1, 2, 3, 4}));
  // An id that names no open tab: the end of the strip.
  EXPECT_EQ(withNewTab(s, K::reader, 99).tabOrder, (std::vector<int>{1, 2, 3, 4}));
  // The old state is left as it was.
  EXPECT_EQ(s, strip(3, 1));
}

TEST(WorkspaceTabsState, ClosingHandsOverToTheLeftNeighbour) {
  struct Case {
    int active;
    int closed;
    std::vector<int> order;
    int nowActive;
  };
  const Case cases[] = {
      {2, 2, {1, 3}, 1},
      {1, 1, {2, 3}, 2},  // the first tab hands over to the new first tab
      {3, 1, {2, 3}, 3},  // another tab stays active
      {3, 3, {1, 2}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("active " + std::to_string(c.active) + ", closing " + std::to_string(c.closed));
    const auto next = withTabClosed(strip(3, c.active), c.closed);
    // Stops this test before the optional is read if the close was refused.
    ASSERT_TRUE(next);
    EXPECT_EQ(next->tabOrder, c.order);
    EXPECT_EQ(next->activeTabId, c.nowActive);
    // Closing gives no id back: strip(3, ...) had nextId 4 and still has it.
    EXPECT_EQ(next->nextId, 4);
    EXPECT_EQ(next->tabsById.size(), 2u);
  }
  EXPECT_FALSE(withTabClosed(strip(3, 1), 9));
}

TEST(WorkspaceTabsState, ClosingTheOnlyTabLeavesAFreshPendingTabWithANewId) {
  WorkspaceTabsState s = withNewTab(WorkspaceTabsState::initial(K::search), K::tracker);  // [1, 2], next 3
  // Leaves [2] with nextId 3, so the next close removes the last tab and the pending tab takes id
  // 3.
  s = *withTabClosed(s, 1);
  const auto next = withTabClosed(s, 2);
  ASSERT_TRUE(next);
  EXPECT_EQ(*next, WorkspaceTabsState::single(3));
  EXPECT_EQ(next->nextId, 4);
  // Ids are never reused: the tab after 4 is closed gets nextId, not 4.
  WorkspaceTabsState t = withNewTab(*next, K::search);  // 4
  // Tab 3 stays open and nextId is already 5.
  t = *withTabClosed(t, 4);
  EXPECT_EQ(withNewTab(t, K::search).activeTabId, 5);
}

TEST(WorkspaceTabsState, RelativeSelectionWrapsAround) {
  EXPECT_EQ(withRelativeSelection(strip(3, 3), 1)->activeTabId, 1);
  EXPECT_EQ(withRelativeSelection(strip(3, 1), -1)->activeTabId, 3);
  EXPECT_EQ(withRelativeSelection(strip(3, 2), 1)->activeTabId, 3);
  EXPECT_EQ(withRelativeSelection(strip(1, 1), 1)->activeTabId, 1);
  EXPECT_EQ(withRelativeSelection(strip(1, 1), -1)->activeTabId, 1);
  // The strip's order counts, not the ids.
  const WorkspaceTabsState moved = *withTabMoved(strip(3, 3), 2, 0);  // [3, 1, 2]
  // Tab 3 is first in the strip, so one step right is tab 1 and one step left wraps to the last
  // tab, 2.
  EXPECT_EQ(withRelativeSelection(moved, 1)->activeTabId, 1);
  EXPECT_EQ(withRelativeSelection(moved, -1)->activeTabId, 2);
}

TEST(WorkspaceTabsState, SelectOnlyOpenTabs) {
  EXPECT_EQ(withSelectedTab(strip(3, 1), 3)->activeTabId, 3);
  EXPECT_FALSE(withSelectedTab(strip(3, 1), 4));
}

TEST(WorkspaceTabsState, TitlesAreTrimmedAndOnlyOnTabsWithABody) {
  WorkspaceTabsState s = withNewTab(strip(1, 1), K::pending);  // 2 pending
  // A pending tab has no body yet and takes no title.
  EXPECT_FALSE(withTabTitle(s, 2, "John 3"));
  EXPECT_FALSE(withTabTitle(s, 9, "John 3"));
  s = *withTabTitle(s, 1, "  John 3\t");
  EXPECT_EQ(s.tab(1)->title, "John 3");
  // The comparison comes after trimming. An unchanged title gives an empty result, so repeated
  // calls with the same title cause no new state.
  EXPECT_FALSE(withTabTitle(s, 1, "John 3"));   // unchanged
  EXPECT_FALSE(withTabTitle(s, 1, " John 3 "));  // unchanged once trimmed
  // Only spaces (a no-break space among them) clear the title.
  EXPECT_EQ(withTabTitle(s, 1, " \u00A0 ")->tab(1)->title, std::nullopt);
  EXPECT_EQ(withTabTitle(s, 1, std::nullopt)->tab(1)->title, std::nullopt);
  EXPECT_FALSE(withTabTitle(WorkspaceTabsState::initial(K::search), 1, "   "));  // none and none
}

TEST(WorkspaceTabsState, ResolvingAPendingTabKeepsItsPlaceAndTheActiveTab) {
  WorkspaceTabsState s = withNewTab(strip(2, 1), K::pending);  // [1, 2, 3], 3 active
  s = withNewTab(s, K::search);                                // 4 active
  s = *withTabMoved(s, 3, 0);                                  // [4, 1, 2, 3]
  // Tab 4 is active and tab 3 sits last; resolving 3 must change its kind and nothing else.
  const auto next = withPendingResolved(s, 3, K::reader);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->tabOrder, s.tabOrder);
  EXPECT_EQ(next->activeTabId, 4);
  EXPECT_EQ(*next->tab(3), (WorkspaceTab{3, K::reader, std::nullopt}));
  EXPECT_FALSE(withPendingResolved(*next, 3, K::tracker));  // no longer pending
  EXPECT_FALSE(withPendingResolved(s, 1, K::reader));       // a search tab
  EXPECT_FALSE(withPendingResolved(s, 9, K::reader));
}

TEST(WorkspaceTabsState, CloseOtherTabsKeepsOneTabActiveAndNextId) {
  WorkspaceTabsState s = *withTabTitle(strip(3, 1), 2, "Love");
  const auto next = withOnlyTab(s, 2);
  ASSERT_TRUE(next);
  // The kept tab becomes active although 1 was active before, and its title survives. nextId stays
  // 4 so that the ids of the closed tabs are not given out again.
  EXPECT_EQ(*next, (WorkspaceTabsState{{{2, K::search, "Love"}}, {2}, 2, 4}));
  EXPECT_FALSE(withOnlyTab(strip(1, 1), 1));
  EXPECT_FALSE(withOnlyTab(s, 9));
}

TEST(WorkspaceTabsState, Reorder) {
  struct Case {
    int from;
    int to;
    // Empty when the move is refused: a position outside the strip, or no change of place.
    std::optional<std::vector<int>> order;
  };
  // The target is the position the tab has afterwards, counted once it has been taken out. Moving
  // 1 to 2 in [1, 2, 3] takes out tab 2, leaving [1, 3], and puts it at position 2: [1, 3, 2].
  const Case cases[] = {
      {0, 2, std::vector<int>{2, 3, 1}},
      {2, 0, std::vector<int>{3, 1, 2}},
      {1, 2, std::vector<int>{1, 3, 2}},
      {0, 3, std::nullopt},
      {-1, 1, std::nullopt},
      {1, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    const auto next = withTabMoved(strip(3, 2), c.from, c.to);
    ASSERT_EQ(next.has_value(), c.order.has_value());
    // The line above made sure both are empty here, so there is no order to compare.
    if (!next) continue;
    EXPECT_EQ(next->tabOrder, *c.order);
    // The active tab is kept by id, so it stays 2 even when the move shifts its position.
    EXPECT_EQ(next->activeTabId, 2);
    EXPECT_EQ(next->tabsById, strip(3, 2).tabsById);
  }
}

// Runs the notifier in a container on a hand-driven loop and counts the states a listener
// receives.
class WorkspaceTabsNotifierTest : public ::testing::Test {
 protected:
  explicit WorkspaceTabsNotifierTest(std::vector<Override> overrides = {})
      : container_(loop_, std::move(overrides)) {
    // The callback writes to this fixture, so the subscription is a member and ends with it.
    // changes_ is already 0 when the constructor body runs.
    subscription_ = container_.listen(workspaceTabsProvider, [this](const WorkspaceTabsState&) { ++changes_; });
  }
  WorkspaceTabsNotifier& tabs() { return container_.notifier(workspaceTabsProvider); }
  WorkspaceTabsState state() { return container_.read(workspaceTabsProvider); }
  // Replacements seen by a listener since the last call; each loop turn
  // delivers at most one.
  int changesAfter(auto action) {
    // Delivers what earlier calls left waiting, so that only the action's own change is counted
    // after the reset.
    loop_.drain();
    changes_ = 0;
    action();
    loop_.drain();
    return changes_;
  }

  // Declared before container_, which is built on it; members are destroyed in reverse, so the
  // subscription goes first and the loop last.
  ManualEventLoop loop_;
  Container container_;
  Subscription subscription_;
  int changes_ = 0;
};

TEST_F(WorkspaceTabsNotifierTest, StartsWithOneSearchTabWhenNothingIsFixed) {
  EXPECT_EQ(state(), WorkspaceTabsState::initial(K::search));
}

TEST_F(WorkspaceTabsNotifierTest, OperationsThatDoNotApplyLeaveTheStateAlone) {
  // Each call breaks one rule: an id that is not open, a tab already alone, a move to the same
  // place, a tab that is not pending.
  EXPECT_EQ(changesAfter([&] { tabs().selectTab(5); }), 0);
  EXPECT_EQ(changesAfter([&] { tabs().closeOtherTabs(1); }), 0);
  EXPECT_EQ(changesAfter([&] { tabs().reorderTab(0, 0); }), 0);
  EXPECT_EQ(changesAfter([&] { tabs().resolvePending(1, K::reader); }), 0);
  EXPECT_EQ(changesAfter([&] { tabs().setTabTitle(1, "John 3"); }), 1);
  EXPECT_EQ(changesAfter([&] { tabs().setTabTitle(1, "John 3"); }), 0);
  // Selecting the active tab still replaces the state.
  EXPECT_EQ(changesAfter([&] { tabs().selectTab(1); }), 1);
}

TEST_F(WorkspaceTabsNotifierTest, KeyChordsAndMenusThroughTheNotifier) {
  tabs().newTab(K::search);        // 2
  tabs().newTabPending();          // 3
  tabs().newTabPending(1);         // 4 after 1
  EXPECT_EQ(state().tabOrder, (std::vector<int>{1, 4, 2, 3}));
  tabs().resolvePending(4, K::tracker);
  // Tab 4 is still active after being resolved, so one step right in [1, 4, 2, 3] is tab 2.
  // Closing that hands over to 4, its left neighbour.
  tabs().selectRelative(1);
  EXPECT_EQ(state().activeTabId, 2);
  tabs().closeActiveTab();
  EXPECT_EQ(state().tabOrder, (std::vector<int>{1, 4, 3}));
  EXPECT_EQ(state().activeTabId, 4);
  tabs().reorderTab(0, 2);
  EXPECT_EQ(state().tabOrder, (std::vector<int>{4, 3, 1}));
  tabs().closeOtherTabs(3);
  tabs().closeActiveTab();
  // Only tab 3 was left, and ids up to 4 had been given out.
  EXPECT_EQ(state(), WorkspaceTabsState::single(5));
}

class FirstTabKindTest : public WorkspaceTabsNotifierTest {
 protected:
  // The override is passed to the container's constructor, so it is in place before the first tab
  // is made.
  FirstTabKindTest() : WorkspaceTabsNotifierTest({overrideWith(workspaceFirstTabKindProvider, K::tracker)}) {}
};

TEST_F(FirstTabKindTest, TheFirstTabTakesTheFixedKindAndLaterChangesWaitForTheNextRun) {
  EXPECT_EQ(state(), WorkspaceTabsState::initial(K::tracker));
  container_.setOverride(workspaceFirstTabKindProvider, K::reader);
  // Gives a late reaction to the new kind the chance to show before the state is read again.
  loop_.drain();
  EXPECT_EQ(state(), WorkspaceTabsState::initial(K::tracker));
}

}  // namespace
}  // namespace lumenar
