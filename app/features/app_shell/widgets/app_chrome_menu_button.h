#pragma once

// The app menu button at the start of the chrome bar: the product logo
// tinted with the theme's seed colour, the product name and a chevron. A
// click opens the app menu under it; the chosen entry goes to whoever
// listens (the workspace carries it out).

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <sigc++/signal.h>

#include "core/state/container.h"
#include "core/widgets/app_logo.h"
#include "core/widgets/widget_lifetime.h"
#include "features/app_shell/models/app_chrome_menu.h"

namespace lumenar {

class AppChromeMenuButton : public Gtk::Button {
 public:
  explicit AppChromeMenuButton(lumenar::Container& container);

  AppLogo& logo() { return logo_; }
  // Opens the menu (what a click does).
  void openMenu();
  sigc::signal<void(AppChromeMenuAction)>& signalChosen() { return chosen_; }

 private:
  void updateTexts();

  lumenar::Container& container_;
  Gtk::Box row_;
  AppLogo logo_;
  Gtk::Label name_;
  Gtk::Image chevron_;
  sigc::signal<void(AppChromeMenuAction)> chosen_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
