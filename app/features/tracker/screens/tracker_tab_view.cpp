/*
 * Funnels changes of the watched cells and of the theme into an idle refresh that reads the
 * navigation state afresh, tells the books and chapters levels whether they are current, then
 * refreshes and shows just the level asked for. shown_ remembers the state of the previous
 * refresh, so a change of level can be told from a redraw in place. Only the constructor refreshes
 * directly.
 */
#include "features/tracker/screens/tracker_tab_view.h"

#include <gtkmm/window.h>

#include "core/workspace/workspace_tabs_provider.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/tracker/providers/tracker_book_labels_provider.h"
#include "features/tracker/providers/tracker_navigation_provider.h"
#include "features/tracker/providers/tracker_providers.h"
#include "features/tracker/widgets/tracker_level_support.h"

namespace lumenar {

TrackerTabView::TrackerTabView(lumenar::Container& container, int tabId)
    : container_(container),
      tabId_(tabId),
      list_(Gtk::make_managed<TrackerListView>(container, tabId)),
      books_(Gtk::make_managed<TrackerBooksView>(container, tabId)),
      chapters_(Gtk::make_managed<TrackerChaptersView>(container, tabId)) {
  set_name("tracker-tab");
  set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  add(*list_, "list");
  add(*books_, "books");
  add(*chapters_, "chapters");
  lifetime_.hold(container_.listen(trackerNavigationProvider(tabId_),
                                   [this](const TrackerNavigationState&) { scheduleRefresh(); }));
  // The tab leaves a tracker only when the list has a value and lacks its GUID; a list without a
  // value proves nothing about the tracker, and the level stays.
  lifetime_.hold(container_.listen(trackersProvider, [this](const TrackerList& list) {
    const TrackerNavigationState state = container_.read(trackerNavigationProvider(tabId_));
    if (list.hasValue() && state.level != TrackerViewLevel::list && state.trackerGuid &&
        !findTracker(list, state.trackerGuid)) {
      resetToTrackerList();
    }
    scheduleRefresh();
  }));
  lifetime_.hold(container_.listen(trackerBookLabelsProvider, [this](const TrackerBookLabels&) { scheduleRefresh(); }));
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [this](const AppLocale&) { scheduleRefresh(); }));
  // Shown before the first refresh: a stack ignores a hidden page made
  // current, and would open on its first pages (the list, still loading)
  // until the reload refreshes it.
  show_all_children();
  refreshNow();
  // The reload waits a frame, so the page first drawn comes from what the cells already hold.
  lifetime_.afterNextFrame(*this, [this] {
    container_.notifier(trackersProvider).reload().detach();
    syncTabTitle();
  });
}

// Refreshing turns theme colours into markup and chip colours, so a new style shows there only
// after another refresh.
void TrackerTabView::on_style_updated() {
  Gtk::Stack::on_style_updated();
  scheduleRefresh();
}

void TrackerTabView::scheduleRefresh() { lifetime_.idle(pendingRefresh_, [this] { refreshNow(); }); }

void TrackerTabView::refreshNow() {
  const TrackerNavigationState state = container_.read(trackerNavigationProvider(tabId_));
  // Sampled before the visible child changes, because hiding the old level can itself move or drop
  // the focus.
  const bool focusInside = holdsFocus();
  books_->setCurrent(state.level == TrackerViewLevel::books);
  chapters_->setCurrent(state.level == TrackerViewLevel::chapters);
  switch (state.level) {
    case TrackerViewLevel::list:
      list_->refresh();
      set_visible_child(*list_);
      break;
    case TrackerViewLevel::books:
      books_->refresh();
      set_visible_child(*books_);
      break;
    case TrackerViewLevel::chapters:
      chapters_->refresh();
      set_visible_child(*chapters_);
      break;
  }
  // On the first run shown_ is empty, so opening a tab grabs no focus, and neither does a redraw
  // at the same level. *shown_ still holds the level being left; the assignment below must stay
  // after this.
  if (shown_ && shown_->level != state.level && focusInside) focusNewLevel(*shown_);
  shown_ = state;
  syncTabTitle();
}

// Counts descendants only: focus on the stack itself gives false, as does a view not yet placed in
// a window.
bool TrackerTabView::holdsFocus() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  Gtk::Widget* focus = window ? window->get_focus() : nullptr;
  return focus && focus->is_ancestor(*this);
}

// Copies `left` into the callback, as shown_ has been overwritten by the time that runs.
void TrackerTabView::focusNewLevel(const TrackerNavigationState& left) {
  lifetime_.afterFramePainted(*this, [this, left] {
    // The stack hands the focus to the new level's first control, or drops
    // it; a control elsewhere (a dialog opened since) keeps it.
    auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
    if (!window || !get_mapped() || (window->get_focus() && !holdsFocus())) return;
    // Read again, since the navigation may have moved on before the frame was painted.
    switch (container_.read(trackerNavigationProvider(tabId_)).level) {
      case TrackerViewLevel::list:
        list_->focusEntry(left.trackerGuid);
        break;
      case TrackerViewLevel::books:
        // Only chapters leave a book to return to: from book 40's chapters this passes 40, from
        // the list it passes no book.
        books_->focusEntry(left.level == TrackerViewLevel::chapters ? left.selectedBookUid : std::nullopt);
        break;
      case TrackerViewLevel::chapters:
        chapters_->focusEntry();
        break;
    }
  });
}

void TrackerTabView::syncTabTitle() {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  const TrackerNavigationState state = container_.read(trackerNavigationProvider(tabId_));
  std::string title = l10n.trackerTabTitle();
  if (state.level != TrackerViewLevel::list && state.trackerGuid) {
    const TrackerList list = container_.read(trackersProvider);
    // A tracker that is not found leaves the general title in place.
    if (const ReadingTracker* tracker = findTracker(list, state.trackerGuid)) title = tracker->name;
  }
  container_.notifier(workspaceTabsProvider).setTabTitle(tabId_, title);
  // The body is named as its tab is, for a screen reader entering it.
  if (get_accessible()->get_name() != title) get_accessible()->set_name(title);
}

void TrackerTabView::resetToTrackerList() {
  container_.set(trackerBooksScrollOffsetProvider(tabId_), 0.0);
  container_.set(trackerNavigationProvider(tabId_), TrackerNavigationState{});
}

}  // namespace lumenar
