#include "core/widgets/frame_animation.h"

#include <gdkmm/frameclock.h>
#include <gtkmm/settings.h>

#include <algorithm>
#include <utility>

namespace lumenar {

bool animationsEnabled(Gtk::Widget& widget) {
  Glib::RefPtr<Gtk::Settings> settings = widget.has_screen() ? Gtk::Settings::get_for_screen(widget.get_screen())
                                                             : Gtk::Settings::get_default();
  return !settings || settings->property_gtk_enable_animations().get_value();
}

namespace {

bool timeInFrames = false;
constexpr gint64 kFrameUs = 1000000 / 60;

}  // namespace

void countAnimationTimeInFrames(bool on) { timeInFrames = on; }

FrameAnimation::FrameAnimation(Gtk::Widget& clockOwner) : owner_(clockOwner) {}

FrameAnimation::~FrameAnimation() { stop(); }

void FrameAnimation::stop() {
  // A destroyed owner has dropped its tick callbacks already.
  if (tickId_ != 0 && owner_.gobj()) owner_.remove_tick_callback(tickId_);
  tickId_ = 0;
}

void FrameAnimation::start(double milliseconds, Step step, std::function<void()> done) {
  stop();
  if (milliseconds <= 0 || !owner_.get_mapped() || !animationsEnabled(owner_)) {
    if (step) step(1);
    if (done) done();
    return;
  }
  step_ = std::move(step);
  done_ = std::move(done);
  durationUs_ = milliseconds * 1000;
  startUs_ = -1;
  tickId_ = owner_.add_tick_callback(sigc::mem_fun(*this, &FrameAnimation::tick));
}

bool FrameAnimation::tick(const Glib::RefPtr<Gdk::FrameClock>& clock) {
  const gint64 now = timeInFrames ? clock->get_frame_counter() * kFrameUs : clock->get_frame_time();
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
  std::function<void()> done = std::exchange(done_, nullptr);
  if (done) done();
  return false;
}

AdjustmentAnimation::AdjustmentAnimation(Gtk::Widget& clockOwner, Glib::RefPtr<Gtk::Adjustment> adjustment)
    : adjustment_(std::move(adjustment)), moving_(clockOwner) {}

void AdjustmentAnimation::jumpTo(double target) {
  moving_.stop();
  adjustment_->set_value(target);
}

void AdjustmentAnimation::animateTo(double target, double milliseconds, Easing curve) {
  if (target == adjustment_->get_value()) {
    jumpTo(target);
    return;
  }
  const double from = adjustment_->get_value();
  to_ = target;
  moving_.start(milliseconds, [this, from, curve](double t) {
    adjustment_->set_value(from + (to_ - from) * eased(curve, t));
  });
}

}  // namespace lumenar
