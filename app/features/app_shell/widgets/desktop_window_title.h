#pragma once

// Keeps the native window title in step with the workspace: given the title
// whenever what it depends on changes, it sets it through the window manager
// only when it changed, after the current frame. It draws nothing.

#include <optional>
#include <string>

#include "core/widgets/widget_lifetime.h"
#include "platform/window_manager_client.h"

namespace lumenar {

class DesktopWindowTitle {
 public:
  explicit DesktopWindowTitle(WindowManagerClient& windowManager) : windowManager_(windowManager) {}
  DesktopWindowTitle(const DesktopWindowTitle&) = delete;
  DesktopWindowTitle& operator=(const DesktopWindowTitle&) = delete;

  // A missing handler or an error of the program is ignored.
  void update(const std::string& title);
  const std::optional<std::string>& lastApplied() const { return lastApplied_; }

 private:
  WindowManagerClient& windowManager_;
  std::optional<std::string> lastApplied_;
  Lifetime::Slot pending_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
