#pragma once

// Where the controls of a page are, for GUI tests that click them with the
// display's pointer: "place <name> <x> <y>", the centre of the widget in its
// window's coordinates, once the widget has been laid out and drawn.

#include <gtkmm/widget.h>

#include <string>

#include "core/widgets/widget_lifetime.h"

namespace lumenar::gallery {

// Reports widget's centre after its next frame.
void reportPlaceAfterFrame(WidgetLifetime& lifetime, const std::string& name, Gtk::Widget& widget);

}  // namespace lumenar::gallery
