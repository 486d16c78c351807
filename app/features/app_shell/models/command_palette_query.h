#pragma once

// The command palette's tree of entries, and the pure rules over it: which
// rows a query or a browsed group shows, how typing folds accents and case
// ("theme" and "THÈME" both find "Thème"), and what the palette's keys and
// clicks do. No screen code: the palette widget draws the rows and carries
// out the outcome.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/shortcuts/key_event.h"

namespace lumenar {

enum class PaletteIcon { none, newTab, search, reader, tracker, settings, keyboard, information, copyright, help, tour };

// One command or group, unique by id in the whole tree.
struct PaletteEntry {
  std::string id;
  std::string label;
  PaletteIcon icon = PaletteIcon::none;
  std::optional<std::string> shortcutLabel;
  std::vector<PaletteEntry> children;
  // What the command does; none for groups and for the shortcuts command.
  std::function<void()> onActivate;
  // Activating hands over to the keyboard shortcuts sheet.
  bool opensShortcuts = false;

  bool isBranch() const { return !children.empty(); }
};

struct PaletteRow {
  PaletteEntry entry;
  // The labels of the entry's ancestors joined with " · "; empty at the top
  // level and for every row of a browsed group.
  std::string breadcrumb;
  // The indices from the top-level list down to the entry.
  std::vector<int> path;
};

// Latin letters without their accent marks, then lower-cased.
std::string foldPaletteQuery(std::string_view text);

// Both folded: the trimmed query is a substring of the haystack, or each of
// its space-separated pieces is, in any order. An empty query matches all.
bool paletteQueryMatches(std::string_view haystack, std::string_view query);

// Browsing (a blank query): the entries of the group at `path`. Searching:
// the whole tree in pre-order, a group tested by its own label, a command by
// its ancestors' labels and its own joined with spaces.
std::vector<PaletteRow> visiblePaletteRows(const std::vector<int>& path, std::string_view query,
                                           const std::vector<PaletteEntry>& entries);

// The label of the group at `path`; empty at the top level or for a path that
// leads nowhere.
std::string paletteDrillTitle(const std::vector<PaletteEntry>& entries, const std::vector<int>& path);

// What the palette must do after a key or a click.
enum class PaletteEffect {
  none,
  // Clear the query without resetting the highlight, and show `path`.
  openedGroup,
  // The highlight or the level changed: scroll the highlighted row into view.
  reveal,
  // Hand over to the shortcuts sheet, then close.
  showShortcuts,
  // Queue `command` to run after the palette has closed, then close.
  runCommand,
  close,
};

struct PaletteOutcome {
  PaletteEffect effect = PaletteEffect::none;
  std::function<void()> command;
};

struct PaletteKeyResult {
  // A consumed key does not reach the query field.
  bool consumed = false;
  PaletteOutcome outcome;
};

// The palette's own state between builds: the browsed group and the
// highlighted row (kept unclamped; every reader clamps it to the rows).
class CommandPaletteModel {
 public:
  const std::vector<int>& path() const { return path_; }
  int selected() const { return selected_; }
  // The highlighted row among `rowCount` rows; 0 when there are none.
  int selectedIndex(int rowCount) const;

  // A change of the query's text, caret or selection.
  void queryChanged() { selected_ = 0; }
  // The pointer entered a row.
  void hover(int index) { selected_ = index; }
  void move(int step, int rowCount);
  // Enter, a click on a row (after hover), Right on a group.
  PaletteOutcome activate(const std::vector<PaletteRow>& rows);
  // Left or Backspace in an empty field, a click on the header.
  PaletteOutcome back();

  // Down, Up, Right, Left, Backspace, Enter and Escape; modifiers are not
  // looked at. `rawQuery` is the field's text as typed: a query of spaces
  // browses, yet Left, Right and Backspace still go to the field.
  PaletteKeyResult key(const KeyDownEvent& event, bool repeat, std::string_view rawQuery,
                       const std::vector<PaletteRow>& rows);

 private:
  std::vector<int> path_;
  int selected_ = 0;
};

}  // namespace lumenar
