/*
 * Picks the typographic profile for an edition from three asynchronous cells, putting a default in
 * place of each that has no value, so that a profile results at once and is computed again when a
 * cell changes. The tab variant only looks up its edition and shares the edition's cell.
 */
#include "features/reader/providers/reader_typographic_provider.h"

#include <vector>

#include "core/bible_catalog/bible_catalog_provider.h"
#include "features/typographic_profiles/providers/typographic_profiles_provider.h"
#include "features/typographic_profiles/providers/typography_runtime_prefs_provider.h"

namespace lumenar {

TypographicProfile computeResolvedTypographicProfileForEdition(Ref& ref, const std::optional<std::string>& editionKey) {
  const AsyncValue<std::vector<TypographicProfile>> stored = ref.watch(typographicProfilesProvider);
  const AsyncValue<TypographyRuntimePrefs> runtime = ref.watch(typographyRuntimePrefsProvider);
  const AsyncValue<BibleCatalog> catalog = ref.watch(bibleCatalogProvider);

  std::vector<TypographicProfile> profiles = stored.hasValue() ? stored.value() : std::vector<TypographicProfile>{};
  // Covers both a list still loading and a stored list that is empty, so the resolver gets the
  // seeds instead of no profiles.
  if (profiles.empty()) profiles = seedTypographicProfiles();
  const TypographyRuntimePrefs choice = runtime.hasValue() ? runtime.value() : TypographyRuntimePrefs{};

  std::string languageTag;
  if (editionKey && catalog.hasValue()) {
    // An unknown key gives a null edition and leaves the language tag empty.
    if (const OrmaxBible* edition = catalog.value().byAbbr(*editionKey)) languageTag = edition->meta().language;
  }
  return resolveTypographicProfile(choice.automatic, languageTag, profiles, choice.specificId);
}

TypographicProfile computeReaderResolvedTypographicProfile(Ref& ref, const ReaderTabId& tab) {
  return ref.watch(resolvedTypographicProfileForEditionProvider(ref.watch(readerEffectiveEditionAbbrProvider(tab))));
}

}  // namespace lumenar
