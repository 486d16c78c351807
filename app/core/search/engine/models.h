#pragma once

// The records the search engine builds and passes between its steps. All are
// plain values: they cross into the index worker and back without sharing
// anything with the main loop. Offsets count UTF-16 code units.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/highlight_range.h"
#include "core/search/search_options.h"

namespace lumenar {

// One verse handed to an index build. `id` is the verse's position in the
// edition's verse-key order (from 0); `ref` is "<book>:<chapter>:<verse>".
struct VerseInput {
  int id = 0;
  std::string ref{};
  std::u16string text{};

  bool operator==(const VerseInput&) const = default;
};

// One word occurrence of a verse. `folded` is the word's recall form and the
// key of its postings; `surface` is the verse text from `start` to `end`, empty
// in an index read from the cache until it has its verse texts back.
struct IndexToken {
  std::u16string folded{};
  std::u16string surface{};
  int start = 0;
  int end = 0;

  bool operator==(const IndexToken&) const = default;
};

// A token seen without owning its texts: what the matching steps work on, so
// that a search copies no strings out of the index.
struct IndexTokenRef {
  std::u16string_view folded{};
  std::u16string_view surface{};
  int start = 0;
  int end = 0;

  IndexTokenRef() = default;
  IndexTokenRef(std::u16string_view folded, std::u16string_view surface, int start, int end)
      : folded(folded), surface(surface), start(start), end(end) {}
  // Implicit on purpose: every function that takes a view takes a token too.
  IndexTokenRef(const IndexToken& token)
      : folded(token.folded), surface(token.surface), start(token.start), end(token.end) {}

  IndexToken toToken() const { return {std::u16string(folded), std::u16string(surface), start, end}; }
};

// One verse of an index; `id` equals its position in the index's verse list.
struct IndexedVerse {
  int id = 0;
  std::string ref{};
  std::u16string original{};
  std::vector<IndexToken> tokens{};

  bool operator==(const IndexedVerse&) const = default;
};

// One verse found by an index search, with its highlight ranges.
struct IndexHit {
  int verseId = 0;
  std::vector<SearchHighlightRange> highlights{};

  bool operator==(const IndexHit&) const = default;
};

// The hits of an index search laid end to end, so that a search of many
// hits makes three blocks rather than one per hit: verse ids ascending, and
// the highlight ranges of hit i at ranges[rangeStarts[i] .. rangeStarts[i + 1]).
struct IndexHitList {
  std::vector<std::uint32_t> verseIds{};
  std::vector<std::uint32_t> rangeStarts{0};
  std::vector<SearchHighlightRange> ranges{};

  std::size_t size() const { return verseIds.size(); }
  // The hits one by one, each with ranges of its own.
  std::vector<IndexHit> toHits() const;

  bool operator==(const IndexHitList&) const = default;
};

// One query term. `recall` is the text folded for index look-up, `verify` the
// text folded under the options for comparison with token views, `raw` the
// query word as typed, wildcard marks and quotes included.
struct ParsedTerm {
  std::u16string recall{};
  std::u16string verify{};
  SearchAffix affix = SearchAffix::full;
  std::u16string raw{};

  bool operator==(const ParsedTerm&) const = default;
};

// The marks typed around one term, with punctuation counted, as the verse
// must show them. `before` must end the marks that touch the start of the
// matched word in the verse, `after` must begin those that touch its end.
// `gap`, in phrase and in-order queries, is every mark typed between this
// term and the one before it: the verse's gap between the two words must
// hold exactly those marks, white space aside. Marks that make up a gap are
// not touch marks of either term.
struct TermMarks {
  std::u16string before{};
  std::u16string after{};
  std::u16string gap{};

  bool operator==(const TermMarks&) const = default;
};

struct ParsedQuery {
  std::vector<ParsedTerm> terms{};
  SearchCombine combine = SearchCombine::anyOrder;
  // One entry per term when any mark is to be compared with the verse;
  // empty otherwise (no mark typed, or punctuation ignored).
  std::vector<TermMarks> marks{};

  bool isEmpty() const { return terms.empty(); }
  bool operator==(const ParsedQuery&) const = default;
};

// A token's view under the options and, for every UTF-16 unit of the view, the
// offsets in the verse text of the verse grapheme it came from.
struct TokenViewProjection {
  std::u16string view{};
  std::vector<int> sourceStarts{};
  std::vector<int> sourceEnds{};

  bool operator==(const TokenViewProjection&) const = default;
};

}  // namespace lumenar
