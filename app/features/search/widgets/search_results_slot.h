#pragma once

// The results area of a search tab: the widget under the summary line that
// shows the current frame's hits. The tab body asks a maker for it once, when
// the body is built, and keeps it for the tab's whole life; it tells the pane
// when the session's state changed and asks it for the keyboard focus. The
// pane reads everything else (hits, selection, editions) from the session
// and reports selection changes back to it.
//
//   SearchResultsPaneMaker maker = [](lumenar::Container& container, SearchTabSession& session) {
//     return std::make_unique<MyResultsPane>(container, session);
//   };
//   Gtk::make_managed<SearchTabView>(container, tabId, maker);
//
// Without a maker the tab shows the plain list of the hits' references
// (makeSearchReferenceListPane).

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/widget.h>

#include <functional>
#include <memory>
#include <string>

#include "core/state/container.h"
#include "features/search/providers/search_tab_session.h"

namespace lumenar {

class SearchResultsPane {
 public:
  virtual ~SearchResultsPane() = default;

  // The pane's widget, owned by the pane; the body packs it and never
  // destroys it itself.
  virtual Gtk::Widget& widget() = 0;
  // The session's state changed (a new frame, a history move, the
  // selection, the editions); called on the loop thread after each change.
  virtual void stateChanged() = 0;
  // After a search from the field or the run button: the list takes the
  // focus. False when it cannot yet (not shown); the body then tries once
  // more a frame later.
  virtual bool focusResults() = 0;
  // Arrow Down in the query field.
  virtual void focusResultsFromQuery() { focusResults(); }
  // Once, right after the pane is made: the tab's query field (typing in
  // the list goes there) and the query bar's slot for the pane's copy
  // control.
  virtual void adoptTabControls(Gtk::Entry& /*query*/, Gtk::Box& /*copySlot*/) {}
};

// The session outlives the pane: the body drops the pane first.
using SearchResultsPaneMaker =
    std::function<std::unique_ptr<SearchResultsPane>(lumenar::Container& container, SearchTabSession& session)>;

}  // namespace lumenar
