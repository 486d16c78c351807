#pragma once

// The main window's restored frame: where it stood and how large it was the
// last time it was not maximized, and whether it was maximized. Kept in the
// preferences under "window.x", "window.y", "window.width", "window.height"
// and "window.maximized"; clamped to the primary display before it is given
// back to the window.

#include <optional>

#include "core/base/geometry.h"
#include "features/settings/repositories/prefs_store.h"

namespace lumenar {

// Logical pixels, as the window-manager plugin reports bounds. With
// `maximized` the four numbers are the frame to return to.
struct WindowFrameState {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool maximized = false;

  // The frame by its edges, and back.
  static WindowFrameState fromBounds(const Edges& bounds);
  Edges bounds() const;
  WindowFrameState copyWith(bool maximizedValue) const;

  bool operator==(const WindowFrameState&) const = default;
};

// What stands in for the visible area of the primary display (without
// panels and docks) when the screen information does not tell it.
inline constexpr Rect kUnknownDisplayBounds{0, 0, 1280, 720};

// Below this size a saved frame is not restored.
inline constexpr double kMinRestoredWindowWidth = 400;
inline constexpr double kMinRestoredWindowHeight = 300;

// The frame clamped so that the window can be reached on the display: at most
// 100 pixels beyond its left or right edge, the top at most 40 pixels above
// its top and at least 300 pixels above its bottom, and no larger than the
// display. None for a frame smaller than 400 x 300 (or one whose numbers are
// not finite).
std::optional<WindowFrameState> normalizeWindowFrame(const WindowFrameState& frame,
                                                     const Rect& display);

// The saved frame: none unless all four numbers are stored as JSON numbers; a
// missing "window.maximized" means false.
std::optional<WindowFrameState> windowFrameFromPrefsValues(const PrefsStore& store);

class WindowFrameStore {
 public:
  explicit WindowFrameStore(PrefsStore& store) : store_(&store) {}

  std::optional<WindowFrameState> read() const { return windowFrameFromPrefsValues(*store_); }
  // Writes the four numbers as reals and then the flag; each write rewrites
  // the preferences file. Throws the store's error (std::invalid_argument for
  // a number that is not finite, before anything is written).
  void write(const WindowFrameState& frame);

 private:
  PrefsStore* store_;
};

}  // namespace lumenar
