#include "features/reader/models/reader_scroll_keys.h"

#include <algorithm>

namespace lumenar {

namespace {

// A page keeps one line of the page before in view, so that the eye finds
// its place; a view lower than two lines moves by a line at least.
double pageStep(const ReaderScrollView& view) { return std::max(view.line, view.page - view.line); }

double unclamped(ReaderScrollKey key, const ReaderScrollView& view) {
  switch (key) {
    case ReaderScrollKey::lineUp:
      return view.offset - view.line;
    case ReaderScrollKey::lineDown:
      return view.offset + view.line;
    case ReaderScrollKey::pageUp:
      return view.offset - pageStep(view);
    case ReaderScrollKey::pageDown:
      return view.offset + pageStep(view);
    case ReaderScrollKey::start:
      return 0;
    case ReaderScrollKey::end:
      break;
  }
  return view.upper;
}

}  // namespace

std::optional<double> readerKeyScrollTarget(ReaderScrollKey key, const ReaderScrollView& view) {
  const double last = std::max(0.0, view.upper - view.page);
  const double target = std::clamp(unclamped(key, view), 0.0, last);
  if (target == view.offset) return std::nullopt;
  return target;
}

}  // namespace lumenar
