/*
 * Works out where the cells of a results list lie, which references and texts they show, and where
 * to scroll to bring a row into view. Widths flow from parallelColumnWidth through resultCellsBand
 * into one geometry. For another edition, the hit's unified keys are turned into verses, from
 * which both the text and the reference chip are made. When pinResultRowOffset finds the row not
 * laid out, revealJumpOffset supplies a move towards it, after which pinning can be tried again.
 * Nothing is kept between calls.
 */
#include "features/search/models/search_results_layout.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/base/utf16.h"
#include "core/formatting/reference_profile/citation.h"
#include "core/formatting/reference_profile/reference_profile.h"
#include "features/search/models/displayed_bibles.h"

namespace lumenar {

namespace {

std::u16string decimal(std::int64_t value) {
  // Digits and the minus sign are ASCII, so each char widens unchanged to one UTF-16 unit.
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string chapterVerses(std::int64_t chapter, std::int64_t first, std::int64_t last, char16_t dash) {
  std::u16string text = decimal(chapter) + u":" + decimal(first);
  if (last != first) text += dash + decimal(last);
  return text;
}

// Packs the position into one number, 43 3:16 becoming 43003016. Two verses get different keys as
// long as chapter and verse stay below 1000.
std::int64_t verseKeyOf(const Verse& verse) { return verse.book * 1000000 + verse.chapter * 1000 + verse.verse; }

double clampOffset(const ResultsScrollView& view, double offset) {
  // std::clamp requires a lower bound that is not above the upper one. The max keeps this true
  // when maxExtent is below minExtent, and the result is then minExtent.
  return std::clamp(offset, view.minExtent, std::max(view.minExtent, view.maxExtent));
}

}  // namespace

bool searchResultsWide(int width) { return width >= kSearchResultsWideMinWidth; }

int parallelColumnWidth(int width, std::size_t displayedCount, bool columnsButton) {
  if (displayedCount == 0) return kMinParallelColumnWidth;
  const int available =
      width - kResultReferenceColumnWidth - 2 * kResultRowInset - (columnsButton ? kResultColumnsButtonSize : 0);
  // At width 1000 with the button, 768 remain: three editions get 256 each, while four would get
  // 192 and are raised to 200. The division rounds down, so rounding alone cannot make the columns
  // too wide.
  return std::max(kMinParallelColumnWidth, available / static_cast<int>(displayedCount));
}

// Four columns of 200 over a band of 768 can scroll sideways by 32; columns that fit give 0.
double ResultCellsBand::maxOffset() const { return std::max(0.0, contentWidth - width); }

ResultCellsBand resultCellsBand(int rowsWidth, std::size_t displayedCount, bool columnsButton) {
  ResultCellsBand band;
  const bool wide = searchResultsWide(rowsWidth);
  band.start = kResultRowInset + (wide ? kResultReferenceColumnWidth : 0);
  band.width = std::max(0.0, rowsWidth - band.start - kResultRowInset -
                                 (wide && columnsButton ? kResultColumnsButtonSize : 0));
  // With no edition displayed the content is exactly the band, so the single text cell never
  // scrolls sideways.
  band.contentWidth = displayedCount == 0
                          ? band.width
                          : static_cast<double>(displayedCount) *
                                parallelColumnWidth(rowsWidth, displayedCount, columnsButton);
  return band;
}

double ResultColumnsGeometry::referenceTextWidth() const {
  if (wide) return referenceColumnWidth - kResultCellGap;
  // Rows narrower than the two insets would give zero or less, so at least 1 is kept as a layout
  // width.
  return std::max(1, rowsWidth - 2 * kResultRowInset);
}

ResultColumnsGeometry resultColumnsGeometry(int rowsWidth, std::size_t displayedCount, bool columnsButton) {
  ResultColumnsGeometry geometry;
  geometry.rowsWidth = rowsWidth;
  geometry.wide = searchResultsWide(rowsWidth);
  geometry.referenceColumnWidth = geometry.wide ? kResultReferenceColumnWidth : 0;
  geometry.columnWidth = parallelColumnWidth(rowsWidth, displayedCount, columnsButton);
  geometry.columnCount = displayedCount;
  geometry.columnsButton = columnsButton;
  geometry.band = resultCellsBand(rowsWidth, displayedCount, columnsButton);
  return geometry;
}

std::string searchEditionLabel(const BibleCatalog* catalog, const std::string& editionKey) {
  if (catalog != nullptr) {
    if (const OrmaxBible* bible = catalog->byAbbr(editionKey); bible != nullptr && !bible->meta().name.empty()) {
      return bible->meta().name;
    }
  }
  return editionKey;
}

std::vector<ColumnsPickerLine> columnsPickerLines(const BibleCatalog& catalog, const std::vector<std::string>& displayed,
                                                  std::string_view searchedEdition) {
  std::vector<ColumnsPickerLine> lines;
  for (const std::string& key : catalog.editionIds()) {
    const bool shown = std::find(displayed.begin(), displayed.end(), key) != displayed.end();
    const bool room = displayed.size() < DisplayedBibles::kMaxDisplayed;
    // A shown edition stays enabled at the limit, so that it can be unchecked to make room for
    // another.
    lines.push_back({key, searchEditionLabel(&catalog, key), shown, key != searchedEdition && (shown || room)});
  }
  return lines;
}

std::u16string numericSearchHitReference(const SearchHit& hit) {
  return decimal(hit.book) + u" " + chapterVerses(hit.chapter, hit.verseStart, hit.verseEnd, u'-');
}

std::u16string formatSearchHitReference(const SearchHit& hit, std::span<const BibleBook> books) {
  // The citation is built only for a book in the list; otherwise the number stands in for the
  // name.
  const bool known = std::any_of(books.begin(), books.end(), [&](const BibleBook& book) { return book.uid == hit.book; });
  if (!known) return numericSearchHitReference(hit);
  CitationSegment segment = hit.verseStart == hit.verseEnd
                                ? CitationSegment{CitationSingleVerse{hit.book, hit.chapter, hit.verseStart}}
                                : CitationSegment{CitationSameChapterRange{hit.book, hit.chapter, hit.verseStart,
                                                                           hit.verseEnd}};
  // The span views the local segment, which lives until the formatted text has been returned.
  return formatReferenceCitations(builtinNeutralReferenceProfile(), books, std::span(&segment, 1));
}

// Must use the same dash and form as formatAlignedVerseReferences, because parallelHitCell
// compares the two strings. A plain hyphen here would make equal ranges look different and give
// them a chip.
std::u16string formatHitVerseReference(const SearchHit& hit) {
  return chapterVerses(hit.chapter, hit.verseStart, hit.verseEnd, u'\u2013');
}

std::u16string formatAlignedVerseReferences(std::span<const Verse* const> verses) {
  std::u16string text;
  std::size_t at = 0;
  while (at < verses.size()) {
    std::size_t end = at + 1;
    // Each verse is compared with the one just before it, so the order of the input matters: 15,
    // 16 gives one run, but 16, 15 gives two.
    while (end < verses.size() && verses[end]->chapter == verses[at]->chapter &&
           verses[end]->verse == verses[end - 1]->verse + 1) {
      ++end;
    }
    if (!text.empty()) text += u"; ";
    text += chapterVerses(verses[at]->chapter, verses[at]->verse, verses[end - 1]->verse, u'\u2013');
    at = end;
  }
  return text;
}

std::vector<const Verse*> alignedVersesForHit(const OrmaxBible& edition, const SearchHit& hit) {
  std::vector<const Verse*> verses;
  std::set<std::int64_t> seen;
  for (std::int64_t unified : hit.unifiedKeys) {
    for (const Verse* verse : edition.versesCoveringUKey(unified)) {
      // One verse can cover several unified keys. Only its first insertion succeeds, which keeps
      // it at the place of the first key that reached it.
      if (seen.insert(verseKeyOf(*verse)).second) verses.push_back(verse);
    }
  }
  return verses;
}

std::u16string joinedPlainTextFromVerses(std::span<const Verse* const> verses) {
  std::u16string text;
  const std::u16string* previous = nullptr;
  for (const Verse* verse : verses) {
    // Only neighbouring repeats are dropped: texts A, A, B, A give "A B A".
    if (previous != nullptr && *previous == verse->text) continue;
    if (!text.empty()) text += u' ';
    text += verse->text;
    previous = &verse->text;
  }
  return text;
}

// Skips repeats by the same rule as joinedPlainTextFromVerses, so both give the same text. A
// skipped verse adds neither text nor notes.
JoinedVerseText joinedVerseTextWithNotes(std::span<const Verse* const> verses) {
  JoinedVerseText joined;
  const std::u16string* previous = nullptr;
  std::int64_t next = 0;
  for (const Verse* verse : verses) {
    if (previous != nullptr && *previous == verse->text) continue;
    if (!joined.text.empty()) joined.text += u' ';
    // Taken after the separating space and before the verse's text. If the first text has 10
    // UTF-16 units, the second starts at 11, and a note at 4 in it moves to 15.
    const auto offset = static_cast<std::int64_t>(joined.text.size());
    joined.text += verse->text;
    previous = &verse->text;
    if (verse->notes.empty()) continue;
    for (PlacedNote note : placeVerseNotes(verse->notes, verse->text, verse->scriptureNotes)) {
      // Leaves only the loop over notes: once the limit is reached, the texts of later verses are
      // still joined.
      if (next >= static_cast<std::int64_t>(kMaxPlacedNotes)) break;
      // The label is made before next goes up, so label and index agree: index 0 is "a", index 1
      // is "b".
      note.label = std::string(1, static_cast<char>('a' + next));
      note.index = next++;
      note.position += offset;
      joined.notes.push_back(std::move(note));
    }
  }
  return joined;
}

namespace {

// Finds one verse by the hit's internal key, without the mapping through unified keys that
// alignedVersesForHit does.
const Verse* hitVerseIn(const BibleCatalog* catalog, std::string_view editionKey, const SearchHit& hit) {
  if (catalog == nullptr || editionKey.empty()) return nullptr;
  const OrmaxBible* edition = catalog->byAbbr(editionKey);
  return edition != nullptr ? edition->getVerseByInternalKey(hit.internalKey) : nullptr;
}

}  // namespace

VerseNotes verseNotesForHit(const BibleCatalog* catalog, std::string_view editionKey, const SearchHit& hit) {
  const Verse* verse = hitVerseIn(catalog, editionKey, hit);
  return verse != nullptr ? verse->notes : VerseNotes{};
}

std::vector<ScriptureNote> verseScriptureNotesForHit(const BibleCatalog* catalog, std::string_view editionKey,
                                                     const SearchHit& hit) {
  const Verse* verse = hitVerseIn(catalog, editionKey, hit);
  return verse != nullptr ? verse->scriptureNotes : std::vector<ScriptureNote>{};
}

std::optional<std::u16string> parallelHitCell(const OrmaxBible& edition, const SearchHit& hit) {
  const std::vector<const Verse*> verses = alignedVersesForHit(edition, hit);
  if (verses.empty() || joinedPlainTextFromVerses(verses).empty()) return std::nullopt;
  std::u16string label = formatAlignedVerseReferences(verses);
  // For a hit at 3:16, an edition whose verses are 3:15 and 3:16 gets the chip "3:15–16", while
  // one with 3:16 alone gets none.
  if (label == formatHitVerseReference(hit)) return std::nullopt;
  return label;
}

namespace {

// One column's text as its cell shows it.
std::string columnText(const AppLocalizations& l10n, const SearchHit& hit, const BibleCatalog* catalog,
                       const std::string& abbr, const std::string& searchedEditionAbbr) {
  // The searched edition shows the text stored in the hit, so its column works without a catalog.
  if (abbr == searchedEditionAbbr) return utf16ToUtf8(hit.text);
  const OrmaxBible* edition = catalog != nullptr ? catalog->byAbbr(abbr) : nullptr;
  if (edition == nullptr) return l10n.searchResultsMissingText();
  // The temporary vector lives to the end of this statement, so the span made from it stays valid
  // during the call.
  const std::u16string text = joinedPlainTextFromVerses(alignedVersesForHit(*edition, hit));
  if (text.empty()) return l10n.searchResultsMissingText();
  const std::optional<std::u16string> chip = parallelHitCell(*edition, hit);
  return utf16ToUtf8(chip ? *chip + u" " + text : text);
}

}  // namespace

std::string searchResultRowName(const AppLocalizations& l10n, const SearchHit& hit, std::span<const BibleBook> books,
                                const BibleCatalog* catalog, const std::vector<std::string>& displayedAbbrs,
                                const std::string& searchedEditionAbbr) {
  std::string name = utf16ToUtf8(formatSearchHitReference(hit, books));
  // One column needs no edition's name: the header's only one.
  if (displayedAbbrs.size() < 2) {
    // With no edition displayed the hit's own text is read. A single displayed edition goes
    // through columnText, so its chip or the missing-text label is still included.
    const std::string text = displayedAbbrs.empty()
                                 ? utf16ToUtf8(hit.text)
                                 : columnText(l10n, hit, catalog, displayedAbbrs.front(), searchedEditionAbbr);
    return name + " " + text;
  }
  for (const std::string& abbr : displayedAbbrs) {
    name += " " + l10n.searchResultsRowColumn(searchEditionLabel(catalog, abbr),
                                              columnText(l10n, hit, catalog, abbr, searchedEditionAbbr));
  }
  return name;
}

int resultsKeyboardPageSize(const ResultsScrollView& view) {
  if (!view.hasScrollPosition) return 10;
  const double top = view.offset;
  const double bottom = view.offset + view.viewportHeight;
  const auto inView = std::count_if(view.rows.begin(), view.rows.end(), [&](const LaidOutResultRow& row) {
    // The half-pixel margin leaves out rows that only touch an edge. With rows 40 high, an offset
    // of 40 and a viewport of 80, only the rows at 40 and 80 count, so the page size is 1.
    return row.offset + row.height > top + 0.5 && row.offset < bottom - 0.5;
  });
  return inView > 1 ? static_cast<int>(inView) - 1 : 1;
}

double estimatedResultOffset(const ResultsScrollView& view, std::size_t index) {
  // A single row would make the divisor zero, and with no rows the unsigned subtraction would
  // wrap.
  if (view.rowCount <= 1) return view.minExtent;
  // Index 25 of 101 rows is a quarter of the way: with extents 0 to 4000 the estimate is 1000.
  const double share = static_cast<double>(index) / static_cast<double>(view.rowCount - 1);
  return clampOffset(view, view.minExtent + share * (view.maxExtent - view.minExtent));
}

std::optional<double> pinResultRowOffset(const ResultsScrollView& view, std::size_t index, bool downward) {
  if (!view.hasScrollPosition) return std::nullopt;
  const auto row = std::find_if(view.rows.begin(), view.rows.end(),
                                [&](const LaidOutResultRow& r) { return r.index == index; });
  if (row == view.rows.end()) return std::nullopt;
  const double top = row->offset;
  const double bottom = top + row->height;
  const bool below = bottom > view.offset + view.viewportHeight + 0.5;
  const bool above = top < view.offset - 0.5;
  double target = view.offset;
  // The row is taller than the viewport and sticks out at both ends, so the direction of travel
  // decides which end is shown.
  if (below && above) {
    target = downward ? bottom - view.viewportHeight : top;
  } else if (below) {
    // Moves just far enough to show the row's end: with offset 100 and viewport 400, a row from
    // 450 to 560 gives 160.
    target = bottom - view.viewportHeight;
  } else if (above) {
    target = top;
  }
  target = clampOffset(view, target);
  // Returning the very same offset lets a caller see that no jump is needed, including when
  // clamping has cancelled the move.
  return std::abs(target - view.offset) >= 0.5 ? target : view.offset;
}

double revealJumpOffset(const ResultsScrollView& view, std::size_t index) {
  // With no rows laid out, first and last are mere placeholders, so none must be tested before
  // they are relied on.
  const bool none = view.rows.empty();
  const std::size_t first = none ? 0 : view.rows.front().index;
  const std::size_t last = none ? 0 : view.rows.back().index;
  double target = 0;
  if (index == 0) {
    target = view.minExtent;
  } else if (view.rowCount > 0 && index == view.rowCount - 1) {
    target = view.maxExtent;
  } else if (none || (index >= first && index <= last)) {
    target = estimatedResultOffset(view, index);
  } else {
    // The number of rows laid out is the measure of far, and it relies on rows being sorted by
    // position. With rows 10 to 19, row 30 is 11 away and is estimated, while row 29 is 10 away
    // and is approached from row 19.
    const std::size_t span = std::max<std::size_t>(last - first + 1, 1);
    if (index < first) {
      // Near rows are approached by placing the first laid-out row just below the viewport: at
      // offset 1000 with a viewport of 400, the target is 600.
      target = first - index > span ? estimatedResultOffset(view, index)
                                    : std::max(view.minExtent, view.rows.front().offset - view.viewportHeight);
    } else {
      // Here the last laid-out row goes to the top of the viewport, which leaves the space below
      // it for the rows that follow.
      target = index - last > span ? estimatedResultOffset(view, index)
                                   : std::min(view.maxExtent, view.rows.back().offset);
    }
  }
  // A move under one pixel would leave the same rows laid out and the next attempt no better off.
  // A whole viewport towards the row is taken instead, as from 800 to 1200 with a viewport of 400,
  // within the extents.
  if (std::abs(target - view.offset) < 1) {
    const bool after = none ? index > 0 : index > last;
    target = after ? std::min(view.maxExtent, view.offset + view.viewportHeight)
                   : std::max(view.minExtent, view.offset - view.viewportHeight);
  }
  return clampOffset(view, target);
}

}  // namespace lumenar
