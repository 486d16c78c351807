#pragma once

// How the arrow keys, Home and End move the focus among the book chips or
// the chapter cells, which stand in centred lines that wrap: left and right
// go to the previous and next cell in reading order (across the end of a
// line), up and down to the cell of the line above or below whose middle is
// nearest, Home and End to the first and last cell. And how far the scroll
// pane moves to keep the focused cell in view.

#include <cstddef>
#include <optional>
#include <vector>

#include "core/base/geometry.h"

namespace lumenar {

enum class TrackerGridMove { left, right, up, down, first, last };

// The index the focus moves to from `from` (the cells' boxes in reading
// order, every box in the same coordinates); none when it stays (the first
// cell and left, the top line and up, ...).
std::optional<std::size_t> trackerGridTarget(const std::vector<IntRect>& cells, std::size_t from,
                                             TrackerGridMove move);

// The scroll offset at which the span from top to bottom (content
// coordinates) is shown whole with `margin` around it, moving as little as
// possible from `offset`; the offset runs from 0 to upper − page.
double trackerKeepInViewOffset(double top, double bottom, double offset, double page, double upper, double margin);

}  // namespace lumenar
