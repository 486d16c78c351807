#pragma once

// Folding and tokenising: the forms every comparison of the search works on.
// All functions are pure and never fail. Offsets count UTF-16 code units.
//
// Forms:
// - recall form: letters and digits accent-folded and lower-cased, apostrophes
//   dropped; for a query any other run between two letters leaves one space,
//   for a verse word nothing. Index keys and look-up keys.
// - verify form of a query term and view of a token: the same under the
//   options, so that case, accents or punctuation count when not ignored.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/engine/models.h"
#include "core/search/search_options.h"

namespace lumenar {

// Recall form of a query text or word: "« Dieu », dit-il" gives "dieu dit il".
std::u16string foldForRecall(std::u16string_view text);

// Recall form of a verse word, its `folded`: "l'Homme" gives "lhomme".
std::u16string foldTokenForRecall(std::u16string_view word);

// Verify form of a query term under the options (the recall form when they
// fold everything). With punctuation ignored, apostrophes vanish without a
// trace and other marks leave one space between letters; with punctuation
// counted, marks stay as typed.
std::u16string foldQueryForVerify(std::u16string_view text, const TextSearchOptions& options);

// A verify form cut before its first letter or digit and after its last
// (a grapheme counts as one when its first code point is one): the marks
// typed before the word, the word with its inner marks (l'homme, dit-il),
// and the marks typed after it. A form without letters is all `before`.
struct VerifyParts {
  std::u16string_view before;
  std::u16string_view word;
  std::u16string_view after;
};
VerifyParts splitVerifyMarks(std::u16string_view verify);

// With punctuation counted, the marks typed against a query word are compared
// with the verse's marks, written alike (the typographic apostrophe as "'").
// The marks touching a verse word are the units next to it up to the first
// white space or letter or digit. True when those before `start` end with
// `before` and those after `end` begin with `after`.
bool verseMarksTouchWord(std::u16string_view verseText, int start, int end, std::u16string_view before,
                         std::u16string_view after);

// True when the verse text from `end` to `start`, the white space a phrase
// may cross left out, is exactly `marks`. Overlapping words leave no gap.
bool verseMarksBetweenWordsAre(std::u16string_view verseText, int end, int start, std::u16string_view marks);

// The word tokens of a verse in text order. A word of letters, digits and
// joining apostrophes gives its whole-word token; when it opens with a
// one-letter elision (l', d', j') the elided word's token comes first.
std::vector<IndexToken> tokenizeVerse(std::u16string_view text);

// Receives the tokens of tokenizeVerseInto without copying their texts.
class VerseTokenSink {
 public:
  virtual void token(std::u16string_view folded, int start, int end) = 0;

 protected:
  ~VerseTokenSink() = default;
};

// tokenizeVerse for the index build: `folded` is only valid during the call.
void tokenizeVerseInto(std::u16string_view text, VerseTokenSink& sink);

// The token as verification and highlighting compare it: its `folded` under
// options that fold everything, else its surface under the options. A token
// without surface (an index read from the cache) has an empty view then.
std::u16string tokenView(const IndexTokenRef& token, const TextSearchOptions& options);

// tokenView, appended to `out`.
void appendTokenView(std::u16string& out, const IndexTokenRef& token, const TextSearchOptions& options);

// What a token's surface holds beyond plain letters: apostrophes, and units
// that may form clusters of several units. Kept per token by the index, so
// that a search knows without looking whether a view needs folding.
inline constexpr std::uint8_t kTokenShapeApostrophe = 1;
inline constexpr std::uint8_t kTokenShapeCluster = 2;
std::uint8_t tokenShapeOf(std::u16string_view surface);

// True when the token's view under the options equals its `folded`, so that
// no folding is needed to compare it.
bool tokenViewIsFolded(const IndexTokenRef& token, const TextSearchOptions& options);
bool tokenViewIsFolded(std::uint8_t shape, bool hasSurface, const TextSearchOptions& options);

// The view with, for each of its UTF-16 units, the verse offsets of the source
// grapheme it came from.
TokenViewProjection buildTokenViewProjection(const IndexTokenRef& token, const TextSearchOptions& options);

// buildTokenViewProjection into `out`, which is cleared first (its storage is reused).
void buildTokenViewProjectionInto(TokenViewProjection& out, const IndexTokenRef& token,
                                  const TextSearchOptions& options);

// The verse's words without the doubled elided words: tokens with an empty
// view are left out, and so is an elided word followed by its whole word.
std::vector<IndexToken> linearTokensForPhrase(const std::vector<IndexToken>& tokens,
                                              const TextSearchOptions& options);

// True when `next` is the whole word that follows its elided word `token`.
inline bool isElidedBefore(const IndexTokenRef& token, const IndexTokenRef& next) {
  return next.start < token.start && next.end == token.end;
}

// Whether two words stand next to each other for a phrase: always when
// punctuation is ignored or they overlap; otherwise only white space (space,
// tab, line feed, carriage return, U+00A0, U+202F) may lie between them.
bool phraseTokensAdjacent(std::u16string_view verseText, const IndexTokenRef& a, const IndexTokenRef& b,
                          const TextSearchOptions& options);

}  // namespace lumenar
