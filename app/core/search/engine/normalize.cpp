/*
 * Folds query and verse text into the forms that are compared, cuts verses into tokens, and checks
 * typed marks against the verse. Each fold picks a FoldRule and runs foldWalk, which goes through
 * the text grapheme by grapheme and feeds a sink: StringSink appends the folded text, while
 * ProjectionSink also records where in the verse each unit came from. Tokens carry verse offsets,
 * and views are folded again from their surfaces under the search options. The mark and adjacency
 * checks read the raw verse text at those offsets, so offsets and text must belong together.
 */
#include "core/search/engine/normalize.h"

#include <algorithm>

#include "core/base/utf16.h"
#include "core/search/engine/text_tables.h"

namespace lumenar {

namespace {

// How one walk over the graphemes of a text builds a compared form.
struct FoldRule {
  unsigned letterMode;  // fold mode of letter-or-digit graphemes
  unsigned otherMode;   // fold mode of the other graphemes that are kept
  bool dropOthers;      // graphemes that are no letter or digit are left out
  bool spaces;          // ... and, apostrophes aside, leave one space between letters
};

// The two recall rules differ only in the space left for dropped marks: the query "well-known"
// becomes "well known", two words to look up, while the same text folded as one token runs
// together as "wellknown".
constexpr FoldRule kRecallQueryRule{kFoldAll, kFoldAll, true, true};
constexpr FoldRule kRecallTokenRule{kFoldAll, kFoldAll, true, false};

unsigned foldModeOf(const TextSearchOptions& o) {
  return (o.ignoreAccents ? kFoldAccents : 0u) | (o.ignoreCase ? kFoldCase : 0u);
}

// The verify form of a query is compared with token views, so this rule and viewRule have to agree
// on which graphemes are dropped.
FoldRule verifyRule(const TextSearchOptions& o) {
  if (o.fullyFolded()) return kRecallQueryRule;
  // Marks of the query are compared as typed.
  return {foldModeOf(o), kFoldNone, o.ignorePunctuation, o.ignorePunctuation};
}

FoldRule viewRule(const TextSearchOptions& o) {
  if (o.fullyFolded()) return kRecallTokenRule;
  // Apostrophes go with the other marks when punctuation is ignored, as they
  // do in the verify form of the query.
  return {foldModeOf(o), foldModeOf(o), o.ignorePunctuation, false};
}

// Drives both sinks, so a string and a projection built under the same rule keep the same
// graphemes in the same order.
template <class Sink>
void foldWalk(std::u16string_view text, const FoldRule& rule, Sink& sink) {
  // A dropped mark only notes that a space is due; the space is written when the next letter
  // arrives. So "a, b" gives "a b" with one space for two dropped graphemes, and dropped marks at
  // either end leave none.
  bool pending = false;
  forEachGrapheme(text, [&](std::size_t s, std::size_t e) {
    const std::u16string_view g = text.substr(s, e - s);
    if (isLetterOrDigitGrapheme(g)) {
      if (pending && !sink.empty()) sink.space(s);
      pending = false;
      sink.append(g, rule.letterMode, s, e);
    } else if (rule.dropOthers) {
      if (rule.spaces && !isApostropheGrapheme(g)) pending = !sink.empty();
    } else {
      sink.append(g, rule.otherMode, s, e);
    }
  });
}

struct StringSink {
  std::u16string& out;
  // Length of the output before this fold began. Emptiness is measured from here, so text already
  // in the buffer does not cause a leading space.
  std::size_t base;

  bool empty() const { return out.size() == base; }
  void space(std::size_t) { out.push_back(u' '); }
  void append(std::u16string_view g, unsigned mode, std::size_t, std::size_t) {
    if (g.size() == 1) {
      SearchTextTables::get().appendUnit(out, g[0], mode);
    } else {
      appendFolded(out, g, mode);
    }
  }
};

struct ProjectionSink {
  TokenViewProjection& p;
  int offset;  // verse offset of the walked text
  int lastEnd = 0;

