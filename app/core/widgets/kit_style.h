#pragma once

// What the kit's drawn widgets need of the theme at draw time. The theme
// lives in the stylesheet (core/theme/app_theme_css.h), which names every
// colour role; a widget that paints with Cairo reads the roles back from its
// own style, so it follows theme changes like any styled widget.
//
//   const ColorScheme scheme = widgetColorScheme(*this);
//   setSourceColor(cr, desktopTableRowFill(scheme, hovered_, index_, selected_));

#include <cairomm/context.h>
#include <gtkmm/widget.h>

#include "core/theme/model/color.h"
#include "core/theme/model/color_scheme.h"

namespace lumenar {

// The colour roles as the widget's style defines them; a role the style does
// not name (no theme installed) keeps the default colour.
ColorScheme widgetColorScheme(Gtk::Widget& widget);

void setSourceColor(const Cairo::RefPtr<Cairo::Context>& cr, Color color);

// A rounded rectangle as the current path.
void roundedRectanglePath(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double width, double height,
                          double radius);

// Installs a stylesheet of the kit's own classes on the default screen, above
// the theme, once per key (a static string of the caller's).
void installKitStylesheet(const char* key, const char* css);

}  // namespace lumenar
