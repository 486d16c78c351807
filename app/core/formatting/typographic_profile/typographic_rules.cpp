/*
 * Dresses a text in a profile's typography in two stages. Whole-string replacements and space
 * normalisation come first, alternating between two per-thread buffers. The result is then cut
 * into grapheme clusters, and a Scanner walks them left to right, respacing marks and dashes and
 * curving quotes. Clusters are offsets into a pool of code units that only grows during the scan:
 * a replacement appends its text there and rewrites the cluster list, and the output is gathered
 * from that list at the end. Quote nesting is a running count in the Scanner, so quotes have to be
 * met in text order.
 */
#include "core/formatting/typographic_profile/typographic_rules.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

#include "core/formatting/formatting_text.h"

namespace lumenar {

namespace {

// One extended grapheme cluster: a stretch of the scan's code-unit pool.
struct Cluster {
  // Offset and length count UTF-16 code units. Being an offset, `start` stays valid when the pool
  // reallocates.
  std::uint32_t start;
  std::uint32_t length;
};

// Per-thread buffers and the one break iterator, reused by every call so that
// dressing a verse allocates little beyond its result.
struct Scratch {
  std::u16string a;
  std::u16string b;
  std::u16string pool;
  // The replacement text under construction; replaceSpan reads it, so each rule clears or assigns
  // it first.
  std::u32string piece;
  std::vector<Cluster> clusters;
  std::vector<Cluster> fresh;
  std::unique_ptr<icu::BreakIterator> breaker;
  // Remembers a failed creation too, so a thread asks ICU for the iterator at most once and then
  // stays on the fallback in segment.
  bool breakerTried = false;

