/*
 * Turns shortcut chords and table rows into display text. A row's keys come from a fixed localized
 * phrase if it has one, then from its default chord, and are empty otherwise. Both chord writers
 * add their parts in the order primary, Shift, Alt, key through one joining helper, but only the
 * row form takes its words from the localizations. Nothing is kept between calls.
 */
#include "core/shortcuts/shortcut_labels.h"

#include <optional>
#include <stdexcept>

#include "core/shortcuts/primary_modifier.h"
#include "l10n/app_localizations.h"

namespace lumenar {

namespace {

// The separator depends only on whether out already holds text, so callers need no first-part
// flag: "" plus "Shift" gives "Shift", then "X" gives "Shift+X". An empty part would leave a
// trailing plus, which the early return on an empty key prevents in both callers.
void joinPart(std::string& out, std::string_view part) {
  if (!out.empty()) out += '+';
  out += part;
}

// The match is exact and case-sensitive. An unmatched key comes back as the view passed in, so the
// result must be used while the chord's key is alive; formatChord() copies it at once.
std::string_view keyName(const AppLocalizations& l10n, std::string_view key) {
  if (key == "TAB") return l10n.shortcutKeyTab();
  if (key == "PAGEDOWN") return l10n.shortcutKeyPageDown();
  if (key == "PAGEUP") return l10n.shortcutKeyPageUp();
  if (key == "ENTER") return l10n.shortcutKeyEnter();
  if (key == "SPACE") return l10n.shortcutKeySpace();
  if (key == "ARROWLEFT") return l10n.shortcutKeyArrowLeft();
  if (key == "ARROWRIGHT") return l10n.shortcutKeyArrowRight();
  return key;
}

std::string formatChord(const AppLocalizations& l10n, const AppShortcutChord& chord) {
  // Modifiers without a key give the empty text, not a dangling "Shift+".
  if (chord.key.empty()) return {};
  std::string out;
  if (chord.primary) joinPart(out, primaryModifierLabel);
  if (chord.shift) joinPart(out, l10n.shortcutKeyShift());
  if (chord.alt) joinPart(out, l10n.shortcutKeyAlt());
  joinPart(out, keyName(l10n, chord.key));
  return out;
}

// The rows whose keys text is fixed rather than a chord.
const std::string* fixedKeysText(const AppLocalizations& l10n, AppShortcutId id) {
  using I = AppShortcutId;
  // Returning the getter's address avoids a copy and lets null mean that the row falls back to its
  // chord.
  switch (id) {
    case I::resultsMove: return &l10n.shortcutKeysResultsMove();
    case I::resultsReturnToQuery: return &l10n.shortcutKeysResultsReturnToQuery();
    case I::resultsMoveFocusOnly: return &l10n.shortcutKeysResultsMoveFocusOnly();
    case I::searchFocusResults: return &l10n.shortcutKeysSearchFocusResults();
    case I::resultsExtendSelection: return &l10n.shortcutKeysResultsExtendSelection();
    case I::searchTypeToQuery: return &l10n.shortcutKeysSearchTypeToQuery();
    case I::searchRestoreQuery:
    case I::resultsClearSelection:
    case I::copyChordCancel: return &l10n.shortcutKeysEscape();
    default: return nullptr;
  }
}

}  // namespace

std::string formatPrimaryShortcut(std::string_view key, PrimaryShortcutModifiers modifiers) {
  if (key.empty()) return {};
  std::string out;
  if (modifiers.primary) joinPart(out, primaryModifierLabel);
  if (modifiers.shift) joinPart(out, "Shift");
  if (modifiers.alt) joinPart(out, "Alt");
  // No display-name lookup happens here: "PAGEUP" stays "PAGEUP", while appShortcutKeysLabel()
  // would show its localized name.
  joinPart(out, key);
  return out;
}

const std::string& appShortcutActionLabel(const AppLocalizations& l10n, AppShortcutId id) {
  using I = AppShortcutId;
  // There is no default case, so a compiler that warns about unhandled enumerators can point out a
  // new id without a label.
  switch (id) {
    case I::workspaceNewSearch: return l10n.shortcutActionWorkspaceNewSearch();
    case I::workspaceNewTab: return l10n.shortcutActionWorkspaceNewTab();
    case I::workspaceCloseTab: return l10n.shortcutActionWorkspaceCloseTab();
    case I::workspaceNextTab:
    case I::workspaceNextTabPage: return l10n.shortcutActionNextTab();
    case I::workspacePreviousTab:
    case I::workspacePreviousTabPage: return l10n.shortcutActionPreviousTab();
    case I::commandPalette: return l10n.shortcutActionCommandPalette();
    case I::keyboardShortcuts: return l10n.shortcutActionKeyboardShortcuts();
    case I::userGuide: return l10n.shortcutActionUserGuide();
    case I::searchFocusQuery: return l10n.shortcutActionSearchFocusQuery();
    case I::searchRun: return l10n.shortcutActionSearchRun();
    case I::searchHistoryBack: return l10n.shortcutActionSearchHistoryBack();
    case I::searchHistoryForward: return l10n.shortcutActionSearchHistoryForward();
    case I::searchPasteQuery: return l10n.shortcutActionSearchPasteQuery();
    case I::searchTypeToQuery: return l10n.shortcutActionSearchTypeToQuery();
    case I::searchRestoreQuery: return l10n.shortcutActionSearchRestoreQuery();
    case I::searchFocusResults: return l10n.shortcutActionSearchFocusResults();
    case I::resultsMove: return l10n.shortcutActionResultsMove();
    case I::resultsReturnToQuery: return l10n.shortcutActionResultsReturnToQuery();
    case I::resultsMoveFocusOnly: return l10n.shortcutActionResultsMoveFocusOnly();
    case I::resultsExtendSelection: return l10n.shortcutActionResultsExtendSelection();
    case I::resultsSelectAll: return l10n.shortcutActionResultsSelectAll();
    case I::resultsCopyDefault: return l10n.shortcutActionResultsCopyDefault();
    case I::resultsToggleFocused: return l10n.shortcutActionResultsToggleFocused();
    case I::resultsClearSelection: return l10n.shortcutActionResultsClearSelection();
    case I::copyChordCancel: return l10n.shortcutActionCopyChordCancel();
  }
  throwMissingShortcutRow(id);
}

std::string appShortcutKeysLabel(const AppLocalizations& l10n, const AppShortcutSpec& row) {
  // Tested before the chord, so a fixed text wins even for a row that also has a default chord.
  if (const std::string* fixed = fixedKeysText(l10n, row.id)) return *fixed;
  if (row.defaultChord) return formatChord(l10n, *row.defaultChord);
  return {};
}

}  // namespace lumenar
