#include "core/widgets/scroll_into_view.h"

#include <gtk/gtk.h>
#include <gtkmm/adjustment.h>

#include <algorithm>

#include "core/widgets/model/scroll_reveal.h"

namespace lumenar {

namespace {

// Where a scrolled window keeps its running scroll.
constexpr const char* kRunningScroll = "lumenar-scroll-into-view";

struct ScrollAnimation {
  ScrollAnimation(GtkWidget* scroller, GtkAdjustment* adjustment, double to, double durationMs)
      : scroller(scroller),
        adjustment(GTK_ADJUSTMENT(g_object_ref(adjustment))),
        from(gtk_adjustment_get_value(adjustment)),
        to(to),
        durationMs(durationMs) {
    // Any change that is not the scroll's own (the wheel, the bar, keys)
    // ends it.
    changed = g_signal_connect_swapped(adjustment, "value-changed", G_CALLBACK(+[](ScrollAnimation* self) {
                                         if (!self->setting) self->interrupted = true;
                                       }),
                                       this);
  }
  ~ScrollAnimation() {
    g_signal_handler_disconnect(adjustment, changed);
    g_object_unref(adjustment);
  }
  ScrollAnimation(const ScrollAnimation&) = delete;
  ScrollAnimation& operator=(const ScrollAnimation&) = delete;

  GtkWidget* scroller;
  GtkAdjustment* adjustment;
  double from;
  double to;
  double durationMs;
  gint64 startUs = -1;
  guint tick = 0;
  gulong changed = 0;
  bool setting = false;
  bool interrupted = false;
};

ScrollAnimation* running(GtkWidget* scroller) {
  return static_cast<ScrollAnimation*>(g_object_get_data(G_OBJECT(scroller), kRunningScroll));
}

void stopRunning(GtkWidget* scroller) {
  ScrollAnimation* scroll = running(scroller);
  g_object_set_data(G_OBJECT(scroller), kRunningScroll, nullptr);
  // Its tick callback's end deletes it.
  if (scroll) gtk_widget_remove_tick_callback(scroller, scroll->tick);
}

gboolean step(GtkWidget*, GdkFrameClock* clock, gpointer data) {
  auto& scroll = *static_cast<ScrollAnimation*>(data);
  bool done = scroll.interrupted;
  if (!done) {
    const gint64 frameUs = gdk_frame_clock_get_frame_time(clock);
    if (scroll.startUs < 0) scroll.startUs = frameUs;
    const double elapsedMs = static_cast<double>(frameUs - scroll.startUs) / 1000.0;
    scroll.setting = true;
    gtk_adjustment_set_value(scroll.adjustment, scrollValueAt(scroll.from, scroll.to, elapsedMs, scroll.durationMs));
    scroll.setting = false;
    done = elapsedMs >= scroll.durationMs;
  }
  if (!done) return G_SOURCE_CONTINUE;
  g_object_set_data(G_OBJECT(scroll.scroller), kRunningScroll, nullptr);
  return G_SOURCE_REMOVE;
}

bool animationsEnabled(Gtk::Widget& widget) {
  gboolean enabled = TRUE;
  g_object_get(gtk_widget_get_settings(widget.gobj()), "gtk-enable-animations", &enabled, nullptr);
  return enabled;
}

// Scrolls `scroller` so that `subject`, somewhere inside it, stands at
// alignment of its viewport.
void reveal(Gtk::ScrolledWindow& scroller, Gtk::Widget& subject, double alignment, unsigned durationMs) {
  Gtk::Widget* content = scroller.get_child();
  Glib::RefPtr<Gtk::Adjustment> adjustment = scroller.get_vadjustment();
  int x = 0;
  int y = 0;
  if (!content || !adjustment || !subject.translate_coordinates(*content, 0, 0, x, y)) return;
  // The content scrolled by `value` lies that much above the viewport.
  const double top = y + adjustment->get_value();
  const ScrollRange range{adjustment->get_lower(), adjustment->get_upper(), adjustment->get_page_size()};
  scrollWindowTo(scroller, revealScrollOffset(top, subject.get_allocated_height(), range, alignment), durationMs);
}

}  // namespace

void scrollWindowTo(Gtk::ScrolledWindow& scroller, double offset, unsigned durationMs) {
  Glib::RefPtr<Gtk::Adjustment> adjustment = scroller.get_vadjustment();
  if (!adjustment) return;
  const double last = std::max(adjustment->get_lower(), adjustment->get_upper() - adjustment->get_page_size());
  const double to = std::clamp(offset, adjustment->get_lower(), last);
  GtkWidget* widget = GTK_WIDGET(scroller.gobj());
  stopRunning(widget);
  if (durationMs == 0 || !animationsEnabled(scroller) || !scroller.get_mapped()) {
    adjustment->set_value(to);
    return;
  }
  auto* scroll = new ScrollAnimation(widget, adjustment->gobj(), to, static_cast<double>(durationMs));
  scroll->tick = gtk_widget_add_tick_callback(widget, &step, scroll,
                                              [](gpointer data) { delete static_cast<ScrollAnimation*>(data); });
  g_object_set_data(G_OBJECT(widget), kRunningScroll, scroll);
}

std::optional<double> runningScrollTarget(Gtk::ScrolledWindow& scroller) {
  const ScrollAnimation* scroll = running(GTK_WIDGET(scroller.gobj()));
  if (!scroll || scroll->interrupted) return std::nullopt;
  return scroll->to;
}

void stopScrolling(Gtk::ScrolledWindow& scroller) { stopRunning(GTK_WIDGET(scroller.gobj())); }

void scrollIntoView(Gtk::Widget& widget, double alignment, unsigned durationMs) {
  Gtk::Widget* subject = &widget;
  for (Gtk::Widget* around = widget.get_parent(); around; around = around->get_parent()) {
    auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(around);
    if (!scroller) continue;
    reveal(*scroller, *subject, alignment, durationMs);
    subject = scroller;
  }
}

}  // namespace lumenar
