#pragma once

// The book names that the tracker screens print: those of the first edition
// in the interface language (else of the first edition), whatever edition the
// user reads; the default table's English names until the catalog has loaded,
// after it failed, or when it holds no edition. An edition's table may lack
// some books: those have no label.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/bible_catalog/bible_catalog.h"
#include "core/state/container.h"

namespace lumenar {

using TrackerBookLabels = std::map<std::int64_t, std::string>;

// The labels over a catalog (none: not loaded) for an interface language code.
TrackerBookLabels trackerBookLabelsFor(const BibleCatalog* catalog, std::string_view interfaceLanguage);

TrackerBookLabels computeTrackerBookLabels(Ref& ref);
inline constexpr auto trackerBookLabelsProvider =
    makeProvider<TrackerBookLabels>("trackerBookLabelsProvider", &computeTrackerBookLabels);

}  // namespace lumenar
