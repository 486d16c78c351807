#pragma once

// The band at the top of the workspace, 40 pixels high: left to right, the
// leading caption buttons, the app menu button, a divider, the tab-strip
// area (the tabs and the new-tab button) and the trailing caption buttons.
// With the integrated header it is the window's title bar: the drag region
// holds all of it between the caption buttons, so its empty parts move the
// window, and the caption buttons stand as the desktop's decoration layout
// places them. With the desktop's title bar it has no caption buttons and
// its drag region is off. Built
// once: a change of either choice shows, hides or refills its parts.

#include <gtkmm/box.h>

#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"
#include "features/app_shell/widgets/desktop_window_caption_buttons.h"
#include "features/app_shell/widgets/app_chrome_menu_button.h"
#include "features/app_shell/widgets/header_drag_region.h"
#include "features/app_shell/widgets/workspace_tab_strip.h"

namespace lumenar {

class BrowserChromeBar : public Gtk::Box {
 public:
  explicit BrowserChromeBar(lumenar::Container& container);

  DesktopWindowCaptionButtons& leadingButtons() { return *leading_; }
  DesktopWindowCaptionButtons& trailingButtons() { return *trailing_; }
  HeaderDragRegion& dragRegion() { return *dragRegion_; }
  AppChromeMenuButton& menuButton() { return *menuButton_; }
  WorkspaceTabStrip& tabStrip() { return *tabStrip_; }

 private:
  void update();
  // The caption buttons' names, in the interface language.
  void nameCaptionButtons();

  lumenar::Container& container_;
  DesktopWindowCaptionButtons* leading_;
  HeaderDragRegion* dragRegion_;
  AppChromeMenuButton* menuButton_;
  WorkspaceTabStrip* tabStrip_;
  DesktopWindowCaptionButtons* trailing_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
