#pragma once

// A row of buttons that wraps onto further lines when the width is short.

#include <vector>

#include "core/widgets/model/desktop_popup_menu_placement.h"

namespace lumenar {

struct DesktopWrapLayout {
  // The top-left corner of each child, in order.
  std::vector<DesktopPoint> origins;
  // What the children take together.
  DesktopSize size;
  bool operator==(const DesktopWrapLayout&) const = default;
};

// Children of the given sizes from left to right, gap apart; one that would
// pass the available width starts a new line, lineGap below the tallest
// child of the line before. A child wider than the width has a line of its
// own.
DesktopWrapLayout desktopWrapLayout(const std::vector<DesktopSize>& children, double available, double gap,
                                    double lineGap);

// The widths such a row asks for: at least its widest child, at best every
// child on one line.
struct DesktopWrapWidths {
  double minimum = 0;
  double natural = 0;
};
DesktopWrapWidths desktopWrapWidths(const std::vector<DesktopSize>& children, double gap, double lineGap);

}  // namespace lumenar
