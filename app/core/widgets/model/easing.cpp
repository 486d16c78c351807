#include "core/widgets/model/easing.h"

#include <algorithm>
#include <cmath>

namespace lumenar {

namespace {

// One coordinate of a cubic Bézier from 0 to 1 with inner control points a
// and b, at parameter s.
double bezier(double a, double b, double s) {
  const double r = 1 - s;
  return 3 * r * r * s * a + 3 * r * s * s * b + s * s * s;
}

// The s in 0..1 at which a function that rises from 0 to 1 reaches target,
// found by halving.
template <class Rising>
double whereReaches(Rising f, double target) {
  double low = 0;
  double high = 1;
  for (int i = 0; i < 40; ++i) {
    const double mid = (low + high) / 2;
    (f(mid) < target ? low : high) = mid;
  }
  return (low + high) / 2;
}

// The curve x → y of a Bézier with control points (x1, y1), (x2, y2): its x
// rises with the parameter for control points inside the unit square.
double bezierCurve(double x1, double y1, double x2, double y2, double t) {
  return bezier(y1, y2, whereReaches([&](double s) { return bezier(x1, x2, s); }, t));
}

}  // namespace

double eased(Easing curve, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (curve) {
    case Easing::linear:
      return t;
    case Easing::easeOut:
      // Exact at both ends, where the search would stop a hair short.
      if (t == 0 || t == 1) return t;
      return bezierCurve(0, 0, 0.58, 1, t);
    case Easing::easeInCubic:
      return t * t * t;
    case Easing::easeOutCubic:
      return 1 - std::pow(1 - t, 3);
    case Easing::easeInOutCubic:
      return t < 0.5 ? 4 * t * t * t : 1 - std::pow(2 - 2 * t, 3) / 2;
  }
  return t;
}

double easedInverse(Easing curve, double share) {
  share = std::clamp(share, 0.0, 1.0);
  switch (curve) {
    case Easing::linear:
      return share;
    case Easing::easeInCubic:
      return std::cbrt(share);
    case Easing::easeOutCubic:
      return 1 - std::cbrt(1 - share);
    case Easing::easeInOutCubic:
      return share < 0.5 ? std::cbrt(share / 4) : 1 - std::cbrt(2 * (1 - share)) / 2;
    case Easing::easeOut:
      break;
  }
  if (share == 0 || share == 1) return share;
  return whereReaches([curve](double t) { return eased(curve, t); }, share);
}

}  // namespace lumenar
