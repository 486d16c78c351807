#include "core/widgets/model/key_scroll.h"

#include <algorithm>

namespace lumenar {

namespace {

// A page keeps one line of the page before in view, so that the eye finds
// its place; a view lower than two lines moves by a line at least.
double pageStep(const ScrollView& view) { return std::max(view.line, view.page - view.line); }

double unclamped(ScrollKey key, const ScrollView& view) {
  switch (key) {
    case ScrollKey::lineUp:
      return view.offset - view.line;
    case ScrollKey::lineDown:
      return view.offset + view.line;
    case ScrollKey::pageUp:
      return view.offset - pageStep(view);
    case ScrollKey::pageDown:
      return view.offset + pageStep(view);
    case ScrollKey::start:
      return 0;
    case ScrollKey::end:
      break;
  }
  return view.upper;
}

}  // namespace

std::optional<double> keyScrollTarget(ScrollKey key, const ScrollView& view) {
  const double last = std::max(0.0, view.upper - view.page);
  const double target = std::clamp(unclamped(key, view), 0.0, last);
  if (target == view.offset) return std::nullopt;
  return target;
}

}  // namespace lumenar
