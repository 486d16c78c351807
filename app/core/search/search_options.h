#pragma once

// The options of one text search and their two enumerations. A value's name
// ("prefix", "anyOrder") is its stored form in the preferences; its text form
// is the type name, a point and the name ("SearchAffix.prefix"). Header only:
// the preferences read these without linking the search engine.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace lumenar {

enum class SearchAffix { full, prefix, infix, suffix };
enum class SearchCombine { anyOrder, inOrder, phrase };

inline constexpr std::array<SearchAffix, 4> kSearchAffixes = {SearchAffix::full, SearchAffix::prefix,
                                                              SearchAffix::infix, SearchAffix::suffix};
inline constexpr std::array<SearchCombine, 3> kSearchCombines = {SearchCombine::anyOrder, SearchCombine::inOrder,
                                                                 SearchCombine::phrase};

constexpr std::string_view searchAffixName(SearchAffix affix) {
  switch (affix) {
    case SearchAffix::full:
      return "full";
    case SearchAffix::prefix:
      return "prefix";
    case SearchAffix::infix:
      return "infix";
    case SearchAffix::suffix:
      break;
  }
  return "suffix";
}

constexpr std::string_view searchCombineName(SearchCombine combine) {
  switch (combine) {
    case SearchCombine::anyOrder:
      return "anyOrder";
    case SearchCombine::inOrder:
      return "inOrder";
    case SearchCombine::phrase:
      break;
  }
  return "phrase";
}

// Exact and case-sensitive; anything else gives none.
constexpr std::optional<SearchAffix> searchAffixFromName(std::string_view name) {
  for (SearchAffix affix : kSearchAffixes) {
    if (searchAffixName(affix) == name) return affix;
  }
  return std::nullopt;
}

constexpr std::optional<SearchCombine> searchCombineFromName(std::string_view name) {
  for (SearchCombine combine : kSearchCombines) {
    if (searchCombineName(combine) == name) return combine;
  }
  return std::nullopt;
}

inline std::string searchAffixText(SearchAffix affix) { return "SearchAffix." + std::string(searchAffixName(affix)); }
inline std::string searchCombineText(SearchCombine combine) {
  return "SearchCombine." + std::string(searchCombineName(combine));
}

// No defaults of its own: every site that makes one gives all five fields.
// It deliberately has no ==; textSearchOptionsIdentical compares the fields.
struct TextSearchOptions {
  SearchAffix affix;
  SearchCombine combine;
  bool ignoreCase;
  bool ignoreAccents;
  bool ignorePunctuation;

  // The same options with one field changed.
  constexpr TextSearchOptions withAffix(SearchAffix value) const {
    return {value, combine, ignoreCase, ignoreAccents, ignorePunctuation};
  }
  constexpr TextSearchOptions withCombine(SearchCombine value) const {
    return {affix, value, ignoreCase, ignoreAccents, ignorePunctuation};
  }
  constexpr TextSearchOptions withIgnoreCase(bool value) const {
    return {affix, combine, value, ignoreAccents, ignorePunctuation};
  }
  constexpr TextSearchOptions withIgnoreAccents(bool value) const {
    return {affix, combine, ignoreCase, value, ignorePunctuation};
  }
  constexpr TextSearchOptions withIgnorePunctuation(bool value) const {
    return {affix, combine, ignoreCase, ignoreAccents, value};
  }

  // Case, accents and punctuation all ignored: every comparison of the search
  // then uses the recall forms stored in the index.
  constexpr bool fullyFolded() const { return ignoreCase && ignoreAccents && ignorePunctuation; }
};

constexpr bool textSearchOptionsIdentical(const TextSearchOptions& a, const TextSearchOptions& b) {
  return a.affix == b.affix && a.combine == b.combine && a.ignoreCase == b.ignoreCase &&
         a.ignoreAccents == b.ignoreAccents && a.ignorePunctuation == b.ignorePunctuation;
}

}  // namespace lumenar
