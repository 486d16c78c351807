/*
 * Shows one book's chapters as cells that toggle, and saves each toggle through the trackers
 * notifier without repainting anything itself: the changed list reaches the owning tab, which
 * calls refresh, and that recolours the cells. shownBook_ and bookStatus_ hold what the last
 * successful refresh drew, and presses act on them. date_ gives the statistics and the saves the
 * same day. A save that fails is told in a line under the banner.
 */
#include "features/tracker/widgets/tracker_chapters_view.h"

#include "core/bible_catalog/default_book_table.h"
#include "core/tracker/read_status.h"
#include "core/tracker/tracker_colors.h"
#include "core/widgets/kit_tooltips.h"
#include "core/widgets/managed_widget.h"
#include "core/widgets/theme_color_scheme.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/tracker/models/tracker_accessible_names.h"
#include "features/tracker/providers/tracker_book_labels_provider.h"
#include "features/tracker/providers/tracker_navigation_provider.h"
#include "features/tracker/providers/tracker_providers.h"
#include "features/tracker/widgets/tracker_chip_style.h"
#include "features/tracker/widgets/tracker_level_support.h"
#include "l10n/save_failure_message.h"

namespace lumenar {

// date_ gets a value here already, so a refresh that comes before the level is first made current
// has a day to work with.
TrackerChaptersView::TrackerChaptersView(lumenar::Container& container, int tabId)
    : container_(container),
      tabId_(tabId),
      date_(trackerToday()),
      notFound_(&makeTrackerNotice("tracker-chapters-not-found")),
      header_([this] {
        container_.update(trackerNavigationProvider(tabId_), [](const TrackerNavigationState& state) {
          return state.copyWith(TrackerViewLevel::books, std::nullopt, true);
        });
      }, [this] { toggleWholeBook(); }, true) {
  set_name("tracker-chapters-level");
  header_.trailingButton().set_name("tracker-whole-book");
  Gtk::Box& band = header_.band();
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  inner->set_margin_start(16);
  inner->set_margin_end(16);
  goal_.set_margin_bottom(8);
  goal_.set_no_show_all(true);
  inner->pack_start(goal_, Gtk::PACK_SHRINK);
  banner_.set_name("tracker-book-banner");
  inner->pack_start(banner_, Gtk::PACK_SHRINK);
  failure_.set_name("tracker-change-failed");
  failure_.set_line_wrap(true);
  failure_.set_margin_top(8);
  // Like the goal line, kept out of show_all; a plain show() brings it up when a save fails.
  failure_.set_no_show_all(true);
  inner->pack_start(failure_, Gtk::PACK_SHRINK);
  band.pack_start(*inner, Gtk::PACK_SHRINK);
  grid_.set_name("tracker-chapters");
  body_.set_name("tracker-chapters-body");
  body_.set_border_width(16);
  body_.pack_start(grid_, Gtk::PACK_SHRINK);
  add(*Gtk::make_managed<TrackerDetailScaffold>(header_, body_), "book");
  add(*notFound_, "not-found");
}

void TrackerChaptersView::setCurrent(bool current) {
  // Acts on entry only, though the tab calls this on each refresh. The day is then fixed until the
  // level is entered again, and a failure message from an earlier visit is gone, while one from
  // this visit survives a redraw.
  if (current && !current_) {
    date_ = trackerToday();
    failure_.hide();
  }
  current_ = current;
}

void TrackerChaptersView::refresh() {
  const TrackerLevelInputs inputs = readTrackerLevel(container_, *this, tabId_);
  const AppLocalizations& l10n = inputs.l10n;
  const ColorScheme& theme = inputs.theme;
  const ReadingTracker* tracker = inputs.tracker;
  notFound_->set_text(l10n.trackerNotFound());
  // A missing selection becomes 0, which the range check below rejects like any other id outside 1
  // to 66. That check also protects the book table lookup further down, where id 66 reads index
  // 65.
  const std::int64_t uid = inputs.state.selectedBookUid.value_or(0);
  const bool shown = tracker && uid >= 1 && uid <= 66;
  const std::optional<TrackerStats> computed =
      shown ? trackerStatsOrNotice(*tracker, date_, *notFound_) : std::nullopt;
  if (!computed) {
    set_visible_child("not-found");
    return;
  }
  const TrackerStats& stats = *computed;
  set_visible_child("book");
  const std::int64_t chapterCount = trackerBookChapterCount(uid);
  // Cells are kept while the book and its chapter count stay the same, so a toggle only recolours
  // them and the keyboard focus remains on the one pressed. Another book with as many chapters
  // still gets new cells.
  if (uid != shownBook_ || static_cast<std::int64_t>(cells_.size()) != chapterCount) {
    shownBook_ = uid;
    rebuildCells(chapterCount);
  }
  // A view owns nothing: the tracker must stay alive and unchanged until the loop at the end has
  // read it.
  const std::string_view text = readStatusTextOf(*tracker, uid);
  // Kept for toggleWholeBook, so that the button does what its label, set from the same value,
  // says.
  bookStatus_ = ReadStatusCodec::bookStatus(uid, text);
  header_.updateColors(theme);
  header_.trailingButton().set_label(bookStatus_ == 1 ? l10n.trackerMarkAsUnread() : l10n.trackerMarkAsRead());
  setTooltip(header_.backButton(), l10n.trackerBackTooltip());
  goal_.update(l10n, theme, stats, tracker->colorRef);
  if (isTrackerBibleComplete(stats.totalPercent)) {
    goal_.hide();
  } else {
    revealTrackerBox(goal_);
  }
  const TrackerBookLabels labels = container_.read(trackerBookLabelsProvider);
  const auto label = labels.find(uid);
  // Falls back to the default table's name rather than to a number, as this is a heading.
  const std::string title =
      label != labels.end() ? label->second : defaultBookTable()[static_cast<std::size_t>(uid - 1)].name;
  const auto percent = stats.bookPercents.find(uid);
  // A book missing from the percentages counts as 0.
  banner_.update(theme, tracker->colorRef, percent == stats.bookPercents.end() ? 0.0 : percent->second, title,
                 trackerBookChaptersCountsMarkup(l10n, theme, trackerPastelWash(tracker->colorRef, theme.surface),
                                                 chaptersReadInBook(uid, chapterCount, *tracker), chapterCount));
  grid_.setAccessibleName(title);
  for (std::int64_t chapter = 1; chapter <= chapterCount; ++chapter) {
    const std::int64_t status = ReadStatusCodec::chapterStatus(uid, chapter, text);
    const TrackerChipStyle style = trackerChipStyle(theme, tracker->colorRef, status);
    cell(chapter).set(std::to_string(chapter), style.background, style.foreground, theme.outlineVariant,
                      TrackerType::largeLabel);
    cell(chapter).setAccessible(trackerChapterCellName(l10n, chapter, status), Atk::ROLE_LIST_ITEM, status == 1);
  }
}

// Destroys the old cells, then empties cells_, whose raw pointers dangle in between; nothing may
// read it before clear(). Chapter n ends up at index n - 1, in the order the arrow keys follow.
void TrackerChaptersView::rebuildCells(std::int64_t chapterCount) {
  for (Gtk::Widget* child : grid_.get_children()) destroyManagedWidget(*child);
  cells_.clear();
  for (std::int64_t chapter = 1; chapter <= chapterCount; ++chapter) {
    auto* cell = Gtk::make_managed<TrackerTapCell>(40, 40, 32, [this, chapter] { toggleChapter(chapter); });
    cell->set_name("tracker-chapter-" + std::to_string(chapter));
    cell->setMoveHandler([this](TrackerFocusCell& from, TrackerGridMove move) {
      return moveTrackerFocus(cells_, from, move);
    });
    cells_.push_back(cell);
    grid_.add(*cell);
  }
  // New GTK widgets start hidden, so cells added after the tab was first shown need this.
  grid_.show_all();
}

// On the not-found page the focus is left where it is. A grid that offers no entry cell passes it
// to the back button instead.
void TrackerChaptersView::focusEntry() {
  if (get_visible_child_name() != "book") return;
  if (Gtk::Widget* cell = grid_.entryCell()) {
    cell->grab_focus();
  } else {
    header_.backButton().grab_focus();
  }
}

// Reads the chapter's status from the list as it is now, not from the cell's colours, which may
// lag until the next refresh. With status 1, chapter 3 leads to change(3, false); with any other
// status, to change(3, true).
void TrackerChaptersView::toggleChapter(std::int64_t chapter) {
  const TrackerNavigationState state = container_.read(trackerNavigationProvider(tabId_));
  const TrackerList list = container_.read(trackersProvider);
  const ReadingTracker* tracker = findTracker(list, state.trackerGuid);
  if (!tracker) return;
  const std::int64_t status = ReadStatusCodec::chapterStatus(shownBook_, chapter, readStatusTextOf(*tracker, shownBook_));
  change(chapter, status != 1);
}

// Chapter 0 stands for the whole book, as chapters count from 1. A partly read book has a status
// other than 1, so the first press marks it all read and, once that is drawn, the next one marks
// it unread.
void TrackerChaptersView::toggleWholeBook() { change(0, bookStatus_ != 1); }

// Saves to shownBook_, the book the cells were built for, rather than to the one the navigation
// selects, which may have changed since.
void TrackerChaptersView::change(std::int64_t chapter, bool read) {
  const TrackerNavigationState state = container_.read(trackerNavigationProvider(tabId_));
  // Without a GUID there is no tracker to write to, and 0 is no book.
  if (!state.trackerGuid || shownBook_ == 0) return;
  // An earlier failure must not stand over a new attempt.
  failure_.hide();
  const TrackerList list = container_.read(trackersProvider);
  const ReadingTracker* tracker = findTracker(list, state.trackerGuid);
  // Takes the name now, for a message that may be needed only later; a tracker missing from the
  // list gives an empty one.
  const SavedItem item = SavedItem::tracker(tracker ? tracker->name : "");
  container_.notifier(trackersProvider)
      .updateReadStatus(shownBook_, *state.trackerGuid, read, date_, chapter)
      .onSettled(lifetime_.guarded([this, item](TaskResult<std::optional<ReadingTracker>> result) {
        if (!result.hasError()) return;
        // Language and theme are read when the save has failed, not when it began, since either
        // may change in between.
        const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
        const ColorScheme theme = themeColorSchemeOf(*this);
        failure_.set_markup(trackerMarkup(reportSaveFailure(l10n, item, result.error()), theme.error,
                                          {.type = TrackerType::smallBody}));
        failure_.show();
      }));
}

}  // namespace lumenar
