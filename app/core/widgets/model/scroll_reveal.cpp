#include "core/widgets/model/scroll_reveal.h"

#include <algorithm>

namespace lumenar {

double revealScrollOffset(double top, double height, const ScrollRange& range, double alignment) {
  const double place = std::max(0.0, std::min(alignment * range.pageSize, range.pageSize - height));
  const double wanted = top - place;
  // An area whose content is shorter than its viewport does not scroll.
  const double last = std::max(range.lower, range.upper - range.pageSize);
  return std::clamp(wanted, range.lower, last);
}

double easeInOut(double t) {
  t = std::clamp(t, 0.0, 1.0);
  if (t < 0.5) return 4 * t * t * t;
  const double u = -2 * t + 2;
  return 1 - u * u * u / 2;
}

double scrollValueAt(double from, double to, double elapsedMs, double durationMs) {
  if (durationMs <= 0 || elapsedMs >= durationMs) return to;
  return from + (to - from) * easeInOut(elapsedMs / durationMs);
}

}  // namespace lumenar
