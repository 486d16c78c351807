#include "core/widgets/model/note_popover_placement.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

TEST(NotePopoverPlacementTest, KeepsTheLeftEdgeInsideTheWindow) {
  struct Case {
    double anchorX;
    double left;
  };
  // A 1000-pixel window: a full popover fits from 12 to 668.
  for (Case c : {Case{400, 400}, Case{668, 668}, Case{900, 668}, Case{2, 12}, Case{-40, 12}}) {
    EXPECT_DOUBLE_EQ(notePopoverPlacement(1000, 800, {c.anchorX, 100, 10, 20}).left, c.left) << c.anchorX;
  }
  // A window narrower than the popover: the left margin wins.
  EXPECT_DOUBLE_EQ(notePopoverPlacement(300, 800, {100, 100, 10, 20}).left, 12);
}

TEST(NotePopoverPlacementTest, OpensBelowWhenThereIsRoomElseOnTheRoomierSide) {
  // Under the marker at 100..120: top 124, 664 pixels of room, at most 240.
  EXPECT_EQ(notePopoverPlacement(1000, 800, {10, 100, 10, 20}), (NotePopoverPlacement{12, true, 124, 0, 240}));
  // 100 pixels above the bottom edge, more room above: above it, the bottom
  // 4 pixels over the marker's top.
  const NotePopoverPlacement above = notePopoverPlacement(1000, 800, {10, 700, 10, 20});
  EXPECT_FALSE(above.below);
  EXPECT_DOUBLE_EQ(above.bottomInset, 104);
  EXPECT_DOUBLE_EQ(above.maxHeight, 240);
  // Exactly 80 below still opens below, even with more room above.
  const NotePopoverPlacement tight = notePopoverPlacement(1000, 800, {10, 684, 10, 20});
  EXPECT_TRUE(tight.below);
  EXPECT_DOUBLE_EQ(tight.maxHeight, 80);
  // Little room on both sides: the larger one, its height no less than 80.
  const NotePopoverPlacement small = notePopoverPlacement(1000, 150, {10, 50, 10, 20});
  EXPECT_TRUE(small.below) << "64 below against 38 above";
  EXPECT_DOUBLE_EQ(small.maxHeight, 80);
  const NotePopoverPlacement smallAbove = notePopoverPlacement(1000, 150, {10, 90, 10, 20});
  EXPECT_FALSE(smallAbove.below) << "24 below against 78 above";
  EXPECT_DOUBLE_EQ(smallAbove.maxHeight, 80);
}

}  // namespace
}  // namespace lumenar