  icu::BreakIterator* graphemes() {
    if (!breakerTried) {
      breakerTried = true;
      UErrorCode status = U_ZERO_ERROR;
      breaker.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
      if (U_FAILURE(status)) breaker.reset();
    }
    return breaker.get();
  }
};

Scratch& scratch() {
  // One instance per thread means no locking, but a nested call on the same thread would overwrite
  // the buffers of the outer one.
  thread_local Scratch s;
  return s;
}

// The code point of a profile field, or 0 when it names no character.
char32_t glyphOf(std::int64_t value) {
  // The range check comes before the narrowing cast: a stored 0xD800 is a surrogate and gives 0,
  // which the rules read as no glyph.
  return value != 0 && isScalarValue(value) ? static_cast<char32_t>(value) : 0;
}

// Replaces every non-overlapping `pattern`, left to right, writing into `dst`;
// returns false (leaving `dst` untouched) when there is none.
bool replaceAll(const std::u16string& src, std::u16string_view pattern, std::u16string_view replacement,
                std::u16string& dst) {
  // The pattern must not be empty, or the search would never advance, and `dst` must be a
  // different string from `src`. Four periods with the pattern "..." give one ellipsis and one
  // period.
  std::size_t at = src.find(pattern);
  if (at == std::u16string::npos) return false;
  dst.clear();
  std::size_t from = 0;
  while (at != std::u16string::npos) {
    dst.append(src, from, at - from);
    dst.append(replacement);
    from = at + pattern.size();
    at = src.find(pattern, from);
  }
  dst.append(src, from, std::u16string::npos);
  return true;
}

bool isFixedSpace(char32_t c) { return c == 0x00A0 || c == 0x2009 || c == 0x202F || c == 0x2007; }

// Fixed spaces become ordinary ones, runs of spaces collapse to one, and the
// ends are trimmed. Line breaks and tabs inside stay.
void normalizeSpaces(const std::u16string& src, std::u16string& dst) {
  // The scan relies on this: it looks for U+0020 alone and checks a single cluster on each side of
  // a mark, so the input may hold neither fixed spaces nor runs of spaces.
  dst.clear();
  for (char16_t c : src) {
    if (isFixedSpace(c)) c = u' ';
    if (c == u' ' && !dst.empty() && dst.back() == u' ') continue;
    dst += c;
  }
  std::size_t end = dst.size();
  while (end > 0 && isTrimSpace(dst[end - 1])) --end;
  dst.resize(end);
  std::size_t start = 0;
  while (start < dst.size() && isTrimSpace(dst[start])) ++start;
  dst.erase(0, start);
}

// Such a profile has to skip the scan, because spacing() drops the spaces around a mark when the
// counts are 0: "Hello! You" would become "Hello!You". The quote glyph fields need no test, since
// they only count with replaceQuotesToCurved.
bool isNeutral(const TypographicProfile& p) {
  return !p.replaceApostropheToTypeset && !p.replaceQuotesToCurved && !p.replaceOeToLigature &&
         !p.replacePeriodsToEllipsis && !p.replaceSpacedHyphenToDash && !p.removeSquareBrackets &&
         p.rangeDashType == 0 && p.spaceBeforeEllipsis == 0 && p.spaceBeforeExclamationQuestion == 0 &&
         p.spaceBeforeColon == 0 && p.spaceBeforeSemiColon == 0 && p.spaceBeforeEmDash == 0 &&
         p.spaceAfterEmDash == 0 && p.spaceNumberAfterPeriodEllipsis <= 0 &&
         p.spaceNumberAfterExclamationQuestion <= 0 && p.spaceNumberAfterColon <= 0;
}

bool isQuoteGlyphCodePoint(char32_t c) {
  switch (c) {
    case 0x0022: case 0x0027: case 0x201C: case 0x201D: case 0x2018: case 0x2019: case 0x00AB: case 0x00BB:
    case 0x2039: case 0x203A: case 0x201A: case 0x201B: case 0x201E: case 0x201F: case 0x2E42:
      return true;
    default:
      return false;
  }
}

bool isDashCodePoint(char32_t c) { return c == 0x002D || (c >= 0x2010 && c <= 0x2015); }

// The glyphs of one nesting level, 0 standing for none. `space` goes on the inner side of both
// quotes: after the opening one and before the closing one.
struct QuoteLevel {
  char32_t open;
  char32_t space;
  char32_t close;
};

// Splits the pool from `start` to its end into clusters, appending them.
void segment(Scratch& s, std::uint32_t start, std::vector<Cluster>& out) {
  const auto end = static_cast<std::uint32_t>(s.pool.size());
  if (start >= end) return;
  // Text whose every code point breaks on both sides needs no iterator: the
  // usual case for the spaces, marks and glyphs that the rules insert.
  bool simple = true;
  // A combining mark, CR, LF or a lone surrogate is not U_GCB_OTHER, so a single one of them sends
  // the whole stretch to the iterator.
  for (std::uint32_t i = start; i < end && simple;) {
    UChar32 c;
    U16_NEXT(s.pool.data(), i, end, c);
    simple = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_OTHER;
  }
  if (simple) {
    for (std::uint32_t i = start; i < end;) {
      const std::uint32_t from = i;
      U16_FWD_1(s.pool.data(), i, end);
      out.push_back({from, i - from});
    }
    return;
  }
  icu::BreakIterator* breaker = s.graphemes();
  if (breaker == nullptr) {
    // Without break data, code points stand alone and CR LF stays together.
    for (std::uint32_t i = start; i < end;) {
      const std::uint32_t from = i;
      if (s.pool[i] == u'\r' && i + 1 < end && s.pool[i + 1] == u'\n') {
        i += 2;
      } else {
        U16_FWD_1(s.pool.data(), i, end);
      }
      out.push_back({from, i - from});
    }
    return;
  }
  UErrorCode status = U_ZERO_ERROR;
  UText text = UTEXT_INITIALIZER;
  // The UText points straight into the pool, so the pool must not grow until it is closed.
  // Boundaries are counted from `start`, which is added back below.
  utext_openUChars(&text, s.pool.data() + start, static_cast<std::int64_t>(end - start), &status);
  breaker->setText(&text, status);
  if (U_FAILURE(status)) {
    utext_close(&text);
    // The stretch becomes one cluster, so its text is kept; if it is longer than two code units,
    // the scan passes over it.
    out.push_back({start, end - start});
    return;
  }
  std::int32_t from = breaker->first();
  for (std::int32_t to = breaker->next(); to != icu::BreakIterator::DONE; to = breaker->next()) {
    out.push_back({start + static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to - from)});
    from = to;
  }
  // Leave the iterator on nothing that might go away.
  breaker->setText(icu::UnicodeString());
  utext_close(&text);
}

class Scanner {
 public:
  // A negative starting level counts as 0. Starting at 1 makes the first opening quote use the
  // second level.
  Scanner(Scratch& s, const TypographicProfile& profile, int startingQuoteLevel)
      : s_(s), clusters_(s.clusters), p_(profile), depth_(startingQuoteLevel < 0 ? 0 : startingQuoteLevel) {
    curved_ = profile.replaceQuotesToCurved;
    apostropheInterest_ = profile.replaceApostropheToTypeset || profile.replaceQuotesToCurved;
    if (curved_) {
      const std::array<QuoteLevel, 3> all = {{
          {glyphOf(profile.quoteLevel1Open), glyphOf(profile.quoteLevel1Space), glyphOf(profile.quoteLevel1Close)},
          {glyphOf(profile.quoteLevel2Open), glyphOf(profile.quoteLevel2Space), glyphOf(profile.quoteLevel2Close)},
          {glyphOf(profile.quoteLevel3Open), glyphOf(profile.quoteLevel3Space), glyphOf(profile.quoteLevel3Close)},
      }};
      // Levels without an opening glyph are left out and the others move up: with only levels 1
      // and 3 set, levelCount_ is 2 and the second nesting depth uses level 3.
      for (const auto& level : all)
        if (level.open != 0) levels_[levelCount_++] = level;
    }
    rangeDash_ = profile.rangeDashType > 0 ? glyphOf(profile.rangeDashType) : 0;
  }

