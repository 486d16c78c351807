#pragma once

// The book-label table that the scope directives and the typed-reference
// resolver read what the user types with. The scope directives make it
// afresh for a query that needs it, and a search backend keeps one per
// edition for typed references, so it is built for speed: labels are stored
// once, looked up by view through a hash table and ordered by index.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bible_catalog/bible_book.h"
#include "core/bible_catalog/effective_books.h"

namespace lumenar {

class BookLabelTable {
 public:
  struct Entry {
    std::int64_t uid;
    std::u16string_view label;
  };

  // Every label of every book (name, abbreviations, index name, other names,
  // plus the compact form of a label with blanks or a trailing "."), lower
  // case, each owned by the first book that offers it.
  explicit BookLabelTable(BookListView books);
  BookLabelTable(const BookLabelTable&) = delete;
  BookLabelTable& operator=(const BookLabelTable&) = delete;

  // Longest label first; equally long labels in the order they were added.
  const std::vector<Entry>& longestFirst() const { return sorted_; }

  // The uid of the book that owns the label (lower case); none for no label.
  std::optional<std::int64_t> uidOf(std::u16string_view label) const;
  // The length of the longest label, 0 for none.
  std::size_t longestLabel() const { return sorted_.empty() ? 0 : sorted_.front().label.size(); }

  // The first row of the book that owns the label (lower case), or nullptr.
  const BibleBook* ownerOf(std::u16string_view label) const;
  // The book whose label equals the text in lower case with one trailing "."
  // dropped, or nullptr.
  const BibleBook* exact(std::u16string_view text) const;

  BookListView books() const { return books_; }

 private:
  struct Label {
    std::size_t offset;
    std::size_t length;
    std::int64_t uid;
  };

  void offer(std::int64_t uid, std::string_view text);
  // Keeps the label at the end of the arena, or drops it when it is empty or
  // already owned.
  void keepTail(std::int64_t uid, std::size_t offset);
  std::u16string_view text(const Label& label) const { return {arena_.data() + label.offset, label.length}; }
  // The slot of the label in the open-addressing table (empty when absent).
  std::size_t slotOf(std::u16string_view label) const;

  BookListView books_;
  // Every label's characters, reserved once so that views never move.
  std::u16string arena_;
  std::vector<Label> labels_;
  // Index + 1 of the label in each slot, 0 for a free slot.
  std::vector<std::uint32_t> slots_;
  std::vector<Entry> sorted_;
};

}  // namespace lumenar
