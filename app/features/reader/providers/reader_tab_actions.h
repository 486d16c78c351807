#pragma once

// What the reader tab's controls do to its cells: every navigation stores the
// new location (and gives the tab title the workspace tab then takes), a
// submitted passage goes where it names or stays put, and choosing an edition
// starts over at its canon's first chapter.

#include <optional>
#include <string>
#include <string_view>

#include "core/reader/reader_location.h"
#include "core/state/container.h"
#include "features/reader/providers/reader_providers.h"

namespace lumenar {

// Stores the location as the tab's; returns the title for the workspace tab
// ("Genesis 1"), none for the standalone page (tab 0) and without a canon.
std::optional<std::string> navigateReader(Container& container, ReaderTabId tab, const ReaderLocation& location);

// Where Enter in the passage field goes: the passage typed, or, when it names
// nothing the edition has, the location shown now (the tab stays, its title
// and the typed text too). None while the tab shows no chapter.
std::optional<ReaderLocation> readerSubmissionTarget(Container& container, ReaderTabId tab, std::string_view text);

// The tab's own edition becomes `editionKey` and its location none.
void chooseReaderEdition(Container& container, ReaderTabId tab, const std::string& editionKey);

}  // namespace lumenar
