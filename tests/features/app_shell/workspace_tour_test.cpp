/*
 * Checks the guided tour of the workspace: when it starts, how it moves through its four steps,
 * what it stores and what it tidies up at the end. The notifier keeps the tour state and also
 * reacts to two other providers, the open tabs and whether the workspace is on top; those changes
 * arrive when the loop runs, so tests drain it before reading the result. Ending a tour stores a
 * flag that stops later automatic starts. Cleanup works from the state taken before the end,
 * because ending drops the dialog handle.
 */
#include "features/app_shell/providers/workspace_tour_provider.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/workspace/workspace_tabs_provider.h"
#include "features/app_shell/providers/workspace_layers_provider.h"
#include "features/settings/providers/prefs_fixture.h"
#include "features/settings/repositories/prefs_keys.h"

namespace lumenar {
namespace {

using Step = WorkspaceTourStep;

// Stands in for an open settings dialog and counts how often it is closed.
class FakeDialog final : public TourDialogHandle {
 public:
  bool isOpen() const override { return open; }
  void close() override {
    open = false;
    ++closes;
  }
  bool open = true;
  int closes = 0;
};

class WorkspaceTourTest : public ::testing::Test {
 protected:
  explicit WorkspaceTourTest(const std::string& json = "") : prefs_(json) {}
  WorkspaceTourNotifier& tour() { return prefs_.container().notifier(workspaceTourProvider); }
  WorkspaceTourState state() { return prefs_.container().read(workspaceTourProvider); }
  WorkspaceTabsNotifier& tabs() { return prefs_.container().notifier(workspaceTabsProvider); }
  void drain() { prefs_.loop().drain(); }
  // Reads from a reopened store, so it shows what was really written and not just what the running
  // notifier holds. Empty means the flag was not stored.
  std::optional<bool> storedSeen() { return prefs_.reopened()->getBool(kPrefsTourWorkspaceIntroSeen.key); }

