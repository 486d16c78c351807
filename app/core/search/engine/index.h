#pragma once

// The in-memory inverted index of one edition: its verses with their word
// tokens, the sorted dictionary of folded words, a posting list per word and
// the reversed dictionary for suffix look-up. Immutable once made, so any
// number of searches may read it at once; copies share everything.
//
// Tokens are kept as three integers each (word position, start, end), the
// same form as the cache file, so an index moves to and from the worker and
// the disk without rebuilding strings; surfaces are cut from the verse texts.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/overwrite_allocator.h"
#include "core/search/engine/models.h"
#include "core/search/search_options.h"

namespace lumenar {

// One token of an index: the position of its folded word in the sorted word
// list, and its offsets in the verse text (UTF-16 units, end exclusive).
struct StoredIndexToken {
  std::uint32_t word = 0;
  std::uint32_t start = 0;
  std::uint32_t end = 0;

  bool operator==(const StoredIndexToken&) const = default;
};

// An index's tokens in one list. A reader sizes it before decoding into it,
// so its new elements are left unwritten (see OverwriteAllocator).
using StoredTokenList = std::vector<StoredIndexToken, OverwriteAllocator<StoredIndexToken>>;

// How many verses hold a word, and the last of them, as a reader counts.
struct WordVerseCount {
  std::uint32_t lastVerse = UINT32_MAX;
  std::uint32_t verses = 0;
};

// What a verse's tokens need of its text when one of them ends where it
// starts or before: no text fits.
inline constexpr std::uint32_t kNoTextFits = UINT32_MAX;

// An index's words and tokens as a file keeps them: each distinct word once,
// each token as its word's position and its offsets. What a reader works out
// on its way may come along, sparing the index a pass over the tokens.
struct StoredIndex {
  std::string bibleAbbr;
  std::string bibleVersion;
  std::vector<std::u16string> sortedWords;
  std::vector<std::uint32_t> verseStarts;  // one per verse plus the end: tokens of verse i
  StoredTokenList tokens;                  // from verseStarts[i] to verseStarts[i + 1]
  // Per verse, the verse text length its tokens need (kNoTextFits for a
  // token that ends where it starts or before); empty when not worked out.
  std::vector<std::uint32_t> verseReach;
  // Per word of "sortedWords", how many verses hold it; empty when not
  // counted.
  std::vector<WordVerseCount> wordVerseCounts;
};

// The refs and texts of an edition's verses laid end to end, each kind in one
// string: how a loaded index gets its texts back with a few allocations
// rather than two per verse. Appending also notes which verses hold nothing
// but plain letters, digits, blanks and punctuation, whose tokens hydration
// then need not look at one by one.
//
// A block made with an owner borrows the texts instead: it keeps views of
// them and the owner, which keeps them alive and unchanged (a copy of the
// catalog that holds the edition), so that a loaded index copies no text.
class VerseTextBlock {
 public:
  VerseTextBlock() = default;
  explicit VerseTextBlock(std::shared_ptr<const void> textOwner) : textOwner_(std::move(textOwner)) {}

  void reserve(std::size_t verses, std::size_t textUnits, std::size_t refBytes);
  void append(std::string_view ref, std::u16string_view text);

  std::size_t size() const { return refEnds_.size(); }
  std::string_view ref(std::size_t i) const;
  std::u16string_view text(std::size_t i) const;
  bool isPlain(std::size_t i) const { return plain_[i]; }

 private:
  std::shared_ptr<const void> textOwner_;
  std::vector<std::u16string_view> borrowed_;
  std::string refs_;
  std::vector<std::size_t> refEnds_;
  std::u16string texts_;
  std::vector<std::size_t> textEnds_;
  std::vector<bool> plain_;
};

class EditionIndex {
 public:
  // A term is narrow when it is a whole word or matches at most this many
  // words; a broader one is tested on the candidates of the others instead.
  static constexpr std::size_t kNarrowWordLimit = 32;

  // An index of no verses, with empty key and version.
  EditionIndex();

  // Tokenises every verse. The inputs must carry the ids 0, 1, 2, ... in list
  // order; anything else throws std::invalid_argument.
  static EditionIndex build(std::string bibleAbbr, std::string bibleVersion, std::vector<VerseInput> inputs);

  // An index from its stored words and tokens: refs, verse texts and token
  // surfaces stay empty until withVerseTexts. Every token's word must lie
  // within the word list.
  static EditionIndex fromStored(StoredIndex stored);
  // fromStored followed by withVerseTexts(texts), the tokens' surfaces found
  // on a thread of their own while the word tables are made: none when the
  // counts differ or a token does not lie within its verse text.
  static std::optional<EditionIndex> fromStoredWithTexts(StoredIndex stored, VerseTextBlock texts);

