#include "features/app_shell/widgets/desktop_window_title.h"

#include <glibmm/main.h>

namespace lumenar {

void DesktopWindowTitle::update(const std::string& title) {
  if (lastApplied_ == title) return;
  lastApplied_ = title;
  // At default idle priority GTK has drawn the frame before this runs.
  pending_ = Glib::signal_idle().connect(
      [this, title] {
        windowManager_.setTitle(title);
        return false;
      },
      Glib::PRIORITY_DEFAULT_IDLE);
}

}  // namespace lumenar