  void run() {
    // Bounds the work by the initial length: 2 clusters allow (2 + 8) * 16 = 160 visits. Past the
    // limit, the remaining clusters stay as they are.
    const std::size_t limit = (clusters_.size() + 8) * 16;
    std::size_t visits = 0;
    for (std::size_t p = findNextInterest(0); p < clusters_.size(); p = findNextInterest(p + 1)) {
      if (++visits > limit) break;
      // handle returns where the mark stands after its replacement, so the search resumes just
      // behind it and spaces inserted before it do not shift the scan.
      p = handle(p);
    }
  }

 private:
  // The code point a cluster starts with.
  char32_t first(std::size_t i) const {
    // The cluster must not be empty; callers that may meet an empty one test its length first.
    const Cluster& c = clusters_[i];
    UChar32 cp;
    std::uint32_t at = c.start;
    U16_NEXT(s_.pool.data(), at, c.start + c.length, cp);
    return static_cast<char32_t>(cp);
  }

  // The code point of a cluster made of exactly one, else 0.
  char32_t sole(std::size_t i) const {
    // A letter with a combining accent, or CR LF, gives 0. The rules therefore leave a mark that
    // carries a combining character alone.
    const Cluster& c = clusters_[i];
    if (c.length == 1) return s_.pool[c.start];
    if (c.length == 2 && U16_IS_LEAD(s_.pool[c.start]) && U16_IS_TRAIL(s_.pool[c.start + 1]))
      return static_cast<char32_t>(U16_GET_SUPPLEMENTARY(s_.pool[c.start], s_.pool[c.start + 1]));
    return 0;
  }

  bool isExactly(std::size_t i, char16_t c) const {
    return i < clusters_.size() && clusters_[i].length == 1 && s_.pool[clusters_[i].start] == c;
  }
  bool precededBySpace(std::size_t p) const { return p >= 1 && isExactly(p - 1, u' '); }
  bool followedBySpace(std::size_t p) const { return isExactly(p + 1, u' '); }
  bool hasNext(std::size_t p) const { return p + 1 < clusters_.size(); }
  bool isQuoteGlyph(std::size_t i) const {
    return i < clusters_.size() && clusters_[i].length > 0 && isQuoteGlyphCodePoint(first(i));
  }
  bool isAsciiDigit(std::size_t i) const {
    const char32_t c = clusters_[i].length == 1 ? first(i) : 0;
    return c >= u'0' && c <= u'9';
  }
  // Letters and numbers of every script count, and the underscore. Only the first code point is
  // tested, so a letter followed by a combining accent is still a word character.
  bool isWordChar(std::size_t i) const {
    if (i >= clusters_.size() || clusters_[i].length == 0) return false;
    const char32_t c = first(i);
    if (c == u'_') return true;
    return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
  }
  bool betweenDigits(std::size_t p) const {
    return p > 0 && hasNext(p) && isAsciiDigit(p - 1) && isAsciiDigit(p + 1);
  }

