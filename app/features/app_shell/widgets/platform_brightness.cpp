/*
 * Works out light or dark from the default GTK settings, and keeps a watcher that asks again when
 * either property behind the answer changes, emitting only when the answer differs from the stored
 * one.
 */
#include "features/app_shell/widgets/platform_brightness.h"

#include <gtkmm/settings.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace lumenar {

Brightness platformBrightness() {
  auto settings = Gtk::Settings::get_default();
  if (!settings) return Brightness::light;
  if (settings->property_gtk_application_prefer_dark_theme().get_value()) return Brightness::dark;
  std::string name = settings->property_gtk_theme_name().get_value();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::string suffix = "-dark";
  // The length test comes first because the subtraction is unsigned and would wrap for a name
  // shorter than five characters. "adwaita-dark" has 12 characters, so the comparison starts at 12
  // - 5 = 7.
  const bool dark = name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
  return dark ? Brightness::dark : Brightness::light;
}

PlatformBrightnessWatcher::PlatformBrightnessWatcher() : brightness_(platformBrightness()) {
  if (auto settings = Gtk::Settings::get_default()) {
    lifetime_.connect(settings->property_gtk_theme_name().signal_changed(), [this] { check(); });
    lifetime_.connect(settings->property_gtk_application_prefer_dark_theme().signal_changed(), [this] { check(); });
  }
}

void PlatformBrightnessWatcher::check() {
  const Brightness now = platformBrightness();
  if (now == brightness_) return;
  // Stored before emitting, so a handler that calls brightness() reads the new value.
  brightness_ = now;
  changed_.emit(now);
}

}  // namespace lumenar
