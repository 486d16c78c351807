/*
 * Copies hits to the clipboard, opens a hit in a new reader tab and shows the menu of a hit. Two
 * editions matter throughout: the one the hits came from, given by hitsEdition(), and the one the
 * session names for actions, and a hit is carried over from the first to the second before it is
 * formatted or opened. Copying goes from searchHitsToCopy() through formatSearchHitsForClipboard()
 * to the clipboard. The menu performs nothing itself but hands the choice to the caller's
 * callbacks. No state is kept here; each call reads the container and the session afresh.
 */
#include "features/search/widgets/search_results_actions.h"

#include <gtkmm/clipboard.h>

#include <variant>

#include "core/base/utf16.h"
#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/formatting/copy_profile/copy_shortcut_dispatch.h"
#include "core/search/profile_formatting_facade.h"
#include "core/shortcuts/shortcut_labels.h"
#include "core/widgets/desktop_popup_menu.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "features/copy_profiles/providers/copy_profiles_provider.h"
#include "features/reader/providers/reader_providers.h"
#include "features/reader/providers/reader_typographic_provider.h"
#include "features/search/models/parallel_hit_text.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

namespace {

// Empty when the provider has no value. Callers hold the returned catalog in a local variable for
// as long as they use the pointer they get from byAbbr().
std::optional<BibleCatalog> loadedCatalog(Container& container) {
  const AsyncValue<BibleCatalog> catalog = container.read(bibleCatalogProvider);
  if (const BibleCatalog* value = catalog.valueOrNull()) return *value;
  return std::nullopt;
}

std::string hitsEdition(const SearchTabSession& session) {
  const SearchHistoryFrame* frame = session.state().currentFrame();
  return frame != nullptr ? frame->editionAbbr : std::string();
}

// What an entry of the hit menu stands for. The profile and the hit are held by value, so a choice
// does not depend on the lists it was built from.
struct MenuCopyDefault {};
struct MenuCopyProfile {
  CopyProfile profile;
};
struct MenuRead {
  SearchHit hit;
};
using HitMenuChoice = std::variant<MenuCopyDefault, MenuCopyProfile, MenuRead>;

}  // namespace

// Walks the visible hits rather than the selection, so the result is in display order and a
// selected hit that is not visible is left out.
std::vector<SearchHit> searchHitsToCopy(const SearchTabState& state) {
  std::vector<SearchHit> hits;
  for (const SearchHit& hit : *state.visibleHits) {
    if (state.selection.selectedInternalKeys.contains(hit.internalKey)) hits.push_back(hit);
  }
  // With nothing selected, a single visible hit is taken as meant. With two or more the result
  // stays empty, and copySearchSelection() then returns false.
  if (hits.empty() && state.visibleHits->size() == 1) hits.push_back(state.visibleHits->front());
  return hits;
}

std::u16string formatSearchHitsForClipboard(Container& container, const SearchTabSession& session,
                                            const std::vector<SearchHit>& hits, const CopyProfile& profile) {
  const std::optional<std::string> edition = session.actionEditionAbbr();
  const TypographicProfile typographic = container.read(resolvedTypographicProfileForEditionProvider(edition));
  const ReferenceProfile reference = container.read(copyReferenceProfileProvider(CopyReferenceProfileKey{profile, typographic}));
  const std::optional<BibleCatalog> catalog = loadedCatalog(container);
  // Null without a catalog, without an action edition, or when the catalog does not have that
  // edition.
  const OrmaxBible* bible = catalog && edition ? catalog->byAbbr(*edition) : nullptr;
  const std::vector<BibleBook> books =
      booksNamingHits(bible != nullptr ? catalog->effectiveBooksFor(*edition) : std::span<const BibleBook>(), hits);
  // There is no edition to carry the hits over to, so they are formatted by their own references,
  // and books was built from an empty list and the hits alone.
  if (bible == nullptr) {
    return ProfileFormattingFacade::versesToPlainText(hits, books, profile, std::nullopt, reference, typographic);
  }
  const std::vector<CopyVerseOccurrence> occurrences =
      copyOccurrencesForHits(hits, *bible, *edition, hitsEdition(session));
  return ProfileFormattingFacade::versesToPlainText(hits, books, profile,
                                                    std::span<const CopyVerseOccurrence>(occurrences), reference,
                                                    typographic);
}

// Returns false, with the clipboard untouched, when there is nothing to copy. place serves only to
// find the display whose clipboard is meant.
bool copySearchSelection(Container& container, const SearchTabSession& session, const CopyProfile& profile,
                         Gtk::Widget& place) {
  const std::vector<SearchHit> hits = searchHitsToCopy(session.state());
  if (hits.empty()) return false;
  const std::string text = utf16ToUtf8(formatSearchHitsForClipboard(container, session, hits, profile));
  Gtk::Clipboard::get_for_display(place.get_display(), GDK_SELECTION_CLIPBOARD)->set_text(text);
  return true;
}

