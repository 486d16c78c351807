/*
 * Sends one wheel step to a widget by building a GDK scroll event by hand. The point is shifted
 * into the widget's GDK window, the event is queued with the seat's pointer as its device, and the
 * main loop then runs until idle, so handlers have run when the call returns.
 */
#include "widgets/harness/scroll_events.h"

#include <gtk/gtk.h>

#include "widgets/harness/widget_harness.h"

namespace lumenar::testing {

void scrollAt(Gtk::Widget& widget, double x, double y, GdkScrollDirection direction, guint modifiers) {
  GdkWindow* window = gtk_widget_get_window(widget.gobj());
  // The window exists once the widget is realised, so show the test window first.
  if (!window) throw MissingWidget("the widget " + widget.get_name() + " has no window to scroll");
  // A widget without a window of its own draws in its parent's, offset by
  // its allocation.
  double wx = x;
  double wy = y;
  if (!gtk_widget_get_has_window(widget.gobj())) {
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget.gobj(), &allocation);
    wx += allocation.x;
    wy += allocation.y;
  }
  GdkDisplay* display = gdk_window_get_display(window);
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  GdkEvent* event = gdk_event_new(GDK_SCROLL);
  // Freeing the event drops a reference to its window, so it needs one of its own.
  event->scroll.window = GDK_WINDOW(g_object_ref(window));
  event->scroll.time = static_cast<guint32>(g_get_monotonic_time() / 1000);
  event->scroll.x = wx;
  event->scroll.y = wy;
  event->scroll.state = static_cast<GdkModifierType>(modifiers);
  event->scroll.direction = direction;
  gdk_event_set_device(event, pointer);
  gdk_event_set_source_device(event, pointer);
  gdk_display_put_event(display, event);
  gdk_event_free(event);
  pumpPending();
}

}  // namespace lumenar::testing
