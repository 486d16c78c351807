#include "features/tracker/models/tracker_grid_keys.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

using M = TrackerGridMove;

// Two centred lines of 40-pixel cells, 8 apart: five on the first, three
// under the middle of them; then, further down, one line of two wider cells
// (the next section's).
const std::vector<IntRect> kCells = {
    {0, 0, 40, 32},   {48, 0, 40, 32},   {96, 0, 40, 32}, {144, 0, 40, 32}, {192, 0, 40, 32},
    {48, 40, 40, 32}, {96, 40, 40, 32},  {144, 40, 40, 32},
    {20, 120, 90, 32}, {118, 120, 90, 32},
};

TEST(TrackerGridKeys, ArrowsFollowTheVisualLayout) {
  struct Case {
    std::size_t from;
    M move;
    std::optional<std::size_t> to;
  };
  const Case cases[] = {
      {0, M::right, 1},
      {4, M::right, 5},  // over the end of the line, to the next one
      {5, M::left, 4},
      {0, M::left, std::nullopt},
      {9, M::right, std::nullopt},
      {2, M::down, 6},   // straight below
      {0, M::down, 5},   // the nearest of the shorter line
      {4, M::down, 7},
      {6, M::up, 2},
      {1, M::up, std::nullopt},
      {7, M::down, 9},   // into the next section, to the nearest middle
      {5, M::down, 8},
      {8, M::up, 5},     // cell 5 stands nearer above its middle than cell 6
      {9, M::down, std::nullopt},
      {6, M::first, 0},
      {6, M::last, 9},
      {0, M::first, std::nullopt},
      {9, M::last, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trackerGridTarget(kCells, c.from, c.move), c.to)
        << "from " << c.from << " move " << static_cast<int>(c.move);
  }
  EXPECT_EQ(trackerGridTarget({}, 0, M::right), std::nullopt);
  EXPECT_EQ(trackerGridTarget(kCells, 10, M::left), std::nullopt) << "from outside the cells";
}

TEST(TrackerGridKeys, TheFocusedCellIsKeptInView) {
  struct Case {
    const char* label;
    double top;
    double bottom;
    double offset;
    double expected;
  };
  // A page of 300 over content 1000 high, 8 pixels kept around the cell.
  const Case cases[] = {
      {"in view: no move", 100, 132, 50, 50},
      {"below: scrolled just far enough", 400, 432, 50, 140},
      {"above: scrolled up to it", 20, 52, 50, 12},
      {"at the very top: not past the start", 2, 34, 50, 0},
      {"at the very end: not past the end", 990, 1000, 100, 700},
      {"taller than the page: its top", 100, 600, 400, 92},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(trackerKeepInViewOffset(c.top, c.bottom, c.offset, 300, 1000, 8), c.expected) << c.label;
  }
  EXPECT_DOUBLE_EQ(trackerKeepInViewOffset(400, 432, 0, 300, 200, 8), 0) << "content shorter than the page";
}

}  // namespace
}  // namespace lumenar
