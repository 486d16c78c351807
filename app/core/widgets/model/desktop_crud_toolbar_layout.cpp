/*
 * Places children one after another and starts a new line when the next one would not fit. A
 * single pass tracks the current line's width, top and tallest child; centring waits until a line
 * is closed, since its width is known only then. The widths query runs the same pass with a
 * practically unlimited width.
 */
#include "core/widgets/model/desktop_crud_toolbar_layout.h"

#include <algorithm>
#include <cmath>

namespace lumenar {

namespace {

// Moves the line's children [first, end) right by half of what it leaves free.
void centreLine(std::vector<Point>& origins, std::size_t first, double lineWidth, double available) {
  const double shift = std::floor(std::max(0.0, available - lineWidth) / 2);
  for (std::size_t i = first; i < origins.size(); ++i) origins[i].x += shift;
}

}  // namespace

DesktopWrapLayout desktopWrapLayout(const std::vector<Size>& children, double available, double gap, double lineGap,
                                    DesktopWrapAlign align) {
  DesktopWrapLayout layout;
  double x = 0;
  double lineTop = 0;
  double lineHeight = 0;
  bool lineEmpty = true;
  std::size_t lineFirst = 0;
  for (const Size& child : children) {
    // With 100 available and a gap of 8, a child of 40 after one of 60 breaks, as 60 + 8 + 40 is
    // 108.
    if (!lineEmpty && x + gap + child.width > available) {
      // Must come before this child's origin is pushed, because centreLine shifts everything from
      // lineFirst to the end.
      if (align == DesktopWrapAlign::center) centreLine(layout.origins, lineFirst, x, available);
      lineFirst = layout.origins.size();
      lineTop += lineHeight + lineGap;
      lineHeight = 0;
      x = 0;
      lineEmpty = true;
    }
    if (!lineEmpty) x += gap;
    layout.origins.push_back({x, lineTop});
    x += child.width;
    lineHeight = std::max(lineHeight, child.height);
    layout.size.width = std::max(layout.size.width, x);
    lineEmpty = false;
  }
  if (align == DesktopWrapAlign::center && !lineEmpty) centreLine(layout.origins, lineFirst, x, available);
  layout.size.height = children.empty() ? 0 : lineTop + lineHeight;
  return layout;
}

DesktopWrapWidths desktopWrapWidths(const std::vector<Size>& children, double gap, double lineGap) {
  DesktopWrapWidths widths;
  for (const Size& child : children) widths.minimum = std::max(widths.minimum, child.width);
  widths.natural = desktopWrapLayout(children, 1e9, gap, lineGap).size.width;
  return widths;
}

}  // namespace lumenar
