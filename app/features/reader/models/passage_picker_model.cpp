/*
 * Computes the values of a two-level picker from a canon, a selection and window measurements,
 * keeping no state between calls. The selection starts from a location, is replaced when a book is
 * chosen, and marks the selected items in both lists. Picking a chapter combines it with the
 * selection's book into the resulting location.
 */
#include "features/reader/models/passage_picker_model.h"

#include <algorithm>

#include "core/bible_catalog/effective_books.h"
#include "features/reader/models/reader_tab_model.h"

namespace lumenar {

namespace {

PassagePickerItem bookItem(const ReadableCanonBook& entry, const PassagePickerSelection& selection) {
  return {entry.book.uid, readerBookLabel(entry.book), entry.book.uid == selection.bookUid};
}

std::vector<std::vector<std::optional<PassagePickerItem>>> oneColumn(const std::vector<ReadableCanonBook>& books,
                                                                   const PassagePickerSelection& selection) {
  std::vector<std::vector<std::optional<PassagePickerItem>>> rows;
  // Each book becomes a row of one cell, so that single columns share the row shape of the
  // side-by-side layout.
  for (const ReadableCanonBook& entry : books) rows.push_back({bookItem(entry, selection)});
  return rows;
}

}  // namespace

PassagePickerPlacement passagePickerPlacement(double windowHeight, double fieldX, double fieldY, double fieldHeight) {
  const double belowTop = fieldY + fieldHeight + kPassagePickerFieldGap;
  const double roomBelow = windowHeight - belowTop - kPassagePickerWindowMargin;
  const double roomAbove = fieldY - kPassagePickerWindowMargin;
  PassagePickerPlacement placement;
  // With a window height of 600 and a field at y 500, 40 high, the panel would start at 544 with
  // 44 pixels of room below against 488 above. It opens above, with a bottom inset of 600 - 500 +
  // 4 = 104.
  placement.below = roomBelow >= kPassagePickerMinHeight || roomBelow >= roomAbove;
  // The floor matters when both sides are cramped: a window height of 150 and a field at y 40, 40
  // high, leave 54 below and 28 above, so the panel opens below with height 100 and runs past the
  // window's edge.
  placement.maxHeight = std::max(placement.below ? roomBelow : roomAbove, kPassagePickerMinHeight);
  placement.left = fieldX;
  if (placement.below) {
    placement.top = belowTop;
  } else {
    placement.bottomInset = windowHeight - fieldY + kPassagePickerFieldGap;
  }
  return placement;
}

PassagePickerSelection passagePickerSelectionAt(const ReaderLocation& location) {
  return {location.bookUid, location.chapter};
}

PassagePickerSelection passagePickerSelectBook(const ReadableCanon& canon, const PassagePickerSelection& selection,
                                               std::int64_t bookUid) {
  const ReadableCanonBook* entry = canon.bookEntry(bookUid);
  if (entry == nullptr) return selection;
  const bool hasChapter =
      std::find(entry->chapters.begin(), entry->chapters.end(), selection.chapter) != entry->chapters.end();
  // front() requires a book entry with at least one chapter. Moving from chapter 40 to a book with
  // chapters 1 to 28 selects chapter 1.
  return {bookUid, hasChapter ? selection.chapter : entry->chapters.front()};
}

ReaderLocation passagePickerPick(const PassagePickerSelection& selection, std::int64_t chapter) {
  return {selection.bookUid, chapter, std::nullopt};
}

PassagePickerBooks passagePickerBooks(const ReadableCanon& canon, const PassagePickerSelection& selection,
                                      const AppLocalizations& l10n) {
  PassagePickerBooks books;
  const std::vector<ReadableCanonTestament>& testaments = canon.testaments();
  if (testaments.size() > 1) {
    books.layout = PassagePickerBooksLayout::linkedTestaments;
    books.width = kPassagePickerTestamentWidth * static_cast<double>(testaments.size());
    std::size_t rowCount = 0;
    for (const ReadableCanonTestament& testament : testaments) {
      books.headers.push_back(readerTestamentTitle(testament.testament, l10n));
      // The longest testament sets the row count: 39 and 27 books give 39 rows, the last 12 with
      // an empty second cell.
      rowCount = std::max(rowCount, testament.books.size());
    }
    for (std::size_t row = 0; row < rowCount; ++row) {
      std::vector<std::optional<PassagePickerItem>> cells;
      for (const ReadableCanonTestament& testament : testaments) {
        if (row < testament.books.size()) {
          cells.push_back(bookItem(testament.books[row], selection));
        } else {
          // The empty cell keeps the cell index equal to the testament's header index; skipping it
          // would shift the books of later testaments to the left.
          cells.push_back(std::nullopt);
        }
      }
      books.rows.push_back(std::move(cells));
    }
  } else if (testaments.size() == 1) {
    books.layout = PassagePickerBooksLayout::singleTestament;
    books.width = kPassagePickerTestamentWidth;
    books.headers.push_back(readerTestamentTitle(testaments.front().testament, l10n));
    books.rows = oneColumn(testaments.front().books, selection);
  } else {
    books.layout = PassagePickerBooksLayout::plain;
    books.width = kPassagePickerPlainBooksWidth;
    books.rows = oneColumn(canon.books(), selection);
  }
  return books;
}

std::vector<PassagePickerItem> passagePickerChapters(const ReadableCanon& canon,
                                                     const PassagePickerSelection& selection) {
  std::vector<PassagePickerItem> items;
  const ReadableCanonBook* entry = canon.bookEntry(selection.bookUid);
  if (entry == nullptr) return items;
  for (const std::int64_t chapter : entry->chapters) {
    // Nothing is marked when the selected chapter is not among the book's chapters.
    items.push_back({chapter, std::to_string(chapter), chapter == selection.chapter});
  }
  return items;
}

}  // namespace lumenar
