#pragma once

// Installs the theme's stylesheet on the default screen, above the desktop
// theme, and replaces it when the theme changes. One per application.
// A change of theme fades the colours over kThemeChangeFadeMilliseconds;
// the first sheet appears at once.

#include <gdkmm/screen.h>
#include <gtkmm/cssprovider.h>
#include <sigc++/connection.h>

#include <string>

#include "core/theme/model/app_theme.h"

namespace lumenar {

inline constexpr int kThemeChangeFadeMilliseconds = 200;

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
  // True while a theme change fades in.
  bool fading() const { return settle_.connected(); }

 private:
  void load(const std::string& text);

  Glib::RefPtr<Gdk::Screen> screen_;
  Glib::RefPtr<Gtk::CssProvider> provider_;
  std::string css_;
  // The fade's rule is taken off again once it has run, so that the
  // widgets' own transitions (a switch's slider, say) come back.
  sigc::connection settle_;
};

}  // namespace lumenar
