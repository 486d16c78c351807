#pragma once

// The curves the kit's animations move along. `t` is the share of the
// animation's time gone by and the result the share of the way covered, both
// from 0 to 1 (t is clamped). Every curve rises, so each has an inverse.
//
//   const double y = eased(Easing::easeOutCubic, elapsedMs / durationMs);
//   const double t = easedInverse(Easing::easeInCubic, y);   // eased(easeInCubic, t) == y

namespace lumenar {

enum class Easing {
  linear,
  // The common "ease-out": a cubic Bézier through (0, 0), (0.58, 1).
  easeOut,
  // t³, and 1 − (1 − t)³.
  easeInCubic,
  easeOutCubic,
  // 4t³ up to the middle, then its mirror: slow at both ends.
  easeInOutCubic,
};

double eased(Easing curve, double t);

// The share of time at which `curve` has covered `share` of the way (share
// is clamped to 0..1).
double easedInverse(Easing curve, double share);

}  // namespace lumenar
