/*
 * Checks the edge rule of rectangles and the arithmetic of growing and centring them, for both
 * Rect and IntRect.
 */
#include "core/base/geometry.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

// A sweep hit-tests chips that touch: a point on the shared edge belongs to
// one of them only.
TEST(GeometryTest, ARectContainsItsLeftAndTopEdgesButNotItsRightAndBottom) {
  const Rect box{10, 20, 30, 40};
  struct Case {
    Point point;
    bool inside;
  };
  // The box spans 10 to 40 across and 20 to 60 down, so x = 40 and y = 60 are already outside
  // while 39.9, 59.9 is inside.
  for (const Case& c : {Case{{10, 20}, true}, Case{{39.9, 59.9}, true}, Case{{40, 30}, false}, Case{{20, 60}, false},
                        Case{{9.9, 30}, false}, Case{{20, 19.9}, false}}) {
    EXPECT_EQ(box.contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
  }
  const Rect rightNeighbour{40, 20, 30, 40};
  EXPECT_FALSE(box.contains({40, 30}) && rightNeighbour.contains({40, 30}));
  EXPECT_TRUE(IntRect({0, 0, 2, 2}).contains({1.5, 1.5}));
}

TEST(GeometryTest, GrowingKeepsTheCentreAndWholePixelCentresKeepTheirHalves) {
  const Rect box{10, 20, 30, 40};
  const Rect halo = box.grown(8);
  // Each side moves out by 8: the left edge goes from 10 to 2 and the width from 30 to 46, so the
  // right edge is at 48.
  EXPECT_EQ(halo, (Rect{2, 12, 46, 56}));
  EXPECT_EQ(halo.centreX(), box.centreX());
  EXPECT_EQ(halo.centreY(), box.centreY());
  EXPECT_EQ(halo.right(), 48);
  EXPECT_EQ(halo.bottom(), 68);

  const IntRect cell{0, 0, 5, 3};
  // Integer division would cut 5 / 2 to 2 and lose the half.
  EXPECT_EQ(cell.centreX(), 2.5);
  EXPECT_EQ(cell.centreY(), 1.5);
}

}  // namespace
}  // namespace lumenar
