/*
 * Converts the affix and combine enumerations to and from their names, and makes changed copies of
 * an options value. Both directions read the same two name tables, so a name written by one is
 * read back by the other. The tables are indexed by enumerator value, which ties their order to
 * the enumerations.
 */
#include "core/search/search_options.h"

namespace lumenar {

namespace {

// Position is the enumerator's value: SearchAffix::infix is 2 and reads "infix". Reordering either
// side alone would change what a stored name means.
constexpr std::string_view kAffixNames[] = {"full", "prefix", "infix", "suffix"};
constexpr std::string_view kCombineNames[] = {"anyOrder", "inOrder", "phrase"};

}  // namespace

std::string_view searchAffixName(SearchAffix affix) { return kAffixNames[static_cast<int>(affix)]; }

std::string_view searchCombineName(SearchCombine combine) { return kCombineNames[static_cast<int>(combine)]; }

std::optional<SearchAffix> searchAffixFromName(std::string_view name) {
  for (int i = 0; i < 4; ++i) {
    // The bound equals the number of names; a match at i = 1 ("prefix") is cast back to
    // SearchAffix::prefix.
    if (kAffixNames[i] == name) return static_cast<SearchAffix>(i);
  }
  return std::nullopt;
}

std::optional<SearchCombine> searchCombineFromName(std::string_view name) {
  for (int i = 0; i < 3; ++i) {
    if (kCombineNames[i] == name) return static_cast<SearchCombine>(i);
  }
  return std::nullopt;
}

std::string toString(SearchAffix affix) { return "SearchAffix." + std::string(searchAffixName(affix)); }

std::string toString(SearchCombine combine) { return "SearchCombine." + std::string(searchCombineName(combine)); }

TextSearchOptions TextSearchOptions::withAffix(SearchAffix value) const {
  // Works on a copy, so the options it is called on keep their value.
  TextSearchOptions copy = *this;
  copy.affix = value;
  return copy;
}

TextSearchOptions TextSearchOptions::withCombine(SearchCombine value) const {
  TextSearchOptions copy = *this;
  copy.combine = value;
  return copy;
}

TextSearchOptions TextSearchOptions::withIgnoreCase(bool value) const {
  TextSearchOptions copy = *this;
  copy.ignoreCase = value;
  return copy;
}

TextSearchOptions TextSearchOptions::withIgnoreAccents(bool value) const {
  TextSearchOptions copy = *this;
  copy.ignoreAccents = value;
  return copy;
}

TextSearchOptions TextSearchOptions::withIgnorePunctuation(bool value) const {
  TextSearchOptions copy = *this;
  copy.ignorePunctuation = value;
  return copy;
}

bool textSearchOptionsIdentical(const TextSearchOptions& a, const TextSearchOptions& b) {
  return a.affix == b.affix && a.combine == b.combine && a.ignoreCase == b.ignoreCase &&
         a.ignoreAccents == b.ignoreAccents && a.ignorePunctuation == b.ignorePunctuation;
}

}  // namespace lumenar
