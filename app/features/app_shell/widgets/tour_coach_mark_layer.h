#pragma once

// The tour's coach marks: one layer over the whole window while the tour
// runs. It dims the window, cuts a soft-edged hole around the control the
// step points at (found by its name, workspaceTourTargetsProvider), and shows
// the step's card beside it with a tail pointing at it. In the newTab step a
// ring pulses around the new-tab button, an arrow nudges from the card
// towards it, and a click on the hole opens a pending tab as the button
// would; every other click is swallowed. The layer follows its target on
// every frame, so the hole and the card move with the control.
//
// A step whose control is not on screen shows its card centred, without a
// hole. The layer reads the tour's state itself; the tour host only adds
// and removes it.

#include <gdkmm/frameclock.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <optional>
#include <string>
#include <vector>

#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"
#include "features/app_shell/models/tour_coach_mark_geometry.h"
#include "features/app_shell/providers/workspace_tour_provider.h"

namespace lumenar {

// The shown widget of that name at or below root, internal children
// included; skip and what lies below it are never searched. None when no
// such widget is shown.
Gtk::Widget* findTourTarget(Gtk::Widget& root, const std::string& name, const Gtk::Widget* skip = nullptr);

class TourCoachMarkLayer : public Gtk::Overlay {
 public:
  explicit TourCoachMarkLayer(lumenar::Container& container);

  // The current step's control in the layer's coordinates; none when it is
  // not on screen.
  const std::optional<Rect>& targetRect() const { return target_; }
  Gtk::Widget& card() { return card_; }

 private:
  void update();
  void followFrames();
  void track();
  std::optional<Rect> rectOf(Gtk::Widget& widget);
  std::optional<Rect> spotlight() const;
  void letCaptionButtonsThrough();
  bool placeCard(Gtk::Widget* child, Gdk::Rectangle& allocation);
  bool onClick(GdkEventButton* event);
  void draw(const Cairo::RefPtr<Cairo::Context>& cr);
  double progress(double periodMs) const;

  lumenar::Container& container_;
  WorkspaceTourState state_;
  std::optional<Rect> target_;
  bool animate_ = true;
  Glib::RefPtr<Gdk::FrameClock> followedClock_;
  std::vector<Rect> inputHoles_;
  Rect inputArea_;

  Gtk::DrawingArea backdrop_;
  Gtk::Box card_;
  Gtk::Label title_;
  Gtk::Label body_;
  Gtk::Box buttons_;
  Gtk::Button close_;
  Gtk::Button next_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
