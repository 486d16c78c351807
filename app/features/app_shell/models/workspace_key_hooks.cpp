/*
 * Splits key handling into a decision without side effects and a step that acts on the tabs.
 * decideWorkspaceKey tests F1 first, then the palette chord, then the tab chords, and the first
 * match decides. The command of its result can then be given to runWorkspaceTabCommand.
 */
#include "features/app_shell/models/workspace_key_hooks.h"

#include "core/shortcuts/primary_modifier.h"

namespace lumenar {

namespace {

using K = LogicalKey;
using Command = WorkspaceKeyCommand;

bool shiftHeld(const HeldKeys& held) { return held.contains(K::shiftLeft) || held.contains(K::shiftRight); }
bool altHeld(const HeldKeys& held) { return held.contains(K::altLeft) || held.contains(K::altRight); }
bool metaHeld(const HeldKeys& held) { return held.contains(K::metaLeft) || held.contains(K::metaRight); }

// The ASCII letter a key types, in lower case; 0 for anything else.
char letterOf(const KeyDownEvent& event) {
  // The size counts bytes, so a label of several bytes gives 0, as do keys that have a LogicalKey
  // of their own.
  if (event.key != K::other || event.label.size() != 1) return 0;
  const char c = event.label[0];
  if (c >= 'a' && c <= 'z') return c;
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return 0;
}

WorkspaceKeyDecision claim(Command command) { return {true, command}; }

}  // namespace

WorkspaceKeyDecision decideWorkspaceKey(const KeyDownEvent& event, bool repeat, bool tourActive) {
  if (repeat) return {};
  const HeldKeys& held = event.held;
  const bool control = primaryModifierIsPressed(held);
  if (event.key == K::f1) {
    // F1 together with a modifier is left unclaimed and goes on to the focused control.
    const bool bare = !control && !metaHeld(held) && !altHeld(held) && !shiftHeld(held);
    return bare ? claim(Command::openUserGuide) : WorkspaceKeyDecision{};
  }
  if (!control) return {};
  const char letter = letterOf(event);
  if (letter == 'k' && !altHeld(held)) {
    return claim(shiftHeld(held) ? Command::toggleShortcuts : Command::togglePalette);
  }
  const bool tabChord = letter == 't' || letter == 'n' || letter == 'w' || event.key == K::tab ||
                        event.key == K::pageDown || event.key == K::pageUp;
  if (!tabChord) return {};
  // This has to follow the tabChord test: an unrelated Control chord must still pass unclaimed
  // during the tour. A claim with no command swallows the key, while an empty decision lets it
  // through.
  if (tourActive) return claim(Command::none);
  if (letter == 't') return claim(Command::newSearchTab);
  if (letter == 'n') return claim(Command::newPendingTab);
  if (letter == 'w') return claim(Command::closeActiveTab);
  // Among the tab chords, Shift changes the meaning of Tab alone; Control+Shift+T opens a search
  // tab just as Control+T does.
  if (event.key == K::tab) return claim(shiftHeld(held) ? Command::previousTab : Command::nextTab);
  // Only Page Down and Page Up can get this far.
  return claim(event.key == K::pageDown ? Command::nextTab : Command::previousTab);
}

bool runWorkspaceTabCommand(WorkspaceKeyCommand command, WorkspaceTabsNotifier& tabs) {
  switch (command) {
    case Command::newSearchTab:
      tabs.newTab(WorkspaceTabKind::search);
      return true;
    case Command::newPendingTab:
      tabs.newTabPending();
      return true;
    case Command::closeActiveTab:
      tabs.closeActiveTab();
      return true;
    case Command::nextTab:
      tabs.selectRelative(1);
      return true;
    case Command::previousTab:
      tabs.selectRelative(-1);
      return true;
    // A command added to the enum also ends here until it is given a case.
    default:
      return false;
  }
}

}  // namespace lumenar
