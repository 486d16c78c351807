#pragma once

// The texts of the two bands under the chrome bar; none while a band shows
// nothing and takes no space.

#include <optional>
#include <string>

#include "core/bible_catalog/bible_catalog.h"
#include "core/state/async_value.h"
#include "features/settings/repositories/desktop_data_root.h"
#include "l10n/app_localizations.h"

namespace lumenar {

// "Could not open " with the pointer line, ". This session is using the
// standard folder: " and the folder, for a session on the standard folder
// because the pointer's folder could not be used.
std::optional<std::string> dataRootSessionBannerText(const AppLocalizations& l10n,
                                                     const std::optional<DataRootSessionInfo>& session);

// What this start did about a data-folder move that an earlier run was
// killed in: the partial copy removed (or not), the data still in the old
// folder; after a switch, only when the old data could not all be removed.
std::optional<std::string> interruptedDataFolderMoveText(const AppLocalizations& l10n,
                                                         const std::optional<InterruptedDataFolderMove>& move);

// The data root's band: the session's text, then the move's, one per line.
std::optional<std::string> dataRootBannerText(const AppLocalizations& l10n,
                                              const std::optional<DataRootSessionInfo>& session,
                                              const std::optional<InterruptedDataFolderMove>& move);

// The fixed message and, one per line, every load issue of a loaded catalog;
// none while loading, after a failed load, and without issues.
std::optional<std::string> catalogLoadIssuesBannerText(const AppLocalizations& l10n,
                                                       const AsyncValue<BibleCatalog>& catalog);

}  // namespace lumenar
