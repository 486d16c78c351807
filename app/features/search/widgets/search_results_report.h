#pragma once

// What a search tab's results area shows, as lines on standard error, for
// the GUI tests that drive the real program: written only when
// LUMENAR_TEST_SEARCH_REPORT is set, each time it changes, beside the tab's
// own "search-tab" lines:
//
//   search-results 1 state wide=1 header=1 hscroll=0 columns=en.kjv,en.web colw=384 sel=0-2,5 focus=5
//     shown=0-11 popover=0 toast=Copied with the profile: … | tabs=search:Search*,reader:John 3 |
//   search-results 1 rows-painted hits=3021
//   search-results 1 places row0=x,y … col-en.web=x,y columns=x,y marker0=x,y item:Copy verse=x,y …
//
// (each one line). rows-painted is written once, at the end of the first
// frame that paints result rows. Places are centres in window coordinates: the first
// laid-out rows, the column headers and the columns button, the note
// markers shown, and the labels of every menu or toast layer open.

#include "core/state/container.h"

namespace lumenar {

class SearchResultsView;

void reportSearchResultsWhenAsked(SearchResultsView& view, lumenar::Container& container, int tabId);

}  // namespace lumenar