  bool empty() const { return p.view.empty(); }
  void space(std::size_t s) {
    p.view.push_back(u' ');
    p.sourceStarts.push_back(lastEnd);
    p.sourceEnds.push_back(offset + static_cast<int>(s));
  }
  void append(std::u16string_view g, unsigned mode, std::size_t s, std::size_t e) {
    const std::size_t before = p.view.size();
    if (g.size() == 1) {
      SearchTextTables::get().appendUnit(p.view, g[0], mode);
    } else {
      appendFolded(p.view, g, mode);
    }
    // Every unit the grapheme folded to gets the bounds of the whole grapheme, so a highlight
    // cannot cut one in half. In a token starting at 10, a grapheme over units 1 to 3 that folds
    // to one unit adds the pair 11 and 13; one that folds to nothing adds no entry, which keeps
    // the three sequences equally long.
    for (std::size_t i = before; i < p.view.size(); ++i) {
      p.sourceStarts.push_back(offset + static_cast<int>(s));
      p.sourceEnds.push_back(offset + static_cast<int>(e));
    }
    lastEnd = offset + static_cast<int>(e);
  }
};

// Appends to `out` and leaves what was there before untouched, trimming included.
void foldInto(std::u16string& out, std::u16string_view text, const FoldRule& rule) {
  const std::size_t base = out.size();
  StringSink sink{out, base};
  foldWalk(text, rule, sink);
  // Marks kept as typed may leave white space at the ends.
  if (!rule.dropOthers) {
    const std::u16string_view piece = std::u16string_view(out).substr(base);
    const std::u16string_view kept = trimView(piece);
    if (kept.size() != piece.size()) {
      const std::size_t lead = static_cast<std::size_t>(kept.data() - piece.data());
      // The tail goes first, because erasing the lead would shift it. With base 2 and the piece "
      // ab ", lead is 1 and two units are kept: cut from 5 on, then remove one unit at 2.
      out.erase(base + lead + kept.size());
      out.erase(base, lead);
    }
  }
}

std::u16string fold(std::u16string_view text, const FoldRule& rule) {
  std::u16string out;
  out.reserve(text.size());
  foldInto(out, text, rule);
  return out;
}

// Cuts the view and both offset lists by the same amounts, since they are read by a common index.
void trimProjection(TokenViewProjection& p) {
  const std::u16string_view kept = trimView(p.view);
  if (kept.size() == p.view.size()) return;
  const std::size_t lead = static_cast<std::size_t>(kept.data() - p.view.data());
  // Both bounds are worked out before the view is replaced, as `kept` points into the old view.
  const std::size_t stop = lead + kept.size();
  p.view = std::u16string(kept);
  p.sourceStarts = std::vector<int>(p.sourceStarts.begin() + static_cast<std::ptrdiff_t>(lead),
                                    p.sourceStarts.begin() + static_cast<std::ptrdiff_t>(stop));
  p.sourceEnds = std::vector<int>(p.sourceEnds.begin() + static_cast<std::ptrdiff_t>(lead),
                                  p.sourceEnds.begin() + static_cast<std::ptrdiff_t>(stop));
}

// Clears and refills `p`, so one projection can be reused over many tokens. `offset` turns
// positions within `text` into verse offsets.
void projectInto(TokenViewProjection& p, std::u16string_view text, int offset, const FoldRule& rule) {
  p.view.clear();
  p.sourceStarts.clear();
  p.sourceEnds.clear();
  ProjectionSink sink{p, offset, offset};
  foldWalk(text, rule, sink);
  if (!rule.dropOthers) trimProjection(p);
}

}  // namespace

std::u16string foldForRecall(std::u16string_view text) { return fold(text, kRecallQueryRule); }

std::u16string foldTokenForRecall(std::u16string_view word) { return fold(word, kRecallTokenRule); }

std::u16string foldQueryForVerify(std::u16string_view text, const TextSearchOptions& options) {
  return fold(text, verifyRule(options));
}

// Cuts at the first and last graphemes that begin with a letter or digit: "(abc)," gives "(",
// "abc" and "),". Marks between letters stay in the middle part, and a text without letters or
// digits goes whole into the first part.
VerifyParts splitVerifyMarks(std::u16string_view verify) {
  std::size_t first = verify.size();
  std::size_t last = verify.size();
  forEachGrapheme(verify, [&](std::size_t s, std::size_t e) {
    if (!beginsWithLetterOrDigit(verify.substr(s, e - s))) return;
    if (first == verify.size()) first = s;
    last = e;
  });
  if (first == verify.size()) return {verify, {}, {}};
  return {verify.substr(0, first), verify.substr(first, last - first), verify.substr(last)};
}

namespace {

// A unit that ends the marks touching a word: white space, or the letter or
// digit of another word.
bool endsTouchingMarks(const SearchTextTables& t, char16_t c) {
  return t.isLetterOrDigit(c) || t.isQuerySpace(c) || t.isPhraseGap(c);
}

// Brings an offset into 0 to the text's length, so the substr calls below cannot throw and the
// scans stay in bounds.
std::size_t clampOffset(int offset, std::u16string_view text) {
  return std::min(static_cast<std::size_t>(std::max(offset, 0)), text.size());
}

// Verse marks are written as typed marks are: unfolded, but for the
// typographic apostrophe, which the query normaliser wrote as "'".
std::u16string marksOf(std::u16string_view units) {
  const SearchTextTables& t = SearchTextTables::get();
  std::u16string out;
  for (const char16_t c : units) {
    if (!t.isPhraseGap(c)) t.appendUnit(out, c, kFoldNone);
  }
  return out;
}

}  // namespace

// An empty side is not checked. Otherwise the run of marks next to the word is collected and
// compared from the word outwards, so marks farther out may be extra: a verse with (" before the
// word accepts a typed " but not a typed ( alone.
bool verseMarksTouchWord(std::u16string_view verseText, int start, int end, std::u16string_view before,
                         std::u16string_view after) {
  const SearchTextTables& t = SearchTextTables::get();
  if (!before.empty()) {
    const std::size_t to = clampOffset(start, verseText);
    std::size_t from = to;
    while (from > 0 && !endsTouchingMarks(t, verseText[from - 1])) --from;
    if (!marksOf(verseText.substr(from, to - from)).ends_with(before)) return false;
  }
  if (!after.empty()) {
    const std::size_t from = clampOffset(end, verseText);
    std::size_t to = from;
    while (to < verseText.size() && !endsTouchingMarks(t, verseText[to])) ++to;
    if (!marksOf(verseText.substr(from, to - from)).starts_with(after)) return false;
  }
  return true;
}

// Unlike the touch check this wants equality, so an extra mark in the verse fails. Words that meet
// or overlap have no gap and match only when no marks were typed.
bool verseMarksBetweenWordsAre(std::u16string_view verseText, int end, int start, std::u16string_view marks) {
  const std::size_t from = clampOffset(end, verseText);
  const std::size_t to = clampOffset(start, verseText);
  if (to <= from) return marks.empty();
  return marksOf(verseText.substr(from, to - from)) == marks;
}

// Sends each word to the sink with its recall fold and verse offsets. A word with a one-unit head
// before its first apostrophe yields two tokens, the part after it first: "l'ami" at 0 gives "ami"
// from 2 to 5, then "lami" from 0 to 5.
void tokenizeVerseInto(std::u16string_view text, VerseTokenSink& sink) {
  const SearchTextTables& t = SearchTextTables::get();
  const std::size_t n = text.size();
  // Surrogates carry no letter flag, so characters outside the BMP separate words.
  const auto isWordUnit = [&](std::size_t i) { return i < n && t.isLetterOrDigit(text[i]); };
  // An apostrophe belongs to a word only between two word units, so quotes around a word stay
  // outside it and two apostrophes in a row split it.
  const auto isJoiningApostrophe = [&](std::size_t i) {
    return i >= 1 && i + 1 < n && t.isApostrophe(text[i]) && isWordUnit(i - 1) && isWordUnit(i + 1);
  };
  // Reused across words and calls to save allocations. The sink is handed views into these
  // buffers, so it must copy what it keeps and must not tokenize on the same thread from within
  // token().
  thread_local std::u16string whole;
  thread_local std::u16string head;
  thread_local std::u16string tail;

  std::size_t i = 0;
  while (i < n) {
    if (!isWordUnit(i) && !isJoiningApostrophe(i)) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < n && (isWordUnit(j) || isJoiningApostrophe(j))) ++j;
    const std::u16string_view word = text.substr(i, j - i);
    // A word begins and ends with a word unit, so every apostrophe inside it
    // joins; only the first one can mark an elision.
    std::size_t k = word.size();
    bool clusters = false;
    for (std::size_t u = 0; u < word.size(); ++u) {
      if (k == word.size() && t.isApostrophe(word[u])) k = u;
      // One pair that may form a common grapheme sends the whole word down the slower path, where
      // foldInto goes by graphemes.
      if (u + 1 < word.size() && t.mayJoin(word[u], word[u + 1])) clusters = true;
    }
    whole.clear();
    if (!clusters) {
      // Every unit is its own grapheme: fold unit by unit, and the fold of the
      // part before the apostrophe is where the whole fold stood at it.
      std::size_t headSize = 0;
      for (std::size_t u = 0; u < word.size(); ++u) {
        if (u == k) headSize = whole.size();
        if (!t.isApostrophe(word[u])) t.appendUnit(whole, word[u], kFoldAll);
      }
      // The head is measured after folding and must be exactly one unit, so "qu'il" with a head of
      // two gives only its whole token. The second test makes sure something is left after the
      // head.
      if (k < word.size() && headSize == 1 && whole.size() > 1) {
        sink.token(std::u16string_view(whole).substr(1), static_cast<int>(i + k + 1), static_cast<int>(j));
      }
    } else {
      if (k < word.size()) {
        head.clear();
        foldInto(head, word.substr(0, k), kRecallTokenRule);
        if (head.size() == 1) {
          tail.clear();
          foldInto(tail, word.substr(k + 1), kRecallTokenRule);
          if (!tail.empty()) sink.token(tail, static_cast<int>(i + k + 1), static_cast<int>(j));
        }
      }
      foldInto(whole, word, kRecallTokenRule);
    }
    // A word that folds to nothing yields no token, so no posting key is empty.
    if (!whole.empty()) sink.token(whole, static_cast<int>(i), static_cast<int>(j));
    i = j;
  }
}

