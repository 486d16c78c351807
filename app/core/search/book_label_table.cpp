/*
 * Maps the lower-case labels of books to the uid of the first book that offers them. The
 * constructor counts the texts to size its storage, then offers each one, with its compact form
 * where that differs, and finally lists the labels longest first. Label units lie end to end in
 * arena_, labels_ records their stretches, and slots_ is an open-addressing hash table over
 * labels_. The lookups all go through slotOf, and except in exact the caller must pass the label
 * already in lower case.
 */
#include "core/search/book_label_table.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "core/base/utf16.h"
#include "core/search/label_text.h"

namespace lumenar {
namespace {

// FNV-1a taken over code units instead of bytes. The upper half is folded in because slotOf uses
// just the low bits.
std::size_t hashLabel(std::u16string_view label) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (char16_t unit : label) {
    hash ^= unit;
    hash *= 1099511628211ULL;
  }
  return static_cast<std::size_t>(hash ^ (hash >> 32));
}

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

BookLabelTable::BookLabelTable(BookListView books) : books_(books) {
  std::size_t offered = 0;
  std::size_t bytes = 0;
  auto count = [&](const std::string& text) {
    ++offered;
    bytes += text.size();
  };
  for (const BibleBook& book : books) {
    count(book.name);
    for (const auto& abbreviation : book.abbreviations) count(abbreviation);
    if (book.indexName) count(*book.indexName);
    if (book.otherNames) {
      for (const auto& other : *book.otherNames) count(other);
    }
  }
  // A text gives at most a label and its compact form, each no longer in
  // UTF-16 units than the text is in UTF-8 bytes.
  arena_.reserve(2 * bytes);
  labels_.reserve(2 * offered);
  // The size is a power of two for the mask in slotOf, and at least twice the possible label
  // count, so a free slot always ends a probe: 10 texts give at most 20 labels and 64 slots.
  // Without texts there are still 4 slots.
  slots_.assign(std::bit_ceil(4 * offered + 4), 0);

  // The order of these offers decides ownership: an other name of an earlier book beats the main
  // name of a later one.
  for (const BibleBook& book : books) {
    offer(book.uid, book.name);
    for (const auto& abbreviation : book.abbreviations) offer(book.uid, abbreviation);
    if (book.indexName) offer(book.uid, *book.indexName);
    if (book.otherNames) {
      for (const auto& other : *book.otherNames) offer(book.uid, other);
    }
  }

  std::vector<std::uint32_t> order(labels_.size());
  std::iota(order.begin(), order.end(), std::uint32_t{0});
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (labels_[a].length != labels_[b].length) return labels_[a].length > labels_[b].length;
    // Falling back to the index keeps labels of equal length in the order offered, which std::sort
    // alone does not promise.
    return a < b;
  });
  sorted_.reserve(order.size());
  for (std::uint32_t i : order) sorted_.push_back({labels_[i].uid, text(labels_[i])});
}

void BookLabelTable::offer(std::int64_t uid, std::string_view source) {
  const std::size_t start = arena_.size();
  if (isAscii(source)) {
    for (char c : source) arena_.push_back(static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c + 32 : c));
  } else {
    arena_ += lowerSameLength(utf8ToUtf16(source));
  }
  const std::u16string_view label(arena_.data() + start, arena_.size() - start);
  const bool hasSpace = std::any_of(label.begin(), label.end(), [](char16_t c) { return isTrimSpace(c); });
  std::u16string compact;
  if (hasSpace || (!label.empty() && label.back() == u'.')) compact = compactLabel(label);
  // Must be worked out before keepTail, which may cut the units under label off the arena again.
  const bool addCompact = !compact.empty() && compact != label;
  keepTail(uid, start);
  if (addCompact) {
    const std::size_t compactStart = arena_.size();
    arena_ += compact;
    keepTail(uid, compactStart);
  }
}

// Takes everything from offset to the end of arena_ as the label, so nothing else may be appended
// before this call. A refused label is cut off again.
void BookLabelTable::keepTail(std::int64_t uid, std::size_t offset) {
  const std::u16string_view label(arena_.data() + offset, arena_.size() - offset);
  const std::size_t slot = slotOf(label);
  // The first book to offer a label owns it for the whole table.
  if (label.empty() || slots_[slot] != 0) {
    arena_.resize(offset);
    return;
  }
  labels_.push_back({offset, label.size(), uid});
  // The size after the push is the label's index plus one, which leaves 0 to mean a free slot.
  slots_[slot] = static_cast<std::uint32_t>(labels_.size());
}

// Probes linearly and returns either the slot of an equal label or the free slot where it would
// go; callers tell them apart by the 0.
std::size_t BookLabelTable::slotOf(std::u16string_view label) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = hashLabel(label) & mask;
  while (slots_[slot] != 0 && text(labels_[slots_[slot] - 1]) != label) slot = (slot + 1) & mask;
  return slot;
}

std::optional<std::int64_t> BookLabelTable::uidOf(std::u16string_view label) const {
  const std::uint32_t found = slots_[slotOf(label)];
  if (found == 0) return std::nullopt;
  return labels_[found - 1].uid;
}

// An empty label is never stored, so it finds no book.
const BibleBook* BookLabelTable::ownerOf(std::u16string_view label) const {
  const std::uint32_t found = slots_[slotOf(label)];
  if (found == 0) return nullptr;
  const std::int64_t uid = labels_[found - 1].uid;
  for (const BibleBook& book : books_) {
    if (book.uid == uid) return &book;
  }
  return nullptr;
}

const BibleBook* BookLabelTable::exact(std::u16string_view text) const {
  std::u16string lower = lowerSameLength(text);
  // Only one full stop is dropped: "Gen." is looked up as "gen", but "Gen.." as "gen.".
  if (!lower.empty() && lower.back() == u'.') lower.pop_back();
  return ownerOf(lower);
}

}  // namespace lumenar
