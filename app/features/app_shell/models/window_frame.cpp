/*
 * Converts a window's frame to and from edges and stored preferences, and fits a frame to a
 * display. Reading does not check the numbers or the position; normalizing does that against a
 * given display, and yields nothing for a frame it cannot use.
 */
#include "features/app_shell/models/window_frame.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/base/error.h"
#include "features/settings/repositories/prefs_keys.h"

namespace lumenar {

namespace {

// How much of the window may lie beyond the display's left or right edge, and
// above its top.
constexpr double kHorizontalReach = 100;
constexpr double kTopReach = 40;

bool finite(const WindowFrameState& frame) {
  return std::isfinite(frame.x) && std::isfinite(frame.y) && std::isfinite(frame.width) &&
         std::isfinite(frame.height);
}

}  // namespace

WindowFrameState WindowFrameState::fromBounds(const Edges& bounds) {
  return WindowFrameState{bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, false};
}

Edges WindowFrameState::bounds() const { return Edges{x, y, x + width, y + height}; }

WindowFrameState WindowFrameState::copyWith(bool maximizedValue) const {
  WindowFrameState copy = *this;
  copy.maximized = maximizedValue;
  return copy;
}

std::optional<WindowFrameState> normalizeWindowFrame(const WindowFrameState& frame,
                                                     const Rect& display) {
  // Comes first because NaN makes every comparison false and would slip through the size test
  // below.
  if (!finite(frame)) return std::nullopt;
  // A frame below the minimum is refused, not enlarged.
  if (frame.width < kMinRestoredWindowWidth || frame.height < kMinRestoredWindowHeight) return std::nullopt;
  const double width = std::min(frame.width, display.width);
  const double height = std::min(frame.height, display.height);

  double x = frame.x;
  if (x + kHorizontalReach < display.x) x = display.x;
  // Uses the width already limited to the display. On a display from 0 to 1920, a window 1000 wide
  // at x = 1100 would have 180 pixels beyond the right edge, more than the 100 allowed, so it
  // moves to 920; at 1000 it stays.
  if (x + width - kHorizontalReach > display.x + display.width) x = display.x + display.width - width;

  // The bottom rule keeps the minimum height on screen, whatever the height.
  double y = frame.y;
  if (y + kTopReach < display.y) y = display.y;
  // Runs after the top rule, so it has the last word on `y`.
  if (y + kMinRestoredWindowHeight > display.y + display.height) {
    y = display.y + display.height - kMinRestoredWindowHeight;
  }
  return WindowFrameState{x, y, width, height, frame.maximized};
}

std::optional<WindowFrameState> windowFrameFromPrefsValues(const PrefsStore& store) {
  auto x = store.getDouble(kPrefsWindowX.key);
  auto y = store.getDouble(kPrefsWindowY.key);
  auto width = store.getDouble(kPrefsWindowWidth.key);
  auto height = store.getDouble(kPrefsWindowHeight.key);
  // A single missing number discards the whole frame, so stored and made-up values are never
  // mixed.
  if (!x || !y || !width || !height) return std::nullopt;
  return WindowFrameState{*x, *y, *width, *height, readPrefsBool(store, kPrefsWindowMaximized)};
}

void WindowFrameStore::write(const WindowFrameState& frame) {
  // Checked first, so that a bad frame never leaves half of it in the file.
  if (!finite(frame)) throw InvalidArgumentError("A window frame must have finite numbers.");
  store_->setDouble(kPrefsWindowX.key, frame.x);
  store_->setDouble(kPrefsWindowY.key, frame.y);
  store_->setDouble(kPrefsWindowWidth.key, frame.width);
  store_->setDouble(kPrefsWindowHeight.key, frame.height);
  store_->setBool(kPrefsWindowMaximized.key, frame.maximized);
}

}  // namespace lumenar
