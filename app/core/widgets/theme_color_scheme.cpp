/*
 * Reads the theme's named colours from a widget's style into a scheme, and hands colours to cairo.
 */
#include "core/widgets/theme_color_scheme.h"

#include <gtkmm/stylecontext.h>

#include <cmath>

#include "core/theme/app_theme_css.h"

namespace lumenar {

namespace {

int channel(double value) { return static_cast<int>(std::lround(value * 255.0)); }

}  // namespace

ColorScheme themeColorSchemeOf(Gtk::Widget& widget) {
  ColorScheme scheme;
  auto style = widget.get_style_context();
  for (const ColorSchemeRole& role : kColorSchemeRoles) {
    Gdk::RGBA rgba;
    // A role the theme doesn't define keeps the scheme's default colour.
    if (style->lookup_color(colorRoleCssName(role.name), rgba)) {
      scheme.*role.field = Color::fromArgb(channel(rgba.get_alpha()), channel(rgba.get_red()),
                                           channel(rgba.get_green()), channel(rgba.get_blue()));
    }
  }
  // Comes after the loop because it judges by the surface colour just read.
  scheme.brightness = scheme.surface.relativeLuminance() < 0.5 ? Brightness::dark : Brightness::light;
  return scheme;
}

// The two opacities multiply: 0.5 of a half-transparent colour draws at 0.25.
void setCairoSource(const Cairo::RefPtr<Cairo::Context>& cr, Color color, double opacity) {
  cr->set_source_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.opacity() * opacity);
}

}  // namespace lumenar
