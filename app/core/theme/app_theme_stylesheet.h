#pragma once

// Installs the theme's stylesheet on the default screen, above the desktop
// theme, and replaces it when the theme changes. One per application.

#include <gdkmm/screen.h>
#include <gtkmm/cssprovider.h>

#include <string>

#include "core/theme/model/app_theme.h"

namespace lumenar {

class AppThemeStylesheet {
 public:
  // Adds an empty provider to the default screen (none without a display).
  AppThemeStylesheet();
  // Takes the provider off the screen again.
  ~AppThemeStylesheet();
  AppThemeStylesheet(const AppThemeStylesheet&) = delete;
  AppThemeStylesheet& operator=(const AppThemeStylesheet&) = delete;

  // Loads appThemeCss of the theme; a theme that gives the same text as the
  // one in place costs nothing. A stylesheet that GTK rejects throws the
  // provider's Glib::Error after the previous one has been put back.
  void apply(const ThemeData& theme);

  const std::string& css() const { return css_; }

 private:
  Glib::RefPtr<Gdk::Screen> screen_;
  Glib::RefPtr<Gtk::CssProvider> provider_;
  std::string css_;
};

}  // namespace lumenar
