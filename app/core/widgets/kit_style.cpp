#include "core/widgets/kit_style.h"

#include <gdkmm/rgba.h>
#include <gdkmm/screen.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "core/theme/app_theme_css.h"

namespace lumenar {

ColorScheme widgetColorScheme(Gtk::Widget& widget) {
  ColorScheme scheme;
  auto style = widget.get_style_context();
  for (const ColorSchemeRole& role : kColorSchemeRoles) {
    Gdk::RGBA rgba;
    if (!style->lookup_color(colorRoleCssName(role.name), rgba)) continue;
    scheme.*role.field = Color::fromArgb(static_cast<int>(std::lround(rgba.get_alpha() * 255)),
                                         static_cast<int>(std::lround(rgba.get_red() * 255)),
                                         static_cast<int>(std::lround(rgba.get_green() * 255)),
                                         static_cast<int>(std::lround(rgba.get_blue() * 255)));
  }
  return scheme;
}

void setSourceColor(const Cairo::RefPtr<Cairo::Context>& cr, Color color) {
  cr->set_source_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.opacity());
}

void roundedRectanglePath(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double width, double height,
                          double radius) {
  radius = std::max(0.0, std::min({radius, width / 2, height / 2}));
  constexpr double kQuarter = std::numbers::pi / 2;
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
  if (!screen || !installed.insert(key).second) return;
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(css);
  Gtk::StyleContext::add_provider_for_screen(screen, provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

}  // namespace lumenar
