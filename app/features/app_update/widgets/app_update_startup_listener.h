#pragma once

// Wraps the workspace and, once per run after its first frame, runs the
// update check's start-up steps: the consent question while the consent is
// unset and a week has passed since the first start (the first start only
// records itself, without a request), otherwise the weekly check when due,
// whose only visible outcome is the dialog of a newer version. The child is
// shown unchanged and never blocked.

#include <gtkmm/box.h>

#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

class AppUpdateStartupListener : public Gtk::Box {
 public:
  AppUpdateStartupListener(lumenar::Container& container, Gtk::Widget& child);

 private:
  void runStartupChecks();

  lumenar::Container& container_;
  bool startupChecksRan_ = false;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
