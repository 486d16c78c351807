#pragma once

// The workspace's tab set as immutable values, and every change to it as a
// pure function from one set to the next. A change that does not apply gives
// none, so that the notifier can leave its state (and its watchers) alone.
//
// Invariants that every function keeps: `tabOrder` holds exactly the ids of
// `tabsById`, each once; there is always at least one tab and `activeTabId`
// names one of them; `nextId` is above every id given out in this run, so a
// closed tab's per-tab cells are never met by a new tab.

#include <optional>
#include <string>
#include <vector>

#include "core/workspace/workspace_tab_kind.h"

namespace lumenar {

struct WorkspaceTab {
  int id = 1;
  WorkspaceTabKind kind = WorkspaceTabKind::pending;
  // Set by the tab's body; absent on a new tab.
  std::optional<std::string> title;

  // An absent argument keeps the old value; dropTitle clears the title
  // whatever title is passed.
  WorkspaceTab copyWith(std::optional<WorkspaceTabKind> kind = std::nullopt,
                        std::optional<std::string> title = std::nullopt, bool dropTitle = false) const;

  bool operator==(const WorkspaceTab&) const = default;
};

struct WorkspaceTabsState {
  // Every open tab, in the order the tabs were opened.
  std::vector<WorkspaceTab> tabsById;
  // The left-to-right order of the strip.
  std::vector<int> tabOrder;
  int activeTabId = 1;
  int nextId = 2;

  // One tab with id 1 of the given kind.
  static WorkspaceTabsState initial(WorkspaceTabKind kind);
  // One pending tab with the given id.
  static WorkspaceTabsState single(int id);

  // The open tab of that id, or null.
  const WorkspaceTab* tab(int id) const;
  std::optional<WorkspaceTab> activeTab() const;
  // The tab's position in the strip, or none.
  std::optional<int> positionOf(int id) const;

  bool operator==(const WorkspaceTabsState&) const = default;
};

// A new tab of that kind, active, with id `nextId`: right after `afterId`
// when that tab is in the strip, else at the end.
WorkspaceTabsState withNewTab(const WorkspaceTabsState& state, WorkspaceTabKind kind,
                              std::optional<int> afterId = std::nullopt);

// A pending tab turned into one of the given kind, in place, without a title.
// None when the tab is missing or not pending.
std::optional<WorkspaceTabsState> withPendingResolved(const WorkspaceTabsState& state, int id,
                                                      WorkspaceTabKind kind);

// The title trimmed; empty or absent clears it. None for a missing or pending
// tab, and when the title would not change.
std::optional<WorkspaceTabsState> withTabTitle(const WorkspaceTabsState& state, int id,
                                               const std::optional<std::string>& title);

// None when no tab has that id.
std::optional<WorkspaceTabsState> withSelectedTab(const WorkspaceTabsState& state, int id);

// The next (+1) or previous (-1) tab of the strip, wrapping around.
std::optional<WorkspaceTabsState> withRelativeSelection(const WorkspaceTabsState& state, int step);

// The only tab gives way to a fresh pending tab; otherwise a closed active
// tab hands over to its left neighbour (the new first tab when it was first).
std::optional<WorkspaceTabsState> withTabClosed(const WorkspaceTabsState& state, int id);

// Only that tab, active. None for a missing tab or a single one.
std::optional<WorkspaceTabsState> withOnlyTab(const WorkspaceTabsState& state, int id);

// The tab at position `from` moved so that it stands at `to`. None when the
// positions are equal or either is outside the strip.
std::optional<WorkspaceTabsState> withTabMoved(const WorkspaceTabsState& state, int from, int to);

}  // namespace lumenar
