#include "core/search/engine/index.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "core/base/error.h"
#include "core/base/prefault.h"
#include "core/base/side_by_side.h"
#include "core/search/engine/normalize.h"
#include "core/search/engine/text_tables.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumenar {

namespace {

// Folded words to their first-seen numbers while an index is built: open
// addressing over one flat table, so that the ~800,000 look-ups of a whole
// Bible allocate nothing but the words themselves.
class WordDictionary {
 public:
  std::uint32_t intern(std::u16string_view word) {
    if ((words_.size() + 1) * 2 > slots_.size()) grow();
    const std::uint64_t h = hash(word);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::size_t>(h) & mask;
    while (slots_[i] != 0) {
      const std::uint32_t id = slots_[i] - 1;
      if (hashes_[id] == h && words_[id] == word) return id;
      i = (i + 1) & mask;
    }
    const auto id = static_cast<std::uint32_t>(words_.size());
    words_.emplace_back(word);
    hashes_.push_back(h);
    slots_[i] = id + 1;
    return id;
  }

  std::vector<std::u16string>& words() { return words_; }

 private:
  static std::uint64_t hash(std::u16string_view word) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char16_t c : word) {
      h ^= c;
      h *= 1099511628211ull;
    }
    return h ^ (h >> 29);
  }

  void grow() {
    const std::size_t size = slots_.empty() ? 4096 : slots_.size() * 2;
    slots_.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::uint32_t id = 0; id < words_.size(); ++id) {
      std::size_t i = static_cast<std::size_t>(hashes_[id]) & mask;
      while (slots_[i] != 0) i = (i + 1) & mask;
      slots_[i] = id + 1;
    }
  }

  std::vector<std::u16string> words_;
  std::vector<std::uint64_t> hashes_;
  std::vector<std::uint32_t> slots_;
};

// Posting lists from the tokens: each verse once per word, in ascending order
// since verses are visited in id order. Two passes over the tokens: counts,
// then placement into one flat list. Both are written without branches on
// whether a word is new to its verse, which no predictor could guess, and
// keep a word's last verse beside its count or cursor, one load for both.
// `counted` holds the counts when a reader made them on its way.
void fillPostings(EditionIndex::Lexicon& lexicon, const EditionIndex::TokenTable& table,
                  std::vector<WordVerseCount> counted = {}) {
  const std::size_t wordCount = lexicon.sortedWords.size();
  const std::size_t verseCount = table.verseStarts.empty() ? 0 : table.verseStarts.size() - 1;
  const StoredIndexToken* tokens = table.tokens.data();
  const std::uint32_t* verseStarts = table.verseStarts.data();
  // Per word its last verse and the count, then the cursor.
  std::vector<WordVerseCount> state = std::move(counted);
  if (state.size() != wordCount) {
    state.assign(wordCount, WordVerseCount{});
    for (std::uint32_t v = 0; v < verseCount; ++v) {
      const std::uint32_t end = verseStarts[v + 1];
      for (std::uint32_t t = verseStarts[v]; t < end; ++t) {
        WordVerseCount& s = state[tokens[t].word];
        s.verses += s.lastVerse != v;
        s.lastVerse = v;
      }
    }
  }
  std::vector<std::uint32_t>& starts = lexicon.postingStarts;
  starts.resize(wordCount + 1);
  std::uint32_t total = 0;
  for (std::size_t w = 0; w < wordCount; ++w) {
    starts[w] = total;
    total += state[w].verses;
    state[w] = {UINT32_MAX, starts[w]};
  }
  starts[wordCount] = total;
  // One spare slot takes the writes of words already posted for the verse.
  lexicon.postingIds.reserve(std::size_t{total} + 1);
  prefaultForWriting(lexicon.postingIds.data(), lexicon.postingIds.capacity() * sizeof(std::uint32_t));
  lexicon.postingIds.resize(std::size_t{total} + 1);
  std::uint32_t* ids = lexicon.postingIds.data();
  // Each word's next slot lies anywhere in the list: asking for it a few
  // tokens ahead keeps the writes from waiting on the cache.
  constexpr std::uint32_t kAhead = 16;
  const auto tokenCount = static_cast<std::uint32_t>(table.tokens.size());
  for (std::uint32_t v = 0; v < verseCount; ++v) {
    const std::uint32_t end = verseStarts[v + 1];
    for (std::uint32_t t = verseStarts[v]; t < end; ++t) {
      if (t + kAhead < tokenCount) __builtin_prefetch(ids + state[tokens[t + kAhead].word].verses, 1);
      WordVerseCount& s = state[tokens[t].word];
      const std::uint32_t fresh = s.lastVerse != v;
      const std::uint32_t keep = fresh - 1;  // all ones when the verse is posted already
      s.lastVerse = v;
      ids[(s.verses & ~keep) | (total & keep)] = v;
      s.verses += fresh;
    }
  }
  lexicon.postingIds.pop_back();
}