void openSearchHitInReader(Container& container, const SearchTabSession& session, const SearchHit& hit) {
  std::optional<std::string> edition = session.actionEditionAbbr();
  // The hit's own reference is the starting point, and it stays when no counterpart is found in
  // the action edition.
  ReaderLocation location{hit.book, hit.chapter, hit.verseStart};
  const std::optional<BibleCatalog> catalog = loadedCatalog(container);
  const OrmaxBible* bible = catalog && edition ? catalog->byAbbr(*edition) : nullptr;
  // There are three cases: the edition is found and the location is carried over to it; the
  // catalog is there but lacks the edition, which is dropped; or there is no catalog, and both
  // edition and location go on unchanged.
  if (bible != nullptr) {
    if (auto found = readLocationForHit(hit, *bible, *edition, hitsEdition(session))) {
      location = ReaderLocation{found->bookUid, found->chapter, found->verse};
    }
  } else if (catalog) {
    // The edition was uninstalled since the search: the reader opens the
    // passage in its own edition rather than in one it cannot load.
    edition.reset();
  }
  // The tab has to be opened first: the edition and the location are stored under its id, which is
  // read back as the active tab right after.
  container.notifier(workspaceTabsProvider).newTab(WorkspaceTabKind::reader, session.tabId());
  const int tab = container.read(workspaceTabsProvider).activeTabId;
  // Without an edition nothing is set, and the tab keeps the one it has.
  if (edition) container.set(readerUiEditionAbbrProvider(tab), std::optional<std::string>(*edition));
  container.set(readerLocationProvider(tab), std::optional<ReaderLocation>(location));
}

// An empty result makes showSearchHitMenu() leave out the read entry together with its divider.
std::optional<std::string> searchHitReadLabel(Container& container, const SearchTabSession& session,
                                              const SearchHit& hit) {
  const std::optional<std::string> edition = session.actionEditionAbbr();
  const std::optional<BibleCatalog> catalog = loadedCatalog(container);
  if (session.tabId() == 0 || !edition || !catalog) return std::nullopt;
  const AppLocalizations l10n(container.read(effectiveUiLocaleProvider));
  // The verse is left empty, so the label is asked for the chapter alone, although
  // openSearchHitInReader() goes to the verse.
  return l10n.searchResultsRead(
      catalog->readableCanonFor(*edition).labelFor(ReaderLocation{hit.book, hit.chapter, std::nullopt}));
}

void showSearchHitMenu(Container& container, const SearchTabSession& session, const SearchHit& hit,
                       Gtk::Widget& place, double x, double y, SearchHitMenuActions actions) {
  const AppLocalizations l10n(container.read(effectiveUiLocaleProvider));
  const CopyProfile defaultProfile = container.read(resolvedDefaultCopyProfileProvider);
  const AsyncValue<std::vector<CopyProfile>> stored = container.read(copyProfilesProvider);
  std::vector<DesktopPopupMenuExpanderChild<HitMenuChoice>> others;
  if (const std::vector<CopyProfile>* profiles = stored.valueOrNull()) {
    for (const CopyProfile& profile : *profiles) {
      // The default profile already has the plain copy entry, so listing it here would offer it
      // twice.
      if (profile.id == defaultProfile.id) continue;
      const std::string shortcut = copyProfileShortcutMenuLabel(profile);
      others.push_back({profile.name, shortcut, HitMenuChoice{MenuCopyProfile{profile}}});
    }
  }
  const std::optional<std::string> readLabel = searchHitReadLabel(container, session, hit);
  std::vector<DesktopMenuEntry<HitMenuChoice>> entries;
  entries.push_back(DesktopPopupMenu::item(l10n.searchResultsCopyVerse(), HitMenuChoice{MenuCopyDefault{}},
                                           DesktopMenuItemOptions{true, {}, formatPrimaryShortcut("C")}));
  // The list is empty when the profiles have no value yet or the default is the only one; the
  // submenu is then left out.
  if (!others.empty()) {
    entries.push_back(DesktopPopupMenu::expander(std::move(others), l10n.searchResultsCopyWithProfile()));
  }
  if (readLabel) {
    entries.push_back(DesktopPopupMenu::divider<HitMenuChoice>());
    entries.push_back(DesktopPopupMenu::item(*readLabel, HitMenuChoice{MenuRead{hit}}));
  }
  const std::optional<Edges> position = DesktopPopupMenu::positionAtPointer(place, x, y);
  // Without a position no menu appears, and none of the callbacks is called.
  if (!position) return;
  // The callbacks move into the handler, so they stay available for a choice made after this
  // function has returned.
  DesktopPopupMenu::show<HitMenuChoice>(
      place, std::move(entries), *position,
      [actions = std::move(actions)](std::optional<HitMenuChoice> chosen) {
        // The menu was closed without a choice.
        if (!chosen) return;
        if (std::holds_alternative<MenuCopyDefault>(*chosen)) {
          // Each callback may be left unset, and calling an empty std::function would throw, hence
          // the test before each call.
          if (actions.copyDefault) actions.copyDefault();
        } else if (const auto* profile = std::get_if<MenuCopyProfile>(&*chosen)) {
          if (actions.copyWithProfile) actions.copyWithProfile(profile->profile);
        } else if (const auto* read = std::get_if<MenuRead>(&*chosen)) {
          if (actions.read) actions.read(read->hit);
        }
      },
      {.minWidth = 220});
}

}  // namespace lumenar
