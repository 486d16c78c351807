#include "features/app_shell/widgets/desktop_window_title.h"

namespace lumenar {

void DesktopWindowTitle::update(const std::string& title) {
  if (lastApplied_ == title) return;
  lastApplied_ = title;
  // At default idle priority GTK has drawn the frame before this runs.
  lifetime_.idle(pending_, [this, title] { windowManager_.setTitle(title); });
}

}  // namespace lumenar
