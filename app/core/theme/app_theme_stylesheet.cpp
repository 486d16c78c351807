#include "core/theme/app_theme_stylesheet.h"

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
  if (screen_) Gtk::StyleContext::remove_provider_for_screen(screen_, provider_);
}

void AppThemeStylesheet::apply(const ThemeData& theme) {
  std::string css = appThemeCss(theme);
  if (css == css_) return;
  try {
    provider_->load_from_data(css);
  } catch (const Glib::Error&) {
    // A failed load keeps whatever parsed; put the last good sheet back.
    provider_->load_from_data(css_);
    throw;
  }
  css_ = std::move(css);
}

}  // namespace lumenar