// Units 4k to 4k + 3 of a word read from its end, as one number, missing
// units as 0: when two such numbers differ, they order the reversed words as
// a full comparison would.
std::uint64_t reversedUnitsKey(std::u16string_view word, std::size_t k) {
  std::uint64_t key = 0;
  for (std::size_t i = 4 * k; i < 4 * k + 4; ++i) key = (key << 16) | (i < word.size() ? word[word.size() - 1 - i] : 0u);
  return key;
}

// The words ordered by their reversals without making them first: the last
// eight units decide almost every comparison, the rest are compared from
// the end in place.
void fillSuffixTables(EditionIndex::Lexicon& lexicon) {
  const std::vector<std::u16string>& words = lexicon.sortedWords;
  const std::size_t n = words.size();
  struct Entry {
    std::uint64_t last4;
    std::uint64_t before4;
    std::uint32_t id;
  };
  std::vector<Entry> order(n);
  for (std::size_t i = 0; i < n; ++i) {
    order[i] = {reversedUnitsKey(words[i], 0), reversedUnitsKey(words[i], 1), static_cast<std::uint32_t>(i)};
  }
  std::sort(order.begin(), order.end(), [&](const Entry& a, const Entry& b) {
    if (a.last4 != b.last4) return a.last4 < b.last4;
    if (a.before4 != b.before4) return a.before4 < b.before4;
    const std::u16string_view x = words[a.id];
    const std::u16string_view y = words[b.id];
    return std::lexicographical_compare(x.rbegin(), x.rend(), y.rbegin(), y.rend());
  });
  lexicon.reversedWords.resize(n);
  lexicon.reversedWordIds.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::u16string& word = words[order[i].id];
    lexicon.reversedWords[i].assign(word.rbegin(), word.rend());
    lexicon.reversedWordIds[i] = order[i].id;
  }
}

// The posting lists and the suffix tables read the words and write parts of
// the lexicon of their own: the suffix tables are made beside the postings.
void fillLexiconTables(EditionIndex::Lexicon& lexicon, const EditionIndex::TokenTable& table,
                       std::vector<WordVerseCount> counted = {}) {
  runSideBySide([&] { fillSuffixTables(lexicon); }, [&] { fillPostings(lexicon, table, std::move(counted)); });
}

// The views of a build's or a loaded index's own strings.
void viewOwnTexts(EditionIndex::VerseTexts& texts) {
  texts.refs.assign(texts.ownRefs.begin(), texts.ownRefs.end());
  texts.texts.assign(texts.ownTexts.begin(), texts.ownTexts.end());
}

void viewBlock(EditionIndex::VerseTexts& texts) {
  const VerseTextBlock& b = texts.block;
  texts.refs.resize(b.size());
  texts.texts.resize(b.size());
  for (std::size_t v = 0; v < b.size(); ++v) {
    texts.refs[v] = b.ref(v);
    texts.texts[v] = b.text(v);
  }
}

// Two stretches of UTF-16 units in which, by the tables, every unit is plain
// (of the grapheme class "other" and no apostrophe) but one: printable ASCII
// but the apostrophe, and U+00A0 to U+024F (Latin-1 signs and the Latin
// letters) but the soft hyphen. A stretch the tables do not confirm is left
// out. A verse made only of such units needs no closer look at its tokens,
// and eight units are tested at once.
struct PlainStretches {
  struct Stretch {
    char16_t from;
    char16_t to;  // inclusive
    char16_t except;
    bool confirmed;
  };
  Stretch ascii{0x20, 0x7E, u'\'', false};
  Stretch latin{0xA0, 0x24F, 0xAD, false};

