/*
 * Supplies the heading and the fixed list of tiles for choosing a tab's kind, and decides by
 * comparing ids which picker carries the tour's target.
 */
#include "features/app_shell/models/new_tab_picker.h"

#include "core/shortcuts/shortcut_labels.h"

namespace lumenar {

std::string newTabPickerHeading(const AppLocalizations& l10n) { return l10n.pickerHeading(); }

std::vector<NewTabPickerTile> newTabPickerTiles(const AppLocalizations& l10n) {
  return {
      {WorkspaceTabKind::search, l10n.pickerNewSearch(), l10n.pickerNewSearchSubtitle(formatPrimaryShortcut("T")),
       NewTabPaletteRole::search},
      {WorkspaceTabKind::reader, l10n.pickerReadPassage(), std::nullopt, NewTabPaletteRole::reader},
      {WorkspaceTabKind::tracker, l10n.pickerReadingTracker(), std::nullopt, NewTabPaletteRole::tracker},
  };
}

bool newTabPickerCarriesTourTarget(std::optional<int> tourPendingTabId, int pickerTabId) {
  // An empty optional never equals an int, so without a pending tour tab the answer is false for
  // every picker.
  return tourPendingTabId == pickerTabId;
}

}  // namespace lumenar
