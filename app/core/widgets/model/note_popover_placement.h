#pragma once

// Where a note's popover opens beside its marker: under it when there is
// room, else above it, never closer than 12 pixels to a window edge.

#include "core/base/geometry.h"

namespace lumenar {

inline constexpr double kNotePopoverMaxWidth = 320.0;
inline constexpr double kNotePopoverEdgeMargin = 12.0;
inline constexpr double kNotePopoverGap = 4.0;
inline constexpr double kNotePopoverMinHeight = 80.0;
inline constexpr double kNotePopoverMaxHeight = 240.0;
inline constexpr double kNotePopoverCornerRadius = 8.0;
inline constexpr double kNotePopoverPadding = 12.0;

struct NotePopoverPlacement {
  // The popover's left edge.
  double left = 0;
  bool below = true;
  // Below: the top edge, 4 pixels under the marker. Above: the distance of
  // the bottom edge from the window's bottom edge (4 pixels over the marker).
  double top = 0;
  double bottomInset = 0;
  // The popover is at most this high: the room on its side, 80 to 240.
  double maxHeight = 0;

  bool operator==(const NotePopoverPlacement&) const = default;
};

// The anchor is the marker's box in the window's coordinates. The left edge
// is placed as if the popover were 320 pixels wide, whatever its width: so a
// popover opened at the right edge ends 12 pixels from it.
NotePopoverPlacement notePopoverPlacement(double windowWidth, double windowHeight, const Rect& anchor);

}  // namespace lumenar
