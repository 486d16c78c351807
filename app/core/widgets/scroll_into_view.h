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
//
// A place that is no widget (a line of a text view) is scrolled to by its
// offset, the same way:
//
//   scrollWindowTo(scroller_, 840, 300);

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/widget.h>

#include <optional>

namespace lumenar {

void scrollIntoView(Gtk::Widget& widget, double alignment, unsigned durationMs);

// Scrolls the window's vertical adjustment to `offset`, kept within its
// range: eased over durationMs, or at once (animations off, the window not
// mapped). It replaces a scroll of that window still running; the person's
// own scroll meanwhile ends it.
void scrollWindowTo(Gtk::ScrolledWindow& scroller, double offset, unsigned durationMs);
// The offset the window's running scroll goes to; none when none runs.
std::optional<double> runningScrollTarget(Gtk::ScrolledWindow& scroller);
// Ends the window's running scroll where it stands.
void stopScrolling(Gtk::ScrolledWindow& scroller);

}  // namespace lumenar
