/*
 * Shifts a tooltip sideways into its window; the left limit is applied last, so it wins when both
 * conflict.
 */
#include "core/widgets/model/tooltip_placement.h"

#include <algorithm>

namespace lumenar {

Point tooltipOriginInWindow(const Rect& placed, const Rect& window, double margin) {
  const double left = window.x + margin;
  const double right = window.x + window.width - margin;
  return {std::max(left, std::min(placed.x, right - placed.width)), placed.y};
}

}  // namespace lumenar
