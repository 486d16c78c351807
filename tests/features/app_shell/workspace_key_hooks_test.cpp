/*
 * Checks how a key press becomes a workspace command and how that command changes the open tabs.
 * decideWorkspaceKey takes an event, a repeat flag and a tour flag, and gives a decision with two
 * parts: whether the press is claimed and which command follows. runWorkspaceTabCommand then
 * applies a tab command to the notifier and returns whether it was one. The two stages are tested
 * apart, so the key tables need no container or event loop.
 */
#include "features/app_shell/models/workspace_key_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/manual_event_loop.h"

namespace lumenar {
namespace {

using K = LogicalKey;
using C = WorkspaceKeyCommand;

KeyDownEvent press(K key, std::string label, HeldKeys held) { return {key, std::move(label), held}; }
// The key is K::other, so only the label tells one letter from another.
KeyDownEvent letter(const char* l, HeldKeys held) { return {K::other, l, held}; }

const HeldKeys kCtrl{K::controlLeft};
// Right Control here, left Control in kCtrl: together they show that either side counts.
const HeldKeys kCtrlShift{K::controlRight, K::shiftLeft};

TEST(WorkspaceKeyHooks, WhatEachKeyDoes) {
  struct Case {
    const char* name;
    KeyDownEvent event;
    WorkspaceKeyDecision decision;
  };
  // Modifiers are judged per command. F1 is claimed bare but not with Control, Shift or Meta; Alt
  // stops Control+K but not Control+W; Shift gives K another command while T keeps its own. With
  // Shift held the label is a capital, so "k" and "K" must both match.
  const Case cases[] = {
      {"F1", press(K::f1, "", {}), {true, C::openUserGuide}},
      {"Ctrl+F1", press(K::f1, "", kCtrl), {false, C::none}},
      {"Shift+F1", press(K::f1, "", {K::shiftRight}), {false, C::none}},
      {"Meta+F1", press(K::f1, "", {K::metaLeft}), {false, C::none}},
      {"Ctrl+K", letter("k", kCtrl), {true, C::togglePalette}},
      {"Ctrl+Shift+K", letter("K", kCtrlShift), {true, C::toggleShortcuts}},
      {"Ctrl+Alt+K", letter("k", {K::controlLeft, K::altLeft}), {false, C::none}},
      {"K", letter("k", {}), {false, C::none}},
      {"Ctrl+T", letter("t", kCtrl), {true, C::newSearchTab}},
      {"Ctrl+Shift+T", letter("T", kCtrlShift), {true, C::newSearchTab}},
      {"Ctrl+N", letter("n", kCtrl), {true, C::newPendingTab}},
      {"Ctrl+W", letter("w", kCtrl), {true, C::closeActiveTab}},
      {"Ctrl+Alt+W", letter("w", {K::controlLeft, K::altRight}), {true, C::closeActiveTab}},
      {"Ctrl+Tab", press(K::tab, "", kCtrl), {true, C::nextTab}},
      {"Ctrl+Shift+Tab", press(K::tab, "", kCtrlShift), {true, C::previousTab}},
      {"Ctrl+PageDown", press(K::pageDown, "", kCtrl), {true, C::nextTab}},
      {"Ctrl+Shift+PageUp", press(K::pageUp, "", kCtrlShift), {true, C::previousTab}},
      {"Tab", press(K::tab, "", {}), {false, C::none}},
      {"Ctrl+F", letter("f", kCtrl), {false, C::none}},
      {"Meta+T", letter("t", {K::metaLeft}), {false, C::none}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decideWorkspaceKey(c.event, false, false), c.decision);
  }
}

TEST(WorkspaceKeyHooks, RepeatsAreNeverClaimed) {
  // Both presses are claimed in the table above, so the repeat flag alone makes the difference
  // here.
  EXPECT_EQ(decideWorkspaceKey(press(K::tab, "", kCtrl), true, false), WorkspaceKeyDecision{});
  EXPECT_EQ(decideWorkspaceKey(press(K::f1, "", {}), true, false), WorkspaceKeyDecision{});
}

TEST(WorkspaceKeyHooks, TheTourSwallowsTheTabChordsOnly) {
  for (const KeyDownEvent& event : {letter("t", kCtrl), letter("n", kCtrl), letter("w", kCtrl),
                                     press(K::tab, "", kCtrl), press(K::pageDown, "", kCtrl),
                                     press(K::pageUp, "", kCtrlShift)}) {
    // Claimed with no command is not the default decision: the press is taken, yet there is
    // nothing to run.
    EXPECT_EQ(decideWorkspaceKey(event, false, true), (WorkspaceKeyDecision{true, C::none}));
  }
  EXPECT_EQ(decideWorkspaceKey(letter("k", kCtrl), false, true), (WorkspaceKeyDecision{true, C::togglePalette}));
  EXPECT_EQ(decideWorkspaceKey(press(K::f1, "", {}), false, true), (WorkspaceKeyDecision{true, C::openUserGuide}));
  EXPECT_EQ(decideWorkspaceKey(letter("f", kCtrl), false, true), WorkspaceKeyDecision{});
}

TEST(WorkspaceKeyHooks, TabCommandsRunOnTheTabSet) {
  ManualEventLoop loop;
  Container container(loop);
  auto& tabs = container.notifier(workspaceTabsProvider);
  // Starting from search tab 1, the two new tabs get ids 2 and 3, and 3 is active. One step back
  // selects 2, one step forward selects 3 again, and the close removes 3, which leaves [1, 2].
  EXPECT_TRUE(runWorkspaceTabCommand(C::newSearchTab, tabs));
  EXPECT_TRUE(runWorkspaceTabCommand(C::newPendingTab, tabs));
  EXPECT_TRUE(runWorkspaceTabCommand(C::previousTab, tabs));
  EXPECT_EQ(container.read(workspaceTabsProvider).activeTabId, 2);
  EXPECT_TRUE(runWorkspaceTabCommand(C::nextTab, tabs));
  EXPECT_TRUE(runWorkspaceTabCommand(C::closeActiveTab, tabs));
  const WorkspaceTabsState state = container.read(workspaceTabsProvider);
  EXPECT_EQ(state.tabOrder, (std::vector<int>{1, 2}));
  EXPECT_EQ(state.tab(2)->kind, WorkspaceTabKind::search);
  // False means the command is not one for the tabs.
  EXPECT_FALSE(runWorkspaceTabCommand(C::togglePalette, tabs));
  EXPECT_FALSE(runWorkspaceTabCommand(C::none, tabs));
  // Control+W on the only tab leaves a fresh pending tab.
  runWorkspaceTabCommand(C::closeActiveTab, tabs);
  // The close before this one left [1]. Ids 1 to 3 are used up, so the replacement tab gets 4.
  runWorkspaceTabCommand(C::closeActiveTab, tabs);
  EXPECT_EQ(container.read(workspaceTabsProvider), WorkspaceTabsState::single(4));
}

}  // namespace
}  // namespace lumenar
