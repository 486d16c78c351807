#pragma once

// Precomputed character tables behind every fold of the search engine: one
// flags byte per UTF-16 unit and, for each of the four fold modes, what a unit
// becomes. Built once per process, on first use, from ICU's character data, so
// that tokenising and folding never call into ICU per character. Also the
// grapheme walk, which only asks ICU where two units might belong to one
// cluster (combining marks, Hangul jamo, surrogates and the like).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumenar {

// Grapheme-break class of a unit, enough to know where a cluster cannot
// continue without running the full rules.
enum class GraphemeClass : std::uint8_t {
  other,
  cr,
  lf,
  control,
  extend,
  zwj,
  regionalIndicator,
  prepend,
  spacingMark,
  hangulL,
  hangulV,
  hangulT,
  hangulLV,
  hangulLVT,
  surrogate,
};

// Fold modes: bit 0 folds accents, bit 1 lower-cases. Every mode also spells
// the ligatures æ and œ out and writes the typographic apostrophe as "'", as
// the query normaliser does, so that the two sides of a comparison agree.
enum FoldMode : unsigned {
  kFoldNone = 0,
  kFoldAccents = 1,
  kFoldCase = 2,
  kFoldAll = 3,
};

class SearchTextTables {
 public:
  static constexpr std::uint8_t kClassMask = 0x0F;
  static constexpr std::uint8_t kLetterOrDigit = 0x10;  // one BMP code point of category L or N
  static constexpr std::uint8_t kApostrophe = 0x20;     // U+0027 or U+2019
  static constexpr std::uint8_t kPhraseGap = 0x40;      // may separate the words of a phrase
  static constexpr std::uint8_t kQuerySpace = 0x80;     // the white space a query splits at

  static const SearchTextTables& get();

  std::uint8_t flags(char16_t c) const { return flags_[c]; }
  GraphemeClass graphemeClass(char16_t c) const { return static_cast<GraphemeClass>(flags_[c] & kClassMask); }
  bool isLetterOrDigit(char16_t c) const { return (flags_[c] & kLetterOrDigit) != 0; }
  bool isApostrophe(char16_t c) const { return (flags_[c] & kApostrophe) != 0; }
  bool isPhraseGap(char16_t c) const { return (flags_[c] & kPhraseGap) != 0; }
  bool isQuerySpace(char16_t c) const { return (flags_[c] & kQuerySpace) != 0; }

  // True unless a grapheme boundary between `a` and `b` is certain.
  bool mayJoin(char16_t a, char16_t b) const {
    return mayJoin_[flags_[a] & kClassMask][flags_[b] & kClassMask];
  }

  // Appends what one BMP unit becomes under a fold mode. Surrogates pass
  // unchanged; case mapping of supplementary code points is appendFolded's.
  void appendUnit(std::u16string& out, char16_t c, unsigned mode) const {
    const std::uint16_t index = map_[mode][c];
    if (index == 0) {
      out.push_back(c);
      return;
    }
    const Mapped& m = mapped_[index];
    out.append(m.units, m.length);
  }

  // The mapped form of a unit under a mode, as a view into the table (valid for
  // the life of the process); `scratch` holds an unmapped unit.
  std::u16string_view unitView(char16_t c, unsigned mode, char16_t& scratch) const {
    const std::uint16_t index = map_[mode][c];
    if (index == 0) {
      scratch = c;
      return {&scratch, 1};
    }
    const Mapped& m = mapped_[index];
    return {m.units, m.length};
  }

 private:
  struct Mapped {
    std::uint8_t length = 0;
    char16_t units[4] = {};
  };

  SearchTextTables();
  std::uint16_t intern(std::u16string_view units);

  std::array<std::uint8_t, 0x10000> flags_{};
  std::array<std::array<bool, 16>, 16> mayJoin_{};
  std::array<std::array<std::uint16_t, 0x10000>, 4> map_{};
  std::vector<Mapped> mapped_;
  std::unordered_map<std::u16string, std::uint16_t> internIndex_;  // only while building
};

// True when the text is exactly one code point of a letter or number category.
bool isLetterOrDigitGrapheme(std::u16string_view grapheme);
bool isApostropheGrapheme(std::u16string_view grapheme);
// True when the first code point of the text is a letter or number: also a
// folded letter that gained a combining mark (İ lower-cased is i and a dot).
bool beginsWithLetterOrDigit(std::u16string_view grapheme);

// Appends a grapheme (or any run of units) folded unit by unit under `mode`;
// with kFoldCase, supplementary code points are lower-cased too.
void appendFolded(std::u16string& out, std::u16string_view units, unsigned mode);

// Boundaries of the grapheme clusters of `text` after position 0, ascending,
// the last one being text.size(). The full Unicode rules, for text whose units
// may join; `out` is cleared first.
void graphemeBoundaries(std::u16string_view text, std::vector<std::uint32_t>& out);

// Calls f(start, end) for every extended grapheme cluster of `text`, in order.
// Units that cannot join their neighbour are taken one by one; from the first
// pair that might join, the rest of the text goes through the full rules.
template <class F>
void forEachGrapheme(std::u16string_view text, F&& f) {
  const SearchTextTables& t = SearchTextTables::get();
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    if (i + 1 == n) {
      f(i, n);
      return;
    }
    if (!t.mayJoin(text[i], text[i + 1])) {
      f(i, i + 1);
      ++i;
      continue;
    }
    // The scratch is taken out while in use, so that a callback that walks
    // another text meanwhile cannot disturb it.
    thread_local std::vector<std::uint32_t> boundaries;
    std::vector<std::uint32_t> local;
    local.swap(boundaries);
    graphemeBoundaries(text.substr(i), local);
    std::size_t start = i;
    for (std::uint32_t b : local) {
      f(start, i + b);
      start = i + b;
    }
    local.clear();
    boundaries.swap(local);
    return;
  }
}

}  // namespace lumenar
