#pragma once

// Where a tooltip stands so that it stays inside its window, as the kit's
// menus do. The toolkit centres a tooltip under (or above) the widget it
// explains and keeps it on the monitor only, so beside a window's edge it
// hangs out of the window. Here it keeps its row and slides sideways into
// the window, the menus' margin from its edges; one wider than the window
// keeps its left edge at the margin.

#include "core/base/geometry.h"
#include "core/widgets/model/desktop_popup_menu_placement.h"

namespace lumenar {

// placed: where the toolkit put the tooltip; window: the window's box; both
// in one coordinate space. Returns the tooltip's new top-left corner.
Point tooltipOriginInWindow(const Rect& placed, const Rect& window, double margin = kDesktopMenuScreenMargin);

}  // namespace lumenar
