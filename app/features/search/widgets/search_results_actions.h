#pragma once

// What a search tab does with its hits, beside the list: the text a copy
// puts on the clipboard (the copy assembly's, through the copy profile, the
// action edition's typographic profile and the reference profile of the
// pair), the hit's context menu, and opening a hit in a new reader tab right
// after the search tab.

#include <gtkmm/widget.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/formatting/copy_profile/copy_profile.h"
#include "core/search/search_backend.h"
#include "core/state/container.h"
#include "features/search/providers/search_tab_session.h"

namespace lumenar {

// The visible hits whose keys are selected, in display order; the only hit
// when none is selected and exactly one is shown; else none.
std::vector<SearchHit> searchHitsToCopy(const SearchTabState& state);

// The clipboard text of the hits in the session's action edition (the hits'
// own verses when the catalog lacks it, with an empty book list).
std::u16string formatSearchHitsForClipboard(Container& container, const SearchTabSession& session,
                                            const std::vector<SearchHit>& hits, const CopyProfile& profile);

// Puts the selection on the clipboard through the profile; false when there
// was nothing to copy.
bool copySearchSelection(Container& container, const SearchTabSession& session, const CopyProfile& profile,
                         Gtk::Widget& place);

// The reader tab for the hit, inserted right after the search tab and made
// active, at the chapter and verse of the action edition (the hit's own
// when that edition covers none of its unified keys).
void openSearchHitInReader(Container& container, const SearchTabSession& session, const SearchHit& hit);
// The hit menu's entry that opens it, "Read " and its book and chapter in
// the action edition; none in the standalone page or without an edition.
std::optional<std::string> searchHitReadLabel(Container& container, const SearchTabSession& session,
                                              const SearchHit& hit);

struct SearchHitMenuActions {
  std::function<void()> copyDefault;
  std::function<void(const CopyProfile&)> copyWithProfile;
  std::function<void(const SearchHit&)> read;
};

// The hit's menu at (x, y) of place: "Copy verse", the other profiles under
// "Copy with profile", and "Read …" for a workspace tab with an edition.
void showSearchHitMenu(Container& container, const SearchTabSession& session, const SearchHit& hit,
                       Gtk::Widget& place, double x, double y, SearchHitMenuActions actions);

}  // namespace lumenar
