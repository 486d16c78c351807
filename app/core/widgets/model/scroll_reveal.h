#pragma once

// Bringing a widget into view in a scrolled area, as numbers: the offset
// that shows it at a chosen place of the viewport.

namespace lumenar {

// A scrolled area's vertical range, as its adjustment holds it: offsets run
// from lower to upper - pageSize, the viewport being pageSize high.
struct ScrollRange {
  double lower = 0;
  double upper = 0;
  double pageSize = 0;

  bool operator==(const ScrollRange&) const = default;
};

// The offset at which the widget whose top is at `top` in the content and
// which is `height` high has its top at `alignment` of the viewport's height
// (0 the viewport's top, 0.5 its middle), raised as far as needed for a
// widget that fits the viewport to be shown whole; a taller one shows its
// top at the viewport's top. Kept within the range: content never scrolls
// past its ends.
double revealScrollOffset(double top, double height, const ScrollRange& range, double alignment);

}  // namespace lumenar
