#pragma once

// Which edition a tab shows when it has no usable choice of its own. The
// reader, the search tabs and the settings page share this one rule, so an
// "auto" default means the same edition everywhere.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bible_catalog/bible_catalog.h"

namespace lumenar {

// In this order: none for an empty catalog; the tab's choice when the catalog
// holds it; the saved default when it is not "auto" and the catalog holds it;
// the first edition, in catalog order, whose language matches the interface
// language (bibleLanguagesMatch); the first edition. A choice that names no
// loaded edition is skipped, never reset.
std::optional<std::string> resolveEditionAbbr(const BibleCatalog& catalog, const std::optional<std::string>& tabChoice,
                                              std::string_view interfaceLanguageCode,
                                              const std::optional<std::string>& savedDefaultAbbr);

// The same rule over the editions' identities in catalog order, as
// BibleCatalog::readEditionIdentities gives them before the catalog is read.
std::optional<std::string> resolveEditionAbbr(const std::vector<BibleEditionIdentity>& editions,
                                              const std::optional<std::string>& tabChoice,
                                              std::string_view interfaceLanguageCode,
                                              const std::optional<std::string>& savedDefaultAbbr);

// The edition that "auto" stands for: the rule with neither a tab choice nor
// a saved default.
std::optional<std::string> resolveAutomaticSearchEditionAbbr(const BibleCatalog& catalog,
                                                             std::string_view interfaceLanguageCode);

}  // namespace lumenar