std::vector<IndexToken> tokenizeVerse(std::u16string_view text) {
  struct Collect final : VerseTokenSink {
    std::u16string_view text;
    std::vector<IndexToken> tokens;
    void token(std::u16string_view folded, int start, int end) override {
      tokens.push_back({std::u16string(folded),
                        std::u16string(text.substr(static_cast<std::size_t>(start),
                                                   static_cast<std::size_t>(end - start))),
                        start, end});
    }
  } collect;
  collect.text = text;
  tokenizeVerseInto(text, collect);
  // A member of a local object is not moved implicitly on return, so without std::move the whole
  // list would be copied.
  return std::move(collect.tokens);
}

// Sums up a surface in two flags, so that the shape overload of tokenViewIsFolded can answer
// without the text.
std::uint8_t tokenShapeOf(std::u16string_view s) {
  const SearchTextTables& t = SearchTextTables::get();
  std::uint8_t shape = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (t.isApostrophe(s[i])) shape |= kTokenShapeApostrophe;
    if (i + 1 < s.size() && t.mayJoin(s[i], s[i + 1])) shape |= kTokenShapeCluster;
  }
  return shape;
}

// True when the token's view equals its stored recall fold, which can then be used without folding
// the surface again. For "l'ami" with punctuation counted it is false: the view keeps the
// apostrophe, the fold "lami" does not. Without a surface the view would come out empty, so the
// fold cannot stand in for it.
bool tokenViewIsFolded(std::uint8_t shape, bool hasSurface, const TextSearchOptions& options) {
  if (options.fullyFolded()) return true;
  if (!options.ignoreCase || !options.ignoreAccents || !hasSurface) return false;
  // Letters alone fold the same way in both forms; an apostrophe only counts
  // when punctuation does, and a cluster of several units is no letter.
  if (shape & kTokenShapeCluster) return false;
  return options.ignorePunctuation || !(shape & kTokenShapeApostrophe);
}

