#pragma once

// What the reader tab's controls do to its cells: every navigation stores the
// new location and renames the workspace tab after it, a submitted passage
// goes where it names or stays put, and choosing an edition starts over at its
// canon's first chapter.

#include <optional>
#include <string>
#include <string_view>

#include "core/reader/reader_location.h"
#include "core/state/container.h"
#include "features/reader/providers/reader_providers.h"

namespace lumenar {

// Stores the location as the tab's, then titles the workspace tab after it
// ("Genesis 1"; see syncReaderTabTitle).
void navigateReader(Container& container, ReaderTabId tab, const ReaderLocation& location);

// Titles the workspace tab after the location (readerTabTitle): nothing for
// the standalone page (tab 0), which renames no tab, nor without a canon.
// With no location given, after the location the tab shows now; the body
// calls it after each frame in which the shown location became known.
void syncReaderTabTitle(Container& container, ReaderTabId tab,
                        const std::optional<ReaderLocation>& location = std::nullopt);

// Where Enter in the passage field goes: the passage typed, or, when it names
// nothing the edition has, the location shown now (the tab stays, its title
// and the typed text too). None while the tab shows no chapter.
std::optional<ReaderLocation> readerSubmissionTarget(Container& container, ReaderTabId tab, std::string_view text);

// The tab's own edition becomes `editionKey` and its location none.
void chooseReaderEdition(Container& container, ReaderTabId tab, const std::string& editionKey);

}  // namespace lumenar