  // The same words, postings and suffix tables with the given verses; a token
  // whose word is not in the dictionary, or a verse whose id is not its
  // position, throws std::invalid_argument.
  EditionIndex withVerses(const std::vector<IndexedVerse>& verses) const;

  // The same index with the refs and texts of its verses put back, sharing
  // everything else. None when the counts differ or a token does not lie
  // within its verse text.
  std::optional<EditionIndex> withVerseTexts(std::vector<std::string> refs,
                                             std::vector<std::u16string> texts) const;
  // The same from refs and texts laid end to end.
  std::optional<EditionIndex> withVerseTexts(VerseTextBlock block) const;

  const std::string& bibleAbbr() const { return bibleAbbr_; }
  const std::string& bibleVersion() const { return bibleVersion_; }

  std::size_t verseCount() const;
  std::size_t tokenCount() const;
  bool hasVerseTexts() const;
  std::string_view verseRef(std::size_t id) const;
  std::u16string_view verseText(std::size_t id) const;
  std::span<const StoredIndexToken> storedTokens(std::size_t id) const;
  IndexTokenRef tokenRef(std::size_t id, std::size_t tokenIndex) const;
  IndexedVerse verse(std::size_t id) const;
  std::vector<IndexedVerse> verses() const;

  const std::vector<std::u16string>& sortedWords() const;
  // Empty for a word that is not in the dictionary.
  std::span<const std::uint32_t> postings(std::u16string_view word) const;
  std::span<const std::uint32_t> postingsOf(std::uint32_t wordIndex) const;
  std::optional<std::uint32_t> wordIndex(std::u16string_view word) const;
  const std::vector<std::u16string>& reversedWords() const;
  // The word whose reversal this is; empty when there is none.
  std::u16string_view reversedToWord(std::u16string_view reversed) const;

  // The dictionary words that a term's recall form matches under its affix:
  // one word or none for full, the words that begin, contain or end with it
  // otherwise (suffix matches in the order of their reversals).
  std::vector<std::u16string> matchingWords(const ParsedTerm& term) const;
  std::vector<std::uint32_t> matchingWordIndexes(std::u16string_view recall, SearchAffix affix) const;

  struct Lexicon;
  struct TokenTable;
  struct VerseTexts;

  // The stores themselves, for the search and for writing the cache.
  const Lexicon& lexicon() const { return *lexicon_; }
  const TokenTable& tokenTable() const { return *tokens_; }
  const VerseTexts& verseTexts() const { return *texts_; }

 private:
  EditionIndex(std::string bibleAbbr, std::string bibleVersion, std::shared_ptr<const Lexicon> lexicon,
               std::shared_ptr<const TokenTable> tokens, std::shared_ptr<const VerseTexts> texts);

  std::string bibleAbbr_;
  std::string bibleVersion_;
  std::shared_ptr<const Lexicon> lexicon_;
  std::shared_ptr<const TokenTable> tokens_;
  std::shared_ptr<const VerseTexts> texts_;
};

struct EditionIndex::Lexicon {
  std::vector<std::u16string> sortedWords;
  std::vector<std::uint32_t> postingStarts;  // postings of word w: postingIds[postingStarts[w] .. [w + 1])
  std::vector<std::uint32_t> postingIds;
  std::vector<std::u16string> reversedWords;   // sorted
  std::vector<std::uint32_t> reversedWordIds;  // word index of each reversal
};

struct EditionIndex::TokenTable {
  std::vector<std::uint32_t> verseStarts;  // verse count + 1 entries
  StoredTokenList tokens;
  // Per verse, the text length its tokens need (kNoTextFits when one of
  // them is empty or reversed); read from a cache, empty after a build.
  std::vector<std::uint32_t> verseReach;
};

struct EditionIndex::VerseTexts {
  VerseTexts() = default;
  // The views below point into this very object.
  VerseTexts(const VerseTexts&) = delete;
  VerseTexts& operator=(const VerseTexts&) = delete;

  std::vector<std::string_view> refs;
  std::vector<std::u16string_view> texts;
  std::vector<std::uint8_t> tokenShapes;  // tokenShapeOf each token's surface, in token order

  // What the views see: a build keeps its inputs' own strings, a loaded
  // index gets its texts back as one block.
  std::vector<std::string> ownRefs;
  std::vector<std::u16string> ownTexts;
  VerseTextBlock block;
};

}  // namespace lumenar
