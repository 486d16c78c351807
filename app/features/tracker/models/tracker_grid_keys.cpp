/*
 * Computes focus targets and scroll offsets from plain numbers, without touching a widget.
 * Sideways moves and the jumps to either end are index arithmetic. Vertical moves first group the
 * cells into lines by their y, then compare horizontal middles on the neighbouring line.
 */
#include "features/tracker/models/tracker_grid_keys.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace lumenar {

namespace {

// The distinct tops of the lines, top to bottom.
std::vector<int> lineTops(const std::vector<IntRect>& cells) {
  std::vector<int> tops;
  for (const IntRect& cell : cells) tops.push_back(cell.y);
  std::sort(tops.begin(), tops.end());
  // unique drops only adjacent repeats, so the sort has to come first. Cells share a line only
  // when their y is exactly equal.
  tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
  return tops;
}

// Twice the middle, which avoids halving an odd width: x 10 and width 5 give 25, standing for
// 12.5. Both sides of a comparison are doubled, so the order of distances holds.
int middleOf(const IntRect& cell) { return cell.x * 2 + cell.width; }

// The cell on the line at `top` whose middle is nearest to `from`'s; the
// first of two as near.
std::size_t nearestOnLine(const std::vector<IntRect>& cells, int top, const IntRect& from) {
  std::size_t best = 0;
  int distance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].y != top) continue;
    const int d = std::abs(middleOf(cells[i]) - middleOf(from));
    if (d < distance) {
      best = i;
      distance = d;
    }
  }
  return best;
}

std::optional<std::size_t> verticalTarget(const std::vector<IntRect>& cells, std::size_t from, bool down) {
  const std::vector<int> tops = lineTops(cells);
  // The cell's own y is among the tops, so this finds its line exactly and cannot return end().
  const auto line = std::lower_bound(tops.begin(), tops.end(), cells[from].y);
  if (down) {
    if (line + 1 >= tops.end()) return std::nullopt;
    return nearestOnLine(cells, *(line + 1), cells[from]);
  }
  if (line == tops.begin()) return std::nullopt;
  return nearestOnLine(cells, *(line - 1), cells[from]);
}

}  // namespace

std::optional<std::size_t> trackerGridTarget(const std::vector<IntRect>& cells, std::size_t from,
                                             TrackerGridMove move) {
  // This also turns away an empty list, so size() - 1 below cannot wrap around.
  if (from >= cells.size()) return std::nullopt;
  std::optional<std::size_t> target;
  switch (move) {
    case TrackerGridMove::left:
      if (from > 0) target = from - 1;
      break;
    case TrackerGridMove::right:
      if (from + 1 < cells.size()) target = from + 1;
      break;
    case TrackerGridMove::up:
    case TrackerGridMove::down:
      target = verticalTarget(cells, from, move == TrackerGridMove::down);
      break;
    case TrackerGridMove::first:
      target = 0;
      break;
    case TrackerGridMove::last:
      target = cells.size() - 1;
      break;
  }
  // Home on the first cell and End on the last give the cell itself, which counts as no move.
  if (target == from) return std::nullopt;
  return target;
}

double trackerKeepInViewOffset(double top, double bottom, double offset, double page, double upper, double margin) {
  double wanted = offset;
  // With offset 0, page 100, margin 10 and a span from 150 to 180, this gives 190 - 100 = 90.
  if (bottom + margin > offset + page) wanted = bottom + margin - page;
  // A span taller than the page shows its top.
  if (top - margin < wanted) wanted = top - margin;
  // Content shorter than the page would make the upper limit negative; the inner max holds it at
  // 0, as clamp needs a high bound no lower than its low one.
  return std::clamp(wanted, 0.0, std::max(0.0, upper - page));
}

}  // namespace lumenar
