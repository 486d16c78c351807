#pragma once

// The workspace's tab set as a state cell, and the operations that change it.
// It lives in memory only: every run starts with one tab. Tab bodies never
// hold the set; they get their tab id, set their own title and open further
// tabs through the notifier. Every operation that changes the set replaces
// the state (and so notifies the watchers); one that does not apply leaves it
// alone.

#include <optional>
#include <string>

#include "core/state/container.h"
#include "core/workspace/workspace_tabs_state.h"

namespace lumenar {

// The kind of the first tab of a run. Start-up fixes it from the "Default tab
// when app starts" setting; a later change of that setting waits for the next
// run.
inline constexpr auto workspaceFirstTabKindProvider =
    makeProvider<WorkspaceTabKind>("workspaceFirstTabKindProvider", [](Ref&) { return WorkspaceTabKind::search; });

class WorkspaceTabsNotifier : public Notifier<WorkspaceTabsState> {
 public:
  // One tab of the first-tab kind, read once (not watched).
  WorkspaceTabsState build() override;

  // Opens a tab of that kind and makes it active: right after `afterId`, or
  // at the end of the strip.
  void newTab(WorkspaceTabKind kind, std::optional<int> afterId = std::nullopt);
  void newTabPending(std::optional<int> afterId = std::nullopt);
  // Turns a pending tab into one of the given kind, in place.
  void resolvePending(int id, WorkspaceTabKind kind);
  // Sets or clears (empty after trimming) the title of a search, reader or
  // tracker tab; an unchanged title replaces nothing.
  void setTabTitle(int id, const std::optional<std::string>& title);
  void selectTab(int id);
  // +1 or -1, wrapping around the strip.
  void selectRelative(int step);
  void closeTab(int id);
  void closeActiveTab();
  void closeOtherTabs(int id);
  // Positions in the strip; `to` is where the tab stands after the move.
  void reorderTab(int from, int to);

 private:
  void replace(std::optional<WorkspaceTabsState> next);
};

inline constexpr auto workspaceTabsProvider = makeNotifierProvider<WorkspaceTabsNotifier>("workspaceTabsProvider");

}  // namespace lumenar
