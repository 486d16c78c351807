/*
 * Compares the origin that tooltipOriginInWindow gives for a placed rectangle with the expected
 * one, in screen coordinates; in each case y stays as placed.
 */
#include "core/widgets/model/tooltip_placement.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

TEST(TooltipPlacement, ATooltipSlidesSidewaysIntoItsWindow) {
  // A window of 1280 × 720 at 320, 180 on the screen.
  const Rect window{320, 180, 1280, 720};
  struct Case {
    const char* what;
    Rect placed;
    Point origin;
  };
  // The margin is 8, so x runs from 328 to 1600 - 8 - width: 1442 for a width of 150. For 1400
  // that limit is 192, and the left margin wins.
  const Case cases[] = {
      {"inside already: unchanged", {620, 344, 200, 30}, {620, 344}},
      {"past the left edge: slides right to the margin", {166, 379, 501, 45}, {328, 379}},
      {"past the right edge: slides left to the margin", {1500, 274, 150, 30}, {1442, 274}},
      {"below the window: keeps its row", {640, 904, 160, 30}, {640, 904}},
      {"wider than the window: its left edge at the margin", {0, 344, 1400, 30}, {328, 344}},
  };
  for (const Case& c : cases) EXPECT_EQ(tooltipOriginInWindow(c.placed, window), c.origin) << c.what;
}

}  // namespace
}  // namespace lumenar