bool tokenViewIsFolded(const IndexTokenRef& token, const TextSearchOptions& options) {
  return tokenViewIsFolded(tokenShapeOf(token.surface), !token.surface.empty(), options);
}

// Fully folded options use the stored fold and need no surface; under other options a token
// without a surface adds nothing.
void appendTokenView(std::u16string& out, const IndexTokenRef& token, const TextSearchOptions& options) {
  if (options.fullyFolded()) {
    out.append(token.folded);
    return;
  }
  foldInto(out, token.surface, viewRule(options));
}

std::u16string tokenView(const IndexTokenRef& token, const TextSearchOptions& options) {
  std::u16string out;
  appendTokenView(out, token, options);
  return out;
}

// Always built from the surface, even when fully folded, because the stored fold has no record of
// where its units came from.
TokenViewProjection buildTokenViewProjection(const IndexTokenRef& token, const TextSearchOptions& options) {
  TokenViewProjection p;
  projectInto(p, token.surface, token.start, viewRule(options));
  return p;
}

void buildTokenViewProjectionInto(TokenViewProjection& out, const IndexTokenRef& token,
                                  const TextSearchOptions& options) {
  projectInto(out, token.surface, token.start, viewRule(options));
}

// Leaves out tokens whose view is empty and those elided before their successor. The test looks at
// the neighbour in the input list, not in the output, so the input must keep the tokenizer's
// order.
std::vector<IndexToken> linearTokensForPhrase(const std::vector<IndexToken>& tokens,
                                              const TextSearchOptions& options) {
  std::vector<IndexToken> out;
  std::u16string view;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    view.clear();
    appendTokenView(view, tokens[i], options);
    if (view.empty()) continue;
    if (i + 1 < tokens.size() && isElidedBefore(tokens[i], tokens[i + 1])) continue;
    out.push_back(tokens[i]);
  }
  return out;
}

// Looks only at the text between the two tokens, so the caller must pick tokens that follow each
// other. With punctuation counted, "a b" passes and "a, b" fails on the comma; tokens that touch
// or overlap pass.
bool phraseTokensAdjacent(std::u16string_view verseText, const IndexTokenRef& a, const IndexTokenRef& b,
                          const TextSearchOptions& options) {
  if (options.ignorePunctuation) return true;
  if (b.start < a.end) return true;
  // Keeps the loop inside the text: offsets that do not fit it, as with a missing verse text,
  // count as not adjacent.
  if (a.end < 0 || static_cast<std::size_t>(b.start) > verseText.size()) return false;
  // Unit by unit, so that a CR LF pair counts as the white space it is.
  const SearchTextTables& t = SearchTextTables::get();
  for (int i = a.end; i < b.start; ++i) {
    if (!t.isPhraseGap(verseText[static_cast<std::size_t>(i)])) return false;
  }
  return true;
}

}  // namespace lumenar
