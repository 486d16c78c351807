#pragma once

// What the three levels of a tracker tab read alike: the tracker a tab shows,
// a book's read-status text, the chapters read in a book, and a centred
// one-line notice.

#include <gtkmm/label.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/state/async_value.h"
#include "core/state/container.h"
#include "core/theme/model/color_scheme.h"
#include "core/tracker/tracker_stats.h"
#include "features/tracker/providers/tracker_navigation_provider.h"
#include "l10n/app_localizations.h"
#include "core/tracker/tracker_model.h"

namespace lumenar {

using TrackerList = AsyncValue<std::vector<ReadingTracker>>;

// The first tracker of the loaded list with that GUID; none while the list
// has no value.
const ReadingTracker* findTracker(const TrackerList& list, const std::optional<std::string>& guid);

// The book's read-status text, empty when it has none.
std::string_view readStatusTextOf(const ReadingTracker& tracker, std::int64_t bookUid);

// Chapters 1..chapterCount whose status is 1 (partly read ones do not count).
std::int64_t chaptersReadInBook(std::int64_t bookUid, std::int64_t chapterCount, const ReadingTracker& tracker);

// The book's chapter count in the default table; 0 outside 1..66.
std::int64_t trackerBookChapterCount(std::int64_t bookUid);

// What a level reads each time it is shown: the language, the theme, the
// tab's navigation, the list and the tracker it names (none when missing).
struct TrackerLevelInputs {
  AppLocalizations l10n;
  ColorScheme theme;
  TrackerNavigationState state;
  TrackerList list;
  const ReadingTracker* tracker = nullptr;
};
TrackerLevelInputs readTrackerLevel(lumenar::Container& container, Gtk::Widget& level, int tabId);

// The tracker's statistics on that day; when they cannot be worked out, the
// notice tells why and there are none.
std::optional<TrackerStats> trackerStatsOrNotice(const ReadingTracker& tracker, TrackerDate today, Gtk::Label& notice);

// A centred, wrapping notice.
Gtk::Label& makeTrackerNotice(const std::string& name);

}  // namespace lumenar
