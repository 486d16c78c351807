#pragma once

// The results area of a search tab, over its session: the results panel fed
// from the session's state, the copies (through the default profile or a
// chosen one, with the success toast), the hit menu and "Read …", and the
// tab's two key layers (copy chords; type to search and the query chords,
// once the tab hands over its query field). The tab calls refresh() after
// every change of the session's state; the session outlives the view.
//
//   auto* results = Gtk::make_managed<SearchResultsView>(container, *session);
//   results->attachQueryField(queryEntry);
//   effects.stateChanged = [results] { results->refresh(); };

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include <memory>
#include <optional>
#include <string>

#include "core/formatting/copy_profile/copy_profile.h"
#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"
#include "features/search/providers/search_tab_session.h"
#include "features/search/widgets/copy_chord_layer.h"
#include "features/search/widgets/copy_chord_toast.h"
#include "features/search/widgets/query_focus_layer.h"
#include "features/search/widgets/search_results_panel.h"
#include "features/search/widgets/search_results_slot.h"

namespace lumenar {

class SearchResultsView : public Gtk::Box {
 public:
  SearchResultsView(lumenar::Container& container, SearchTabSession& session);
  ~SearchResultsView() override;

  void attachQueryField(Gtk::Entry& query);
  void refresh();

  // The tab's operations on its hits.
  void copyDefault();
  void copyWithProfile(const CopyProfile& profile);
  void selectAllResults();
  // Down in the query field: the first hit when the focus row is not shown,
  // and the list takes the focus.
  void focusResultsFromQuery();
  void openHitInReader(const SearchHit& hit);
  // The columns picker's toggle, with the usage notice of an edition added.
  void toggleDisplayedEdition(const std::string& key);

  SearchResultsPanel& panel() { return panel_; }
  const SearchResultsPanel& panel() const { return panel_; }
  CopyChordToastOverlay& toasts() { return toasts_; }

 private:
  SearchResultsPanelInput inputFromSession();
  bool copyThrough(const CopyProfile& profile);
  void showCopySuccess(const std::string& profileName);
  void onDoubleTapHit(const SearchHit& hit);
  void leaveToQuery();
  // One handler on the window's keys for both layers: the copy chords first.
  void attachKeys();

  lumenar::Container& container_;
  SearchTabSession& session_;
  Gtk::Entry* query_ = nullptr;
  SearchResultsPanel panel_;
  CopyChordToastOverlay toasts_;
  std::unique_ptr<CopyChordShortcutLayer> chords_;
  std::unique_ptr<SearchQueryFocusLayer> queryLayer_;
  bool keysAttached_ = false;
  WidgetLifetime lifetime_;
};

// The view as a search tab's results pane. The tab hands it its query field
// (for the query focus layer) and the query bar's copy slot, where it puts
// the copy typography button.
std::unique_ptr<SearchResultsPane> makeSearchResultsViewPane(lumenar::Container& container, SearchTabSession& session);

}  // namespace lumenar
