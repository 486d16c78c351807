#pragma once

// The body of a tracker tab: the list, books or chapters level by the tab's
// navigation state, each built once and refreshed in place when a watched
// cell (the navigation, the tracker list, the book labels, the language) or
// the theme changes. It keeps the tab's title in step (the word "Tracker" at
// the list level, else the tracker's name) and goes back to the list when
// the tracker it shows disappears. The keyboard's focus goes with a person
// from level to level: the level shown next takes it (the chip of the book
// just left, the row of the tracker just left). Opening the tab reloads the
// list from disk. It shows its own children, so it is whole however it is
// shown (the first page, or a tab opened later).

#include <gtkmm/stack.h>

#include <optional>

#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"
#include "features/tracker/providers/tracker_navigation_provider.h"
#include "features/tracker/widgets/tracker_books_view.h"
#include "features/tracker/widgets/tracker_chapters_view.h"
#include "features/tracker/widgets/tracker_list_view.h"

namespace lumenar {

class TrackerTabView : public Gtk::Stack {
 public:
  TrackerTabView(lumenar::Container& container, int tabId);

  TrackerListView& listView() { return *list_; }
  TrackerBooksView& booksView() { return *books_; }
  TrackerChaptersView& chaptersView() { return *chapters_; }

 protected:
  void on_style_updated() override;

 private:
  void scheduleRefresh();
  void refreshNow();
  void syncTabTitle();
  void resetToTrackerList();
  // Whether the keyboard focus is in this tab's body.
  bool holdsFocus();
  // The level shown after `left` takes the keyboard focus the body held.
  void focusNewLevel(const TrackerNavigationState& left);

  lumenar::Container& container_;
  int tabId_;
  TrackerListView* list_;
  TrackerBooksView* books_;
  TrackerChaptersView* chapters_;
  // What the last refresh showed; none before the first.
  std::optional<TrackerNavigationState> shown_;
  WidgetLifetime lifetime_;
  Lifetime::Slot pendingRefresh_;
};

}  // namespace lumenar
