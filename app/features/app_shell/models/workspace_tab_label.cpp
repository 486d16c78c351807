/*
 * Chooses a tab's visible text and builds the window title from it. The title overload that takes
 * a tab gets the label from workspaceTabLabel and passes it to the other overload.
 */
#include "features/app_shell/models/workspace_tab_label.h"

namespace lumenar {

std::string workspaceTabLabel(const WorkspaceTab& tab, const AppLocalizations& l10n) {
  const bool titled = tab.title && !tab.title->empty();
  switch (tab.kind) {
    case WorkspaceTabKind::pending:
      return l10n.tabLabelNewTab();
    case WorkspaceTabKind::search:
      return titled ? *tab.title : l10n.tabLabelSearch();
    case WorkspaceTabKind::reader:
      return titled ? *tab.title : l10n.tabLabelReader();
    case WorkspaceTabKind::tracker:
      break;
  }
  // The title is compared with the word in the current language, which avoids a label such as
  // "Tracker: Tracker".
  if (!titled || *tab.title == l10n.tabLabelTracker()) return l10n.tabLabelTracker();
  return l10n.tabLabelTrackerTitled(*tab.title);
}

std::string desktopWindowTitle(const AppLocalizations& l10n, std::optional<std::string_view> activeTabLabel) {
  if (!activeTabLabel) return l10n.appTitle();
  return l10n.desktopWindowTitleWithTab(*activeTabLabel);
}

std::string desktopWindowTitle(const AppLocalizations& l10n, const WorkspaceTab* activeTab) {
  if (!activeTab) return l10n.appTitle();
  // The view refers to a temporary string, which lives until this whole call has returned.
  return desktopWindowTitle(l10n, std::optional<std::string_view>(workspaceTabLabel(*activeTab, l10n)));
}

}  // namespace lumenar
