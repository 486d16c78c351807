#pragma once

// The chapters level of a tracker tab: the header bar (back, "Mark as read"
// or "Mark as unread" for the whole book), a fixed band with the daily-goal
// line and the book's banner, and one cell per chapter, one Tab stop moved
// within by the arrow keys. A click, Space or Enter marks that chapter read
// or unread through TrackersNotifier::updateReadStatus; the
// cells follow when the list holds the changed tracker. A write that fails
// is shown in the band, and the tracker stays as it is on disk.

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/stack.h>

#include <vector>

#include "core/state/container.h"
#include "core/tracker/tracker_dates.h"
#include "core/widgets/widget_lifetime.h"
#include "features/tracker/widgets/tracker_detail_layout.h"
#include "features/tracker/widgets/tracker_focus_grid.h"
#include "features/tracker/widgets/tracker_paint.h"

namespace lumenar {

class TrackerChaptersView : public Gtk::Stack {
 public:
  TrackerChaptersView(lumenar::Container& container, int tabId);
  void refresh();
  // Called when the level is shown: the day its changes are made on.
  void setCurrent(bool current);

  std::size_t cellCount() const { return cells_.size(); }
  TrackerTapCell& cell(std::int64_t chapter) {
    return static_cast<TrackerTapCell&>(*cells_.at(static_cast<std::size_t>(chapter - 1)));
  }
  // Gives the keyboard focus to the chapter cell last focused (the first of
  // a book just opened), or to the back button of an empty book.
  void focusEntry();
  TrackerDailyGoalLine& goalLine() { return goal_; }
  TrackerProgressSectionBanner& banner() { return banner_; }
  Gtk::Button& wholeBookButton() { return header_.trailingButton(); }
  const Gtk::Label& failure() const { return failure_; }

 private:
  void rebuildCells(std::int64_t chapterCount);
  void toggleChapter(std::int64_t chapter);
  void toggleWholeBook();
  void change(std::int64_t chapter, bool read);

  lumenar::Container& container_;
  int tabId_;
  bool current_ = false;
  TrackerDate date_;
  std::int64_t shownBook_ = 0;
  std::int64_t bookStatus_ = 0;
  Gtk::Label* notFound_;
  TrackerDetailHeader header_;
  TrackerDailyGoalLine goal_;
  TrackerProgressSectionBanner banner_;
  Gtk::Label failure_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL};
  TrackerFocusGrid grid_{8, 8, DesktopWrapAlign::center};
  // In chapter order, for the arrow keys.
  std::vector<TrackerFocusCell*> cells_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
