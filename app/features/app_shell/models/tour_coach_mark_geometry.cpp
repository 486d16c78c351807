#include "features/app_shell/models/tour_coach_mark_geometry.h"

#include <algorithm>
#include <cmath>

namespace lumenar {

namespace {

constexpr double kAssumedCardHeight = 160;
constexpr double kWindowMargin = 16;
constexpr double kTailInset = 20;
constexpr double kTailHalfBase = 10;
constexpr double kArrowSize = 22;
constexpr double kArrowInset = 16;
constexpr double kArrowNudge = 8;

// clamp() with a lower bound that wins when the range is empty (a card
// narrower than its two insets, a window too small for the card).
double clampLowFirst(double value, double low, double high) { return std::max(low, std::min(value, high)); }

}  // namespace

Rect tourCardPlacement(double windowWidth, double windowHeight, const Rect& spotlight, double gap) {
  const double width = std::clamp(windowWidth - 48, 280.0, 360.0);
  double top = spotlight.bottom() + gap;
  if (top + kAssumedCardHeight > windowHeight - kWindowMargin) top = spotlight.y - kAssumedCardHeight - gap;
  // A window too low for the card keeps it at the top margin.
  top = clampLowFirst(top, kWindowMargin, windowHeight - kAssumedCardHeight - kWindowMargin);
  const double left = clampLowFirst(spotlight.centreX() - width / 2, kWindowMargin, windowWidth - width - kWindowMargin);
  return {left, top, width, 0};
}

bool tourCardIsBelow(const Rect& card, const Rect& spotlight) { return card.y >= spotlight.centreY(); }

TourTail tourBubbleTail(const Rect& card, const Rect& spotlight) {
  const bool below = tourCardIsBelow(card, spotlight);
  const double x = clampLowFirst(spotlight.centreX(), card.x + kTailInset, card.right() - kTailInset);
  const double baseY = below ? card.y + 1 : card.bottom() - 1;
  const double tipY = below ? spotlight.bottom() : spotlight.y;
  return {{x, tipY}, {x - kTailHalfBase, baseY}, {x + kTailHalfBase, baseY}};
}

TourArrow tourNudgeArrow(const Rect& card, const Rect& spotlight, double t) {
  const bool up = tourCardIsBelow(card, spotlight);
  const double centreX = clampLowFirst(spotlight.centreX(), card.x + kArrowInset, card.right() - kArrowInset);
  // Out towards the control and back within one period.
  const double nudge = kArrowNudge * std::sin(std::clamp(t, 0.0, 1.0) * M_PI);
  const double top = up ? card.y - 24 - nudge : card.bottom() + 2 + nudge;
  return {{centreX - kArrowSize / 2, top, kArrowSize, kArrowSize}, up};
}

Color tourCardFill(const ColorScheme& scheme) {
  return scheme.brightness == Brightness::dark ? scheme.surfaceContainerHighest : scheme.surface;
}

}  // namespace lumenar
