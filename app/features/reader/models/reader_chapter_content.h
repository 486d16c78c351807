#pragma once

// What the chapter pane of a reader tab shows, without any toolkit: the
// chapter title and its blocks (version-1.0 paragraphs, or the version-2.0
// flow of prose, poetry lines, blank lines and section breaks), each block a
// list of runs: raised verse numbers, text under its character styles, note
// markers with their placed note, line breaks, and the two zero-width anchors
// that frame the verse being flashed. The widget maps runs to text tags and
// the block sizes to margins; the typographic profile is already applied.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/bible_catalog/ormax_bible.h"
#include "core/formatting/typographic_profile/typographic_profile.h"
#include "core/reader/note_placement.h"
#include "core/reader/readable_canon.h"
#include "core/reader/reader_location.h"

namespace lumenar {

enum class ChapterRunKind {
  // `verse`'s number, raised; `highlighted` puts it in the flash box.
  verseNumber,
  // `text` under `styles` (opened first, drawn first); `highlighted` while
  // the verse is flashed. The blank between two verses is never highlighted.
  text,
  // A raised badge with `note`'s label; tapping it opens the note.
  noteMarker,
  // A line break inside a verse ("\n" in its text).
  lineBreak,
  // Zero-width places just before and just after the flashed verse, which the
  // pane measures to scroll the verse into view. Each occurs at most once.
  flashStart,
  flashEnd,
};

struct ChapterRun {
  ChapterRunKind kind = ChapterRunKind::text;
  // The verse the run belongs to (0 for the blank between two verses).
  std::int64_t verse = 0;
  std::u16string text{};
  std::vector<std::string> styles{};
  bool highlighted = false;
  std::optional<PlacedNote> note{};

  bool operator==(const ChapterRun&) const = default;
};

enum class ChapterBlockKind { paragraph, prose, poetry1, poetry2, blank, sectionSd2, sectionSd1 };

// Sizes in logical pixels.
struct ChapterBlock {
  ChapterBlockKind kind = ChapterBlockKind::paragraph;
  // Above the block (above its heading when it has one).
  int spaceAbove = 0;
  // Below the text; for a break, the empty space under its heading.
  int spaceBelow = 0;
  int indent = 0;
  // Italic, centred, above the text (version 2.0 only).
  std::optional<std::u16string> heading{};
  // Empty for blank lines and section breaks.
  std::vector<ChapterRun> runs{};

  bool operator==(const ChapterBlock&) const = default;
};

struct ReaderChapterContent {
  // The book's name, a blank and the chapter ("John 3").
  std::string title{};
  // Empty when the edition has no verse in the chapter: the pane then shows
  // only the title, centred.
  std::vector<ChapterBlock> blocks{};

  bool operator==(const ReaderChapterContent&) const = default;
};

struct ReaderChapterRequest {
  ReaderLocation location{};
  bool showVerseNumbers = true;
  // The verse highlighted now (see ReaderVerseFlash); none without a flash.
  std::optional<std::int64_t> flashVerse{};
};

// Everything is computed afresh from the edition: verses grouped by the body
// version ("2.0" flows, anything else paragraphs), notes placed with labels
// running on through the chapter (a, b, c, ... as placeVerseNotes counts
// them), typographic rules applied after the sentinels are in place.
//
// In the flow, a note pinned at an offset belongs to the slice that ends
// there (a note follows the word it is about), and one at offset 0 to the
// verse's first slice; so a pin on the boundary between two slices is shown
// once, at the end of the first, and a pin at the very end of a verse after
// its last slice. Notes keyed by an anchor word are not shown in the flow.
ReaderChapterContent buildReaderChapterContent(const OrmaxBible& edition, const ReadableCanon& canon,
                                               const TypographicProfile& profile, const ReaderChapterRequest& request);

// The layout constants of the pane that are not block sizes.
inline constexpr int kChapterColumnMaxWidth = 720;
inline constexpr int kChapterTitleGap = 24;
inline constexpr int kChapterHeadingSpaceBelow = 12;
inline constexpr double kChapterTextSize = 19;
inline constexpr double kChapterLineHeight = 1.65;
inline constexpr double kVerseNumberSize = 11;
inline constexpr int kVerseNumberSpaceAfter = 2;
// The verse number is lifted by this share of the surrounding font size.
inline constexpr double kVerseNumberLift = 0.42;

}  // namespace lumenar
