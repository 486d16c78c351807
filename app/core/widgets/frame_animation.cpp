/*
 * Turns the ticks of a widget's frame clock into a progress from 0 to 1 and hands it to a step
 * function. start registers the tick callback, tick measures from the first frame it sees, and
 * tickId_ both marks a run as active and tells it from the next. AdjustmentAnimation moves an
 * adjustment this way, with setting_ telling its own writes from outside ones, which stop the
 * motion.
 */
#include "core/widgets/frame_animation.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <utility>

namespace lumenar {

namespace {

bool animationsEnabledFor(GtkWidget* widget) {
  GtkSettings* settings = gtk_widget_has_screen(widget) ? gtk_settings_get_for_screen(gtk_widget_get_screen(widget))
                                                        : gtk_settings_get_default();
  gboolean enabled = TRUE;
  if (settings) g_object_get(settings, "gtk-enable-animations", &enabled, nullptr);
  return enabled;
}

bool timeInFrames = false;
// Integer division gives 16666, so 12 frames make 199992 us: a 200 ms run counted in frames gets
// step(1) on the 13th frame after its first.
constexpr gint64 kFrameUs = 1000000 / 60;

}  // namespace

bool animationsEnabled(Gtk::Widget& widget) { return animationsEnabledFor(widget.gobj()); }

void countAnimationTimeInFrames(bool on) { timeInFrames = on; }

FrameAnimation::FrameAnimation(Gtk::Widget& clockOwner) : owner_(clockOwner.gobj()) {
  // GObject keeps the address of owner_ itself and writes null there when the widget goes, so the
  // destructor has to withdraw it.
  g_object_add_weak_pointer(G_OBJECT(owner_), reinterpret_cast<gpointer*>(&owner_));
}

FrameAnimation::~FrameAnimation() {
  stop();
  if (owner_) g_object_remove_weak_pointer(G_OBJECT(owner_), reinterpret_cast<gpointer*>(&owner_));
}

void FrameAnimation::stop() {
  // A widget that is gone has dropped its tick callbacks already.
  if (tickId_ != 0 && owner_) gtk_widget_remove_tick_callback(owner_, tickId_);
  tickId_ = 0;
}

void FrameAnimation::start(double milliseconds, Step step, std::function<void()> done) {
  stop();
  if (milliseconds <= 0 || !owner_ || !gtk_widget_get_mapped(owner_) || !animationsEnabledFor(owner_)) {
    if (step) step(1);
    if (done) done();
    return;
  }
  step_ = std::move(step);
  done_ = std::move(done);
  durationUs_ = milliseconds * 1000;
  // No frame seen yet: the first tick puts its own time here, so the wait for it takes nothing off
  // the duration.
  startUs_ = -1;
  tickId_ = gtk_widget_add_tick_callback(owner_, &FrameAnimation::onTick, this, nullptr);
}

gboolean FrameAnimation::onTick(GtkWidget*, GdkFrameClock* clock, gpointer self) {
  return static_cast<FrameAnimation*>(self)->tick(clock) ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

bool FrameAnimation::tick(GdkFrameClock* clock) {
  const gint64 now =
      timeInFrames ? gdk_frame_clock_get_frame_counter(clock) * kFrameUs : gdk_frame_clock_get_frame_time(clock);
  if (startUs_ < 0) startUs_ = now;
  const double t = std::clamp((now - startUs_) / durationUs_, 0.0, 1.0);
  const guint self = tickId_;
  if (step_) step_(t);
  // The step stopped this run, or started another with its own callback.
  if (tickId_ != self) return false;
  if (t < 1) return true;
  // done may start another run, or end the owner: nothing of this object is
  // touched after it.
  tickId_ = 0;
  step_ = nullptr;
  // Held in a local so that a start called from done can fill done_ without destroying the
  // function being run.
  std::function<void()> done = std::exchange(done_, nullptr);
  if (done) done();
  return false;
}

AdjustmentAnimation::AdjustmentAnimation(Gtk::Widget& clockOwner, Glib::RefPtr<Gtk::Adjustment> adjustment)
    : adjustment_(std::move(adjustment)), moving_(clockOwner) {
  changed_ = adjustment_->signal_value_changed().connect([this] {
    if (!setting_) moving_.stop();
  });
}

AdjustmentAnimation::~AdjustmentAnimation() { changed_.disconnect(); }

void AdjustmentAnimation::set(double value) {
  setting_ = true;
  adjustment_->set_value(value);
  setting_ = false;
}

void AdjustmentAnimation::jumpTo(double target) {
  moving_.stop();
  set(target);
}

void AdjustmentAnimation::animateTo(double target, double milliseconds, Easing curve) {
  if (target == adjustment_->get_value()) {
    jumpTo(target);
    return;
  }
  const double from = adjustment_->get_value();
  // Set before start, which with animations off runs step(1) at once and so reads to_ already.
  // From 100 to 300, an eased 0.25 sets 150.
  to_ = target;
  moving_.start(milliseconds, [this, from, curve](double t) { set(from + (to_ - from) * eased(curve, t)); });
}

}  // namespace lumenar
