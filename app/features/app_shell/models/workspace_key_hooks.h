#pragma once

// What the workspace's global key handler does with a key press, whatever
// control has the focus: the user guide (F1), the palette and the shortcuts
// sheet (Control+K, Control+Shift+K), and the tab chords. It tests the keys
// itself rather than reading the shortcut table; the chords are the table's
// workspace rows. While the first-run tour runs, the tab chords are claimed
// and do nothing, so that the tour's tabs stay as the tour expects.

#include "core/shortcuts/key_event.h"
#include "core/workspace/workspace_tabs_provider.h"

namespace lumenar {

enum class WorkspaceKeyCommand {
  none,
  openUserGuide,
  togglePalette,
  toggleShortcuts,
  newSearchTab,
  newPendingTab,
  closeActiveTab,
  nextTab,
  previousTab,
};

struct WorkspaceKeyDecision {
  // A claimed key does not reach the focused control (other global handlers
  // still see it).
  bool claimed = false;
  WorkspaceKeyCommand command = WorkspaceKeyCommand::none;

  bool operator==(const WorkspaceKeyDecision&) const = default;
};

// `repeat` is a held key's auto-repeat: never claimed, so a held Control+Tab
// moves one tab only. Letters are told by what they type, in either case.
WorkspaceKeyDecision decideWorkspaceKey(const KeyDownEvent& event, bool repeat, bool tourActive);

// Runs the tab commands on the tab set (new tabs go to the end of the strip);
// returns false for the other commands, which belong to the desktop assistant.
bool runWorkspaceTabCommand(WorkspaceKeyCommand command, WorkspaceTabsNotifier& tabs);

}  // namespace lumenar
