/*
 * Computes the palette's look during its entrance and exit, and the scroll offset that reveals a
 * row. A transition stores its direction and the share of its run already behind it, from which
 * the duration and the shown value at a given time follow.
 */
#include "features/app_shell/models/command_palette_motion.h"

#include <algorithm>

#include "core/widgets/model/easing.h"

namespace lumenar {

namespace {

constexpr Easing kEntranceCurve = Easing::easeOutCubic;
constexpr Easing kExitCurve = Easing::easeInCubic;

}  // namespace

PaletteLook paletteLook(double shown, double windowHeight) {
  shown = std::clamp(shown, 0.0, 1.0);
  return {shown, -kPaletteSlideShare * windowHeight * (1 - shown)};
}

PaletteTransition PaletteTransition::entering(double fromShown) {
  // The inverse finds where on the curve fromShown lies, so a transition that interrupts another
  // carries on from the current look without a jump.
  return {true, easedInverse(kEntranceCurve, fromShown)};
}

PaletteTransition PaletteTransition::leaving(double fromShown) {
  // The exit runs its curve backwards, from 1 down to 0.
  return {false, 1 - easedInverse(kExitCurve, fromShown)};
}

// Only the rest of the run takes time: a start share of 0.25 leaves three quarters of the full
// duration.
double PaletteTransition::durationMs() const { return (1 - startShare_) * kPaletteTransitionMs; }

double PaletteTransition::shownAfter(double elapsedMs) const {
  const double share = std::clamp(startShare_ + std::max(elapsedMs, 0.0) / kPaletteTransitionMs, 0.0, 1.0);
  return entering_ ? eased(kEntranceCurve, share) : eased(kExitCurve, 1 - share);
}

double paletteRevealOffset(double rowTop, double rowHeight, double pageSize, double lower, double upper) {
  const double target = rowTop + rowHeight / 2 - pageSize / 2;
  // The row is centred, then kept within the scroll range. Row top 400, height 40 and page 200
  // give 320, cut to 300 when upper is 500. The max keeps the bounds in order when the content is
  // shorter than the page, as std::clamp requires; the result is then lower.
  return std::clamp(target, lower, std::max(lower, upper - pageSize));
}

}  // namespace lumenar
