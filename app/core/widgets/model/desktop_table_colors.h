#pragma once

// The fills of table and list rows: stripes by index, the hover tint, and the
// selected-row colours. Tables, the search results and the pickers share
// them, so that every list highlights the same way in every theme.

#include <optional>

#include "core/theme/model/app_theme.h"
#include "core/theme/model/color.h"
#include "core/theme/model/color_scheme.h"

namespace lumenar {

// foreground laid over background ("source over") with 8-bit channels; an
// opaque background gives an opaque colour.
Color alphaBlend(Color foreground, Color background);

// The unselected background of a row: surface for even indexes (the first
// row is 0), surface-container-low for odd ones.
Color desktopTableStripeColor(const ColorScheme& scheme, int rowIndex);

// color with on-surface at 0.06 laid over it.
Color desktopTableHoverFill(const ColorScheme& scheme, Color color);

// The background of a table row. A selected row is primary-container at 0.35
// over surface (opaque), any other its stripe; a highlighted row (hovered,
// or holding the keyboard focus) gets the hover tint over that.
Color desktopTableRowFill(const ColorScheme& scheme, bool highlighted, int rowIndex, bool selected);

// The translucent fill of a selected item (primary-container at 0.35, not
// blended), or none: what lies behind shows through.
std::optional<Color> desktopTableRowColor(const ThemeData& theme, bool selected);

}  // namespace lumenar
