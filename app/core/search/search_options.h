#pragma once

// The options of one text search and their two enumerations. The preferences
// keep the enumerations by their bare value names.

#include <optional>
#include <string>
#include <string_view>

namespace lumenar {

// How a query word matches an index word.
enum class SearchAffix { full, prefix, infix, suffix };

// How the words of a query combine.
enum class SearchCombine { anyOrder, inOrder, phrase };

// Bare value names ("full", "anyOrder").
std::string_view searchAffixName(SearchAffix affix);
std::string_view searchCombineName(SearchCombine combine);
std::optional<SearchAffix> searchAffixFromName(std::string_view name);
std::optional<SearchCombine> searchCombineFromName(std::string_view name);

// Text forms: "SearchAffix.prefix", "SearchCombine.phrase".
std::string toString(SearchAffix affix);
std::string toString(SearchCombine combine);

// No defaults of its own: every site that makes one gives all five fields.
struct TextSearchOptions {
  SearchAffix affix;
  SearchCombine combine;
  bool ignoreCase;
  bool ignoreAccents;
  bool ignorePunctuation;

  TextSearchOptions withAffix(SearchAffix value) const;
  TextSearchOptions withCombine(SearchCombine value) const;
  TextSearchOptions withIgnoreCase(bool value) const;
  TextSearchOptions withIgnoreAccents(bool value) const;
  TextSearchOptions withIgnorePunctuation(bool value) const;

  // Case, accents and punctuation all ignored: every comparison then uses the
  // recall forms stored in the index.
  bool fullyFolded() const { return ignoreCase && ignoreAccents && ignorePunctuation; }

  bool operator==(const TextSearchOptions&) const = default;
};

// True when the two agree in all five fields.
bool textSearchOptionsIdentical(const TextSearchOptions& a, const TextSearchOptions& b);

}  // namespace lumenar
