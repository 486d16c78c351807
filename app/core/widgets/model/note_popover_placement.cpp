/*
 * Works out the left edge first, then the side to open on, and from that side the height limit and
 * the one vertical distance that applies.
 */
#include "core/widgets/model/note_popover_placement.h"

#include <algorithm>

namespace lumenar {

NotePopoverPlacement notePopoverPlacement(double windowWidth, double windowHeight, const Rect& anchor) {
  NotePopoverPlacement p;
  p.left = anchor.x;
  if (p.left + kNotePopoverMaxWidth > windowWidth - kNotePopoverEdgeMargin) {
    p.left = windowWidth - kNotePopoverMaxWidth - kNotePopoverEdgeMargin;
  }
  // Comes last so that the left margin wins in a narrow window: width 300 gives -32 above, then 12
  // here.
  if (p.left < kNotePopoverEdgeMargin) p.left = kNotePopoverEdgeMargin;

  const double belowTop = anchor.y + anchor.height + kNotePopoverGap;
  const double spaceBelow = windowHeight - belowTop - kNotePopoverEdgeMargin;
  const double spaceAbove = anchor.y - kNotePopoverEdgeMargin;
  // Window height 600, marker at y 500 and 20 high: 64 below, 488 above, so it opens above.
  p.below = spaceBelow >= kNotePopoverMinHeight || spaceBelow >= spaceAbove;
  p.maxHeight = std::clamp(p.below ? spaceBelow : spaceAbove, kNotePopoverMinHeight, kNotePopoverMaxHeight);
  if (p.below) {
    p.top = belowTop;
  } else {
    p.bottomInset = windowHeight - anchor.y + kNotePopoverGap;
  }
  return p;
}

}  // namespace lumenar
