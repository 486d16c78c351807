/*
 * Turns GTK callback registrations into Subscription objects that a WidgetLifetime can hold or put
 * in a slot. Signal and idle connections are wrapped in a ConnectionControl, a tick callback in a
 * TickControl, and both answer the same cancel and active calls. The plain forms end in hold and
 * the slot forms in put, so every callback passes through one of the two.
 */
#include "core/widgets/widget_lifetime.h"

#include <gtk/gtk.h>

#include <memory>

#include "core/widgets/frame_callbacks.h"

namespace lumenar {

namespace {

class ConnectionControl final : public Subscription::Control {
 public:
  explicit ConnectionControl(sigc::connection connection) : connection_(std::move(connection)) {}
  void cancel() noexcept override { connection_.disconnect(); }
  bool active() const noexcept override { return connection_.connected(); }

 private:
  sigc::connection connection_;
};

Subscription subscriptionOf(sigc::connection connection) {
  return Subscription(std::make_shared<ConnectionControl>(std::move(connection)));
}

sigc::connection connectIdle(std::function<void()> fn, int priority) {
  return Glib::signal_idle().connect(
      [fn = std::move(fn)] {
        // Returning false after the call makes the idle source remove itself, so fn runs once at
        // most.
        fn();
        return false;
      },
      priority);
}

// One tick callback of a widget. GTK owns one reference (dropped by its
// destroy notify, also when the widget goes), the subscription the other.
class TickControl final : public Subscription::Control {
 public:
  static Subscription start(Gtk::Widget& widget, std::function<void()> fn) {
    auto control = std::make_shared<TickControl>(widget.gobj(), std::move(fn));
    // A raw pointer is all that GTK can carry, so its share of the ownership is a heap-allocated
    // shared_ptr, which release deletes.
    auto* gtkReference = new std::shared_ptr<TickControl>(control);
    control->id_ = gtk_widget_add_tick_callback(widget.gobj(), &TickControl::onTick, gtkReference, &TickControl::release);
    return Subscription(control);
  }

  TickControl(GtkWidget* widget, std::function<void()> fn) : widget_(widget), fn_(std::move(fn)) {}

  void cancel() noexcept override {
    if (!registered_) return;
    // Cleared first, so that a second cancel returns early. The caller's reference keeps this
    // object alive while GTK drops its own.
    registered_ = false;
    fn_ = nullptr;
    gtk_widget_remove_tick_callback(widget_, id_);
  }
  bool active() const noexcept override { return registered_; }

 private:
  static gboolean onTick(GtkWidget*, GdkFrameClock*, gpointer data) {
    auto control = *static_cast<std::shared_ptr<TickControl>*>(data);
    // The callback is moved to a local before it runs, so a cancel from inside fn empties only fn_
    // and does not destroy the running function. The copied control likewise outlives release.
    auto fn = std::move(control->fn_);
    control->fn_ = nullptr;
    if (fn) fn();
    return G_SOURCE_REMOVE;
  }

  static void release(gpointer data) {
    auto* reference = static_cast<std::shared_ptr<TickControl>*>(data);
    (*reference)->registered_ = false;
    delete reference;
  }

  GtkWidget* widget_;
  std::function<void()> fn_;
  guint id_ = 0;
  bool registered_ = true;
};

}  // namespace

void WidgetLifetime::hold(sigc::connection connection) { hold(subscriptionOf(std::move(connection))); }

void WidgetLifetime::put(Slot& slot, sigc::connection connection) {
  put(slot, subscriptionOf(std::move(connection)));
}

void WidgetLifetime::idle(std::function<void()> fn, int priority) { hold(connectIdle(std::move(fn), priority)); }

void WidgetLifetime::idle(Slot& slot, std::function<void()> fn, int priority) {
  put(slot, connectIdle(std::move(fn), priority));
}

void WidgetLifetime::afterNextFrame(Gtk::Widget& widget, std::function<void()> fn) {
  hold(TickControl::start(widget, std::move(fn)));
}

void WidgetLifetime::afterFramePainted(Gtk::Widget& widget, std::function<void()> fn) {
  // Without the namespace the name would find this member function, not the free one.
  hold(lumenar::afterFramePainted(widget, std::move(fn)));
}

}  // namespace lumenar
