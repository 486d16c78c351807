#pragma once

// The typographic profile with which a text of an edition is shown or copied:
// the reader's chapters and the search screen's copies both take it from here,
// so a change of the stored profiles or of the typography choice reaches them
// all.

#include <optional>
#include <string>

#include "core/formatting/typographic_profile/typographic_profile.h"
#include "core/state/container.h"
#include "features/reader/providers/reader_providers.h"

namespace lumenar {

// resolveTypographicProfile of the runtime choice (automatic with no specific
// profile while that cell has no value), the edition's language (empty for
// none, and while the catalog lacks the edition) and the stored profiles (the
// three seeds while there are none, also before they have loaded).
TypographicProfile computeResolvedTypographicProfileForEdition(Ref& ref, const std::optional<std::string>& editionKey);
inline constexpr auto resolvedTypographicProfileForEditionProvider =
    makeFamily<TypographicProfile, std::optional<std::string>>("resolvedTypographicProfileForEditionProvider",
                                                               &computeResolvedTypographicProfileForEdition);

// The profile of the tab's effective edition.
TypographicProfile computeReaderResolvedTypographicProfile(Ref& ref, const ReaderTabId& tab);
inline constexpr auto readerResolvedTypographicProfileProvider = makeFamily<TypographicProfile, ReaderTabId>(
    "readerResolvedTypographicProfileProvider", &computeReaderResolvedTypographicProfile);

}  // namespace lumenar