  bool isLevelOpen(char32_t c) const {
    for (int i = 0; i < levelCount_; ++i)
      if (levels_[i].open == c) return true;
    return false;
  }
  bool isLevelGlyph(char32_t c) const {
    for (int i = 0; i < levelCount_; ++i)
      if (levels_[i].open == c || (levels_[i].close != 0 && levels_[i].close == c)) return true;
    return false;
  }

  bool isInterest(char32_t c) const {
    switch (c) {
      case 0:
        return false;
      case 0x2026: case u'.': case u'!': case u'?': case u':': case u';': case u',': case u'-':
        return true;
      case 0x0027:
        return apostropheInterest_ || isLevelGlyph(c);
      default:
        break;
    }
    // Glyphs outside the built-in lists still matter when the profile uses them for a level, hence
    // the last test.
    if (isQuoteGlyphCodePoint(c) || (c >= 0x2010 && c <= 0x2015)) return true;
    return isLevelGlyph(c);
  }

  std::size_t findNextInterest(std::size_t from) const {
    for (std::size_t i = from; i < clusters_.size(); ++i) {
      // Only a cluster of exactly one character of interest is handled.
      if (clusters_[i].length > 2) continue;
      if (isInterest(sole(i))) return i;
    }
    return clusters_.size();
  }

  // Replaces the clusters from `start` to `end` (both included) by the
  // clusters of the text in s_.piece.
  void replaceSpan(std::size_t start, std::size_t end) {
    // The replaced code units stay in the pool, no longer referenced. The piece is segmented on
    // its own, so its characters do not join a neighbouring cluster.
    const auto from = static_cast<std::uint32_t>(s_.pool.size());
    for (char32_t c : s_.piece) appendCodePoint(s_.pool, c);
    s_.fresh.clear();
    segment(s_, from, s_.fresh);
    const std::size_t oldCount = end - start + 1;
    const std::size_t newCount = s_.fresh.size();
    if (newCount < oldCount) {
      clusters_.erase(clusters_.begin() + static_cast<std::ptrdiff_t>(start + newCount),
                      clusters_.begin() + static_cast<std::ptrdiff_t>(end + 1));
    } else if (newCount > oldCount) {
      // Makes room with empty clusters, which the loop below fills: replacing " !" by a fixed
      // space, "!" and a space turns two clusters into three.
      clusters_.insert(clusters_.begin() + static_cast<std::ptrdiff_t>(end + 1), newCount - oldCount, Cluster{});
    }
    for (std::size_t i = 0; i < newCount; ++i) clusters_[start + i] = s_.fresh[i];
  }

  void insertSpace(std::size_t at) {
    const auto from = static_cast<std::uint32_t>(s_.pool.size());
    s_.pool += u' ';
    clusters_.insert(clusters_.begin() + static_cast<std::ptrdiff_t>(at), Cluster{from, 1});
  }

  void piece(char32_t c) {
    if (c != 0) s_.piece += c;
  }

  // Rebuilds a mark with its spaces, absorbing the ordinary space on either side. For "a ! b" with
  // a no-break space before and a count of 1, clusters 1 to 3 become no-break space, "!", space,
  // and the result is 2, the index of the "!". At the end of the text no space is added after the
  // mark.
  std::size_t spacing(std::size_t p, bool preceded, int count, std::int64_t before, bool followed,
                      bool skipAfter = false) {
    const char32_t beforeGlyph = glyphOf(before);
    s_.piece.clear();
    piece(beforeGlyph);
    piece(sole(p));
    if (!skipAfter && count >= 1 && hasNext(p)) s_.piece.append(static_cast<std::size_t>(count), U' ');
    const std::size_t start = preceded ? p - 1 : p;
    replaceSpan(start, followed ? p + 1 : p);
    return start + (beforeGlyph != 0 ? 1 : 0);
  }

  // Keeps a mark and the quote after it together. In `Go!"` an inserted space would also make the
  // straight quote look like an opening one, since curvedQuote takes a straight quote after a
  // space as opening.
  int countUnlessQuoteNext(std::size_t p, int count) const {
    return hasNext(p) && isQuoteGlyph(p + 1) ? 0 : count;
  }

