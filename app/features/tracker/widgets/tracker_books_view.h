#pragma once

// The books level of a tracker tab: the header bar (back, "Edit"), the
// whole-Bible gauge with the daily-goal line, and the 66 books as chips by
// testament and section, coloured by read status. A chip opens that book's
// chapters. The grid's scroll offset lives in the tab's cell, so coming back
// from a book shows the same part of the grid. Each section's chips are one
// Tab stop; the arrow keys move among all 66 as they stand on the screen.

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/stack.h>

#include <array>
#include <optional>
#include <vector>

#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"
#include "features/tracker/widgets/tracker_detail_layout.h"
#include "features/tracker/widgets/tracker_focus_grid.h"
#include "features/tracker/widgets/tracker_paint.h"

namespace lumenar {

class TrackerBooksView : public Gtk::Stack {
 public:
  TrackerBooksView(lumenar::Container& container, int tabId);
  void refresh();
  // The level becomes the one shown (true) or leaves the screen (false).
  void setCurrent(bool current);
  // Gives the keyboard focus to the chip of that book (coming back from its
  // chapters), else to Genesis; to the back button when no tracker is shown.
  void focusEntry(std::optional<std::int64_t> bookUid);

  TrackerTapCell& chip(std::int64_t bookUid) { return *chips_.at(static_cast<std::size_t>(bookUid - 1)); }
  TrackerBibleSemicircleGauge& gauge() { return gauge_; }
  TrackerDailyGoalLine& goalLine() { return goal_; }
  TrackerProgressSectionBanner& banner(bool oldTestament) { return oldTestament ? otBanner_ : ntBanner_; }
  Gtk::ScrolledWindow& scroller() { return scaffold_->scroller(); }

 private:
  void buildTestament(bool oldTestament);
  void openEdit();
  void storeOffset();

  lumenar::Container& container_;
  int tabId_;
  bool current_ = false;
  bool restoring_ = false;
  Gtk::Label* notFound_;
  TrackerDetailHeader header_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL};
  TrackerBibleSemicircleGauge gauge_;
  TrackerDailyGoalLine goal_;
  TrackerProgressSectionBanner otBanner_;
  TrackerProgressSectionBanner ntBanner_;
  std::array<Gtk::Label*, 10> sectionTitles_{};
  std::array<TrackerFocusGrid*, 10> sectionGrids_{};
  std::array<TrackerTapCell*, 66> chips_{};
  // The chips in reading order, for the arrow keys.
  std::vector<TrackerFocusCell*> chipCells_;
  TrackerDetailScaffold* scaffold_;
  WidgetLifetime lifetime_;
  Lifetime::Slot restore_;
};

}  // namespace lumenar
