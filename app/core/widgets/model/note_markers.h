#pragma once

// Note markers in running text and the styled text of a note: a verse text
// with note sentinels (U+E000 + the placed note's index) becomes rich-text
// runs in which each sentinel is a raised marker, and a note's display runs
// become styled runs for its popover.

#include <optional>
#include <string_view>
#include <vector>

#include "core/reader/note_placement.h"
#include "core/theme/model/app_type_scale.h"
#include "core/widgets/model/rich_text.h"

namespace lumenar {

// The text split at its note sentinels, in text order. The text is walked
// by grapheme clusters: a cluster that is exactly the sentinel of one of
// `notes` becomes a marker run; everything else, a sentinel of no listed
// note or a sentinel carrying a combining mark included, stays text. Text
// runs take `highlightStyle` when one is given, else `style`; no empty text
// run is made. Without notes the result is one run of the whole text.
std::vector<RichTextRun> spansWithNoteMarkers(std::u16string_view text, const std::vector<PlacedNote>& notes,
                                              const RichTextStyle& style, double baseFontSize,
                                              const std::optional<RichTextStyle>& highlightStyle = std::nullopt);

// A run whose first style name is "origin": the note's origin, shown apart.
bool isOriginRun(const NoteDisplayRun& run);

// The runs with text, in order, each in the base style with its style names
// applied in turn ("origin": the label-large style in the on-surface-variant
// colour; "add", "em", "wj", "nd": that character style merged in; others,
// "body" included, change nothing). A run that asks for a break gets a line
// break before it unless nothing came before. No run with text gives one
// empty run in the base style.
std::vector<RichTextRun> noteDisplayTextSpans(const std::vector<NoteDisplayRun>& runs, const RichTextStyle& base,
                                              const TextTheme& textTheme);
// The same for the runs that are not origin runs.
std::vector<RichTextRun> noteDisplayBodyTextSpans(const std::vector<NoteDisplayRun>& runs,
                                                  const RichTextStyle& base, const TextTheme& textTheme);

}  // namespace lumenar
