#pragma once

// The application's built-in keyboard shortcut table. It binds nothing: the
// key handlers recognise their chords themselves. It feeds the labels of menus
// and the palette, the shortcuts sheet, and the chords that copy profiles may
// not take.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumenar {

enum class AppShortcutGroup { workspace, search, results, copy };

// In table order.
enum class AppShortcutId {
  workspaceNewSearch,
  workspaceNewTab,
  workspaceCloseTab,
  workspaceNextTab,
  workspacePreviousTab,
  workspaceNextTabPage,
  workspacePreviousTabPage,
  commandPalette,
  keyboardShortcuts,
  userGuide,
  searchFocusQuery,
  searchRun,
  searchHistoryBack,
  searchHistoryForward,
  searchPasteQuery,
  searchTypeToQuery,
  searchRestoreQuery,
  searchFocusResults,
  resultsMove,
  resultsReturnToQuery,
  resultsMoveFocusOnly,
  resultsExtendSelection,
  resultsSelectAll,
  resultsCopyDefault,
  resultsToggleFocused,
  resultsClearSelection,
  copyChordCancel,
};

inline constexpr int kAppShortcutIdCount = 27;

// A key chord of the table. The key is its name in capitals: a letter, "F1",
// "TAB", "ENTER", "SPACE", "PAGEUP", "PAGEDOWN", "ARROWLEFT" or "ARROWRIGHT".
struct AppShortcutChord {
  bool primary = false;
  bool shift = false;
  bool alt = false;
  std::string_view key;

  bool operator==(const AppShortcutChord&) const = default;
};

// One row of the table. Rows whose keys are a range of keys or a key named in
// words have no chord.
struct AppShortcutSpec {
  AppShortcutId id;
  AppShortcutGroup group;
  std::optional<AppShortcutChord> defaultChord;
  // A copy profile may not use this chord as its shortcut.
  bool reservesCopyChord = false;

  bool operator==(const AppShortcutSpec&) const = default;
};

// The 27 rows in the order of AppShortcutId.
std::span<const AppShortcutSpec> appShortcutTable();

// The row of an id. An id without a row throws std::logic_error
// "Missing shortcut spec for AppShortcutId.<name>".
const AppShortcutSpec& builtInShortcut(AppShortcutId id);

// Throws the error of an id without a row, for every lookup by id.
[[noreturn]] void throwMissingShortcutRow(AppShortcutId id);

// "workspaceNewSearch", ...; the number for a value outside the enumeration.
std::string appShortcutIdName(AppShortcutId id);

}  // namespace lumenar
