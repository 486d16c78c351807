/*
 * Checks where a scrolling key takes a text view. The target is an offset, or nullopt when the
 * view is already there and nothing would move.
 */
#include "core/widgets/model/key_scroll.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

TEST(KeyScroll, EachKeyMovesAsATextViewDoesAndStaysInsideTheChapter) {
  // A text of 2000 pixels in a view of 500, lines of 32.
  auto at = [](double offset) { return ScrollView{offset, 500, 2000, 32}; };
  struct Case {
    ScrollKey key;
    double from;
    std::optional<double> to;
  };
  // A page is 500 − 32 = 468, so page up from 1000 gives 532. The last offset is 2000 − 500 =
  // 1500, where 1400 + 468 is cut off.
  const Case cases[] = {
      {ScrollKey::pageDown, 0, 468.0},      // a page less a line
      {ScrollKey::pageDown, 1400, 1500.0},  // no further than the end
      {ScrollKey::pageDown, 1500, std::nullopt},
      {ScrollKey::pageUp, 1000, 532.0},
      {ScrollKey::pageUp, 100, 0.0},
      {ScrollKey::pageUp, 0, std::nullopt},
      {ScrollKey::lineDown, 0, 32.0},
      {ScrollKey::lineUp, 10, 0.0},
      {ScrollKey::start, 900, 0.0},
      {ScrollKey::start, 0, std::nullopt},
      {ScrollKey::end, 0, 1500.0},
      {ScrollKey::end, 1500, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyScrollTarget(c.key, at(c.from)), c.to)
        << "key " << static_cast<int>(c.key) << " from " << c.from;
  }
}

TEST(KeyScroll, AShortChapterOrALowViewStillMoves) {
  // Here 300 − 500 is negative, so the end is at 0, where the view already stands.
  EXPECT_EQ(keyScrollTarget(ScrollKey::end, {0, 500, 300, 32}), std::nullopt)
      << "a text shorter than the view does not scroll";
  // The page step is never less than a line: 40 − 32 = 8 is raised to 32.
  EXPECT_EQ(keyScrollTarget(ScrollKey::pageDown, {0, 40, 2000, 32}), 32.0)
      << "a view hardly a line high moves by a line, not by 8 pixels";
}

}  // namespace
}  // namespace lumenar
