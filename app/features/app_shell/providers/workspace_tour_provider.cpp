/*
 * Moves the tour through its steps and works out what the screen around it has to do. The notifier
 * follows two other cells: a new tab takes the tour from newTab to picker, and a workspace that
 * comes on top starts a tour that was waiting. The free functions keep no state of their own; they
 * compare two tour states, choose a step's target and texts, and find what a finished run left
 * open. Ending passes through close(), whether from the last step or earlier.
 */
#include "features/app_shell/providers/workspace_tour_provider.h"

#include <algorithm>
#include <exception>

#include "core/base/error.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "features/app_shell/providers/workspace_layers_provider.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/repositories/prefs_keys.h"
#include "l10n/save_failure_message.h"

namespace lumenar {

namespace {

using Step = WorkspaceTourStep;

// Clears what an earlier run left behind, but carries seenFlagWriteError over, so a failure not
// yet shown survives a replay.
WorkspaceTourState started(const WorkspaceTourState& state) {
  WorkspaceTourState next = state;
  next.active = true;
  next.step = Step::menu;
  next.pendingTabId.reset();
  next.openedSettings.reset();
  next.waitingForWorkspace = false;
  return next;
}

}  // namespace

WorkspaceTourState WorkspaceTourNotifier::build() {
  // The tabs already open are the baseline; without it the first change would make them all look
  // new.
  lastTabOrder_ = ref().read(workspaceTabsProvider).tabOrder;
  ref().listen(workspaceTabsProvider, [this](const WorkspaceTabsState& tabs) { onTabsChanged(tabs); });
  ref().listen(workspaceOnTopProvider, [this](const bool& onTop) { onWorkspaceOnTop(onTop); });
  return WorkspaceTourState{};
}

void WorkspaceTourNotifier::startIfNeeded() {
  if (state().active || state().waitingForWorkspace) return;
  const std::optional<bool> seen = ref().read(prefsStoreProvider)->getBool(kPrefsTourWorkspaceIntroSeen.key);
  // A flag that was never written counts as not seen.
  if (seen.value_or(false)) return;
  if (ref().read(workspaceOnTopProvider)) {
    setState(started(state()));
    return;
  }
  WorkspaceTourState next = state();
  next.waitingForWorkspace = true;
  setState(std::move(next));
}

void WorkspaceTourNotifier::onWorkspaceOnTop(bool onTop) {
  if (onTop && state().waitingForWorkspace && !state().active) setState(started(state()));
}

void WorkspaceTourNotifier::replay() {
  if (state().active) return;
  // This also uses up a waiting start: started() clears waitingForWorkspace, so the workspace
  // coming on top later does not start the tour a second time.
  setState(started(state()));
}

void WorkspaceTourNotifier::next() {
  if (!state().active) return;
  WorkspaceTourState next = state();
  switch (next.step) {
    case Step::menu:
      next.step = Step::newTab;
      break;
    case Step::newTab:
      return;
    case Step::picker:
      next.step = Step::startup;
      break;
    case Step::startup:
      // Finishing is a close, so it writes the seen flag too. close() works on its own copy of the
      // state, and the one made here is dropped.
      close();
      return;
  }
  setState(std::move(next));
}

void WorkspaceTourNotifier::close() {
  if (!state().active) return;
  WorkspaceTourState next = state();
  // Cleared first, so that the field tells only of the write below.
  next.seenFlagWriteError.reset();
  try {
    ref().read(prefsStoreProvider)->setBool(kPrefsTourWorkspaceIntroSeen.key, true);
  } catch (...) {
    // The person asked for the tour to go; it goes. Not having the flag only
    // means that it shows again at the next start.
    logSaveFailure("the tour's seen flag was not saved", std::current_exception());
    next.seenFlagWriteError = describeError(std::current_exception());
  }
  // The step and pendingTabId stay as they were, so the tab can still be found for the cleanup;
  // the dialog handle is let go.
  next.active = false;
  next.openedSettings.reset();
  setState(std::move(next));
}

void WorkspaceTourNotifier::notePendingTab(int id) {
  // The first tab wins: it moves the step to picker, so a second report, of the same tab or
  // another, is ignored.
  if (!state().active || state().step != Step::newTab) return;
  WorkspaceTourState next = state();
  next.step = Step::picker;
  next.pendingTabId = id;
  setState(std::move(next));
}

void WorkspaceTourNotifier::noteOpenedSettings(std::shared_ptr<TourDialogHandle> dialog) {
  if (!state().active) return;
  WorkspaceTourState next = state();
  next.openedSettings = std::move(dialog);
  setState(std::move(next));
}

void WorkspaceTourNotifier::clearSeenFlagWriteError() {
  const WorkspaceTourState& now = state();
  if (!now.seenFlagWriteError) return;
  // The values follow the order in which the struct declares its fields; a field added there must
  // be added here, or clearing the error would reset it.
  setState(WorkspaceTourState{now.active, now.step, now.pendingTabId, now.openedSettings, now.waitingForWorkspace,
                              std::nullopt});
}

void WorkspaceTourNotifier::onTabsChanged(const WorkspaceTabsState& tabs) {
  // The order is kept up to date even while the tour is idle, so a tab opened before the newTab
  // step is not taken for the one opened during it.
  const std::vector<int> previous = std::exchange(lastTabOrder_, tabs.tabOrder);
  if (!state().active || state().step != Step::newTab) return;
  // From {1, 2} to {1, 2, 5} the new tab is 5. Closing or reordering tabs brings no new id and
  // leaves the step alone.
  for (int id : tabs.tabOrder) {
    if (std::find(previous.begin(), previous.end(), id) == previous.end()) {
      notePendingTab(id);
      return;
    }
  }
}

WorkspaceTourTarget workspaceTourTargetForStep(WorkspaceTourStep step) {
  switch (step) {
    case Step::menu:
      return WorkspaceTourTarget::menuButton;
    case Step::newTab:
      return WorkspaceTourTarget::newTabButton;
    case Step::picker:
      return WorkspaceTourTarget::newTabPicker;
    case Step::startup:
      break;
  }
  return WorkspaceTourTarget::startupTabSetting;
}

WorkspaceTourTransition workspaceTourTransition(const std::optional<WorkspaceTourState>& previous,
                                                const WorkspaceTourState& next) {
  // No previous state counts as inactive, so a first state that is already active is a new run.
  const bool wasActive = previous && previous->active;
  WorkspaceTourTransition transition;
  transition.ended = wasActive && !next.active;
  transition.newRun = next.active && !wasActive;
  // previous->step is read only when wasActive holds, which implies that there is a previous
  // state. Picker to startup gives true, startup to startup false.
  transition.enteredStartup =
      next.active && next.step == Step::startup && (!wasActive || previous->step != Step::startup);
  return transition;
}

// Pass a state that still holds openedSettings: close() clears it, so the state after the end no
// longer leads to the dialog.
WorkspaceTourCleanup workspaceTourCleanup(const WorkspaceTourState& ended, const WorkspaceTabsState& tabs) {
  WorkspaceTourCleanup cleanup;
  cleanup.closeSettings = ended.openedSettings && ended.openedSettings->isOpen();
  if (ended.pendingTabId) {
    const WorkspaceTab* tab = tabs.tab(*ended.pendingTabId);
    // A tab that is gone needs nothing, and one that is no longer pending has been put to use and
    // stays. The size test keeps the tab set from being emptied.
    if (tab && tab->kind == WorkspaceTabKind::pending && tabs.tabsById.size() > 1) cleanup.closeTabId = tab->id;
  }
  return cleanup;
}

void runWorkspaceTourCleanup(const WorkspaceTourState& ended, Container& container) {
  // Both decisions are made before anything closes, so closing the dialog cannot change which tab
  // is chosen.
  const WorkspaceTourCleanup cleanup = workspaceTourCleanup(ended, container.read(workspaceTabsProvider));
  if (cleanup.closeSettings) ended.openedSettings->close();
  if (cleanup.closeTabId) container.notifier(workspaceTabsProvider).closeTab(*cleanup.closeTabId);
}

WorkspaceTourCard workspaceTourCard(const AppLocalizations& l10n, WorkspaceTourStep step) {
  switch (step) {
    case Step::menu:
      return {l10n.tourMenuTitle(), l10n.tourMenuBody(), l10n.dialogClose(), true, l10n.tourNext()};
    case Step::newTab:
      // No button and no label here, in step with next(), which does nothing in this step.
      return {l10n.tourNewTabTitle(), l10n.tourNewTabBody(), l10n.dialogClose(), false, {}};
    case Step::picker:
      return {l10n.tourPickerTitle(), l10n.tourPickerBody(), l10n.dialogClose(), true, l10n.tourNext()};
    case Step::startup:
      break;
  }
  return {l10n.tourStartupTitle(), l10n.tourStartupBody(), l10n.dialogClose(), true, l10n.tourFinish()};
}

}  // namespace lumenar
