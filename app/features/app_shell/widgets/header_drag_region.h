#pragma once

// The part of the chrome bar that moves the window: dragging it with the
// primary button moves the window, a double click maximizes or restores it,
// and a press of the secondary button alone opens the window manager's
// window menu. Controls placed inside keep their own clicks.

#include <gtkmm/eventbox.h>

#include "core/widgets/widget_lifetime.h"
#include "platform/window_manager_client.h"

namespace lumenar {

class HeaderDragRegion : public Gtk::EventBox {
 public:
  explicit HeaderDragRegion(WindowManagerClient& windowManager);

 protected:
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;

 private:
  void toggleMaximized();

  WindowManagerClient& windowManager_;
  // Where the primary button went down, until it moves far enough to drag.
  bool pressed_ = false;
  double pressX_ = 0;
  double pressY_ = 0;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
