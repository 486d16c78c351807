/*
 * Builds the list level of a tracker tab and rebuilds its rows from the providers on each refresh.
 * refresh picks one page of the stack (loading, error, empty or list), and for the list page it
 * fills rows_ and rowGuids_ in step, so that a row's index finds its tracker. Rows of unreadable
 * files hold an empty GUID, which keeps them from being activated or chosen as the first row to
 * focus. Activating a row writes the tab's navigation state, and saving a new tracker asks the
 * trackers notifier to reload.
 */
#include "features/tracker/widgets/tracker_list_view.h"

#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <algorithm>
#include <cmath>

#include "core/tracker/tracker_colors.h"
#include "core/tracker/tracker_format.h"
#include "core/tracker/tracker_stats.h"
#include "core/widgets/colour_wash.h"
#include "core/widgets/kit_tooltips.h"
#include "core/widgets/managed_widget.h"
#include "core/widgets/theme_color_scheme.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/tracker/models/tracker_accessible_names.h"
#include "features/tracker/providers/tracker_navigation_provider.h"
#include "features/tracker/providers/tracker_providers.h"
#include "features/tracker/widgets/tracker_edit_dialog.h"
#include "features/tracker/widgets/tracker_level_support.h"
#include "features/tracker/widgets/tracker_paint.h"

namespace lumenar {

namespace {

// A ring of stroke 3 over its wash track around a 48-pixel disc in the
// pastel fill, with the percentage in the middle, scaled down to fit.
class ProgressCircle : public Gtk::DrawingArea {
 public:
  // The percentage and colour are fixed for the life of the circle; a refresh makes new circles
  // instead of updating old ones.
  ProgressCircle(double percent, std::int64_t colorRef) : percent_(percent), colorRef_(colorRef) {
    set_size_request(56, 56);
    // Drawn, not a label: the percentage is also its name for screen readers.
    get_accessible()->set_name(formatTrackerPercent(percent_));
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const ColorScheme theme = themeColorSchemeOf(*this);
    // A percentage that is not finite draws no progress, and 130 draws a full ring. The text below
    // is formatted from the unclamped value.
    const double fraction = std::clamp(std::isfinite(percent_) ? percent_ / 100 : 0.0, 0.0, 1.0);
    cr->set_line_width(3);
    cr->set_line_cap(Cairo::LINE_CAP_ROUND);
    // Radius 26.5 plus half the stroke, 1.5, is 28, so the ring just touches the edge of the
    // 56-pixel square. Its inner edge is at 25, which leaves one pixel free around the disc of
    // radius 24.
    cr->arc(28, 28, 26.5, 0, 2 * M_PI);
    setCairoSource(cr, trackerPastelWash(colorRef_, theme.surface));
    cr->stroke();
    // Skipped at 0, where the round line caps could still leave a dot at the top.
    if (fraction > 0) {
      // Angles grow clockwise on screen and -π/2 is the top, so 25 percent ends at angle 0, on the
      // right.
      cr->arc(28, 28, 26.5, -M_PI / 2, -M_PI / 2 + 2 * M_PI * fraction);
      setCairoSource(cr, trackerPastelInk(colorRef_, theme.brightness));
      cr->stroke();
    }
    const Color fill = trackerPastelFill(colorRef_, theme.brightness);
    cr->arc(28, 28, 24, 0, 2 * M_PI);
    setCairoSource(cr, fill);
    cr->fill();
    auto layout = create_pango_layout("");
    layout->set_markup(trackerMarkup(formatTrackerPercent(percent_), trackerOnFillColor(fill),
                                     {.type = TrackerType::smallLabel, .bold = true}));
    int width = 0;
    int height = 0;
    layout->get_pixel_size(width, height);
    // Text up to 44 pixels wide keeps its size, which leaves at least 2 pixels each side within
    // the disc. A text 55 wide is scaled by 0.8 to 44.
    const double scale = width > 44 ? 44.0 / width : 1.0;
    // The move comes before the scaling so that it is in widget pixels: for the text 55 wide it
    // starts at 28 - 44 / 2 = 6.
    cr->translate(28 - width * scale / 2, 28 - height * scale / 2);
    cr->scale(scale, scale);
    layout->show_in_cairo_context(cr);
    return true;
  }