  std::size_t handle(std::size_t p) {
    const char32_t c = sole(p);
    const bool preceded = precededBySpace(p);
    const bool followed = followedBySpace(p);
    switch (c) {
      case u'.': {
        // Decimals such as "3.14" stay whole; the colon has the same exception for times such as
        // "12:30".
        if (betweenDigits(p)) return p;
        int count = p_.spaceNumberAfterPeriodEllipsis;
        if (!hasNext(p) || isExactly(p + 1, u')') || isExactly(p + 1, u']') || isQuoteGlyph(p + 1)) count = 0;
        return spacing(p, preceded, count, 0, followed);
      }
      case u':':
        if (betweenDigits(p)) return p;
        return spacing(p, preceded, countUnlessQuoteNext(p, p_.spaceNumberAfterColon), p_.spaceBeforeColon, followed);
      case u'!':
      case u'?':
        return spacing(p, preceded, countUnlessQuoteNext(p, p_.spaceNumberAfterExclamationQuestion),
                       p_.spaceBeforeExclamationQuestion, followed);
      case 0x2026:
        return spacing(p, preceded, countUnlessQuoteNext(p, p_.spaceNumberAfterPeriodEllipsis),
                       p_.spaceBeforeEllipsis, followed);
      case u',':
        if (hasNext(p) && !isExactly(p + 1, u' ') && !isQuoteGlyph(p + 1)) insertSpace(p + 1);
        return p;
      case u';':
        // Inserted behind the mark, so `p` stays valid. The call below then passes `followed` as
        // false and skips the after-space, which leaves this space, or the one already there, in
        // place.
        if (hasNext(p) && !isExactly(p + 1, u' ') && !isQuoteGlyph(p + 1)) insertSpace(p + 1);
        return spacing(p, preceded, 0, p_.spaceBeforeSemiColon, false, true);
      default:
        break;
    }
    if (isDashCodePoint(c)) return dash(p, c, preceded, followed);
    return quote(p, c, preceded, followed);
  }

  std::size_t dash(std::size_t p, char32_t c, bool preceded, bool followed) {
    if (betweenDigits(p)) {
      if (rangeDash_ != 0) {
        s_.piece.assign(1, rangeDash_);
        replaceSpan(p, p);
      }
      return p;
    }
    if (c == u'-') {
      // A hyphen with no space on either side joins a compound word and is kept.
      if (!preceded && !followed) return p;
      c = 0x2014;
    }
    const char32_t before = glyphOf(p_.spaceBeforeEmDash);
    s_.piece.clear();
    piece(before);
    piece(c);
    piece(glyphOf(p_.spaceAfterEmDash));
    const std::size_t start = preceded ? p - 1 : p;
    replaceSpan(start, followed ? p + 1 : p);
    return start + (before != 0 ? 1 : 0);
  }

  // Apostrophes are sorted out before quotes, because both share U+0027 and U+2019. Only what is
  // not an apostrophe reaches curvedQuote and changes the nesting depth.
  std::size_t quote(std::size_t p, char32_t c, bool preceded, bool followed) {
    const bool single = c == 0x0027 || c == 0x2019;
    const bool handled = single || c == 0x0022 ||
                         (curved_ && (isLevelGlyph(c) || c == 0x2039 || c == 0x201C || c == 0x00AB));
    if (!handled) return p;
    if (single) {
      const bool elision = p > 0 && isWordChar(p - 1) && hasNext(p) && (isWordChar(p + 1) || isExactly(p + 1, u']'));
      const bool possessive = p > 0 && isWordChar(p - 1) && (!hasNext(p) || !isWordChar(p + 1));
      // In "l'eau" the sign is an apostrophe at once. After a word with no word character behind
      // it, as in "dogs'", it is one only while no single quote is open; otherwise it closes that
      // quote.
      if (elision || (!singleOpen_ && possessive)) {
        if (p_.replaceApostropheToTypeset && c == 0x0027) {
          s_.piece.assign(1, U'\u2019');
          replaceSpan(p, p);
        }
        return p;
      }
    }
    if (!curved_ || levelCount_ == 0) return p;
    return curvedQuote(p, c, single, preceded, followed);
  }

  bool opensQuoteContext(std::size_t i) const {
    if (isExactly(i, u'\t') || isExactly(i, u'\n') || isExactly(i, u'\r')) return true;
    return clusters_[i].length > 0 && isDashCodePoint(first(i));
  }

