// The first-run tour over the workspace: it shows on a fresh start and not
// after it was closed, its coach marks point at the named controls and move
// the tour on, a failed write of its seen flag still ends it (with a toast),
// and a dialog over the workspace at start delays it instead of losing it.

#include <gtkmm/button.h>

#include <filesystem>

#include "features/app_shell/widgets/tour_coach_mark_layer.h"
#include "widgets/assist_covering_dialog.h"
#include "widgets/assist_fixture.h"

namespace lumenar {
namespace {

using testing::AssistWidgetTest;

class TourCoachMarksTest : public AssistWidgetTest {
 protected:
  bool tourShown() { return !testing::findAllByName(*stack_, "tour-coach-marks").empty(); }
  std::string cardTitle() { return testing::find<Gtk::Label>(*stack_, "tour-title").get_text(); }
  TourCoachMarkLayer& layer() { return testing::find<TourCoachMarkLayer>(*stack_, "tour-coach-marks"); }
  void click(const std::string& name) {
    testing::Pointer(*shown_).click(testing::find(*stack_, name));
    settle();
  }
  // A control the tour points at, as the chrome bar names it.
  Gtk::Button& addTarget(const std::string& name) {
    auto* button = Gtk::make_managed<Gtk::Button>(name);
    button->set_name(name);
    button->set_halign(Gtk::ALIGN_START);
    button->set_valign(Gtk::ALIGN_START);
    workspace_->tabArea().add(*button, name);
    button->show();
    workspace_->tabArea().set_visible_child(*button);
    settle();
    return *button;
  }
};

TEST_F(TourCoachMarksTest, AFreshStartShowsTheTourAndClosingItKeepsItAway) {
  showWorkspace("");
  ASSERT_TRUE(settleUntil([&] { return tourShown(); }));
  EXPECT_EQ(cardTitle(), "This is the main menu");
  EXPECT_FALSE(stack_->shortcutsBlocked()) << "Ctrl+K and F1 still work during the tour";
  click("tour-close");
  EXPECT_FALSE(tourShown());
  EXPECT_NE(folder_.read("conf/settings.json").find("\"tour.workspaceIntroSeen\": true"), std::string::npos)
      << folder_.read("conf/settings.json");

  showWorkspace("");  // the same data folder, started again
  settle();
  settle();
  EXPECT_FALSE(tourShown());
  container_->notifier(workspaceTourProvider).replay();
  settle();
  ASSERT_TRUE(tourShown());
  EXPECT_EQ(cardTitle(), "This is the main menu");
}

TEST_F(TourCoachMarksTest, TheStepsFollowTheirControls) {
  showWorkspace("");
  ASSERT_TRUE(settleUntil([&] { return tourShown(); }));
  Gtk::Button& menu = addTarget("menuButton");
  ASSERT_TRUE(settleUntil([&] { return layer().targetRect().has_value(); }));
  int x = 0;
  int y = 0;
  menu.translate_coordinates(layer(), 0, 0, x, y);
  EXPECT_EQ(layer().targetRect()->x, x);
  EXPECT_EQ(layer().targetRect()->width, menu.get_allocated_width());

  click("tour-next");
  EXPECT_EQ(cardTitle(), "Open a new tab");
  EXPECT_FALSE(testing::find(*stack_, "tour-next").get_visible()) << "the newTab step is left by opening a tab";
  addTarget("newTabButton");
  ASSERT_TRUE(settleUntil([&] { return layer().targetRect().has_value(); }));
  const std::size_t tabs = container_->read(workspaceTabsProvider).tabOrder.size();
  // Any way of opening a tab moves the tour on.
  container_->notifier(workspaceTabsProvider).newTabPending();
  settle();
  EXPECT_EQ(container_->read(workspaceTabsProvider).tabOrder.size(), tabs + 1);
  EXPECT_EQ(cardTitle(), "Three modes");
  EXPECT_FALSE(layer().targetRect()) << "no picker is named: the card shows without a spotlight";

  click("tour-next");
  EXPECT_EQ(cardTitle(), "Tab on startup");
  EXPECT_EQ(settingsOpened_, std::vector<SettingsDestination>{SettingsDestination::general});
  EXPECT_EQ(testing::find<Gtk::Button>(*stack_, "tour-next").get_label(), "Finish");
  click("tour-next");
  EXPECT_FALSE(tourShown());
  EXPECT_EQ(container_->read(workspaceTabsProvider).tabOrder.size(), tabs) << "the tour's pending tab is closed";
}

TEST_F(TourCoachMarksTest, AFailedSeenWriteStillEndsTheTourWithAToast) {
  showWorkspace("");
  ASSERT_TRUE(settleUntil([&] { return tourShown(); }));
  // The settings file can no longer be replaced.
  std::filesystem::remove(folder_.path("conf/settings.json"));
  std::filesystem::create_directories(folder_.path("conf/settings.json/keep"));
  click("tour-close");
  EXPECT_FALSE(tourShown());
  EXPECT_FALSE(container_->read(workspaceTourProvider).active);
  EXPECT_FALSE(stack_->shortcutsBlocked()) << "the workspace is not left blocked";
  ASSERT_FALSE(testing::findAllByName(*stack_, "tour-toast").empty());
  EXPECT_EQ(testing::find<Gtk::Label>(*stack_, "tour-toast").get_text(),
            "The tour will show again at the next start: its setting could not be saved.");
}

TEST_F(TourCoachMarksTest, ADialogOverTheWorkspaceAtStartDelaysTheTour) {
  // The dialog is up before the workspace's first frame, as a start-up
  // dialog is.
  showWorkspace("", [&] { testing::showCoveringDialog(*workspace_); });
  for (int frame = 0; frame < 20; ++frame) settle();
  EXPECT_FALSE(tourShown()) << "nothing over a dialog";
  ASSERT_TRUE(testing::closeTopDialog(*stack_));
  ASSERT_TRUE(settleUntil([&] { return tourShown(); })) << "the tour starts once the workspace is on top";
  EXPECT_EQ(cardTitle(), "This is the main menu");
}

TEST(TourCardPlacementTest, BelowAboveAndInsideTheWindow) {
  struct Case {
    const char* name;
    double width, height;
    TourRect spot;
    double gap;
    TourRect card;
  };
  const Case cases[] = {
      {"below, centred on the control", 1280, 720, {600, 40, 80, 40}, 16, {460, 96, 360, 0}},
      {"above when a card would not fit below", 1280, 720, {600, 600, 80, 40}, 16, {460, 424, 360, 0}},
      {"kept off the left edge", 1280, 720, {0, 0, 40, 40}, 16, {16, 56, 360, 0}},
      {"kept off the right edge", 1280, 720, {1240, 0, 40, 40}, 44, {904, 84, 360, 0}},
      {"narrow window", 300, 720, {100, 0, 40, 40}, 16, {16, 56, 280, 0}},
      {"window too low for the card", 800, 150, {100, 0, 40, 40}, 16, {16, 16, 360, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tourCardPlacement(c.width, c.height, c.spot, c.gap), c.card) << c.name;
  }
}

}  // namespace
}  // namespace lumenar
