#pragma once

// The passage picker of a reader tab as plain values: where the panel opens
// against the passage field, the books it lists (by testament, side by side,
// when the canon knows several), the chapters of the selected book, and what
// choosing a book or a chapter does. Sizes in logical pixels.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/reader/readable_canon.h"
#include "core/reader/reader_location.h"
#include "l10n/app_localizations.h"

namespace lumenar {

// The panel never gets less than this height, even past the window margin.
inline constexpr double kPassagePickerMinHeight = 100;
inline constexpr double kPassagePickerMinWidth = 240;
inline constexpr double kPassagePickerFieldGap = 4;
inline constexpr double kPassagePickerWindowMargin = 12;
inline constexpr double kPassagePickerTestamentWidth = 160;
inline constexpr double kPassagePickerPlainBooksWidth = 180;
inline constexpr double kPassagePickerChapterWidth = 88;
inline constexpr double kPassagePickerEmptyCellHeight = 32;

struct PassagePickerPlacement {
  // Below the field (its top at `top`), else above it (its bottom edge
  // `bottomInset` above the window's bottom edge, 4 pixels over the field).
  bool below = true;
  double left = 0;
  double top = 0;
  double bottomInset = 0;
  double maxHeight = 0;

  bool operator==(const PassagePickerPlacement&) const = default;
};

// From the window height and the field's top-left corner and height in
// window coordinates: below when there are 100 pixels of room there or at
// least as much as above; the room of that side, raised to 100.
PassagePickerPlacement passagePickerPlacement(double windowHeight, double fieldX, double fieldY, double fieldHeight);

struct PassagePickerSelection {
  std::int64_t bookUid = 0;
  std::int64_t chapter = 0;

  bool operator==(const PassagePickerSelection&) const = default;
};

// The book and chapter of the location the picker opens at.
PassagePickerSelection passagePickerSelectionAt(const ReaderLocation& location);

// Selecting a book moves the selection only (the tab stays): the chapter
// stays when the book has it, else the book's first chapter. A book the
// canon lacks changes nothing.
PassagePickerSelection passagePickerSelectBook(const ReadableCanon& canon, const PassagePickerSelection& selection,
                                               std::int64_t bookUid);

// Picking a chapter of the selected book: that chapter, without verse, so
// nothing is highlighted.
ReaderLocation passagePickerPick(const PassagePickerSelection& selection, std::int64_t chapter);

struct PassagePickerItem {
  // A book uid, or a chapter number in the chapter column.
  std::int64_t value = 0;
  // readerBookLabel of the book, or the chapter in decimal digits.
  std::string label{};
  bool selected = false;

  bool operator==(const PassagePickerItem&) const = default;
};

enum class PassagePickerBooksLayout {
  // Several testaments: one header row and rows of cells, one per testament,
  // scrolling together; a testament with fewer books has empty cells.
  linkedTestaments,
  // One testament: one titled column.
  singleTestament,
  // No testaments: one column without title.
  plain,
};

struct PassagePickerBooks {
  PassagePickerBooksLayout layout = PassagePickerBooksLayout::plain;
  double width = 0;
  // Linked: one title per testament, in canon order. Single: the column's
  // title. Plain: none.
  std::vector<std::string> headers{};
  // Linked: as many rows as the largest testament has books, each with one
  // cell per testament (none: an empty cell). Single and plain: one cell per
  // row.
  std::vector<std::vector<std::optional<PassagePickerItem>>> rows{};

  bool operator==(const PassagePickerBooks&) const = default;
};

PassagePickerBooks passagePickerBooks(const ReadableCanon& canon, const PassagePickerSelection& selection,
                                      const AppLocalizations& l10n);

// The present chapters of the selected book, ascending (none when the canon
// lacks it); the column is titled "Chapter".
std::vector<PassagePickerItem> passagePickerChapters(const ReadableCanon& canon,
                                                     const PassagePickerSelection& selection);

}  // namespace lumenar
