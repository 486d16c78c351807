/*
 * Checks the text rules that let a query and a verse meet on the same spelling. Query texts and
 * verse words are folded to a recall form that ignores case, accents and punctuation, while the
 * verify form of a query and the view of a token follow the search options. Both sides must
 * therefore give equal text under equal options. The other tests cover the steps around this:
 * cutting verses into tokens with offsets, mapping a view back to the verse, deciding whether
 * phrase words are adjacent, and walking grapheme clusters.
 */
#include "core/search/engine/normalize.h"

#include <gtest/gtest.h>

#include "core/search/engine/text_tables.h"

namespace lumenar {
namespace {

// The three flags are ignore case, ignore accents and ignore punctuation, in that order. Affix and
// combine mode stay the same in all options here, so a differing result comes from the flags
// alone.
constexpr TextSearchOptions kFolded{SearchAffix::prefix, SearchCombine::anyOrder, true, true, true};
constexpr TextSearchOptions kExact{SearchAffix::prefix, SearchCombine::anyOrder, false, false, false};

TextSearchOptions options(bool ignoreCase, bool ignoreAccents, bool ignorePunctuation) {
  return {SearchAffix::prefix, SearchCombine::anyOrder, ignoreCase, ignoreAccents, ignorePunctuation};
}

// Start and end are UTF-16 offsets into the verse, with the end exclusive.
IndexToken token(std::u16string folded, std::u16string surface, int start, int end) {
  return {std::move(folded), std::move(surface), start, end};
}

TEST(FoldTest, RecallFormOfQueryTexts) {
  struct Case {
    std::u16string text;
    std::u16string expected;
  };
  // Apostrophes vanish and join their neighbours, while a run of other marks or spaces becomes one
  // space, trimmed at both ends: "« Dieu », dit-il" gives three words, "L'Éternel" one.
  const Case cases[] = {
      {u"  « Dieu », dit-il  ", u"dieu dit il"},
      {u"L’Éternel", u"leternel"},
      {u"L'Éternel", u"leternel"},
      {u"!!!", u""},
      {u"foo-bar", u"foo bar"},
      {u"ÉLOHÎM", u"elohim"},
      {u"Cœur", u"coeur"},
      {u"Æon", u"aeon"},
      {u"straße", u"strasse"},
      {u"Øre ĳssel ﬁn", u"ore ijssel fin"},
      {u"Łódź", u"lodz"},
      {u"ǅemal", u"dzemal"},
      {u"153", u"153"},
      {u"Ἀρχῇ", u"ἀρχῇ"},  // Greek keeps its accents: only Latin letters fold
      // A base letter with a combining accent is two code points, so no
      // letter-or-digit: it separates like punctuation.
      {u"cre\u0301a", u"cr a"},
      {u"ab\u0301", u"a"},
      {u"'tis", u"tis"},
  };
  for (const Case& c : cases) EXPECT_EQ(foldForRecall(c.text), c.expected);
}

TEST(FoldTest, RecallFormOfVerseWords) {
  EXPECT_EQ(foldTokenForRecall(u"l'Homme"), u"lhomme");
  EXPECT_EQ(foldTokenForRecall(u"Israël"), u"israel");
  EXPECT_EQ(foldTokenForRecall(u"dit-il"), u"ditil");  // never a space
  // Lower-casing İ leaves an i with a combining dot; the recall form must lose that dot too.
  EXPECT_EQ(foldTokenForRecall(u"İsa"), u"isa");
}

TEST(FoldTest, VerifyFormFollowsTheOptions) {
  struct Case {
    std::u16string text;
    TextSearchOptions options;
    std::u16string expected;
  };
  // Each flag acts on its own: ignoring accents alone turns "L'Éternel" into "L'Eternel", with
  // capitals and apostrophe kept. White space at the ends goes even when punctuation counts, as
  // the U+0085 case shows.
  const Case cases[] = {
      {u"L'Éternel", kFolded, u"leternel"},
      {u"L'Éternel", options(true, false, false), u"l'éternel"},
      {u"L'Éternel", options(false, true, false), u"L'Eternel"},
      {u"L'Éternel", kExact, u"L'Éternel"},
      // Punctuation ignored: apostrophes vanish, other marks leave one space.
      {u"L'Éternel", options(false, false, true), u"LÉternel"},
      {u"dit-il", options(true, true, false), u"dit-il"},
      {u"dit-il", options(false, false, true), u"dit il"},
      {u"«Dieu»", options(true, true, false), u"«dieu»"},
      // Marks kept as typed are not case-mapped.
      {u"Ⓐb", options(true, false, false), u"Ⓐb"},
      {u"\u0085ab ", options(true, false, false), u"ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(foldQueryForVerify(c.text, c.options), c.expected) << searchAffixText(c.options.affix);
}

TEST(FoldTest, LigaturesAndTypographicApostrophesCompareLikeTheNormalisedQuery) {
  // The query normaliser spells æ and œ out and writes ’ as ': the views of the
  // verse do the same under every option, or such words could not be found
  // with accents or punctuation counted.
  const TextSearchOptions caseOnly = options(true, false, false);
  EXPECT_EQ(foldQueryForVerify(u"cœur", kExact), u"coeur");
  EXPECT_EQ(tokenView(token(u"coeur", u"cœur", 0, 4), kExact), u"coeur");
  // A capital Œ stays whole while case counts. With case ignored the same surface gives "oeuvre",
  // equal to the query form below.
  EXPECT_EQ(tokenView(token(u"oeuvre", u"Œuvre", 0, 5), kExact), u"Œuvre");
  EXPECT_EQ(tokenView(token(u"oeuvre", u"Œuvre", 0, 5), caseOnly), u"oeuvre");
  EXPECT_EQ(foldQueryForVerify(u"Œuvre", caseOnly), u"oeuvre");
  EXPECT_EQ(tokenView(token(u"lhomme", u"l’homme", 0, 7), caseOnly), u"l'homme");
}

TEST(TokenizeTest, SplitsWordsWithOffsets) {
  struct Case {
    std::u16string text;
    std::vector<IndexToken> expected;
  };
  // An elided word comes before the whole one and shares its end: "d'Israël" gives israel [2, 8),
  // then disrael [0, 8). A single letter before the apostrophe splits here, but "qu'il" and
  // "aujourd'hui" stay whole. Apostrophes at the edge of a word belong to no token. Offsets count
  // units, not characters: U+1D400 takes units 1 and 2, so the b after it starts at 3.
  const Case cases[] = {
      {u"Au commencement, Dieu créa",
       {token(u"au", u"Au", 0, 2), token(u"commencement", u"commencement", 3, 15), token(u"dieu", u"Dieu", 17, 21),
        token(u"crea", u"créa", 22, 26)}},
      {u"d'Israël", {token(u"israel", u"Israël", 2, 8), token(u"disrael", u"d'Israël", 0, 8)}},
      {u"l’homme", {token(u"homme", u"homme", 2, 7), token(u"lhomme", u"l’homme", 0, 7)}},
      {u"hommes' ", {token(u"hommes", u"hommes", 0, 6)}},
      {u"aujourd'hui", {token(u"aujourdhui", u"aujourd'hui", 0, 11)}},
      {u"qu'il", {token(u"quil", u"qu'il", 0, 5)}},
      // An English possessive is one word, as aujourd'hui is.
      {u"Elisabeth’s time", {token(u"elisabeths", u"Elisabeth’s", 0, 11), token(u"time", u"time", 12, 16)}},
      // Only the first apostrophe can mark an elision.
      {u"l'aujourd'hui", {token(u"aujourdhui", u"aujourd'hui", 2, 13), token(u"laujourdhui", u"l'aujourd'hui", 0, 13)}},
      {u"'a b'", {token(u"a", u"a", 1, 2), token(u"b", u"b", 3, 4)}},
      {u"153 ans", {token(u"153", u"153", 0, 3), token(u"ans", u"ans", 4, 7)}},
      {u"« ! » — …", {}},
      {u"", {}},
      // Combining marks, characters outside the BMP and private-use sentinels
      // separate words.
      {u"cre\u0301a", {token(u"cre", u"cre", 0, 3), token(u"a", u"a", 4, 5)}},
      {u"a\U0001D400b", {token(u"a", u"a", 0, 1), token(u"b", u"b", 3, 4)}},
      {u"mot\uE000suite", {token(u"mot", u"mot", 0, 3), token(u"suite", u"suite", 4, 9)}},
      {u"dit-il", {token(u"dit", u"dit", 0, 3), token(u"il", u"il", 4, 6)}},
  };
  for (const Case& c : cases) EXPECT_EQ(tokenizeVerse(c.text), c.expected);
}

TEST(TokenViewTest, FollowsTheOptions) {
  const IndexToken whole = token(u"lhomme", u"l'Homme", 0, 7);
  // With all three ignored the view is the stored folded word, so it needs no surface.
  EXPECT_EQ(tokenView(whole, kFolded), u"lhomme");
  EXPECT_EQ(tokenView(whole, options(true, false, false)), u"l'homme");
  EXPECT_EQ(tokenView(whole, kExact), u"l'Homme");
  // With punctuation ignored the apostrophe goes, as in the verify form.
  EXPECT_EQ(tokenView(whole, options(false, false, true)), u"lHomme");
  EXPECT_EQ(foldQueryForVerify(u"l'Homme", options(false, false, true)), u"lHomme");
  EXPECT_EQ(tokenView(token(u"crea", u"Créa", 0, 4), options(false, true, false)), u"Crea");
  // A token read from the cache has no surface yet.
  EXPECT_EQ(tokenView(token(u"crea", u"", 0, 4), kFolded), u"crea");
  // Once punctuation counts, the view has to come from the surface, and an empty surface gives an
  // empty view.
  EXPECT_EQ(tokenView(token(u"crea", u"", 0, 4), options(true, true, false)), u"");
}

TEST(TokenViewTest, KnowsWhenTheViewIsTheFoldedWord) {
  const TextSearchOptions caseAndAccents = options(true, true, false);
  EXPECT_TRUE(tokenViewIsFolded(token(u"crea", u"Créa", 0, 4), caseAndAccents));
  // The view keeps the apostrophe, "l'homme", which the folded word lacks.
  EXPECT_FALSE(tokenViewIsFolded(token(u"lhomme", u"l'homme", 0, 7), caseAndAccents));
  EXPECT_TRUE(tokenViewIsFolded(token(u"lhomme", u"l'homme", 0, 7), options(true, true, true)));
  EXPECT_FALSE(tokenViewIsFolded(token(u"crea", u"Créa", 0, 4), options(true, false, false)));
  // Without a surface nothing shows that the two agree, so the answer is no.
  EXPECT_FALSE(tokenViewIsFolded(token(u"crea", u"", 0, 4), caseAndAccents));
  // Hangul jamo make one cluster of three letters: no letter-or-digit grapheme.
  const IndexToken jamo = token(u"\u1100\u1161\u11A8", u"\u1100\u1161\u11A8", 0, 3);
  // The answer must be no here, because recall folding drops the whole cluster while the view
  // keeps its three units.
  EXPECT_FALSE(tokenViewIsFolded(jamo, caseAndAccents));
  EXPECT_EQ(tokenView(jamo, caseAndAccents), u"\u1100\u1161\u11A8");
  EXPECT_EQ(foldTokenForRecall(jamo.surface), u"");
}

TEST(TokenViewTest, ProjectionMapsEveryViewUnitToItsSourceGrapheme) {
  // The token starts at 10 in its verse, and the maps hold verse offsets. Æ becomes two view
  // units, a and e, which both point to [10, 11).
  const TokenViewProjection aeon = buildTokenViewProjection(token(u"aeon", u"Æon", 10, 13), options(true, true, false));
  EXPECT_EQ(aeon.view, u"aeon");
  EXPECT_EQ(aeon.sourceStarts, (std::vector<int>{10, 10, 11, 12}));
  EXPECT_EQ(aeon.sourceEnds, (std::vector<int>{11, 11, 12, 13}));

  // The apostrophe at 5 has no unit in the view, so the starts jump from 4 to 6.
  const TokenViewProjection elided = buildTokenViewProjection(token(u"lhomme", u"l'Homme", 4, 11), kFolded);
  EXPECT_EQ(elided.view, u"lhomme");
  EXPECT_EQ(elided.sourceStarts, (std::vector<int>{4, 6, 7, 8, 9, 10}));
  EXPECT_EQ(elided.sourceEnds, (std::vector<int>{5, 7, 8, 9, 10, 11}));

  // İ lower-cases to two units (i and a combining dot): one entry per unit.
  const TokenViewProjection dotted = buildTokenViewProjection(token(u"isa", u"İsa", 0, 3), options(true, false, false));
  EXPECT_EQ(dotted.view, u"i\u0307sa");
  EXPECT_EQ(dotted.sourceStarts, (std::vector<int>{0, 0, 1, 2}));
  EXPECT_EQ(dotted.sourceEnds, (std::vector<int>{1, 1, 2, 3}));
}

TEST(PhraseTest, LinearTokensDropElidedWordsAndEmptyViews) {
  const std::vector<IndexToken> tokens = tokenizeVerse(u"l'homme est là");
  ASSERT_EQ(tokens.size(), 4u);
  // "homme" [2, 7) lies inside "lhomme" [0, 7). Keeping both would put an extra word between the
  // neighbours of a phrase, so only the whole word stays.
  const std::vector<IndexToken> linear = linearTokensForPhrase(tokens, kFolded);
  ASSERT_EQ(linear.size(), 3u);
  EXPECT_EQ(linear[0].folded, u"lhomme");
  EXPECT_EQ(linear[1].folded, u"est");
  EXPECT_EQ(linear[2].folded, u"la");
  // Tokens without surface have empty views unless everything is folded.
  std::vector<IndexToken> bare = tokens;
  for (IndexToken& t : bare) t.surface.clear();
  EXPECT_TRUE(linearTokensForPhrase(bare, options(true, true, false)).empty());
  // The folded words serve as views here, so the missing surfaces drop nothing.
  EXPECT_EQ(linearTokensForPhrase(bare, kFolded).size(), 3u);
}

TEST(PhraseTest, AdjacencyAllowsOnlyWhiteSpaceBetweenWords) {
  const TextSearchOptions keep = options(true, true, false);
  struct Case {
    std::u16string text;
    bool adjacent;
  };
  // Line breaks and the no-break spaces U+00A0 and U+202F count as white space, the em space
  // U+2003 does not. A space carrying a combining accent is no longer plain white space either.
  const Case cases[] = {
      {u"au commencement", true},   {u"au, commencement", false}, {u"au\ncommencement", true},
      {u"au\r\ncommencement", true}, {u"au\u00A0commencement", true}, {u"au\u202Fcommencement", true},
      {u"au - commencement", false}, {u"au\u2003commencement", false}, {u"au \u0301commencement", false},
  };
  for (const Case& c : cases) {
    const std::vector<IndexToken> t = tokenizeVerse(c.text);
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(phraseTokensAdjacent(c.text, t.front(), t.back(), keep), c.adjacent);
    // With punctuation ignored, whatever stands in the gap no longer parts the words.
    EXPECT_TRUE(phraseTokensAdjacent(c.text, t.front(), t.back(), options(true, true, true)));
  }
  // An empty gap and overlapping tokens are adjacent.
  const std::u16string text = u"l'homme";
  const std::vector<IndexToken> t = tokenizeVerse(text);
  // The whole word [0, 7) comes first and the elided one starts at 2, before the first has ended,
  // so there is no gap to inspect.
  EXPECT_TRUE(phraseTokensAdjacent(text, t[1], t[0], keep));
  EXPECT_TRUE(phraseTokensAdjacent(text, token(u"l", u"l", 0, 1), token(u"x", u"'", 1, 2), keep));
}

TEST(GraphemeTest, WalksClustersLikeTheFullRules) {
  // Fast units, a decomposed accent, an emoji sequence, CR LF and jamo.
  const std::u16string text = u"ae\u0301\U0001F469\u200D\U0001F467x\r\n\u1100\u1161b";
  std::vector<std::pair<std::size_t, std::size_t>> clusters;
  forEachGrapheme(text, [&](std::size_t s, std::size_t e) { clusters.emplace_back(s, e); });
  // The ranges are half-open and meet without holes. The emoji sequence is one cluster of five
  // units, [3, 8): two surrogate pairs and the joiner between them.
  const std::vector<std::pair<std::size_t, std::size_t>> expected = {{0, 1}, {1, 3}, {3, 8}, {8, 9},
                                                                    {9, 11}, {11, 13}, {13, 14}};
  EXPECT_EQ(clusters, expected);
  // A letter outside the BMP counts as a letter here, although the tokenizer treats it as a
  // separator.
  EXPECT_TRUE(isLetterOrDigitGrapheme(u"\U0001D400"));
  EXPECT_FALSE(isLetterOrDigitGrapheme(u"e\u0301"));
  EXPECT_FALSE(isLetterOrDigitGrapheme(std::u16string(1, char16_t{0xD800})));
}

}  // namespace
}  // namespace lumenar
