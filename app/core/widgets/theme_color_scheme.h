#pragma once

// The colour scheme of the theme in force, as a widget's style sees it: the
// stylesheet names every role ("@lumenar_primary", ...), and widgets that
// draw themselves or colour text read the roles back from there. Read it
// again on style-updated: a change of theme or appearance arrives that way.

#include <gtkmm/widget.h>

#include "core/theme/model/color_scheme.h"

namespace lumenar {

// Roles the stylesheet does not name keep the scheme's default. The
// brightness is the surface's: dark when its luminance is below one half.
ColorScheme themeColorSchemeOf(Gtk::Widget& widget);

}  // namespace lumenar
