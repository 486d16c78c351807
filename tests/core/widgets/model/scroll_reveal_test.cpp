/*
 * Runs revealScrollOffset over items that share one scroll range, then over two other ranges:
 * content too short to scroll and a start above 0.
 */
#include "core/widgets/model/scroll_reveal.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

TEST(RevealScrollOffsetTest, PutsTheTopAtTheAlignmentAndShowsWhatFits) {
  // Content 1200 high in a viewport 462 high: offsets 0 to 738.
  const ScrollRange range{0, 1200, 462};
  struct Case {
    const char* name;
    double top, height, alignment;
    double offset;
  };
  // Alignment 0.3 puts the top 138.6 down the viewport; a height of 400 would then end at 538.6,
  // past 462, so the top may sit only 62 down.
  const Case cases[] = {
      {"top at 0.3 of the viewport", 391, 249, 0.3, 391 - 138.6},
      {"0 is the viewport's top", 391, 249, 0, 391},
      {"raised so that its bottom stays inside", 391, 400, 0.3, 391 - 62},
      {"taller than the viewport: its top at the top", 391, 600, 0.3, 391},
      {"near the start: not above the content", 50, 100, 0.3, 0},
      {"near the end: not past the content", 1100, 80, 0.3, 738},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(revealScrollOffset(c.top, c.height, range, c.alignment), c.offset) << c.name;
  }
  EXPECT_EQ(revealScrollOffset(200, 40, {0, 300, 462}, 0.3), 0) << "content shorter than its viewport";
  // 200 - 138.6 = 61.4 lies before this range's start, so the start wins.
  EXPECT_EQ(revealScrollOffset(200, 40, {100, 1300, 462}, 0.3), 100) << "a range that starts above 0";
}

}  // namespace
}  // namespace lumenar
