/*
 * Checks the selection model of a result list, an immutable value made of an ordered key set, an
 * anchor and a focus. Each operation returns a new selection, so the tests compare whole values.
 * Positions are turned into keys through the list of shown rows passed to each call, and a
 * position outside those rows returns the selection as it was. Pointer, drag and keyboard input
 * differ mainly in where they leave the anchor and the focus.
 */
#include "features/search/models/result_list_selection.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumenar {
namespace {

// Six rows, keys 10, 20, ... 60 at positions 0 to 5.
const std::vector<std::int64_t> kShown = {10, 20, 30, 40, 50, 60};

TEST(VerseKeySet, KeepsInsertionOrderAndEachKeyOnce) {
  const VerseKeySet keys{30, 10, 30, 20};
  EXPECT_EQ(keys.keys(), (std::vector<std::int64_t>{30, 10, 20}));
  // The key also keeps its place: 10 stays second and does not move to the end.
  EXPECT_EQ(keys.with(10), keys) << "a present key changes nothing";
  EXPECT_EQ(keys.with(5).keys(), (std::vector<std::int64_t>{30, 10, 20, 5}));
  EXPECT_EQ(keys.without(10).keys(), (std::vector<std::int64_t>{30, 20}));
  EXPECT_FALSE(keys.without(10).contains(10));
  EXPECT_TRUE(keys.contains(10)) << "the original is untouched";
}

TEST(ResultListSelection, DragSelectsTheRangeBetweenAnchorAndTarget) {
  const ResultListSelection start = ResultListSelection::single(10);
  // The target position comes before the anchor position, so this drag goes up from row 5 to row
  // 2. The keys still come out in row order, and both the anchor and the focus end on the target's
  // key, 30.
  const ResultListSelection dragged = start.dragSelectTo(false, std::nullopt, 2, 5, kShown);
  EXPECT_EQ(dragged.selectedInternalKeys.keys(), (std::vector<std::int64_t>{30, 40, 50, 60}));
  EXPECT_EQ(dragged.anchorInternalKey, 30);
  EXPECT_EQ(dragged.focusInternalKey, 30);

  // Additive: the base keeps its order, the range keys it lacks follow.
  const ResultListSelection base{VerseKeySet{40, 10}, 10, 10};
  // Rows 2 to 4 hold 30, 40 and 50. The base already has 40, so only 30 and 50 are appended.
  const ResultListSelection added = base.dragSelectTo(true, std::nullopt, 4, 2, kShown);
  EXPECT_EQ(added.selectedInternalKeys.keys(), (std::vector<std::int64_t>{40, 10, 30, 50}));
  // The range is rebuilt on the given base at each step, so a drag that shrinks from row 4 to row
  // 3 gives up 50 again.
  const ResultListSelection fromBase = added.dragSelectTo(true, VerseKeySet{60}, 3, 2, kShown);
  EXPECT_EQ(fromBase.selectedInternalKeys.keys(), (std::vector<std::int64_t>{60, 30, 40}))
      << "the drag's base, not the current set";

  EXPECT_EQ(base.dragSelectTo(false, std::nullopt, 6, 0, kShown), base) << "target outside the rows";
  EXPECT_EQ(base.dragSelectTo(false, std::nullopt, 0, -1, kShown), base) << "anchor outside the rows";
  EXPECT_EQ(base.dragSelectTo(false, std::nullopt, 0, 0, {}), base);
}

TEST(ResultListSelection, SelectAllPutsTheAnchorFirstAndTheFocusLast) {
  const ResultListSelection all = ResultListSelection{}.selectAll(kShown);
  EXPECT_EQ(all.selectedInternalKeys.keys(), kShown);
  EXPECT_EQ(all.anchorInternalKey, 10);
  EXPECT_EQ(all.focusInternalKey, 60);
  const std::vector<std::int64_t> one = {7};
  EXPECT_EQ(ResultListSelection{}.selectAll(one), ResultListSelection::single(7));
  // With no rows shown there is nothing to select, and the old selection stays.
  EXPECT_EQ(ResultListSelection::single(7).selectAll({}), ResultListSelection::single(7));
}

TEST(ResultListSelection, PointerClicksWithAndWithoutModifiers) {
  // Anchor on 20, focus on 30, keys 20 and 30 selected.
  const ResultListSelection current{VerseKeySet{20, 30}, 20, 30};
  struct Case {
    const char* what;
    int index;
    bool shift;
    bool primary;
    ResultListSelection expected;
  };
  // A primary click moves the anchor and the focus to the clicked key even when it removes that
  // key, so 20 is the anchor without being selected. Shift alone keeps the anchor at 20 and
  // replaces the set with rows 1 to 4. With both modifiers the set is kept, the missing key 10
  // goes to its end, and the anchor moves too.
  const Case cases[] = {
      {"plain click", 4, false, false, ResultListSelection::single(50)},
      {"primary adds", 4, false, true, {VerseKeySet{20, 30, 50}, 50, 50}},
      {"primary removes", 1, false, true, {VerseKeySet{30}, 20, 20}},
      {"shift ranges from the anchor, keeps it", 4, true, false, {VerseKeySet{20, 30, 40, 50}, 20, 50}},
      {"shift and primary add the range", 0, true, true, {VerseKeySet{20, 30, 10}, 10, 10}},
  };
  for (const Case& c : cases) EXPECT_EQ(current.pointerSelect(c.index, c.shift, c.primary, kShown), c.expected) << c.what;

  // The anchor is not shown: the focus stands in, then the first row.
  const ResultListSelection hiddenAnchor{VerseKeySet{}, 99, 40};
  // Key 99 is in no row, so the range starts at the focus, 40 in row 3, and runs to row 5.
  EXPECT_EQ(hiddenAnchor.pointerSelect(5, true, false, kShown).selectedInternalKeys, (VerseKeySet{40, 50, 60}));
  const ResultListSelection nothingShown{VerseKeySet{}, 99, 98};
  EXPECT_EQ(nothingShown.pointerSelect(1, true, false, kShown).selectedInternalKeys, (VerseKeySet{10, 20}));
  EXPECT_EQ(current.pointerSelect(6, false, false, kShown), current) << "outside the rows";
}

TEST(ResultListSelection, KeyboardMovesStopAtTheEnds) {
  const ResultListSelection atThird{VerseKeySet{30}, 30, 30};
  struct Case {
    ResultListKeyboardNav move;
    std::int64_t target;
  };
  // The start is row 2 and a page is 4 rows, so page up would reach row -2 and page down row 6.
  // Both are held to the list's ends, 10 and 60.
  const Case cases[] = {
      {ResultListKeyboardNav::up, 20},     {ResultListKeyboardNav::down, 40},
      {ResultListKeyboardNav::home, 10},   {ResultListKeyboardNav::end, 60},
      {ResultListKeyboardNav::pageUp, 10}, {ResultListKeyboardNav::pageDown, 60},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(atThird.keyboardMove(false, c.move, 4, false, kShown), ResultListSelection::single(c.target));
  }
  EXPECT_EQ(atThird.keyboardMove(false, ResultListKeyboardNav::pageDown, 2, false, kShown),
            ResultListSelection::single(50));
  EXPECT_EQ(ResultListSelection::single(10).keyboardMove(false, ResultListKeyboardNav::up, 4, false, kShown),
            ResultListSelection::single(10));

  // The first argument moves the focus alone, and the selected key and the anchor stay at 30.
  EXPECT_EQ(atThird.keyboardMove(true, ResultListKeyboardNav::down, 4, false, kShown),
            (ResultListSelection{VerseKeySet{30}, 30, 40}))
      << "focus only";
  // The anchor has to stay at 30 through both moves. If it followed the focus, the second range
  // would begin at 40 and lose 30.
  EXPECT_EQ(atThird.keyboardMove(false, ResultListKeyboardNav::down, 4, true, kShown)
                .keyboardMove(false, ResultListKeyboardNav::down, 4, true, kShown),
            (ResultListSelection{VerseKeySet{30, 40, 50}, 30, 50}))
      << "shift extends from the anchor";
  EXPECT_EQ(ResultListSelection{}.keyboardMove(false, ResultListKeyboardNav::down, 4, false, kShown),
            ResultListSelection::single(20))
      << "no focus counts as the first row";
  EXPECT_EQ(atThird.keyboardMove(false, ResultListKeyboardNav::down, 4, false, {}), atThird);
}

TEST(ResultListSelection, ToggleClearAndCopyWith) {
  const ResultListSelection current{VerseKeySet{20, 30}, 20, 30};
  // The focus key 30 was selected and is taken out, and the anchor moves from 20 to 30 with it.
  EXPECT_EQ(current.toggleFocused(kShown), (ResultListSelection{VerseKeySet{20}, 30, 30}));
  EXPECT_EQ(ResultListSelection({VerseKeySet{20}, 20, 40}).toggleFocused(kShown),
            (ResultListSelection{VerseKeySet{20, 40}, 40, 40}));
  const std::vector<std::int64_t> withoutFocus = {10, 20};
  EXPECT_EQ(current.toggleFocused(withoutFocus), current) << "the focus is not shown";

  // The anchor and the focus outlive the cleared keys, so a later range can still start from 20.
  EXPECT_EQ(current.clearSelection(), (ResultListSelection{VerseKeySet{}, 20, 30}));
  // An empty argument means "keep the present value", which leaves no way to pass "none".
  EXPECT_EQ(current.copyWith(std::nullopt, std::nullopt, std::nullopt), current) << "cannot clear the anchor";
  EXPECT_EQ(current.copyWith(VerseKeySet{60}, std::nullopt, 60), (ResultListSelection{VerseKeySet{60}, 20, 60}));
}

}  // namespace
}  // namespace lumenar
