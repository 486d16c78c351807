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

}  // namespace lumenar
