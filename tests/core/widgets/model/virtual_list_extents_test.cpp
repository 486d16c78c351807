#include "core/widgets/model/virtual_list_extents.h"

#include <gtest/gtest.h>

#include <set>

namespace lumenar {
namespace {

// Rows of 20, 30, 40, 50 pixels in turn: offsets are known by hand.
double rowHeight(std::size_t index) { return 20.0 + 10.0 * static_cast<double>(index % 4); }

// Lays rows out with rowHeight and notes each one laid out.
struct Rows {
  std::multiset<std::size_t> laidOut;
  double operator()(std::size_t index) {
    laidOut.insert(index);
    return rowHeight(index);
  }
};

// The records are contiguous, overlap the viewport and cover it.
void expectCoversViewport(const VirtualListLayout& layout, double viewportHeight, std::size_t rowCount) {
  ASSERT_FALSE(layout.rows.empty());
  for (std::size_t k = 0; k < layout.rows.size(); ++k) {
    const VirtualListRow& row = layout.rows[k];
    EXPECT_EQ(row.height, rowHeight(row.index));
    EXPECT_GT(row.offset + row.height, layout.scrollOffset) << "row " << row.index << " ends above the viewport";
    EXPECT_LT(row.offset, layout.scrollOffset + viewportHeight) << "row " << row.index << " starts below it";
    if (k > 0) {
      EXPECT_EQ(row.index, layout.rows[k - 1].index + 1);
      EXPECT_DOUBLE_EQ(row.offset, layout.rows[k - 1].offset + layout.rows[k - 1].height);
    }
  }
  const VirtualListRow& last = layout.rows.back();
  EXPECT_TRUE(last.offset + last.height >= layout.scrollOffset + viewportHeight || last.index + 1 == rowCount)
      << "the rows stop short of the viewport's bottom";
}

TEST(VirtualListExtentsTest, OffsetsMixMeasuredHeightsWithTheirMean) {
  VirtualListExtents extents(32);
  extents.reset(10);
  EXPECT_EQ(extents.totalExtent(), 320) << "the default before any row is measured";
  EXPECT_EQ(extents.indexAt(0), 0u);
  EXPECT_EQ(extents.indexAt(95), 2u);

  extents.setHeight(0, 20);
  extents.setHeight(1, 40);
  EXPECT_EQ(extents.estimatedRowHeight(), 30);
  EXPECT_EQ(extents.offsetOf(1), 20);
  EXPECT_EQ(extents.offsetOf(2), 60);
  EXPECT_EQ(extents.offsetOf(5), 150) << "three unmeasured rows at the mean";
  EXPECT_EQ(extents.totalExtent(), 300);
  struct Case {
    double offset;
    std::size_t index;
  };
  for (const Case& c : {Case{-5, 0}, Case{19.9, 0}, Case{20, 1}, Case{59, 1}, Case{60, 2}, Case{149, 4},
                        Case{150, 5}, Case{299, 9}, Case{5000, 9}}) {
    EXPECT_EQ(extents.indexAt(c.offset), c.index) << "at " << c.offset;
  }

  extents.setHeight(1, 10);
  EXPECT_EQ(extents.offsetOf(2), 30) << "a row laid out again replaces its height";
  extents.forget(1);
  EXPECT_FALSE(extents.measured(1));
  EXPECT_EQ(extents.offsetOf(2), 40) << "a forgotten row counts at the mean again";
  extents.forgetAll();
  EXPECT_EQ(extents.measuredCount(), 0u);
  EXPECT_EQ(extents.totalExtent(), 320);

  VirtualListExtents empty(32);
  EXPECT_EQ(empty.indexAt(0), std::nullopt);
  EXPECT_TRUE(layOutVirtualList(empty, 0, 400, [](std::size_t) { return 10.0; }).rows.empty());
}

TEST(VirtualListExtentsTest, FiftyThousandRowsLayOutOnlyTheRowsInView) {
  constexpr std::size_t kRows = 50000;
  VirtualListExtents extents(32);
  extents.reset(kRows);
  Rows rows;
  const VirtualListLayout top = layOutVirtualList(extents, 0, 400, std::ref(rows));
  // 20 + 30 + 40 + 50 = 140 a group of four: 400 pixels need 12 rows (420).
  EXPECT_EQ(top.scrollOffset, 0);
  ASSERT_EQ(top.rows.size(), 12u);
  EXPECT_EQ(top.rows.front(), (VirtualListRow{0, 0, 20}));
  EXPECT_EQ(top.rows.back(), (VirtualListRow{11, 370, 50}));
  EXPECT_EQ(rows.laidOut.size(), 12u) << "each row in view laid out once, no other";
  EXPECT_EQ(extents.measuredCount(), 12u);
  expectCoversViewport(top, 400, kRows);

  // Far down: the rows there are laid out, the rows passed over are not.
  rows.laidOut.clear();
  const VirtualListLayout far = layOutVirtualList(extents, 600000, 400, std::ref(rows));
  expectCoversViewport(far, 400, kRows);
  EXPECT_LE(far.rows.size(), 21u);
  EXPECT_EQ(rows.laidOut.size(), far.rows.size());
  for (const VirtualListRow& row : far.rows) EXPECT_EQ(rows.laidOut.count(row.index), 1u);
  EXPECT_LT(extents.measuredCount(), 40u);

  // The rows measured at the top keep their heights.
  for (std::size_t i = 0; i < 12; ++i) EXPECT_TRUE(extents.measured(i)) << i;
  EXPECT_EQ(extents.offsetOf(12), 420);
}

TEST(VirtualListExtentsTest, TheRowAtTheTopKeepsItsPlaceWhenHeightsAboveItBecomeKnown) {
  VirtualListExtents extents(32);
  extents.reset(1000);
  // Everything estimated at 32: offset 3200 is the top of row 100.
  const VirtualListLayout first = layOutVirtualList(extents, 3210, 200, [](std::size_t) { return 50.0; });
  ASSERT_FALSE(first.rows.empty());
  EXPECT_EQ(first.rows.front().index, 100u);
  // Now every estimate is 50, so row 100 starts at 5000: the viewport moves
  // with it and still shows it 10 pixels in.
  EXPECT_DOUBLE_EQ(first.scrollOffset, 5010);
  EXPECT_DOUBLE_EQ(first.rows.front().offset, 5000);
}

TEST(VirtualListExtentsTest, TheViewportStaysWithinTheContent) {
  constexpr std::size_t kRows = 50000;
  VirtualListExtents extents(32);
  extents.reset(kRows);
  Rows rows;
  // Past the end: the last rows fill the viewport's bottom exactly.
  const VirtualListLayout end = layOutVirtualList(extents, 1e9, 400, std::ref(rows));
  ASSERT_FALSE(end.rows.empty());
  EXPECT_EQ(end.rows.back().index, kRows - 1);
  EXPECT_DOUBLE_EQ(end.rows.back().offset + end.rows.back().height, end.scrollOffset + 400);
  EXPECT_DOUBLE_EQ(end.scrollOffset, virtualListMaxScrollOffset(extents, 400));
  expectCoversViewport(end, 400, kRows);

  const VirtualListLayout before = layOutVirtualList(extents, -50, 400, std::ref(rows));
  EXPECT_EQ(before.scrollOffset, 0);
  EXPECT_EQ(before.rows.front().index, 0u);

  // A list shorter than its viewport shows all of it from the top.
  VirtualListExtents shortList(32);
  shortList.reset(3);
  const VirtualListLayout all = layOutVirtualList(shortList, 100, 400, rowHeight);
  EXPECT_EQ(all.scrollOffset, 0);
  EXPECT_EQ(all.rows, (std::vector<VirtualListRow>{{0, 0, 20}, {1, 20, 30}, {2, 50, 40}}));
  EXPECT_EQ(virtualListMaxScrollOffset(shortList, 400), 0);
}

}  // namespace
}  // namespace lumenar
