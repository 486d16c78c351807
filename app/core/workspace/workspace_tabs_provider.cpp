/*
 * Holds the current tab set and applies the pure functions of workspace_tabs_state to it. Each
 * operation computes a candidate from state() and passes it to replace, which stores it or drops
 * it. The rules about which changes apply therefore stay in those functions, not here.
 */
#include "core/workspace/workspace_tabs_provider.h"

namespace lumenar {

WorkspaceTabsState WorkspaceTabsNotifier::build() {
  return WorkspaceTabsState::initial(ref().read(workspaceFirstTabKindProvider));
}

void WorkspaceTabsNotifier::replace(std::optional<WorkspaceTabsState> next) {
  // An empty result means the change did not apply, so setState is not called at all. newTab's
  // result is never empty and is always stored.
  if (next) setState(std::move(*next));
}

void WorkspaceTabsNotifier::newTab(WorkspaceTabKind kind, std::optional<int> afterId) {
  replace(withNewTab(state(), kind, afterId));
}

void WorkspaceTabsNotifier::newTabPending(std::optional<int> afterId) {
  newTab(WorkspaceTabKind::pending, afterId);
}

void WorkspaceTabsNotifier::resolvePending(int id, WorkspaceTabKind kind) {
  replace(withPendingResolved(state(), id, kind));
}

void WorkspaceTabsNotifier::setTabTitle(int id, const std::optional<std::string>& title) {
  replace(withTabTitle(state(), id, title));
}

void WorkspaceTabsNotifier::selectTab(int id) { replace(withSelectedTab(state(), id)); }

void WorkspaceTabsNotifier::selectRelative(int step) { replace(withRelativeSelection(state(), step)); }

void WorkspaceTabsNotifier::closeTab(int id) { replace(withTabClosed(state(), id)); }

// Goes through closeTab, so closing the last tab follows the same rule here.
void WorkspaceTabsNotifier::closeActiveTab() { closeTab(state().activeTabId); }

void WorkspaceTabsNotifier::closeOtherTabs(int id) { replace(withOnlyTab(state(), id)); }

void WorkspaceTabsNotifier::reorderTab(int from, int to) { replace(withTabMoved(state(), from, to)); }

}  // namespace lumenar
