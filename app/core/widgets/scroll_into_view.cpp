#include "core/widgets/scroll_into_view.h"

#include <gtk/gtk.h>
#include <gtkmm/adjustment.h>

#include <algorithm>

#include "core/widgets/frame_animation.h"
#include "core/widgets/model/scroll_reveal.h"

namespace lumenar {

namespace {

// Where a scrolled window keeps its scroll: made at the first scroll and
// gone with the window, so that a newer scroll of the same window replaces
// the one on the way.
constexpr const char* kWindowScroll = "lumenar-scroll-into-view";
constexpr Easing kScrollCurve = Easing::easeInOutCubic;

AdjustmentAnimation* windowScroll(Gtk::ScrolledWindow& scroller) {
  return static_cast<AdjustmentAnimation*>(g_object_get_data(G_OBJECT(scroller.gobj()), kWindowScroll));
}

AdjustmentAnimation& windowScrollMade(Gtk::ScrolledWindow& scroller) {
  AdjustmentAnimation* kept = windowScroll(scroller);
  // A window given another adjustment since gets a scroll of that one.
  if (kept && kept->adjustment() == scroller.get_vadjustment()) return *kept;
  auto* scroll = new AdjustmentAnimation(scroller, scroller.get_vadjustment());
  g_object_set_data_full(G_OBJECT(scroller.gobj()), kWindowScroll, scroll,
                         [](gpointer data) { delete static_cast<AdjustmentAnimation*>(data); });
  return *scroll;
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
  // Without animations, or off screen, the kit's animation lands at once.
  windowScrollMade(scroller).animateTo(std::clamp(offset, adjustment->get_lower(), last), durationMs, kScrollCurve);
}

std::optional<double> runningScrollTarget(Gtk::ScrolledWindow& scroller) {
  const AdjustmentAnimation* scroll = windowScroll(scroller);
  if (!scroll || !scroll->running()) return std::nullopt;
  return scroll->target();
}

void stopScrolling(Gtk::ScrolledWindow& scroller) {
  if (AdjustmentAnimation* scroll = windowScroll(scroller)) scroll->stop();
}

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
