/*
 * Builds per-unit lookup tables from ICU once, then answers folding and grapheme questions from
 * them. The constructor gives each UTF-16 unit a byte of class and flags and an index to its
 * folded text for each of four mode combinations. Folding runs accents first, then case, then the
 * ligature and apostrophe spellings, and equal results share one interned entry. appendFolded
 * reads those entries through the shared instance from get() and lower-cases surrogate pairs by
 * ICU itself. graphemeBoundaries stands apart from the tables and walks the text with one break
 * iterator per thread.
 */
#include "core/search/engine/text_tables.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>

#include <memory>
#include <unordered_map>
#include <stdexcept>

#include "core/base/error.h"

namespace lumenar {

namespace {

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

GraphemeClass classOf(UChar32 c) {
  // Half a pair does not tell the class of the code point the pair forms, so it gets a class of
  // its own, which computeMayJoin answers with true.
  if (c >= 0xD800 && c <= 0xDFFF) return GraphemeClass::surrogate;
  switch (u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_OTHER:
      return GraphemeClass::other;
    case U_GCB_CR:
      return GraphemeClass::cr;
    case U_GCB_LF:
      return GraphemeClass::lf;
    case U_GCB_CONTROL:
      return GraphemeClass::control;
    case U_GCB_ZWJ:
      return GraphemeClass::zwj;
    case U_GCB_REGIONAL_INDICATOR:
      return GraphemeClass::regionalIndicator;
    case U_GCB_PREPEND:
      return GraphemeClass::prepend;
    case U_GCB_SPACING_MARK:
      return GraphemeClass::spacingMark;
    case U_GCB_L:
      return GraphemeClass::hangulL;
    case U_GCB_V:
      return GraphemeClass::hangulV;
    case U_GCB_T:
      return GraphemeClass::hangulT;
    case U_GCB_LV:
      return GraphemeClass::hangulLV;
    case U_GCB_LVT:
      return GraphemeClass::hangulLVT;
    default:
      // Extend, and the retired emoji classes: may join either neighbour.
      return GraphemeClass::extend;
  }
}

// True means only that the full rules must be asked; false is final, so any doubt has to give
// true. The order of the tests matters: CR before LF must be settled before the line that parts
// everything from a following LF.
bool computeMayJoin(GraphemeClass a, GraphemeClass b) {
  using G = GraphemeClass;
  if (a == G::surrogate || b == G::surrogate) return true;
  if (a == G::cr) return b == G::lf;
  if (a == G::lf || a == G::control) return false;
  if (b == G::cr || b == G::lf || b == G::control) return false;
  if (b == G::extend || b == G::zwj || b == G::spacingMark) return true;
  // After a prepend mark, an extender or a joiner the cluster may go on (emoji
  // sequences, Indic conjuncts): let the full rules decide.
  if (a == G::prepend || a == G::extend || a == G::zwj) return true;
  if (a == G::hangulL) return b == G::hangulL || b == G::hangulV || b == G::hangulLV || b == G::hangulLVT;
  if (a == G::hangulLV || a == G::hangulV) return b == G::hangulV || b == G::hangulT;
  if (a == G::hangulLVT || a == G::hangulT) return b == G::hangulT;
  // Flags join two by two, so a third indicator starts a new cluster. A test of two neighbours
  // cannot count them and says only that they may join.
  if (a == G::regionalIndicator) return b == G::regionalIndicator;
  return false;
}

// The N classes take in more than decimal digits, such as ½ and Ⅷ. Combining marks are in neither
// class, so an accent alone is no letter.
bool isLetterOrDigitCodePoint(UChar32 c) { return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0; }

bool isQuerySpaceUnit(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// Narrower than isQuerySpaceUnit: an em space (U+2003) is query white space but no phrase gap.
bool isPhraseGapUnit(char16_t c) {
  return c == 0x20 || c == 0x09 || c == 0x0A || c == 0x0D || c == 0xA0 || c == 0x202F;
}

// Latin letters that have no decomposition to a base letter, and the letters
// they fold to. Letters that decompose (é, ǆ, ﬁ, ǽ) are found through their
// compatibility decomposition instead.
struct ManualFold {
  char16_t from;
  const char16_t* to;
};

// Capitals fold to capitals, so that folding accents alone keeps the case: Ø gives O. Some
// entries, such as U+0149 and U+0140, do decompose, but into a mark that is no ASCII letter, where
// accentFold would give up; looking here first avoids that.
constexpr ManualFold kManualFolds[] = {
    {0x00C6, u"AE"}, {0x00E6, u"ae"}, {0x0152, u"OE"}, {0x0153, u"oe"}, {0x00DF, u"ss"}, {0x1E9E, u"SS"},
    {0x00D8, u"O"},  {0x00F8, u"o"},  {0x0110, u"D"},  {0x0111, u"d"},  {0x00D0, u"D"},  {0x00F0, u"d"},
    {0x0126, u"H"},  {0x0127, u"h"},  {0x0131, u"i"},  {0x013F, u"L"},  {0x0140, u"l"},  {0x0141, u"L"},
    {0x0142, u"l"},  {0x0149, u"n"},  {0x014A, u"N"},  {0x014B, u"n"},  {0x00DE, u"TH"}, {0x00FE, u"th"},
    {0x0166, u"T"},  {0x0167, u"t"},  {0x0180, u"b"},  {0x0181, u"B"},  {0x0187, u"C"},  {0x0188, u"c"},
    {0x018A, u"D"},  {0x018B, u"D"},  {0x018C, u"d"},  {0x0191, u"F"},  {0x0192, u"f"},  {0x0193, u"G"},
    {0x0197, u"I"},  {0x0198, u"K"},  {0x0199, u"k"},  {0x019A, u"l"},  {0x019D, u"N"},  {0x019E, u"n"},
    {0x019F, u"O"},  {0x01A4, u"P"},  {0x01A5, u"p"},  {0x01AB, u"t"},  {0x01AC, u"T"},  {0x01AD, u"t"},
    {0x01AE, u"T"},  {0x01B2, u"V"},  {0x01B3, u"Y"},  {0x01B4, u"y"},  {0x01B5, u"Z"},  {0x01B6, u"z"},
    {0x01E4, u"G"},  {0x01E5, u"g"},  {0x0221, u"d"},  {0x0224, u"Z"},  {0x0225, u"z"},  {0x0234, u"l"},
    {0x0235, u"n"},  {0x0236, u"t"},  {0x0237, u"j"},  {0x0238, u"db"}, {0x0239, u"qp"}, {0x023A, u"A"},
    {0x023B, u"C"},  {0x023C, u"c"},  {0x023D, u"L"},  {0x023E, u"T"},  {0x023F, u"s"},  {0x0240, u"z"},
    {0x0243, u"B"},  {0x0244, u"U"},  {0x0246, u"E"},  {0x0247, u"e"},  {0x0248, u"J"},  {0x0249, u"j"},
    {0x024C, u"R"},  {0x024D, u"r"},  {0x024E, u"Y"},  {0x024F, u"y"},  {0x2C63, u"P"},  {0x2C65, u"a"},
    {0x2C66, u"t"},  {0x1D7D, u"p"},
};

const char16_t* manualFold(char16_t c) {
  for (const ManualFold& m : kManualFolds) {
    if (m.from == c) return m.to;
  }
  return nullptr;
}

// Limits accent folding to Latin letters and their variants. A Greek ά lies outside and keeps its
// accent.
bool inLatinFoldRange(char16_t c) {
  return c == 0x00AA || c == 0x00BA || (c >= 0x00C0 && c <= 0x024F) || (c >= 0x1D00 && c <= 0x1DBF) ||
         (c >= 0x1E00 && c <= 0x1EFF) || (c >= 0x2C60 && c <= 0x2C7F) || (c >= 0xA720 && c <= 0xA7FF) ||
         (c >= 0xAB30 && c <= 0xAB6F) || (c >= 0xFB00 && c <= 0xFB06) || (c >= 0xFF21 && c <= 0xFF3A) ||
         (c >= 0xFF41 && c <= 0xFF5A);
}

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The accent fold of one unit: combining marks U+0300 to U+036F vanish,
// accented Latin letters, ligatures and letter variants become their base
// letters, everything else stays.
std::u16string accentFold(char16_t c, const icu::Normalizer2& nfkd) {
  if (c >= 0x0300 && c <= 0x036F) return {};
  if (const char16_t* m = manualFold(c)) return m;
  if (!inLatinFoldRange(c)) return std::u16string(1, c);
  icu::UnicodeString decomposition;
  // The decomposition is the full one, so stacked accents come apart in one step: ǖ gives u and
  // two marks, and folds to "u".
  if (!nfkd.getDecomposition(c, decomposition)) return std::u16string(1, c);
  std::u16string out;
  for (int32_t i = 0; i < decomposition.length(); ++i) {
    const char16_t d = decomposition.charAt(i);
    if (U_GET_GC_MASK(d) & U_GC_M_MASK) continue;
    if (isAsciiLetter(d)) {
      out.push_back(d);
    } else if (const char16_t* m = manualFold(d)) {
      // ǽ decomposes to æ and an acute; the æ is no ASCII letter and becomes "ae" here.
      out += m;
    } else {
      // One part that is not Latin keeps the whole unit as it was, rather than folding half of it:
      // U+1D5D decomposes to a Greek β and stays itself.
      return std::u16string(1, c);
    }
  }
  if (out.empty()) return std::u16string(1, c);
  return out;
}

// Full lower-case mapping of one BMP code point, locale independent.
std::u16string lowerFull(char16_t c) {
  if (!u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_LOWERCASED)) return std::u16string(1, c);
  UChar dest[8];
  UErrorCode status = U_ZERO_ERROR;
  const UChar src = c;
  const int32_t n = u_strToLower(dest, 8, &src, 1, "", &status);
  if (U_FAILURE(status) || n <= 0 || n > 8) return std::u16string(1, c);
  return std::u16string(reinterpret_cast<const char16_t*>(dest), static_cast<std::size_t>(n));
}

// The ligature and apostrophe spellings that the query normaliser applies,
// applied to folded text so that verse and query forms agree.
void appendNormalised(std::u16string& out, std::u16string_view s) {
  // Runs in every mode, after lower-casing. With case folding alone Œ first becomes œ and then
  // "oe"; with no folding Œ stays, while œ still becomes "oe".
  for (char16_t c : s) {
    if (c == 0x00E6) {
      out += u"ae";
    } else if (c == 0x0153) {
      out += u"oe";
    } else if (c == 0x2019) {
      out.push_back(u'\'');
    } else {
      out.push_back(c);
    }
  }
}

void appendUtf16(std::u16string& out, UChar32 c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    // 0xD7C0 is 0xD800 less 0x10000 >> 10, which saves a subtraction: U+10428 gives 0xD7C0 + 0x41
    // = 0xD801, then 0xDC28.
    out.push_back(static_cast<char16_t>(0xD7C0 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
  }
}

}  // namespace

// Nothing called from here may use get(): its static is still being initialised at this point.
SearchTextTables::SearchTextTables() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
  if (U_FAILURE(status) || nfkd == nullptr) throw RuntimeError("ICU normalisation data is missing");

