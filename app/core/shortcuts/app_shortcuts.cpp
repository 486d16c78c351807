/*
 * Holds the built-in shortcuts as one constant table and a parallel list of id names. Lookup by id
 * scans the table and hands out a reference into it, so callers copy nothing and the row stays
 * valid while the program runs. An id that no row carries ends in an exception whose text is built
 * from the name list.
 */
#include "core/shortcuts/app_shortcuts.h"

#include <array>
#include <stdexcept>

#include "core/base/error.h"

namespace lumenar {

namespace {

using G = AppShortcutGroup;
using I = AppShortcutId;

// The braces fill primary, shift, alt and key in that order, so ctrlShift("K") is {true, true,
// false, "K"}. The key is only a view, which is fine for the string literals used below.
constexpr AppShortcutChord ctrl(std::string_view key) { return {true, false, false, key}; }
constexpr AppShortcutChord ctrlShift(std::string_view key) { return {true, true, false, key}; }
constexpr AppShortcutChord alt(std::string_view key) { return {false, false, true, key}; }
constexpr AppShortcutChord bare(std::string_view key) { return {false, false, false, key}; }

constexpr std::optional<AppShortcutChord> kNoChord = std::nullopt;

// Each row gives id, group, chord and whether copy profiles are barred from the chord. Ctrl+C and
// Ctrl+V have chords but are not reserved, so the last field can't be derived from the third.
const std::array<AppShortcutSpec, kAppShortcutIdCount> kTable = {{
    {I::workspaceNewSearch, G::workspace, ctrl("T"), true},
    {I::workspaceNewTab, G::workspace, ctrl("N"), true},
    {I::workspaceCloseTab, G::workspace, ctrl("W"), true},
    {I::workspaceNextTab, G::workspace, ctrl("TAB"), true},
    {I::workspacePreviousTab, G::workspace, ctrlShift("TAB"), true},
    {I::workspaceNextTabPage, G::workspace, ctrl("PAGEDOWN"), true},
    {I::workspacePreviousTabPage, G::workspace, ctrl("PAGEUP"), true},
    {I::commandPalette, G::workspace, ctrl("K"), true},
    {I::keyboardShortcuts, G::workspace, ctrlShift("K"), true},
    {I::userGuide, G::workspace, bare("F1"), false},
    {I::searchFocusQuery, G::search, ctrl("F"), true},
    {I::searchRun, G::search, ctrl("ENTER"), true},
    {I::searchHistoryBack, G::search, alt("ARROWLEFT"), true},
    {I::searchHistoryForward, G::search, alt("ARROWRIGHT"), true},
    {I::searchPasteQuery, G::search, ctrl("V"), false},
    {I::searchTypeToQuery, G::search, kNoChord, false},
    {I::searchRestoreQuery, G::search, kNoChord, false},
    {I::searchFocusResults, G::search, kNoChord, false},
    {I::resultsMove, G::results, kNoChord, false},
    {I::resultsReturnToQuery, G::results, kNoChord, false},
    {I::resultsMoveFocusOnly, G::results, kNoChord, false},
    {I::resultsExtendSelection, G::results, kNoChord, false},
    {I::resultsSelectAll, G::results, ctrl("A"), true},
    {I::resultsCopyDefault, G::results, ctrl("C"), false},
    {I::resultsToggleFocused, G::results, ctrl("SPACE"), true},
    {I::resultsClearSelection, G::results, kNoChord, false},
    {I::copyChordCancel, G::copy, kNoChord, false},
}};

// Indexed by the enumerator's value, so the order must follow AppShortcutId exactly. A name too
// few would still compile and leave an empty last entry.
constexpr std::array<std::string_view, kAppShortcutIdCount> kIdNames = {
    "workspaceNewSearch",   "workspaceNewTab",        "workspaceCloseTab",
    "workspaceNextTab",     "workspacePreviousTab",   "workspaceNextTabPage",
    "workspacePreviousTabPage", "commandPalette",     "keyboardShortcuts",
    "userGuide",            "searchFocusQuery",       "searchRun",
    "searchHistoryBack",    "searchHistoryForward",   "searchPasteQuery",
    "searchTypeToQuery",    "searchRestoreQuery",     "searchFocusResults",
    "resultsMove",          "resultsReturnToQuery",   "resultsMoveFocusOnly",
    "resultsExtendSelection", "resultsSelectAll",     "resultsCopyDefault",
    "resultsToggleFocused", "resultsClearSelection",  "copyChordCancel",
};

}  // namespace

std::span<const AppShortcutSpec> appShortcutTable() { return kTable; }

const AppShortcutSpec& builtInShortcut(AppShortcutId id) {
  // Matches on the id stored in the row, not on its position: userGuide is found at the tenth row.
  for (const auto& row : kTable)
    if (row.id == id) return row;
  throwMissingShortcutRow(id);
}

void throwMissingShortcutRow(AppShortcutId id) {
  throw LogicError("Missing shortcut spec for AppShortcutId." + appShortcutIdName(id));
}

std::string appShortcutIdName(AppShortcutId id) {
  const auto i = static_cast<int>(id);
  // The range check comes before the index, so a value cast from outside the enumeration can't
  // read past the names: 26 gives "copyChordCancel", 27 gives "27".
  if (i >= 0 && i < kAppShortcutIdCount) return std::string(kIdNames[static_cast<std::size_t>(i)]);
  return std::to_string(i);
}

}  // namespace lumenar
