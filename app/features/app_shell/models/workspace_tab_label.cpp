#include "features/app_shell/models/workspace_tab_label.h"

namespace lumenar {

std::string desktopWindowTitle(const AppLocalizations& l10n, std::optional<std::string_view> activeTabLabel) {
  if (!activeTabLabel) return l10n.appTitle();
  return l10n.desktopWindowTitleWithTab(*activeTabLabel);
}

}  // namespace lumenar
