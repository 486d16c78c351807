#pragma once

// Brings a laid-out widget into view in the scrolled windows around it,
// with a short animated scroll:
//
//   lifetime_.afterFramePainted(*this, [this] { scrollIntoView(section, 0.3, 200); });
//
// Each scrolled window around the widget scrolls, the innermost first: it
// shows the widget at `alignment` of its viewport (model/scroll_reveal.h),
// and each one further out shows the scrolled window inside it the same
// way. The scroll eases in and out over durationMs on the window's frame
// clock, and jumps at once when GTK's animations are off
// ("gtk-enable-animations"). A newer scroll of the same area replaces one
// still running; a scroll the person makes meanwhile (the wheel, the bar)
// ends it where it is. A scroll that outlives its window simply stops.

#include <gtkmm/widget.h>

namespace lumenar {

void scrollIntoView(Gtk::Widget& widget, double alignment, unsigned durationMs);

}  // namespace lumenar
