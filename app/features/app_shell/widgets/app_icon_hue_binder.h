#pragma once

// Wraps the root application and keeps the window icon in step with the
// theme choice (see AppIconHueBinding).

#include <gtkmm/box.h>

#include <string>

#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"
#include "features/app_shell/providers/app_icon_hue_binding.h"

namespace lumenar {

class AppIconHueBinder : public Gtk::Box {
 public:
  // child is managed; the binder takes it. assetsDir is the bundle's data/
  // folder.
  AppIconHueBinder(lumenar::Container& container, std::string assetsDir, Gtk::Widget& child);

 private:
  AppIconHueBinding binding_;
  Lifetime::Slot firstDraw_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
