/*
 * Pairs a read status with two colours, deriving the text colour from the very background it is
 * drawn on, so neither can change alone.
 */
#include "features/tracker/widgets/tracker_chip_style.h"

#include "core/tracker/tracker_colors.h"

namespace lumenar {

TrackerChipStyle trackerChipStyle(const ColorScheme& theme, std::int64_t colorRef, std::int64_t status) {
  if (status == 0) {
    return {theme.surface, trackerLegibleInk(trackerPastelInk(colorRef, theme.brightness), theme.surface)};
  }
  const Color fill = trackerPastelFill(colorRef, theme.brightness, status == 1);
  return {fill, trackerOnFillColor(fill)};
}

}  // namespace lumenar
