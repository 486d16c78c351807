// Pictures of the palette, the shortcuts sheet and each step of the tour,
// in the light and the dark theme, for a person to look at: written only
// when LUMENAR_ASSIST_SHOTS names a folder.

#include <gtkmm/button.h>

#include <cstdlib>

#include "core/theme/app_theme_stylesheet.h"
#include "core/theme/model/app_theme.h"
#include "core/widgets/frame_animation.h"
#include "features/app_shell/providers/workspace_tour_provider.h"
#include "widgets/assist_fixture.h"

namespace lumenar {
namespace {

class AssistScreenshotsTest : public testing::AssistWidgetTest {
 protected:
  void shoot(const std::string& name) {
    for (int i = 0; i < 3; ++i) settle();
    shootNow(name);
  }

  // The window as it is drawn now, in the middle of a motion say.
  void shootNow(const std::string& name) {
    const std::string file = std::string(std::getenv("LUMENAR_ASSIST_SHOTS")) + "/" + name + ".png";
    ::setenv("LUMENAR_WIDGET_SHOT", file.c_str(), 1);
    testing::pixelOf(*stack_, 0, 0);
    ::unsetenv("LUMENAR_WIDGET_SHOT");
  }

  void target(const std::string& name, Gtk::Align halign) {
    auto* button = Gtk::make_managed<Gtk::Button>(name == "menuButton" ? "≡" : "+");
    button->set_name(name);
    button->set_halign(halign);
    button->set_valign(Gtk::ALIGN_START);
    button->set_margin_start(8);
    button->set_margin_top(4);
    workspace_->tabArea().add(*button, name);
    button->show();
    workspace_->tabArea().set_visible_child(*button);
  }
};

TEST_F(AssistScreenshotsTest, PaletteSheetAndTourInLightAndDark) {
  if (!std::getenv("LUMENAR_ASSIST_SHOTS")) GTEST_SKIP() << "LUMENAR_ASSIST_SHOTS names no folder";
  AppThemeStylesheet stylesheet;
  for (Brightness brightness : {Brightness::light, Brightness::dark}) {
    const std::string suffix = brightness == Brightness::light ? "-light" : "-dark";
    stylesheet.apply(AppTheme::themeData(ThemeSpec{}, brightness));
    // A data folder whose tour was never seen, for each theme.
    showWorkspace("{}");
    ASSERT_TRUE(settleUntil([&] { return !testing::findAllByName(*stack_, "tour-coach-marks").empty(); }));
    target("menuButton", Gtk::ALIGN_START);
    shoot("tour-1-menu" + suffix);
    testing::Pointer(*shown_).click(testing::find(*stack_, "tour-next"));
    target("newTabButton", Gtk::ALIGN_CENTER);
    shoot("tour-2-new-tab" + suffix);
    container_->notifier(workspaceTabsProvider).newTabPending();
    shoot("tour-3-picker" + suffix);
    testing::Pointer(*shown_).click(testing::find(*stack_, "tour-next"));
    shoot("tour-4-startup" + suffix);
    testing::Pointer(*shown_).click(testing::find(*stack_, "tour-close"));
    settle();

    assist().togglePalette();
    shoot("palette" + suffix);
    // On its way in, with the desktop's animations on: the frame drawn
    // when it is about half shown.
    assist().togglePalette();
    settle();
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", TRUE, nullptr);
    countAnimationTimeInFrames(true);
    {
      bool shot = false;
      testing::AfterEachFrame halfWay(*shown_, [&] {
        if (shot || !palette() || palette()->shown() < 0.4) return;
        shot = true;
        shootNow("palette-entering" + suffix);
      });
      assist().togglePalette();
      ASSERT_TRUE(settleUntil([&] { return palette() && palette()->shown() == 1; }));
    }
    countAnimationTimeInFrames(false);
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
    testing::Keyboard(*shown_).tap(GDK_KEY_Down);
    testing::Keyboard(*shown_).tap(GDK_KEY_Right);
    shoot("palette-group" + suffix);
    testing::Keyboard(*shown_).type("theme");
    shoot("palette-search" + suffix);
    assist().toggleShortcuts();
    shoot("sheet" + suffix);
  }
}

}  // namespace
}  // namespace lumenar
