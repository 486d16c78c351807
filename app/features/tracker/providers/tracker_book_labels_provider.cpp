#include "features/tracker/providers/tracker_book_labels_provider.h"

#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/bible_catalog/default_book_table.h"
#include "core/formatting/formatting_text.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

namespace {

bool startsWithTag(std::string_view longer, std::string_view shorter) {
  return longer.size() > shorter.size() && longer.starts_with(shorter) && longer[shorter.size()] == '-';
}

TrackerBookLabels labelsOf(const std::vector<BibleBook>& books) {
  TrackerBookLabels labels;
  for (const BibleBook& book : books) labels[book.uid] = book.name;
  return labels;
}

// The edition whose names are shown: the first in the interface language,
// else the first; empty when there is none.
std::string labelEdition(const BibleCatalog& catalog, std::string_view interfaceLanguage) {
  const std::vector<std::string>& keys = catalog.editionIds();
  for (const std::string& key : keys) {
    const OrmaxBible* edition = catalog.byAbbr(key);
    if (edition != nullptr && languagesMatch(edition->meta().language, interfaceLanguage)) return key;
  }
  return keys.empty() ? std::string() : keys.front();
}

}  // namespace

bool languagesMatch(std::string_view editionLanguage, std::string_view interfaceLanguage) {
  const std::string edition = toLowerRoot(editionLanguage);
  const std::string ui = toLowerRoot(interfaceLanguage);
  return edition == ui || startsWithTag(edition, ui) || startsWithTag(ui, edition);
}

TrackerBookLabels trackerBookLabelsFor(const BibleCatalog* catalog, std::string_view interfaceLanguage) {
  if (catalog != nullptr && !catalog->editionIds().empty()) {
    return labelsOf(catalog->bookTableFor(labelEdition(*catalog, interfaceLanguage)));
  }
  return labelsOf(defaultBookTable());
}

TrackerBookLabels computeTrackerBookLabels(Ref& ref) {
  const AppLocalizations l10n(ref.watch(effectiveUiLocaleProvider));
  const AsyncValue<BibleCatalog> catalog = ref.watch(bibleCatalogProvider);
  return trackerBookLabelsFor(catalog.hasError() ? nullptr : catalog.valueOrNull(), l10n.languageCode());
}

}  // namespace lumenar
