#pragma once

// Animations on a widget's frame clock. Like GTK's own, they follow the
// desktop's "gtk-enable-animations": with animations off, or on a widget
// that is not on screen, an animation ends at once in its last step.
//
//   FrameAnimation fade_{*this};
//   fade_.start(200, [this](double t) { set_opacity(eased(Easing::easeOutCubic, t)); },
//               [this] { faded(); });
//
//   AdjustmentAnimation scroll_{scroller_, scroller_.get_vadjustment()};
//   scroll_.animateTo(target, 120, Easing::easeOut);
//
// Both stop with their owner: declare them after what their steps touch. An
// animation may also outlive its clock's widget (one kept on a scrolled
// window of someone else's): it then simply stops.

#include <gtkmm/adjustment.h>
#include <gtkmm/widget.h>

#include <functional>

#include "core/widgets/model/easing.h"

namespace lumenar {

// The "gtk-enable-animations" setting of the widget's screen.
bool animationsEnabled(Gtk::Widget& widget);
// For tests that follow an animation frame by frame: its time is counted in
// frames, 1/60 s each, whatever a busy machine makes of the real time
// between them. Off by default.
void countAnimationTimeInFrames(bool on);

class FrameAnimation {
 public:
  // step(t) gets the share of the time gone by, from 0 on the first frame.
  using Step = std::function<void(double t)>;

  explicit FrameAnimation(Gtk::Widget& clockOwner);
  ~FrameAnimation();
  FrameAnimation(const FrameAnimation&) = delete;
  FrameAnimation& operator=(const FrameAnimation&) = delete;

  // Calls step on each frame of the owner for `milliseconds`; the last call
  // is step(1), then done. Replaces a running animation, whose done is not
  // called. Without animations step(1) and done run before start returns.
  void start(double milliseconds, Step step, std::function<void()> done = {});
  // Leaves things where the last step put them; done is not called.
  void stop();
  bool running() const { return tickId_ != 0; }

 private:
  static gboolean onTick(GtkWidget* widget, GdkFrameClock* clock, gpointer self);
  bool tick(GdkFrameClock* clock);

  // Weak: null once the widget is gone.
  GtkWidget* owner_ = nullptr;
  Step step_;
  std::function<void()> done_;
  guint tickId_ = 0;
  double durationUs_ = 0;
  gint64 startUs_ = -1;
};

// Moves an adjustment (a scrolled list's offset) to a value along a curve.
// Anything else that moves the adjustment meanwhile (the person's wheel,
// the scroll bar, keys) ends the motion where it stands.
class AdjustmentAnimation {
 public:
  AdjustmentAnimation(Gtk::Widget& clockOwner, Glib::RefPtr<Gtk::Adjustment> adjustment);
  ~AdjustmentAnimation();
  AdjustmentAnimation(const AdjustmentAnimation&) = delete;
  AdjustmentAnimation& operator=(const AdjustmentAnimation&) = delete;

  // From the current value; a new target replaces the one on the way.
  void animateTo(double target, double milliseconds, Easing curve);
  void jumpTo(double target);
  void stop() { moving_.stop(); }
  bool running() const { return moving_.running(); }
  const Glib::RefPtr<Gtk::Adjustment>& adjustment() const { return adjustment_; }
  // Where the adjustment is headed (its value when still).
  double target() const { return moving_.running() ? to_ : adjustment_->get_value(); }

 private:
  void set(double value);

  Glib::RefPtr<Gtk::Adjustment> adjustment_;
  double to_ = 0;
  bool setting_ = false;
  sigc::connection changed_;
  FrameAnimation moving_;
};

}  // namespace lumenar
