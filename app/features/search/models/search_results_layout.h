#pragma once

// The geometry of a search tab's results list, without widgets: the wide or
// narrow layout and the parallel column width for a width, the references a
// row shows, the page size of Page Up and Page Down over the rows laid out,
// and the steps that bring a far row into view in a list that lays out only
// the rows near its viewport (an estimate first, then pinning the row once
// it is laid out, giving up after eight tries).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/bible_catalog/bible_book.h"
#include "core/bible_catalog/bible_catalog.h"
#include "core/bible_catalog/ormax_bible.h"
#include "core/reader/note_placement.h"
#include "core/search/search_backend.h"
#include "l10n/app_localizations.h"

namespace lumenar {

inline constexpr int kSearchResultsWideMinWidth = 520;
inline constexpr int kResultReferenceColumnWidth = 168;
// Each side of a row and of the header.
inline constexpr int kResultRowInset = 12;
inline constexpr int kResultColumnsButtonSize = 40;
inline constexpr int kMinParallelColumnWidth = 200;
inline constexpr int kResultHeaderHeight = 40;
inline constexpr int kWideSnippetLines = 6;
inline constexpr int kNarrowSnippetLines = 8;
inline constexpr int kRevealGiveUpAttempt = 8;

bool searchResultsWide(int width);
// (width − reference column − insets − the columns button when shown) / n,
// never under 200; 200 with no displayed edition.
int parallelColumnWidth(int width, std::size_t displayedCount, bool columnsButton);

// Where a row's text cells lie across the rows' width: from `start` (after
// the reference column in the wide layout, after the inset in the narrow
// one) over `width` in view, before the inset and the columns button's room.
// The parallel columns are `contentWidth` wide in all; when that is wider,
// only they scroll sideways, the reference and the row's edges staying put.
struct ResultCellsBand {
  double start = 0;
  double width = 0;
  double contentWidth = 0;

  double end() const { return start + width; }
  double maxOffset() const;
  bool operator==(const ResultCellsBand&) const = default;
};
ResultCellsBand resultCellsBand(int rowsWidth, std::size_t displayedCount, bool columnsButton);

// The space between a cell's text and the next cell, and after the
// reference.
inline constexpr int kResultCellGap = 8;

// Where everything across the results lies for one rows width, worked out
// once: the header's cells and every row's reference and text cells read
// it, so that they line up by construction.
struct ResultColumnsGeometry {
  int rowsWidth = 0;
  bool wide = true;
  // The reference column, from the inset: its width in the wide layout, 0
  // in the narrow one, where the reference stands above the text.
  double referenceX = kResultRowInset;
  double referenceColumnWidth = kResultReferenceColumnWidth;
  // Each parallel edition's column; kMinParallelColumnWidth with none shown.
  int columnWidth = kMinParallelColumnWidth;
  std::size_t columnCount = 0;
  // The columns button at the header's end, when shown.
  bool columnsButton = false;
  ResultCellsBand band{};