 private:
  double percent_;
  std::int64_t colorRef_;
};

Gtk::Widget& makeTile(const AppLocalizations& l10n, const ColorScheme& theme, const ReadingTracker& tracker,
                      const TrackerStats& stats) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  row->set_size_request(-1, 72);
  row->set_margin_start(16);
  row->set_margin_end(16);
  auto* circle = Gtk::make_managed<ProgressCircle>(stats.totalPercent, tracker.colorRef);
  circle->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*circle, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->set_valign(Gtk::ALIGN_CENTER);
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_xalign(0);
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  title->set_markup(trackerMarkup(tracker.name, theme.onSurface, {.type = TrackerType::largeLabel, .bold = true}));
  auto* subtitle = Gtk::make_managed<Gtk::Label>();
  subtitle->set_xalign(0);
  // Without a target date the subtitle is a single space, not empty text, so the label still has a
  // line of text and the title sits as it does in rows with a goal.
  const std::string goal =
      tracker.targetDate ? l10n.trackerListGoalLabel() + formatTrackerDate(*tracker.targetDate) : " ";
  // The row paints no background of its own, so the tracker's ink is adjusted against the wash
  // behind it.
  const Color ink = trackerLegibleInk(trackerPastelInk(tracker.colorRef, theme.brightness), trackerWashBackdrop(theme));
  subtitle->set_markup(trackerMarkup(goal, ink, {.type = TrackerType::smallBody}));
  texts->pack_start(*title, Gtk::PACK_SHRINK);
  texts->pack_start(*subtitle, Gtk::PACK_SHRINK);
  row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  return *row;
}

// One label holds two lines, the file name in the error colour and the reason dimmed. Both go
// through trackerMarkup, which escapes them, so a name containing & or < cannot break the markup.
Gtk::Widget& makeUnreadableTile(const AppLocalizations& l10n, const ColorScheme& theme,
                                const TrackerLoadIssue& issue) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->set_margin_start(16);
  label->set_margin_end(16);
  label->set_size_request(-1, 72);
  label->set_markup(
      trackerMarkup(l10n.trackerListUnreadable(issue.fileName), theme.error, {.type = TrackerType::smallBody}) +
      "\n" +
      trackerMarkup(issue.reason, trackerLegibleDim(theme.onSurface, trackerWashBackdrop(theme), 0.55),
                    {.type = TrackerType::smallBody}));
  return *label;
}

}  // namespace

// Wires the fixed widgets once; texts that depend on the language are set in refresh, so the view
// needs a refresh before it is shown. The stack page names given here are the ones refresh and
// focusEntry use.
TrackerListView::TrackerListView(lumenar::Container& container, int tabId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      tabId_(tabId),
      error_(&makeTrackerNotice("tracker-list-error")),
      empty_(&makeTrackerNotice("tracker-list-empty")) {
  set_name("tracker-list-level");
  add_.set_name("tracker-add");
  add_.set_image_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_BUTTON);
  add_.set_relief(Gtk::RELIEF_NONE);
  add_.set_halign(Gtk::ALIGN_END);
  add_.set_margin_top(8);
  add_.set_margin_end(8);
  page_.pack_start(add_, Gtk::PACK_SHRINK);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  spinner_.set_size_request(32, 32);
  states_.add(spinner_, "loading");
  states_.add(*error_, "error");
  states_.add(*empty_, "empty");
  rows_.set_name("tracker-rows");
  rows_.set_selection_mode(Gtk::SELECTION_NONE);
  rows_.set_activate_on_single_click(true);
  rows_.get_style_context()->add_class("lumenar-transparent");
  // The list box may call this again for a row that already has its separator, so an existing
  // header is kept. The first row has no row before it and gets none.
  rows_.set_header_func([](Gtk::ListBoxRow* row, Gtk::ListBoxRow* before) {
    if (before && !row->get_header()) row->set_header(*Gtk::make_managed<Gtk::Separator>());
  });
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // It scrolls to the focused control; it is no Tab stop of its own.
  scroller_.set_can_focus(false);
  scroller_.add(rowsColumn_);
  states_.add(scroller_, "list");
  page_.pack_start(states_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*Gtk::make_managed<CategoricalWashBackground>(kTrackerListWashVeil, &page_), Gtk::PACK_EXPAND_WIDGET);
  lifetime_.connect(add_.signal_clicked(), [this] { createTracker(); });
  lifetime_.connect(rows_.signal_row_activated(), [this](Gtk::ListBoxRow* row) {
    const int index = row->get_index();
    // The index is checked against rowGuids_, and an empty GUID marks an unreadable file, which
    // has no books to open.
    if (index >= 0 && index < static_cast<int>(rowGuids_.size()) && !rowGuids_[index].empty()) {
      openTracker(rowGuids_[index]);
    }
  });
}

