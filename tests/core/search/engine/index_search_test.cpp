#include <gtest/gtest.h>

#include <cstdio>

#include "core/search/engine/index.h"
#include "core/search/engine/matcher.h"
#include "core/search/query_normalizer.h"
#include "core/search/search_test_support.h"

namespace lumenar {
namespace {

using R = SearchHighlightRange;
using Ids = std::vector<int>;

constexpr TextSearchOptions kDefaults{SearchAffix::prefix, SearchCombine::anyOrder, true, true, false};
constexpr TextSearchOptions kFolded{SearchAffix::prefix, SearchCombine::anyOrder, true, true, true};

const std::vector<std::u16string>& verses() {
  static const std::vector<std::u16string> v = {
      u"Au commencement, Dieu créa les cieux et la terre.",                    // 0
      u"La terre était informe et vide: il y avait des ténèbres à la surface "  // 1
      u"de l'abîme, et l'Esprit de Dieu se mouvait au-dessus des eaux.",
      u"Dieu dit: Que la lumière soit! Et la lumière fut.",  // 2
      u"« Je le ferai », dit-il.",                            // 3
      u"Au, commencement était la Parole.",                   // 4
      u"au commencement et au commencement",                  // 5
      u"L’Éternel est mon berger",                            // 6
      u"Heureux ceux qui ont le cœur pur",                    // 7
      u"Dieu dit qu'il viendra, et il le dit",                // 8
      u"Ils répondirent, dit-ils, avec joie",                 // 9
      u"Il dit, il partit",                                   // 10
      u"Now Elisabeth’s full time came",                      // 11
  };
  return v;
}

const EditionIndex& edition() {
  static const EditionIndex index = [] {
    std::vector<VerseInput> inputs;
    for (std::size_t i = 0; i < verses().size(); ++i) {
      inputs.push_back({static_cast<int>(i), "1:1:" + std::to_string(i + 1), verses()[i]});
    }
    return EditionIndex::build("LSG", "1", std::move(inputs));
  }();
  return index;
}

Ids idsOf(const std::vector<IndexHit>& hits) {
  Ids ids;
  for (const IndexHit& h : hits) ids.push_back(h.verseId);
  return ids;
}

Ids find(std::u16string_view query, const TextSearchOptions& options) {
  return idsOf(searchIndex(edition(), query, options));
}

std::vector<R> rangesIn(std::u16string_view query, const TextSearchOptions& options, int verseId) {
  for (const IndexHit& h : searchIndex(edition(), query, options)) {
    if (h.verseId == verseId) return h.highlights;
  }
  ADD_FAILURE() << "verse " << verseId << " not found";
  return {};
}

TEST(IndexSearchTest, EachAffix) {
  const TextSearchOptions full = kDefaults.withAffix(SearchAffix::full);
  struct Case {
    std::u16string query;
    TextSearchOptions options;
    Ids ids;
  };
  const Case cases[] = {
      {u"terre", full, {0, 1}},
      {u"terr", full, {}},
      {u"terr", kDefaults, {0, 1}},
      {u"comm*", full, {0, 4, 5}},
      {u"*tern*", full, {6}},
      {u"*ment", full, {0, 4, 5}},
      {u"*tern", full, {}},
      {u"dieu", kDefaults.withAffix(SearchAffix::suffix), {0, 1, 2, 8}},
      {u"ieu", kDefaults.withAffix(SearchAffix::suffix), {0, 1, 2, 8}},
      {u"ieu", kDefaults.withAffix(SearchAffix::infix), {0, 1, 2, 8}},
      {u"xyzzy", kDefaults, {}},
      // A possessive is one word, which ends in "s", not in "eth"; with
      // punctuation counted its apostrophe stays in it.
      {u"elisabeth", kDefaults, {11}},
      {u"*eth", kFolded, {}},
      {u"*eths", kFolded, {11}},
      {u"*eths", full, {}},
      {u"*th's", full, {11}},
      {u"dieu xyzzy", kDefaults, {}},  // a term without a word rules everything out
      {u"  ", kDefaults, {}},
      {u"* !", kDefaults, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find(c.query, c.options), c.ids) << std::string(c.query.begin(), c.query.end());
  }
}

TEST(IndexSearchTest, HighlightsCoverTheMatchedLetters) {
  const TextSearchOptions full = kDefaults.withAffix(SearchAffix::full);
  EXPECT_EQ(rangesIn(u"comm", kDefaults, 0), (std::vector<R>{{3, 7, 0}}));
  EXPECT_EQ(rangesIn(u"dieu cré", kDefaults, 0), (std::vector<R>{{17, 21, 0}, {22, 25, 1}}));
  EXPECT_EQ(rangesIn(u"*eux", full, 0), (std::vector<R>{{33, 36, 0}}));
  EXPECT_EQ(rangesIn(u"*omm*", full, 0), (std::vector<R>{{4, 7, 0}}));
  // The elided word and its whole word give the same letters, merged once.
  EXPECT_EQ(rangesIn(u"*tern*", full, 6), (std::vector<R>{{3, 7, 0}}));
  EXPECT_EQ(rangesIn(u"éter", kDefaults, 6), (std::vector<R>{{2, 6, 0}}));
  // A token takes the first term that matches it.
  EXPECT_EQ(rangesIn(u"terre ter", kDefaults, 0), (std::vector<R>{{43, 48, 0}}));
  EXPECT_EQ(rangesIn(u"commencement", full, 5), (std::vector<R>{{3, 15, 0}, {22, 34, 0}}));
  // An elided word is found and highlighted on its own; its whole word too.
  EXPECT_EQ(find(u"abîme", full), Ids{1});
  EXPECT_EQ(rangesIn(u"abîme", full, 1), (std::vector<R>{{74, 79, 0}}));
  EXPECT_EQ(rangesIn(u"labime", kFolded.withAffix(SearchAffix::full), 1), (std::vector<R>{{72, 79, 0}}));
  EXPECT_EQ(rangesIn(u"esprit l'abîme", full, 1), (std::vector<R>{{72, 79, 1}, {86, 92, 0}}));
}

TEST(IndexSearchTest, IgnoreOptions) {
  const TextSearchOptions caseKept = kDefaults.withIgnoreCase(false);
  const TextSearchOptions accentsKept = kDefaults.withIgnoreAccents(false);
  const TextSearchOptions punctuationIgnored = kDefaults.withIgnorePunctuation(true).withIgnoreCase(false);
  EXPECT_EQ(find(u"dieu", caseKept), Ids{});
  EXPECT_EQ(find(u"Dieu", caseKept), (Ids{0, 1, 2, 8}));
  EXPECT_EQ(find(u"crea", accentsKept), Ids{});
  EXPECT_EQ(find(u"créa", accentsKept), Ids{0});
  EXPECT_EQ(find(u"CRÉA", accentsKept), Ids{0});
  // Counted punctuation stays in the compared forms.
  EXPECT_EQ(find(u"l'esprit", kDefaults), Ids{1});
  EXPECT_EQ(find(u"lesprit", kDefaults), Ids{});
  EXPECT_EQ(find(u"l'Esprit", punctuationIgnored), Ids{1});
  EXPECT_EQ(find(u"lEsprit", punctuationIgnored), Ids{1});
  EXPECT_EQ(find(u"Esprit,", kDefaults), Ids{});
  EXPECT_EQ(find(u"Esprit,", punctuationIgnored), Ids{1});
}

TEST(IndexSearchTest, TypographicApostrophesAndLigaturesMatchAsTyped) {
  const TextSearchOptions exact{SearchAffix::full, SearchCombine::anyOrder, false, false, false};
  EXPECT_EQ(find(normalizeSearchQuery(u"L’Éternel"), exact), Ids{6});
  EXPECT_EQ(find(normalizeSearchQuery(u"L'Éternel"), exact), Ids{6});
  EXPECT_EQ(find(normalizeSearchQuery(u"l'Éternel"), exact), Ids{});
  EXPECT_EQ(find(u"Éternel", exact), Ids{6});
  EXPECT_EQ(find(normalizeSearchQuery(u"cœur"), exact), Ids{7});
  EXPECT_EQ(find(u"coeur", exact), Ids{7});
  EXPECT_EQ(rangesIn(u"coeur", exact, 7), (std::vector<R>{{24, 28, 0}}));
  EXPECT_EQ(rangesIn(u"coe", kDefaults, 7), (std::vector<R>{{24, 26, 0}}));
}

TEST(IndexSearchTest, CombineModes) {
  const TextSearchOptions inOrder = kDefaults.withCombine(SearchCombine::inOrder);
  const TextSearchOptions phrase = kDefaults.withCombine(SearchCombine::phrase);
  EXPECT_EQ(find(u"terre dieu", kDefaults), (Ids{0, 1}));
  EXPECT_EQ(find(u"dieu terre", inOrder), Ids{0});
  EXPECT_EQ(find(u"terre dieu", inOrder), Ids{1});
  EXPECT_EQ(find(u"dit dit", inOrder), Ids{8});  // each token serves one term
  EXPECT_EQ(find(u"au commencement", phrase), (Ids{0, 5}));
  EXPECT_EQ(find(u"au commencement", phrase.withIgnorePunctuation(true)), (Ids{0, 4, 5}));
  EXPECT_EQ(find(u"commencement et au", phrase), Ids{5});
  EXPECT_EQ(find(u"commencement au", phrase), Ids{});
  EXPECT_EQ(find(u"au comm", phrase), Ids{});  // phrase words are whole words
  // Quotes make a phrase under any mode; other quotes fold away.
  EXPECT_EQ(find(u"\"au commencement\"", kDefaults), (Ids{0, 5}));
  EXPECT_EQ(find(u"au commencement", kDefaults), (Ids{0, 4, 5}));
  EXPECT_EQ(find(u"\"au commencement*\"", kDefaults), (Ids{0, 5}));
  // Elided words stay out of the word sequence of a phrase.
  EXPECT_EQ(find(u"de l'abîme", phrase), Ids{1});
  EXPECT_EQ(find(u"de abime", phrase), Ids{});
}

// A word written twice asks nothing more in any order, and keeps the
// colour of its first place; in order and in a phrase it still asks for two.
TEST(IndexSearchTest, AWordWrittenTwiceCountsAsWrittenOnce) {
  const TextSearchOptions inOrder = kDefaults.withCombine(SearchCombine::inOrder);
  const TextSearchOptions phrase = kDefaults.withCombine(SearchCombine::phrase);
  EXPECT_EQ(find(u"dit dit dit", kDefaults), find(u"dit", kDefaults));
  EXPECT_EQ(rangesIn(u"dieu terre dieu terre", kDefaults, 0), rangesIn(u"dieu terre", kDefaults, 0));
  EXPECT_EQ(rangesIn(u"terre terre dieu", kDefaults, 0), (std::vector<R>{{17, 21, 2}, {43, 48, 0}}));
  EXPECT_EQ(find(u"dit dit", inOrder), Ids{8});
  EXPECT_EQ(find(u"dit dit dit", inOrder), Ids{});
  EXPECT_EQ(find(u"au commencement au commencement", inOrder), Ids{5});
  EXPECT_EQ(find(u"au commencement et au commencement", phrase), Ids{5});
  // A long paste of one word is still one word.
  std::u16string pasted;
  for (int i = 0; i < 5'000; ++i) pasted += u"terre ";
  EXPECT_EQ(rangesIn(pasted, kDefaults, 1), rangesIn(u"terre", kDefaults, 1));
}

TEST(IndexSearchTest, PhraseHighlightsItsFirstOccurrenceOnly) {
  const TextSearchOptions phrase = kDefaults.withCombine(SearchCombine::phrase);
  EXPECT_EQ(rangesIn(u"au commencement", phrase, 0), (std::vector<R>{{0, 15, -1}}));
  EXPECT_EQ(rangesIn(u"au commencement", phrase, 5), (std::vector<R>{{0, 15, -1}}));
  EXPECT_EQ(rangesIn(u"au commencement", phrase.withIgnorePunctuation(true), 4), (std::vector<R>{{0, 16, -1}}));
}

TEST(IndexSearchTest, EverythingFoldedSkipsVerificationButKeepsHighlights) {
  const std::vector<IndexHit> hits = searchIndex(edition(), u"terre", kFolded);
  ASSERT_EQ(idsOf(hits), (Ids{0, 1}));
  EXPECT_EQ(hits[0].highlights, (std::vector<R>{{43, 48, 0}}));
  EXPECT_EQ(hits[1].highlights, (std::vector<R>{{3, 8, 0}}));
  EXPECT_EQ(find(u"lesprit", kFolded), Ids{1});
  EXPECT_EQ(find(u"l'esprit", kFolded), Ids{1});
}

TEST(IndexSearchTest, WordsThatFoldingSplitsMatchAsARunOfWords) {
  // "dit-il" folds to "dit il", which is no index word: each part is looked
  // up, and the run of tokens must hold the whole text.
  const TextSearchOptions full = kDefaults.withAffix(SearchAffix::full);
  const TextSearchOptions punctuationIgnored = kDefaults.withIgnorePunctuation(true).withIgnoreCase(false);
  EXPECT_EQ(find(u"dit-il", kDefaults), (Ids{3, 9}));
  EXPECT_EQ(find(u"dit-il", full), Ids{3});
  EXPECT_EQ(find(u"\"dit-il\"", kDefaults), Ids{3});
  EXPECT_EQ(find(u"dit-il", punctuationIgnored), (Ids{3, 9, 10}));
  EXPECT_EQ(find(u"dit-il", kFolded), (Ids{3, 9, 10}));
  EXPECT_EQ(find(u"DIT-IL", punctuationIgnored), Ids{});
  EXPECT_EQ(find(u"*it-il", full), Ids{3});
  EXPECT_EQ(find(u"*it-i*", full), (Ids{3, 9}));
  EXPECT_EQ(find(u"dit-i*", full), (Ids{3, 9}));
  EXPECT_EQ(find(u"ferai dit-il", kDefaults.withCombine(SearchCombine::inOrder)), Ids{3});
  EXPECT_EQ(find(u"dit-il ferai", kDefaults.withCombine(SearchCombine::inOrder)), Ids{});
  EXPECT_EQ(find(u"ferai dit-il", kDefaults.withCombine(SearchCombine::phrase)), Ids{});
  EXPECT_EQ(find(u"ferai dit-il", kFolded.withCombine(SearchCombine::phrase)), Ids{3});
  // Verse 8 holds "dieu", "dit" and "il", but never "dit il" in a row: it is
  // no hit even where recall forms alone would decide.
  EXPECT_EQ(find(u"dieu dit-il", kFolded), Ids{});
  EXPECT_EQ(find(u"dieu dit", kFolded), (Ids{2, 8}));

  EXPECT_EQ(rangesIn(u"dit-il", kDefaults, 3), (std::vector<R>{{17, 23, 0}}));
  EXPECT_EQ(rangesIn(u"dit-il", kDefaults, 9), (std::vector<R>{{17, 23, 0}}));
  EXPECT_EQ(rangesIn(u"dit-il", punctuationIgnored, 10), (std::vector<R>{{3, 10, 0}}));
  EXPECT_EQ(rangesIn(u"*t-i*", full, 9), (std::vector<R>{{19, 22, 0}}));
  EXPECT_EQ(rangesIn(u"je dit-il", kDefaults, 3), (std::vector<R>{{2, 4, 0}, {17, 23, 1}}));
}

TEST(IndexSearchTest, BroadTermsAreTestedOnTheCandidatesOfOthers) {
  std::vector<VerseInput> inputs;
  char buffer[32];
  for (int i = 0; i < 40; ++i) {
    std::snprintf(buffer, sizeof buffer, "pa%02d qb%02d", i, i);
    inputs.push_back({i, "1:1:1", std::u16string(buffer, buffer + std::char_traits<char>::length(buffer))});
  }
  inputs.push_back({40, "1:1:1", u"pa05 zz"});
  const EditionIndex index = EditionIndex::build("X", "", std::move(inputs));
  const ParsedTerm pa{u"pa", u"pa", SearchAffix::prefix, u"pa*"};
  const ParsedTerm pa1{u"pa1", u"pa1", SearchAffix::prefix, u"pa1*"};
  ASSERT_EQ(index.matchingWords(pa).size(), 40u);
  ASSERT_EQ(index.matchingWords(pa1).size(), 10u);
  Ids all;
  for (int i = 0; i < 40; ++i) all.push_back(i);
  for (const TextSearchOptions& o : {kDefaults, kFolded}) {
    EXPECT_EQ(idsOf(searchIndex(index, u"pa* qb1*", o)), (Ids{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(idsOf(searchIndex(index, u"qb* pa*", o)), all);  // no narrow term: the first is expanded
    EXPECT_EQ(idsOf(searchIndex(index, u"pa* zz", o)), Ids{40});
    EXPECT_EQ(idsOf(searchIndex(index, u"pa0* *05", o)), (Ids{5, 40}));
    EXPECT_EQ(idsOf(searchIndex(index, u"pa0* *05 qb*", o)), Ids{5});
  }
}

// Verses as pasted text meets them: marks right after a word, before it and
// between two words, curly quotes among them.
const EditionIndex& markedEdition() {
  static const EditionIndex index = [] {
    const std::u16string texts[] = {
        u"And upon every high tower, and upon every fenced wall,",          // 0
        u"And he answered and said unto them, I will also ask you;",        // 1
        u"God said, “Let there be light,” and there was light.",          // 2
        u"Praise the LORD; for the LORD is good:",                          // 3
        u"the LORD said unto Moses",                                        // 4
        u"he remembereth them: he forgetteth not the cry of the humble.",  // 5
        u"them he forgetteth not",                                          // 6
        u"(and the tower) and, upon",                                       // 7
    };
    std::vector<VerseInput> inputs;
    for (const std::u16string& text : texts) {
      const int id = static_cast<int>(inputs.size());
      inputs.push_back({id, "1:1:" + std::to_string(id + 1), text});
    }
    return EditionIndex::build("KJV", "1", std::move(inputs));
  }();
  return index;
}

TEST(IndexSearchTest, MarksTypedWithTheWordsAreComparedWithTheVersesMarks) {
  const TextSearchOptions phrase = kDefaults.withCombine(SearchCombine::phrase);
  const TextSearchOptions inOrder = kDefaults.withCombine(SearchCombine::inOrder);
  const TextSearchOptions ignored = kDefaults.withIgnorePunctuation(true);
  struct Case {
    std::u16string query;
    TextSearchOptions options;
    Ids ids;
  };
  const Case cases[] = {
      // A mark typed after a word must follow it in the verse, with no white
      // space between; more marks may follow in the verse.
      {u"said unto them, I", kDefaults, {1}},
      {u"them,", kDefaults, {1}},
      {u"them:", kDefaults, {5}},
      {u"them;", kDefaults, {}},  // the verse has another mark
      {u"LORD;", kDefaults, {3}},
      {u"LORD", kDefaults, {3, 4}},
      {u"light,", kDefaults, {2}},
      {u"light,”", kDefaults, {2}},
      {u"light”", kDefaults, {}},  // the verse's marks begin with the comma
      {u"every,", kDefaults, {}},  // a mark where the verse has none
      {u"God, said", kDefaults, {}},
      // Marks before a word the same way; curly quotes are marks like any other.
      {u"“Let there be light,”", kDefaults, {2}},
      {u"“there", kDefaults, {}},
      {u"(and", kDefaults, {7}},
      {u"tower)", kDefaults, {7}},
      // The marks of the quoted word and of the wildcards are the query's own.
      {u"\"them,\" unto", kDefaults, {1}},
      {u"*ower,", kDefaults, {0}},
      {u"*ower)", kDefaults, {7}},
      {u", ;", kDefaults, {}},
      // In a phrase, the marks typed between two words, on either word or
      // alone, are what the verse's gap must hold, white space aside.
      {u"\"high tower, and upon\"", kDefaults, {0}},
      {u"high tower, and upon", phrase, {0}},
      {u"\"tower ,and\"", kDefaults, {0}},
      {u"\"tower , and\"", kDefaults, {0}},
      {u"\"tower; and\"", kDefaults, {}},
      {u"\"tower and\"", kDefaults, {}},
      {u"\"said, “Let\"", kDefaults, {2}},
      {u"\"said “Let\"", kDefaults, {}},  // the gap holds a comma as well
      {u"\"light,” and\"", kDefaults, {2}},
      {u"\"them he forgetteth not\"", kDefaults, {6}},
      {u"\"them: he forgetteth not\"", kDefaults, {5}},
      {u"\"(and the tower)\"", kDefaults, {7}},
      {u"\"every fenced wall,\"", kDefaults, {0}},
      {u"\"every fenced wall;\"", kDefaults, {}},
      // In order, a gap typed with marks ties its two words together as in a
      // phrase; words typed without one may still lie apart.
      {u"tower, and", inOrder, {0}},
      {u"and, upon", inOrder, {7}},
      {u"upon, wall", inOrder, {}},
      {u"tower upon", inOrder, {0, 7}},
      {u"the LORD; for", inOrder, {3}},
      {u"the LORD, for", inOrder, {}},
      // With punctuation ignored, marks make no difference.
      {u"them;", ignored, {1, 5, 6}},
      {u"\"tower; and\"", ignored, {0, 7}},
      {u"tower, and", ignored.withCombine(SearchCombine::inOrder), {0, 7}},
  };
  for (const Case& c : cases) {
    const std::u16string query = normalizeSearchQuery(c.query);
    EXPECT_EQ(idsOf(searchIndex(markedEdition(), query, c.options)), c.ids) << std::string(query.begin(), query.end());
  }
}

TEST(IndexSearchTest, MarksTypedWithTheWordsLeaveHighlightsOnTheWords) {
  const auto rangesOf = [](std::u16string_view query, const TextSearchOptions& options) {
    const std::vector<IndexHit> hits = searchIndex(markedEdition(), query, options);
    return hits.size() == 1 ? hits.front().highlights : std::vector<R>{};
  };
  // Only the occurrence with the typed mark matches, and only its letters are covered.
  EXPECT_EQ(rangesOf(u"LORD;", kDefaults), (std::vector<R>{{11, 15, 0}}));
  EXPECT_EQ(rangesOf(u"“Let light,”", kDefaults), (std::vector<R>{{11, 14, 0}, {24, 29, 1}}));
  EXPECT_EQ(rangesOf(u"\"high tower, and upon\"", kDefaults), (std::vector<R>{{15, 35, -1}}));
  EXPECT_EQ(rangesOf(u"\"“Let there\"", kDefaults), (std::vector<R>{{11, 20, -1}}));
}

TEST(IndexSearchTest, IndexReadFromTheCacheSearchesBeforeItHasItsTexts) {
  const EditionIndex loaded = EditionIndex::fromStored(test::storedIndexOf(edition()));
  // Recall forms are all a fully folded search needs; the whole token is
  // highlighted since its letters cannot be placed.
  const std::vector<IndexHit> hits = searchIndex(loaded, u"comm", kFolded);
  ASSERT_EQ(idsOf(hits), (Ids{0, 4, 5}));
  EXPECT_EQ(hits[0].highlights, (std::vector<R>{{3, 15, 0}}));
  EXPECT_EQ(idsOf(searchIndex(loaded, u"comm", kDefaults)), Ids{});
  EXPECT_EQ(idsOf(searchIndex(loaded, u"au commencement", kFolded.withCombine(SearchCombine::phrase))), (Ids{0, 4, 5}));
}

}  // namespace
}  // namespace lumenar
