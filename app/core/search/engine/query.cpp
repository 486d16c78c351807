#include "core/search/engine/query.h"

#include <algorithm>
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

// The marks of a query word that are compared with the verse: the marks of
// its verify form, without the wildcard stars and straight quotes, which are
// the query's own syntax and never the verse's.
std::u16string comparedMarks(std::u16string_view marks) {
  std::u16string out;
  for (const char16_t c : marks) {
    if (c != u'*' && c != u'"') out.push_back(c);
  }
  return out;
}

// What one query word leaves for the marks of the terms around it.
struct PieceOutcome {
  bool term = false;     // it gave the next term of the query
  bool letters = false;  // it gave no term but held letters: the terms around it are no neighbours
  std::u16string marks;  // the marks of a word without letters
};

PieceOutcome outcomeOf(std::u16string_view piece, bool term, const TextSearchOptions& options) {
  if (term) return {true, false, {}};
  if (!foldForRecall(piece).empty()) return {false, true, {}};
  return {false, false, comparedMarks(foldQueryForVerify(piece, options))};
}

bool hasNoMarks(const TermMarks& m) { return m.before.empty() && m.after.empty() && m.gap.empty(); }

// The marks of each term, as the verse must show them. Marks typed against
// a word (no white space between) touch it. With `gaps`, every mark typed
// between two neighbouring terms, on either word or standing alone, belongs
// to the gap between them instead. Empty when no mark is to be compared.
std::vector<TermMarks> termMarksOf(const std::vector<ParsedTerm>& terms, const std::vector<PieceOutcome>& pieces,
                                   bool gaps) {
  std::vector<TermMarks> marks(terms.size());
  std::size_t next = 0;
  bool afterTerm = false;  // a term came before, with nothing but marks since
  std::u16string between;
  for (const PieceOutcome& piece : pieces) {
    if (!piece.term) {
      if (piece.letters) afterTerm = false;
      if (afterTerm) between += piece.marks;
      continue;
    }
    const VerifyParts parts = splitVerifyMarks(terms[next].verify);
    TermMarks& m = marks[next];
    if (gaps && afterTerm) {
      TermMarks& previous = marks[next - 1];
      m.gap = previous.after + between + comparedMarks(parts.before);
      previous.after.clear();
    } else {
      m.before = comparedMarks(parts.before);
    }
    m.after = comparedMarks(parts.after);
    between.clear();
    afterTerm = true;
    ++next;
  }
  if (std::all_of(marks.begin(), marks.end(), hasNoMarks)) marks.clear();
  return marks;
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
  const bool counted = !options.ignorePunctuation;
  std::vector<PieceOutcome> pieces;
  if (options.combine == SearchCombine::phrase || quoted) {
    query.combine = SearchCombine::phrase;
    for (const std::u16string_view piece : splitAtSpaces(quoted ? unwrapQuotes(trimmed) : trimmed)) {
      std::u16string recall = foldForRecall(piece);
      const bool term = !recall.empty();
      if (counted) pieces.push_back(outcomeOf(piece, term, options));
      if (term) {
        query.terms.push_back(ParsedTerm{std::move(recall), foldQueryForVerify(withoutPhraseMarks(piece), options),
                                         SearchAffix::full, std::u16string(piece)});
      }
    }
  } else {
    query.combine = options.combine;
    for (const std::u16string_view piece : splitAtSpaces(trimmed)) {
      auto term = parseSearchQueryTerm(piece, options);
      if (counted) pieces.push_back(outcomeOf(piece, term.has_value(), options));
      if (term) query.terms.push_back(std::move(*term));
    }
  }
  // Counted punctuation compares the marks typed around the words with the
  // verse's; ignored, nothing of them is left to compare.
  if (counted) query.marks = termMarksOf(query.terms, pieces, query.combine != SearchCombine::anyOrder);
  return query;
}

}  // namespace lumenar