  PrefsFixture prefs_;
};

TEST_F(WorkspaceTourTest, AFreshDataFolderStartsAtTheMenuAndCloseIsRemembered) {
  tour().startIfNeeded();
  EXPECT_TRUE(state().active);
  EXPECT_EQ(state().step, Step::menu);
  tour().close();
  EXPECT_FALSE(state().active);
  EXPECT_EQ(storedSeen(), true);
  // The flag just stored keeps this call from starting the tour again.
  tour().startIfNeeded();
  EXPECT_FALSE(state().active);
  // Replay still shows it, from the menu, without touching the flag.
  tour().replay();
  EXPECT_TRUE(state().active);
  EXPECT_EQ(state().step, Step::menu);
}

class SeenTourTest : public WorkspaceTourTest {
 protected:
  SeenTourTest() : WorkspaceTourTest(R"({"tour.workspaceIntroSeen": true})") {}
};

TEST_F(SeenTourTest, ASeenTourDoesNotStartByItself) {
  tour().startIfNeeded();
  EXPECT_FALSE(state().active);
}

class OddFlagTourTest : public WorkspaceTourTest {
 protected:
  // The value is the text "true" and not a JSON boolean.
  OddFlagTourTest() : WorkspaceTourTest(R"({"tour.workspaceIntroSeen": "true"})") {}
};

TEST_F(OddFlagTourTest, ANonBoolFlagCountsAsNotSeen) {
  tour().startIfNeeded();
  EXPECT_TRUE(state().active);
}

TEST_F(WorkspaceTourTest, TheStepsInOrder) {
  tour().startIfNeeded();
  tour().next();
  EXPECT_EQ(state().step, Step::newTab);
  tour().next();  // the newTab step is left only by opening a tab
  EXPECT_EQ(state().step, Step::newTab);
  drain();
  tabs().newTabPending();
  // The tour learns of the new tab when the loop runs, so the step is read only after this.
  drain();
  EXPECT_EQ(state().step, Step::picker);
  // Tab 1 was there from the start, so the tab opened for the tour is 2.
  EXPECT_EQ(state().pendingTabId, 2);
  tour().next();
  EXPECT_EQ(state().step, Step::startup);
  auto dialog = std::make_shared<FakeDialog>();
  tour().noteOpenedSettings(dialog);
  EXPECT_EQ(state().openedSettings, dialog);
  tour().next();  // Finish
  // Finishing clears the active flag and the dialog handle but keeps the step and the tab id.
  EXPECT_FALSE(state().active);
  EXPECT_EQ(state().step, Step::startup);
  EXPECT_EQ(state().pendingTabId, 2);
  EXPECT_EQ(state().openedSettings, nullptr);
  EXPECT_EQ(storedSeen(), true);
}

TEST_F(WorkspaceTourTest, AnyNewTabMovesTheNewTabStepOn) {
  tour().replay();
  tour().next();
  drain();
  // A search tab through the palette: the tour takes its id although it is
  // not pending.
  tabs().newTab(WorkspaceTabKind::search);
  drain();
  EXPECT_EQ(state().step, Step::picker);
  EXPECT_EQ(state().pendingTabId, 2);
  // Tabs opened later change nothing.
  tabs().newTabPending();
  drain();
  EXPECT_EQ(state().pendingTabId, 2);
}

TEST_F(WorkspaceTourTest, RequestsThatDoNotFitAreIgnored) {
  // No tour is running, so all four requests leave the default state. Closing must not store the
  // flag either, or the first automatic start would be lost.
  tour().next();
  tour().close();
  tour().notePendingTab(3);
  tour().noteOpenedSettings(std::make_shared<FakeDialog>());
  EXPECT_EQ(state(), WorkspaceTourState{});
  EXPECT_EQ(storedSeen(), std::nullopt);
  tour().replay();
  tour().notePendingTab(3);  // not in the newTab step
  EXPECT_EQ(state().pendingTabId, std::nullopt);
  tour().next();
  tour().replay();  // while running
  // A second replay does not go back to the menu step.
  EXPECT_EQ(state().step, Step::newTab);
}

TEST_F(WorkspaceTourTest, AFailedWriteStillEndsTheTourAndIsReported) {
  tour().startIfNeeded();
  tour().next();
  // Makes the store refuse the flag that close() is about to write.
  prefs_.store().failWrites = true;
  tour().close();
  EXPECT_FALSE(state().active);
  // The error stays in the state until it is cleared, so it can be shown after the tour has gone.
  EXPECT_EQ(state().seenFlagWriteError, "disk full");
  EXPECT_EQ(storedSeen(), std::nullopt);
  AppLocalizations l10n(AppLocale::en);
  EXPECT_EQ(l10n.tourSeenNotSaved(), "The tour will show again at the next start: its setting could not be saved.");
  tour().clearSeenFlagWriteError();
  EXPECT_EQ(state().seenFlagWriteError, std::nullopt);
  // Nothing stays blocked: it can be replayed and closed again.
  prefs_.store().failWrites = false;
  tour().replay();
  EXPECT_TRUE(state().active);
  tour().close();
  EXPECT_EQ(state().seenFlagWriteError, std::nullopt);
  EXPECT_EQ(storedSeen(), true);
}

TEST_F(WorkspaceTourTest, ADialogOverTheWorkspaceDelaysTheStartForAsLongAsItStays) {
  prefs_.container().set(workspaceOnTopProvider, false);
  // With a dialog on top the request is remembered as waiting and not dropped.
  tour().startIfNeeded();
  EXPECT_FALSE(state().active);
  EXPECT_TRUE(state().waitingForWorkspace);
  // However many frames pass, it keeps waiting.
  for (int i = 0; i < 50; ++i) drain();
  tour().startIfNeeded();
  EXPECT_TRUE(state().waitingForWorkspace);
  prefs_.container().set(workspaceOnTopProvider, true);
  // The workspace is on top again; the waiting tour starts by itself, with no further call to
  // startIfNeeded.
  drain();
  EXPECT_TRUE(state().active);
  EXPECT_FALSE(state().waitingForWorkspace);
  EXPECT_EQ(state().step, Step::menu);
  // A later dialog and its closing do not restart a closed tour.
  tour().close();
  prefs_.container().set(workspaceOnTopProvider, false);
  drain();
  prefs_.container().set(workspaceOnTopProvider, true);
  drain();
  // The wait ended when the tour first started, so coming back on top has nothing left to start.
  EXPECT_FALSE(state().active);
}

TEST_F(WorkspaceTourTest, CleanupClosesWhatTheTourLeftOpen) {
  tour().replay();
  tour().next();
  drain();
  tabs().newTabPending();  // 2
  drain();
  tour().next();
  auto dialog = std::make_shared<FakeDialog>();
  tour().noteOpenedSettings(dialog);
  // Taken before close(), which clears openedSettings; with the later state the cleanup could not
  // find the dialog.
  const WorkspaceTourState running = state();
  tour().close();
  // The flags tell, in order, that the tour ended, that it started and that its step changed.
  EXPECT_EQ(workspaceTourTransition(running, state()), (WorkspaceTourTransition{true, false, false}));
  // The plan says whether to close the dialog and which tab to close; it changes nothing until
  // runWorkspaceTourCleanup carries it out.
  EXPECT_EQ(workspaceTourCleanup(running, prefs_.container().read(workspaceTabsProvider)),
            (WorkspaceTourCleanup{true, 2}));
  runWorkspaceTourCleanup(running, prefs_.container());
  EXPECT_EQ(dialog->closes, 1);
  const WorkspaceTabsState tabsNow = prefs_.container().read(workspaceTabsProvider);
  EXPECT_EQ(tabsNow.tabOrder, std::vector<int>{1});
  // The tab to the left becomes active, as closing any tab does.
  EXPECT_EQ(tabsNow.activeTabId, 1);
}

TEST_F(WorkspaceTourTest, CleanupLeavesAChosenKindTheOnlyTabAndAClosedDialog) {
  WorkspaceTourState ended;
  ended.pendingTabId = 2;
  auto closed = std::make_shared<FakeDialog>();
  closed->open = false;
  ended.openedSettings = closed;
  WorkspaceTabsState tabs = withNewTab(WorkspaceTabsState::initial(WorkspaceTabKind::search), WorkspaceTabKind::pending);
  // The dialog is already closed, so only tab 2 is left to close: it is still pending and tab 1 is
  // beside it.
  EXPECT_EQ(workspaceTourCleanup(ended, tabs), (WorkspaceTourCleanup{false, 2}));
  // Once a kind was chosen the tab is in use and stays.
  EXPECT_EQ(workspaceTourCleanup(ended, *withPendingResolved(tabs, 2, WorkspaceTabKind::reader)),
            WorkspaceTourCleanup{});
  // Closing the only tab would just put another pending tab in its place, so it is left alone.
  EXPECT_EQ(workspaceTourCleanup(ended, WorkspaceTabsState::single(2)), WorkspaceTourCleanup{});
  EXPECT_EQ(workspaceTourCleanup(WorkspaceTourState{}, tabs), WorkspaceTourCleanup{});
}

TEST(WorkspaceTourModel, TransitionsTargetsAndCards) {
  WorkspaceTourState menu;
  menu.active = true;
  WorkspaceTourState startup = menu;
  startup.step = Step::startup;
  // With no earlier state, an active tour counts as started, but its step does not count as
  // changed.
  EXPECT_EQ(workspaceTourTransition(std::nullopt, menu), (WorkspaceTourTransition{false, true, false}));
  EXPECT_EQ(workspaceTourTransition(menu, startup), (WorkspaceTourTransition{false, false, true}));
  EXPECT_EQ(workspaceTourTransition(startup, startup), WorkspaceTourTransition{});
  // The default state is inactive at the menu step, so going to an active startup step sets both
  // flags.
  EXPECT_EQ(workspaceTourTransition(WorkspaceTourState{}, startup), (WorkspaceTourTransition{false, true, true}));

  EXPECT_EQ(workspaceTourTargetForStep(Step::menu), WorkspaceTourTarget::menuButton);
  EXPECT_EQ(workspaceTourTargetForStep(Step::newTab), WorkspaceTourTarget::newTabButton);
  EXPECT_EQ(workspaceTourTargetForStep(Step::picker), WorkspaceTourTarget::newTabPicker);
  EXPECT_EQ(workspaceTourTargetForStep(Step::startup), WorkspaceTourTarget::startupTabSetting);
  const WorkspaceTourTargets targets;
  EXPECT_EQ(targets.nameOf(WorkspaceTourTarget::startupTabSetting), "startupTabSetting");

  const AppLocalizations en(AppLocale::en);
  EXPECT_EQ(workspaceTourCard(en, Step::menu),
            (WorkspaceTourCard{"This is the main menu",
                               "Actions, settings, Help (user guide, shortcuts, tour), About, and Quit.", "Close", true,
                               "Next"}));
  // This step is left by opening a tab and next() does nothing there, so the card offers no such
  // button.
  EXPECT_FALSE(workspaceTourCard(en, Step::newTab).showNext);
  // On the last step next() ends the tour, hence the different label.
  EXPECT_EQ(workspaceTourCard(en, Step::startup).nextLabel, "Finish");
  const AppLocalizations br(AppLocale::ptBr);
  EXPECT_EQ(workspaceTourCard(br, Step::newTab).title, "Abrir uma nova aba");
  EXPECT_EQ(workspaceTourCard(br, Step::picker).nextLabel, "Avançar");
}

}  // namespace
}  // namespace lumenar
