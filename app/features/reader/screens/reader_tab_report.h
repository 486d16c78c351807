#pragma once

// What a reader tab shows, as lines on standard error, for the GUI tests
// that drive the real program: the program reports only when
// LUMENAR_TEST_READER_REPORT is set. A line is written whenever what it
// says changes:
//
//   reader-tab 1 chapter Genesis 1 | edition=en.kjv | styles= | start=Genesis 1 / 1In the beginning … |
//   reader-tab 1 note In the beginning … | Elohim … |
//   reader-tab 1 note none
//
// "start" is the beginning of the chapter's text as copying gives it, its
// line breaks shown as " / "; "styles" the character styles the chapter's
// text is drawn with; "note" the text of the note popover open over the
// tab's window, while the tab is on screen.

#include "features/reader/screens/reader_tab_view.h"

namespace lumenar {

// Reports the tab's state until it goes, when the tests asked for it.
void reportReaderTabWhenAsked(ReaderTabView& tab, lumenar::Container& container, int tabId);

}  // namespace lumenar
