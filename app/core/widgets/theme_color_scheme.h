#pragma once

// The colour scheme of the theme in force, as a widget's style sees it: the
// stylesheet names every role ("@lumenar_primary", ...), and widgets that
// draw themselves or colour text read the roles back from there. Read it
// again on style-updated: a change of theme or appearance arrives that way.

#include <cairomm/context.h>
#include <gtkmm/widget.h>

#include "core/theme/model/color_scheme.h"

namespace lumenar {

// Roles the stylesheet does not name keep the scheme's default. The
// brightness is the surface's: dark when its luminance is below one half.
ColorScheme themeColorSchemeOf(Gtk::Widget& widget);

// Draws in the colour, its own alpha times `opacity`.
void setCairoSource(const Cairo::RefPtr<Cairo::Context>& cr, Color color, double opacity = 1.0);

}  // namespace lumenar
