#pragma once

// What a search tab shows, as lines on standard error, for the GUI tests and
// the start-up benchmark that drive the real program: the program reports
// only when LUMENAR_TEST_SEARCH_REPORT is set. A line is written when the
// tab's first frame is painted, when its edition's index becomes ready, and
// whenever the tab's visible state changes:
//
//   search-tab 1 first-frame
//   search-tab 1 index-ready KJV
//   search-tab 1 state area=results rows=2 back=1 forward=0 focus=results menu=none
//     edition=KJV options=prefix,anyOrder,110 scope=Scope: NT
//     query=love @NT | title=love @NT | summary=2 verses found … | first=John 3:16
//
// (one line; the texts come last, each ended by " | ").

#include "features/search/screens/search_tab_view.h"

namespace lumenar {

// Reports the tab's state until it goes, when the tests asked for it.
void reportSearchTabWhenAsked(SearchTabView& tab, lumenar::Container& container);

}  // namespace lumenar
