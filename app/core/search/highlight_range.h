#pragma once

namespace lumenar {

// One highlighted stretch of a verse text, in UTF-16 code units, end exclusive.
// `termIndex` points into the parsed query's terms; -1 marks a phrase range and
// a range that covers the whole verse.
struct SearchHighlightRange {
  int start = 0;
  int end = 0;
  int termIndex = -1;

  bool operator==(const SearchHighlightRange&) const = default;
};

}  // namespace lumenar