  explicit PlainStretches(const SearchTextTables& tables) {
    constexpr std::uint8_t kNotPlain = SearchTextTables::kClassMask | SearchTextTables::kApostrophe;
    for (Stretch* stretch : {&ascii, &latin}) {
      stretch->confirmed = true;
      for (char16_t c = stretch->from; c <= stretch->to; ++c) {
        if (c != stretch->except && (tables.flags(c) & kNotPlain) != 0) stretch->confirmed = false;
      }
    }
  }

  static bool within(const Stretch& s, char16_t c) { return s.confirmed && c >= s.from && c <= s.to && c != s.except; }

  // True when every unit of the text lies in a confirmed stretch.
  bool covers(std::u16string_view text) const {
    std::size_t i = 0;
#if defined(__SSE2__)
    // Unsigned a < b is signed (a ^ 0x8000) < (b ^ 0x8000). An unconfirmed
    // stretch has no span and takes nothing.
    struct Lanes {
      __m128i from;
      __m128i span;
      __m128i except;
    };
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    const auto lanes = [&](const Stretch& s) {
      return Lanes{_mm_set1_epi16(static_cast<short>(s.from)),
                   _mm_set1_epi16(static_cast<short>((s.confirmed ? s.to + 1 - s.from : 0) ^ 0x8000)),
                   _mm_set1_epi16(static_cast<short>(s.except))};
    };
    const Lanes a = lanes(ascii);
    const Lanes l = lanes(latin);
    const auto inside = [&](__m128i x, const Lanes& s) {
      const __m128i within = _mm_cmplt_epi16(_mm_xor_si128(_mm_sub_epi16(x, s.from), bias), s.span);
      return _mm_andnot_si128(_mm_cmpeq_epi16(x, s.except), within);
    };
    for (; i + 8 <= text.size(); i += 8) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
      if (_mm_movemask_epi8(_mm_or_si128(inside(x, a), inside(x, l))) != 0xFFFF) return false;
    }
#endif
    for (; i < text.size(); ++i) {
      if (!within(ascii, text[i]) && !within(latin, text[i])) return false;
    }
    return true;
  }
};

const PlainStretches& plainStretches() {
  static const PlainStretches stretches(SearchTextTables::get());
  return stretches;
}

// The shape of every token. Units of the grapheme class "other" never join
// one another, so a surface made of them alone, without an apostrophe, has
// the plain shape at a glance; only the rest is looked at closely. With
// `tokensMustFit`, a token that does not lie within its verse text makes the
// answer false. A block's verses were sorted into plain or not as they were
// appended.
bool fillTokenShapes(EditionIndex::VerseTexts& texts, const EditionIndex::TokenTable& table, bool tokensMustFit,
                     const VerseTextBlock* block = nullptr) {
  const SearchTextTables& tables = SearchTextTables::get();
  static_assert(static_cast<int>(GraphemeClass::other) == 0);
  const bool plainNeverJoins = !tables.mayJoin(u'a', u'a') && tables.graphemeClass(u'a') == GraphemeClass::other;
  const PlainStretches& stretches = plainStretches();
  constexpr std::uint8_t kNotPlain = SearchTextTables::kClassMask | SearchTextTables::kApostrophe;
  texts.tokenShapes.assign(table.tokens.size(), 0);
  std::uint8_t* shapes = texts.tokenShapes.data();
  const StoredIndexToken* tokens = table.tokens.data();
  const std::size_t verseCount = std::min(texts.texts.size(), table.verseStarts.size() - 1);
  // Per verse, the number of units that are not plain before each offset: a
  // token is plain when the count does not change across it. One pass over
  // the text instead of a short loop per token, whose exits no predictor
  // could guess.
  std::vector<std::uint32_t> notPlainBefore;
  for (std::size_t v = 0; v < verseCount; ++v) {
    const std::u16string_view text = texts.texts[v];
    const std::size_t n = text.size();
    const std::uint32_t first = table.verseStarts[v];
    const std::uint32_t last = table.verseStarts[v + 1];
    bool fits = true;
    if (!table.verseReach.empty()) {
      fits = table.verseReach[v] <= n;
    } else {
      for (std::uint32_t t = first; t < last; ++t) fits &= (tokens[t].start < tokens[t].end) & (tokens[t].end <= n);
    }
    if (!fits && tokensMustFit) return false;
    if (plainNeverJoins && (block ? block->isPlain(v) : stretches.covers(text))) continue;
    notPlainBefore.resize(n + 1);
    std::uint32_t count = 0;
    for (std::size_t u = 0; u < n; ++u) {
      notPlainBefore[u] = count;
      count += (tables.flags(text[u]) & kNotPlain) != 0;
    }
    notPlainBefore[n] = count;
    if (count == 0 && plainNeverJoins) continue;
    for (std::uint32_t t = first; t < last; ++t) {
      const StoredIndexToken& token = tokens[t];
      if (!(token.start < token.end && token.end <= n)) continue;
      if (notPlainBefore[token.end] == notPlainBefore[token.start] && plainNeverJoins) continue;
      shapes[t] = tokenShapeOf(text.substr(token.start, token.end - token.start));
    }
  }
  return true;
}