  for (int a = 0; a < 16; ++a) {
    for (int b = 0; b < 16; ++b) {
      // Numbers above the surrogate class also get true, so an unexpected class leads to the full
      // rules and not to a wrong cut.
      mayJoin_[a][b] =
          a > static_cast<int>(GraphemeClass::surrogate) || b > static_cast<int>(GraphemeClass::surrogate)
              ? true
              : computeMayJoin(static_cast<GraphemeClass>(a), static_cast<GraphemeClass>(b));
    }
  }

  mapped_.emplace_back();  // index 0 means "unchanged"
  std::u16string accentOnly;
  std::u16string folded;
  for (std::uint32_t u = 0; u < 0x10000; ++u) {
    const auto c = static_cast<char16_t>(u);
    std::uint8_t f = static_cast<std::uint8_t>(classOf(static_cast<UChar32>(u)));
    const bool surrogate = u >= 0xD800 && u <= 0xDFFF;
    if (!surrogate && isLetterOrDigitCodePoint(static_cast<UChar32>(u))) f |= kLetterOrDigit;
    if (c == u'\'' || c == 0x2019) f |= kApostrophe;
    if (isPhraseGapUnit(c)) f |= kPhraseGap;
    if (isQuerySpaceUnit(c)) f |= kQuerySpace;
    flags_[u] = f;
    // A half has no fold of its own; appendFolded handles pairs.
    if (surrogate) continue;

    // Most units map to themselves under every mode: settle them cheaply.
    const bool mayFold = (u >= 0x0300 && u <= 0x036F) || inLatinFoldRange(c);
    const bool mayLower = u_hasBinaryProperty(static_cast<UChar32>(u), UCHAR_CHANGES_WHEN_LOWERCASED);
    // U+2019 passes neither test, yet becomes ' in every mode, so it must be let through by name.
    if (!mayFold && !mayLower && c != 0x00E6 && c != 0x0153 && c != 0x2019) continue;
    accentOnly = accentFold(c, *nfkd);
    // É shows the four results: itself with no folding, "E" with accents folded, "é" with case
    // folded, "e" with both.
    for (unsigned mode = 0; mode < 4; ++mode) {
      std::u16string step = (mode & kFoldAccents) ? accentOnly : std::u16string(1, c);
      if (mode & kFoldCase) {
        std::u16string lowered;
        // Works on the accent fold, which may hold several units: ẞ gives "SS", then "ss".
        for (char16_t s : step) lowered += lowerFull(s);
        step = std::move(lowered);
      }
      folded.clear();
      appendNormalised(folded, step);
      // Only a true no-change is skipped. U+0301 folds to nothing and is interned with length 0,
      // which differs from index 0.
      if (folded.size() == 1 && folded[0] == c) continue;
      map_[mode][u] = intern(folded);
    }
  }
  internIndex_.clear();
}

// Returns the index of an entry, adding it when new; é, è and ê all share the one for "e". More
// than four units would overrun the entry, so they throw.
std::uint16_t SearchTextTables::intern(std::u16string_view units) {
  if (units.size() > 4) throw LogicError("fold table entry too long");
  if (const auto it = internIndex_.find(std::u16string(units)); it != internIndex_.end()) return it->second;
  if (mapped_.size() >= 0xFFFF) throw LogicError("fold table full");
  // The index is the size before the push below; the two steps must keep this order.
  internIndex_.emplace(std::u16string(units), static_cast<std::uint16_t>(mapped_.size()));
  Mapped m;
  m.length = static_cast<std::uint8_t>(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) m.units[i] = units[i];
  mapped_.push_back(m);
  return static_cast<std::uint16_t>(mapped_.size() - 1);
}

const SearchTextTables& SearchTextTables::get() {
  // Built on the first call, which the language makes safe between threads, and never deleted, so
  // it stays usable while other statics are destroyed.
  static const SearchTextTables* tables = new SearchTextTables();
  return *tables;
}

// The whole grapheme must be one code point: e followed by U+0301 is false here but true in
// beginsWithLetterOrDigit. Empty gives false.
bool isLetterOrDigitGrapheme(std::u16string_view g) {
  if (g.size() == 1) return SearchTextTables::get().isLetterOrDigit(g[0]);
  if (g.size() == 2 && isHighSurrogate(g[0]) && isLowSurrogate(g[1])) {
    return isLetterOrDigitCodePoint(U16_GET_SUPPLEMENTARY(g[0], g[1]));
  }
  return false;
}

bool beginsWithLetterOrDigit(std::u16string_view g) {
  if (g.size() >= 2 && isHighSurrogate(g[0]) && isLowSurrogate(g[1])) {
    return isLetterOrDigitCodePoint(U16_GET_SUPPLEMENTARY(g[0], g[1]));
  }
  return !g.empty() && SearchTextTables::get().isLetterOrDigit(g[0]);
}

bool isApostropheGrapheme(std::u16string_view g) { return g.size() == 1 && (g[0] == u'\'' || g[0] == 0x2019); }

void appendFolded(std::u16string& out, std::u16string_view units, unsigned mode) {
  const SearchTextTables& t = SearchTextTables::get();
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t c = units[i];
    // The tables cover single units only, so a pair is lower-cased as one code point. Accent
    // folding does not touch pairs, and a lone half goes to the table like any other unit.
    if ((mode & kFoldCase) && isHighSurrogate(c) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
      appendUtf16(out, u_tolower(U16_GET_SUPPLEMENTARY(c, units[i + 1])));
      ++i;
      continue;
    }
    t.appendUnit(out, c, mode);
  }
}

