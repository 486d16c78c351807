/*
 * Builds the chips once, in two passes over the section table, and from then on only repaints them
 * from the tracker and its statistics. A tap changes the navigation cell alone; the owning tab
 * reacts to that and switches levels. The scroll position travels through a cell of its own:
 * scrolling and leaving write it, becoming current reads it back, and current_ and restoring_
 * decide when a write is let through. Each book id from 1 to 66 has its chip at index id - 1.
 */
#include "features/tracker/widgets/tracker_books_view.h"

#include <gtkmm/adjustment.h>

#include "core/base/error.h"
#include "core/tracker/read_status.h"
#include "core/tracker/tracker_book_sections.h"
#include "core/tracker/tracker_colors.h"
#include "core/widgets/kit_tooltips.h"
#include "core/widgets/theme_color_scheme.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/tracker/models/tracker_accessible_names.h"
#include "features/tracker/providers/tracker_book_labels_provider.h"
#include "features/tracker/providers/tracker_navigation_provider.h"
#include "features/tracker/providers/tracker_providers.h"
#include "features/tracker/widgets/tracker_chip_style.h"
#include "features/tracker/widgets/tracker_edit_dialog.h"
#include "features/tracker/widgets/tracker_level_support.h"

namespace lumenar {

namespace {

// There is no default case, so a compiler with switch warnings on reports a section added without
// a title. The empty string after the switch serves a value outside the enumeration.
std::string sectionTitle(const AppLocalizations& l10n, TrackerBookSectionId id) {
  switch (id) {
    case TrackerBookSectionId::pentateuch:
      return l10n.trackerSectionPentateuch();
    case TrackerBookSectionId::historical:
      return l10n.trackerSectionHistorical();
    case TrackerBookSectionId::poetic:
      return l10n.trackerSectionPoetic();
    case TrackerBookSectionId::majorProphets:
      return l10n.trackerSectionMajorProphets();
    case TrackerBookSectionId::minorProphets:
      return l10n.trackerSectionMinorProphets();
    case TrackerBookSectionId::gospels:
      return l10n.trackerSectionGospels();
    case TrackerBookSectionId::acts:
      return l10n.trackerSectionActs();
    case TrackerBookSectionId::pauline:
      return l10n.trackerSectionPauline();
    case TrackerBookSectionId::generalEpistles:
      return l10n.trackerSectionGeneralEpistles();
    case TrackerBookSectionId::revelation:
      return l10n.trackerSectionRevelation();
  }
  return {};
}

}  // namespace

TrackerBooksView::TrackerBooksView(lumenar::Container& container, int tabId)
    : container_(container),
      tabId_(tabId),
      notFound_(&makeTrackerNotice("tracker-books-not-found")),
      header_([this] {
        container_.set(trackerBooksScrollOffsetProvider(tabId_), 0.0);
        container_.set(trackerNavigationProvider(tabId_), TrackerNavigationState{});
      }, [this] { openEdit(); }, false) {
  set_name("tracker-books-level");
  header_.trailingButton().set_name("tracker-edit");
  body_.set_name("tracker-books-body");
  body_.set_margin_bottom(16);
  gauge_.set_halign(Gtk::ALIGN_CENTER);
  body_.pack_start(gauge_, Gtk::PACK_SHRINK);
  goal_.set_margin_top(8);
  // Kept out of show_all, which the tab calls on its children, so that refresh alone decides
  // whether the line is seen.
  goal_.set_no_show_all(true);
  body_.pack_start(goal_, Gtk::PACK_SHRINK);
  // The Old Testament goes first, both on the page and in chipCells_, which gives the arrow keys
  // their order.
  buildTestament(true);
  buildTestament(false);
  scaffold_ = Gtk::make_managed<TrackerDetailScaffold>(header_, body_);
  add(*scaffold_, "tracker");
  add(*notFound_, "not-found");
  // scroller() goes through scaffold_, which has no value until it is assigned above, so this
  // cannot move up.
  auto adjustment = scroller().get_vadjustment();
  lifetime_.connect(adjustment->signal_value_changed(), [this] { storeOffset(); });
}

// Adds one testament's banner, section titles and chip grids to the body. The two calls together
// must fill each slot of the three arrays, because refresh follows their pointers without a null
// check: the sections have to cover the ids 1 to 66 between them.
void TrackerBooksView::buildTestament(bool oldTestament) {
  auto* section = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  section->set_border_width(12);
  TrackerProgressSectionBanner& banner = oldTestament ? otBanner_ : ntBanner_;
  banner.set_name(oldTestament ? "tracker-ot-banner" : "tracker-nt-banner");
  banner.set_margin_bottom(12);
  section->pack_start(banner, Gtk::PACK_SHRINK);
  for (std::size_t i = 0; i < trackerBookSections.size(); ++i) {
    const TrackerBookSection& part = trackerBookSections[i];
    // Sections of the other testament are skipped but still counted, so i stays the section's
    // index in the whole table, and refresh can pair titles and grids with it. The arrays have 10
    // slots, which limits the table to 10 sections.
    if (part.oldTestament != oldTestament) continue;
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_margin_top(12);
    title->set_margin_bottom(8);
    sectionTitles_[i] = title;
    section->pack_start(*title, Gtk::PACK_SHRINK);
    auto& row = *Gtk::make_managed<TrackerFocusGrid>(8, 8, DesktopWrapAlign::center);
    sectionGrids_[i] = &row;
    for (std::int64_t uid : part.bookUids()) {
      auto* chip = Gtk::make_managed<TrackerTapCell>(72, 120, 32, [this, uid] {
        // Stored while this level is still current, since storeOffset does nothing afterwards.
        storeOffset();
        container_.update(trackerNavigationProvider(tabId_), [uid](const TrackerNavigationState& state) {
          return state.copyWith(TrackerViewLevel::chapters, uid);
        });
      });
      chip->set_name("tracker-book-" + std::to_string(uid));
      // The arrows go on from one section's chips to the next.
      chip->setMoveHandler([this](TrackerFocusCell& from, TrackerGridMove move) {
        return moveTrackerFocus(chipCells_, from, move);
      });
      // Unchecked, unlike the lookup in chip(): book 1 goes to slot 0 and book 66 to slot 65, and
      // an id outside that range would write past the array.
      chips_[static_cast<std::size_t>(uid - 1)] = chip;
      chipCells_.push_back(chip);
      row.add(*chip);
    }
    section->pack_start(row, Gtk::PACK_SHRINK);
  }
  body_.pack_start(*section, Gtk::PACK_SHRINK);
}

void TrackerBooksView::refresh() {
  const TrackerLevelInputs inputs = readTrackerLevel(container_, *this, tabId_);
  const AppLocalizations& l10n = inputs.l10n;
  const ColorScheme& theme = inputs.theme;
  const ReadingTracker* tracker = inputs.tracker;
  // Set before trackerStatsOrNotice gets the same label, so a text written there is not
  // overwritten by this one.
  notFound_->set_text(l10n.trackerNotFound());
  const std::optional<TrackerStats> computed =
      tracker ? trackerStatsOrNotice(*tracker, trackerToday(), *notFound_) : std::nullopt;
  // Without a tracker or its statistics nothing below may run, as it reads both through plain
  // dereferences.
  if (!computed) {
    set_visible_child("not-found");
    return;
  }
  const TrackerStats& stats = *computed;
  set_visible_child("tracker");
  header_.trailingButton().set_label(l10n.trackerEdit());
  setTooltip(header_.backButton(), l10n.trackerBackTooltip());
  const std::int64_t colorRef = tracker->colorRef;
  gauge_.update(l10n, theme, colorRef, stats.totalPercent, tracker->name, stats);
  goal_.update(l10n, theme, stats, colorRef);
  // A finished Bible has no daily goal left to state, so the line gives up its space.
  if (isTrackerBibleComplete(stats.totalPercent)) {
    goal_.hide();
  } else {
    revealTrackerBox(goal_);
  }
  const Color wash = trackerPastelWash(colorRef, theme.surface);
  // The totals 39 and 27 are the books of each testament and add up to the 66 chips.
  otBanner_.update(theme, colorRef, stats.otPercent, l10n.trackerOldTestament(),
                   trackerTestamentCountsMarkup(l10n, theme, wash, stats.otBooksComplete, 39, stats.otChaptersRead,
                                                TrackerStats::totalChaptersOt()));
  ntBanner_.update(theme, colorRef, stats.ntPercent, l10n.trackerNewTestament(),
                   trackerTestamentCountsMarkup(l10n, theme, wash, stats.ntBooksComplete, 27, stats.ntChaptersRead,
                                                TrackerStats::totalChaptersNt()));
  const Color accent = trackerLegibleInk(trackerAccent(colorRef, theme.brightness), trackerWashBackdrop(theme));
  for (std::size_t i = 0; i < trackerBookSections.size(); ++i) {
    const std::string title = sectionTitle(l10n, trackerBookSections[i].id);
    sectionTitles_[i]->set_markup(trackerMarkup(title, accent, {.type = TrackerType::largeLabel}));
    sectionGrids_[i]->setAccessibleName(title);
  }
  const TrackerBookLabels labels = container_.read(trackerBookLabelsProvider);
  for (std::int64_t uid = 1; uid <= 66; ++uid) {
    const auto label = labels.find(uid);
    // A book without a label shows its number, so book 40 would read "40".
    const std::string text = label == labels.end() ? std::to_string(uid) : label->second;
    const std::int64_t status = ReadStatusCodec::bookStatus(uid, readStatusTextOf(*tracker, uid));
    const TrackerChipStyle style = trackerChipStyle(theme, colorRef, status);
    chip(uid).set(text, style.background, style.foreground, theme.outlineVariant, TrackerType::largeLabel);
    const std::int64_t chapters = trackerBookChapterCount(uid);
    // Status 1 is the wholly read state; a partly read book is told by its count of chapters in
    // the name, not by this flag.
    chip(uid).setAccessible(trackerBookChipName(l10n, text, chaptersReadInBook(uid, chapters, *tracker), chapters),
                            Atk::ROLE_LIST_ITEM, status == 1);
  }
}

void TrackerBooksView::setCurrent(bool current) {
  // The tab calls this on each refresh; only a real change may store or restore the offset.
  if (current == current_) return;
  // Has to come before current_ turns false, or storeOffset would ignore the call.
  if (!current) storeOffset();
  current_ = current;
  if (!current) return;
  // Back at the stored offset once the grid has its height.
  restoring_ = true;
  const double offset = container_.read(trackerBooksScrollOffsetProvider(tabId_));
  // Set now and again after painting, because an adjustment clamps a value to its present range.
  // With a stored offset of 600 and a grid that has no height yet, this call yields 0; restoring_
  // keeps that 0 from being stored, and the second call reaches 600.
  scroller().get_vadjustment()->set_value(offset);
  lifetime_.afterFramePainted(*this, [this, offset] {
    scroller().get_vadjustment()->set_value(offset);
    restoring_ = false;
  });
}

void TrackerBooksView::focusEntry(std::optional<std::int64_t> bookUid) {
  if (get_visible_child_name() != "tracker") {
    header_.backButton().grab_focus();
    return;
  }
  // The range check keeps chip() from throwing on an id without a chip.
  if (bookUid && *bookUid >= 1 && *bookUid <= 66) {
    chip(*bookUid).grab_focus();
    return;
  }
  // With no book just left, the grids drop the cell they remember before the focus goes to the
  // first chip.
  for (TrackerFocusGrid* grid : sectionGrids_) grid->forgetCurrent();
  chip(1).grab_focus();
}

void TrackerBooksView::storeOffset() {
  // A level off the screen must not write the tab's cell, and during a restore a clamped value
  // would replace the offset being restored.
  if (!current_ || restoring_) return;
  container_.set(trackerBooksScrollOffsetProvider(tabId_), scroller().get_vadjustment()->get_value());
}

void TrackerBooksView::openEdit() {
  const TrackerNavigationState state = container_.read(trackerNavigationProvider(tabId_));
  const TrackerList list = container_.read(trackersProvider);
  const ReadingTracker* tracker = findTracker(list, state.trackerGuid);
  // The tracker may have gone from the list since the button was drawn; no dialog opens then.
  if (!tracker) return;
  // The dialog's result is ignored: the list is reloaded however it closes.
  TrackerEditDialog::show(*this, container_, *tracker).then(lifetime_.guarded([this](const std::optional<bool>&) {
    container_.notifier(trackersProvider).reload().detach();
  }));
}

}  // namespace lumenar
