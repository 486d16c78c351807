#include "core/theme/app_theme_stylesheet.h"

#include <glibmm/main.h>
#include <gtkmm/stylecontext.h>

#include "core/theme/app_theme_css.h"

namespace lumenar {

AppThemeStylesheet::AppThemeStylesheet()
    : screen_(Gdk::Screen::get_default()), provider_(Gtk::CssProvider::create()) {
  if (screen_) {
    Gtk::StyleContext::add_provider_for_screen(screen_, provider_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
}

AppThemeStylesheet::~AppThemeStylesheet() {
  settle_.disconnect();
  if (screen_) Gtk::StyleContext::remove_provider_for_screen(screen_, provider_);
}

namespace {

// Appended for one change only. GTK skips it when the desktop turns
// animations off.
std::string fadeRule() {
  const std::string time = std::to_string(kThemeChangeFadeMilliseconds) + "ms linear";
  return "* { transition: background-color " + time + ", color " + time + ", border-color " + time + "; }\n";
}

}  // namespace

void AppThemeStylesheet::apply(const ThemeData& theme) {
  std::string css = appThemeCss(theme);
  if (css == css_) return;
  const bool fade = !css_.empty();
  load(fade ? css + fadeRule() : css);
  css_ = std::move(css);
  settle_.disconnect();
  if (fade) {
    settle_ = Glib::signal_timeout().connect(
        [this] {
          try {
            load(css_);
          } catch (const Glib::Error&) {
            // This very text loaded a moment ago; the fade rule merely stays.
          }
          return false;
        },
        kThemeChangeFadeMilliseconds + 50);
  }
}

void AppThemeStylesheet::load(const std::string& text) {
  try {
    provider_->load_from_data(text);
  } catch (const Glib::Error&) {
    // A failed load keeps whatever parsed; put the last good sheet back.
    provider_->load_from_data(css_);
    throw;
  }
}

}  // namespace lumenar
