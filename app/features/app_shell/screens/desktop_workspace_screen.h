#pragma once

// The page of the route "/": the whole content of the main window, with the
// chrome bar at the top and the tab area below it, inside the resize frame
// (whose edges are on with the integrated header). It also keeps the native
// window title in step. Built once: a change of the title-bar choice or of
// the decoration layout only shows, hides or refills parts, so the tab area
// and everything in it stay as they are.

#include <gtkmm/box.h>
#include <gtkmm/stack.h>

#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"
#include "features/app_shell/screens/workspace_screens.h"
#include <memory>

#include "features/app_shell/widgets/browser_chrome_bar.h"
#include "features/app_shell/widgets/desktop_assist_host.h"
#include "features/app_shell/widgets/workspace_tour_host.h"
#include "features/app_shell/widgets/desktop_window_resize_frame.h"
#include "features/app_shell/widgets/desktop_window_title.h"

namespace lumenar {

class DesktopWorkspaceScreen : public Gtk::Box {
 public:
  DesktopWorkspaceScreen(lumenar::Container& container, WorkspaceScreens screens);

  BrowserChromeBar& chromeBar() { return *chromeBar_; }
  DesktopWindowResizeFrame& resizeFrame() { return *resizeFrame_; }
  // One body per tab, the active one shown.
  Gtk::Stack& tabArea() { return *tabArea_; }
  // The screens other features serve.
  const WorkspaceScreens& screens() const { return screens_; }
  // The palette, the shortcuts sheet and the user guide.
  DesktopAssist& assist() { return assistHost_->assist(); }

 private:
  void updateTitle();

  lumenar::Container& container_;
  WorkspaceScreens screens_;
  DesktopWindowTitle title_;
  BrowserChromeBar* chromeBar_;
  Gtk::Stack* tabArea_;
  DesktopWindowResizeFrame* resizeFrame_;
  std::unique_ptr<WorkspaceAssistHost> assistHost_;
  std::unique_ptr<WorkspaceTourHost> tourHost_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
