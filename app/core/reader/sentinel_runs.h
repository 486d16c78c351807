#pragma once

// A verse text with note and style sentinels (note_placement.h) cut into the
// pieces a screen draws: plain text with the character styles open over it,
// and note markers. Sentinels are recognised only as whole grapheme clusters,
// so a sentinel that a combining mark joins stays in the text as it is.

#include <string>
#include <string_view>
#include <vector>

#include "core/reader/note_placement.h"

namespace lumenar {

struct SentinelRun {
  // Empty for a note marker.
  std::u16string text{};
  // The character styles open over the text ("add", "em", "wj", "nd"), in the
  // order they were opened: a later one is drawn over an earlier one.
  std::vector<std::string> styles{};
  // The note whose sentinel stood here, or null for text.
  const PlacedNote* note = nullptr;

  bool isNote() const { return note != nullptr; }
  bool operator==(const SentinelRun&) const = default;
};

// Text runs only: each style sentinel ends the pending run; an opening one
// adds its name to the open styles, a closing one removes the most recent
// opening of that name (a closing without an opening is dropped). Sentinels
// produce no text; an empty text gives no run.
std::vector<SentinelRun> runsFromStyleSentinels(std::u16string_view text);

// The same walk, where also the sentinel of each placed note (U+E000 + its
// index) becomes a marker run pointing into `notes`; the open styles carry on
// across a marker, so a word of Jesus with a footnote inside stays styled
// after it. A note sentinel whose index no placed note has stays as text.
// With `styleSentinels` false, style sentinels are ordinary text (texts that
// never had styles inserted).
std::vector<SentinelRun> runsFromSentinels(std::u16string_view text, const std::vector<PlacedNote>& notes,
                                           bool styleSentinels = true);

}  // namespace lumenar
