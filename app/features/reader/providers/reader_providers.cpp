/*
 * Derives what a reader tab shows as a chain of cells: catalog, tab choice, saved default and
 * interface language give the edition, the edition gives the canon, and the canon with the tab's
 * stored location gives the location shown. Each step watches the one before, so a change at the
 * start runs through to the end, and an empty step empties those after it. Typed passages are
 * resolved against the same cells, read once without watching. The verse number flag stands apart:
 * its changes take turns and reach the preferences store before the cell.
 */
#include "features/reader/providers/reader_providers.h"

#include <vector>

#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/bible_catalog/edition_choice.h"
#include "core/formatting/reference_profile/reference_separator_vocabulary.h"
#include "core/search/reference_resolver.h"
#include "features/copy_profiles/providers/reference_profiles_provider.h"
#include "features/reader/models/reader_passage.h"
#include "features/settings/providers/prefs_store_provider.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/settings/providers/workspace_settings_provider.h"
#include "features/settings/repositories/prefs_keys.h"
#include "l10n/app_localizations.h"

namespace lumenar {

namespace {

// The catalog a tab may show: the loaded one, or the one a reload is about
// to replace; none before the first load ends and after a failed load.
std::shared_ptr<const BibleCatalog> usableCatalog(const AsyncValue<BibleCatalog>& value) {
  // The error is tested first, so a failed load gives none even if the value still carries an
  // earlier catalog.
  if (value.hasError()) return nullptr;
  return value.sharedValue();
}

}  // namespace

std::optional<std::string> computeReaderEffectiveEditionAbbr(Ref& ref, const ReaderTabId& tab) {
  const AsyncValue<BibleCatalog> catalog = ref.watch(bibleCatalogProvider);
  const std::optional<std::string> choice = ref.watch(readerUiEditionAbbrProvider(tab));
  const std::shared_ptr<const BibleCatalog> loaded = usableCatalog(catalog);
  if (!loaded) return std::nullopt;
  const std::string savedDefault = ref.watch(searchDefaultEditionAbbrProvider);
  const AppLocalizations l10n(ref.watch(effectiveUiLocaleProvider));
  return resolveEditionAbbr(*loaded, choice, l10n.languageCode(), savedDefault);
}

ReaderCanonRef computeReaderCanon(Ref& ref, const ReaderTabId& tab) {
  const std::shared_ptr<const BibleCatalog> catalog = ref.watch(bibleCatalogProvider).sharedValue();
  const std::optional<std::string> abbr = ref.watch(readerEffectiveEditionAbbrProvider(tab));
  // A failed load needs no test of its own here: the edition cell is none after one, and that ends
  // the computation.
  if (!catalog || !abbr) return nullptr;
  // The canon lives inside the catalog's shared content: alias it rather than
  // copy every book row at each read.
  return ReaderCanonRef(catalog, &catalog->readableCanonFor(*abbr));
}

std::optional<ReaderLocation> computeReaderEffectiveLocation(Ref& ref, const ReaderTabId& tab) {
  const ReaderCanonRef canon = ref.watch(readerCanonProvider(tab));
  if (!canon || canon->isEmpty()) return std::nullopt;
  const std::optional<ReaderLocation> location = ref.watch(readerLocationProvider(tab));
  if (!location) return canon->defaultLocation();
  // The clamped location is only returned, never written back, so the tab's own cell keeps what
  // was asked for.
  return canon->clampLocation(*location);
}

std::optional<ReaderLocation> resolveReaderLocationInput(Container& container, ReaderTabId tab, std::string_view text) {
  const std::shared_ptr<const BibleCatalog> catalog = container.read(bibleCatalogProvider).sharedValue();
  const std::optional<std::string> abbr = container.read(readerEffectiveEditionAbbrProvider(tab));
  const ReaderCanonRef canon = container.read(readerCanonProvider(tab));
  // The null test on the canon has to precede isEmpty, which dereferences it.
  if (!catalog || !abbr || !canon || canon->isEmpty()) return std::nullopt;
  const OrmaxBible* edition = catalog->byAbbr(*abbr);
  if (edition == nullptr) return std::nullopt;
  // Profiles that have not loaded yet count as an empty list, so a passage can be resolved without
  // waiting for them.
  const AsyncValue<std::vector<ReferenceProfile>> stored = container.read(persistedReferenceProfilesProvider);
  const std::vector<ReferenceProfile> profiles =
      orderReferenceProfilesForSearch(edition->meta().language, stored.hasValue() ? stored.value()
                                                                                  : std::vector<ReferenceProfile>{});
  const ReferenceSeparatorVocabulary vocabulary = ReferenceSeparatorVocabulary::fromProfiles(profiles);
  return readerLocationForPassage(text, *edition, *canon, catalog->effectiveBooksFor(*abbr), vocabulary);
}

Task<bool> ReaderShowVerseNumbersNotifier::build() {
  const std::shared_ptr<PrefsStore> store = ref().watch(prefsStoreProvider);
  co_return store->getBool(kPrefsReaderShowVerseNumbers.key).value_or(true);
}

Task<void> ReaderShowVerseNumbersNotifier::toggle() {
  // One turn for reading and writing, so that two quick toggles come back to
  // the first value.
  auto turn = co_await beginOperation();
  const bool current = co_await awaitState();
  store(!current);
}

Task<void> ReaderShowVerseNumbersNotifier::setShowVerseNumbers(bool show) {
  // Takes the same turn as toggle, so that this write cannot fall between the reading and the
  // writing of a toggle under way. The turn is held until the coroutine ends.
  auto turn = co_await beginOperation();
  store(show);
}

void ReaderShowVerseNumbersNotifier::store(bool show) {
  // The write comes first because an exception from it skips setData, which leaves the published
  // flag equal to the stored one.
  container().read(prefsStoreProvider)->setBool(kPrefsReaderShowVerseNumbers.key, show);
  setData(show);
}

bool readerShowVerseNumbers(const AsyncValue<bool>& value) {
  // An error outweighs a value: a cell holding false together with an error still gives true.
  return value.hasValue() && !value.hasError() ? value.value() : true;
}

}  // namespace lumenar
