#pragma once

// The band at the top of the workspace, 40 pixels high. With the integrated
// header it is the window's title bar: a drag region under all of it but the
// trailing caption buttons, and the caption buttons at both ends as the
// desktop's decoration layout places them. With the desktop's title bar it
// is an empty band. Built once: a change of either choice shows, hides or
// refills its parts.

#include <gtkmm/box.h>

#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"
#include "features/app_shell/widgets/desktop_window_caption_buttons.h"
#include "features/app_shell/widgets/header_drag_region.h"

namespace lumenar {

class BrowserChromeBar : public Gtk::Box {
 public:
  explicit BrowserChromeBar(lumenar::Container& container);

  DesktopWindowCaptionButtons& leadingButtons() { return *leading_; }
  DesktopWindowCaptionButtons& trailingButtons() { return *trailing_; }
  HeaderDragRegion& dragRegion() { return *dragRegion_; }

 private:
  void update();

  lumenar::Container& container_;
  DesktopWindowCaptionButtons* leading_;
  HeaderDragRegion* dragRegion_;
  DesktopWindowCaptionButtons* trailing_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
