#pragma once

// The controls that the first-run tour points at, by name. The screens that
// own them (the chrome bar, the new-tab picker of the tour's pending tab, the
// General settings page) attach the name to their control; the tour only asks
// where an attached control is. A name attached to nothing leaves its step
// without a spotlight. Here, below the features, so that the settings page
// can name its own target.

#include <string_view>

#include "core/state/container.h"

namespace lumenar {

enum class WorkspaceTourTarget { menuButton, newTabButton, newTabPicker, startupTabSetting };

struct WorkspaceTourTargets {
  std::string_view menuButton = "menuButton";
  std::string_view newTabButton = "newTabButton";
  std::string_view newTabPicker = "newTabPicker";
  std::string_view startupTabSetting = "startupTabSetting";

  std::string_view nameOf(WorkspaceTourTarget target) const {
    switch (target) {
      case WorkspaceTourTarget::menuButton:
        return menuButton;
      case WorkspaceTourTarget::newTabButton:
        return newTabButton;
      case WorkspaceTourTarget::newTabPicker:
        return newTabPicker;
      case WorkspaceTourTarget::startupTabSetting:
        break;
    }
    return startupTabSetting;
  }

  bool operator==(const WorkspaceTourTargets&) const = default;
};

// Built on first read and never rebuilt.
inline constexpr auto workspaceTourTargetsProvider =
    makeProvider<WorkspaceTourTargets>("workspaceTourTargetsProvider", [](Ref&) { return WorkspaceTourTargets{}; });

}  // namespace lumenar
