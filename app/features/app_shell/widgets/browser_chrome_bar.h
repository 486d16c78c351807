#pragma once

// The band at the top of the workspace, 40 pixels high. With the integrated
// header it is the window's title bar: a drag region under all of it but the
// trailing caption buttons, and the caption buttons at both ends as the
// desktop's decoration layout places them.

#include <gtkmm/box.h>

#include "core/state/container.h"

namespace lumenar {

class BrowserChromeBar : public Gtk::Box {
 public:
  explicit BrowserChromeBar(lumenar::Container& container);

 private:
  void rebuild();

  lumenar::Container& container_;
  Subscription layout_;
  Subscription integrated_;
};

}  // namespace lumenar