std::size_t lowerBound(const std::vector<std::u16string>& list, std::u16string_view key) {
  std::size_t low = 0;
  std::size_t high = list.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (std::u16string_view(list[middle]) < key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

// The stretch of a sorted list whose entries begin with `prefix`.
std::pair<std::size_t, std::size_t> prefixRange(const std::vector<std::u16string>& list, std::u16string_view prefix) {
  const std::size_t low = lowerBound(list, prefix);
  if (prefix.back() == 0xFFFF) return {low, list.size()};
  // The smallest text above every text that begins with the prefix.
  std::u16string upper(prefix);
  ++upper.back();
  return {low, lowerBound(list, upper)};
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

EditionIndex::EditionIndex()
    : lexicon_(std::make_shared<Lexicon>(Lexicon{{}, {0}, {}, {}, {}})),
      tokens_(std::make_shared<TokenTable>(TokenTable{{0}, {}, {}})),
      texts_(std::make_shared<VerseTexts>()) {}

EditionIndex::EditionIndex(std::string bibleAbbr, std::string bibleVersion, std::shared_ptr<const Lexicon> lexicon,
                           std::shared_ptr<const TokenTable> tokens, std::shared_ptr<const VerseTexts> texts)
    : bibleAbbr_(std::move(bibleAbbr)),
      bibleVersion_(std::move(bibleVersion)),
      lexicon_(std::move(lexicon)),
      tokens_(std::move(tokens)),
      texts_(std::move(texts)) {}

EditionIndex EditionIndex::build(std::string bibleAbbr, std::string bibleVersion, std::vector<VerseInput> inputs) {
  std::size_t textUnits = 0;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (inputs[i].id != static_cast<int>(i)) {
      throw InvalidArgumentError("verse inputs must carry the ids 0, 1, 2, ... in list order");
    }
    textUnits += inputs[i].text.size();
  }

  auto table = std::make_shared<TokenTable>();
  auto texts = std::make_shared<VerseTexts>();
  table->verseStarts.reserve(inputs.size() + 1);
  table->tokens.reserve(textUnits / 5 + 16);
  texts->ownRefs.reserve(inputs.size());
  texts->ownTexts.reserve(inputs.size());

  WordDictionary dictionary;
  struct Collect final : VerseTokenSink {
    WordDictionary* dictionary;
    StoredTokenList* tokens;
    void token(std::u16string_view folded, int start, int end) override {
      tokens->push_back(
          {dictionary->intern(folded), static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end)});
    }
  } collect;
  collect.dictionary = &dictionary;
  collect.tokens = &table->tokens;
  for (VerseInput& input : inputs) {
    table->verseStarts.push_back(static_cast<std::uint32_t>(table->tokens.size()));
    tokenizeVerseInto(input.text, collect);
    texts->ownRefs.push_back(std::move(input.ref));
    texts->ownTexts.push_back(std::move(input.text));
  }
  table->verseStarts.push_back(static_cast<std::uint32_t>(table->tokens.size()));
  viewOwnTexts(*texts);

  // Number the words in sorted order and renumber the tokens.
  std::vector<std::u16string>& words = dictionary.words();
  std::vector<std::uint32_t> order(words.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return words[a] < words[b]; });
  std::vector<std::uint32_t> rank(words.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
  for (StoredIndexToken& t : table->tokens) t.word = rank[t.word];

  auto lexicon = std::make_shared<Lexicon>();
  lexicon->sortedWords.reserve(words.size());
  for (const std::uint32_t id : order) lexicon->sortedWords.push_back(std::move(words[id]));
  fillLexiconTables(*lexicon, *table);
  fillTokenShapes(*texts, *table, false);
  return EditionIndex(std::move(bibleAbbr), std::move(bibleVersion), std::move(lexicon), std::move(table),
                      std::move(texts));
}

namespace {

// The token table of a stored index, with the reach of each verse worked out
// when the file did not carry it for these verses.
std::shared_ptr<EditionIndex::TokenTable> tokenTableOf(StoredIndex& stored) {
  auto table = std::make_shared<EditionIndex::TokenTable>();
  table->verseStarts = std::move(stored.verseStarts);
  table->tokens = std::move(stored.tokens);
  table->verseReach = std::move(stored.verseReach);
  if (table->verseStarts.empty()) table->verseStarts.push_back(0);
  // What the reader did not work out, or worked out for other verses.
  if (table->verseReach.size() + 1 != table->verseStarts.size()) {
    const std::size_t verses = table->verseStarts.size() - 1;
    table->verseReach.assign(verses, 0);
    for (std::size_t v = 0; v < verses; ++v) {
      for (std::uint32_t t = table->verseStarts[v]; t < table->verseStarts[v + 1]; ++t) {
        const StoredIndexToken& token = table->tokens[t];
        table->verseReach[v] = std::max(table->verseReach[v], token.start < token.end ? token.end : kNoTextFits);
      }
    }
  }
  return table;
}

}  // namespace

EditionIndex EditionIndex::fromStored(StoredIndex stored) {
  std::shared_ptr<TokenTable> table = tokenTableOf(stored);
  auto lexicon = std::make_shared<Lexicon>();
  lexicon->sortedWords = std::move(stored.sortedWords);
  fillLexiconTables(*lexicon, *table, std::move(stored.wordVerseCounts));
  return EditionIndex(std::move(stored.bibleAbbr), std::move(stored.bibleVersion), std::move(lexicon),
                      std::move(table), std::make_shared<VerseTexts>());
}

std::optional<EditionIndex> EditionIndex::fromStoredWithTexts(StoredIndex stored, VerseTextBlock texts) {
  std::shared_ptr<TokenTable> table = tokenTableOf(stored);
  if (texts.size() != table->verseStarts.size() - 1) return std::nullopt;
  auto verseTexts = std::make_shared<VerseTexts>();
  verseTexts->block = std::move(texts);
  viewBlock(*verseTexts);
  auto lexicon = std::make_shared<Lexicon>();
  lexicon->sortedWords = std::move(stored.sortedWords);
  // Both only read the token table, and each writes a part of its own.
  bool fit = false;
  runSideBySide([&] { fit = fillTokenShapes(*verseTexts, *table, true, &verseTexts->block); },
                [&] { fillLexiconTables(*lexicon, *table, std::move(stored.wordVerseCounts)); });
  if (!fit) return std::nullopt;
  return EditionIndex(std::move(stored.bibleAbbr), std::move(stored.bibleVersion), std::move(lexicon),
                      std::move(table), std::move(verseTexts));
}

EditionIndex EditionIndex::withVerses(const std::vector<IndexedVerse>& verses) const {
  auto table = std::make_shared<TokenTable>();
  auto texts = std::make_shared<VerseTexts>();
  table->verseStarts.reserve(verses.size() + 1);
  for (std::size_t i = 0; i < verses.size(); ++i) {
    const IndexedVerse& v = verses[i];
    if (v.id != static_cast<int>(i)) throw InvalidArgumentError("an indexed verse must sit at the position of its id");
    table->verseStarts.push_back(static_cast<std::uint32_t>(table->tokens.size()));
    for (const IndexToken& t : v.tokens) {
      const auto word = wordIndex(t.folded);
      if (!word) throw InvalidArgumentError("a token's word is not in the index dictionary");
      if (t.start < 0 || t.end < t.start) throw InvalidArgumentError("a token's offsets are out of order");
      table->tokens.push_back({*word, static_cast<std::uint32_t>(t.start), static_cast<std::uint32_t>(t.end)});
    }
    texts->ownRefs.push_back(v.ref);
    texts->ownTexts.push_back(v.original);
  }
  table->verseStarts.push_back(static_cast<std::uint32_t>(table->tokens.size()));
  viewOwnTexts(*texts);
  fillTokenShapes(*texts, *table, false);
  return EditionIndex(bibleAbbr_, bibleVersion_, lexicon_, std::move(table), std::move(texts));
}

std::optional<EditionIndex> EditionIndex::withVerseTexts(std::vector<std::string> refs,
                                                         std::vector<std::u16string> texts) const {
  const std::size_t n = verseCount();
  if (refs.size() != n || texts.size() != n) return std::nullopt;
  auto verseTexts = std::make_shared<VerseTexts>();
  verseTexts->ownRefs = std::move(refs);
  verseTexts->ownTexts = std::move(texts);
  viewOwnTexts(*verseTexts);
  if (!fillTokenShapes(*verseTexts, *tokens_, true)) return std::nullopt;
  return EditionIndex(bibleAbbr_, bibleVersion_, lexicon_, tokens_, std::move(verseTexts));
}

std::optional<EditionIndex> EditionIndex::withVerseTexts(VerseTextBlock block) const {
  if (block.size() != verseCount()) return std::nullopt;
  auto verseTexts = std::make_shared<VerseTexts>();
  verseTexts->block = std::move(block);
  viewBlock(*verseTexts);
  if (!fillTokenShapes(*verseTexts, *tokens_, true, &verseTexts->block)) return std::nullopt;
  return EditionIndex(bibleAbbr_, bibleVersion_, lexicon_, tokens_, std::move(verseTexts));
}

// ---------------------------------------------------------------------------
// Verse text blocks

void VerseTextBlock::reserve(std::size_t verses, std::size_t textUnits, std::size_t refBytes) {
  refs_.reserve(refBytes);
  refEnds_.reserve(verses);
  plain_.reserve(verses);
  prefaultForWriting(refs_.data(), refs_.capacity());
  prefaultForWriting(refEnds_.data(), refEnds_.capacity() * sizeof(std::size_t));
  if (textOwner_) {
    borrowed_.reserve(verses);
    prefaultForWriting(borrowed_.data(), borrowed_.capacity() * sizeof(std::u16string_view));
    return;
  }
  texts_.reserve(textUnits);
  textEnds_.reserve(verses);
  prefaultForWriting(texts_.data(), texts_.capacity() * sizeof(char16_t));
  prefaultForWriting(textEnds_.data(), textEnds_.capacity() * sizeof(std::size_t));
}

void VerseTextBlock::append(std::string_view ref, std::u16string_view text) {
  refs_.append(ref);
  refEnds_.push_back(refs_.size());
  if (textOwner_) {
    borrowed_.push_back(text);
  } else {
    texts_.append(text);
    textEnds_.push_back(texts_.size());
  }
  plain_.push_back(plainStretches().covers(text));
}

std::string_view VerseTextBlock::ref(std::size_t i) const {
  const std::size_t from = i == 0 ? 0 : refEnds_[i - 1];
  return std::string_view(refs_).substr(from, refEnds_[i] - from);
}

std::u16string_view VerseTextBlock::text(std::size_t i) const {
  if (textOwner_) return borrowed_[i];
  const std::size_t from = i == 0 ? 0 : textEnds_[i - 1];
  return std::u16string_view(texts_).substr(from, textEnds_[i] - from);
}

// ---------------------------------------------------------------------------
// Access

std::size_t EditionIndex::verseCount() const {
  return tokens_->verseStarts.empty() ? 0 : tokens_->verseStarts.size() - 1;
}

std::size_t EditionIndex::tokenCount() const { return tokens_->tokens.size(); }

bool EditionIndex::hasVerseTexts() const { return texts_->texts.size() == verseCount(); }

std::string_view EditionIndex::verseRef(std::size_t id) const {
  return id < texts_->refs.size() ? std::string_view(texts_->refs[id]) : std::string_view();
}

std::u16string_view EditionIndex::verseText(std::size_t id) const {
  return id < texts_->texts.size() ? std::u16string_view(texts_->texts[id]) : std::u16string_view();
}

std::span<const StoredIndexToken> EditionIndex::storedTokens(std::size_t id) const {
  if (id >= verseCount()) return {};
  const auto& t = *tokens_;
  return std::span<const StoredIndexToken>(t.tokens.data() + t.verseStarts[id],
                                           t.verseStarts[id + 1] - t.verseStarts[id]);
}

IndexTokenRef EditionIndex::tokenRef(std::size_t id, std::size_t tokenIndex) const {
  const StoredIndexToken& t = storedTokens(id)[tokenIndex];
  const std::u16string_view text = verseText(id);
  std::u16string_view surface;
  if (t.end <= text.size() && t.start < t.end) surface = text.substr(t.start, t.end - t.start);
  return IndexTokenRef(lexicon_->sortedWords[t.word], surface, static_cast<int>(t.start), static_cast<int>(t.end));
}

IndexedVerse EditionIndex::verse(std::size_t id) const {
  IndexedVerse v;
  v.id = static_cast<int>(id);
  v.ref = std::string(verseRef(id));
  v.original = std::u16string(verseText(id));
  const std::size_t count = storedTokens(id).size();
  v.tokens.reserve(count);
  for (std::size_t i = 0; i < count; ++i) v.tokens.push_back(tokenRef(id, i).toToken());
  return v;
}

std::vector<IndexedVerse> EditionIndex::verses() const {
  std::vector<IndexedVerse> out;
  out.reserve(verseCount());
  for (std::size_t id = 0; id < verseCount(); ++id) out.push_back(verse(id));
  return out;
}

const std::vector<std::u16string>& EditionIndex::sortedWords() const { return lexicon_->sortedWords; }

const std::vector<std::u16string>& EditionIndex::reversedWords() const { return lexicon_->reversedWords; }

std::optional<std::uint32_t> EditionIndex::wordIndex(std::u16string_view word) const {
  const auto& words = lexicon_->sortedWords;
  const std::size_t at = lowerBound(words, word);
  if (at < words.size() && words[at] == word) return static_cast<std::uint32_t>(at);
  return std::nullopt;
}

std::span<const std::uint32_t> EditionIndex::postingsOf(std::uint32_t wordIndex) const {
  const Lexicon& l = *lexicon_;
  if (wordIndex >= l.sortedWords.size()) return {};
  return std::span<const std::uint32_t>(l.postingIds.data() + l.postingStarts[wordIndex],
                                        l.postingStarts[wordIndex + 1] - l.postingStarts[wordIndex]);
}

std::span<const std::uint32_t> EditionIndex::postings(std::u16string_view word) const {
  const auto at = wordIndex(word);
  return at ? postingsOf(*at) : std::span<const std::uint32_t>();
}

std::u16string_view EditionIndex::reversedToWord(std::u16string_view reversed) const {
  const Lexicon& l = *lexicon_;
  const std::size_t at = lowerBound(l.reversedWords, reversed);
  if (at < l.reversedWords.size() && l.reversedWords[at] == reversed) return l.sortedWords[l.reversedWordIds[at]];
  return {};
}

std::vector<std::uint32_t> EditionIndex::matchingWordIndexes(std::u16string_view recall, SearchAffix affix) const {
  std::vector<std::uint32_t> out;
  if (recall.empty()) return out;
  const Lexicon& l = *lexicon_;
  switch (affix) {
    case SearchAffix::full:
      if (const auto at = wordIndex(recall)) out.push_back(*at);
      break;
    case SearchAffix::prefix: {
      const auto [low, high] = prefixRange(l.sortedWords, recall);
      for (std::size_t i = low; i < high; ++i) out.push_back(static_cast<std::uint32_t>(i));
      break;
    }
    case SearchAffix::infix:
      for (std::size_t i = 0; i < l.sortedWords.size(); ++i) {
        if (std::u16string_view(l.sortedWords[i]).find(recall) != std::u16string_view::npos) {
          out.push_back(static_cast<std::uint32_t>(i));
        }
      }
      break;
    case SearchAffix::suffix: {
      const std::u16string reversed(recall.rbegin(), recall.rend());
      const auto [low, high] = prefixRange(l.reversedWords, reversed);
      for (std::size_t i = low; i < high; ++i) out.push_back(l.reversedWordIds[i]);
      break;
    }
  }
  return out;
}

std::vector<std::u16string> EditionIndex::matchingWords(const ParsedTerm& term) const {
  std::vector<std::u16string> out;
  for (const std::uint32_t w : matchingWordIndexes(term.recall, term.affix)) out.push_back(lexicon_->sortedWords[w]);
  return out;
}

}  // namespace lumenar
