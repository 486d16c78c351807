#pragma once

// The line between a search tab's query bar and its results: how many
// verses the current search found, in how many seconds and with how many
// keyword occurrences, then the query's terms on the colours that mark them
// in the results.

#include <gtkmm/label.h>

#include "core/bible_catalog/effective_books.h"
#include "features/search/models/search_history_frame.h"
#include "l10n/app_localizations.h"

namespace lumenar {

class SearchSummaryLine : public Gtk::Label {
 public:
  SearchSummaryLine();

  void showFrame(const AppLocalizations& l10n, const SearchHistoryFrame& frame, BookListView books);
  // The text as shown, without colours.
  std::string plainText() const { return get_text(); }
};

}  // namespace lumenar
