/*
 * Turns an anchor or a pointer into edge distances, and those into the menu's top-left corner. The
 * position functions encode the direction of growth in how left compares with right, and
 * placeDesktopMenu reads it back from that comparison.
 */
#include "core/widgets/model/desktop_popup_menu_placement.h"

#include <algorithm>

namespace lumenar {

Edges desktopMenuPosition(const Rect& anchor, const Rect& overlay, DesktopMenuAlign align) {
  const double ax = anchor.x - overlay.x;
  const double ay = anchor.y - overlay.y;
  const double below = ay + anchor.height;
  Edges rect;
  rect.top = below;
  rect.bottom = overlay.height - below;
  if (align == DesktopMenuAlign::start) {
    rect.left = ax;
    // Not a measured distance: one more than left makes the menu grow rightwards wherever the
    // anchor stands.
    rect.right = ax + 1;
  } else {
    rect.left = overlay.width;
    // In an overlay 800 wide with the anchor's right edge at 300, right is 500, so a menu 200 wide
    // starts at 800 − 500 − 200 = 100.
    rect.right = overlay.width - (ax + anchor.width);
  }
  return rect;
}

Edges contextMenuPosition(Point pointer, Size overlay) {
  return {pointer.x, pointer.y, overlay.width - (pointer.x + 1), overlay.height - (pointer.y + 1)};
}

namespace {

// Pushes a span back inside [margin, extent − margin]; one that cannot fit
// starts at the margin.
double fitInside(double start, double length, double extent) {
  const double lowest = kDesktopMenuScreenMargin;
  const double highest = extent - kDesktopMenuScreenMargin - length;
  // The margin is applied last so that it wins: extent 100 and length 120 give a highest of −28,
  // and the menu starts at 8.
  return std::max(lowest, std::min(start, highest));
}

}  // namespace

Point placeDesktopMenu(const Edges& position, Size menuSize, Size overlaySize, bool rightToLeft) {
  const bool growLeft =
      position.left > position.right || (position.left == position.right && rightToLeft);
  const double x = growLeft ? overlaySize.width - position.right - menuSize.width : position.left;
  return {fitInside(x, menuSize.width, overlaySize.width), fitInside(position.top, menuSize.height, overlaySize.height)};
}

DesktopMenuShape desktopPopupMenuShape(const ColorScheme& scheme) {
  DesktopMenuShape shape;
  shape.borderColor = scheme.outlineVariant.withOpacity(0.65);
  return shape;
}

DesktopMenuSurface desktopPopupMenuSurface(const ColorScheme& scheme) {
  DesktopMenuSurface surface;
  surface.background = scheme.surface;
  surface.shadow = scheme.shadow.withOpacity(0.12);
  surface.shape = desktopPopupMenuShape(scheme);
  return surface;
}

}  // namespace lumenar
