/*
 * Answers search requests against a catalog of editions held in memory. A query is normalised,
 * split into text and scope, then tried as a typed reference; only when no reference resolves does
 * it go to the word index of the service. Both paths build hits through hitFromVerse, drop those
 * outside the scope and end in finish. Verse and reference tables are built on first use for an
 * edition key and then kept. The verse table needs a loaded edition body, so an unread one is
 * first awaited through ensureIndex.
 */
#include "core/search/search_backend.h"

#include <algorithm>
#include <utility>

#include "core/formatting/reference_profile/reference_separator_vocabulary.h"
#include "core/base/utf16.h"
#include "core/search/engine/matcher.h"
#include "core/search/query_normalizer.h"
#include "core/search/reference_resolver.h"
#include "core/search/scope_directives.h"

namespace lumenar {
namespace {

SearchHit hitFromVerse(const std::shared_ptr<const BibleCatalog>& textOwner, const Verse& verse,
                       SharedList<std::int64_t> unifiedKeys, SharedList<SearchHighlightRange> highlights) {
  SearchHit hit;
  hit.internalKey = verse.key();
  hit.unifiedKeys = std::move(unifiedKeys);
  // A verse that its edition maps onto no usable unified key keeps its place
  // by its own key.
  hit.sortKey = hit.unifiedKeys.empty() ? hit.internalKey : hit.unifiedKeys.front();
  hit.book = verse.book;
  hit.chapter = verse.chapter;
  hit.verseStart = verse.verse;
  hit.verseEnd = verse.verse;
  hit.text = SharedVerseText::sharing(textOwner, verse.text);
  hit.highlights = std::move(highlights);
  return hit;
}

// When two verses share a unified key, the edition's own key decides, so their order does not
// depend on how the hits came in.
bool canonicalBefore(const SearchHit& a, const SearchHit& b) {
  if (a.sortKey != b.sortKey) return a.sortKey < b.sortKey;
  return a.internalKey < b.internalKey;
}

// Occurrences are counted from the hits handed in, which search has already filtered by scope:
// hits with 2, 1 and 1 highlights give 4.
SearchOutcome finish(std::chrono::steady_clock::time_point started, std::vector<SearchHit> hits,
                     SearchExecutionPath path) {
  SearchOutcome outcome;
  if (path == SearchExecutionPath::text) {
    for (const SearchHit& hit : hits) outcome.keywordOccurrences += static_cast<std::int64_t>(hit.highlights.size());
  }
  outcome.hits = std::move(hits);
  outcome.path = path;
  outcome.elapsed =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  return outcome;
}

}  // namespace

// textOwner_ copies the member catalog_, not the parameter, which has been moved from by then;
// catalog_ therefore has to be initialised first. Hits carry textOwner_ as the owner of the verse
// text they share.
InMemorySearchBackend::InMemorySearchBackend(BibleCatalog catalog, std::shared_ptr<LumenarService> service,
                                             std::vector<ReferenceProfile> referenceProfiles)
    : catalog_(std::move(catalog)),
      textOwner_(std::make_shared<const BibleCatalog>(catalog_)),
      service_(std::move(service)),
      referenceProfiles_(std::move(referenceProfiles)) {}

Task<SearchOutcome> InMemorySearchBackend::search(SearchRequest request) {
  const auto started = std::chrono::steady_clock::now();
  const OrmaxBible* edition = catalog_.byAbbr(request.editionAbbr);
  if (!edition) throw SearchException("Unknown edition \"" + request.editionAbbr + "\".");

  // The trimmed view is copied into a string that lives in the coroutine frame, so nothing depends
  // on the normaliser's result after this line.
  const std::u16string query(trimView(normalizeSearchQuery(request.query)));
  if (query.empty()) co_return finish(started, std::vector<SearchHit>{}, SearchExecutionPath::text);
  const std::vector<BibleBook>& books = catalog_.effectiveBooksFor(request.editionAbbr);
  ParsedSearchQuery parsed = parseSearchQuery(query, books);
  // A query with a scope and no words, such as "@NT", finds nothing rather than returning the
  // whole testament.
  if (trimView(parsed.text).empty()) co_return finish(started, std::vector<SearchHit>{}, SearchExecutionPath::text);
  // An edition whose body was not read yet is read on the worker with its
  // index, not here on the loop.
  if (!edition->bodyIsLoaded()) co_await service_->ensureIndex(*edition, textOwner_);

  const ReferenceTables& references = referenceTablesOf(request.editionAbbr, *edition);
  const auto keys = ReferenceHitResolver::resolve(parsed.text, *edition, references.vocabulary, *references.labels);

  std::vector<SearchHit> hits;
  // Resolved keys decide the path, not found verses. If keys resolve but the edition has none of
  // those verses, the outcome is an empty reference result, with no fallback to the word index.
  const SearchExecutionPath path = keys.empty() ? SearchExecutionPath::text : SearchExecutionPath::reference;
  if (path == SearchExecutionPath::reference) {
    for (const std::int64_t key : keys) {
      if (const Verse* verse = edition->getVerseByInternalKey(key)) {
        hits.push_back(hitFromVerse(textOwner_, *verse, edition->unifiedKeysForVerse(*verse), {}));
      }
    }
  } else {
    hits = co_await textSearch(*edition, parsed.text, request.options);
  }

  // The scope is applied to finished hits, so typed references are narrowed as well as text
  // matches. The test uses the book and chapter numbers of the verse itself, not its unified keys.
  if (parsed.scope.hasPredicate()) {
    std::erase_if(hits, [&](const SearchHit& hit) {
      return !parsed.scope.allowsVerse(hit.book, hit.chapter, hit.verseStart);
    });
  }
  // Typed references keep the order they were typed in.
  // Index hits come in verse-key order, which is canonical already unless
  // the edition remaps its verses.
  if (path == SearchExecutionPath::text && !std::is_sorted(hits.begin(), hits.end(), canonicalBefore)) {
    std::stable_sort(hits.begin(), hits.end(), canonicalBefore);
  }
  co_return finish(started, std::move(hits), path);
}

Task<std::vector<SearchHit>> InMemorySearchBackend::textSearch(const OrmaxBible& edition, std::u16string text,
                                                               TextSearchOptions options) {
  const std::string key = edition.meta().editionKey();
  co_await service_->ensureIndex(edition, textOwner_);
  const auto index = service_->indexFor(key);
  if (!index) co_return std::vector<SearchHit>{};
  const EditionVerses& cached = versesOf(key, edition);
  IndexHitList found = searchIndexHits(*index, text, options);
  // All highlight ranges stay in one vector and each hit shares a slice of it. With rangeStarts 0,
  // 2, 3 the first hit takes ranges 0 and 1 and the second takes range 2.
  const auto ranges = std::make_shared<const std::vector<SearchHighlightRange>>(std::move(found.ranges));
  std::vector<SearchHit> hits;
  hits.reserve(found.size());
  const std::vector<Verse>& verses = *cached.verses;
  for (std::size_t i = 0; i < found.size(); ++i) {
    const std::size_t id = found.verseIds[i];
    // Verse ids are positions in the edition's verse list; one beyond its end is skipped, since
    // unifiedStarts has no pair of entries for it either.
    if (id >= verses.size()) continue;
    const std::uint32_t keysFrom = cached.unifiedStarts[id];
    hits.push_back(hitFromVerse(
        textOwner_, verses[id],
        SharedList<std::int64_t>::sharing(cached.unifiedKeys, keysFrom, cached.unifiedStarts[id + 1] - keysFrom),
        SharedList<SearchHighlightRange>::sharing(ranges, found.rangeStarts[i],
                                                  found.rangeStarts[i + 1] - found.rangeStarts[i])));
  }
  co_return hits;
}

Task<void> InMemorySearchBackend::warmIndex(std::string editionKey) {
  const OrmaxBible* edition = catalog_.byAbbr(editionKey);
  if (!edition) co_return;
  // The worker starts on the index before the loop fills the verse table;
  // a body not read yet is read there, and the table filled once it is.
  Task<EditionIndex> index = service_->ensureIndex(*edition, textOwner_);
  // The answer is remembered because awaiting the index can change it: asked again afterwards, a
  // body read in the meantime would count as loaded and its table would stay unfilled.
  const bool loaded = edition->bodyIsLoaded();
  if (loaded) versesOf(editionKey, *edition);
  co_await std::move(index);
  if (!loaded) versesOf(editionKey, *edition);
}

bool InMemorySearchBackend::isIndexReady(std::string_view editionKey) const { return service_->isReady(editionKey); }

Task<void> InMemorySearchBackend::prepareIndexCachesInBackground() {
  std::vector<const OrmaxBible*> editions;
  for (const std::string& key : catalog_.editionIds()) {
    if (service_->isReady(key)) continue;
    if (const OrmaxBible* edition = catalog_.byAbbr(key)) editions.push_back(edition);
  }
  co_await service_->prepareIndexCachesInBackground(std::move(editions), textOwner_);
}

bool InMemorySearchBackend::takeRebuiltFromStaleCache(std::string_view editionKey) {
  return service_->takeRebuiltFromStaleCache(editionKey);
}

// Maps each verse position to its unified keys through one flat key list and a list of starts.
// Verses with 1, 0 and 2 keys give starts 0, 1, 1, 3, so the middle one gets an empty slice and
// sorts by its own key. The entry points at the edition's verse vector and is not refreshed by
// later calls, so the body must be loaded before the first one.
const InMemorySearchBackend::EditionVerses& InMemorySearchBackend::versesOf(const std::string& editionKey,
                                                                          const OrmaxBible& edition) {
  auto found = verseCache_.find(editionKey);
  if (found != verseCache_.end()) return found->second;
  EditionVerses entry;
  entry.verses = &edition.allVerses();
  entry.unifiedStarts.reserve(entry.verses->size() + 1);
  std::vector<std::int64_t> unifiedKeys;
  unifiedKeys.reserve(entry.verses->size());
  for (const Verse& verse : *entry.verses) {
    entry.unifiedStarts.push_back(static_cast<std::uint32_t>(unifiedKeys.size()));
    const auto keys = edition.unifiedKeysForVerse(verse);
    unifiedKeys.insert(unifiedKeys.end(), keys.begin(), keys.end());
  }
  // The closing start gives the last verse its end, so readers can take entry id + 1 without a
  // special case.
  entry.unifiedStarts.push_back(static_cast<std::uint32_t>(unifiedKeys.size()));
  entry.unifiedKeys = std::make_shared<const std::vector<std::int64_t>>(std::move(unifiedKeys));
  return verseCache_.emplace(editionKey, std::move(entry)).first->second;
}

// The profiles are put in order for the edition's language on the first call for a key; later
// calls return the stored tables.
const InMemorySearchBackend::ReferenceTables& InMemorySearchBackend::referenceTablesOf(const std::string& editionKey,
                                                                                     const OrmaxBible& edition) {
  auto found = referenceTables_.find(editionKey);
  if (found != referenceTables_.end()) return found->second;
  const auto profiles = orderReferenceProfilesForSearch(edition.meta().language, referenceProfiles_);
  ReferenceTables tables{std::make_unique<const BookLabelTable>(catalog_.effectiveBooksFor(editionKey)),
                         ReferenceSeparatorVocabulary::fromProfiles(profiles)};
  return referenceTables_.emplace(editionKey, std::move(tables)).first->second;
}

std::vector<SearchHit> sortedSearchHits(std::vector<SearchHit> hits, SearchHitSortMode mode) {
  switch (mode) {
    case SearchHitSortMode::resultsOrder:
      break;
    case SearchHitSortMode::canonicalAsc:
      std::stable_sort(hits.begin(), hits.end(), canonicalBefore);
      break;
    case SearchHitSortMode::canonicalDesc:
      // Swapping the arguments reverses the order and still gives false for equal hits, as a sort
      // comparison must. Equal hits therefore keep their incoming order, as in the ascending case.
      std::stable_sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) {
        return canonicalBefore(b, a);
      });
      break;
  }
  return hits;
}

}  // namespace lumenar
