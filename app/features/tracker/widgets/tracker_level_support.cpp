/*
 * Gathers what a tracker level needs before it draws, and answers small questions about one
 * tracker. readTrackerLevel takes the language, theme, navigation and list together, then looks
 * the navigated tracker up inside that same list, so its tracker pointer belongs to the list
 * stored beside it. The chapter count of a book and the statistics come from core helpers, which
 * are wrapped here so that a level gets a zero or a notice instead of a bad index or an exception.
 */
#include "features/tracker/widgets/tracker_level_support.h"

#include "core/bible_catalog/default_book_table.h"
#include "core/base/error.h"
#include "core/tracker/read_status.h"
#include "core/widgets/theme_color_scheme.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/tracker/providers/tracker_providers.h"

namespace lumenar {

const ReadingTracker* findTracker(const TrackerList& list, const std::optional<std::string>& guid) {
  if (!guid || !list.hasValue()) return nullptr;
  for (const ReadingTracker& tracker : list.value()) {
    if (tracker.guid == *guid) return &tracker;
  }
  return nullptr;
}

std::string_view readStatusTextOf(const ReadingTracker& tracker, std::int64_t bookUid) {
  // The view returned points into the tracker's own map, so it must not outlive the tracker or a
  // change to that entry.
  const auto entry = tracker.readStatus.find(bookUid);
  return entry == tracker.readStatus.end() ? std::string_view() : std::string_view(entry->second);
}

std::int64_t chaptersReadInBook(std::int64_t bookUid, std::int64_t chapterCount, const ReadingTracker& tracker) {
  const std::string_view text = readStatusTextOf(tracker, bookUid);
  std::int64_t read = 0;
  for (std::int64_t chapter = 1; chapter <= chapterCount; ++chapter) {
    if (ReadStatusCodec::chapterStatus(bookUid, chapter, text) == 1) ++read;
  }
  return read;
}

std::int64_t trackerBookChapterCount(std::int64_t bookUid) {
  const auto& books = defaultBookTable();
  // Book uids count from 1 and the table from 0, so uid 1 reads index 0. The check comes before
  // the cast because uid 0 would turn into a huge unsigned index.
  if (bookUid < 1 || bookUid > static_cast<std::int64_t>(books.size())) return 0;
  return books[static_cast<std::size_t>(bookUid - 1)].chapterCount();
}

TrackerLevelInputs readTrackerLevel(lumenar::Container& container, Gtk::Widget& level, int tabId) {
  TrackerLevelInputs inputs{AppLocalizations(container.read(effectiveUiLocaleProvider)), themeColorSchemeOf(level),
                            container.read(trackerNavigationProvider(tabId)), container.read(trackersProvider)};
  // Looked up only after the list is in place, since the pointer must refer to inputs.list itself.
  inputs.tracker = findTracker(inputs.list, inputs.state.trackerGuid);
  return inputs;
}

std::optional<TrackerStats> trackerStatsOrNotice(const ReadingTracker& tracker, TrackerDate today, Gtk::Label& notice) {
  try {
    return computeTrackerStats(tracker, today);
  } catch (const std::exception&) {
    // The notice is written on failure only; after a success it still holds its earlier text.
    notice.set_text(describeError(std::current_exception()));
    return std::nullopt;
  }
}

Gtk::Label& makeTrackerNotice(const std::string& name) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name);
  label->set_line_wrap(true);
  label->set_justify(Gtk::JUSTIFY_CENTER);
  label->set_halign(Gtk::ALIGN_CENTER);
  label->set_valign(Gtk::ALIGN_CENTER);
  return *label;
}

}  // namespace lumenar
