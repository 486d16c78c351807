#pragma once

// Type to search and the query chords of a search tab, as a window-wide key
// handler: a printable key typed anywhere outside a text field starts a new
// query with it and sends the focus to the query field (keys that arrive
// before the focus does are appended); Primary+F focuses the query with its
// whole text selected; Primary+A selects every result; Primary+V pastes the
// clipboard as the new query. Nothing happens while another tab is active
// or a dialog or menu lies over the workspace.

#include <gtkmm/entry.h>

#include <functional>

#include "core/state/container.h"
#include "core/widgets/model/key_dispatch.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

enum class QueryFocusSelectionIntent { none, selectAll, caretAtEnd };

class SearchQueryFocusLayer {
 public:
  // Its owner offers it the window's keys (handleKey) that the tab's copy
  // chords left unclaimed.
  SearchQueryFocusLayer(Container& container, int tabId, Gtk::Entry& query, std::function<void()> selectAllResults);
  SearchQueryFocusLayer(const SearchQueryFocusLayer&) = delete;
  SearchQueryFocusLayer& operator=(const SearchQueryFocusLayer&) = delete;

  bool handleKey(const KeyStroke& stroke);

 private:
  void onQueryFocusIn();
  void requestQueryFocusWithIntent(QueryFocusSelectionIntent intent);
  void schedulePendingSelectionApply();
  void applyPendingSelection();
  void replaceQueryAndFocus(const Glib::ustring& text);
  void appendToQuery(const Glib::ustring& text);
  void focusQueryAndSelectAll();
  void pasteReplaceQuery();

  Container& container_;
  const int tabId_;
  Gtk::Entry& query_;
  std::function<void()> selectAllResults_;
  bool awaitingQueryFocus_ = false;
  QueryFocusSelectionIntent pendingSelectionIntent_ = QueryFocusSelectionIntent::none;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
