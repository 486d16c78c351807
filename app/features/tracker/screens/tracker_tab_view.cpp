#include "features/tracker/screens/tracker_tab_view.h"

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
  lifetime_.afterNextFrame(*this, [this] {
    container_.notifier(trackersProvider).reload().detach();
    syncTabTitle();
  });
}

void TrackerTabView::on_style_updated() {
  Gtk::Stack::on_style_updated();
  scheduleRefresh();
}

void TrackerTabView::scheduleRefresh() { lifetime_.idle(pendingRefresh_, [this] { refreshNow(); }); }

void TrackerTabView::refreshNow() {
  const TrackerNavigationState state = container_.read(trackerNavigationProvider(tabId_));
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
  syncTabTitle();
}

void TrackerTabView::syncTabTitle() {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  const TrackerNavigationState state = container_.read(trackerNavigationProvider(tabId_));
  std::string title = l10n.trackerTabTitle();
  if (state.level != TrackerViewLevel::list && state.trackerGuid) {
    const TrackerList list = container_.read(trackersProvider);
    if (const ReadingTracker* tracker = findTracker(list, state.trackerGuid)) title = tracker->name;
  }
  container_.notifier(workspaceTabsProvider).setTabTitle(tabId_, title);
}

void TrackerTabView::resetToTrackerList() {
  container_.set(trackerBooksScrollOffsetProvider(tabId_), 0.0);
  container_.set(trackerNavigationProvider(tabId_), TrackerNavigationState{});
}

}  // namespace lumenar
