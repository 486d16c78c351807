#pragma once

// The part of the chrome bar that moves the window: dragging it with the
// primary button moves the window, a double click maximizes or restores it,
// and a press of the secondary button alone opens the window manager's
// window menu. It holds the controls of the band; presses they do not take
// (on empty parts) come up to it. Off, it lets every press go by and the
// band is only a row of controls.

#include <gtkmm/eventbox.h>

#include "core/widgets/widget_lifetime.h"
#include "platform/window_manager_client.h"

namespace lumenar {

class HeaderDragRegion : public Gtk::EventBox {
 public:
  explicit HeaderDragRegion(WindowManagerClient& windowManager);

  void setEnabled(bool enabled);
  bool enabled() const { return enabled_; }

 protected:
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;

 private:
  void toggleMaximized();

  WindowManagerClient& windowManager_;
  bool enabled_ = true;
  // Where the primary button went down, until it moves far enough to drag.
  bool pressed_ = false;
  double pressX_ = 0;
  double pressY_ = 0;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
