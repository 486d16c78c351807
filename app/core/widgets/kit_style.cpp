/*
 * Builds rounded outlines for cairo and registers stylesheets for the default screen.
 */
#include "core/widgets/kit_style.h"

#include <gdkmm/screen.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>
#include <numbers>
#include <set>

namespace lumenar {

void roundedRectanglePath(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double width, double height,
                          double radius) {
  // Capped at half the shorter side so neighbouring arcs never overlap: a 40 by 10 box asked for 8
  // gets 5.
  radius = std::max(0.0, std::min({radius, width / 2, height / 2}));
  constexpr double kQuarter = std::numbers::pi / 2;
  // Keeps cairo from drawing a line from an earlier current point to the first arc.
  cr->begin_new_sub_path();
  cr->arc(x + width - radius, y + radius, radius, -kQuarter, 0);
  cr->arc(x + width - radius, y + height - radius, radius, 0, kQuarter);
  cr->arc(x + radius, y + height - radius, radius, kQuarter, 2 * kQuarter);
  cr->arc(x + radius, y + radius, radius, 2 * kQuarter, 3 * kQuarter);
  cr->close_path();
}

void installKitStylesheet(const char* key, const char* css) {
  static std::set<const char*> installed;
  auto screen = Gdk::Screen::get_default();
  // The screen is tested first, so a call without one leaves the key unused for a later try. Keys
  // compare by address, not by text.
  if (!screen || !installed.insert(key).second) return;
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(css);
  Gtk::StyleContext::add_provider_for_screen(screen, provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

}  // namespace lumenar