// Gives the end offset of each grapheme, without the leading 0: e, U+0301, x gives 2 and 3. Empty
// text gives none.
void graphemeBoundaries(std::u16string_view text, std::vector<std::uint32_t>& out) {
  out.clear();
  if (text.empty()) return;
  // An iterator holds its text and position, so threads cannot share one; keeping it spares
  // creating it on each call. A failed creation leaves it null and is tried again next time.
  thread_local std::unique_ptr<icu::BreakIterator> iterator;
  UErrorCode status = U_ZERO_ERROR;
  if (!iterator) {
    iterator.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) iterator.reset();
  }
  UText ut = UTEXT_INITIALIZER;
  status = U_ZERO_ERROR;
  utext_openUChars(&ut, reinterpret_cast<const UChar*>(text.data()), static_cast<int64_t>(text.size()), &status);
  // The text is borrowed, not copied. The iterator still refers to it after the return, so it must
  // be given new text before any further use, as happens here.
  if (iterator && U_SUCCESS(status)) iterator->setText(&ut, status);
  if (!iterator || U_FAILURE(status)) {
    // Without break data every code point stands alone.
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) ++i;
      out.push_back(static_cast<std::uint32_t>(i + 1));
    }
    utext_close(&ut);
    return;
  }
  iterator->first();
  for (int32_t b = iterator->next(); b != icu::BreakIterator::DONE; b = iterator->next()) {
    out.push_back(static_cast<std::uint32_t>(b));
  }
  utext_close(&ut);
  // The last end equals the text size, so that slices from one end to the next cover the whole
  // text.
  if (out.empty() || out.back() != text.size()) out.push_back(static_cast<std::uint32_t>(text.size()));
}

}  // namespace lumenar
