#include "core/widgets/frame_callbacks.h"

#include <gtk/gtk.h>

#include <memory>
#include <utility>

namespace lumenar {

namespace {

// One wait for the end of a frame. The tick callback asks the widget's frame
// clock for a frame and, in that frame's update phase, connects to the same
// frame's after-paint. GTK holds a reference for each registration; the
// widget's destroy ends the wait.
class PaintWait final : public Subscription::Control, public std::enable_shared_from_this<PaintWait> {
 public:
  PaintWait(GtkWidget* widget, std::function<void()> fn) : widget_(widget), fn_(std::move(fn)) {}

  void start() {
    endWithTheWidget();
    tick_ = gtk_widget_add_tick_callback(widget_, &PaintWait::onTick, hold(), &PaintWait::release);
  }

  // In the paint phase of a frame: its own after-paint comes next.
  void startInThisFrame() {
    GdkFrameClock* clock = gtk_widget_get_frame_clock(widget_);
    if (!clock) {
      start();
      return;
    }
    endWithTheWidget();
    waitForAfterPaint(clock);
  }

  void cancel() noexcept override { finish(); }
  bool active() const noexcept override { return static_cast<bool>(fn_); }

 private:
  using Reference = std::shared_ptr<PaintWait>;

  gpointer hold() { return new Reference(shared_from_this()); }
  static void releaseClosure(gpointer data, GClosure*) { delete static_cast<Reference*>(data); }
  static void release(gpointer data) { delete static_cast<Reference*>(data); }
  static PaintWait& of(gpointer data) { return **static_cast<Reference*>(data); }

  void endWithTheWidget() {
    destroyHandler_ = g_signal_connect_data(widget_, "destroy", G_CALLBACK(&PaintWait::onDestroy), hold(),
                                            &PaintWait::releaseClosure, GConnectFlags(0));
  }

  void waitForAfterPaint(GdkFrameClock* clock) {
    clock_ = GDK_FRAME_CLOCK(g_object_ref(clock));
    paintHandler_ = g_signal_connect_data(clock, "after-paint", G_CALLBACK(&PaintWait::onAfterPaint), hold(),
                                          &PaintWait::releaseClosure, GConnectFlags(0));
  }

  static gboolean onTick(GtkWidget* widget, GdkFrameClock* clock, gpointer data) {
    PaintWait& wait = of(data);
    wait.tick_ = 0;
    if (wait.fn_ && !wait.clock_) {
      wait.waitForAfterPaint(clock);
      gtk_widget_queue_draw(widget);
    }
    return G_SOURCE_REMOVE;
  }

  static void onAfterPaint(GdkFrameClock*, gpointer data) {
    // Ending the registrations may drop GTK's references: keep one here.
    Reference self = *static_cast<Reference*>(data);
    auto fn = std::move(self->fn_);
    self->finish();
    if (fn) fn();
  }

  static void onDestroy(GtkWidget*, gpointer data) {
    Reference self = *static_cast<Reference*>(data);
    self->finish();
  }

  void finish() noexcept {
    fn_ = nullptr;
    if (tick_) gtk_widget_remove_tick_callback(widget_, std::exchange(tick_, 0));
    if (clock_) {
      GdkFrameClock* clock = std::exchange(clock_, nullptr);
      g_signal_handler_disconnect(clock, std::exchange(paintHandler_, 0));
      g_object_unref(clock);
    }
    if (destroyHandler_) g_signal_handler_disconnect(widget_, std::exchange(destroyHandler_, 0));
  }

  GtkWidget* widget_;
  std::function<void()> fn_;
  guint tick_ = 0;
  gulong destroyHandler_ = 0;
  GdkFrameClock* clock_ = nullptr;
  gulong paintHandler_ = 0;
};

}  // namespace

Subscription afterFramePainted(Gtk::Widget& widget, std::function<void()> fn) {
  auto wait = std::make_shared<PaintWait>(widget.gobj(), std::move(fn));
  wait->start();
  return Subscription(wait);
}

Subscription afterThisFramePainted(Gtk::Widget& widget, std::function<void()> fn) {
  auto wait = std::make_shared<PaintWait>(widget.gobj(), std::move(fn));
  wait->startInThisFrame();
  return Subscription(wait);
}

}  // namespace lumenar
