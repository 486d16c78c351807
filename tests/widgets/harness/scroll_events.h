#pragma once

// A wheel step over a widget, as the display delivers it: a scroll event to
// the widget's own window (or the one it draws in) at a point of its own
// coordinates, with the modifiers held.
//
//   scrollAt(list.rowsArea(), 20, 20, GDK_SCROLL_DOWN);

#include <gdk/gdk.h>
#include <gtkmm/widget.h>

namespace lumenar::testing {

void scrollAt(Gtk::Widget& widget, double x, double y, GdkScrollDirection direction, guint modifiers = 0);

}  // namespace lumenar::testing
