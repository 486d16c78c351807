/*
 * Turns presses and motion on the header into window manager calls. A primary press only records
 * where it happened; motion beyond the drag threshold starts the move, while a release, a double
 * click or switching the region off drops the record.
 */
#include "features/app_shell/widgets/header_drag_region.h"

#include <gtkmm/settings.h>

#include <cmath>

namespace lumenar {

namespace {

constexpr guint kPrimaryButton = 1;
constexpr guint kSecondaryButton = 3;
constexpr guint kAnyButtonMask =
    GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK | GDK_BUTTON4_MASK | GDK_BUTTON5_MASK;

// The desktop's own drag distance, or 8 where the widget has no settings.
int dragThreshold(Gtk::Widget& widget) {
  int threshold = 8;
  if (auto settings = widget.get_settings()) threshold = settings->property_gtk_dnd_drag_threshold().get_value();
  return threshold;
}

}  // namespace

HeaderDragRegion::HeaderDragRegion(WindowManagerClient& windowManager) : windowManager_(windowManager) {
  set_visible_window(false);
  // Staying below its children lets the controls see a press first.
  set_above_child(false);
  set_hexpand(true);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON1_MOTION_MASK);
}

void HeaderDragRegion::setEnabled(bool enabled) {
  enabled_ = enabled;
  // The motion handler checks only pressed_, so a press still held here could otherwise start a
  // drag while the region is off.
  if (!enabled) pressed_ = false;
}

bool HeaderDragRegion::on_button_press_event(GdkEventButton* event) {
  if (!enabled_) return false;
  if (event->type == GDK_2BUTTON_PRESS && event->button == kPrimaryButton) {
    // The second plain press of the double click has just set this again; left set, a small slip
    // of the hand would drag the window.
    pressed_ = false;
    toggleMaximized();
    return true;
  }
  if (event->type != GDK_BUTTON_PRESS) return false;
  // The event's state holds the buttons that were down before this press, so zero means no other
  // button is held.
  if (event->button == kSecondaryButton && (event->state & kAnyButtonMask) == 0) {
    // The window menu takes the press that is still held.
    windowManager_.popUpWindowMenu();
    return true;
  }
  if (event->button == kPrimaryButton) {
    pressed_ = true;
    pressX_ = event->x_root;
    pressY_ = event->y_root;
    return true;
  }
  return false;
}

bool HeaderDragRegion::on_button_release_event(GdkEventButton* event) {
  if (event->button == kPrimaryButton) pressed_ = false;
  return false;
}

bool HeaderDragRegion::on_motion_notify_event(GdkEventMotion* event) {
  // The button mask is checked as well, in case the release went elsewhere and left pressed_ set.
  if (!pressed_ || (event->state & GDK_BUTTON1_MASK) == 0) return false;
  // A click that does not move stays a click (and may become a double
  // click); only a real drag hands the pointer to the window manager.
  const double threshold = dragThreshold(*this);
  // Each axis is measured alone: with a threshold of 8, a move by (7, 7) is still a click and one
  // by (8, 0) is a drag.
  if (std::abs(event->x_root - pressX_) < threshold && std::abs(event->y_root - pressY_) < threshold) return true;
  // Cleared before the hand-over, so that further motion does not start the drag twice.
  pressed_ = false;
  windowManager_.startDragging();
  return true;
}

void HeaderDragRegion::toggleMaximized() {
  windowManager_.isMaximized(lifetime_.guarded([this](CallOutcome<bool> maximized) {
    // Without a known state there is no telling which way to toggle, so a failed query does
    // nothing.
    if (!maximized.ok()) return;
    if (maximized.value()) {
      windowManager_.unmaximize();
    } else {
      windowManager_.maximize();
    }
  }));
}

}  // namespace lumenar
