#pragma once

// The first-run tour's state: four coach marks over the workspace, shown one
// after the other. It starts by itself until the person has closed or
// finished it once (the preference "tour.workspaceIntroSeen"), and can be
// replayed. Only the seen flag is kept; the rest lives in memory.
//
// Two promises beyond the plain steps:
// - Ending the tour (Close, Finish) always ends it, whatever happens to the
//   write of the seen flag; a failed write is kept in the state for a toast,
//   and the tour simply shows again at the next start.
// - A start that finds a dialog above the workspace waits, however long,
//   until the workspace is the top layer again (workspaceOnTopProvider),
//   rather than giving up.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/state/container.h"
#include "core/workspace/workspace_tabs_state.h"
#include "core/workspace/workspace_tour_targets.h"
#include "l10n/app_localizations.h"

namespace lumenar {

enum class WorkspaceTourStep { menu, newTab, picker, startup };

// The settings dialog that the tour opened for its last step, as the tour
// sees it: the dialog layer implements it.
class TourDialogHandle {
 public:
  virtual ~TourDialogHandle() = default;
  virtual bool isOpen() const = 0;
  virtual void close() = 0;
};

struct WorkspaceTourState {
  bool active = false;
  // Shown while active; kept after the end.
  WorkspaceTourStep step = WorkspaceTourStep::menu;
  // The tab opened during the newTab step.
  std::optional<int> pendingTabId;
  std::shared_ptr<TourDialogHandle> openedSettings;
  // Started while something covered the workspace: becomes active once the
  // workspace is on top.
  bool waitingForWorkspace = false;
  // Why the last end could not write the seen flag; none when it could.
  std::optional<std::string> seenFlagWriteError;

  bool operator==(const WorkspaceTourState&) const = default;
};

class WorkspaceTourNotifier : public Notifier<WorkspaceTourState> {
 public:
  WorkspaceTourState build() override;

  // At start-up: unless the seen flag is true, starts at `menu`, or waits
  // for the workspace to be on top.
  void startIfNeeded();
  // While inactive: starts at `menu`, without reading or changing the flag.
  void replay();
  // menu → newTab; newTab stays (left only by opening a tab); picker →
  // startup; startup → close.
  void next();
  // Writes true under the seen flag, then ends the tour even when the write
  // failed.
  void close();
  // While active in the newTab step: the tab that was opened.
  void notePendingTab(int id);
  // While active: the settings dialog opened for the startup step.
  void noteOpenedSettings(std::shared_ptr<TourDialogHandle> dialog);
  // The toast about a failed write has been shown.
  void clearSeenFlagWriteError();

 private:
  void onTabsChanged(const WorkspaceTabsState& tabs);
  void onWorkspaceOnTop(bool onTop);

  std::vector<int> lastTabOrder_;
};

inline constexpr auto workspaceTourProvider = makeNotifierProvider<WorkspaceTourNotifier>("workspaceTourProvider");

// The control each step points at.
WorkspaceTourTarget workspaceTourTargetForStep(WorkspaceTourStep step);

// What changed between two states the host has seen.
struct WorkspaceTourTransition {
  // Active before, inactive now: clean up and remove the layer.
  bool ended = false;
  // Active now, not before: a new run.
  bool newRun = false;
  // Now in the startup step, not before: open the settings dialog at General.
  bool enteredStartup = false;

  bool operator==(const WorkspaceTourTransition&) const = default;
};

WorkspaceTourTransition workspaceTourTransition(const std::optional<WorkspaceTourState>& previous,
                                                const WorkspaceTourState& next);

// What ending a run leaves behind to close: the settings dialog the tour
// opened while it is still open, and the tab opened in the newTab step while
// it is still pending and not the only tab.
struct WorkspaceTourCleanup {
  bool closeSettings = false;
  std::optional<int> closeTabId;

  bool operator==(const WorkspaceTourCleanup&) const = default;
};

WorkspaceTourCleanup workspaceTourCleanup(const WorkspaceTourState& ended, const WorkspaceTabsState& tabs);

// Carries the cleanup out on the tab set and the dialog.
void runWorkspaceTourCleanup(const WorkspaceTourState& ended, Container& container);

// The texts of a step's card. The newTab step has no "Next": it is left by
// opening a tab.
struct WorkspaceTourCard {
  std::string title;
  std::string body;
  std::string closeLabel;
  bool showNext = true;
  // "Finish" on the last step, else "Next".
  std::string nextLabel;

  bool operator==(const WorkspaceTourCard&) const = default;
};

WorkspaceTourCard workspaceTourCard(const AppLocalizations& l10n, WorkspaceTourStep step);

}  // namespace lumenar
