/*
 * Picks one edition key by falling through a fixed list of preferences. The catalog overloads
 * first reduce the catalog to key and language pairs, and all of them end in the overload over
 * that list, so the rule itself exists once.
 */
#include "core/bible_catalog/edition_choice.h"

#include <algorithm>

#include "core/bible_catalog/effective_books.h"

namespace lumenar {

namespace {

// The comparison is exact, including letter case.
bool holds(const std::vector<BibleEditionIdentity>& editions, const std::optional<std::string>& key) {
  if (!key) return false;
  return std::any_of(editions.begin(), editions.end(),
                     [&](const BibleEditionIdentity& edition) { return edition.key == *key; });
}

std::vector<BibleEditionIdentity> identitiesOf(const BibleCatalog& catalog) {
  std::vector<BibleEditionIdentity> out;
  out.reserve(catalog.editionIds().size());
  for (const std::string& key : catalog.editionIds()) {
    // A key for which the catalog returns no edition is left out, so it can't be chosen later. The
    // others keep catalog order, which decides ties in the rule.
    if (const OrmaxBible* edition = catalog.byAbbr(key)) out.push_back({key, edition->meta().language});
  }
  return out;
}

}  // namespace

std::optional<std::string> resolveEditionAbbr(const std::vector<BibleEditionIdentity>& editions,
                                              const std::optional<std::string>& tabChoice,
                                              std::string_view interfaceLanguageCode,
                                              const std::optional<std::string>& savedDefaultAbbr) {
  if (editions.empty()) return std::nullopt;
  if (holds(editions, tabChoice)) return tabChoice;
  // An unset optional also differs from "auto", so it gets past the first test and is then
  // rejected by holds.
  if (savedDefaultAbbr != "auto" && holds(editions, savedDefaultAbbr)) return savedDefaultAbbr;
  // Order beats closeness: with "fr-CA" listed before "fr", the interface language "fr" gets the
  // "fr-CA" edition.
  for (const BibleEditionIdentity& edition : editions) {
    if (bibleLanguagesMatch(edition.language, interfaceLanguageCode)) return edition.key;
  }
  return editions.front().key;
}

std::optional<std::string> resolveEditionAbbr(const BibleCatalog& catalog, const std::optional<std::string>& tabChoice,
                                              std::string_view interfaceLanguageCode,
                                              const std::optional<std::string>& savedDefaultAbbr) {
  return resolveEditionAbbr(identitiesOf(catalog), tabChoice, interfaceLanguageCode, savedDefaultAbbr);
}

std::optional<std::string> resolveAutomaticSearchEditionAbbr(const BibleCatalog& catalog,
                                                             std::string_view interfaceLanguageCode) {
  return resolveEditionAbbr(catalog, std::nullopt, interfaceLanguageCode, std::nullopt);
}

}  // namespace lumenar
