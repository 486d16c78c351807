#pragma once

// The text of one hit as a result row draws it: the verse text with the
// matched words painted, one palette colour per query term and the phrase
// pair for phrase matches (term index −1), and the verse's notes as raised
// markers. Ranges count UTF-16 code units of the verse text, end excluded; a
// range outside the text or empty is dropped, and one that starts inside an
// earlier one is skipped whole. A note inside a painted stretch splits it
// around its marker.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/bible_catalog/verse.h"
#include "core/reader/note_placement.h"
#include "core/search/search_backend.h"
#include "core/theme/model/color_scheme.h"
#include "core/widgets/model/rich_text.h"

namespace lumenar {

// The marker size when the base style names no font size.
inline constexpr double kSnippetDefaultFontSize = 14.0;

// The base style with the term's background and ink (the phrase pair of the
// scheme for −1).
RichTextStyle keywordHighlightStyle(int termIndex, const ColorScheme& scheme, const RichTextStyle& base);

// The stretches of the text, highlighted or not, over ranges sorted by start.
std::vector<RichTextRun> plainHighlightSpans(std::u16string_view text, std::span<const SearchHighlightRange> sorted,
                                             const ColorScheme& scheme, const RichTextStyle& base);

// The runs of a highlighted text; one empty run for an empty text; none when
// no range is valid and there are no notes (the caller shows the plain
// text). With placed notes the text holds their sentinels (U+E000 + index):
// each becomes a marker run, and the ranges count the sentinels too.
std::optional<std::vector<RichTextRun>> spansForHighlights(std::u16string_view text,
                                                           std::span<const SearchHighlightRange> ranges,
                                                           const ColorScheme& scheme, const RichTextStyle& base,
                                                           const std::vector<PlacedNote>& placed = {});

// The verse's notes for a snippet: placed in the hit's text from the notes
// map and the scripture notes, or given already placed (another edition's
// joined verses), which then win.
struct HitSnippetNotes {
  VerseNotes notes{};
  std::vector<ScriptureNote> scriptureNotes{};
  std::optional<std::vector<PlacedNote>> placed{};
};

// What a row shows of the hit: its highlighted text with the note markers,
// or its plain text when the highlights cannot be built.
std::vector<RichTextRun> hitSnippetRuns(const SearchHit& hit, const ColorScheme& scheme, const RichTextStyle& base,
                                        const HitSnippetNotes& notes = {});

}  // namespace lumenar
