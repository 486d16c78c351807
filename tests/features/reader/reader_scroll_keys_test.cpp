/*
 * Checks where a scroll key takes a chapter, given the offset, the view height, the content height
 * and the line height, with no target when the view would not move.
 */
#include "features/reader/models/reader_scroll_keys.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

TEST(ReaderScrollKeys, EachKeyMovesAsATextViewDoesAndStaysInsideTheChapter) {
  // A chapter of 2000 pixels in a view of 500, lines of 32.
  auto at = [](double offset) { return ReaderScrollView{offset, 500, 2000, 32}; };
  struct Case {
    ReaderScrollKey key;
    double from;
    std::optional<double> to;
  };
  // The largest offset is 2000 − 500 = 1500, and a page is 500 − 32 = 468. From 1400 a page would
  // reach 1868 and is cut to 1500; from 1000 a page up gives 532.
  const Case cases[] = {
      {ReaderScrollKey::pageDown, 0, 468.0},      // a page less a line
      {ReaderScrollKey::pageDown, 1400, 1500.0},  // no further than the end
      {ReaderScrollKey::pageDown, 1500, std::nullopt},
      {ReaderScrollKey::pageUp, 1000, 532.0},
      {ReaderScrollKey::pageUp, 100, 0.0},
      {ReaderScrollKey::pageUp, 0, std::nullopt},
      {ReaderScrollKey::lineDown, 0, 32.0},
      {ReaderScrollKey::lineUp, 10, 0.0},
      {ReaderScrollKey::start, 900, 0.0},
      {ReaderScrollKey::start, 0, std::nullopt},
      {ReaderScrollKey::end, 0, 1500.0},
      {ReaderScrollKey::end, 1500, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readerKeyScrollTarget(c.key, at(c.from)), c.to)
        << "key " << static_cast<int>(c.key) << " from " << c.from;
  }
}

TEST(ReaderScrollKeys, AShortChapterOrALowViewStillMoves) {
  // The range would be 300 − 500, below zero, so it counts as no range.
  EXPECT_EQ(readerKeyScrollTarget(ReaderScrollKey::end, {0, 500, 300, 32}), std::nullopt)
      << "a chapter shorter than the view does not scroll";
  // A page less a line is 40 − 32 = 8 here, so the line height of 32 acts as the smallest step.
  EXPECT_EQ(readerKeyScrollTarget(ReaderScrollKey::pageDown, {0, 40, 2000, 32}), 32.0)
      << "a view hardly a line high moves by a line, not by 8 pixels";
}

}  // namespace
}  // namespace lumenar
