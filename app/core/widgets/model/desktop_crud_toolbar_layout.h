#pragma once

// A row of children that wraps onto further lines when the width is short:
// the toolbar's buttons (from the left), the tracker's chips (each line
// centred).

#include <vector>

#include "core/base/geometry.h"

namespace lumenar {

struct DesktopWrapLayout {
  // The top-left corner of each child, in order.
  std::vector<Point> origins;
  // What the children take together.
  Size size;
  bool operator==(const DesktopWrapLayout&) const = default;
};

enum class DesktopWrapAlign { start, center };

// Children of the given sizes from left to right, gap apart; one that would
// pass the available width starts a new line, lineGap below the tallest
// child of the line before. A child wider than the width has a line of its
// own. Centred, each line is moved right by half the width it leaves free,
// in whole pixels, so that its two margins differ by a pixel at most; the
// size is the same either way.
DesktopWrapLayout desktopWrapLayout(const std::vector<Size>& children, double available, double gap, double lineGap,
                                    DesktopWrapAlign align = DesktopWrapAlign::start);

// The widths such a row asks for: at least its widest child, at best every
// child on one line.
struct DesktopWrapWidths {
  double minimum = 0;
  double natural = 0;
};
DesktopWrapWidths desktopWrapWidths(const std::vector<Size>& children, double gap, double lineGap);

}  // namespace lumenar