  // The width a reference is laid out in.
  double referenceTextWidth() const;
  // Where the column of the i-th displayed edition starts, before the side
  // scroll; the single text cell (no edition displayed) starts at 0's.
  double columnX(std::size_t i) const { return band.start + static_cast<double>(i) * columnWidth; }
  // The text width of a parallel edition's cell, and of the one cell when
  // no edition is displayed.
  double columnTextWidth() const { return columnWidth - kResultCellGap; }
  double singleTextWidth() const { return band.width; }
  bool operator==(const ResultColumnsGeometry&) const = default;
};
ResultColumnsGeometry resultColumnsGeometry(int rowsWidth, std::size_t displayedCount, bool columnsButton);

// The name an edition goes by in the columns' header and picker; its key
// when the catalog does not know it or it has no name.
std::string searchEditionLabel(const BibleCatalog* catalog, const std::string& editionKey);

// One line of the columns picker: every edition of the catalog in its order,
// checked when shown; the searched edition can never be toggled, and with
// four shown no other can be added.
struct ColumnsPickerLine {
  std::string key{};
  std::string label{};
  bool displayed = false;
  bool enabled = false;
  bool operator==(const ColumnsPickerLine&) const = default;
};
std::vector<ColumnsPickerLine> columnsPickerLines(const BibleCatalog& catalog, const std::vector<std::string>& displayed,
                                                  std::string_view searchedEdition);

// "43 3:16" for a book the list does not hold; "43 3:16-18" for a range.
std::u16string numericSearchHitReference(const SearchHit& hit);
// The neutral citation ("John 3:16") when the books hold the hit's book,
// else the numeric reference.
std::u16string formatSearchHitReference(const SearchHit& hit, std::span<const BibleBook> books);
// "3:16", or "3:16–18" (en dash) for a range.
std::u16string formatHitVerseReference(const SearchHit& hit);
// Runs of consecutive verses of one chapter, "3:15–16; 4:1"; "" for none.
std::u16string formatAlignedVerseReferences(std::span<const Verse* const> verses);
// The other edition's verses over the hit's unified keys, in key order, each
// verse once.
std::vector<const Verse*> alignedVersesForHit(const OrmaxBible& edition, const SearchHit& hit);
// The aligned verses' texts joined by spaces, a text repeated by the
// versification shown once.
std::u16string joinedPlainTextFromVerses(std::span<const Verse* const> verses);
// The aligned verses' joined text with their notes placed in it and labelled
// across it ("a", "b", …, their sentinel index running on likewise), at most
// 26 notes; no notes and "" when no verse is taken.
struct JoinedVerseText {
  std::vector<PlacedNote> notes{};
  std::u16string text{};
};
JoinedVerseText joinedVerseTextWithNotes(std::span<const Verse* const> verses);

// The notes of the hit's verse in that edition, and its footnotes and cross
// references: empty without a catalog, the edition or the verse.
VerseNotes verseNotesForHit(const BibleCatalog* catalog, std::string_view editionKey, const SearchHit& hit);
std::vector<ScriptureNote> verseScriptureNotesForHit(const BibleCatalog* catalog, std::string_view editionKey,
                                                     const SearchHit& hit);

// The chip before another edition's text: its verses' references when they
// differ from the hit's; none when they agree or there is no text.
std::optional<std::u16string> parallelHitCell(const OrmaxBible& edition, const SearchHit& hit);

// What a person reads in a result row, as one text for assistive tools:
// the reference and the searched text; with two or more editions side by
// side, each column's text after its edition's name, as the header names it
// (its chip of other verse numbers before it, "—" where the edition lacks
// the verse).
std::string searchResultRowName(const AppLocalizations& l10n, const SearchHit& hit, std::span<const BibleBook> books,
                                const BibleCatalog* catalog, const std::vector<std::string>& displayedAbbrs,
                                const std::string& searchedEditionAbbr);

// One row the list has laid out: its position, its offset from the top of
// the content and its height.
struct LaidOutResultRow {
  std::size_t index = 0;
  double offset = 0;
  double height = 0;
};

// What the reveal and paging rules see of the list.
struct ResultsScrollView {
  bool hasScrollPosition = false;
  double offset = 0;
  double viewportHeight = 0;
  double minExtent = 0;
  double maxExtent = 0;
  std::size_t rowCount = 0;
  // By position.
  std::vector<LaidOutResultRow> rows{};
};

// The rows at least partly in view, less one, at least 1; 10 before the list
// has been laid out.
int resultsKeyboardPageSize(const ResultsScrollView& view);

// Proportional: min + i / (n − 1) × (max − min), clamped.
double estimatedResultOffset(const ResultsScrollView& view, std::size_t index);

// Pinning a laid-out row into view: none when the row is not laid out;
// otherwise the offset to jump to, or the current offset when the row is in
// view already (or the move would be under half a pixel).
std::optional<double> pinResultRowOffset(const ResultsScrollView& view, std::size_t index, bool downward);

// Where to jump on an attempt that could not pin the row: towards the laid
// out rows' side of it, by estimate when it is far, one viewport when the
// target would not move the list.
double revealJumpOffset(const ResultsScrollView& view, std::size_t index);

}  // namespace lumenar
