#pragma once

// What a screen reader says of the tracker's controls: each names what it
// shows and its state, in the interface language.

#include <cstdint>
#include <optional>
#include <string>

#include "core/tracker/tracker_dates.h"
#include "l10n/app_localizations.h"

namespace lumenar {

// A row of the tracker list: the name, the whole-Bible percentage and the
// goal's target date when there is one.
std::string trackerListRowName(const AppLocalizations& l10n, const std::string& name, double totalPercent,
                               const std::optional<TrackerDate>& targetDate);

// A book chip: "Genesis, 3 of 50 chapters read"; a book whose every chapter
// is read says so.
std::string trackerBookChipName(const AppLocalizations& l10n, const std::string& book, std::int64_t chaptersRead,
                                std::int64_t chapters);

// A chapter cell by its status (1 read, 0 unread, negative: some verses
// read): "Chapter 3, read".
std::string trackerChapterCellName(const AppLocalizations& l10n, std::int64_t chapter, std::int64_t status);

// A colour swatch of the edit dialog: the preset's colour name, or "Custom
// color" for any other reference, and whether it is the chosen one.
std::string trackerSwatchName(const AppLocalizations& l10n, std::int64_t colorRef, bool selected);

}  // namespace lumenar
