#pragma once

// The page of the route "/": the whole content of the main window, with the
// chrome bar at the top and the tab area below it; with the integrated
// header, a resize frame around all of it. It also keeps the native window
// title in step.

#include <gtkmm/box.h>

#include "core/state/container.h"
#include "features/app_shell/widgets/desktop_window_title.h"

namespace lumenar {

class DesktopWorkspaceScreen : public Gtk::Box {
 public:
  explicit DesktopWorkspaceScreen(lumenar::Container& container);

 private:
  void rebuild();
  void updateTitle();

  lumenar::Container& container_;
  DesktopWindowTitle title_;
  Subscription integrated_;
  Subscription locale_;
};

}  // namespace lumenar
