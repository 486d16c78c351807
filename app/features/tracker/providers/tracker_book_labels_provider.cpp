/*
 * Maps book uids to names, taken from one edition's table or, without a usable catalog, from the
 * default table. The compute function watches the locale and the catalog, so a change in either
 * brings new labels.
 */
#include "features/tracker/providers/tracker_book_labels_provider.h"

#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/bible_catalog/default_book_table.h"
#include "core/bible_catalog/edition_choice.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

namespace {

TrackerBookLabels labelsOf(const std::vector<BibleBook>& books) {
  TrackerBookLabels labels;
  for (const BibleBook& book : books) labels[book.uid] = book.name;
  return labels;
}

}  // namespace

TrackerBookLabels trackerBookLabelsFor(const BibleCatalog* catalog, std::string_view interfaceLanguage) {
  if (catalog != nullptr && !catalog->editionIds().empty()) {
    // The test above keeps a catalog without editions away from this dereference.
    return labelsOf(catalog->bookTableFor(*resolveAutomaticSearchEditionAbbr(*catalog, interfaceLanguage)));
  }
  return labelsOf(defaultBookTable());
}

TrackerBookLabels computeTrackerBookLabels(Ref& ref) {
  const AppLocalizations l10n(ref.watch(effectiveUiLocaleProvider));
  const AsyncValue<BibleCatalog> catalog = ref.watch(bibleCatalogProvider);
  // A failed load counts as no catalog, even if the cell should still hold an earlier value.
  return trackerBookLabelsFor(catalog.hasError() ? nullptr : catalog.valueOrNull(), l10n.languageCode());
}

}  // namespace lumenar