  std::size_t curvedQuote(std::size_t p, char32_t c, bool single, bool preceded, bool followed) {
    bool opens;
    // A typed closing glyph after a space is not forced open here, so the end of a spaced pair
    // such as "« mot »" can still close.
    if (p == 0 || (preceded && (c == 0x0022 || c == 0x0027))) {
      opens = true;
    } else if (c == 0x00AB || c == 0x201C || c == 0x2039 || isLevelOpen(c)) {
      opens = true;
    } else if (hasNext(p) && clusters_[p + 1].length > 0 && isFixedSpace(first(p + 1))) {
      opens = true;
    } else {
      opens = p > 0 && opensQuoteContext(p - 1);
    }
    depth_ += opens ? 1 : -1;
    if (single) singleOpen_ = opens;
    // Both quotes of a pair must pick the same level. Opening at depth 0 gives depth 1 and k = 1;
    // its closing quote returns to depth 0, and adding 1 gives k = 1 again.
    const long long k = opens ? depth_ : depth_ + 1;
    // Levels repeat when nesting goes deeper: with three levels, k = 4 gives m = 1, the first
    // level, and k = 3 gives m = 0, the last. Unmatched closing quotes can make k negative, and
    // the second modulo keeps m in range: k = -1 gives 2.
    const long long m = ((k % levelCount_) + levelCount_) % levelCount_;
    const QuoteLevel& level = levels_[m == 0 ? levelCount_ - 1 : m - 1];
    s_.piece.clear();
    if (opens) {
      piece(level.open);
      piece(level.space);
      replaceSpan(p, followed ? p + 1 : p);
      return p;
    }
    // A level without a closing glyph keeps the quote as typed.
    piece(level.space);
    piece(level.close != 0 ? level.close : c);
    const std::size_t start = preceded ? p - 1 : p;
    replaceSpan(start, p);
    return start + (level.space != 0 ? 1 : 0);
  }

  Scratch& s_;
  std::vector<Cluster>& clusters_;
  const TypographicProfile& p_;
  // Quotes currently open, counted from the starting level; it falls below 0 when closing quotes
  // outnumber opening ones.
  long long depth_;
  bool singleOpen_ = false;
  bool curved_ = false;
  bool apostropheInterest_ = false;
  std::array<QuoteLevel, 3> levels_{};
  int levelCount_ = 0;
  char32_t rangeDash_ = 0;
};

}  // namespace

std::u16string applyTypographicRules(const TypographicProfile& profile, std::u16string_view text,
                                     int startingQuoteLevel) {
  Scratch& s = scratch();
  std::u16string* cur = &s.a;
  std::u16string* other = &s.b;
  cur->assign(text);
  auto pass = [&](std::u16string_view pattern, std::u16string_view replacement) {
    if (replaceAll(*cur, pattern, replacement, *other)) std::swap(cur, other);
  };
  // These passes precede the scan so that it meets an ellipsis as one mark instead of three
  // periods, each of which would be spaced separately.
  if (profile.replaceOeToLigature) pass(u"oe", u"\u0153");
  if (profile.replacePeriodsToEllipsis) pass(u"...", u"\u2026");
  if (profile.replaceSpacedHyphenToDash) pass(u" - ", u" \u2014 ");
  if (profile.removeSquareBrackets) {
    // Removed before the spaces are normalised, so that the gap left by "a [ ] b" collapses to a
    // single space.
    std::erase(*cur, u'[');
    std::erase(*cur, u']');
  }
  normalizeSpaces(*cur, *other);
  std::swap(cur, other);
  // Returns a copy; the buffer stays with the thread for the next call.
  if (cur->empty() || isNeutral(profile)) return *cur;

  s.pool.assign(*cur);
  s.clusters.clear();
  segment(s, 0, s.clusters);
  Scanner(s, profile, startingQuoteLevel).run();

  std::size_t length = 0;
  // The pool also holds replaced text and is no longer in reading order after a replacement, so
  // the result is measured and copied cluster by cluster.
  for (const Cluster& c : s.clusters) length += c.length;
  std::u16string out;
  out.reserve(length);
  for (const Cluster& c : s.clusters) out.append(s.pool, c.start, c.length);
  return out;
}

}  // namespace lumenar
