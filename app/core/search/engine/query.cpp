#include "core/search/engine/query.h"

#include <vector>

#include "core/base/utf16.h"
#include "core/search/engine/normalize.h"
#include "core/search/engine/text_tables.h"

namespace lumenar {

namespace {

bool isQuotedPhrase(std::u16string_view text) {
  return text.size() >= 2 && text.front() == u'"' && text.back() == u'"';
}

std::u16string_view unwrapQuotes(std::u16string_view text) { return trimView(text.substr(1, text.size() - 2)); }

// The pieces between runs of query white space, empty pieces dropped.
std::vector<std::u16string_view> splitAtSpaces(std::u16string_view text) {
  const SearchTextTables& t = SearchTextTables::get();
  std::vector<std::u16string_view> pieces;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && t.isQuerySpace(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !t.isQuerySpace(text[i])) ++i;
    if (i > start) pieces.push_back(text.substr(start, i - start));
  }
  return pieces;
}

// Wildcards and quotes mean nothing in a phrase. Folding drops them from the
// recall form anyway; they are taken off the ends before the verify form too,
// where counted punctuation would keep them and no word could ever match.
std::u16string_view withoutPhraseMarks(std::u16string_view piece) {
  while (!piece.empty() && (piece.front() == u'*' || piece.front() == u'"')) piece.remove_prefix(1);
  while (!piece.empty() && (piece.back() == u'*' || piece.back() == u'"')) piece.remove_suffix(1);
  return piece;
}

}  // namespace

std::optional<ParsedTerm> parseSearchQueryTerm(std::u16string_view piece, const TextSearchOptions& options) {
  const std::size_t n = piece.size();
  std::u16string_view text = piece;
  SearchAffix affix = options.affix;
  if (n >= 2 && piece.front() == u'"' && piece.back() == u'"') {
    text = piece.substr(1, n - 2);
    affix = SearchAffix::full;
  } else if (n >= 3 && piece.front() == u'*' && piece.back() == u'*') {
    text = piece.substr(1, n - 2);
    affix = SearchAffix::infix;
  } else if (n >= 2 && piece.back() == u'*') {
    text = piece.substr(0, n - 1);
    affix = SearchAffix::prefix;
  } else if (n >= 2 && piece.front() == u'*') {
    text = piece.substr(1);
    affix = SearchAffix::suffix;
  }
  std::u16string recall = foldForRecall(text);
  if (recall.empty()) return std::nullopt;
  if (affix != SearchAffix::full && recall.size() < 2) return std::nullopt;
  return ParsedTerm{std::move(recall), foldQueryForVerify(text, options), affix, std::u16string(piece)};
}

ParsedQuery parseSearchQueryText(std::u16string_view text, const TextSearchOptions& options) {
  ParsedQuery query;
  const std::u16string_view trimmed = trimView(text);
  if (trimmed.empty()) {
    query.combine = options.combine;
    return query;
  }
  const bool quoted = isQuotedPhrase(trimmed);
  if (options.combine == SearchCombine::phrase || quoted) {
    query.combine = SearchCombine::phrase;
    for (const std::u16string_view piece : splitAtSpaces(quoted ? unwrapQuotes(trimmed) : trimmed)) {
      std::u16string recall = foldForRecall(piece);
      if (recall.empty()) continue;
      query.terms.push_back(ParsedTerm{std::move(recall), foldQueryForVerify(withoutPhraseMarks(piece), options),
                                       SearchAffix::full, std::u16string(piece)});
    }
    return query;
  }
  query.combine = options.combine;
  for (const std::u16string_view piece : splitAtSpaces(trimmed)) {
    if (auto term = parseSearchQueryTerm(piece, options)) query.terms.push_back(std::move(*term));
  }
  return query;
}

}  // namespace lumenar
