#pragma once

// Where a popup menu opens, and its outline. A menu's position is a relative
// rectangle: the distances from the overlay's (the window content's) left,
// top, right and bottom edges to an anchor rectangle. The menu's top edge
// goes on the rectangle's top; it grows rightwards from the rectangle's left
// edge when the left distance is the smaller, leftwards from its right edge
// when the right distance is, and is then pushed back inside the overlay. It
// is never flipped above its anchor. Everything is in logical pixels.
//
//   Edges below = desktopMenuPosition(buttonBox, overlayBox, DesktopMenuAlign::end);
//   Edges atPointer = contextMenuPosition({x, y}, {width, height});
//   Point origin = placeDesktopMenu(below, menuSize, overlaySize);

#include "core/base/geometry.h"
#include "core/theme/model/color.h"
#include "core/theme/model/color_scheme.h"

namespace lumenar {

// Along which vertical edge of its anchor a drop-down menu lies.
enum class DesktopMenuAlign { start, end };

// The space a menu pushed back inside the overlay keeps from its edges.
inline constexpr double kDesktopMenuScreenMargin = 8.0;

// Directly under the anchor (no gap), its left edge on the anchor's left edge
// (start) or its right edge on the anchor's right edge (end). The left and
// right values only choose the direction the menu grows in.
Edges desktopMenuPosition(const Rect& anchor, const Rect& overlay, DesktopMenuAlign align);

// A 1 × 1 rectangle at the pointer (in the overlay's coordinates): the menu
// opens at the pointer's height, growing right in the left half of the
// overlay and left, its right edge at x + 1, in the right half.
Edges contextMenuPosition(Point pointer, Size overlay);

// The top-left corner of a menu of menuSize placed at position in an overlay
// of overlaySize. When both distances are equal the reading direction
// decides (left-to-right grows rightwards). A menu larger than the overlay
// less its margins lies at the top or left margin.
Point placeDesktopMenu(const Edges& position, Size menuSize, Size overlaySize, bool rightToLeft = false);

// The outline of every popup menu: corner radius 8 and a 1-pixel border in
// outline-variant at 0.65.
struct DesktopMenuShape {
  double cornerRadius = 8.0;
  double borderWidth = 1.0;
  Color borderColor;
  bool operator==(const DesktopMenuShape&) const = default;
};
DesktopMenuShape desktopPopupMenuShape(const ColorScheme& scheme);

// The look of the menu's surface around its entries.
struct DesktopMenuSurface {
  Color background;
  Color shadow;
  double elevation = 4.0;
  // Above the first entry and below the last; none at the sides.
  double verticalPadding = 4.0;
  DesktopMenuShape shape;
  bool operator==(const DesktopMenuSurface&) const = default;
};
DesktopMenuSurface desktopPopupMenuSurface(const ColorScheme& scheme);

}  // namespace lumenar
