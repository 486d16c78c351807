#pragma once

// How a pane of text scrolls from the keyboard, as a text view does: a line
// for the arrows, a page less a line for Page Up, Page Down and Space (with
// Shift, back), and the start and end of the text for Home and End.

#include <optional>

namespace lumenar {

enum class ScrollKey { lineUp, lineDown, pageUp, pageDown, start, end };

// The scroll view as it stands.
struct ScrollView {
  double offset = 0;
  double page = 0;
  // The height of the whole content: the offset runs from 0 to upper − page.
  double upper = 0;
  // One line of the text.
  double line = 0;
};

// The offset the key scrolls to, held within the content; none when the view
// would not move.
std::optional<double> keyScrollTarget(ScrollKey key, const ScrollView& view);

}  // namespace lumenar
