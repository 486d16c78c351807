// The first-run tour over the workspace: it shows on a fresh start and not
// after it was closed, its coach marks point at the named controls (the
// card's tail drawn up to them) and move the tour on, a failed write of its seen flag still ends it (with a toast),
// and a dialog over the workspace at start delays it instead of losing it.

#include <gtkmm/button.h>

#include <filesystem>

#include "core/theme/app_theme_stylesheet.h"
#include "core/theme/model/app_theme.h"
#include "core/widgets/theme_color_scheme.h"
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
  // What assistive tools read of the card: a dialog named by its title.
  std::string spokenCard() {
    AtkObject* card = gtk_widget_get_accessible(layer().card().gobj());
    EXPECT_EQ(atk_object_get_role(card), ATK_ROLE_DIALOG);
    const char* name = atk_object_get_name(card);
    return name ? name : "";
  }
  TourCoachMarkLayer& layer() { return testing::find<TourCoachMarkLayer>(*stack_, "tour-coach-marks"); }
  void click(const std::string& name) {
    testing::Pointer(*shown_).click(testing::find(*stack_, name));
    settle();
  }
  // The card stands where the placement rule puts it beside the spotlight.
  void expectCardBesideTarget(double gap) {
    ASSERT_TRUE(layer().targetRect());
    const Rect spot = layer().targetRect()->grown(6);
    const Rect want = tourCardPlacement(layer().get_allocated_width(), layer().get_allocated_height(), spot, gap);
    int x = 0;
    int y = 0;
    layer().card().translate_coordinates(layer(), 0, 0, x, y);
    EXPECT_EQ(x, static_cast<int>(want.x));
    EXPECT_EQ(y, static_cast<int>(want.y));
    EXPECT_EQ(layer().card().get_allocated_width(), static_cast<int>(want.width));
    EXPECT_LT(layer().card().get_allocated_height(), layer().get_allocated_height() / 2) << "the card is its own height";
  }
  // Waits for the spotlight to stand on the workspace's control of that name.
  bool spotlightMovesTo(const std::string& name) {
    Gtk::Widget& control = testing::find(*workspace_, name);
    return settleUntil([&] {
      int x = 0;
      int y = 0;
      control.translate_coordinates(layer(), 0, 0, x, y);
      return layer().targetRect() && layer().targetRect()->x == x;
    });
  }
  Rect cardRect() {
    int x = 0;
    int y = 0;
    layer().card().translate_coordinates(layer(), 0, 0, x, y);
    return {double(x), double(y), double(layer().card().get_allocated_width()),
            double(layer().card().get_allocated_height())};
  }
  testing::Rgb drawn(double x, double y) { return testing::pixelOf(layer(), int(x), int(y)); }
  testing::Rgb cardFill() {
    const Color fill = tourCardFill(themeColorSchemeOf(layer()));
    return {fill.red(), fill.green(), fill.blue()};
  }
};

double contrast(const testing::Rgb& a, const testing::Rgb& b) {
  auto luminance = [](const testing::Rgb& c) {
    return Color(0xFF000000u | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | std::uint32_t(c.b))
               .relativeLuminance() +
           0.05;
  };
  return std::max(luminance(a), luminance(b)) / std::min(luminance(a), luminance(b));
}

