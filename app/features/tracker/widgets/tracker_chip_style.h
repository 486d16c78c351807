#pragma once

// The colours of a book chip or a chapter cell by its read status: unread on
// the surface in the tracker's ink (darkened as far as it must be to read),
// read on the deeper pastel fill, partly read on the plain one, each fill
// with the text colour that reads best on it.

#include <cstdint>

#include "core/theme/model/color.h"
#include "core/theme/model/color_scheme.h"

namespace lumenar {

struct TrackerChipStyle {
  Color background;
  Color foreground;

  bool operator==(const TrackerChipStyle&) const = default;
};

// status: 0 unread, 1 read, anything else partly read.
TrackerChipStyle trackerChipStyle(const ColorScheme& theme, std::int64_t colorRef, std::int64_t status);

}  // namespace lumenar
