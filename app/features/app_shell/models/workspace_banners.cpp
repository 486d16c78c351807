/*
 * Turns the state of the data folder and of the catalog into banner strings, where an empty
 * optional means that there is nothing to show. The session's text and the move's text are made
 * separately and joined by dataRootBannerText; the catalog's text is made on its own. Nothing is
 * kept between calls.
 */
#include "features/app_shell/models/workspace_banners.h"

namespace lumenar {

std::optional<std::string> dataRootSessionBannerText(const AppLocalizations& l10n,
                                                     const std::optional<DataRootSessionInfo>& session) {
  if (!session) return std::nullopt;
  // A session without a pointer line still gets its message, with an empty string in that place.
  return l10n.dataRootSessionBanner(session->standardPath, session->unavailablePointerLine.value_or(""));
}

std::optional<std::string> interruptedDataFolderMoveText(const AppLocalizations& l10n,
                                                         const std::optional<InterruptedDataFolderMove>& move) {
  if (!move) return std::nullopt;
  // After a switch only the source can hold leftovers, so that text names one folder. Before it
  // there is a text in both cases, and leftoversRemain picks the one about the copy.
  if (move->switched) {
    if (!move->leftoversRemain) return std::nullopt;
    return l10n.dataFolderOldNotDeleted(move->source);
  }
  if (move->leftoversRemain) return l10n.dataFolderMoveInterruptedCopyLeft(move->source, move->target);
  return l10n.dataFolderMoveInterrupted(move->source, move->target);
}

std::optional<std::string> dataRootBannerText(const AppLocalizations& l10n,
                                              const std::optional<DataRootSessionInfo>& session,
                                              const std::optional<InterruptedDataFolderMove>& move) {
  const std::optional<std::string> sessionText = dataRootSessionBannerText(l10n, session);
  const std::optional<std::string> moveText = interruptedDataFolderMoveText(l10n, move);
  if (sessionText && moveText) return *sessionText + "\n" + *moveText;
  // At most one text exists here, so returning moveText also covers the case of neither.
  return sessionText ? sessionText : moveText;
}

std::optional<std::string> catalogLoadIssuesBannerText(const AppLocalizations& l10n,
                                                       const AsyncValue<BibleCatalog>& catalog) {
  // A reload that still has an earlier value goes on, so the known issues stay on screen
  // meanwhile.
  if (catalog.isLoading() && !catalog.hasValue()) return std::nullopt;
  const BibleCatalog* loaded = catalog.valueOrNull();
  if (!loaded || loaded->loadIssues().empty()) return std::nullopt;
  std::string text = l10n.catalogLoadIssuesMessage();
  for (const BibleCatalogLoadIssue& issue : loaded->loadIssues()) {
    // The break goes before each issue: two issues give three lines and no trailing break.
    text += '\n';
    text += issue.message;
  }
  return text;
}

}  // namespace lumenar
