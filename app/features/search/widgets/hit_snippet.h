#pragma once

// The text of one hit as a result row draws it: the verse text with the
// matched words painted, one palette colour per query term and the phrase
// pair for phrase matches (term index −1). Ranges count UTF-16 code units of
// the verse text, end excluded; a range outside the text or empty is
// dropped, and one that starts inside an earlier one is skipped whole.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/search/search_backend.h"
#include "core/theme/model/color_scheme.h"
#include "core/widgets/model/rich_text.h"

namespace lumenar {

// The base style with the term's background and ink (the phrase pair of the
// scheme for −1).
RichTextStyle keywordHighlightStyle(int termIndex, const ColorScheme& scheme, const RichTextStyle& base);

// The stretches of the text, highlighted or not, over ranges sorted by start.
std::vector<RichTextRun> plainHighlightSpans(std::u16string_view text, std::span<const SearchHighlightRange> sorted,
                                             const ColorScheme& scheme, const RichTextStyle& base);

// The runs of a highlighted text; one empty run for an empty text; none when
// no range is valid (the caller shows the plain text).
std::optional<std::vector<RichTextRun>> spansForHighlights(std::u16string_view text,
                                                           std::span<const SearchHighlightRange> ranges,
                                                           const ColorScheme& scheme, const RichTextStyle& base);

// What a row shows of the hit: its highlighted text, or its plain text.
std::vector<RichTextRun> hitSnippetRuns(const SearchHit& hit, const ColorScheme& scheme, const RichTextStyle& base);

}  // namespace lumenar
