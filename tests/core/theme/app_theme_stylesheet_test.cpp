/*
 * Checks that the CSS built from a theme is accepted by GTK and reaches real widgets. The parsing
 * test feeds the output of appThemeCss straight to a CssProvider; the on-screen tests hand a
 * ThemeData to AppThemeStylesheet and read colours and font back from a label's style context. The
 * on-screen tests need a display, so their fixture starts GTK and skips them where there is none.
 * The label is never passed to the stylesheet: what it shows depends on the stylesheet's lifetime
 * and, during a fade, on the main loop running.
 */
#include "core/theme/app_theme_stylesheet.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/label.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include "core/theme/app_theme_css.h"

namespace lumenar {
namespace {

// Parsing a stylesheet needs no display: every preset in both brightnesses
// must load without a single complaint from GTK's parser.
TEST(AppThemeStylesheetTest, EveryThemeParses) {
  Gtk::Main::init_gtkmm_internals();
  for (ThemePresetId preset : kThemePresetIds) {
    for (Brightness brightness : {Brightness::light, Brightness::dark}) {
      SCOPED_TRACE(std::string(themePresetIdName(preset)) +
                   (brightness == Brightness::dark ? " dark" : " light"));
      // Both custom colours are set for each preset, so the custom one is parsed with its own seed
      // and paper, not the fallback look.
      const ThemeSpec spec =
          ThemeSpec{}.withPreset(preset).withCustomSeed(Color(0xFF884422)).withCustomPaper(Color(0xFFF0E8E0));
      auto provider = Gtk::CssProvider::create();
      int errors = 0;
      std::string firstError;
      provider->signal_parsing_error().connect(
          [&](const Glib::RefPtr<const Gtk::CssSection>& section, const Glib::Error& error) {
            // Only the first error is kept as text, the rest are counted. GTK counts lines from 0,
            // hence the + 1.
            if (errors++ == 0) {
              firstError =
                  error.what() + std::string(" at line ") + std::to_string(section->get_start_line() + 1);
            }
          });
      try {
        provider->load_from_data(appThemeCss(AppTheme::themeData(spec, brightness)));
      } catch (const Glib::Error& error) {
        ADD_FAILURE() << error.what();
      }
      EXPECT_EQ(errors, 0) << firstError;
    }
  }
}

class AppThemeStylesheetOnScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so no widget is created
    // without a display.
    if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
    Gtk::Main::init_gtkmm_internals();
  }
};

Gdk::RGBA rgba(Color color) {
  Gdk::RGBA value;
  // 257 maps 8 bits exactly onto 16: 255 * 257 = 65535, so c * 257 / 65535 equals c / 255 and
  // colours can be compared with EXPECT_EQ.
  value.set_rgba_u(static_cast<gushort>(color.red() * 257), static_cast<gushort>(color.green() * 257),
                   static_cast<gushort>(color.blue() * 257), static_cast<gushort>(color.alpha() * 257));
  return value;
}

TEST_F(AppThemeStylesheetOnScreenTest, WidgetsTakeTheThemeAndLoseItWithTheStylesheet) {
  Gtk::Window window;
  Gtk::Label label("text");
  window.add(label);
  label.get_style_context()->add_class(textStyleCssClass(TextStyleRole::titleLarge));
  const Gdk::RGBA before = label.get_style_context()->get_color(Gtk::STATE_FLAG_NORMAL);

  const ThemeData dark =
      AppTheme::themeData(ThemeSpec{}.withPreset(ThemePresetId::harvest), Brightness::dark);
  {
    // The inner scope destroys the stylesheet before the last check, which expects the label's
    // original colour back.
    AppThemeStylesheet stylesheet;
    stylesheet.apply(dark);
    EXPECT_EQ(stylesheet.css(), appThemeCss(dark));
    EXPECT_EQ(label.get_style_context()->get_color(Gtk::STATE_FLAG_NORMAL), rgba(dark.colorScheme.onSurface));
    const Pango::FontDescription font = label.get_style_context()->get_font(Gtk::STATE_FLAG_NORMAL);
    // 22 px * 0.85 type scale = 18.7 px, and * 0.75 = 14.025 points.
    EXPECT_NEAR(font.get_size() / double(PANGO_SCALE), 22 * 0.85 * 0.75, 0.01);  // px to points at 96 dpi

    const ThemeData light =
        AppTheme::themeData(ThemeSpec{}.withPreset(ThemePresetId::harvest), Brightness::light);
    stylesheet.apply(light);
    EXPECT_EQ(label.get_style_context()->get_color(Gtk::STATE_FLAG_NORMAL),
              rgba(light.colorScheme.onSurface));
  }
  EXPECT_EQ(label.get_style_context()->get_color(Gtk::STATE_FLAG_NORMAL), before);
}

// A change fades in on shown widgets and ends on the new colours; the first
// sheet and a repeated theme do not fade.
TEST_F(AppThemeStylesheetOnScreenTest, ThemeChangesFadeAndSettleOnTheNewColours) {
  Gtk::Window window;
  Gtk::Label label("text");
  window.add(label);
  window.show_all();
  const ThemeData dark = AppTheme::themeData(ThemeSpec{}.withPreset(ThemePresetId::ink), Brightness::dark);
  const ThemeData light = AppTheme::themeData(ThemeSpec{}.withPreset(ThemePresetId::ink), Brightness::light);

  AppThemeStylesheet stylesheet;
  stylesheet.apply(dark);
  EXPECT_FALSE(stylesheet.fading());
  stylesheet.apply(dark);
  EXPECT_FALSE(stylesheet.fading());

  stylesheet.apply(light);
  EXPECT_TRUE(stylesheet.fading());
  EXPECT_EQ(stylesheet.css(), appThemeCss(light));
  // The limit of ten seconds, in microseconds, stops a fade that never ends from hanging the test;
  // the check after the loop then fails.
  const gint64 giveUp = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
  while (stylesheet.fading() && g_get_monotonic_time() < giveUp) g_main_context_iteration(nullptr, TRUE);
  EXPECT_FALSE(stylesheet.fading());
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
  // Read only after the pending events have been handled, so the style has settled.
  EXPECT_EQ(label.get_style_context()->get_color(Gtk::STATE_FLAG_NORMAL), rgba(light.colorScheme.onSurface));
}

}  // namespace
}  // namespace lumenar
