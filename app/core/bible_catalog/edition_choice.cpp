#include "core/bible_catalog/edition_choice.h"

#include "core/bible_catalog/effective_books.h"

namespace lumenar {

namespace {

bool holds(const BibleCatalog& catalog, const std::optional<std::string>& key) {
  return key.has_value() && catalog.byAbbr(*key) != nullptr;
}

std::optional<std::string> firstInLanguage(const BibleCatalog& catalog, std::string_view languageCode) {
  for (const std::string& key : catalog.editionIds()) {
    const OrmaxBible* edition = catalog.byAbbr(key);
    if (edition != nullptr && bibleLanguagesMatch(edition->meta().language, languageCode)) return key;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> resolveEditionAbbr(const BibleCatalog& catalog, const std::optional<std::string>& tabChoice,
                                              std::string_view interfaceLanguageCode,
                                              const std::optional<std::string>& savedDefaultAbbr) {
  if (catalog.editionIds().empty()) return std::nullopt;
  if (holds(catalog, tabChoice)) return tabChoice;
  if (savedDefaultAbbr != "auto" && holds(catalog, savedDefaultAbbr)) return savedDefaultAbbr;
  if (auto inLanguage = firstInLanguage(catalog, interfaceLanguageCode)) return inLanguage;
  return catalog.editionIds().front();
}

std::optional<std::string> resolveAutomaticSearchEditionAbbr(const BibleCatalog& catalog,
                                                             std::string_view interfaceLanguageCode) {
  return resolveEditionAbbr(catalog, std::nullopt, interfaceLanguageCode, std::nullopt);
}

}  // namespace lumenar
