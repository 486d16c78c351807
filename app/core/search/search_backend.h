#pragma once

// The search that a search tab runs: a query, an edition and the text
// options in, the matching verses of that edition out, as hits in their final
// order with the elapsed time, the path taken (typed reference or text) and
// the number of highlighted keyword occurrences.

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/base/error.h"
#include "core/bible_catalog/bible_catalog.h"
#include "core/bible_catalog/verse.h"
#include "core/formatting/reference_profile/reference_profile.h"
#include "core/formatting/reference_profile/reference_separator_vocabulary.h"
#include "core/search/book_label_table.h"
#include "core/search/highlight_range.h"
#include "core/search/lumenar_service.h"
#include "core/search/search_options.h"
#include "core/search/shared_list.h"
#include "core/search/shared_verse_text.h"
#include "core/state/task.h"

namespace lumenar {

struct SearchRequest {
  // The text as typed.
  std::u16string query{};
  // The edition key (BibleMeta::editionKey) of the edition to search.
  std::string editionAbbr{};
  TextSearchOptions options;

};

// One result verse. It holds no reference to its edition (the screen finds
// the edition again by the request's key) but shares the verse text with the
// catalog that loaded it, which it keeps alive; its unified keys and
// highlight ranges are stretches of blocks shared with the other hits.
struct SearchHit {
  // book × 1000000 + chapter × 1000 + verse in the searched edition.
  std::int64_t internalKey = 0;
  // The verse's first unified key, which places hits of every versification
  // on one canonical line (its verse key when it has no unified key).
  std::int64_t sortKey = 0;
  SharedList<std::int64_t> unifiedKeys{};
  std::int64_t book = 0;
  std::int64_t chapter = 0;
  std::int64_t verseStart = 0;
  // Every hit covers one verse: equal to verseStart.
  std::int64_t verseEnd = 0;
  SharedVerseText text{};
  // Empty on the reference path.
  SharedList<SearchHighlightRange> highlights{};

  bool operator==(const SearchHit&) const = default;
};

enum class SearchExecutionPath { reference, text };

enum class SearchHitSortMode { resultsOrder, canonicalAsc, canonicalDesc };

struct SearchOutcome {
  std::vector<SearchHit> hits{};
  std::chrono::microseconds elapsed{0};
  SearchExecutionPath path = SearchExecutionPath::text;
  std::int64_t keywordOccurrences = 0;
};

// A search error; its English message is shown unchanged.
class SearchException : public RuntimeError {
 public:
  using RuntimeError::RuntimeError;
  std::string message() const { return what(); }
  // "SearchException: <message>".
  std::string displayText() const override { return std::string("SearchException: ") + what(); }
};

class SearchBackend {
 public:
  virtual ~SearchBackend() = default;

  // Fails with SearchException "Unknown edition \"<key>\"." for an edition the
  // catalog does not hold, even for an empty query; index errors pass through.
  virtual Task<SearchOutcome> search(SearchRequest request) = 0;
  // Makes sure the edition's index exists; nothing for an unknown edition.
  virtual Task<void> warmIndex(std::string editionKey) = 0;
  virtual bool isIndexReady(std::string_view editionKey) const = 0;
  // Refreshes the cache files of every edition without a ready index.
  virtual Task<void> prepareIndexCachesInBackground() = 0;
  // True once after the edition's stale cache file was rebuilt.
  virtual bool takeRebuiltFromStaleCache(std::string_view editionKey) = 0;
};

class InMemorySearchBackend final : public SearchBackend {
 public:
  // Keeps its own copy of the profiles. The catalog's editions must outlive
  // the service. Hits share their verse texts with the catalog.
  InMemorySearchBackend(BibleCatalog catalog, std::shared_ptr<LumenarService> service,
                        std::vector<ReferenceProfile> referenceProfiles);

  Task<SearchOutcome> search(SearchRequest request) override;
  Task<void> warmIndex(std::string editionKey) override;
  bool isIndexReady(std::string_view editionKey) const override;
  Task<void> prepareIndexCachesInBackground() override;
  bool takeRebuiltFromStaleCache(std::string_view editionKey) override;

  const BibleCatalog& catalog() const { return catalog_; }
  const std::vector<ReferenceProfile>& referenceProfiles() const { return referenceProfiles_; }

 private:
  // An edition's verses by verse id, with their unified keys, so that a hit
  // is made from its verse id without looking the verse up.
  struct EditionVerses {
    const std::vector<Verse>* verses = nullptr;
    // Keys of verse i: unifiedKeys[unifiedStarts[i] .. unifiedStarts[i + 1]),
    // one block that the hits share.
    std::shared_ptr<const std::vector<std::int64_t>> unifiedKeys;
    std::vector<std::uint32_t> unifiedStarts;
  };

  // What reading a typed reference needs of an edition that does not change
  // between queries: its books' labels and the separators of the profiles
  // in the order its language gives them.
  struct ReferenceTables {
    std::unique_ptr<const BookLabelTable> labels;
    ReferenceSeparatorVocabulary vocabulary;
  };

  // Filled on first use of an edition, kept for the backend's life.
  const EditionVerses& versesOf(const std::string& editionKey, const OrmaxBible& edition);
  const ReferenceTables& referenceTablesOf(const std::string& editionKey, const OrmaxBible& edition);
  Task<std::vector<SearchHit>> textSearch(const OrmaxBible& edition, std::u16string text, TextSearchOptions options);

  BibleCatalog catalog_;
  // A copy of the catalog that the hits' texts hold on to: the verse texts
  // live as long as any copy of the catalog does.
  std::shared_ptr<const BibleCatalog> textOwner_;
  std::shared_ptr<LumenarService> service_;
  const std::vector<ReferenceProfile> referenceProfiles_;
  std::unordered_map<std::string, EditionVerses> verseCache_;
  std::unordered_map<std::string, ReferenceTables> referenceTables_;
};

// A new list of the same hits: `resultsOrder` as given; `canonicalAsc` by
// sort key, then verse key; `canonicalDesc` both descending.
std::vector<SearchHit> sortedSearchHits(std::vector<SearchHit> hits, SearchHitSortMode mode);

}  // namespace lumenar
