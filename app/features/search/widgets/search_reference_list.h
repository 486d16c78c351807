#pragma once

// The results pane that a search tab shows until a richer one is plugged in:
// one line per visible hit, its reference ("John 3:16") in bold and its text
// after it, only the rows in view laid out.

#include <gtkmm/box.h>

#include "core/state/container.h"
#include "core/widgets/virtual_list.h"
#include "core/widgets/widget_lifetime.h"
#include "features/search/widgets/search_results_slot.h"

namespace lumenar {

class SearchReferenceList : public Gtk::Box, public SearchResultsPane, private VirtualListDelegate {
 public:
  SearchReferenceList(lumenar::Container& container, SearchTabSession& session);

  Gtk::Widget& widget() override { return *this; }
  void stateChanged() override;
  bool focusResults() override;

  VirtualList& list() { return list_; }
  // The line of row index as drawn: the reference, a space and the text.
  std::string rowText(std::size_t index) const;

 private:
  std::unique_ptr<VirtualListRowLayout> layOutRow(std::size_t index, int width, Gtk::Widget& list) override;
  std::string referenceOf(const SearchHit& hit) const;

  lumenar::Container& container_;
  SearchTabSession& session_;
  // The hits the list shows, kept so that a change of frame is seen.
  std::shared_ptr<const std::vector<SearchHit>> shown_;
  VirtualList list_;
  WidgetLifetime lifetime_;
};

// The plain list of the hits' references ("John 3:16") with their text on
// one line, only the visible rows laid out.
std::unique_ptr<SearchResultsPane> makeSearchReferenceListPane(lumenar::Container& container, SearchTabSession& session);

}  // namespace lumenar
