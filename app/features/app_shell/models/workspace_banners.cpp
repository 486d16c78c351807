#include "features/app_shell/models/workspace_banners.h"

namespace lumenar {

std::optional<std::string> dataRootSessionBannerText(const AppLocalizations& l10n,
                                                     const std::optional<DataRootSessionInfo>& session) {
  if (!session) return std::nullopt;
  return l10n.dataRootSessionBanner(session->standardPath, session->unavailablePointerLine.value_or(""));
}

std::optional<std::string> catalogLoadIssuesBannerText(const AppLocalizations& l10n,
                                                       const AsyncValue<BibleCatalog>& catalog) {
  if (catalog.isLoading() && !catalog.hasValue()) return std::nullopt;
  const BibleCatalog* loaded = catalog.valueOrNull();
  if (!loaded || loaded->loadIssues().empty()) return std::nullopt;
  std::string text = l10n.catalogLoadIssuesMessage();
  for (const BibleCatalogLoadIssue& issue : loaded->loadIssues()) {
    text += '\n';
    text += issue.message;
  }
  return text;
}

}  // namespace lumenar
