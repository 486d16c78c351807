/*
 * Merges layers of book records into one effective list and settles which book owns each
 * abbreviation. Merging starts from a copy of the default rows and lays the shared, own and other
 * editions' tables over it in that order, each step taking the previous result as its base.
 * Ownership is worked out afterwards from the original tables, because a merged record no longer
 * shows which layer an abbreviation came from. Comparisons of names, abbreviations and language
 * tags go through one lower-casing helper.
 */
#include "core/bible_catalog/effective_books.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/bible_catalog/default_book_table.h"
#include "core/ormax/ormax_text.h"
#include "core/base/utf16.h"

namespace lumenar {

namespace {

// Full Unicode lower case in the root locale; book names and abbreviations
// are nearly always ASCII, which skips the conversion.
std::string lowerCased(std::string_view text) {
  // The cast matters where char is signed: bytes of 0x80 and above would be negative there and
  // pass for ASCII.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::string out(text);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  }
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  // The root locale keeps the result the same on every machine; under Turkish rules "I" would
  // become a dotless i and keys would stop matching.
  u.toLower(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

// A list that takes an entry only when it is not empty and its lower-case form
// differs from those of the entries it has.
class UnionList {
 public:
  // Both vectors grow together, one holding the spelling as given and the other the form that is
  // compared.
  void add(std::string_view entry) {
    if (entry.empty()) return;
    std::string lower = lowerCased(entry);
    if (std::find(lowered_.begin(), lowered_.end(), lower) != lowered_.end()) return;
    lowered_.push_back(std::move(lower));
    items_.emplace_back(entry);
  }
  void addAll(const std::vector<std::string>& entries) {
    for (const auto& e : entries) add(e);
  }
  // Moves the entries out, so it has to be the last call on a list; test empty() before it.
  std::vector<std::string> take() { return std::move(items_); }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<std::string> items_;
  std::vector<std::string> lowered_;
};

// The key under which an abbreviation is owned: trimmed, lower-cased, without
// any white space and without a trailing run of ".", so "1 Jn.", "1jn" and
// " 1 JN " are one key.
std::string abbreviationOwnershipKey(std::string_view abbreviation) {
  const std::string lower = lowerCased(trimOrmaxText(abbreviation));
  std::string key;
  key.reserve(lower.size());
  std::size_t pos = 0;
  while (pos < lower.size()) {
    const std::size_t start = pos;
    // The decoder moves pos past what it read, which is what advances the loop. Bytes that don't
    // decode are copied into the key as they are.
    const auto c = decodeUtf8At(lower, pos);
    if (c && isTrimSpace(*c)) continue;
    key.append(lower, start, pos - start);
  }
  while (!key.empty() && key.back() == '.') key.pop_back();
  return key;
}

// Uid to book; of several books with one uid the last one stays.
std::unordered_map<std::int64_t, const BibleBook*> booksByUid(BookListView books) {
  // The map points into the viewed list, so that list must outlive it.
  std::unordered_map<std::int64_t, const BibleBook*> out;
  out.reserve(books.size());
  for (const auto& b : books) out[b.uid] = &b;
  return out;
}

// The abbreviations of the book's highest layer that has any: own table, then
// shared tables, then the default row.
const std::vector<std::string>* priorityAbbreviationLayer(
    std::int64_t uid, const std::unordered_map<std::int64_t, const BibleBook*>& own,
    const std::unordered_map<std::int64_t, const BibleBook*>& shared) {
  // A layer whose record has no abbreviations is passed over, so the next one down supplies the
  // leading entries.
  for (const auto* layer : {&own, &shared}) {
    const auto it = layer->find(uid);
    if (it != layer->end() && !it->second->abbreviations.empty()) return &it->second->abbreviations;
  }
  const BibleBook* row = defaultBookByUid(uid);
  return row ? &row->abbreviations : nullptr;
}

// Gives every abbreviation of `books` (in uid order) one owner and rewrites
// each book's abbreviations to the ones it owns, its priority layer's first.
void applyAbbreviationOwnership(std::vector<BibleBook>& books, BookListView ownBooks, BookListView sharedBooks) {
  std::unordered_map<std::string, std::int64_t> owner;
  // Plain assignment overwrites an earlier claim, so both the later call and the later book within
  // a list win.
  auto claimAbbreviations = [&owner](BookListView list) {
    for (const auto& b : list) {
      for (const auto& a : b.abbreviations) {
        std::string key = abbreviationOwnershipKey(a);
        if (!key.empty()) owner[std::move(key)] = b.uid;
      }
    }
  };
  // The calls run from lowest to highest priority. If a shared table gives "Jn" to uid 62, uid 43
  // loses its default claim, unless the own table claims it back.
  claimAbbreviations(defaultBookTable());
  claimAbbreviations(sharedBooks);
  claimAbbreviations(ownBooks);

  // What only other editions brought goes to the first book in sort order.
  std::vector<const BibleBook*> bySortOrder;
  bySortOrder.reserve(books.size());
  for (const auto& b : books) bySortOrder.push_back(&b);
  std::stable_sort(bySortOrder.begin(), bySortOrder.end(),
                   [](const BibleBook* a, const BibleBook* b) { return a->sortOrder < b->sortOrder; });
  for (const BibleBook* b : bySortOrder) {
    for (const auto& a : b->abbreviations) {
      std::string key = abbreviationOwnershipKey(a);
      // try_emplace leaves existing owners alone, so only keys that none of the three tables
      // claimed are given out here.
      if (!key.empty()) owner.try_emplace(std::move(key), b->uid);
    }
  }

  const auto ownByUid = booksByUid(ownBooks);
  const auto sharedByUid = booksByUid(sharedBooks);
  for (auto& book : books) {
    // Holds pointers to the strings in book.abbreviations, so that vector must stay untouched
    // until the new list is finished.
    std::vector<std::pair<std::string, const std::string*>> owned;
    std::unordered_set<std::string> ownedKeys;
    for (const auto& a : book.abbreviations) {
      std::string key = abbreviationOwnershipKey(a);
      if (key.empty() || ownedKeys.count(key)) continue;
      const auto it = owner.find(key);
      // An owner uid that belongs to no record in the list means that no book shows the
      // abbreviation.
      if (it == owner.end() || it->second != book.uid) continue;
      ownedKeys.insert(key);
      owned.emplace_back(std::move(key), &a);
    }

    std::vector<std::string> abbreviations;
    abbreviations.reserve(owned.size());
    std::unordered_set<std::string> leadKeys;
    // Suppose John's own table has "Joh." and "Jhn" over the default "Jn" and "Joh". The merged
    // list holds all four, but "Joh" and "Joh." share a key. The result is "Joh.", "Jhn", "Jn"
    // with a lead count of 2.
    if (const auto* priority = priorityAbbreviationLayer(book.uid, ownByUid, sharedByUid)) {
      for (const auto& a : *priority) {
        std::string key = abbreviationOwnershipKey(a);
        if (key.empty() || !ownedKeys.count(key) || leadKeys.count(key)) continue;
        leadKeys.insert(std::move(key));
        abbreviations.push_back(a);
      }
    }
    const auto lead = static_cast<std::int64_t>(abbreviations.size());
    for (const auto& [key, a] : owned)
      if (!leadKeys.count(key)) abbreviations.push_back(*a);
    // This ends the life of the strings that owned points to, so it must follow the loop above.
    book.abbreviations = std::move(abbreviations);
    book.ownAbbreviationCount = lead;
  }
}

}  // namespace

BibleBook mergeBibleBookOverlay(const BibleBook& base, const BibleBook& overlay, BookOverlayOptions options) {
  BibleBook out;
  out.uid = base.uid;
  out.sortOrder = base.sortOrder;
  const bool overlayNames = options.overlayWinsName && !trimOrmaxText(overlay.name).empty();
  out.name = overlayNames ? overlay.name : base.name;

  UnionList abbreviations;
  // The base goes in first, so its spelling survives when both records have the same entry.
  abbreviations.addAll(base.abbreviations);
  abbreviations.addAll(overlay.abbreviations);
  out.abbreviations = abbreviations.take();

  out.title = !trimOrmaxText(overlay.title.value_or("")).empty() ? overlay.title : base.title;

  UnionList otherNames;
  if (base.otherNames) otherNames.addAll(*base.otherNames);
  if (overlay.otherNames) otherNames.addAll(*overlay.otherNames);
  // An overlay that renames "Song of Songs" leaves the old name findable among the other names.
  if (options.overlayWinsName && out.name != base.name) otherNames.add(base.name);
  if (options.labelsOnly && overlay.name != base.name) otherNames.add(overlay.name);
  if (base.indexName) otherNames.add(*base.indexName);
  if (overlay.indexName) otherNames.add(*overlay.indexName);
  if (out.title) {
    const std::string_view title = trimOrmaxText(*out.title);
    if (!title.empty() && lowerCased(title) != lowerCased(trimOrmaxText(out.name))) otherNames.add(title);
  }
  // With nothing collected the optional stays unset instead of holding an empty list.
  if (!otherNames.empty()) out.otherNames = otherNames.take();

  out.indexName =
      options.overlayWinsName && !options.labelsOnly && overlay.indexName ? overlay.indexName : base.indexName;
  // For these four fields the first layer that has a value keeps it, so a later table only fills
  // gaps. The testament below works the other way round: the last layer that has one wins.
  out.bookProportion = base.bookProportion ? base.bookProportion : overlay.bookProportion;
  out.verseCounts = base.verseCounts ? base.verseCounts : overlay.verseCounts;
  out.chapterProportions = base.chapterProportions ? base.chapterProportions : overlay.chapterProportions;
  out.introVerseChapters = base.introVerseChapters ? base.introVerseChapters : overlay.introVerseChapters;
  out.testament = overlay.testament ? overlay.testament : base.testament;
  // The count has meaning only after ownership is settled, so applyAbbreviationOwnership sets it.
  out.ownAbbreviationCount = 0;
  return out;
}

std::vector<BibleBook> mergeEffectiveBooks(BookListView ownBooks, std::span<const BookListView> otherEditionsBooks,
                                           BookListView sharedBooks) {
  const auto& defaults = defaultBookTable();
  // Indexed by uid - 1: the list holds exactly the default uids.
  std::vector<BibleBook> books(defaults.begin(), defaults.end());
  auto overlay = [&books](BookListView list, BookOverlayOptions options) {
    for (const auto& b : list) {
      // Records with other uids are ignored, which also keeps the index below in range.
      if (b.uid < 1 || b.uid > kDefaultBookCount) continue;
      BibleBook& entry = books[static_cast<std::size_t>(b.uid - 1)];
      entry = mergeBibleBookOverlay(entry, b, options);
    }
  };
  // Shared tables come before the own table, so the edition's own name for a book replaces the
  // shared one.
  overlay(sharedBooks, {.overlayWinsName = true});
  overlay(ownBooks, {.overlayWinsName = true});
  for (const auto& list : otherEditionsBooks) overlay(list, {.labelsOnly = true});

  applyAbbreviationOwnership(books, ownBooks, sharedBooks);
  std::stable_sort(books.begin(), books.end(),
                   [](const BibleBook& a, const BibleBook& b) { return a.sortOrder < b.sortOrder; });
  return books;
}

std::string readerBookLabel(const BibleBook& book) {
  if (book.title) {
    const std::string_view title = trimOrmaxText(*book.title);
    if (!title.empty()) return std::string(title);
  }
  const std::string_view name = trimOrmaxText(book.name);
  if (!name.empty()) return std::string(name);
  // Reached only when title and name are both blank. A uid outside the default table then falls
  // through to the blank name as it stands.
  if (const BibleBook* row = defaultBookByUid(book.uid)) return row->name;
  return book.name;
}

bool bibleLanguagesMatch(std::string_view a, std::string_view b) {
  // Spelled out because a prefix test with an empty tag would let "" match
  // any tag that starts with "-".
  if (a.empty() || b.empty()) return a.empty() && b.empty();
  const std::string x = lowerCased(a);
  const std::string y = lowerCased(b);
  if (x == y) return true;
  // The size test comes first so that the character after the prefix exists. "pt-BR" and "pt-PT"
  // don't match, since neither is a prefix of the other.
  auto extends = [](const std::string& longer, const std::string& shorter) {
    return longer.size() > shorter.size() && longer.compare(0, shorter.size(), shorter) == 0 &&
           longer[shorter.size()] == '-';
  };
  return extends(x, y) || extends(y, x);
}

}  // namespace lumenar
