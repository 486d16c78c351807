/*
 * Checks the easing curves, which map a share of time to a share of movement, and their inverse.
 */
#include "core/widgets/model/easing.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

// The tests over all curves below walk this list, so a curve missing from it is checked only by
// its own known values.
constexpr Easing kCurves[] = {Easing::linear, Easing::easeOut, Easing::easeInCubic, Easing::easeOutCubic,
                              Easing::easeInOutCubic};

TEST(EasingTest, CurvesTakeTheirKnownValues) {
  struct Case {
    Easing curve;
    double t;
    double expected;
  };
  // The in-out curve is 4t³ in its first half and mirrored in the second: 4 × 0.001 = 0.004 at 0.1
  // and 1 − 0.004 at 0.9.
  const Case cases[] = {
      {Easing::linear, 0.25, 0.25},
      {Easing::easeInCubic, 0.5, 0.125},
      {Easing::easeOutCubic, 0.5, 0.875},
      {Easing::easeInOutCubic, 0.1, 0.004},
      {Easing::easeInOutCubic, 0.5, 0.5},
      {Easing::easeInOutCubic, 0.9, 0.996},
      // The Bézier (0, 0), (0.58, 1): x = 1.74 s² − 0.74 s³, y = 3 s² − 2 s³.
      {Easing::easeOut, 0.5, 0.684643},
      {Easing::easeOut, 0.25, 0.378138},
  };
  for (const Case& c : cases) EXPECT_NEAR(eased(c.curve, c.t), c.expected, 1e-5) << int(c.curve) << " at " << c.t;
}

TEST(EasingTest, EveryCurveRunsFromZeroToOneAndStaysThereOutside) {
  for (Easing curve : kCurves) {
    EXPECT_EQ(eased(curve, 0), 0) << int(curve);
    EXPECT_EQ(eased(curve, 1), 1) << int(curve);
    EXPECT_EQ(eased(curve, -0.5), 0) << int(curve);
    EXPECT_EQ(eased(curve, 1.5), 1) << int(curve);
    double last = 0;
    for (int i = 1; i <= 100; ++i) {
      const double y = eased(curve, i / 100.0);
      // Strictly rising, not merely level, because otherwise one share could belong to several
      // times and the inverse would have no single answer.
      EXPECT_GT(y, last) << int(curve) << " at " << i / 100.0;
      last = y;
    }
  }
}

TEST(EasingTest, TheInverseFindsTheTimeOfEachShare) {
  for (Easing curve : kCurves) {
    for (double share : {0.0, 0.01, 0.2, 0.5, 0.875, 0.99, 1.0}) {
      const double t = easedInverse(curve, share);
      // The time is checked by putting it back through the curve. The tolerance is thus on the
      // share; where a curve is nearly flat the time itself may be further off.
      EXPECT_NEAR(eased(curve, t), share, 1e-6) << int(curve) << " for " << share;
    }
    EXPECT_EQ(easedInverse(curve, -1), 0) << int(curve);
    EXPECT_EQ(easedInverse(curve, 2), 1) << int(curve);
  }
}

}  // namespace
}  // namespace lumenar