void TrackerListView::refresh() {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  const ColorScheme theme = themeColorSchemeOf(*this);
  setTooltip(add_, l10n.trackerNewTrackerTooltip());
  empty_->set_text(l10n.trackerListEmpty());
  const TrackerList list = container_.read(trackersProvider);
  // A value is looked for first, so the error page appears only when there is no list to show.
  // Both early returns leave the old rows and rowGuids_ as they were.
  if (!list.hasValue()) {
    if (list.hasError()) {
      error_->set_text(list.errorText());
      states_.set_visible_child("error");
    } else {
      spinner_.start();
      states_.set_visible_child("loading");
    }
    return;
  }
  spinner_.stop();
  const auto& issues = container_.notifier(trackersProvider).loadIssues();
  // Unreadable files alone are enough to show the list page; the empty page needs both lists to be
  // empty.
  if (list.value().empty() && issues.empty()) {
    states_.set_visible_child("empty");
    return;
  }
  // get_children returns its own vector, so destroying rows does not disturb the loop. The rows
  // and rowGuids_ are emptied together because they are matched by index.
  for (Gtk::Widget* row : rows_.get_children()) destroyManagedWidget(*row);
  rowGuids_.clear();
  // Taken once so that all rows are worked out for the same day, even if midnight passes during
  // the loop.
  const TrackerDate today = trackerToday();
  std::vector<std::string> rowNames;
  for (const ReadingTracker& tracker : list.value()) {
    const TrackerStats stats = computeTrackerStats(tracker, today);
    rows_.append(makeTile(l10n, theme, tracker, stats));
    rowGuids_.push_back(tracker.guid);
    rowNames.push_back(trackerListRowName(l10n, tracker.name, stats.totalPercent, tracker.targetDate));
  }
  for (const TrackerLoadIssue& issue : issues) {
    rows_.append(makeUnreadableTile(l10n, theme, issue));
    // The empty GUID holds the place of this row, so that the indices of rows, GUIDs and names
    // stay equal.
    rowGuids_.emplace_back();
    rowNames.push_back(l10n.trackerListUnreadableRowName(issue.fileName, issue.reason));
  }
  // Appending a tile makes the list box wrap it in a row of its own, so the name, activation and
  // screen reader text are set on that wrapper, fetched by index.
  for (std::size_t i = 0; i < rowGuids_.size(); ++i) {
    Gtk::ListBoxRow* row = rows_.get_row_at_index(static_cast<int>(i));
    row->set_name("tracker-row-" + std::to_string(i));
    row->set_activatable(!rowGuids_[i].empty());
    row->get_accessible()->set_name(rowNames[i]);
  }
  // Widgets start hidden in GTK 3, so the new tiles need showing after each rebuild.
  rows_.show_all();
  states_.set_visible_child("list");
}

// Expects refresh to have run, since it works from rowGuids_ and the visible page. With GUIDs "",
// "a", "b", asking for "b" focuses index 2, while an unknown GUID or none focuses index 1, the
// first tracker.
void TrackerListView::focusEntry(const std::optional<std::string>& guid) {
  const auto first = std::find_if(rowGuids_.begin(), rowGuids_.end(), [](const std::string& g) { return !g.empty(); });
  const auto wanted = guid ? std::find(rowGuids_.begin(), rowGuids_.end(), *guid) : rowGuids_.end();
  const auto row = wanted != rowGuids_.end() ? wanted : first;
  // The page is checked as well as the row because rowGuids_ can still describe earlier rows while
  // another page is showing.
  if (states_.get_visible_child_name() != "list" || row == rowGuids_.end()) {
    add_.grab_focus();
    return;
  }
  rows_.get_row_at_index(static_cast<int>(row - rowGuids_.begin()))->grab_focus();
}

void TrackerListView::createTracker() {
  // The callback goes through lifetime_.guarded because the dialog answers later and the callback
  // uses this view. No answer counts as not saved, and only a true answer starts a reload, which
  // is not waited for.
  TrackerEditDialog::show(*this, container_, newTrackerDraft(trackerToday()), true)
      .then(lifetime_.guarded([this](const std::optional<bool>& saved) {
        if (saved.value_or(false)) container_.notifier(trackersProvider).reload().detach();
      }));
}

void TrackerListView::openTracker(const std::string& guid) {
  // The offset goes back to 0 before the navigation changes, so the books level does not start
  // from the scroll position of the tracker opened before.
  container_.set(trackerBooksScrollOffsetProvider(tabId_), 0.0);
  container_.set(trackerNavigationProvider(tabId_), TrackerNavigationState{TrackerViewLevel::books, guid, {}});
}

}  // namespace lumenar
