#pragma once

// Wraps the root application and keeps the window frame saved while it
// lives (see WindowFramePersistence). The freeze of the colour wash during a
// resize is signalled to whoever draws the wash.

#include <gtkmm/box.h>
#include <sigc++/signal.h>

#include <memory>

#include "core/widgets/widget_lifetime.h"
#include "features/app_shell/providers/window_frame_persistence.h"

namespace lumenar {

class DesktopWindowPersistence : public Gtk::Box {
 public:
  // child is managed; the persistence takes it.
  DesktopWindowPersistence(EventLoop& loop, std::shared_ptr<PrefsStore> store, WindowManagerClient& windowManager,
                           Gtk::Widget& child);

  bool washFrozen() const { return persistence_.washFrozen(); }
  sigc::signal<void(bool)>& signalWashFreezeChanged() { return washFreezeChanged_; }

 private:
  sigc::signal<void(bool)> washFreezeChanged_;
  WindowFramePersistence persistence_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
