#pragma once

// Drawing helpers of the kit's painted widgets, beside the theme's colours
// (core/widgets/theme_color_scheme.h): rounded outlines and the kit's own
// style classes.
//
//   roundedRectanglePath(cr, 0, 0, width, height, shape.cornerRadius);
//   setCairoSource(cr, shape.borderColor);
//   cr->stroke();

#include <cairomm/context.h>

#include "core/widgets/theme_color_scheme.h"

namespace lumenar {

// A rounded rectangle as the current path.
void roundedRectanglePath(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double width, double height,
                          double radius);

// Installs a stylesheet of the kit's own classes on the default screen, above
// the theme, once per key (a static string of the caller's).
void installKitStylesheet(const char* key, const char* css);

}  // namespace lumenar