TEST_F(TourCoachMarksTest, AFreshStartShowsTheTourAndClosingItKeepsItAway) {
  showWorkspace("");
  ASSERT_TRUE(settleUntil([&] { return tourShown(); }));
  EXPECT_EQ(cardTitle(), "This is the main menu");
  EXPECT_EQ(spokenCard(), "This is the main menu");
  EXPECT_FALSE(stack_->shortcutsBlocked()) << "Ctrl+K and F1 still work during the tour";
  testing::Keyboard(*shown_).tap(GDK_KEY_n, GDK_CONTROL_MASK);
  settle();
  EXPECT_EQ(container_->read(workspaceTabsProvider).tabOrder.size(), 1u) << "the tour holds the tab keys";
  click("tour-close");
  EXPECT_FALSE(tourShown());
  EXPECT_NE(folder_.read("conf/settings.json").find("\"tour.workspaceIntroSeen\": true"), std::string::npos)
      << folder_.read("conf/settings.json");
  testing::Keyboard(*shown_).tap(GDK_KEY_n, GDK_CONTROL_MASK);
  settle();
  EXPECT_EQ(container_->read(workspaceTabsProvider).tabOrder.size(), 2u) << "the tab keys work once it is closed";
  container_->notifier(workspaceTabsProvider).closeActiveTab();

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
  Gtk::Widget& menu = testing::find(*workspace_, "menuButton");
  ASSERT_TRUE(settleUntil([&] { return layer().targetRect().has_value(); }));
  int x = 0;
  int y = 0;
  menu.translate_coordinates(layer(), 0, 0, x, y);
  EXPECT_EQ(layer().targetRect()->x, x);
  EXPECT_EQ(layer().targetRect()->width, menu.get_allocated_width());
  settle();
  expectCardBesideTarget(16);

  click("tour-next");
  EXPECT_EQ(cardTitle(), "Open a new tab");
  EXPECT_EQ(spokenCard(), "Open a new tab") << "the name follows the step";
  EXPECT_FALSE(testing::find(*stack_, "tour-next").get_visible()) << "the newTab step is left by opening a tab";
  ASSERT_TRUE(spotlightMovesTo("newTabButton"));
  settle();
  expectCardBesideTarget(44);
  const std::size_t tabs = container_->read(workspaceTabsProvider).tabOrder.size();
  // A click on the spotlight opens a tab as the button under it would, and
  // the tour moves on.
  click("newTabButton");
  EXPECT_EQ(container_->read(workspaceTabsProvider).tabOrder.size(), tabs + 1);
  EXPECT_EQ(cardTitle(), "Three modes");
  ASSERT_TRUE(settleUntil([&] { return layer().targetRect().has_value(); })) << "the new tab's kind picker";

  click("tour-next");
  EXPECT_EQ(cardTitle(), "Tab on startup");
  EXPECT_EQ(settingsOpened_, std::vector<SettingsDestination>{SettingsDestination::general});
  EXPECT_EQ(testing::find<Gtk::Button>(*stack_, "tour-next").get_label(), "Finish");
  click("tour-next");
  EXPECT_FALSE(tourShown());
  EXPECT_EQ(container_->read(workspaceTabsProvider).tabOrder.size(), tabs) << "the tour's pending tab is closed";
}

// Read from the drawn pixels, in both appearances: the tail is in the card's
// own fill all the way to the spotlight's edge, 16 pixels from the card in
// the menu step and 44 in the new-tab step, and stands out from the dimmed
// window beside it.
TEST_F(TourCoachMarksTest, TheTailReachesTheControlInLightAndDark) {
  for (Brightness brightness : {Brightness::light, Brightness::dark}) {
    const std::string appearance = brightness == Brightness::dark ? "dark" : "light";
    AppThemeStylesheet stylesheet;
    stylesheet.apply(AppTheme::themeData(ThemeSpec{}, brightness));
    showWorkspace("{}");  // never seen, in each appearance
    ASSERT_TRUE(settleUntil([&] { return tourShown(); }));

    ASSERT_TRUE(settleUntil([&] { return layer().targetRect().has_value(); }));
    settle();
    Rect spot = layer().targetRect()->grown(6);
    TourTail tail = tourBubbleTail(cardRect(), spot);
    ASSERT_GE(cardRect().y, spot.bottom()) << "the card stands below the menu button";
    EXPECT_TRUE(testing::near(drawn(tail.tip.x, spot.bottom() + 2), cardFill(), 3))
        << appearance << ": " << testing::describe(drawn(tail.tip.x, spot.bottom() + 2)) << " just below the spotlight";

    click("tour-next");
    ASSERT_TRUE(spotlightMovesTo("newTabButton"));
    settle();
    spot = layer().targetRect()->grown(6);
    const Rect card = cardRect();
    tail = tourBubbleTail(card, spot);
    ASSERT_EQ(card.y - spot.bottom(), 44);
    // From where the thin tip covers whole pixels.
    for (double down : {6.0, 16.0}) {
      EXPECT_TRUE(testing::near(drawn(tail.tip.x, spot.bottom() + down), cardFill(), 3))
          << appearance << ": " << testing::describe(drawn(tail.tip.x, spot.bottom() + down)) << " " << down
          << " below the spotlight";
    }
    // Beside the tail, past the hole's soft edge and above the arrow.
    const testing::Rgb beside = drawn(tail.tip.x + 24, spot.bottom() + 16);
    EXPECT_GE(contrast(drawn(tail.tip.x, spot.bottom() + 16), beside), 1.4)
        << appearance << ": the tail against " << testing::describe(beside);
    click("tour-close");
  }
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

}  // namespace
}  // namespace lumenar
