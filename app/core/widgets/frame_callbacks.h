#pragma once

// "After the next frame": work that needs the widgets laid out and drawn
// (focus after a page appears, a reveal, a tour target's place) runs at the
// end of the widget's next frame, once GTK has laid it out and painted it. A
// tick callback alone runs too early: ticks come before layout.
//
//   lifetime_.afterFramePainted(*this, [this] { grab_focus(); });
//   Subscription pending = afterFramePainted(widget, fn);   // ends unrun when dropped
//
// The callback runs at most once, and never once the widget has been
// destroyed or the subscription has ended. A widget that is never shown has
// no frames, and the callback waits until it is.
//
// From a draw handler, afterThisFramePainted runs the callback once the frame
// being painted ends, not at the end of the next one: what was just drawn is
// then on the screen.

#include <gtkmm/widget.h>

#include <functional>

#include "core/base/subscription.h"

namespace lumenar {

Subscription afterFramePainted(Gtk::Widget& widget, std::function<void()> fn);
Subscription afterThisFramePainted(Gtk::Widget& widget, std::function<void()> fn);

}  // namespace lumenar
