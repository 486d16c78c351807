#pragma once

// Keeps every tooltip of the program inside the window of the widget it
// explains (tooltipOriginInWindow): installed once, it follows the
// toolkit's tooltip windows as they are placed.

namespace lumenar {

void keepTooltipsInsideTheirWindows();

}  // namespace lumenar
